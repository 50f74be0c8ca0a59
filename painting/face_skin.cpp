#include "painting/face_skin.h"

#include <algorithm>
#include <vector>

#include "imglib/ops_filter.h"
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
// The photo's richness is taken as the mean over a small square of it
// (this many places either side), so a single grain of the photo does not
// set the ceiling of its place.
constexpr int32_t kPhotoReach = 2;

int Richness(uint32_t c) {
  const int b = c & 0xFF, g = (c >> 8) & 0xFF, r = (c >> 16) & 0xFF;
  return std::max({b, g, r}) - std::min({b, g, r});
}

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

void HoldSkinColourInFaces(const SkinColour& s) {
  if (!s.paint || s.width <= 0 || s.height <= 0 || !s.faces || !s.photo || s.facesWidth <= 0 || s.facesHeight <= 0 ||
      s.ceiling <= 0 || !(std::min({s.lit[0], s.lit[1], s.lit[2]}) > 0.0f))
    return;
  const int32_t fw = s.facesWidth, fh = s.facesHeight;
  // The photo's richness at each place, averaged over its small square.
  std::vector<uint8_t> each(static_cast<size_t>(fw) * fh), rich(each.size());
  for (size_t i = 0; i < each.size(); ++i) each[i] = static_cast<uint8_t>(Richness(s.photo[i]));
  if (!img::MeanFilter(each.data(), fw, fh, 1, fw, rich.data(), fw, 2 * kPhotoReach + 1, 1u)) return;
  const int32_t ceiling = std::min(255, s.ceiling);
  parallel_for(0, s.height, [&](int64_t line) {
    const int32_t y = static_cast<int32_t>(line);
    const int32_t fy = std::min(fh - 1, static_cast<int32_t>(static_cast<int64_t>(y) * fh / s.height));
    uint32_t* row = s.paint + static_cast<size_t>(y) * s.width;
    for (int32_t x = 0; x < s.width; ++x) {
      const int32_t fx = std::min(fw - 1, static_cast<int32_t>(static_cast<int64_t>(x) * fw / s.width));
      const size_t at = static_cast<size_t>(fy) * fw + fx;
      const float f = std::clamp(s.faces[at], 0.0f, 1.0f);
      if (f <= 0.001f) continue;
      const uint32_t c = row[x];
      // The colour as the light will show it.
      const float v[3] = {static_cast<float>((c >> 16) & 0xFF) * s.lit[0], static_cast<float>((c >> 8) & 0xFF) * s.lit[1],
                          static_cast<float>(c & 0xFF) * s.lit[2]};
      const float has = std::max({v[0], v[1], v[2]}) - std::min({v[0], v[1], v[2]});
      const int most = std::max<int>(ceiling, rich[at] + rich[at] / 20);
      if (has <= static_cast<float>(most)) continue;
      // Toward the place's grey, as far as the face weight lets it go.
      const float grey = 0.299f * v[0] + 0.587f * v[1] + 0.114f * v[2];
      const float k = 1.0f - f * (1.0f - static_cast<float>(most) / has);
      auto channel = [&](int i) {
        return static_cast<uint32_t>(std::clamp(static_cast<int>((grey + k * (v[i] - grey)) / s.lit[i] + 0.5f), 0, 255));
      };
      row[x] = (c & 0xFF000000u) | channel(0) << 16 | channel(1) << 8 | channel(2);
    }
  });
}

}  // namespace wyl
