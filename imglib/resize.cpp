// Separable resampling of the imaging layer: one weight table per axis and
// per call, float sums, a horizontal pass into a temporary and a vertical pass.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "imglib/pixel_ops.h"
#include "platform/core/parallel.h"

namespace wyl::img {

namespace {

constexpr double kPi = 3.14159265358979323846;

double Sinc(double x) {
  if (x == 0) return 1;
  x *= kPi;
  return std::sin(x) / x;
}

double Cubic(double x, double b, double c) {
  x = std::fabs(x);
  if (x < 1) return ((12 - 9 * b - 6 * c) * x * x * x + (-18 + 12 * b + 6 * c) * x * x + (6 - 2 * b)) / 6;
  if (x < 2) return ((-b - 6 * c) * x * x * x + (6 * b + 30 * c) * x * x + (-12 * b - 48 * c) * x + (8 * b + 24 * c)) / 6;
  return 0;
}

struct Filter {
  double support;
  double (*fn)(double);
};

Filter FilterFor(uint32_t code) {
  switch (code) {
    case 0: case 14: case 15: return {0.5, [](double x) { return std::fabs(x) <= 0.5 ? 1.0 : 0.0; }};
    case 2: return {1.0, [](double x) { x = std::fabs(x); return x < 1 ? (2 * x - 3) * x * x + 1 : 0.0; }};
    case 4: return {1.5, [](double x) {
      x = std::fabs(x);
      if (x < 0.5) return 0.75 - x * x;
      if (x < 1.5) return 0.5 * (x - 1.5) * (x - 1.5);
      return 0.0; }};
    case 5: return {2.0, [](double x) { return Cubic(x, 1, 0); }};
    case 6: return {3.0, [](double x) { return std::fabs(x) < 3 ? Sinc(x) * Sinc(x / 3) : 0.0; }};
    case 7: return {2.0, [](double x) { return Cubic(x, 1.0 / 3, 1.0 / 3); }};
    case 8: case 17: return {2.0, [](double x) { return Cubic(x, 0, 0.5); }};
    case 9: return {1.25, [](double x) { return std::exp(-2 * x * x) * std::sqrt(2 / kPi); }};
    case 10: return {1.0, [](double x) { return std::fabs(x) < 1 ? Sinc(x) * (0.5 + 0.5 * std::cos(kPi * x)) : 0.0; }};
    case 11: return {1.0, [](double x) { return std::fabs(x) < 1 ? Sinc(x) * (0.54 + 0.46 * std::cos(kPi * x)) : 0.0; }};
    case 12: return {1.0, [](double x) {
      return std::fabs(x) < 1 ? Sinc(x) * (0.42 + 0.5 * std::cos(kPi * x) + 0.08 * std::cos(2 * kPi * x)) : 0.0; }};
    case 13: return {2.0, [](double x) { return std::fabs(x) < 2 ? Sinc(x) * Sinc(x / 2) : 0.0; }};
    default: return {1.0, [](double x) { x = std::fabs(x); return x < 1 ? 1 - x : 0.0; }};  // triangle
  }
}

struct Contrib {
  int first = 0;
  std::vector<float> w;
};

std::vector<Contrib> Weights(uint32_t src_len, uint32_t dst_len, uint32_t code) {
  std::vector<Contrib> out(dst_len);
  const double scale = double(src_len) / dst_len;
  if (code == 3 || code == 16) {
    for (uint32_t i = 0; i < dst_len; ++i) {
      out[i].first = std::min<int>(int(src_len) - 1, int((i + 0.5) * scale));
      out[i].w = {1.0f};
    }
    return out;
  }
  Filter f = FilterFor(code);
  const double fscale = std::max(1.0, scale);
  const double support = std::max(0.5, f.support * fscale);
  for (uint32_t i = 0; i < dst_len; ++i) {
    double center = (i + 0.5) * scale;
    int lo = std::max(0, int(std::floor(center - support)));
    int hi = std::min(int(src_len), int(std::ceil(center + support)));
    Contrib& c = out[i];
    c.first = lo;
    double total = 0;
    for (int j = lo; j < hi; ++j) {
      double v = f.fn((j + 0.5 - center) / fscale);
      c.w.push_back(float(v));
      total += v;
    }
    if (total == 0 || c.w.empty()) {
      c.first = std::min<int>(int(src_len) - 1, int(center));
      c.w.assign(1, 1.0f);
    } else {
      for (auto& v : c.w) v = float(v / total);
    }
  }
  return out;
}

// One output pixel of a row through its horizontal weights.
template <int CH>
inline void ResamplePixel(const uint8_t* s, float* t, const Contrib& c) {
  float a[CH] = {};
  const uint8_t* p = s + size_t(c.first) * CH;
  const float* w = c.w.data();
  for (size_t k = 0, m = c.w.size(); k < m; ++k, p += CH)
    for (int q = 0; q < CH; ++q) a[q] += w[k] * p[q];
  for (int q = 0; q < CH; ++q) t[q] = a[q];
}

// One row through the horizontal weights. With SSE2 the channels of a pixel
// are summed side by side in one register: each lane adds the same products
// in the same order as the scalar sum, so the results are the same floats.
// A 3-byte pixel is loaded as 4 bytes, so the last pixel of a row (whose
// fourth byte may lie past the buffer) takes the scalar path.
template <int CH>
void ResampleRow(const uint8_t* s, float* t, const std::vector<Contrib>& wx, uint32_t sw) {
#if defined(__SSE2__)
  if (CH == 3 || CH == 4) {
    const __m128i zero = _mm_setzero_si128();
    for (size_t x = 0; x < wx.size(); ++x) {
      const Contrib& c = wx[x];
      const size_t m = c.w.size();
      if (CH == 3 && uint32_t(c.first) + m >= sw) {
        ResamplePixel<CH>(s, t + x * CH, c);
        continue;
      }
      __m128 a = _mm_setzero_ps();
      const uint8_t* p = s + size_t(c.first) * CH;
      const float* w = c.w.data();
      for (size_t k = 0; k < m; ++k, p += CH) {
        int32_t v;
        std::memcpy(&v, p, 4);
        const __m128i b = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(v), zero), zero);
        a = _mm_add_ps(a, _mm_mul_ps(_mm_set1_ps(w[k]), _mm_cvtepi32_ps(b)));
      }
      alignas(16) float out[4];
      _mm_store_ps(out, a);
      for (int q = 0; q < CH; ++q) t[x * CH + q] = out[q];
    }
    return;
  }
#endif
  (void)sw;
  for (size_t x = 0; x < wx.size(); ++x) ResamplePixel<CH>(s, t + x * CH, wx[x]);
}

