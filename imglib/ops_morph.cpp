// Morphology, border detection, rotation and skew measurement.
#include "imglib/ops_morph.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "imglib/errors.h"

namespace wyl::img {

namespace {

inline bool Fail(uint32_t e = kErrBadParam) { SetLastError(e); return false; }
inline bool Ok() { SetLastError(kErrNone); return true; }

bool Grey(const uint8_t* p, int32_t w, int32_t h, int32_t row) { return p && w > 0 && h > 0 && row >= w; }
bool Bits(const uint8_t* p, int32_t w, int32_t h, int32_t row) { return p && w > 0 && h > 0 && row >= (w + 7) / 8; }

// One pass of erosion (min) or dilation (max) over the element's cells.
void Pass(const uint8_t* s, int32_t w, int32_t h, int32_t srow, const int* el, int size, uint8_t* d, int32_t drow,
          bool dilate) {
  const int r = size / 2;
  std::vector<std::pair<int, int>> cells;
  for (int j = 0; j < size; ++j)
    for (int i = 0; i < size; ++i)
      if (el[j * size + i]) cells.emplace_back(i - r, j - r);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      int v = dilate ? 0 : 255;
      for (auto [dx, dy] : cells) {
        // A dilation reflects the element.
        const int sx = std::clamp(dilate ? x - dx : x + dx, 0, w - 1), sy = std::clamp(dilate ? y - dy : y + dy, 0, h - 1);
        const int q = s[int64_t(sy) * srow + sx];
        v = dilate ? std::max(v, q) : std::min(v, q);
      }
      d[int64_t(y) * drow + x] = cells.empty() ? s[int64_t(y) * srow + x] : uint8_t(v);
    }
}

std::vector<uint8_t> Unpack(const uint8_t* src, int32_t w, int32_t h, int32_t row) {
  std::vector<uint8_t> b(size_t(w) * h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) b[size_t(y) * w + x] = ((src[int64_t(y) * row + x / 8] >> (7 - x % 8)) & 1) ? 255 : 0;
  return b;
}
void Pack(const std::vector<uint8_t>& b, int32_t w, int32_t h, uint8_t* dst, int32_t row) {
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* d = dst + int64_t(y) * row;
    std::memset(d, 0, size_t((w + 7) / 8));
    for (int32_t x = 0; x < w; ++x)
      if (b[size_t(y) * w + x]) d[x / 8] |= uint8_t(0x80 >> (x % 8));
  }
}

bool ValidElement(const int* el, int size) { return el && size >= 1 && size % 2 == 1 && size <= 255; }

}  // namespace

bool MorphoGray(const uint8_t* src, int32_t w, int32_t h, int32_t row, const int* el, int size, uint8_t* dst,
                int32_t dst_row, int op) {
  if (!Grey(src, w, h, row) || !Grey(dst, w, h, dst_row) || !ValidElement(el, size) || op < 0 || op > 6) return Fail();
  std::vector<uint8_t> a, b;
  try {
    a.resize(size_t(w) * h);
    b.resize(size_t(w) * h);
  } catch (const std::bad_alloc&) {
    return Fail(kErrOutOfMemory);
  }
  auto out = [&](const std::vector<uint8_t>& v) {
    for (int32_t y = 0; y < h; ++y) std::memcpy(dst + int64_t(y) * dst_row, &v[size_t(y) * w], size_t(w));
  };
  switch (op) {
    case 0: Pass(src, w, h, row, el, size, a.data(), w, false); out(a); break;
    case 1: Pass(src, w, h, row, el, size, a.data(), w, true); out(a); break;
    case 2: case 5:
      Pass(src, w, h, row, el, size, a.data(), w, false);
      Pass(a.data(), w, h, w, el, size, b.data(), w, true);
      if (op == 5)
        for (int32_t y = 0; y < h; ++y)
          for (int32_t x = 0; x < w; ++x) b[size_t(y) * w + x] = uint8_t(src[int64_t(y) * row + x] - b[size_t(y) * w + x]);
      out(b);
      break;
    case 3: case 6:
      Pass(src, w, h, row, el, size, a.data(), w, true);
      Pass(a.data(), w, h, w, el, size, b.data(), w, false);
      if (op == 6)
        for (int32_t y = 0; y < h; ++y)
          for (int32_t x = 0; x < w; ++x) b[size_t(y) * w + x] = uint8_t(b[size_t(y) * w + x] - src[int64_t(y) * row + x]);
      out(b);
      break;
    case 4:
      Pass(src, w, h, row, el, size, a.data(), w, true);
      Pass(src, w, h, row, el, size, b.data(), w, false);
      for (size_t i = 0; i < a.size(); ++i) a[i] = uint8_t(a[i] - b[i]);
      out(a);
      break;
  }
  return Ok();
}

