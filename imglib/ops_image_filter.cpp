// Neighbourhood filters of the imaging layer's image operations: Gaussian,
// blur and sharpen, window filters, median, unsharp mask, convolution,
// dust and scratches, motion blur, inpainting and the byte-wise buffer logic
// (the bilateral filter has a file of its own). The median and inpainting
// filters run on OpenCV.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/photo.hpp>

#include "imglib/errors.h"
#include "imglib/ops_filter.h"
#include "imglib/ops_image.h"
#include "platform/core/parallel.h"

namespace wyl::img {

namespace {

inline bool Fail(uint32_t code = kErrBadParam) { SetLastError(code); return false; }
inline bool Ok() { SetLastError(kErrNone); return true; }
inline uint8_t Clamp8(double v) { return v <= 0 ? 0 : v >= 255 ? 255 : uint8_t(v + 0.5); }
inline uint8_t Clamp8f(float v) { return v <= 0 ? 0 : v >= 255 ? 255 : uint8_t(v + 0.5f); }

bool Pair(const ConstView& s, const ImageView& d) {
  if (!s.Valid() || !d.Valid() || s.w != d.w || s.h != d.h || s.bpp != d.bpp) return false;
  // The result buffer never overlaps the source.
  const uint8_t* s0 = s.px; const uint8_t* s1 = s.px + int64_t(s.row) * s.h;
  const uint8_t* d0 = d.px; const uint8_t* d1 = d.px + int64_t(d.row) * d.h;
  return s1 <= d0 || d1 <= s0;
}

void CopyRows(const ConstView& s, const ImageView& d) {
  for (int32_t y = 0; y < s.h; ++y) std::memcpy(d.Row(y), s.Row(y), size_t(s.w) * s.bpp);
}

// Copies the bytes outside the mask from src to dst.
void KeepUnmasked(const ConstView& s, const ImageView& d, unsigned mask) {
  for (int c = 0; c < s.bpp; ++c) {
    if (mask & (1u << c)) continue;
    for (int32_t y = 0; y < s.h; ++y) {
      const uint8_t* p = s.Row(y) + c;
      uint8_t* q = d.Row(y) + c;
      for (int32_t x = 0; x < s.w; ++x, p += s.bpp, q += s.bpp) *q = *p;
    }
  }
}

unsigned ClampMask(unsigned mask, int bpp) { return bpp == 1 ? 1u : mask & ((1u << bpp) - 1); }

cv::Mat MatOf(const ConstView& v) {
  return cv::Mat(v.h, v.w, CV_8UC(v.bpp), const_cast<uint8_t*>(v.px), size_t(v.row));
}
cv::Mat MatOf(const ImageView& v) { return cv::Mat(v.h, v.w, CV_8UC(v.bpp), v.px, size_t(v.row)); }

std::vector<float> GaussKernel(double sigma, int& radius) {
  radius = std::max(1, int(std::ceil(3.0 * sigma)));
  std::vector<float> k(size_t(2 * radius + 1));
  double sum = 0;
  for (int i = -radius; i <= radius; ++i) sum += k[size_t(i + radius)] = float(std::exp(-0.5 * i * i / (sigma * sigma)));
  for (float& v : k) v = float(v / sum);
  return k;
}

}  // namespace

// Separable Gaussian in bands of rows. Each band keeps a ring of the 2r + 1
// horizontally blurred rows its next output row needs (the ring stays in
// cache), and both passes run over whole rows of samples with the
// symmetric taps folded, so the inner loops are plain vector loops. Edges
// repeat the nearest pixel. Every output sample is summed in one fixed
// order, so any split into bands gives the same bytes.
namespace {

// The two row operations of the folded taps, on rows that do not overlap
// the output (the inputs may overlap each other).
void ScaleRow(float* __restrict o, const float* __restrict c, float k, size_t n) {
  for (size_t j = 0; j < n; ++j) o[j] = k * c[j];
}
void AddPairRow(float* __restrict o, const float* __restrict a, const float* __restrict b, float k, size_t n) {
  for (size_t j = 0; j < n; ++j) o[j] += k * (a[j] + b[j]);
}

// o[j] = k[r] c[j] + sum over i < r of k[i] (a_i[j] + b_i[j]) over n samples,
// where a_i and b_i are the rows (or row offsets) i and 2r - i. The taps are
// symmetric, so each pair shares one product.
// The row is taken in blocks that stay in the first-level cache while
// every tap passes over them.
template <class Row>
void FoldedTaps(float* o, size_t n, const std::vector<float>& k, int r, Row row) {
  constexpr size_t kBlock = 1024;
  for (size_t j0 = 0; j0 < n; j0 += kBlock) {
    const size_t len = std::min(kBlock, n - j0);
    ScaleRow(o + j0, row(r) + j0, k[size_t(r)], len);
    for (int i = 0; i < r; ++i) AddPairRow(o + j0, row(i) + j0, row(2 * r - i) + j0, k[size_t(i)], len);
  }
}

}  // namespace

bool GaussianBlurImage(const ConstView& src, const ImageView& dst, double sx, double sy, unsigned mask) {
  if (!Pair(src, dst) || !std::isfinite(sx) || !std::isfinite(sy) || sx < 0 || sy < 0) return Fail();
  mask = ClampMask(mask, src.bpp);
  const int32_t W = src.w, H = src.h, B = src.bpp;
  int rx = 0, ry = 0;
  std::vector<float> kx, ky;
  if (sx > 0) kx = GaussKernel(sx, rx);
  if (sy > 0) ky = GaussKernel(sy, ry);
  if (kx.empty()) { kx = {1.0f}; rx = 0; }
  if (ky.empty()) { ky = {1.0f}; ry = 0; }
  const size_t n = size_t(W) * B;        // samples of a row
  const int ring = 2 * ry + 1;           // horizontally blurred rows kept
  const bool all = mask == ((1u << B) - 1u);
  const int32_t band = 128;
  const int64_t bands = (H + band - 1) / band;
  bool oom = false;
  parallel_for(0, bands, [&](int64_t bi) {
    const int32_t y0 = int32_t(bi * band), y1 = std::min(H, y0 + band);
    std::vector<float> rows, line, acc;
    try {
      rows.resize(size_t(ring) * n);
      line.resize(size_t(W + 2 * rx) * B);
      acc.resize(n);
    } catch (const std::bad_alloc&) { oom = true; return; }
    // Row y of the picture, blurred horizontally, lives in ring slot y mod ring.
    auto slot = [&](int32_t y) { return &rows[size_t(y % ring) * n]; };
    auto blur_row = [&](int32_t y) {
      const uint8_t* s = src.Row(y);
      // The row with rx repeated pixels at each end.
      for (int32_t x = -rx; x < W + rx; ++x) {
        const uint8_t* p = s + size_t(std::clamp(x, 0, W - 1)) * B;
        float* l = &line[size_t(x + rx) * B];
        for (int c = 0; c < B; ++c) l[c] = p[c];
      }
      FoldedTaps(slot(y), n, kx, rx, [&](int i) { return &line[size_t(i) * B]; });
    };
    // The next row to blur horizontally.
    int32_t next = std::max(0, y0 - ry);
    for (int32_t y = y0; y < y1; ++y) {
      const int32_t need = std::min(H - 1, y + ry);
      for (; next <= need; ++next) blur_row(next);
      FoldedTaps(acc.data(), n, ky, ry, [&](int i) { return slot(std::clamp(y - ry + i, 0, H - 1)); });
      uint8_t* d = dst.Row(y);
      if (all) {
        for (size_t j = 0; j < n; ++j) d[j] = Clamp8f(acc[j]);
      } else {
        const uint8_t* s = src.Row(y);
        for (size_t j = 0; j < n; ++j) d[j] = (mask & (1u << (j % B))) ? Clamp8f(acc[j]) : s[j];
      }
    }
  });
  if (oom) return Fail(kErrOutOfMemory);
  return Ok();
}

bool BlurImage(const ConstView& src, const ImageView& dst, int size, double amount, unsigned mask) {
  if (!Pair(src, dst) || size < 1 || !std::isfinite(amount)) return Fail();
  mask = ClampMask(mask, src.bpp);
  if (!MeanFilter(src.px, src.w, src.h, src.bpp, src.row, dst.px, dst.row, size, mask)) return Fail();
  for (int32_t y = 0; y < src.h; ++y) {
    const uint8_t* s = src.Row(y);
    uint8_t* d = dst.Row(y);
    for (size_t j = 0, m = size_t(src.w) * src.bpp; j < m; ++j)
      if (mask & (1u << (j % src.bpp))) d[j] = Clamp8(s[j] + amount * (d[j] - s[j]));
  }
  return Ok();
}

bool SharpenImage(const ConstView& src, const ImageView& dst, int size, double amount, unsigned mask) {
  if (!Pair(src, dst) || size < 1 || !std::isfinite(amount)) return Fail();
  mask = ClampMask(mask, src.bpp);
  if (!MeanFilter(src.px, src.w, src.h, src.bpp, src.row, dst.px, dst.row, size, mask)) return Fail();
  for (int32_t y = 0; y < src.h; ++y) {
    const uint8_t* s = src.Row(y);
    uint8_t* d = dst.Row(y);
    for (size_t j = 0, m = size_t(src.w) * src.bpp; j < m; ++j)
      if (mask & (1u << (j % src.bpp))) d[j] = Clamp8(s[j] + amount * (s[j] - d[j]));
  }
  return Ok();
}

bool FilterImage(const ConstView& src, const ImageView& dst, int size, int type, int param, unsigned mask) {
  if (!Pair(src, dst) || size < 1 || size > 255 || type < 0 || type > 7) return Fail();
  mask = ClampMask(mask, src.bpp);
  const int32_t W = src.w, H = src.h, B = src.bpp;
  const int before = size / 2, after = size - before - 1;
  if (type == 0 || type == 6 || type == 7) {
    if (!MeanFilter(src.px, W, H, B, src.row, dst.px, dst.row, size, mask)) return Fail();
    if (type != 0)
      for (int32_t y = 0; y < H; ++y) {
        const uint8_t* s = src.Row(y);
        uint8_t* d = dst.Row(y);
        for (size_t j = 0, m = size_t(W) * B; j < m; ++j) {
          if (!(mask & (1u << (j % B)))) continue;
          d[j] = type == 6 ? Clamp8(2.0 * s[j] - d[j]) : Clamp8(std::abs(int(s[j]) - int(d[j])) * 2.0);
        }
      }
    return Ok();
  }
  // Order statistics over the window, cut at the border.
  const int rank = std::clamp(param, 0, size * size - 1);
  parallel_for(0, H, [&](int64_t yy) {
    const int32_t y = int32_t(yy);
    std::vector<uint8_t> win;
    win.reserve(size_t(size) * size);
    const int32_t ya = std::max(0, y - before), yb = std::min(H - 1, y + after);
    const uint8_t* srow = src.Row(y);
    uint8_t* d = dst.Row(y);
    for (int32_t x = 0; x < W; ++x) {
      const int32_t xa = std::max(0, x - before), xb = std::min(W - 1, x + after);
      for (int c = 0; c < B; ++c) {
        if (!(mask & (1u << c))) { d[size_t(x) * B + c] = srow[size_t(x) * B + c]; continue; }
        int mn = 255, mx = 0;
        win.clear();
        for (int32_t j = ya; j <= yb; ++j) {
          const uint8_t* r = src.Row(j);
          for (int32_t i = xa; i <= xb; ++i) {
            const int v = r[size_t(i) * B + c];
            mn = std::min(mn, v); mx = std::max(mx, v);
            if (type == 3) win.push_back(uint8_t(v));
          }
        }
        int out;
        switch (type) {
          case 1: out = mn; break;
          case 2: out = mx; break;
          case 3: {
            const size_t k = std::min(win.size() - 1, size_t(rank) * win.size() / (size_t(size) * size));
            std::nth_element(win.begin(), win.begin() + k, win.end());
            out = win[k];
            break;
          }
          case 4: out = (mn + mx + 1) / 2; break;
          default: out = mx - mn; break;
        }
        d[size_t(x) * B + c] = uint8_t(out);
      }
    }
  });
  return Ok();
}

bool MedianFilterImage(const ConstView& src, const ImageView& dst, int size, double threshold, unsigned mask) {
  if (!Pair(src, dst) || size < 1 || size > 255 || !std::isfinite(threshold)) return Fail();
  mask = ClampMask(mask, src.bpp);
  if (size < 2) { CopyRows(src, dst); return Ok(); }
  if (size % 2 == 1) {
    try {
      cv::Mat out = MatOf(dst);
      cv::medianBlur(MatOf(src), out, size);
      if (out.data != dst.px) return Fail(kErrMisc);  // OpenCV must write into the buffer given
    } catch (const cv::Exception&) {
      return Fail(kErrMisc);
    } catch (const std::bad_alloc&) {
      return Fail(kErrOutOfMemory);
    }
  } else if (!MedianFilter(src.px, src.w, src.h, src.bpp, src.row, dst.px, dst.row, size, mask)) {
    return Fail();
  }
  KeepUnmasked(src, dst, mask);
  if (threshold > 0)
    for (int32_t y = 0; y < src.h; ++y) {
      const uint8_t* s = src.Row(y);
      uint8_t* d = dst.Row(y);
      for (size_t j = 0, m = size_t(src.w) * src.bpp; j < m; ++j)
        if (std::abs(int(s[j]) - int(d[j])) <= threshold) d[j] = s[j];
    }
  return Ok();
}

bool MedianFilter1Bit(const uint8_t* src, int32_t w, int32_t h, int32_t row, uint8_t* dst, int32_t dst_row,
                      int size) {
  if (!src || !dst || w <= 0 || h <= 0 || row < (w + 7) / 8 || dst_row < (w + 7) / 8 || size < 1) return Fail();
  const int before = size / 2, after = size - before - 1;
  auto bit = [&](int32_t x, int32_t y) { return (src[int64_t(y) * row + x / 8] >> (7 - x % 8)) & 1; };
  std::vector<int32_t> sums(size_t(w + 1) * (h + 1), 0);  // integral image of the 1 bits
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      sums[size_t(y + 1) * (w + 1) + x + 1] = bit(x, y) + sums[size_t(y) * (w + 1) + x + 1] +
                                              sums[size_t(y + 1) * (w + 1) + x] - sums[size_t(y) * (w + 1) + x];
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* d = dst + int64_t(y) * dst_row;
    std::memset(d, 0, size_t((w + 7) / 8));
    const int32_t ya = std::max(0, y - before), yb = std::min(h - 1, y + after) + 1;
    for (int32_t x = 0; x < w; ++x) {
      const int32_t xa = std::max(0, x - before), xb = std::min(w - 1, x + after) + 1;
      const int32_t ones = sums[size_t(yb) * (w + 1) + xb] - sums[size_t(ya) * (w + 1) + xb] -
                           sums[size_t(yb) * (w + 1) + xa] + sums[size_t(ya) * (w + 1) + xa];
      const int32_t all = (yb - ya) * (xb - xa);
      if (2 * ones > all) d[x / 8] |= uint8_t(0x80 >> (x % 8));
    }
  }
  return Ok();
}

