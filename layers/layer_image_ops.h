// The imaging-layer filters that some layer types call and that the imaging
// layer does not offer yet: an edge-preserving bilateral filter, an overlay
// of two RGB buffers, an oil-paint filter and a coloured-noise generator.
// Each answers false while it is not available; the calling layer then
// leaves its pixels as they are (Noise Generate paints its base colour).
// Buffers are top-down, rows of `row` bytes.
#pragma once

#include <cstdint>

namespace wyl {

bool LayerBilateralFilter(const uint8_t* src, int width, int height, int bpp, int srcRow, uint8_t* dst, int dstRow,
                          int amount, int sharper, double radius, int flags);
bool LayerOverlayRGB(uint8_t* bottom, int width, int height, int row, const uint8_t* top, int mode);
bool LayerOilPaintRGB(const uint8_t* src, int width, int height, int srcRow, uint8_t* dst, int dstRow, int radius,
                      int levels, int flags);
bool LayerColoredNoise(uint8_t* rgb, int width, int height, int row, uint32_t colour, int size, int distribution);

}  // namespace wyl
