// Neighbourhood filters of the imaging layer on interleaved 8-bit pixels:
// the arithmetic mean and the median over a square window, a motion blur, each channel of
// the mask (bit c = byte c of the pixel) on its own; other bytes are copied.
#pragma once

#include <cstdint>

namespace wyl::img {

// Window of `size` pixels a side (size < 2 copies the source), cut at the
// image border. `src` and `dst` must not overlap. False on bad arguments.
bool MeanFilter(const uint8_t* src, int width, int height, int bytes_pp, int src_row, uint8_t* dst,
                int dst_row, int size, unsigned channel_mask);
bool MedianFilter(const uint8_t* src, int width, int height, int bytes_pp, int src_row, uint8_t* dst,
                  int dst_row, int size, unsigned channel_mask);

// Motion blur along `angle` (radians, counter-clockwise from the x axis) over
// `length` pixels each side, with Gaussian weights or (linear) equal weights;
// samples outside the image take the nearest edge pixel. Channels by mask.
bool MotionBlur(const uint8_t* src, int width, int height, int bytes_pp, int src_row, uint8_t* dst, int dst_row,
                double angle, double length, bool linear, unsigned channel_mask);

}  // namespace wyl::img
