// Filled shapes on interleaved 8-bit pixel buffers: a rectangle and an
// ellipse laid over the pixels with an opacity. The colour is a COLORREF
// (red in the low byte) whose top byte is written, at the same opacity, into
// the fourth byte of 4-byte pixels.
#pragma once

#include <cstdint>

namespace wyl::img {

// Columns [left, right) and rows [top, bottom) of the buffer, clipped to it.
bool FillTransparentRect(uint8_t* px, int width, int height, int bytes_pp, int row, int left, int top, int right,
                         int bottom, uint32_t color, double opacity);
// Pixels whose centre lies inside the ellipse of centre (cx, cy) and radii
// rx, ry; edge pixels are covered in proportion to a 4 x 4 sampling.
bool FillEllipse(uint8_t* px, int width, int height, int bytes_pp, int row, int cx, int cy, int rx, int ry,
                 uint32_t color, double opacity);

}  // namespace wyl::img
