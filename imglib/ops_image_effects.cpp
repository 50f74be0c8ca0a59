// Effects of the imaging layer's image operations: automatic brightness,
// duotone, halftone, inner and outer glows, histogram matching, the
// brightness stretch, crackle and the drop shadow. Each checks its arguments
// before it touches a pixel and works row by row in memory order.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "imglib/errors.h"
#include "imglib/ops_image.h"
#include "platform/core/parallel.h"

namespace wyl::img {

namespace {

inline bool Fail(uint32_t e = kErrBadParam) { SetLastError(e); return false; }
inline bool Ok() { SetLastError(kErrNone); return true; }
inline uint8_t Clamp8(double v) { return v <= 0 ? 0 : v >= 255 ? 255 : uint8_t(v + 0.5); }
inline int Luma(const uint8_t* p) { return (299 * p[0] + 587 * p[1] + 114 * p[2] + 500) / 1000; }
inline int ColR(Colorref c) { return int(c & 255); }
inline int ColG(Colorref c) { return int((c >> 8) & 255); }
inline int ColB(Colorref c) { return int((c >> 16) & 255); }

// Allocates a vector, reporting a memory failure through the last error.
template <class T>
bool Alloc(std::vector<T>& v, size_t n) {
  try {
    v.assign(n, T());
    return true;
  } catch (const std::bad_alloc&) {
    SetLastError(kErrOutOfMemory);
    return false;
  }
}

// A Gaussian blur of a one-byte plane (w x h, no gaps) into `out`.
bool BlurPlane(const std::vector<uint8_t>& in, std::vector<uint8_t>& out, int32_t w, int32_t h, double sigma) {
  if (sigma <= 0) {
    out = in;
    return true;
  }
  return GaussianBlurImage({in.data(), w, h, 1, w}, {out.data(), w, h, 1, w}, sigma, sigma, 1);
}

// A 256-entry table from a histogram's cumulative counts.
void Cumulative(const uint64_t hist[256], double cdf[256]) {
  uint64_t sum = 0, total = 0;
  for (int i = 0; i < 256; ++i) total += hist[i];
  for (int i = 0; i < 256; ++i) {
    sum += hist[i];
    cdf[i] = total ? double(sum) / double(total) : 0.0;
  }
}

}  // namespace

bool AutoBrightnessRGB(uint8_t* px, int32_t w, int32_t h, int32_t row, int target, int limit, unsigned flags) {
  const ImageView im{px, w, h, 3, row};
  if (!im.Valid() || target < 1 || target > 254 || limit < 0) return Fail();
  double mean[3] = {0, 0, 0}, grey = 0;
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* p = im.Row(y);
    for (int32_t x = 0; x < w; ++x, p += 3) {
      for (int c = 0; c < 3; ++c) mean[c] += p[c];
      grey += Luma(p);
    }
  }
  const double n = double(w) * h;
  const double g_max = 1.0 + limit / 100.0;
  uint8_t t[3][256];
  for (int c = 0; c < 3; ++c) {
    const double m = std::clamp((flags & 1 ? mean[c] : grey) / n, 1.0, 254.0) / 255.0;
    // m^g = target: the curve v' = 255 (v / 255)^g moves the mean there.
    const double g = std::clamp(std::log(target / 255.0) / std::log(m), 1.0 / g_max, g_max);
    for (int i = 0; i < 256; ++i) t[c][i] = Clamp8(255.0 * std::pow(i / 255.0, g));
  }
  parallel_for(0, h, [&](int64_t y) {
    uint8_t* p = im.Row(int32_t(y));
    for (int32_t x = 0; x < w; ++x, p += 3)
      for (int c = 0; c < 3; ++c) p[c] = t[c][p[c]];
  });
  return Ok();
}

