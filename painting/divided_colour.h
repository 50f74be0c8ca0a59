#pragma once
// Divided colour. A divisionist does not lay the colour of a place as it is:
// each dot is a purer neighbour of it, warmer or cooler, and the eye mixes
// the dots back into the place's colour from a step away. Here one dot's
// colour is turned from its place's colour by chance along the warm-cool
// axis, toward orange or toward blue, its lightness kept: a white cup
// becomes dots of cream and pale blue, a flat wall shimmers instead of lying
// as one flat tone. A dark colour turns less, in proportion to its light.
#include <cstdint>

namespace wyl {

// The colour (0x00RRGGBB) of one dot of a place coloured `rgb`, turned by at
// most `amount` levels (0..100; 0: the place's colour), from two chances in
// [0, 1): the turn's direction and its size.
uint32_t DivideColour(uint32_t rgb, int32_t amount, double u1, double u2);

// The same with both chances drawn from `draw` (each in [0, 1)), the
// direction first, so every caller draws them in one order.
template <class Draw>
uint32_t DivideColour(uint32_t rgb, int32_t amount, Draw&& draw) {
  const double u1 = draw();
  return DivideColour(rgb, amount, u1, draw());
}

}  // namespace wyl