bool UnsharpMaskImage(const ConstView& src, const ImageView& dst, int threshold, double sigma, double amount,
                      unsigned mask) {
  if (!Pair(src, dst) || !(sigma >= 0) || !std::isfinite(sigma) || !std::isfinite(amount)) return Fail();
  mask = ClampMask(mask, src.bpp);
  if (!GaussianBlurImage(src, dst, sigma, sigma, mask)) return false;
  for (int32_t y = 0; y < src.h; ++y) {
    const uint8_t* s = src.Row(y);
    uint8_t* d = dst.Row(y);
    for (size_t j = 0, m = size_t(src.w) * src.bpp; j < m; ++j) {
      if (!(mask & (1u << (j % src.bpp)))) continue;
      const int diff = int(s[j]) - int(d[j]);
      d[j] = std::abs(diff) > threshold ? Clamp8(s[j] + amount * diff) : s[j];
    }
  }
  return Ok();
}

bool Convolve(const ConstView& src, const ImageView& dst, int bias, double scale, const int* kernel, int kw,
              int kh, unsigned mask) {
  if (!Pair(src, dst) || !kernel || kw < 1 || kh < 1 || kw > 255 || kh > 255 || !std::isfinite(scale)) return Fail();
  mask = ClampMask(mask, src.bpp);
  int64_t weight = 0;
  for (int i = 0; i < kw * kh; ++i) weight += kernel[i];
  const double norm = scale / double(weight ? weight : 1);
  const int32_t W = src.w, H = src.h, B = src.bpp;
  const int bx = kw / 2, by = kh / 2;
  parallel_for(0, H, [&](int64_t yy) {
    const int32_t y = int32_t(yy);
    uint8_t* d = dst.Row(y);
    for (int32_t x = 0; x < W; ++x)
      for (int c = 0; c < B; ++c) {
        if (!(mask & (1u << c))) { d[size_t(x) * B + c] = src.Row(y)[size_t(x) * B + c]; continue; }
        int64_t acc = 0;
        for (int j = 0; j < kh; ++j) {
          const uint8_t* r = src.Row(std::clamp(y + j - by, 0, H - 1));
          for (int i = 0; i < kw; ++i) acc += int64_t(kernel[j * kw + i]) * r[size_t(std::clamp(x + i - bx, 0, W - 1)) * B + c];
        }
        d[size_t(x) * B + c] = Clamp8(bias + acc * norm);
      }
  });
  return Ok();
}