// acc[i] += w t[i] over a row that does not overlap acc.
void AddScaledRow(float* __restrict acc, const float* __restrict t, float w, size_t n) {
  for (size_t i = 0; i < n; ++i) acc[i] += w * t[i];
}

// Resamples `ch` interleaved channels of bytes, in parallel bands of output
// rows: each band runs the horizontal pass over just the source rows its
// outputs read, into a temporary of its own, then the vertical pass. Every
// output sample is summed in the same order whatever the split, so the bytes
// do not depend on the number of threads.
bool Resample(const uint8_t* src, uint32_t sw, uint32_t sh, uint32_t s_row, uint8_t* dst, uint32_t dw, uint32_t dh,
              uint32_t d_row, uint32_t ch, uint32_t code) {
  if (!src || !dst || sw == 0 || sh == 0 || dw == 0 || dh == 0 || ch == 0 || ch > 4) {
    SetLastError(kErrBadParam);
    return false;
  }
  std::vector<Contrib> wx, wy;
  try {
    wx = Weights(sw, dw, code);
    wy = Weights(sh, dh, code);
  } catch (const std::bad_alloc&) {
    SetLastError(kErrOutOfMemory);
    return false;
  }
  const size_t n = size_t(dw) * ch;  // samples of a resampled row
  const uint32_t band = 64;
  const int64_t bands = (int64_t(dh) + band - 1) / band;
  bool oom = false;
  parallel_for(0, bands, [&](int64_t bi) {
    const uint32_t y0 = uint32_t(bi) * band, y1 = std::min(dh, y0 + band);
    // The source rows the band's outputs read (the windows grow with y).
    uint32_t lo = uint32_t(wy[y0].first), hi = lo;
    for (uint32_t y = y0; y < y1; ++y) {
      lo = std::min(lo, uint32_t(wy[y].first));
      hi = std::max(hi, uint32_t(wy[y].first) + uint32_t(wy[y].w.size()));
    }
    std::vector<float> tmp, acc;
    try {
      tmp.resize(size_t(hi - lo) * n);
      acc.resize(n);
    } catch (const std::bad_alloc&) {
      oom = true;
      return;
    }
    for (uint32_t y = lo; y < hi; ++y) {
      const uint8_t* s = src + size_t(y) * s_row;
      float* t = tmp.data() + size_t(y - lo) * n;
      switch (ch) {
        case 1: ResampleRow<1>(s, t, wx, sw); break;
        case 2: ResampleRow<2>(s, t, wx, sw); break;
        case 3: ResampleRow<3>(s, t, wx, sw); break;
        default: ResampleRow<4>(s, t, wx, sw); break;
      }
    }
    for (uint32_t y = y0; y < y1; ++y) {
      const Contrib& c = wy[y];
      std::fill(acc.begin(), acc.end(), 0.0f);
      for (size_t k = 0; k < c.w.size(); ++k) {
        AddScaledRow(acc.data(), tmp.data() + size_t(uint32_t(c.first) + k - lo) * n, c.w[k], n);
      }
      uint8_t* o = dst + size_t(y) * d_row;
      for (size_t i = 0; i < n; ++i) o[i] = uint8_t(std::clamp(acc[i] + 0.5f, 0.0f, 255.0f));
    }
  });
  if (oom) {
    SetLastError(kErrOutOfMemory);
    return false;
  }
  SetLastError(kErrNone);
  return true;
}

