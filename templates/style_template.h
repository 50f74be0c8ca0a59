// CStyleTemplate: a whole style template in memory (container header, brush
// maps, settings block and style settings record, palettes, brush graph,
// brush angles, thumbnail and numbered variations) with one call that writes
// every file of it and one that reads them back.
//
// Building a template (the stock content's generator does this):
//
//   CStyleTemplate t;
//   t.m_settings.m_nObjectCount = 36;           // cells used on the 10 x 10 sheet
//   t.m_settings.m_nMinZoom = 300;              // object sizes (the run reads / 1000)
//   t.m_settings.m_nMaxZoom = 900;
//   t.m_settings.m_nNumStrokes = 1500;          // any block or record value by name,
//   *t.m_settings.IntField("m_nOpacityMin") = 200;   // or by catalogue key
//   t.m_sDescription = "Oil study";  t.m_sKeywords = "oil,portrait";
//   t.SetBrushSheet(sheet);                     // CQuickBitmap, colour + alpha
//   t.AddEmbeddedPalette("Warm", warmSheet);    // another colour map, same alpha
//   TemplateVariation& v = t.AddVariation(1, "Loose", "Fewer, larger strokes");
//   v.settings.m_nNumStrokes = 800;
//   // The "Default" palette's swatch from the sheet (templates/palette_strip.h):
//   MakePaletteSwatch(t.m_colourMap, t.m_alphaMap, 36, stockStrip, 200, 20,
//                     &t.m_palettes[0].swatch);
//   std::string error;
//   if (!t.Save(folder, "oilstudy", &error)) ...  // oilstudy.zef and companions
//
// Save builds every file in memory first, writes each beside its target and
// renames them into place only when all were written: a failed save leaves
// the previous template whole. Load reads a container and its companions and
// keeps nothing when any of them is damaged.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "templates/brush_angles.h"
#include "templates/make_zef_model.h"
#include "templates/template_files.h"
#include "templates/zef_container.h"

namespace wyl {

class CQuickBitmap;
class CISImageEx;

// A numbered variation: its own sizes, settings block and style record over
// the template's maps and palettes. The description's first line is its name.
struct TemplateVariation {
  int number = 1;          // 1..999 ("000" is the template's own settings)
  CMakeZefModel settings;  // the description is settings.m_sVariationDescription
  BrushGraph graph;        // written as N.nnn.grf when hasGraph
  bool hasGraph = false;
};

// What a container is, by the last three characters of its name: a
// template (.zef/.hdzef), a palette container (.zek/.hdzek) or a substitute
// probe (.apb/.hdapb). A template save writes every companion; a palette
// container gets its swatch picture (".jpg"), description file and brush
// graph; a probe the container alone. Brush angles and the main variation's
// layer and outline parts go with all three.
enum class TemplateKind { kTemplate, kPalette, kProbe };
TemplateKind TemplateKindOf(const std::filesystem::path& containerPath);
// The path a save really writes: a palette container whose name does not end
// in the digit 0 before its extension gets "000" there (W.zek -> W000.zek).
std::filesystem::path SavedContainerPath(const std::filesystem::path& requested);

// The companions a save writes, by the container's path.
struct TemplateFileSet {
  std::filesystem::path container, paletteList, meta, paletteRecord, styleRecord, graph,
      mainVariation, preview, angles, thumbnail;
};
TemplateFileSet TemplateFilesFor(const std::filesystem::path& containerPath);

class CStyleTemplate {
 public:
  CStyleTemplate();

  // --- building ---------------------------------------------------------------
  // The brush sheet: the colour map from the RGB samples and the alpha map
  // from the alpha samples (as grey), each encoded as a JPEG file.
  bool SetBrushSheet(const CQuickBitmap& sheet, int quality = 92, std::string* error = nullptr);
  // The maps from two images (24-bit colour; the alpha map's first channel).
  bool SetBrushMaps(const CISImageEx& colour, const CISImageEx& alpha, int quality = 92,
                    std::string* error = nullptr);
  // Palette 1, 2, ...: the sheet's colours as an embedded colour map, with
  // the swatch picture the palette combo shows (none when null).
  bool AddEmbeddedPalette(const std::string& name, const CQuickBitmap& sheet,
                          const PaletteSwatch* swatch = nullptr, int quality = 92,
                          std::string* error = nullptr);
  void AddPaletteReference(const std::string& name, const std::string& containerFileName);
  // A numbered variation starting from the template's current settings.
  TemplateVariation& AddVariation(int number, const std::string& name, const std::string& info);

  // --- files ------------------------------------------------------------------
  // "zef" or "hdzef".
  std::string Extension() const { return m_bHD ? "hdzef" : "zef"; }
  // Writes folder/baseName.<ext> (a template) and every companion; SaveAs
  // takes the container's path, whose extension says the kind. Refuses (nothing
  // written) a template without maps or with an object count outside
  // 1..100, an unsafe base name, or numbered variations outside 1..999.
  bool Save(const std::filesystem::path& folder, const std::string& baseName,
            std::string* error = nullptr) const;
  // A template's palette list is written first; `failedFile` names the file
  // a failed save could not write (a save that fails writes nothing).
  bool SaveAs(const std::filesystem::path& containerPath, std::string* error = nullptr,
              std::filesystem::path* failedFile = nullptr) const;
  // Reads a container and the companions beside it, and the numbered
  // variations 001..999 found beside it. Missing companions keep their
  // defaults; a damaged one refuses the load (this object unchanged).
  bool Load(const std::filesystem::path& containerPath, std::string* error = nullptr);

  // Every file's bytes as Save would write them, keyed by path.
  bool BuildFiles(const std::filesystem::path& containerPath,
                  std::vector<std::pair<std::filesystem::path, std::vector<uint8_t>>>* files,
                  std::string* error = nullptr) const;

  // --- contents ------------------------------------------------------------------
  bool m_bHD = false;
  // Object count, sizes, mirrored flag, settings block and style record.
  // Starts with the container readers' zero defaults applied (a stored zero
  // in those fields reads back as the default, so cannot be kept).
  CMakeZefModel m_settings;
  std::string m_sDescription;
  std::string m_sKeywords;
  std::vector<uint8_t> m_colourMap;  // JPEG file bytes
  std::vector<uint8_t> m_alphaMap;   // JPEG file bytes
  // Palette 0 is the template itself ("Default"); the constructor adds it.
  std::vector<TemplatePalette> m_palettes;
  BrushGraph m_graph;
  bool m_bHasGraph = true;
  CBrushAngles m_angles;             // written as the ".br7" companion when it has a table
  std::vector<uint8_t> m_thumbnail;  // the list's picture (JPEG bytes), optional
  bool m_bWritePreview = true;       // the objects preview, made from the maps
  // The main variation's layer and outline parts (N.000.lyr, N.000.oln), as
  // stored bytes; written when not empty.
  std::vector<uint8_t> m_mainLayerPart;
  std::vector<uint8_t> m_mainOutlinePart;
  std::vector<TemplateVariation> m_variations;
};

// A name that may become a file name in a template folder: no separators,
// no "." or "..", no control characters, no trailing dot or space.
bool IsSafeTemplateName(const std::string& name);

}  // namespace wyl
