// The layer types' filters on the imaging layer's operations.
#include "layers/layer_image_ops.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "imglib/ops_image.h"
#include "imglib/paint_filters.h"

namespace wyl {

bool LayerBilateralFilter(const uint8_t* src, int width, int height, int bpp, int srcRow, uint8_t* dst, int dstRow,
                          int amount, int sharper, double radius, int flags) {
  if (!src || !dst || width < 1 || height < 1 || (bpp != 3 && bpp != 4) || !std::isfinite(radius)) return false;
  if (amount <= 0) {
    for (int y = 0; y < height; ++y)
      std::memcpy(dst + int64_t(y) * dstRow, src + int64_t(y) * srcRow, size_t(width) * bpp);
    return true;
  }
  const int sigmaColour = sharper ? std::max(1, amount / 2) : amount;
  const double reach = std::clamp(radius, 0.5, 1000.0);
  const int diameter = 2 * std::min(20, static_cast<int>(std::ceil(reach))) + 1;
  const img::ConstView s{src, width, height, bpp, srcRow};
  const img::ImageView d{dst, width, height, bpp, dstRow};
  return img::BilateralFilterImage(s, d, diameter, sigmaColour, reach, static_cast<unsigned>(flags) & 0xFu);
}

bool LayerOverlayRGB(uint8_t* bottom, int width, int height, int row, const uint8_t* top, int mode) {
  const img::ImageView b{bottom, width, height, 3, row};
  const img::ConstView t{top, width, height, 3, row};
  return img::OverlayImage(b, t, 0, 0, 1.0, mode == 24 ? 8 : 0);
}

bool LayerOilPaintRGB(const uint8_t* src, int width, int height, int srcRow, uint8_t* dst, int dstRow, int radius,
                      int levels, int flags) {
  return img::OilPaintRGB(src, width, height, srcRow, dst, dstRow, std::clamp(radius, 1, 100),
                          std::clamp(levels, 2, 256), flags);
}

bool LayerColoredNoise(uint8_t* rgb, int width, int height, int row, uint32_t colour, int size, int distribution) {
  return img::GenerateColoredNoise(rgb, width, height, row, colour & 0xFFFFFFu, std::max(0, size), distribution);
}

}  // namespace wyl
