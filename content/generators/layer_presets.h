// The stock layer presets of the "Layers" folder: a stack of the painted
// image and one or two finishing layers, saved as "<name>.lyr" with its
// preview "<name>.ppg" (a JPEG of the stack rendered over a small painting).
#pragma once

#include <string>
#include <vector>

#include "content/generators/gen_common.h"

namespace wyl::gen {

const std::vector<std::string>& LayerPresetNames();
void WriteLayerPresets(const fs::path& layers);

}  // namespace wyl::gen
