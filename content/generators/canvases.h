// Canvas textures: seamless grey relief pictures (the painting run reads the
// level from red and the relief from blue; both carry the same grey here).
// Every texture tiles: its noise wraps and its threads fill its side.
// The painting run takes the texture's most frequent grey as the ground the
// paint lies on and presses the difference from it into the paint, so every
// texture keeps a light ground and a shallow relief: a canvas is felt under
// the paint, it never draws over the picture.
#pragma once

#include <string>
#include <vector>

#include "content/generators/gen_common.h"

namespace wyl::gen {

inline constexpr int kCanvasSide = 1000;

// Kinds: zero (flat white), weave (oil canvas), paper, linen, burlap,
// coldpress (cold-pressed watercolour paper), board (smooth gesso board).
Picture MakeCanvas(const std::string& kind, uint32_t seed, int side = kCanvasSide);

}  // namespace wyl::gen
