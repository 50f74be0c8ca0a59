// Multiscale levels, channel combination, retinex, edge maps, differences,
// colour-match masks and translation measurement of the imaging layer, on
// 8-bit grey planes and interleaved 3- or 4-byte pixels. Every call sets the
// last error; false on bad arguments.
#pragma once

#include <cstdint>

#include "imglib/ops_image.h"

namespace wyl::img {

// Levels 0 .. count-2 hold the detail between Gaussian blurs of deviation
// 2^(k-1) and 2^k (offset by 128); the last holds the coarsest blur. All
// levels are w x h with the same row stride `level_row`.
bool MultiscaleDecompose(const uint8_t* src, int32_t w, int32_t h, int32_t row, int count, uint8_t* const* levels,
                         int32_t level_row);
bool MultiscaleRecompose(const uint8_t* const* levels, int32_t w, int32_t h, int32_t level_row, int count,
                         uint8_t* dst, int32_t dst_row);
// Soft-thresholds the detail of 4 levels: by `threshold` grey levels at the
// finest and `threshold * factor^k` at level k.
bool MultiscaleDenoise(const uint8_t* src, int32_t w, int32_t h, int32_t row, uint8_t* dst, int32_t dst_row,
                       double threshold, double factor);
// Interleaves 3 or 4 planes (each w x h of row `plane_row`).
bool CombineImageChannels(const uint8_t* const planes[4], int32_t w, int32_t h, int channels, int32_t plane_row,
                          uint8_t* dst, int32_t dst_row);
// Single-scale retinex on the luminance of a 3-byte image: log L - log
// blur(L, sigma), stretched by gain and offset to 0..255 around the mean,
// mixed with the original luminance by `amount` (0..1).
bool RetinexLuminance(const ImageView& rgb, double sigma, double gain, double offset, double amount);
// Canny edges of a grey plane after a Gaussian of `sigma`; l2 picks the
// exact gradient norm.
bool CannyEdgeDetector(const uint8_t* grey, int32_t w, int32_t h, int32_t row, uint8_t* out, int32_t out_row,
                       double low, double high, double sigma, int l2);
// Sobel gradient magnitude of the grey of src, a quarter of it saturated at 255.
bool SobelFilter(const ConstView& src, uint8_t* out, int32_t out_row);
// |a - b| over the samples of each pixel, scaled so that the largest is 255.
bool NormalizedDifferenceImage(const uint8_t* a, const uint8_t* b, int32_t w, int32_t h, int32_t bpp, int32_t row,
                               uint8_t* out, int32_t out_row);
// 255 within `tolerance` (RGB distance) of the colour, falling to 0 over
// `softness` beyond it.
bool GetColorMatchMask(const ConstView& src, PaletteEntries pal, uint8_t* out, int32_t out_row, Colorref colour,
                       int tolerance, int softness);
// The shift (dx, dy) that moves b onto a, by phase correlation of the grey
// planes (cropped to their common size).
bool DetermineImageTranslation(const uint8_t* a, int32_t aw, int32_t ah, int32_t arow, const uint8_t* b, int32_t bw,
                               int32_t bh, int32_t brow, int32_t& dx, int32_t& dy);

}  // namespace wyl::img
