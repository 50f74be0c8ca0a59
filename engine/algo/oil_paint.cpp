// Oil paint by a sliding intensity histogram along each row.
#include "engine/algo/oil_paint.h"

#include <algorithm>
#include <vector>

#include "platform/core/parallel.h"

namespace wyl::engine {

bool OilPaintRGB(const uint8_t* src, int w, int h, int src_row, uint8_t* dst, int dst_row, int brush, int levels,
                 unsigned flags) {
  if (!src || !dst || w <= 0 || h <= 0 || src_row < w * 3 || dst_row < w * 3) return false;
  levels = std::clamp(levels, 2, 256);
  const int r = std::max(brush, 1) / 2;
  // Intensity level of every pixel, computed once.
  std::vector<uint8_t> level(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    const uint8_t* s = src + static_cast<size_t>(y) * src_row;
    uint8_t* l = &level[static_cast<size_t>(y) * w];
    for (int x = 0; x < w; ++x, s += 3) l[x] = static_cast<uint8_t>((s[0] + s[1] + s[2]) * levels / 766);
  }
  uint8_t lut[256];
  for (int v = 0; v < 256; ++v) {
    int c = v;
    if (flags & kOilIncreaseContrast) c = std::clamp((v - 128) * 5 / 4 + 128, 0, 255);
    lut[v] = static_cast<uint8_t>(c);
  }
  wyl::parallel_for_chunks(0, h, [&](int64_t y0, int64_t y1) {
    std::vector<int> count(levels), sum(static_cast<size_t>(levels) * 3);
    for (int64_t y = y0; y < y1; ++y) {
      const int top = std::max(0, static_cast<int>(y) - r), bottom = std::min(h - 1, static_cast<int>(y) + r);
      std::fill(count.begin(), count.end(), 0);
      std::fill(sum.begin(), sum.end(), 0);
      auto column = [&](int x, int sign) {
        for (int yy = top; yy <= bottom; ++yy) {
          const int l = level[static_cast<size_t>(yy) * w + x];
          const uint8_t* s = src + static_cast<size_t>(yy) * src_row + static_cast<size_t>(x) * 3;
          count[l] += sign;
          sum[l * 3] += sign * s[0], sum[l * 3 + 1] += sign * s[1], sum[l * 3 + 2] += sign * s[2];
        }
      };
      for (int x = 0; x <= std::min(w - 1, r); ++x) column(x, 1);
      uint8_t* d = dst + static_cast<size_t>(y) * dst_row;
      for (int x = 0; x < w; ++x, d += 3) {
        if (x > 0) {
          if (x + r < w) column(x + r, 1);
          if (x - r - 1 >= 0) column(x - r - 1, -1);
        }
        int best = 0;
        for (int l = 1; l < levels; ++l)
          if (count[l] > count[best]) best = l;
        int n = count[best];
        int64_t s0 = sum[best * 3], s1 = sum[best * 3 + 1], s2 = sum[best * 3 + 2];
        if (flags & kOilBlendEdges) {
          for (int l : {best - 1, best + 1}) {
            if (l < 0 || l >= levels) continue;
            n += count[l];
            s0 += sum[l * 3], s1 += sum[l * 3 + 1], s2 += sum[l * 3 + 2];
          }
        }
        if (n <= 0) n = 1;
        d[0] = lut[s0 / n], d[1] = lut[s1 / n], d[2] = lut[s2 / n];
      }
    }
  }, 16);
  return true;
}

}  // namespace wyl::engine