bool GreyRamp(const Palette& pal, uint32_t colors) {
  if (colors != 256) return false;
  for (int i = 0; i < 256; ++i)
    if (pal.entry[i][0] != i || pal.entry[i][1] != i || pal.entry[i][2] != i) return false;
  return true;
}

}  // namespace

bool ResizeImage(const uint8_t* src, uint32_t sw, uint32_t sh, uint32_t s_row, uint8_t* dst, uint32_t dw,
                 uint32_t dh, uint32_t d_row, uint32_t bytes_pp, uint32_t filter) {
  return Resample(src, sw, sh, s_row, dst, dw, dh, d_row, bytes_pp, filter);
}

bool ResizeImage8(const uint8_t* src, uint32_t sw, uint32_t sh, uint32_t s_row, uint8_t* dst, uint32_t dw,
                  uint32_t dh, uint32_t d_row, const Palette& pal, uint32_t colors, uint32_t filter) {
  if (filter != 16 && !GreyRamp(pal, colors)) filter = 16;
  return Resample(src, sw, sh, s_row, dst, dw, dh, d_row, 1, filter);
}

namespace {
bool Expand1(const uint8_t* src, uint32_t sw, uint32_t sh, uint32_t s_row, std::vector<uint8_t>& out, uint8_t one,
             uint8_t zero) {
  if (!src) return false;
  try {
    out.resize(size_t(sw) * sh);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (uint32_t y = 0; y < sh; ++y)
    for (uint32_t x = 0; x < sw; ++x)
      out[size_t(y) * sw + x] = ((src[size_t(y) * s_row + (x >> 3)] >> (7 - (x & 7))) & 1) ? one : zero;
  return true;
}
}  // namespace

bool ResizeImage1(const uint8_t* src, uint32_t sw, uint32_t sh, uint32_t s_row, uint8_t* dst, uint32_t dw,
                  uint32_t dh, uint32_t d_row, uint32_t threshold, uint32_t filter) {
  std::vector<uint8_t> grey, small;
  if (!dst || !Expand1(src, sw, sh, s_row, grey, 255, 0)) {
    SetLastError(kErrBadParam);
    return false;
  }
  try {
    small.resize(size_t(dw) * dh);
  } catch (const std::bad_alloc&) {
    SetLastError(kErrOutOfMemory);
    return false;
  }
  if (!Resample(grey.data(), sw, sh, sw, small.data(), dw, dh, dw, 1, filter)) return false;
  return GrayscaleTo1Bit(small.data(), dw, dh, dw, dst, d_row, 0, std::max<uint32_t>(threshold, 1));
}

bool ResizeImage1To8Gray(const uint8_t* src, uint32_t sw, uint32_t sh, uint32_t s_row, uint8_t* dst, uint32_t dw,
                         uint32_t dh, uint32_t d_row, uint32_t filter, uint32_t zero_is_black) {
  std::vector<uint8_t> grey;
  if (!dst || !Expand1(src, sw, sh, s_row, grey, zero_is_black ? 255 : 0, zero_is_black ? 0 : 255)) {
    SetLastError(kErrBadParam);
    return false;
  }
  return Resample(grey.data(), sw, sh, sw, dst, dw, dh, d_row, 1, filter);
}

}  // namespace wyl::img
