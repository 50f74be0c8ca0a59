// The template editor's list of palettes without the window: entry 0 is the
// template's own colour map ("Default"), each further entry an alternative
// colour map (a colour map image, a palette container ".zek"/".hdzek", or a
// palette held inside the loaded template as a temporary file) with a name
// and a small picture. The shown texts, the selection's view, and the add,
// delete and update rules.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace wyl {

// A palette picture: rows of red, green, blue, top to bottom.
struct PalettePicture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  bool HasPixels() const { return width > 0 && height > 0 && !rgb.empty(); }
};

struct EditorPalette {
  std::string name;
  std::string file;  // "<default>", a colour map path, a container name or an extracted "...tmp"
  PalettePicture picture;
};

// Whether a palette's file is a palette extracted from the loaded template.
bool IsInternalPaletteFile(const std::string& file);
// The list's text: "Cool <internal>", "Warm (warm_colours.jpg)" or the name.
std::string PaletteListText(const EditorPalette& p);
// The text shown in place of an internal file: "<INTERNAL> Palette 3" for
// ".../zeftmpp3.tmp".
std::string InternalPaletteText(const std::string& file);
// The size rule for an alternative colour map: square, 3000 or 6000.
bool IsAcceptedAltColourSize(int width, int height);

// What the editor shows for the selected entry.
struct PaletteSelectionView {
  bool deleteEnabled = false;
  bool internal = false;         // the internal text is shown instead of the file
  std::string internalText;
  std::string name, altColour;
};

class EditorPaletteList {
 public:
  EditorPaletteList();  // entry 0, "Default"

  const std::vector<EditorPalette>& Entries() const { return m_entries; }
  std::vector<std::string> ListTexts() const;
  int Selected() const { return m_nSelected; }
  // Selects an entry (no selection for an index outside the list).
  PaletteSelectionView Select(int index);

  // "Add New": refused with a message for the name "Default" or the file
  // "<default>", silently without an alpha map or an alternative colour.
  // The new entry is selected.
  bool Add(const std::string& name, const std::string& altColour, const std::string& alphaMapPath,
           const PalettePicture& picture, const std::function<void(const std::string&)>& tell);
  // "Delete": entry 0 stays; the same index, or the new last, is selected.
  bool Delete();
  // "Update": the selected entry (0 too) takes the name, file and picture.
  bool Update(const std::string& name, const std::string& altColour, const PalettePicture& picture);

 private:
  std::vector<EditorPalette> m_entries;
  int m_nSelected = -1;
};

}  // namespace wyl
