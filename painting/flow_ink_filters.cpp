// Filters and helpers of the flow-ink engine.
#include "painting/flow_ink_filters.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/parallel.h"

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

// The largest (or smallest) of the values within r places of each of n
// values `stride` apart, from `in` to `out`; beyond the line's ends it holds
// `pad`. Van Herk's blocks of 2r + 1 over the padded line, so every window is
// whole and the cost does not grow with r. `ahead` and `behind` are scratch.
template <class Pick>
void RunningExtremeLine(const float* in, float* out, int n, size_t stride, int r, float pad, Pick pick,
                        std::vector<float>& ahead, std::vector<float>& behind) {
  const int k = 2 * r + 1, m = n + 2 * r;
  const auto at = [&](int j) { return j >= r && j < n + r ? in[static_cast<size_t>(j - r) * stride] : pad; };
  ahead.resize(m);
  behind.resize(m);
  for (int j = 0; j < m; ++j) ahead[j] = j % k == 0 ? at(j) : pick(ahead[j - 1], at(j));
  for (int j = m - 1; j >= 0; --j) behind[j] = (j % k == k - 1 || j == m - 1) ? at(j) : pick(behind[j + 1], at(j));
  // The window of place i is [i, i + 2r] of the padded line.
  for (int i = 0; i < n; ++i) out[static_cast<size_t>(i) * stride] = pick(behind[i], ahead[i + 2 * r]);
}

// The square extreme of the map in place: along the rows into the scratch,
// then along its columns back, on every thread.
template <class Pick>
void SquareExtreme(float* map, int w, int h, int r, float pad, Pick pick, std::vector<float>& scratch) {
  if (!map || r <= 0 || w <= 0 || h <= 0) return;
  scratch.resize(static_cast<size_t>(w) * h);
  parallel_for_chunks(0, h, [&](int64_t lo, int64_t hi) {
    std::vector<float> ahead, behind;
    for (int64_t y = lo; y < hi; ++y)
      RunningExtremeLine(map + static_cast<size_t>(y) * w, scratch.data() + static_cast<size_t>(y) * w, w, 1, r, pad,
                         pick, ahead, behind);
  }, 16);
  parallel_for_chunks(0, w, [&](int64_t lo, int64_t hi) {
    std::vector<float> ahead, behind;
    for (int64_t x = lo; x < hi; ++x)
      RunningExtremeLine(scratch.data() + x, map + x, h, static_cast<size_t>(w), r, pad, pick, ahead, behind);
  }, 16);
}
}  // namespace

void BoxBlurFloat(float* map, int w, int h, int r, std::vector<float>& scratch) {
  if (!map || r < 1 || w <= 0 || h <= 0) return;
  scratch.resize(static_cast<size_t>(std::max(w, h)));
  for (int y = 0; y < h; ++y) BoxLine(map + static_cast<size_t>(y) * w, w, 1, r, scratch.data());
  for (int x = 0; x < w; ++x) BoxLine(map + x, h, static_cast<size_t>(w), r, scratch.data());
}

void MaxFilterFloat(float* map, int w, int h, int r, std::vector<float>& scratch) {
  // Never below 0: a maximum that starts from 0.
  SquareExtreme(map, w, h, r, 0.0f, [](float a, float b) { return std::max(std::max(a, b), 0.0f); }, scratch);
}

void MinFilterFloat(float* map, int w, int h, int r, std::vector<float>& scratch) {
  SquareExtreme(map, w, h, r, std::numeric_limits<float>::max(), [](float a, float b) { return std::min(a, b); },
                scratch);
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

std::vector<float> MeanChannelGrey(const uint32_t* words, size_t n) {
  std::vector<float> grey(n);
  for (size_t i = 0; i < n; ++i) {
    const uint32_t q = words[i];
    grey[i] = static_cast<float>((q & 0xFF) + ((q >> 8) & 0xFF) + ((q >> 16) & 0xFF)) / 3.0f;
  }
  return grey;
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