bool DustAndScratches(const ConstView& src, const ImageView& dst, int radius, int threshold, unsigned mask) {
  if (radius < 0) return Fail();
  return MedianFilterImage(src, dst, 2 * radius + 1, double(threshold), mask);
}

bool MotionBlur(const ConstView& src, const ImageView& dst, double angle, double length, unsigned mask) {
  if (!Pair(src, dst) || !std::isfinite(angle) || !(length >= 0) || length > 1000) return Fail();
  mask = ClampMask(mask, src.bpp);
  const int n = std::max(1, int(length + 0.5));
  const double rad = angle * 3.14159265358979323846 / 180.0, dx = std::cos(rad), dy = -std::sin(rad);
  const int32_t W = src.w, H = src.h, B = src.bpp;
  std::vector<int> ox(static_cast<size_t>(n)), oy(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double t = i - (n - 1) / 2.0;
    ox[size_t(i)] = int(std::lround(t * dx));
    oy[size_t(i)] = int(std::lround(t * dy));
  }
  parallel_for(0, H, [&](int64_t yy) {
    const int32_t y = int32_t(yy);
    uint8_t* d = dst.Row(y);
    for (int32_t x = 0; x < W; ++x)
      for (int c = 0; c < B; ++c) {
        if (!(mask & (1u << c))) { d[size_t(x) * B + c] = src.Row(y)[size_t(x) * B + c]; continue; }
        int acc = 0;
        for (int i = 0; i < n; ++i)
          acc += src.Row(std::clamp(y + oy[size_t(i)], 0, H - 1))[size_t(std::clamp(x + ox[size_t(i)], 0, W - 1)) * B + c];
        d[size_t(x) * B + c] = uint8_t((acc + n / 2) / n);
      }
  });
  return Ok();
}

