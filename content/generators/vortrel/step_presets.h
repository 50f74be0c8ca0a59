// Effect files made with the engine's own graph classes for two callers
// outside the Vortrel folder: the step tool's presets ("zozodi"), graphs that
// write the paint of each step as step0001.png, step0002.png ... (transparent
// where the step adds nothing) into the documents folder, and the art
// upscale of the output bake ("Outline/upscale.vevev"), which smooths an
// enlarged painting's blocky edges and crisps its strokes again.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace wyl::content {

// The step presets' file names with the number of steps each writes.
struct StepPresetInfo {
  std::string file;
  int steps;
};
const std::vector<StepPresetInfo>& StepPresets();

// False with *error on a refused save.
bool WriteStepPresets(const std::filesystem::path& folder, std::string* error);
bool WriteArtUpscale(const std::filesystem::path& file, std::string* error);

}  // namespace wyl::content