bool Morpho1Bit(const uint8_t* src, int32_t w, int32_t h, int32_t row, uint8_t* dst, int32_t dst_row,
                const int* el, int size, int op) {
  if (!Bits(src, w, h, row) || !Bits(dst, w, h, dst_row) || !ValidElement(el, size) || (op < 0 || (op > 3 && op != 7)))
    return Fail();
  std::vector<uint8_t> s = Unpack(src, w, h, row), a(s.size()), b(s.size());
  switch (op) {
    case 0: Pass(s.data(), w, h, w, el, size, a.data(), w, false); break;
    case 1: Pass(s.data(), w, h, w, el, size, a.data(), w, true); break;
    case 2: Pass(s.data(), w, h, w, el, size, b.data(), w, false); Pass(b.data(), w, h, w, el, size, a.data(), w, true); break;
    case 3: Pass(s.data(), w, h, w, el, size, b.data(), w, true); Pass(b.data(), w, h, w, el, size, a.data(), w, false); break;
    case 7:
      Pass(s.data(), w, h, w, el, size, b.data(), w, false);
      for (size_t i = 0; i < s.size(); ++i) a[i] = s[i] && !b[i] ? 255 : 0;
      break;
  }
  Pack(a, w, h, dst, dst_row);
  return Ok();
}

bool MorphoHitOrMiss1Bit(const uint8_t* src, int32_t w, int32_t h, int32_t row, uint8_t* dst, int32_t dst_row,
                         const int* hit, int hs, const int* miss, int ms) {
  if (!Bits(src, w, h, row) || !Bits(dst, w, h, dst_row) || !ValidElement(hit, hs) || !ValidElement(miss, ms)) return Fail();
  const std::vector<uint8_t> s = Unpack(src, w, h, row);
  std::vector<uint8_t> o(s.size());
  auto at = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && s[size_t(y) * w + x] != 0; };
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      bool ok = true;
      for (int j = 0; j < hs && ok; ++j)
        for (int i = 0; i < hs && ok; ++i)
          if (hit[j * hs + i] && !at(x + i - hs / 2, y + j - hs / 2)) ok = false;
      for (int j = 0; j < ms && ok; ++j)
        for (int i = 0; i < ms && ok; ++i)
          if (miss[j * ms + i] && at(x + i - ms / 2, y + j - ms / 2)) ok = false;
      o[size_t(y) * w + x] = ok ? 255 : 0;
    }
  Pack(o, w, h, dst, dst_row);
  return Ok();
}

bool MorphoThinning1Bit(const uint8_t* src, int32_t w, int32_t h, int32_t row, uint8_t* dst, int32_t dst_row,
                        const int (*hits)[9], const int (*misses)[9], int count, int n) {
  if (!Bits(src, w, h, row) || !Bits(dst, w, h, dst_row) || !hits || !misses || count < 1) return Fail();
  std::vector<uint8_t> s = Unpack(src, w, h, row);
  auto at = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && s[size_t(y) * w + x] != 0; };
  const int rounds = n > 0 ? n : 1 << 20;
  for (int r = 0; r < rounds; ++r) {
    bool changed = false;
    for (int k = 0; k < count; ++k) {
      std::vector<size_t> remove;
      for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
          if (!s[size_t(y) * w + x]) continue;
          bool match = true;
          for (int c = 0; c < 9 && match; ++c) {
            const bool v = at(x + c % 3 - 1, y + c / 3 - 1);
            if ((hits[k][c] && !v) || (misses[k][c] && v)) match = false;
          }
          if (match) remove.push_back(size_t(y) * w + x);
        }
      for (size_t i : remove) s[i] = 0;
      changed |= !remove.empty();
    }
    if (!changed) break;
  }
  Pack(s, w, h, dst, dst_row);
  return Ok();
}