bool DuotoneImage(const ImageView& im, Colorref colour, unsigned) {
  if (!im.Valid() || im.bpp < 3) return Fail();
  // Grey 0 is black, 128 the colour, 255 white; straight lines between.
  uint8_t t[3][256];
  const int col[3] = {ColR(colour), ColG(colour), ColB(colour)};
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < 256; ++i)
      t[c][i] = i <= 128 ? Clamp8(col[c] * i / 128.0) : Clamp8(col[c] + (255 - col[c]) * (i - 128) / 127.0);
  parallel_for(0, im.h, [&](int64_t y) {
    uint8_t* p = im.Row(int32_t(y));
    for (int32_t x = 0; x < im.w; ++x, p += im.bpp) {
      const int l = Luma(p);
      for (int c = 0; c < 3; ++c) p[c] = t[c][l];
    }
  });
  return Ok();
}

bool HalftoneImage(const ImageView& im, int size, uint8_t per_channel) {
  if (!im.Valid() || im.bpp < 3 || size < 2 || size > 4096) return Fail();
  // The screen: each point of a cell ranked by its distance from the cell
  // centre; a point is inked when the darkness exceeds its share of the
  // rank, so the dot grows from the centre and covers the darkness exactly.
  std::vector<float> screen;
  std::vector<int> order;
  if (!Alloc(screen, size_t(size) * size) || !Alloc(order, screen.size())) return false;
  const double c0 = (size - 1) / 2.0;
  auto dist = [&](int i) {
    const double x = i % size - c0, y = i / size - c0;
    return x * x + y * y;
  };
  for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return dist(a) < dist(b); });
  for (size_t r = 0; r < order.size(); ++r) screen[size_t(order[r])] = float((r + 0.5) / double(order.size()));
  parallel_for(0, im.h, [&](int64_t yy) {
    const int32_t y = int32_t(yy);
    uint8_t* p = im.Row(y);
    const float* srow = screen.data() + size_t(y % size) * size;
    for (int32_t x = 0; x < im.w; ++x, p += im.bpp) {
      const float s = srow[x % size];
      if (per_channel) {
        for (int c = 0; c < 3; ++c) p[c] = (255 - p[c]) / 255.0f > s ? 0 : 255;
      } else {
        const uint8_t v = (255 - Luma(p)) / 255.0f > s ? 0 : 255;
        p[0] = p[1] = p[2] = v;
      }
    }
  });
  return Ok();
}

namespace {

// The alpha plane of a 4-byte buffer and its blur of the glow size.
bool AlphaAndBlur(const ImageView& im, int size, std::vector<uint8_t>& a, std::vector<uint8_t>& blur) {
  const size_t n = size_t(im.w) * im.h;
  if (!Alloc(a, n) || !Alloc(blur, n)) return false;
  for (int32_t y = 0; y < im.h; ++y) {
    const uint8_t* p = im.Row(y);
    for (int32_t x = 0; x < im.w; ++x) a[size_t(y) * im.w + x] = p[x * 4 + 3];
  }
  return BlurPlane(a, blur, im.w, im.h, size / 2.0);
}

bool GlowArgs(const ImageView& im, int size, double amount, const void* reserved) {
  return im.Valid() && size >= 1 && size <= 1000 && std::isfinite(amount) && amount >= 0 && !reserved;
}

}  // namespace

bool InnerGlowRGBA(uint8_t* px, int32_t w, int32_t h, int32_t row, int size, double amount, Colorref colour,
                   const void* reserved, unsigned) {
  const ImageView im{px, w, h, 4, row};
  if (!GlowArgs(im, size, amount, reserved)) return Fail();
  std::vector<uint8_t> a, blur;
  if (!AlphaAndBlur(im, size, a, blur)) return false;
  const int col[3] = {ColR(colour), ColG(colour), ColB(colour)};
  const double k = std::min(amount, 1.0);
  parallel_for(0, h, [&](int64_t yy) {
    const int32_t y = int32_t(yy);
    uint8_t* p = im.Row(y);
    for (int32_t x = 0; x < w; ++x, p += 4) {
      const size_t i = size_t(y) * w + x;
      // Inside the shape, where the blurred alpha falls off towards an edge;
      // twice the fall-off so that the edge itself glows fully.
      const double g = std::min(1.0, 2.0 * (255 - blur[i]) / 255.0) * (a[i] / 255.0) * k;
      for (int c = 0; c < 3; ++c) p[c] = Clamp8(p[c] + (col[c] - p[c]) * g);
    }
  });
  return Ok();
}