bool InpaintImage(const ConstView& src, const ImageView& dst, const uint8_t* mask, int32_t mask_row, int radius,
                  unsigned flags) {
  if (!Pair(src, dst) || !mask || mask_row < src.w || radius < 0) return Fail();
  try {
    cv::Mat m(src.h, src.w, CV_8UC1, const_cast<uint8_t*>(mask), size_t(mask_row));
    cv::Mat mm;
    if (flags & 2) cv::dilate(m, mm, cv::Mat());
    else mm = m;
    cv::Mat s = MatOf(src), colour;
    if (src.bpp == 4) cv::cvtColor(s, colour, cv::COLOR_RGBA2RGB);
    else colour = s;
    cv::Mat out;
    cv::inpaint(colour, mm, out, double(std::max(1, radius)), (flags & 1) ? cv::INPAINT_TELEA : cv::INPAINT_NS);
    const int oc = out.channels();
    for (int32_t y = 0; y < src.h; ++y) {
      const uint8_t* o = out.ptr<uint8_t>(y);
      uint8_t* d = dst.Row(y);
      const uint8_t* sr = src.Row(y);
      for (int32_t x = 0; x < src.w; ++x)
        for (int c = 0; c < src.bpp; ++c) d[size_t(x) * src.bpp + c] = c < oc ? o[size_t(x) * oc + c] : sr[size_t(x) * src.bpp + c];
    }
  } catch (const cv::Exception&) {
    return Fail(kErrMisc);
  } catch (const std::bad_alloc&) {
    return Fail(kErrOutOfMemory);
  }
  return Ok();
}

bool IntersectBuffers(const uint8_t* a, const uint8_t* b, uint8_t* out, uint64_t n) {
  if (!a || !b || !out) return Fail();
  for (uint64_t i = 0; i < n; ++i) out[i] = a[i] & b[i];
  return Ok();
}
bool UnionBuffers(const uint8_t* a, const uint8_t* b, uint8_t* out, uint64_t n) {
  if (!a || !b || !out) return Fail();
  for (uint64_t i = 0; i < n; ++i) out[i] = a[i] | b[i];
  return Ok();
}
bool XORBuffers(const uint8_t* a, const uint8_t* b, uint8_t* out, uint64_t n) {
  if (!a || !b || !out) return Fail();
  for (uint64_t i = 0; i < n; ++i) out[i] = a[i] ^ b[i];
  return Ok();
}

}  // namespace wyl::img