bool GetBorder(const uint8_t* px, int32_t w, int32_t h, int32_t bits, int32_t row, PaletteEntries pal, int tolerance,
               int value, IRect& inside) {
  if (!px || w <= 0 || h <= 0 || (bits != 1 && bits != 8 && bits != 24 && bits != 32)) return Fail();
  const int bpp = bits / 8;
  auto colour = [&](int x, int y, int c[3]) {
    const uint8_t* p = px + int64_t(y) * row;
    if (bits == 1) { c[0] = c[1] = c[2] = (p[x / 8] >> (7 - x % 8)) & 1; return; }
    if (bits == 8) {
      const uint8_t* e = pal ? pal[p[x]] : nullptr;
      if (e) { c[0] = e[2]; c[1] = e[1]; c[2] = e[0]; } else c[0] = c[1] = c[2] = p[x];
      return;
    }
    c[0] = p[x * bpp]; c[1] = p[x * bpp + 1]; c[2] = p[x * bpp + 2];
  };
  int ref[3];
  if (bits == 1) ref[0] = ref[1] = ref[2] = value;
  else colour(0, 0, ref);
  auto border = [&](int x, int y) {
    int c[3];
    colour(x, y, c);
    const int d = (c[0] - ref[0]) * (c[0] - ref[0]) + (c[1] - ref[1]) * (c[1] - ref[1]) + (c[2] - ref[2]) * (c[2] - ref[2]);
    return bits == 1 ? d == 0 : d <= tolerance;
  };
  int l = w, t = h, r = -1, b = -1;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      if (!border(x, y)) { l = std::min(l, x); r = std::max(r, x); t = std::min(t, y); b = std::max(b, y); }
  if (r < 0 || (l == 0 && t == 0 && r == w - 1 && b == h - 1)) return Fail(kErrNoBorder);
  inside = {l, t, r, b};
  return Ok();
}

void GetRotatedPixelSize(double a, int32_t w, int32_t h, int32_t& nw, int32_t& nh) {
  const double c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
  nw = std::max(1, int32_t(std::ceil(w * c + h * s - 1e-9)));
  nh = std::max(1, int32_t(std::ceil(w * s + h * c - 1e-9)));
}

bool RotateImage(const ConstView& src, const ImageView& dst, double angle, unsigned flag) {
  if (!src.Valid() || !dst.Valid() || src.bpp != dst.bpp || !std::isfinite(angle)) return Fail();
  const double c = std::cos(angle), s = std::sin(angle);
  const double cx = (src.w - 1) / 2.0, cy = (src.h - 1) / 2.0, dx = (dst.w - 1) / 2.0, dy = (dst.h - 1) / 2.0;
  const bool bilinear = src.bpp >= 3 && !(flag & 1);
  for (int32_t y = 0; y < dst.h; ++y)
    for (int32_t x = 0; x < dst.w; ++x) {
      // Inverse mapping: counter-clockwise on screen (y grows downward).
      const double u = (x - dx) * c - (y - dy) * s + cx, v = (x - dx) * s + (y - dy) * c + cy;
      uint8_t* d = dst.Row(y) + int64_t(x) * dst.bpp;
      if (!bilinear) {
        const int ix = int(std::lround(u)), iy = int(std::lround(v));
        if (ix < 0 || iy < 0 || ix >= src.w || iy >= src.h) continue;
        std::memcpy(d, src.Row(iy) + int64_t(ix) * src.bpp, size_t(src.bpp));
        continue;
      }
      if (u < -0.5 || v < -0.5 || u > src.w - 0.5 || v > src.h - 0.5) continue;
      const int x0 = std::clamp(int(std::floor(u)), 0, src.w - 1), y0 = std::clamp(int(std::floor(v)), 0, src.h - 1);
      const int x1 = std::min(x0 + 1, src.w - 1), y1 = std::min(y0 + 1, src.h - 1);
      const double fx = std::clamp(u - x0, 0.0, 1.0), fy = std::clamp(v - y0, 0.0, 1.0);
      for (int k = 0; k < src.bpp; ++k) {
        const double a0 = src.Row(y0)[int64_t(x0) * src.bpp + k] * (1 - fx) + src.Row(y0)[int64_t(x1) * src.bpp + k] * fx;
        const double a1 = src.Row(y1)[int64_t(x0) * src.bpp + k] * (1 - fx) + src.Row(y1)[int64_t(x1) * src.bpp + k] * fx;
        d[k] = uint8_t(std::clamp(a0 * (1 - fy) + a1 * fy + 0.5, 0.0, 255.0));
      }
    }
  return Ok();
}

