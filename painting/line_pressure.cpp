#include "painting/line_pressure.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "painting/flow_ink_filters.h"

namespace wyl {

namespace {

// The blur that gives a place its tone: two box means whose radius is this
// share of the tone map's longer side, at least one pixel.
constexpr double kBlurShare = 1.0 / 400.0;

}  // namespace

void EaseLinesInLights(const LinePressure& p) {
  if (!p.paint || p.width <= 0 || p.height <= 0 || !p.tone || p.toneWidth <= 0 || p.toneHeight <= 0 || p.lift <= 0 ||
      p.from >= p.to)
    return;
  const int tw = p.toneWidth, th = p.toneHeight;
  // How far each place of the tone map lifts its lines, 0..1.
  std::vector<float> share(static_cast<size_t>(tw) * th);
  for (int y = 0; y < th; ++y) {
    const uint8_t* row = p.tone + static_cast<size_t>(y) * p.toneStride;
    for (int x = 0; x < tw; ++x) share[static_cast<size_t>(y) * tw + x] = row[x];
  }
  std::vector<float> scratch;
  const int r = std::max(1, static_cast<int>(std::lround(std::max(tw, th) * kBlurShare)));
  BoxBlurFloat(share.data(), tw, th, r, scratch);
  BoxBlurFloat(share.data(), tw, th, r, scratch);
  const float most = std::min(100, p.lift) / 100.0f, from = static_cast<float>(p.from), span = static_cast<float>(p.to - p.from);
  for (float& s : share) {
    const float t = ClampFloat((s - from) / span, 0.0f, 1.0f);
    s = most * t * t * (3.0f - 2.0f * t);
  }
  // Each pixel of the drawing reads the map between its four nearest places.
  const float sx = static_cast<float>(tw) / p.width, sy = static_cast<float>(th) / p.height;
  for (int32_t y = 0; y < p.height; ++y) {
    const float v = (y + 0.5f) * sy - 0.5f;
    uint32_t* row = p.paint + static_cast<size_t>(y) * p.width;
    for (int32_t x = 0; x < p.width; ++x) {
      const float k = Bilinear(share, tw, th, (x + 0.5f) * sx - 0.5f, v);
      if (k <= 0.001f) continue;
      uint32_t q = row[x];
      uint32_t out = q & 0xFF000000u;
      for (int shift = 0; shift < 24; shift += 8) {
        const float c = static_cast<float>((q >> shift) & 0xFF);
        const int lifted = static_cast<int>(255.0f - (255.0f - c) * (1.0f - k) + 0.5f);
        out |= static_cast<uint32_t>(ClampInt(lifted, 0, 255)) << shift;
      }
      row[x] = out;
    }
  }
}

}  // namespace wyl
