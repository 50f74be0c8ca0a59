// Tone and colour adjustments, histograms, Perlin noise and seam carving of
// the imaging layer's image operations.
#include "imglib/ops_image.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "imglib/errors.h"
#include "platform/core/crt_rand.h"

namespace wyl::img {

bool ImageView::Valid() const {
  return px && w > 0 && h > 0 && (bpp == 1 || bpp == 3 || bpp == 4) && int64_t(row) >= int64_t(w) * bpp;
}
bool ConstView::Valid() const {
  return px && w > 0 && h > 0 && (bpp == 1 || bpp == 3 || bpp == 4) && int64_t(row) >= int64_t(w) * bpp;
}

namespace {

inline uint8_t Clamp8(double v) { return v <= 0 ? 0 : v >= 255 ? 255 : uint8_t(v + 0.5); }
inline uint8_t Clamp8i(int v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }
inline bool Fail() { SetLastError(kErrBadParam); return false; }
inline bool Ok() { SetLastError(kErrNone); return true; }
// Colour channels of a pixel: all of a 1-byte image, the first three otherwise.
inline int ColourChannels(int bpp) { return bpp == 1 ? 1 : 3; }

// Applies a 256-entry table to the channels of the mask.
void ApplyTable(const ImageView& im, const uint8_t t[256], unsigned mask) {
  for (int32_t y = 0; y < im.h; ++y) {
    uint8_t* p = im.Row(y);
    for (int32_t x = 0; x < im.w; ++x, p += im.bpp)
      for (int c = 0; c < im.bpp; ++c)
        if (mask & (1u << c)) p[c] = t[p[c]];
  }
}

inline int Luma(const uint8_t* p) { return (299 * p[0] + 587 * p[1] + 114 * p[2] + 500) / 1000; }

}  // namespace

// --- tone and colour -------------------------------------------------------------

bool AddNoise(const ImageView& im, int code, double a, double b, uint8_t mono, unsigned mask) {
  if (!im.Valid() || code < 0 || code > 3) return Fail();
  const int cc = ColourChannels(im.bpp);
  auto uniform = [] { return crt_rand() / 32767.0; };
  auto gauss = [&] {  // Box-Muller on two draws
    double u1 = (crt_rand() + 1) / 32768.0, u2 = crt_rand() / 32768.0;
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
  };
  for (int32_t y = 0; y < im.h; ++y) {
    uint8_t* p = im.Row(y);
    for (int32_t x = 0; x < im.w; ++x, p += im.bpp) {
      if (code == 2) {  // salt and pepper: one draw to pick, one for the value
        if (uniform() < a) {
          const uint8_t v = crt_rand() & 1 ? 255 : 0;
          for (int c = 0; c < cc; ++c)
            if (mask & (1u << c)) p[c] = v;
        }
        continue;
      }
      double shared = 0;
      if (mono) shared = code == 1 ? gauss() : uniform() * 2 - 1;
      for (int c = 0; c < cc; ++c) {
        if (!(mask & (1u << c))) continue;
        const double n = mono ? shared : code == 1 ? gauss() : uniform() * 2 - 1;
        double v = p[c];
        if (code == 3) v = v * (1 + n * a) + b;
        else v = v + n * a + b;
        p[c] = Clamp8(v);
      }
    }
  }
  return Ok();
}

bool AdjustBrightnessContrast(const ImageView& im, double brightness, double contrast, double centre,
                              int auto_centre, unsigned) {
  if (!im.Valid() || !std::isfinite(brightness) || !std::isfinite(contrast)) return Fail();
  double mid = centre * 255.0;
  if (auto_centre) {
    uint64_t sum = 0;
    for (int32_t y = 0; y < im.h; ++y) {
      const uint8_t* p = im.Row(y);
      for (int32_t x = 0; x < im.w; ++x, p += im.bpp) sum += im.bpp == 1 ? p[0] : Luma(p);
    }
    mid = double(sum) / (double(im.w) * im.h);
  }
  uint8_t t[256];
  for (int i = 0; i < 256; ++i) t[i] = Clamp8((i - mid) * (1 + contrast) + mid + brightness * 255.0);
  ApplyTable(im, t, im.bpp == 1 ? 1 : 7);
  return Ok();
}

bool AdjustGamma(const ImageView& im, double gamma, unsigned mask) {
  if (!im.Valid() || !(gamma > 0) || !std::isfinite(gamma)) return Fail();
  uint8_t t[256];
  for (int i = 0; i < 256; ++i) t[i] = Clamp8(255.0 * std::pow(i / 255.0, 1.0 / gamma));
  ApplyTable(im, t, im.bpp == 1 ? 1 : mask);
  return Ok();
}

bool ModifyImageSaturation(const ImageView& im, double x) {
  if (!im.Valid() || im.bpp < 3 || !std::isfinite(x)) return Fail();
  for (int32_t y = 0; y < im.h; ++y) {
    uint8_t* p = im.Row(y);
    for (int32_t i = 0; i < im.w; ++i, p += im.bpp) {
      const double g = Luma(p);
      for (int c = 0; c < 3; ++c) p[c] = Clamp8(g + (p[c] - g) * x);
    }
  }
  return Ok();
}

bool Vibrance(const ImageView& im, double x, unsigned) {
  if (!im.Valid() || im.bpp < 3 || !std::isfinite(x)) return Fail();
  for (int32_t y = 0; y < im.h; ++y) {
    uint8_t* p = im.Row(y);
    for (int32_t i = 0; i < im.w; ++i, p += im.bpp) {
      const int mx = std::max({p[0], p[1], p[2]}), mn = std::min({p[0], p[1], p[2]});
      const double sat = mx ? double(mx - mn) / mx : 0.0;
      const double f = 1 + (x - 1) * (1 - sat);
      const double g = Luma(p);
      for (int c = 0; c < 3; ++c) p[c] = Clamp8(g + (p[c] - g) * f);
    }
  }
  return Ok();
}

bool AdjustTint(const ImageView& im, int t, unsigned) {
  if (!im.Valid() || im.bpp < 3) return Fail();
  for (int32_t y = 0; y < im.h; ++y) {
    uint8_t* p = im.Row(y);
    for (int32_t i = 0; i < im.w; ++i, p += im.bpp) {
      p[0] = Clamp8i(p[0] + t / 2);
      p[1] = Clamp8i(p[1] - t);
      p[2] = Clamp8i(p[2] + t / 2);
    }
  }
  return Ok();
}

bool AdjustColorBalance(const ImageView& im, const int v[10], unsigned) {
  if (!im.Valid() || im.bpp < 3 || !v) return Fail();
  // Weights of the three tonal ranges over the grey value.
  auto weight = [](int range, double l) {
    switch (range) {
      case 0: return std::clamp(1.0 - l / 0.5, 0.0, 1.0);
      case 1: return std::clamp(1.0 - std::fabs(l - 0.5) / 0.5, 0.0, 1.0);
      default: return std::clamp((l - 0.5) / 0.5, 0.0, 1.0);
    }
  };
  for (int32_t y = 0; y < im.h; ++y) {
    uint8_t* p = im.Row(y);
    for (int32_t i = 0; i < im.w; ++i, p += im.bpp) {
      const int before = Luma(p);
      const double l = before / 255.0;
      double d[3] = {0, 0, 0};
      for (int r = 0; r < 3; ++r) {
        const double wgt = weight(r, l) * 255.0 / 100.0 * 0.5;
        for (int c = 0; c < 3; ++c) d[c] += v[r * 3 + c] * wgt;
      }
      double q[3];
      for (int c = 0; c < 3; ++c) q[c] = p[c] + d[c];
      if (v[9]) {
        const double after = (299 * q[0] + 587 * q[1] + 114 * q[2]) / 1000.0;
        for (double& e : q) e += before - after;
      }
      for (int c = 0; c < 3; ++c) p[c] = Clamp8(q[c]);
    }
  }
  return Ok();
}

bool ApplyLUTs(const ImageView& im, const uint8_t* const tables[4], unsigned) {
  if (!im.Valid() || !tables) return Fail();
  const int n = im.bpp;
  for (int c = 0; c < std::min(n, 3); ++c)
    if (!tables[c]) return Fail();
  for (int32_t y = 0; y < im.h; ++y) {
    uint8_t* p = im.Row(y);
    for (int32_t x = 0; x < im.w; ++x, p += n)
      for (int c = 0; c < n; ++c)
        if (tables[c]) p[c] = tables[c][p[c]];
  }
  return Ok();
}

bool ThresholdFilter(const ImageView& im, int lo, int hi, unsigned mask) {
  if (!im.Valid()) return Fail();
  uint8_t t[256];
  for (int i = 0; i < 256; ++i) t[i] = i >= lo && i <= hi ? 255 : 0;
  ApplyTable(im, t, im.bpp == 1 ? 1 : mask);
  return Ok();
}

bool PosterizeImage(const ImageView& im, int levels) {
  if (!im.Valid() || levels < 0 || levels == 1 || levels > 256) return Fail();
  if (levels == 0) levels = 4;
  uint8_t t[256];
  for (int i = 0; i < 256; ++i) {
    const int k = std::min(levels - 1, i * levels / 256);
    t[i] = uint8_t(k * 255 / (levels - 1));
  }
  ApplyTable(im, t, im.bpp == 1 ? 1 : 7);
  return Ok();
}

bool SolarizeImage(const ImageView& im, unsigned) {
  if (!im.Valid()) return Fail();
  uint8_t t[256];
  for (int i = 0; i < 256; ++i) t[i] = i > 127 ? uint8_t(255 - i) : uint8_t(i);
  ApplyTable(im, t, im.bpp == 1 ? 1 : 7);
  return Ok();
}

bool MosaicImage(const ImageView& im, int n) {
  if (!im.Valid() || n < 1) return Fail();
  for (int32_t by = 0; by < im.h; by += n)
    for (int32_t bx = 0; bx < im.w; bx += n) {
      const int32_t ey = std::min(im.h, by + n), ex = std::min(im.w, bx + n);
      uint64_t sum[4] = {0, 0, 0, 0};
      for (int32_t y = by; y < ey; ++y)
        for (int32_t x = bx; x < ex; ++x)
          for (int c = 0; c < im.bpp; ++c) sum[c] += im.Row(y)[int64_t(x) * im.bpp + c];
      const uint64_t cnt = uint64_t(ey - by) * (ex - bx);
      for (int32_t y = by; y < ey; ++y)
        for (int32_t x = bx; x < ex; ++x)
          for (int c = 0; c < im.bpp; ++c) im.Row(y)[int64_t(x) * im.bpp + c] = uint8_t((sum[c] + cnt / 2) / cnt);
    }
  return Ok();
}

namespace {
void EqualizeTable(const uint64_t hist[256], uint64_t total, uint8_t t[256]) {
  uint64_t cum = 0, first = 0;
  for (int i = 0; i < 256; ++i)
    if (hist[i]) { first = hist[i]; break; }
  for (int i = 0; i < 256; ++i) {
    cum += hist[i];
    t[i] = total > first ? Clamp8(double(cum - std::min(cum, first)) * 255.0 / double(total - first)) : uint8_t(i);
  }
}
}  // namespace

bool HistogramEqualizeImage(const ImageView& im, unsigned mask) {
  if (!im.Valid()) return Fail();
  const uint64_t total = uint64_t(im.w) * im.h;
  for (int c = 0; c < ColourChannels(im.bpp); ++c) {
    if (!(mask & (1u << c))) continue;
    uint64_t hist[256] = {};
    for (int32_t y = 0; y < im.h; ++y) {
      const uint8_t* p = im.Row(y) + c;
      for (int32_t x = 0; x < im.w; ++x, p += im.bpp) ++hist[*p];
    }
    uint8_t t[256];
    EqualizeTable(hist, total, t);
    ApplyTable(im, t, 1u << c);
  }
  return Ok();
}

bool BrightnessHistogramEqualizeImage(const ImageView& im) {
  if (!im.Valid() || im.bpp < 3) return Fail();
  uint64_t hist[256] = {};
  for (int32_t y = 0; y < im.h; ++y) {
    const uint8_t* p = im.Row(y);
    for (int32_t x = 0; x < im.w; ++x, p += im.bpp) ++hist[Luma(p)];
  }
  uint8_t t[256];
  EqualizeTable(hist, uint64_t(im.w) * im.h, t);
  for (int32_t y = 0; y < im.h; ++y) {
    uint8_t* p = im.Row(y);
    for (int32_t x = 0; x < im.w; ++x, p += im.bpp) {
      const int l = Luma(p);
      const double f = l ? double(t[l]) / l : 0.0;
      for (int c = 0; c < 3; ++c) p[c] = l ? Clamp8(p[c] * f) : t[0];
    }
  }
  return Ok();
}

bool HistogramStretchImage(const ImageView& im, double lo, double hi, unsigned mask) {
  if (!im.Valid() || !(lo >= 0) || !(hi >= 0) || lo + hi >= 1) return Fail();
  for (int c = 0; c < ColourChannels(im.bpp); ++c) {
    if (!(mask & (1u << c))) continue;
    int32_t hist[256] = {};
    for (int32_t y = 0; y < im.h; ++y) {
      const uint8_t* p = im.Row(y) + c;
      for (int32_t x = 0; x < im.w; ++x, p += im.bpp) ++hist[*p];
    }
    uint8_t t[256];
    // Count in 64 bits here: the image may hold more than 2^31 samples.
    uint64_t total = uint64_t(im.w) * im.h, cum = 0;
    int a = 0, b = 255;
    for (a = 0; a < 255; ++a) { cum += uint32_t(hist[a]); if (cum > lo * total) break; }
    cum = 0;
    for (b = 255; b > 0; --b) { cum += uint32_t(hist[b]); if (cum > hi * total) break; }
    for (int i = 0; i < 256; ++i) t[i] = b > a ? Clamp8((i - a) * 255.0 / (b - a)) : uint8_t(i);
    ApplyTable(im, t, 1u << c);
  }
  return Ok();
}

// --- measuring -----------------------------------------------------------------------

bool GetBrightnessHistogram(const ConstView& im, uint32_t hist[256]) {
  if (!im.Valid() || im.bpp < 3 || !hist) return Fail();
  std::fill(hist, hist + 256, 0u);
  for (int32_t y = 0; y < im.h; ++y) {
    const uint8_t* p = im.Row(y);
    for (int32_t x = 0; x < im.w; ++x, p += im.bpp) ++hist[Luma(p)];
  }
  return Ok();
}

bool GetImageChannelHistograms(const ConstView& im, uint32_t hist[4][256]) {
  if (!im.Valid() || im.bpp < 3 || !hist) return Fail();
  for (int c = 0; c < 4; ++c) std::fill(hist[c], hist[c] + 256, 0u);
  for (int32_t y = 0; y < im.h; ++y) {
    const uint8_t* p = im.Row(y);
    for (int32_t x = 0; x < im.w; ++x, p += im.bpp)
      for (int c = 0; c < im.bpp; ++c) ++hist[c][p[c]];
  }
  return Ok();
}

bool GetStretchedHistogramLUT(const int32_t counts[256], int64_t total, double lo, double hi, int n,
                              uint8_t table[256], unsigned flags) {
  if (!counts || !table || total <= 0 || !(lo >= 0) || !(hi >= 0) || lo + hi >= 1 || n < 0 || n > 256)
    return Fail();
  int64_t cum = 0;
  int a = 0, b = 255;
  for (a = 0; a < 255; ++a) { cum += counts[a]; if (cum > lo * total) break; }
  cum = 0;
  for (b = 255; b > 0; --b) { cum += counts[b]; if (cum > hi * total) break; }
  const int levels = n ? n : 256;
  for (int i = 0; i < 256; ++i) {
    double v = b > a ? std::clamp((i - a) / double(b - a), 0.0, 1.0) : i / 255.0;
    if (levels < 256 && levels > 1) v = std::round(v * (levels - 1)) / (levels - 1);
    uint8_t o = Clamp8(v * 255.0);
    table[i] = (flags & 256) ? uint8_t(255 - o) : o;
  }
  return Ok();
}

// --- Perlin noise ------------------------------------------------------------------------

namespace {
struct Perlin {
  int p[512];
  explicit Perlin(uint32_t seed) {
    for (int i = 0; i < 256; ++i) p[i] = i;
    uint32_t s = seed ? seed : 1;
    for (int i = 255; i > 0; --i) {  // Fisher-Yates with a private LCG
      s = s * 1664525u + 1013904223u;
      std::swap(p[i], p[(s >> 8) % uint32_t(i + 1)]);
    }
    for (int i = 0; i < 256; ++i) p[256 + i] = p[i];
  }
  static double Fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }
  static double Lerp(double t, double a, double b) { return a + t * (b - a); }
  static double Grad(int h, double x, double y, double z) {
    h &= 15;
    double u = h < 8 ? x : y, v = h < 4 ? y : h == 12 || h == 14 ? x : z;
    return ((h & 1) ? -u : u) + ((h & 2) ? -v : v);
  }
  double Noise(double x, double y, double z) const {
    const int X = int(std::floor(x)) & 255, Y = int(std::floor(y)) & 255, Z = int(std::floor(z)) & 255;
    x -= std::floor(x); y -= std::floor(y); z -= std::floor(z);
    const double u = Fade(x), v = Fade(y), w = Fade(z);
    const int A = p[X] + Y, AA = p[A] + Z, AB = p[A + 1] + Z, B = p[X + 1] + Y, BA = p[B] + Z, BB = p[B + 1] + Z;
    return Lerp(w, Lerp(v, Lerp(u, Grad(p[AA], x, y, z), Grad(p[BA], x - 1, y, z)),
                        Lerp(u, Grad(p[AB], x, y - 1, z), Grad(p[BB], x - 1, y - 1, z))),
                Lerp(v, Lerp(u, Grad(p[AA + 1], x, y, z - 1), Grad(p[BA + 1], x - 1, y, z - 1)),
                     Lerp(u, Grad(p[AB + 1], x, y - 1, z - 1), Grad(p[BB + 1], x - 1, y - 1, z - 1))));
  }
};
}  // namespace