bool RotateOneBitImage(const uint8_t* src, int32_t w, int32_t h, int32_t row, uint8_t* dst, int32_t dw, int32_t dh,
                       int32_t drow, double angle) {
  if (!Bits(src, w, h, row) || !Bits(dst, dw, dh, drow) || !std::isfinite(angle)) return Fail();
  const double c = std::cos(angle), s = std::sin(angle);
  const double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0, dx = (dw - 1) / 2.0, dy = (dh - 1) / 2.0;
  for (int32_t y = 0; y < dh; ++y)
    for (int32_t x = 0; x < dw; ++x) {
      const int ix = int(std::lround((x - dx) * c - (y - dy) * s + cx)), iy = int(std::lround((x - dx) * s + (y - dy) * c + cy));
      if (ix < 0 || iy < 0 || ix >= w || iy >= h) continue;
      const int bit = (src[int64_t(iy) * row + ix / 8] >> (7 - ix % 8)) & 1;
      uint8_t& b = dst[int64_t(y) * drow + x / 8];
      const uint8_t m = uint8_t(0x80 >> (x % 8));
      b = bit ? uint8_t(b | m) : uint8_t(b & ~m);
    }
  return Ok();
}

bool FindDeskewAngleOneBit(const uint8_t* px, int32_t w, int32_t h, int32_t row, double& degrees, int resolution,
                           int max_deg, uint32_t max_points, int ones_are_background) {
  if (!Bits(px, w, h, row) || resolution < 1 || max_deg < 1 || max_deg > 89) return Fail();
  std::vector<std::pair<float, float>> pts;
  const uint64_t step = max_points ? std::max<uint64_t>(1, (uint64_t(w) * h) / std::max<uint32_t>(max_points, 1) / 4) : 1;
  uint64_t k = 0;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const int bit = (px[int64_t(y) * row + x / 8] >> (7 - x % 8)) & 1;
      if (bit != (ones_are_background ? 0 : 1)) continue;
      if (k++ % step == 0) pts.emplace_back(float(x), float(y));
    }
  if (pts.size() < 2) return Fail(kErrMisc);
  const int n = max_deg * resolution;
  double best = -1, best_a = 0;
  const int bins = int(std::ceil(std::hypot(w, h))) + 2;
  std::vector<uint32_t> hist(size_t(bins) * 2);
  for (int i = -n; i <= n; ++i) {
    const double a = i / double(resolution) * 3.14159265358979323846 / 180.0, c = std::cos(a), s = std::sin(a);
    std::fill(hist.begin(), hist.end(), 0u);
    for (auto [x, y] : pts) {
      const int b = int(std::lround(y * c - x * s)) + bins;
      if (b >= 0 && b < int(hist.size())) ++hist[size_t(b)];
    }
    double e = 0;  // sharper rows give a larger sum of squares
    for (uint32_t v : hist) e += double(v) * v;
    if (e > best) { best = e; best_a = i / double(resolution); }
  }
  // The rows line up when turned by best_a: the picture is skewed by -best_a.
  degrees = -best_a;
  return Ok();
}

}  // namespace wyl::img
