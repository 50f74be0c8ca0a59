#include "painting/face_skin.h"

#include <algorithm>
#include <vector>

#include "imglib/ops_image.h"
#include "platform/core/parallel.h"

namespace wyl {

namespace {

// The blend's reach: the flecks are the smallest strokes' size, a share of
// the painting's long side.
constexpr int32_t kSideShare = 200;
// How far apart two colours may stand (the sum over the three channels) and
// still be blended: a fleck stands a few dozen levels off the skin, an eye
// or a rim of glasses several hundred.
constexpr int kColourSpread = 90;

}  // namespace

void SmoothSkinInFaces(const FaceSkin& s) {
  if (!s.paint || s.width <= 0 || s.height <= 0 || !s.faces || s.facesWidth <= 0 || s.facesHeight <= 0 ||
      s.percent <= 0)
    return;
  // The faces' place in the painting.
  int32_t fx0 = s.facesWidth, fy0 = s.facesHeight, fx1 = -1, fy1 = -1;
  for (int32_t y = 0; y < s.facesHeight; ++y)
    for (int32_t x = 0; x < s.facesWidth; ++x)
      if (s.faces[static_cast<size_t>(y) * s.facesWidth + x] > 0.001f) {
        fx0 = std::min(fx0, x), fx1 = std::max(fx1, x);
        fy0 = std::min(fy0, y), fy1 = std::max(fy1, y);
      }
  if (fx1 < 0) return;
  const int32_t diameter = std::clamp(std::max(s.width, s.height) / kSideShare, 3, 31) | 1;
  const int32_t pad = diameter;
  const int32_t x0 = std::max(0, static_cast<int32_t>(static_cast<int64_t>(fx0) * s.width / s.facesWidth) - pad);
  const int32_t y0 = std::max(0, static_cast<int32_t>(static_cast<int64_t>(fy0) * s.height / s.facesHeight) - pad);
  const int32_t x1 = std::min(s.width, static_cast<int32_t>(static_cast<int64_t>(fx1 + 1) * s.width / s.facesWidth) + pad);
  const int32_t y1 = std::min(s.height, static_cast<int32_t>(static_cast<int64_t>(fy1 + 1) * s.height / s.facesHeight) + pad);
  const int32_t w = x1 - x0, h = y1 - y0;
  if (w <= 0 || h <= 0) return;
  std::vector<uint32_t> from(static_cast<size_t>(w) * h), blended(from.size());
  for (int32_t y = 0; y < h; ++y)
    std::copy_n(s.paint + static_cast<size_t>(y0 + y) * s.width + x0, w, from.data() + static_cast<size_t>(y) * w);
  const img::ConstView src{reinterpret_cast<const uint8_t*>(from.data()), w, h, 4, 4 * w};
  const img::ImageView dst{reinterpret_cast<uint8_t*>(blended.data()), w, h, 4, 4 * w};
  if (!img::BilateralFilterImage(src, dst, diameter, kColourSpread, diameter / 2.0, 7u)) return;
  const float k = std::min(100, s.percent) / 100.0f;
  parallel_for(0, h, [&](int64_t line) {
    const int32_t y = static_cast<int32_t>(line);
    const int32_t fy = std::min(s.facesHeight - 1, static_cast<int32_t>(static_cast<int64_t>(y0 + y) * s.facesHeight / s.height));
    uint32_t* row = s.paint + static_cast<size_t>(y0 + y) * s.width + x0;
    for (int32_t x = 0; x < w; ++x) {
      const int32_t fx = std::min(s.facesWidth - 1, static_cast<int32_t>(static_cast<int64_t>(x0 + x) * s.facesWidth / s.width));
      const float f = std::clamp(s.faces[static_cast<size_t>(fy) * s.facesWidth + fx], 0.0f, 1.0f) * k;
      if (f <= 0.001f) continue;
      const uint32_t a = row[x], b = blended[static_cast<size_t>(y) * w + x];
      uint32_t out = a & 0xFF000000u;
      for (int shift = 0; shift < 24; shift += 8) {
        const float ca = static_cast<float>((a >> shift) & 0xFF), cb = static_cast<float>((b >> shift) & 0xFF);
        out |= static_cast<uint32_t>(std::clamp(static_cast<int>(ca + f * (cb - ca) + 0.5f), 0, 255)) << shift;
      }
      row[x] = out;
    }
  });
}

}  // namespace wyl