bool OuterGlowRGBA(uint8_t* px, int32_t w, int32_t h, int32_t row, int size, double amount, Colorref colour,
                   const void* reserved, unsigned) {
  const ImageView im{px, w, h, 4, row};
  if (!GlowArgs(im, size, amount, reserved)) return Fail();
  std::vector<uint8_t> a, blur;
  if (!AlphaAndBlur(im, size, a, blur)) return false;
  const int col[3] = {ColR(colour), ColG(colour), ColB(colour)};
  parallel_for(0, h, [&](int64_t yy) {
    const int32_t y = int32_t(yy);
    uint8_t* p = im.Row(y);
    for (int32_t x = 0; x < w; ++x, p += 4) {
      const size_t i = size_t(y) * w + x;
      // The glow lies behind the picture: the picture over the glow colour.
      const double fa = a[i] / 255.0, ga = std::min(1.0, 2.0 * blur[i] / 255.0 * amount);
      const double out = fa + ga * (1 - fa);
      if (out <= 0) continue;
      for (int c = 0; c < 3; ++c) p[c] = Clamp8((p[c] * fa + col[c] * ga * (1 - fa)) / out);
      p[3] = Clamp8(out * 255.0);
    }
  });
  return Ok();
}

bool HistogramSpecification(const ImageView& im, const uint32_t target[256], unsigned mask) {
  if (!im.Valid() || !target) return Fail();
  uint64_t th[256];
  uint64_t total = 0;
  for (int i = 0; i < 256; ++i) total += th[i] = target[i];
  if (!total) return Fail();
  double tcdf[256];
  Cumulative(th, tcdf);
  const int channels = im.bpp == 1 ? 1 : 3;
  for (int c = 0; c < channels; ++c) {
    if (!(mask & (1u << c))) continue;
    uint64_t hist[256] = {};
    for (int32_t y = 0; y < im.h; ++y) {
      const uint8_t* p = im.Row(y) + c;
      for (int32_t x = 0; x < im.w; ++x, p += im.bpp) ++hist[*p];
    }
    double cdf[256];
    Cumulative(hist, cdf);
    // Each level goes to the first target level whose cumulative share
    // reaches its own.
    uint8_t t[256];
    for (int i = 0, j = 0; i < 256; ++i) {
      while (j < 255 && tcdf[j] < cdf[i] - 1e-12) ++j;
      t[i] = uint8_t(j);
    }
    for (int32_t y = 0; y < im.h; ++y) {
      uint8_t* p = im.Row(y) + c;
      for (int32_t x = 0; x < im.w; ++x, p += im.bpp) *p = t[*p];
    }
  }
  return Ok();
}

