#include "engine/algo/colored_noise.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "imglib/ops_image.h"
#include "platform/core/parallel.h"

namespace wyl::engine {

bool GenerateColoredNoise(uint8_t* rgb, int w, int h, int row, uint32_t colour, int size, int code) {
  if (!rgb || w <= 0 || h <= 0 || row < w * 3) return false;
  if (code != kNoisePerlin && (code < kNoiseGaussian || code > kNoiseUniform)) return false;
  size = std::clamp(size, 1, 1000);
  const double tint[3] = {(colour & 255) / 255.0, ((colour >> 8) & 255) / 255.0, ((colour >> 16) & 255) / 255.0};
  if (code == kNoisePerlin) {
    // Three slices of improved Perlin noise, one a channel, made at a reduced
    // size for sizes above 20 so that the features grow with the size.
    const double scale = std::min(1.0, 20.0 / size);
    const int sw = std::max(2, static_cast<int>(w * scale)), sh = std::max(2, static_cast<int>(h * scale));
    std::vector<uint8_t> plane(static_cast<size_t>(sw) * sh);
    for (int c = 0; c < 3; ++c) {
      img::GetPerlinNoiseSlice(static_cast<uint32_t>(size * 3 + c), plane.data(), sw, sh, sw, size * 0.05 + c * 1.7);
      for (int y = 0; y < h; ++y) {
        const double gy = std::min<double>(y * (sh - 1.0) / std::max(1, h - 1), sh - 1);
        const int iy = std::min(static_cast<int>(gy), sh - 2);
        const double fy = gy - iy;
        for (int x = 0; x < w; ++x) {
          const double gx = std::min<double>(x * (sw - 1.0) / std::max(1, w - 1), sw - 1);
          const int ix = std::min(static_cast<int>(gx), sw - 2);
          const double fx = gx - ix;
          auto at = [&](int xx, int yy) { return static_cast<double>(plane[static_cast<size_t>(yy) * sw + xx]); };
          const double v = (at(ix, iy) * (1 - fx) + at(ix + 1, iy) * fx) * (1 - fy) +
                           (at(ix, iy + 1) * (1 - fx) + at(ix + 1, iy + 1) * fx) * fy;
          rgb[static_cast<size_t>(y) * row + x * 3 + c] = static_cast<uint8_t>(std::clamp(v * tint[c], 0.0, 255.0));
        }
      }
    }
    return true;
  }
  // Values on a grid of `grain` pixels, bilinearly interpolated.
  const double grain = std::max(1.0, size / 10.0);
  const int gw = static_cast<int>(std::ceil(w / grain)) + 2, gh = static_cast<int>(std::ceil(h / grain)) + 2;
  std::mt19937 gen(static_cast<uint32_t>(code * 7919 + size * 104729) ^ colour);
  std::normal_distribution<double> gauss(128, 42);
  std::exponential_distribution<double> expo(1 / 60.0);
  std::uniform_real_distribution<double> uni(0, 256);
  auto draw = [&] {
    switch (code) {
      case kNoiseGaussian: return gauss(gen);
      case kNoiseExponential: return expo(gen);
      case kNoiseRayleigh: {
        const double u = std::max(1e-12, std::generate_canonical<double, 32>(gen));
        return 55 * std::sqrt(-2 * std::log(u));
      }
      default: return uni(gen);
    }
  };
  std::vector<float> grid(static_cast<size_t>(gw) * gh * 3);
  for (float& v : grid) v = static_cast<float>(std::clamp(draw(), 0.0, 255.0));
  wyl::parallel_for_chunks(0, h, [&](int64_t y0, int64_t y1) {
    for (int y = static_cast<int>(y0); y < y1; ++y) {
      const double gy = y / grain;
      const int iy = static_cast<int>(gy);
      const double fy = gy - iy;
      uint8_t* out = rgb + static_cast<size_t>(y) * row;
      for (int x = 0; x < w; ++x) {
        const double gx = x / grain;
        const int ix = static_cast<int>(gx);
        const double fx = gx - ix;
        for (int c = 0; c < 3; ++c) {
          auto at = [&](int xx, int yy) { return grid[(static_cast<size_t>(yy) * gw + xx) * 3 + c]; };
          const double v = (at(ix, iy) * (1 - fx) + at(ix + 1, iy) * fx) * (1 - fy) +
                           (at(ix, iy + 1) * (1 - fx) + at(ix + 1, iy + 1) * fx) * fy;
          out[x * 3 + c] = static_cast<uint8_t>(std::clamp(v * tint[c], 0.0, 255.0));
        }
      }
    }
  }, 16);
  return true;
}

}  // namespace wyl::engine
