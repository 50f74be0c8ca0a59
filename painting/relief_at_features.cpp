#include "painting/relief_at_features.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "imaging/gaussian_rec_blur.h"
#include "painting/height_mean.h"

namespace wyl {

namespace {

// Contrast (grey levels of the band below) where a feature starts to count
// and where it counts fully.
constexpr double kFeatureFrom = 2.0, kFeatureFull = 8.0;

}  // namespace

std::vector<uint8_t> SmallFeatureWeights(const uint32_t* picture, int32_t width, int32_t height) {
  if (!picture || width <= 0 || height <= 0) return {};
  const size_t n = static_cast<size_t>(width) * height;
  const double scale = std::max(width, height) / 800.0;
  // Luma in 1/256 of a grey level.
  std::vector<uint16_t> fine(n), coarse(n);
  for (size_t i = 0; i < n; ++i) {
    const uint32_t p = picture[i];
    const double y = 0.299 * ((p >> 16) & 255) + 0.587 * ((p >> 8) & 255) + 0.114 * (p & 255);
    fine[i] = coarse[i] = static_cast<uint16_t>(std::lround(y * 256));
  }
  // The band between a blur of 1.2 and one of 4 pixels holds what is a few
  // pixels across: an eye, the line of a mouth, a window bar, a sharp edge.
  CGaussianRecBlur blur;
  blur.BlurGray16(fine.data(), width, height, 2.4 * scale);
  blur.BlurGray16(coarse.data(), width, height, 8.0 * scale);
  // Its strength, spread over 8 pixels around, so that the face between the
  // features counts too; kept at 4 times the grey level.
  std::vector<uint16_t> band(n);
  for (size_t i = 0; i < n; ++i)
    band[i] = static_cast<uint16_t>(std::min(65535, std::abs(int{fine[i]} - int{coarse[i]}) * 4));
  blur.BlurGray16(band.data(), width, height, 16.0 * scale);
  std::vector<uint8_t> weights(n);
  for (size_t i = 0; i < n; ++i) {
    const double t = std::clamp((band[i] / 1024.0 - kFeatureFrom) / (kFeatureFull - kFeatureFrom), 0.0, 1.0);
    weights[i] = static_cast<uint8_t>(std::lround(255 * t * t * (3 - 2 * t)));
  }
  return weights;
}

namespace {

// Pulls the heights toward their local mean by (100 - keepPercent) percent
// times the weight (0..1) that `weightAt(x, y)` gives each place of the
// picture (width x height) the height map is a multiple of.
template <class Weight>
void PullReliefTowardMean(uint8_t* heights, int32_t fullWidth, int32_t fullHeight, int32_t width, int32_t height,
                          int32_t keepPercent, Weight&& weightAt) {
  // The local mean: the paint's height over about 6 picture pixels.
  const double perPixel = static_cast<double>(fullWidth) / width;
  const std::vector<uint16_t> mean =
      LocalHeightMean(heights, fullWidth, fullHeight, 12.0 * perPixel * std::max(width, height) / 800.0);
  const double pull = (100 - std::max(0, keepPercent)) / 100.0;
  for (int32_t y = 0; y < fullHeight; ++y) {
    const int32_t py = std::min(height - 1, static_cast<int32_t>(int64_t{y} * height / fullHeight));
    uint8_t* hrow = heights + static_cast<size_t>(y) * fullWidth;
    const uint16_t* mrow = mean.data() + static_cast<size_t>(y) * fullWidth;
    for (int32_t x = 0; x < fullWidth; ++x) {
      const double k = pull * weightAt(std::min(width - 1, static_cast<int32_t>(int64_t{x} * width / fullWidth)), py);
      const double h = hrow[x];
      hrow[x] = static_cast<uint8_t>(std::clamp(std::lround(h + k * (mrow[x] / 256.0 - h)), 0L, 255L));
    }
  }
}

}  // namespace

void FlattenReliefAtFeatures(uint8_t* heights, int32_t fullWidth, int32_t fullHeight, const uint32_t* picture,
                             int32_t width, int32_t height, int32_t keepPercent) {
  if (!heights || fullWidth <= 0 || fullHeight <= 0 || keepPercent >= 100) return;
  const std::vector<uint8_t> weights = SmallFeatureWeights(picture, width, height);
  if (weights.empty()) return;
  PullReliefTowardMean(heights, fullWidth, fullHeight, width, height, keepPercent, [&](int32_t x, int32_t y) {
    return weights[static_cast<size_t>(y) * width + x] / 255.0;
  });
}

void FlattenReliefInFaces(uint8_t* heights, int32_t fullWidth, int32_t fullHeight, const float* faces, int32_t width,
                          int32_t height, int32_t keepPercent) {
  if (!heights || !faces || fullWidth <= 0 || fullHeight <= 0 || width <= 0 || height <= 0 || keepPercent >= 100)
    return;
  PullReliefTowardMean(heights, fullWidth, fullHeight, width, height, keepPercent, [&](int32_t x, int32_t y) {
    return static_cast<double>(std::clamp(faces[static_cast<size_t>(y) * width + x], 0.0f, 1.0f));
  });
}

}  // namespace wyl
