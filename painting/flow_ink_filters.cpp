// Filters and helpers of the flow-ink engine.
#include "painting/flow_ink_filters.h"

#include <algorithm>
#include <cmath>

namespace wyl {

namespace {
// One line of a box mean: n samples at stride, results through tmp.
void BoxLine(float* p, int n, size_t stride, int r, float* tmp) {
  double sum = 0.0;
  int lo = 0, hi = -1;  // window [lo, hi] currently summed
  for (int x = 0; x < n; ++x) {
    const int want_hi = std::min(n - 1, x + r), want_lo = std::max(0, x - r);
    while (hi < want_hi) sum += p[static_cast<size_t>(++hi) * stride];
    while (lo < want_lo) sum -= p[static_cast<size_t>(lo++) * stride];
    tmp[x] = static_cast<float>(sum / (hi - lo + 1));
  }
  for (int x = 0; x < n; ++x) p[static_cast<size_t>(x) * stride] = tmp[x];
}
}  // namespace

void BoxBlurFloat(float* map, int w, int h, int r, std::vector<float>& scratch) {
  if (!map || r < 1 || w <= 0 || h <= 0) return;
  scratch.resize(static_cast<size_t>(std::max(w, h)));
  for (int y = 0; y < h; ++y) BoxLine(map + static_cast<size_t>(y) * w, w, 1, r, scratch.data());
  for (int x = 0; x < w; ++x) BoxLine(map + x, h, static_cast<size_t>(w), r, scratch.data());
}

void MaxFilterFloat(float* map, int w, int h, int r, std::vector<float>& scratch) {
  if (!map || r <= 0 || w <= 0 || h <= 0) return;
  scratch.resize(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    const float* row = map + static_cast<size_t>(y) * w;
    for (int x = 0; x < w; ++x) {
      float m = 0.0f;
      for (int k = -r; k <= r; ++k) m = std::max(m, row[ClampInt(x + k, 0, w - 1)]);
      scratch[static_cast<size_t>(y) * w + x] = m;
    }
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float m = 0.0f;
      for (int k = -r; k <= r; ++k)
        m = std::max(m, scratch[static_cast<size_t>(ClampInt(y + k, 0, h - 1)) * w + x]);
      map[static_cast<size_t>(y) * w + x] = m;
    }
}

void GradientMagnitude(const float* I, int w, int h, std::vector<float>& out) {
  out.assign(static_cast<size_t>(std::max(0, w)) * std::max(0, h), 0.0f);
  for (int y = 1; y < h - 1; ++y)
    for (int x = 1; x < w - 1; ++x) {
      auto at = [&](int yy, int xx) { return I[static_cast<size_t>(yy) * w + xx]; };
      const float gx = (at(y - 1, x + 1) + 2 * at(y, x + 1) + at(y + 1, x + 1)) -
                       (at(y - 1, x - 1) + 2 * at(y, x - 1) + at(y + 1, x - 1));
      const float gy = (at(y + 1, x - 1) + 2 * at(y + 1, x) + at(y + 1, x + 1)) -
                       (at(y - 1, x - 1) + 2 * at(y - 1, x) + at(y - 1, x + 1));
      out[static_cast<size_t>(y) * w + x] = std::sqrt(gx * gx + gy * gy);
    }
}

// The cell is clamped so that its right and lower neighbours exist.
float Bilinear(const std::vector<float>& m, int w, int h, float x, float y) {
  x = ClampFloat(x, 0.0f, w - 1.001f);
  y = ClampFloat(y, 0.0f, h - 1.001f);
  const int c = static_cast<int>(x), r = static_cast<int>(y);
  const float fx = x - c, fy = y - r;
  const int c1 = std::min(c + 1, w - 1), r1 = std::min(r + 1, h - 1);
  const float a = m[static_cast<size_t>(r) * w + c], b = m[static_cast<size_t>(r) * w + c1];
  const float d = m[static_cast<size_t>(r1) * w + c], e = m[static_cast<size_t>(r1) * w + c1];
  return (a + (b - a) * fx) * (1.0f - fy) + (d + (e - d) * fx) * fy;
}

float HashToUnit(uint32_t x) {
  x ^= x >> 16;
  x *= 2146121005u;
  x ^= x >> 15;
  x *= 2221713035u;
  x ^= x >> 16;
  return static_cast<float>(x & 16777215u) * (1.0f / 16777216.0f);
}

float SkyMaskAt(const FlowInkParams& p, float u, float v) {
  if (!p.skyMask || p.skyMaskWidth < 1 || p.skyMaskHeight < 1) return 0.0f;
  const int row = ClampInt(static_cast<int>(p.skyMaskHeight * v), 0, p.skyMaskHeight - 1);
  const int col = ClampInt(static_cast<int>(p.skyMaskWidth * u), 0, p.skyMaskWidth - 1);
  return p.skyMask[static_cast<size_t>(row) * p.skyMaskWidth + col] / 255.0f;
}

void ColorInkFactors(float a, float b, float c, float boost, float f[3]) {
  f[0] = f[1] = f[2] = 1.0f;
  const float M = std::max({a, b, c}), m = std::min({a, b, c});
  if (M < 1.0f || M - m < 0.5f) return;
  const float s = ClampFloat((M - m) / M * 6.0f, 0.0f, 1.0f);
  const float k = ClampFloat(boost * 1.35f, 0.0f, 1.0f) * s;
  const float q[3] = {a, b, c};
  for (int i = 0; i < 3; ++i) f[i] = 1.0f - (M - q[i]) * k / (M - m);
}

void ApplyColorInkFactors(int ch[3], const float f[3], float amount) {
  for (int i = 0; i < 3; ++i)
    ch[i] = static_cast<int>((255 - ch[i]) * amount * f[i] + ch[i] + 0.5f);
}

void ApplyColorInk(int ch[3], const float color[3], float amount, float boost) {
  float f[3];
  ColorInkFactors(color[0], color[1], color[2], boost, f);
  ApplyColorInkFactors(ch, f, amount);
}

}  // namespace wyl
