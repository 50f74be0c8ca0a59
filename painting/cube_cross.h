// Pixel geometry of a 360-degree canvas laid out as a 4 x 3 horizontal cube
// cross: faces W/4 x H/3, top face in column 1 of row 0, the four side faces
// in row 1, the bottom face in column 1 of row 2.
#pragma once

#include <cstdint>

namespace wyl {

bool IsInCubeCross(int32_t x, int32_t y, int32_t w, int32_t h);
// Carries (x, y) of a stamp centred on (cx, cy) across cube edges onto the
// neighbouring face, wrapping around the side faces, and clamps it into the
// picture. A centre in an empty corner cell sends every position to one
// fixed point of that corner.
void WrapCubeCrossPixel(int32_t& x, int32_t& y, int32_t W, int32_t H, int32_t cx, int32_t cy);

}  // namespace wyl
