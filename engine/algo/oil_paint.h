// Oil-paint filter on top-down 24-bit RGB buffers: every pixel takes the
// mean colour of the most frequent intensity level in the square brush
// around it.
#pragma once

#include <cstdint>

namespace wyl::engine {

enum OilPaintFlags : unsigned {
  kOilBlendEdges = 1,       // mix the winning level with its two neighbours: softer borders
  kOilIncreaseContrast = 2  // stretch the result around mid grey
};

// src and dst are w x h RGB with the given row strides and must not overlap.
// brush is the side of the square window (at least 1), levels the number of
// intensity levels (2..256). Rows run in parallel with the serial result.
// Returns false for a bad size or buffer.
bool OilPaintRGB(const uint8_t* src, int w, int h, int src_row, uint8_t* dst, int dst_row, int brush, int levels,
                 unsigned flags);

}  // namespace wyl::engine