bool BrightnessHistogramStretchImage(const ImageView& im, double lo, double hi, int gap, unsigned flags) {
  if (!im.Valid() || im.bpp < 3 || !(lo >= 0) || !(hi >= 0) || lo + hi >= 1 || gap < 0 || gap > 100) return Fail();
  uint64_t hist[256] = {};
  double sum = 0;
  for (int32_t y = 0; y < im.h; ++y) {
    const uint8_t* p = im.Row(y);
    for (int32_t x = 0; x < im.w; ++x, p += im.bpp) {
      const int l = Luma(p);
      ++hist[l];
      sum += l;
    }
  }
  const double total = double(im.w) * im.h;
  int a = 0, b = 255;
  double cum = 0;
  for (a = 0; a < 255; ++a) { cum += double(hist[a]); if (cum > lo * total) break; }
  cum = 0;
  for (b = 255; b > 0; --b) { cum += double(hist[b]); if (cum > hi * total) break; }
  if (b <= a) return Ok();  // a flat picture: nothing to stretch
  const double lo_out = gap, hi_out = 255 - gap;
  double shift = 0;
  if (flags & 512) {
    // Keep the mean: shift the stretched levels back by the change of the mean.
    const double mean = sum / total;
    shift = mean - (lo_out + (mean - a) * (hi_out - lo_out) / (b - a));
  }
  double factor[256];
  for (int l = 0; l < 256; ++l) {
    double v = lo_out + (l - a) * (hi_out - lo_out) / (b - a) + shift;
    if (flags & 256) v = std::clamp(v, lo_out, hi_out);
    factor[l] = l ? v / l : 0.0;
  }
  parallel_for(0, im.h, [&](int64_t y) {
    uint8_t* p = im.Row(int32_t(y));
    for (int32_t x = 0; x < im.w; ++x, p += im.bpp) {
      const int l = Luma(p);
      // The three channels scaled together keep the hue.
      if (l == 0) {
        const uint8_t v = Clamp8(lo_out + (0 - a) * (hi_out - lo_out) / (b - a) + shift);
        p[0] = p[1] = p[2] = v;
      } else {
        for (int c = 0; c < 3; ++c) p[c] = Clamp8(p[c] * factor[l]);
      }
    }
  });
  return Ok();
}

namespace {
// A fixed hash of a cell, so that the crack net is the same on every run.
inline uint32_t CellHash(int32_t x, int32_t y, uint32_t k) {
  uint32_t h = uint32_t(x) * 0x8DA6B343u ^ uint32_t(y) * 0xD8163841u ^ k * 0xCB1AB31Fu;
  h ^= h >> 13; h *= 0x5BD1E995u; h ^= h >> 15;
  return h;
}
}  // namespace

bool CrackleRGB(const uint8_t* src, int32_t w, int32_t h, int32_t row, uint8_t* dst, int32_t dst_row, int size,
                int depth, unsigned flags) {
  const ConstView s{src, w, h, 3, row};
  const ImageView d{dst, w, h, 3, dst_row};
  if (!s.Valid() || !d.Valid() || src == dst || size < 4 || size > 4096 || depth < 0 || depth > 255) return Fail();
  // Cracks run where the nearest and second nearest seed points (one per
  // cell, jittered) are about equally far: the edges of their cells.
  const double width = std::max(1.0, size / 16.0);
  parallel_for(0, h, [&](int64_t yy) {
    const int32_t y = int32_t(yy);
    const uint8_t* sp = s.Row(y);
    uint8_t* dp = d.Row(y);
    for (int32_t x = 0; x < w; ++x) {
      const int32_t cx = x / size, cy = y / size;
      double d1 = 1e30, d2 = 1e30, gx = 0, gy = 0;
      for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
          const uint32_t hsh = CellHash(cx + i, cy + j, 1);
          const double px = (cx + i + (hsh & 1023) / 1023.0) * size, py = (cy + j + ((hsh >> 10) & 1023) / 1023.0) * size;
          const double dd = std::hypot(x - px, y - py);
          if (dd < d1) { d2 = d1; d1 = dd; gx = x - px; gy = y - py; }
          else if (dd < d2) d2 = dd;
        }
      const double e = d2 - d1;  // 0 on a crack
      double f = e < width ? 1.0 - e / width : 0.0;
      double light = 0;
      if (!(flags & 1) && f > 0 && d1 > 0) light = (-gx - gy) / (d1 * 1.41421356) * f;  // lit from the top left
      for (int c = 0; c < 3; ++c) {
        const double v = sp[x * 3 + c] * (1.0 - f * depth / 255.0) + light * depth * 0.5;
        dp[x * 3 + c] = Clamp8(v);
      }
    }
  });
  return Ok();
}

