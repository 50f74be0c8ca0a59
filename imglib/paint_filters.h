// Painterly filters over 3-byte buffers (rows top to bottom with a row
// stride, red first): an oil-paint filter that gives every pixel the mean
// colour of the most common brightness in its neighbourhood, and a
// coloured-noise generator that scatters each channel of a base colour.
//
// Both set the calling thread's last error and return false on bad
// arguments, leaving the destination as it was. Both run over rows in
// parallel with results identical to a serial run.
#pragma once

#include <cstdint>

namespace wyl::img {

// Oil-paint flags.
enum : int {
  kOilBlendEdges = 1,        // mix in the second most common level, weighed by its count over the first's
  kOilIncreaseContrast = 2,  // push each result away from its neighbourhood's mean
};

// For each pixel: the brightness (R + G + B) / 3 of the (2 radius + 1)
// square around it (clipped at the borders) is counted in `levels` bins
// (2..256); the result is the mean colour of the pixels of the fullest bin
// (ties: the darker bin). radius 1..100. src and dst must not overlap.
bool OilPaintRGB(const uint8_t* src, int32_t width, int32_t height, int32_t srcRow, uint8_t* dst,
                 int32_t dstRow, int radius, int levels, int flags);

// Noise distributions of GenerateColoredNoise.
enum : int {
  kNoisePerlin = 0,
  kNoiseGaussian = 2,
  kNoiseNegExponential = 3,
  kNoiseRayleigh = 4,
  kNoiseUniform = 5,
};

// Fills the buffer with the base colour (0x00BBGGRR) plus a zero-mean draw
// per channel and pixel of the distribution, whose spread is `size` levels
// (the Gaussian's deviation, the exponential's and Rayleigh's scale, the
// uniform's half width, Perlin's amplitude), clamped to 0..255. Size 0
// gives the plain colour. The draws come from a hash of the pixel's place,
// the channel and `seed`: the same call gives the same noise.
bool GenerateColoredNoise(uint8_t* rgb, int32_t width, int32_t height, int32_t row, uint32_t colour, int size,
                          int distribution, uint32_t seed = 1);

}  // namespace wyl::img
