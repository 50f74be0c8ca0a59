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
#include "panes/canvas_preset.h"
#include "panes/outline_preset.h"


namespace wyl::gen {

// A stock canvas preset: its name and the pane's preset record.
struct CanvasPreset {
  std::string name;
  CanvasPresetRecord record;
};

// A stock outline preset: its name and the pane's preset record.
struct OutlinePreset {
  std::string name;
  OutlinePresetRecord record;
};

const std::vector<CanvasPreset>& StockCanvasPresets();
// The curve plot that marks the thumbnail of a custom-profile preset.
void MakeProfilePicture(const CanvasPresetRecord& preset, CISImageEx& picture);
const std::vector<OutlinePreset>& StockOutlinePresets();
// The names of the material and lights presets, in the order written.
std::vector<std::string> StockLightPresetNames();

// Loads a picture file as RGB (alpha dropped); throws when it does not load.
Picture LoadPicture(const fs::path& path);

// Writes the three panes' presets into `share`; the panes' sample pictures,
// the canvases and the outline brushes must already be there.
void WritePanePresets(const fs::path& share);

}  // namespace wyl::gen
