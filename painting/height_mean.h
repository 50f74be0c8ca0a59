#pragma once
// The local mean of a paint height map: the broad rise and fall of the
// paint, without the steps and grooves of single strokes.
#include <cstdint>
#include <vector>

#include "imaging/gaussian_rec_blur.h"

namespace wyl {

// The heights (width x height bytes) blurred over `sigma` pixels, in 1/256
// of a height level.
inline std::vector<uint16_t> LocalHeightMean(const uint8_t* heights, int32_t width, int32_t height, double sigma) {
  const size_t n = static_cast<size_t>(width) * height;
  std::vector<uint16_t> mean(n);
  for (size_t i = 0; i < n; ++i) mean[i] = static_cast<uint16_t>(heights[i] * 256);
  CGaussianRecBlur().BlurGray16(mean.data(), width, height, sigma);
  return mean;
}

}  // namespace wyl