bool GetPerlinNoiseSlice(uint32_t seed, uint8_t* px, int32_t w, int32_t h, int32_t row, double z) {
  if (!px || w <= 0 || h <= 0 || row < w || !std::isfinite(z)) return Fail();
  const Perlin pn(seed);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      double v = 0, amp = 1, f = 1 / 32.0, norm = 0;
      for (int o = 0; o < 4; ++o, amp *= 0.5, f *= 2) {
        v += amp * pn.Noise(x * f, y * f, z);
        norm += amp;
      }
      px[int64_t(y) * row + x] = Clamp8((v / norm * 0.5 + 0.5) * 255.0);
    }
  return Ok();
}

// --- seam carving --------------------------------------------------------------------------

bool SeamCarve(const ConstView& src, const uint8_t* mask, int32_t mask_row, const ImageView& dst, int delta,
               uint16_t weight) {
  if (!src.Valid() || !dst.Valid() || dst.bpp != src.bpp || dst.h != src.h || int64_t(src.w) + delta != dst.w ||
      dst.w < 1 || (mask && mask_row < src.w))
    return Fail();
  const int32_t W = src.w, H = src.h, B = src.bpp;
  const int n = std::abs(delta);
  if (delta < 0 ? n >= W : false) return Fail();
  // Working copy with an index of each pixel's original column, carved down.
  std::vector<uint8_t> work;
  std::vector<int32_t> orig;
  std::vector<double> bias;
  try {
    work.resize(size_t(W) * H * B);
    orig.resize(size_t(W) * H);
    bias.resize(size_t(W) * H, 0.0);
  } catch (const std::bad_alloc&) {
    SetLastError(kErrOutOfMemory);
    return false;
  }
  for (int32_t y = 0; y < H; ++y) {
    std::memcpy(&work[size_t(y) * W * B], src.Row(y), size_t(W) * B);
    for (int32_t x = 0; x < W; ++x) {
      orig[size_t(y) * W + x] = x;
      if (mask) {
        const uint8_t m = mask[int64_t(y) * mask_row + x];
        if (m > 128) bias[size_t(y) * W + x] = 1e6 * weight;
        else if (m > 0) bias[size_t(y) * W + x] = -1e6 * weight;
      }
    }
  }
  // Seams found on the shrinking copy; for insertion they are the seams of
  // least energy of the original, each duplicated once.
  const int rounds = delta < 0 ? n : std::min(n, W - 1);
  std::vector<std::vector<int32_t>> seams;  // original columns per row
  std::vector<double> e(size_t(W) * H), cost(size_t(W) * H);
  std::vector<int32_t> seam(H);
  int32_t cw = W;
  for (int r = 0; r < rounds && cw > 1; ++r) {
    auto at = [&](int32_t x, int32_t y) { return &work[(size_t(y) * W + x) * B]; };
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < cw; ++x) {
        const uint8_t *l = at(std::max(0, x - 1), y), *rr = at(std::min(cw - 1, x + 1), y);
        const uint8_t *u = at(x, std::max(0, y - 1)), *d = at(x, std::min(H - 1, y + 1));
        double s = 0;
        for (int c = 0; c < std::min(B, 3); ++c) s += std::abs(rr[c] - l[c]) + std::abs(d[c] - u[c]);
        e[size_t(y) * W + x] = s + bias[size_t(y) * W + x];
      }
    for (int32_t x = 0; x < cw; ++x) cost[x] = e[x];
    for (int32_t y = 1; y < H; ++y)
      for (int32_t x = 0; x < cw; ++x) {
        double m = cost[size_t(y - 1) * W + x];
        if (x > 0) m = std::min(m, cost[size_t(y - 1) * W + x - 1]);
        if (x + 1 < cw) m = std::min(m, cost[size_t(y - 1) * W + x + 1]);
        cost[size_t(y) * W + x] = e[size_t(y) * W + x] + m;
      }
    int32_t bx = 0;
    for (int32_t x = 1; x < cw; ++x)
      if (cost[size_t(H - 1) * W + x] < cost[size_t(H - 1) * W + bx]) bx = x;
    seam[H - 1] = bx;
    for (int32_t y = H - 1; y > 0; --y) {
      int32_t x = seam[y], best = x;
      if (x > 0 && cost[size_t(y - 1) * W + x - 1] < cost[size_t(y - 1) * W + best]) best = x - 1;
      if (x + 1 < cw && cost[size_t(y - 1) * W + x + 1] < cost[size_t(y - 1) * W + best]) best = x + 1;
      seam[y - 1] = best;
    }
    std::vector<int32_t> os(H);
    for (int32_t y = 0; y < H; ++y) {
      const int32_t x = seam[y];
      os[y] = orig[size_t(y) * W + x];
      uint8_t* rowp = &work[size_t(y) * W * B];
      std::memmove(rowp + size_t(x) * B, rowp + size_t(x + 1) * B, size_t(cw - 1 - x) * B);
      int32_t* orow = &orig[size_t(y) * W];
      std::memmove(orow + x, orow + x + 1, size_t(cw - 1 - x) * sizeof(int32_t));
      double* brow = &bias[size_t(y) * W];
      std::memmove(brow + x, brow + x + 1, size_t(cw - 1 - x) * sizeof(double));
    }
    seams.push_back(std::move(os));
    --cw;
  }
  if (delta <= 0) {
    for (int32_t y = 0; y < H; ++y) std::memcpy(dst.Row(y), &work[size_t(y) * W * B], size_t(dst.w) * B);
    return Ok();
  }
  // Insertion: every original column is written once, plus once more (the
  // mean with its right neighbour) for each seam through it; seams beyond
  // the picture's width repeat the cycle.
  std::vector<int32_t> dup(W);
  for (int32_t y = 0; y < H; ++y) {
    std::fill(dup.begin(), dup.end(), 0);
    for (int k = 0; k < n; ++k) ++dup[seams[k % seams.size()][y]];
    const uint8_t* s = src.Row(y);
    uint8_t* d = dst.Row(y);
    int32_t o = 0;
    for (int32_t x = 0; x < W; ++x) {
      std::memcpy(d + size_t(o++) * B, s + size_t(x) * B, B);
      const uint8_t* nb = s + size_t(std::min(W - 1, x + 1)) * B;
      for (int k = 0; k < dup[x] && o < dst.w; ++k, ++o)
        for (int c = 0; c < B; ++c) d[size_t(o) * B + c] = uint8_t((s[size_t(x) * B + c] + nb[c] + 1) / 2);
    }
  }
  return Ok();
}

}  // namespace wyl::img
