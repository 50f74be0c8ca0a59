// The stock outline effects "canny.vevev" and "smoothed.vevev" of the
// "Outline" folder, built as effect graphs through the engine's own classes.
// The outline pane runs them with two published values: canny with entry 0
// (the detail: how much the picture is softened before its edges are
// found), smoothed with entry 1 (the smoothing before its gradient outline).
#pragma once

#include <filesystem>
#include <string>

namespace wyl::content {

// Writes both files into `folder` (created when missing). The same build
// always writes the same bytes.
bool WriteOutlineEffects(const std::filesystem::path& folder, std::string* error = nullptr);

}  // namespace wyl::content
