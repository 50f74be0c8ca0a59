// The stock presets of the side panes that finish a painting: material and
// lights ("lights", .mat with a .jpg thumbnail), canvas ("canvas", .prs with a
// .ppg thumbnail) and outline ("outline", .prs with a .ppg thumbnail). Each
// record is the pane's own preset record; each thumbnail is the pane's sample
// picture with the preset applied, as the pane renders a saved preset.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/generators/gen_common.h"

namespace wyl {
class Archive;
struct OutlineSettings;
}

namespace wyl::gen {

// The canvas pane's preset record.
struct CanvasPreset {
  std::string name;
  std::string reference;  // "<folder>\<file>" under the program folder, empty = no canvas
  int32_t strength = 100;
  int32_t tenuity = 0;    // 0 thin light, 1 thin dark, 2 uniform
  void Write(Archive& ar) const;
  // Reads a record; a damaged one raises ArchiveError.
  void Read(Archive& ar);
};

// The outline pane's preset record (slider positions as the pane stores them).
struct OutlinePreset {
  std::string name;
  int32_t method = 1, source = 0, simplify = 50, density = 250, style = 0, brushSize = 100;
  uint32_t colour = 0;  // COLORREF, stored only for the solid colour style
  int32_t pressure = 127;
  std::string brush;    // file name in the program's Brushes folder
  int32_t mode = 0, strength = 255, sharpness = 0;
  void Write(Archive& ar) const;
  void Read(Archive& ar);
  // The document's outline settings of this preset; the brush path becomes
  // `brushFolder` / brush.
  void ApplyTo(OutlineSettings& o, const std::string& brushFolder) const;
};

const std::vector<CanvasPreset>& StockCanvasPresets();
const std::vector<OutlinePreset>& StockOutlinePresets();
// The names of the material and lights presets, in the order written.
std::vector<std::string> StockLightPresetNames();

// Loads a picture file as RGB (alpha dropped); throws when it does not load.
Picture LoadPicture(const fs::path& path);

// Writes the three panes' presets into `share`; the panes' sample pictures,
// the canvases and the outline brushes must already be there.
void WritePanePresets(const fs::path& share);

}  // namespace wyl::gen
