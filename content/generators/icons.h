// The program's button and toolbar icons: simple glyphs drawn from vector
// shapes (lines, rings, discs, polygons) with 4 x 4 supersampling, light on
// transparent for the dark interface, written as 64 x 64 PNGs into
// resources/ (the toolbar scales them to its height).
#pragma once

#include <string>
#include <vector>

#include "content/generators/gen_common.h"

namespace wyl::gen {

inline constexpr int kIconSide = 64;

// The icon keys, in the order they are written.
std::vector<std::string> IconNames();
// One icon (alpha in Picture::alpha); an unknown key gives an empty picture.
Picture MakeIcon(const std::string& name);
void WriteIcons(const fs::path& resources);

}  // namespace wyl::gen
