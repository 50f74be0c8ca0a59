// Centre-line walk, colour average and span blend of the flat-area strokes.
#include "painting/blend_strokes.h"

#include <algorithm>
#include <cmath>

namespace wyl {

void PaintBlendStrokes(const BlendStroke* strokes, size_t count, uint32_t* canvas, int32_t cw, int32_t ch,
                       const uint8_t* map, int32_t mw, int32_t mh, float scale, int32_t length, int32_t width,
                       float strength) {
  if (!strokes || !canvas || !map || cw <= 0 || ch <= 0 || mw <= 0 || mh <= 0 || !(scale > 0)) return;
  const int32_t hl = static_cast<int32_t>(length * scale * 0.5f);
  const int32_t wr = std::max(1, static_cast<int32_t>(width * scale));
  auto cellOf = [&](int32_t px, int32_t py) {
    const int32_t mx = std::min(mw - 1, static_cast<int32_t>(px / scale));
    const int32_t my = std::min(mh - 1, static_cast<int32_t>(py / scale));
    return map[static_cast<size_t>(my) * mw + mx];
  };
  for (size_t s = 0; s < count; ++s) {
    const BlendStroke& st = strokes[s];
    uint64_t sr = 0, sg = 0, sb = 0, n = 0;  // the accepted points' colour sums and count
    int32_t ahead = -1, back = 0;  // the last accepted step forward and back
    for (int dir = 0; dir < 2; ++dir) {
      const float sign = dir == 0 ? 1.0f : -1.0f;
      for (int32_t k = dir == 0 ? 0 : 1; k <= hl; ++k) {
        const int32_t px = static_cast<int32_t>(sign * k * st.dx + scale * st.x + 0.5f);
        const int32_t py = static_cast<int32_t>(sign * k * st.dy + scale * st.y + 0.5f);
        if (px < 0 || py < 0 || px > cw - 1 || py > ch - 1 || cellOf(px, py) == 0) break;
        const uint32_t v = canvas[static_cast<size_t>(py) * cw + px];
        sr += (v >> 16) & 0xFF;
        sg += (v >> 8) & 0xFF;
        sb += v & 0xFF;
        ++n;
        (dir == 0 ? ahead : back) = k;
      }
    }
    if (n < 4) continue;
    const int ar = static_cast<int>(sr / n), ag = static_cast<int>(sg / n), ab = static_cast<int>(sb / n);
    // The band the accepted points span, each pixel of it taken once: a
    // stroke laid point by point and across each point by rounded steps
    // skips some pixels and takes others twice where it runs at a slant,
    // and leaves a lattice of unblended pixels in a flat sky.
    const float sa = -st.dy, ca = st.dx;
    const float cx = scale * st.x, cy = scale * st.y;
    const float t0 = -static_cast<float>(back) - 0.5f, t1 = static_cast<float>(ahead) + 0.5f;
    const float v1 = static_cast<float>(wr / 2) + 0.5f;
    float x0 = cx, x1 = cx, y0 = cy, y1 = cy;
    for (const float t : {t0, t1})
      for (const float v : {-v1, v1}) {
        const float qx = cx + t * st.dx + v * sa, qy = cy + t * st.dy + v * ca;
        x0 = std::min(x0, qx), x1 = std::max(x1, qx), y0 = std::min(y0, qy), y1 = std::max(y1, qy);
      }
    const int32_t qx0 = std::max(0, static_cast<int32_t>(std::floor(x0)));
    const int32_t qx1 = std::min(cw - 1, static_cast<int32_t>(std::ceil(x1)));
    const int32_t qy0 = std::max(0, static_cast<int32_t>(std::floor(y0)));
    const int32_t qy1 = std::min(ch - 1, static_cast<int32_t>(std::ceil(y1)));
    for (int32_t qy = qy0; qy <= qy1; ++qy)
      for (int32_t qx = qx0; qx <= qx1; ++qx) {
        const float ox = static_cast<float>(qx) - cx, oy = static_cast<float>(qy) - cy;
        const float u = ox * st.dx + oy * st.dy, v = ox * sa + oy * ca;
        if (u < t0 || u >= t1 || v < -v1 || v >= v1) continue;
        const uint8_t m = cellOf(qx, qy);
        if (m == 0) continue;
        const float t = m / 255.0f * strength;
        uint32_t& q = canvas[static_cast<size_t>(qy) * cw + qx];
        const int r = (q >> 16) & 0xFF, g = (q >> 8) & 0xFF, b = q & 0xFF;
        const int nr = static_cast<int>((ar - r) * t + r);
        const int ng = static_cast<int>((ag - g) * t + g);
        const int nb = static_cast<int>((ab - b) * t + b);
        q = (q & 0xFF000000u) | (static_cast<uint32_t>(nr) << 16) | (static_cast<uint32_t>(ng) << 8) |
            static_cast<uint32_t>(nb);
      }
  }
}

}  // namespace wyl
