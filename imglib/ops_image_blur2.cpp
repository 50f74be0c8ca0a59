// Radial and zoom blurs, the gauzy glow and the contrast mask of the imaging
// layer's image operations.
#include <algorithm>
#include <cmath>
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
bool Pair(const ConstView& s, const ImageView& d) {
  return s.Valid() && d.Valid() && s.w == d.w && s.h == d.h && s.bpp == d.bpp && s.px != d.px;
}

// Mean of the samples at the offsets a point maps to, for every pixel.
template <class Map>
void Sampled(const ConstView& s, const ImageView& d, int n, unsigned mask, Map map) {
  parallel_for(0, s.h, [&](int64_t yy) {
    const int y = int(yy);
    for (int x = 0; x < s.w; ++x) {
      double acc[4] = {0, 0, 0, 0};
      for (int i = 0; i < n; ++i) {
        double u, v;
        map(x, y, i, u, v);
        const int ix = std::clamp(int(std::lround(u)), 0, s.w - 1), iy = std::clamp(int(std::lround(v)), 0, s.h - 1);
        const uint8_t* p = s.Row(iy) + int64_t(ix) * s.bpp;
        for (int c = 0; c < s.bpp; ++c) acc[c] += p[c];
      }
      uint8_t* q = d.Row(y) + int64_t(x) * d.bpp;
      const uint8_t* o = s.Row(y) + int64_t(x) * s.bpp;
      for (int c = 0; c < s.bpp; ++c) q[c] = (mask & (1u << c)) ? Clamp8(acc[c] / n) : o[c];
    }
  });
}
}  // namespace

bool RadialBlur(const ConstView& src, const ImageView& dst, double degrees, double samples, Point c, unsigned mask) {
  if (!Pair(src, dst) || !std::isfinite(degrees) || !(samples >= 1) || samples > 256) return Fail();
  const int n = std::max(2, int(samples));
  const double span = degrees * 3.14159265358979323846 / 180.0;
  Sampled(src, dst, n, src.bpp == 1 ? 1u : mask, [&](int x, int y, int i, double& u, double& v) {
    const double a = span * (double(i) / (n - 1) - 0.5), ca = std::cos(a), sa = std::sin(a);
    const double dx = x - c.x, dy = y - c.y;
    u = c.x + dx * ca - dy * sa;
    v = c.y + dx * sa + dy * ca;
  });
  return Ok();
}

bool ZoomBlur(const ConstView& src, const ImageView& dst, double amount, Point c, unsigned mask) {
  if (!Pair(src, dst) || !(amount >= 0) || amount > 1) return Fail();
  const int n = 16;
  Sampled(src, dst, n, src.bpp == 1 ? 1u : mask, [&](int x, int y, int i, double& u, double& v) {
    const double k = 1.0 - amount * i / (n - 1);
    u = c.x + (x - c.x) * k;
    v = c.y + (y - c.y) * k;
  });
  return Ok();
}

bool GauzyImage(const ConstView& src, const ImageView& dst, double sigma, double amount, double bright, int mode) {
  if (!Pair(src, dst) || !std::isfinite(amount) || !std::isfinite(bright)) return Fail();
  if (!GaussianBlurImage(src, dst, sigma, sigma, 7)) return false;
  const double a = std::clamp(amount, 0.0, 1.0), b = std::clamp(bright, 0.0, 1.0);
  for (int y = 0; y < src.h; ++y) {
    const uint8_t* s = src.Row(y);
    uint8_t* d = dst.Row(y);
    for (int x = 0; x < src.w; ++x)
      for (int c = 0; c < std::min(3, src.bpp); ++c) {
        const int i = x * src.bpp + c;
        const double glow = mode == 1 ? std::min(s[i], d[i]) * (1 - b) : std::max(s[i], d[i]) + (255 - std::max(s[i], d[i])) * b;
        d[i] = Clamp8(s[i] + (glow - s[i]) * a);
      }
  }
  return Ok();
}

bool ContrastMaskImage(const ImageView& im, int radius, double amount) {
  if (!im.Valid() || im.bpp < 3 || radius < 0 || !std::isfinite(amount)) return Fail();
  std::vector<uint8_t> grey, blur;
  try {
    grey.resize(size_t(im.w) * im.h);
    blur.resize(grey.size());
  } catch (const std::bad_alloc&) {
    return Fail(kErrOutOfMemory);
  }
  for (int y = 0; y < im.h; ++y)
    for (int x = 0; x < im.w; ++x) {
      const uint8_t* p = im.Row(y) + int64_t(x) * im.bpp;
      grey[size_t(y) * im.w + x] = uint8_t(255 - (299 * p[0] + 587 * p[1] + 114 * p[2] + 500) / 1000);
    }
  if (!GaussianBlurImage({grey.data(), im.w, im.h, 1, im.w}, {blur.data(), im.w, im.h, 1, im.w}, std::max(radius, 1) / 2.0,
                         std::max(radius, 1) / 2.0, 1))
    return false;
  const double a = std::clamp(amount, 0.0, 1.0);
  for (int y = 0; y < im.h; ++y)
    for (int x = 0; x < im.w; ++x) {
      uint8_t* p = im.Row(y) + int64_t(x) * im.bpp;
      const int m = blur[size_t(y) * im.w + x];
      for (int c = 0; c < 3; ++c) {
        const int v = p[c], o = v < 128 ? 2 * v * m / 255 : 255 - 2 * (255 - v) * (255 - m) / 255;
        p[c] = Clamp8(v + (o - v) * a);
      }
    }
  return Ok();
}

}  // namespace wyl::img
