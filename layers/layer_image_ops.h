// The imaging-layer filters that some layer types call, with the arguments
// in the order those layers pass them: an edge-preserving bilateral filter,
// an overlay of two RGB buffers, an oil-paint filter and a coloured-noise
// generator. Each answers false when the filter refuses its arguments; the
// calling layer then leaves its pixels as they are. Buffers are top-down,
// rows of `row` bytes.
#pragma once

#include <cstdint>

namespace wyl {

// amount: the colour difference (levels) over which neighbours still count,
// halved when `sharper` is 1; radius: the spatial reach in pixels (the
// window is at most 41 pixels across, beyond that the weights only flatten);
// the low four bits of flags pick the channels filtered (the others are
// copied). Amount 0 copies the source.
bool LayerBilateralFilter(const uint8_t* src, int width, int height, int bpp, int srcRow, uint8_t* dst, int dstRow,
                          int amount, int sharper, double radius, int flags);
// Mode 0 lays the top buffer over the bottom one, mode 24 blends it as an
// overlay (bottom below 128 multiplied, above screened); the bottom buffer
// receives the result. Both buffers are width x height x 3.
bool LayerOverlayRGB(uint8_t* bottom, int width, int height, int row, const uint8_t* top, int mode);
bool LayerOilPaintRGB(const uint8_t* src, int width, int height, int srcRow, uint8_t* dst, int dstRow, int radius,
                      int levels, int flags);
bool LayerColoredNoise(uint8_t* rgb, int width, int height, int row, uint32_t colour, int size, int distribution);

}  // namespace wyl