bool DropShadow(const ConstView& im, uint8_t** out_px, int32_t* out_w, int32_t* out_h, int dx, int dy, int radius,
                Colorref colour, int opacity, int64_t* image_x, int64_t* image_y, unsigned flags) {
  if (!im.Valid() || im.bpp < 3 || !out_px || !out_w || !out_h || (flags & 3) == 3 || radius < 0 || radius > 1000 ||
      opacity < 0 || opacity > 100 || std::abs(int64_t(dx)) > 100000 || std::abs(int64_t(dy)) > 100000)
    return Fail();
  *out_px = nullptr;
  const bool keep = flags & 1, alone = flags & 2;
  const int64_t grow = 2 * int64_t(radius);
  // Where the input lies in the result: the shadow needs room on the side it
  // falls to and the blur on every side.
  const int64_t ix = keep ? 0 : radius + std::max<int64_t>(0, -dx), iy = keep ? 0 : radius + std::max<int64_t>(0, -dy);
  const int64_t nw = keep ? im.w : im.w + std::abs(int64_t(dx)) + grow;
  const int64_t nh = keep ? im.h : im.h + std::abs(int64_t(dy)) + grow;
  // The grown picture must be one the layer accepts anywhere (sides and
  // pixel count), so an offset never asks for gigabytes.
  if (!SizeAcceptable(uint64_t(nw), uint64_t(nh))) return Fail();
  const int bpp = im.bpp;
  // The shadow's shape: the input's alpha (or its rectangle) moved by the
  // offset, then blurred.
  std::vector<uint8_t> shape, blur;
  if (!Alloc(shape, size_t(nw) * nh) || !Alloc(blur, shape.size())) return false;
  for (int32_t y = 0; y < im.h; ++y) {
    const int64_t ty = iy + y + dy;
    if (ty < 0 || ty >= nh) continue;
    const uint8_t* p = im.Row(y);
    for (int32_t x = 0; x < im.w; ++x) {
      const int64_t tx = ix + x + dx;
      if (tx >= 0 && tx < nw) shape[size_t(ty) * nw + tx] = bpp == 4 ? p[x * 4 + 3] : 255;
    }
  }
  if (!BlurPlane(shape, blur, int32_t(nw), int32_t(nh), radius / 2.0)) return false;
  uint8_t* out = AllocBlock(uint64_t(nw) * nh * bpp);
  if (!out) return false;
  const int col[3] = {ColR(colour), ColG(colour), ColB(colour)};
  const double op = opacity / 100.0;
  for (int64_t y = 0; y < nh; ++y) {
    uint8_t* q = out + size_t(y) * nw * bpp;
    for (int64_t x = 0; x < nw; ++x, q += bpp) {
      const double sa = blur[size_t(y) * nw + x] / 255.0 * op;
      // The shadow over the background: white for 3 bytes, transparent for 4.
      double c[3], a;
      if (bpp == 4) {
        for (int k = 0; k < 3; ++k) c[k] = col[k];
        a = sa;
      } else {
        for (int k = 0; k < 3; ++k) c[k] = 255 + (col[k] - 255) * sa;
        a = 1;
      }
      const int64_t sx = x - ix, sy = y - iy;
      if (!alone && sx >= 0 && sy >= 0 && sx < im.w && sy < im.h) {
        const uint8_t* p = im.Row(int32_t(sy)) + sx * bpp;
        const double pa = bpp == 4 ? p[3] / 255.0 : 1.0;
        const double oa = pa + a * (1 - pa);
        for (int k = 0; k < 3; ++k) c[k] = oa > 0 ? (p[k] * pa + c[k] * a * (1 - pa)) / oa : 0;
        a = oa;
      }
      for (int k = 0; k < 3; ++k) q[k] = Clamp8(c[k]);
      if (bpp == 4) q[3] = Clamp8(a * 255.0);
    }
  }
  *out_px = out;
  *out_w = int32_t(nw);
  *out_h = int32_t(nh);
  if (image_x) *image_x = ix;
  if (image_y) *image_y = iy;
  return Ok();
}

}  // namespace wyl::img
