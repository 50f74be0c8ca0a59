// CDIBSection2 pixel operations beyond the plain exchange: masks on the alpha
// plane, texture overlay, colour wash, the 3 x 3 filter and its kernels,
// crops, copies and composites, resizing, and the retouching functions that
// compute one replacement pixel. Rows are storage rows (0 = bottom) unless a
// member says it counts from the top.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "imaging/2pass_scale.h"
#include "imaging/dib_section2.h"
#include "platform/core/crt_rand.h"

namespace wyl {

namespace {
inline int B(Colorref c) { return int((c >> 16) & 255); }
inline int G(Colorref c) { return int((c >> 8) & 255); }
inline int R(Colorref c) { return int(c & 255); }
inline int Clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }
inline uint32_t Pack(int r, int g, int b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }
inline const uint8_t* At(const uint8_t* px, int w, int x, int y) { return px + (size_t(y) * w + x) * 4; }
}  // namespace

// --- masks -------------------------------------------------------------------

void CDIBSection2::MakeDiscMask(int w, int h) {
  if (IsEmpty() || !m_pBits) return;
  const int W = m_nWidth, H = m_nHeight;
  if (w == 1 && h == 1) {
    m_pBits[(size_t(H / 2) * W + W / 2) * 4 + 3] = 255;
    return;
  }
  // The squared radius is the sum of both squared half sizes: the disc passes
  // through the corners of the box.
  const int64_t rx = std::max(1, w / 2), ry = std::max(1, h / 2), x0 = (W - w) / 2, y0 = (H - h) / 2;
  const int64_t r2 = rx * rx + ry * ry;
  for (int i = 0; i < H; ++i) {
    const int64_t dy = i - y0 - ry;
    uint8_t* row = m_pBits + size_t(i) * W * 4;
    for (int j = 0; j < W; ++j) {
      const int64_t dx = j - x0 - rx;
      row[j * 4 + 3] = dx * dx + dy * dy <= r2 ? 255 : 0;
    }
  }
}

void CDIBSection2::MakeRectMask(int w, int h) {
  if (IsEmpty() || !m_pBits) return;
  const int W = m_nWidth, H = m_nHeight;
  if (w == 1 && h == 1) {
    m_pBits[(size_t(H / 2) * W + W / 2) * 4 + 3] = 255;
    return;
  }
  // Both ends inclusive: the opaque box is w + 1 by h + 1.
  const int x0 = (W - w) / 2, y0 = (H - h) / 2;
  for (int i = 0; i < H; ++i) {
    uint8_t* row = m_pBits + size_t(i) * W * 4;
    const bool in_row = i >= y0 && i <= y0 + h;
    for (int j = 0; j < W; ++j) row[j * 4 + 3] = in_row && j >= x0 && j <= x0 + w ? 255 : 0;
  }
}

void CDIBSection2::MakeInverseEllipseMask() {
  if (IsEmpty() || !m_pBits) return;
  const int W = m_nWidth, H = m_nHeight;
  const int64_t a = std::max(1, W / 2), b = std::max(1, H / 2);
  for (int i = 0; i < H; ++i) {
    uint8_t* row = m_pBits + size_t(i) * W * 4;
    const int64_t ty = (i - b) * (i - b) * a / b;
    for (int j = 0; j < W; ++j) {
      const int64_t t = ty + (j - a) * (j - a) * b / a;
      row[j * 4 + 3] = t <= a * b ? 0 : 255;
    }
  }
}

// --- texture and colour wash ---------------------------------------------------

void CDIBSection2::ApplyTexture(const uint8_t* tex, int tw, int th, int c, int xo, int yo, int keyed,
                                int coloured, Colorref colour) {
  if (c == 0 || IsEmpty() || !m_pBits || !tex || tw <= 0 || th <= 0) return;
  const int W = m_nWidth, H = m_nHeight;
  const int col[3] = {B(colour), G(colour), R(colour)};
  for (int r = 0; r < H; ++r) {
    uint8_t* row = m_pBits + size_t(H - 1 - r) * W * 4;
    int ty = (yo + r) % th;
    if (ty < 0) ty += th;
    const uint8_t* trow = tex + size_t(ty) * tw * 3;
    for (int j = 0; j < W; ++j) {
      int tx = (xo + j) % tw;
      if (tx < 0) tx += tw;
      const uint8_t* t = trow + size_t(tx) * 3;
      const int tc[3] = {t[2], t[1], t[0]};  // blue, green, red
      uint8_t* p = row + j * 4;
      if (keyed) {
        const int m = c * ((t[0] + t[1] + t[2]) / 3) / 255, o = 255 - m;
        for (int k = 0; k < 3; ++k)
          p[k] = uint8_t(coloured ? (p[k] * o + col[k] * m) >> 8 : 255 - (255 - p[k]) * o / 255);
      } else if (c == 255) {
        for (int k = 0; k < 3; ++k) p[k] = uint8_t(tc[k]);
      } else {
        for (int k = 0; k < 3; ++k) p[k] = uint8_t((p[k] * (255 - c) + c * tc[k]) >> 8);
      }
    }
  }
}

namespace {
// One channel of the wash; `mean` is the pixel's channel mean for mode 3.
int WashChannel(int mode, int o, int target, int mean, double t, double u) {
  switch (mode) {
    case 1: return int(target * u + o * t);
    case 2: return int(std::clamp(target * u + o * t, 0.0, 255.0));
    case 3: return int(o * t + mean * u);
    case 4: return int(target * t + o * u);
    default: return o;
  }
}
}  // namespace

Colorref CDIBSection2::Colorize(int a, int b, Colorref colour, int mode) {
  if (IsEmpty() || !m_pBits || mode == 0) return 0;
  const double t = b / 255.0, u = 1.0 - t;
  int target[3] = {0, 0, 0};  // blue, green, red
  if (mode == 1 || mode == 4) {
    int h, s, v;
    ColorToHsv(colour, h, s, v);
    const Colorref c = HsvToColor((h + 270 + a) % 360, s, v);
    target[0] = B(c); target[1] = G(c); target[2] = R(c);
  } else if (mode == 2) {
    const float cs = std::cos(float((a - 45) * 3.1415926535 / 180.0));
    target[0] = target[1] = target[2] = int(255 * cs);
  }
  auto byte = [](int v) { return uint8_t(Clamp255(v)); };
  for (size_t i = 0, n = size_t(m_nWidth) * m_nHeight; i < n; ++i) {
    uint8_t* p = m_pBits + i * 4;
    const int mean = (p[0] + p[1] + p[2]) / 3;
    for (int k = 0; k < 3; ++k) p[k] = byte(WashChannel(mode, p[k], target[k], mean, t, u));
  }
  if (mode < 1 || mode > 4) return 0;
  const int cc[3] = {B(colour), G(colour), R(colour)}, mean = (cc[0] + cc[1] + cc[2]) / 3;
  int out[3];
  for (int k = 0; k < 3; ++k) out[k] = Clamp255(WashChannel(mode, cc[k], target[k], mean, t, u));
  return RGB(uint8_t(out[2]), uint8_t(out[1]), uint8_t(out[0]));
}

// --- 3 x 3 filter --------------------------------------------------------------

int CompareBytes(uint8_t a, uint8_t b) { return int(a) - int(b); }

int MeanMixKernel(const uint8_t v[9], double s) {
  const int sum = v[0] + v[1] + v[2] + v[3] + v[5] + v[6] + v[7] + v[8];
  return int((sum >> 3) * s + v[4] * (1.0 - s));
}

int SharpenKernel(const uint8_t v[9], double s) {
  const int sum = v[0] + v[1] + v[2] + v[3] + v[5] + v[6] + v[7] + v[8];
  return int(std::clamp(v[4] - (sum - 8 * v[4]) * s, 0.0, 255.0));
}

int RankKernel(const uint8_t v[9]) {
  uint8_t s[9];
  std::memcpy(s, v, 9);
  // Insertion sort: nine values, no allocation.
  for (int i = 1; i < 9; ++i)
    for (int k = i; k > 0 && CompareBytes(s[k - 1], s[k]) > 0; --k) std::swap(s[k - 1], s[k]);
  return s[5];
}

uint32_t FilterPixel3x3(const CDIBSection2*, const uint8_t* px, int W, int H, int x, int y, int strength,
                        int mode) {
  if (!px || W <= 0 || H <= 0) return 0;
  const double s = std::clamp(strength, 0, 100) * (mode == 1 ? 0.005 : 0.01);
  uint8_t v[3][9];
  for (int dy = -1, n = 0; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx, ++n) {
      const uint8_t* p = At(px, W, std::clamp(x + dx, 0, W - 1), std::clamp(y + dy, 0, H - 1));
      v[0][n] = p[0]; v[1][n] = p[1]; v[2][n] = p[2];
    }
  int out[3];
  for (int k = 0; k < 3; ++k) {
    switch (mode) {
      case 0: out[k] = MeanMixKernel(v[k], s); break;
      case 1: out[k] = SharpenKernel(v[k], s); break;
      case 2: out[k] = RankKernel(v[k]); break;
      default: out[k] = v[k][4]; break;
    }
  }
  return Pack(out[2], out[1], out[0]);
}

void CDIBSection2::Filter3x3(int strength, int mode) {
  if (IsEmpty() || !m_pBits) return;
  const int W = m_nWidth, H = m_nHeight;
  CDIBSection2 copy;
  copy.CopyFrom(this);
  const double c = strength / 100.0;
  const bool replace = strength >= 100 || mode != 2;
  for (int i = 0; i < H; ++i)
    for (int j = 0; j < W; ++j) {
      const uint32_t f = FilterPixel3x3(this, m_pBits, W, H, j, i, strength, mode);
      const int fc[3] = {int(f & 255), int((f >> 8) & 255), int(f >> 16)};
      const uint8_t* o = At(m_pBits, W, j, i);
      uint8_t* d = copy.m_pBits + (size_t(i) * W + j) * 4;
      for (int k = 0; k < 3; ++k) d[k] = uint8_t(replace ? fc[k] : int(o[k] * (1.0 - c) + fc[k] * c));
    }
  CopyFrom(&copy);
}

// --- copies, crops and composites ------------------------------------------------

void CDIBSection2::CopyRectFrom(const CDIBSection2* src, const Rect& r) {
  if (!src || src->IsEmpty() || !src->m_pBits || src == this) return;
  const int l = std::min(r.left, r.right), rt = std::max(r.left, r.right);
  const int t = std::min(r.top, r.bottom), bt = std::max(r.top, r.bottom);
  const int x0 = std::max(0, l), x1 = std::min(src->m_nWidth, rt);
  const int y0 = std::max(0, t), y1 = std::min(src->m_nHeight, bt);
  if (x1 <= x0 || y1 <= y0) return;
  Recreate(x1 - x0, y1 - y0);
  for (int i = y0; i < y1; ++i)
    std::memcpy(m_pBits + size_t(i - y0) * m_nWidth * 4, At(src->m_pBits, src->m_nWidth, x0, i),
                size_t(m_nWidth) * 4);
  m_nTag = src->m_nTag;
}

void CDIBSection2::CopyCroppedFrom(const CDIBSection2* src, int max_w, int max_h, int keep_colour) {
  if (!src || src->IsEmpty() || !src->m_pBits || src == this) return;
  const int w = std::min(max_w, src->m_nWidth), h = std::min(max_h, src->m_nHeight);
  if (w <= 0 || h <= 0) return;
  Recreate(w, h);
  Fill(RGB(255, 255, 255), 255);
  // The top-left part of the source picture: its top h storage rows.
  const int sy0 = src->m_nHeight - h;
  for (int i = 0; i < h; ++i) {
    const uint8_t* s = At(src->m_pBits, src->m_nWidth, 0, sy0 + i);
    uint8_t* d = m_pBits + size_t(i) * w * 4;
    for (int j = 0; j < w; ++j, s += 4, d += 4) {
      if (keep_colour) {
        std::memcpy(d, s, 4);
      } else {
        const uint8_t g = uint8_t(((255 - s[3]) * 255) >> 8);
        d[0] = d[1] = d[2] = g;
        d[3] = s[3];
      }
    }
  }
  m_nTag = src->m_nTag;
}

void CDIBSection2::Crop(int x, int y, int w, int h) {
  if (IsEmpty() || !m_pBits) return;
  const int nw = std::min(w, m_nWidth), nh = std::min(h, m_nHeight);
  if ((nw == m_nWidth && nh == m_nHeight) || nw <= 0 || nh <= 0) return;
  CDIBSection2 out;
  out.Recreate(nw, nh);
  for (int r = 0; r < nh; ++r) {
    uint8_t* d = out.m_pBits + size_t(nh - 1 - r) * nw * 4;
    const int sr = y + r;
    for (int j = 0; j < nw; ++j, d += 4) {
      const int sx = x + j;
      if (sr < 0 || sr >= m_nHeight || sx < 0 || sx >= m_nWidth) std::memset(d, 0, 4);
      else std::memcpy(d, At(m_pBits, m_nWidth, sx, m_nHeight - 1 - sr), 4);
    }
  }
  out.m_nTag = m_nTag;
  CopyFrom(&out);
}

void CDIBSection2::CopyZoomedFrom(const CDIBSection2* src, int x, int y, int w, int h, double f) {
  if (!src || src->IsEmpty() || !src->m_pBits || src == this) return;
  if (f == 0) f = 1;
  const int nw = std::min(w, src->m_nWidth), nh = std::min(h, src->m_nHeight);
  if (nw <= 0 || nh <= 0) return;
  if (IsEmpty() || m_nWidth != nw || m_nHeight != nh) Recreate(nw, nh);
  const int SW = src->m_nWidth, SH = src->m_nHeight;
  for (int i = 0; i < nh; ++i) {
    uint8_t* d = m_pBits + size_t(nh - 1 - i) * nw * 4;
    const double sy = SH - (y + i) / f - 1;
    for (int j = 0; j < nw; ++j, d += 4) {
      const double sx = (x + j) / f;
      // Positions beyond the int range lie outside the source in any case.
      if (!(sx >= 0 && sx < SW && sy >= 0 && sy < SH)) {
        std::memset(d, 0, 4);
        continue;
      }
      std::memcpy(d, At(src->m_pBits, SW, int(sx), int(sy)), 4);
    }
  }
}

void CDIBSection2::BlitFrom(const CDIBSection2* src, int x, int y, int blend) {
  if (IsEmpty() || !m_pBits || !src || !src->m_pBits || src == this) return;
  const int k0 = std::max(0, -x), k1 = std::min(src->m_nWidth, m_nWidth - x);
  const int n0 = std::max(0, -y), n1 = std::min(src->m_nHeight, m_nHeight - y);
  for (int n = n0; n < n1; ++n)
    for (int k = k0; k < k1; ++k) {
      const uint8_t* s = At(src->m_pBits, src->m_nWidth, k, n);
      uint8_t* d = m_pBits + (size_t(y + n) * m_nWidth + x + k) * 4;
      if (!blend) { std::memcpy(d, s, 4); continue; }
      const int a = s[3];
      if (a == 0) continue;
      for (int c = 0; c < 3; ++c) d[c] = a == 255 ? s[c] : uint8_t((s[c] * a + d[c] * (255 - a)) / 255);
    }
}

void CDIBSection2::CompositeInto(CDIBSection2* out, const CDIBSection2* src, int x, int y) const {
  if (IsEmpty() || !m_pBits || !out || out == this) return;
  out->CopyFrom(src);
  if (out->IsEmpty() || !out->m_pBits) return;
  const int ow = out->m_nWidth, oh = out->m_nHeight;
  if (x + ow <= 0 || y + oh <= 0 || x >= m_nWidth || y >= m_nHeight) return;
  for (int n = 0; n < oh; ++n)
    for (int k = 0; k < ow; ++k) {
      uint8_t* o = out->m_pBits + (size_t(n) * ow + k) * 4;
      const int g = o[3], tx = x + k, ty = y + n;
      if (g == 255) continue;
      if (tx >= 0 && ty >= 0 && tx < m_nWidth && ty < m_nHeight) {
        const uint8_t* t = At(m_pBits, m_nWidth, tx, ty);
        for (int c = 0; c < 3; ++c) o[c] = g == 0 ? t[c] : uint8_t((t[c] * (255 - g) + o[c] * g) >> 8);
      } else {
        for (int c = 0; c < 3; ++c) o[c] = g == 0 ? 128 : uint8_t((o[c] * g + (255 - g) * 128) >> 8);
      }
    }
}

void CDIBSection2::Resize(int w, int h) {
  if (IsEmpty() || !m_pBits || w <= 0 || h <= 0 || (w == m_nWidth && h == m_nHeight)) return;
  using Px = CDataRGBA_UBYTE::Pixel;
  std::vector<uint8_t> buffer(size_t(w) * size_t(h) * 4);
  C2PassScale<CBilinearFilter, CDataRGBA_UBYTE>().Scale(reinterpret_cast<const Px*>(m_pBits), unsigned(m_nWidth),
                                                        unsigned(m_nHeight), reinterpret_cast<Px*>(buffer.data()),
                                                        unsigned(w), unsigned(h));
  const uint32_t tag = m_nTag;
  Recreate(w, h);
  std::memcpy(m_pBits, buffer.data(), buffer.size());
  m_nTag = tag;
}

// --- retouching functions ----------------------------------------------------------

namespace {
double Draw01() {
  return crt_rand() / double(kCrtRandMax);
}
}  // namespace

uint32_t RepairBandPixel(const uint8_t* px, int W, int H, const Rect& band, int x, int y) {
  if (!px || W <= 0 || H <= 0 || x < 0 || y < 0 || x >= W || y >= H) return 0;
  const uint8_t* own = At(px, W, x, y);
  const bool column = band.top == 0 && band.bottom == 0;
  const int limit = column ? W - 1 : H - 1;
  int lo = column ? band.left : H - band.bottom, hi = column ? band.right : H - band.top;
  lo = std::clamp(lo, 0, limit);
  hi = std::clamp(hi, 0, limit);
  if (lo > hi) std::swap(lo, hi);
  const int pos = column ? x : y;
  if (pos < lo || pos > hi) return Pack(own[2], own[1], own[0]);
  const int j1 = int(Draw01() * 4 + 0.1) - 2;
  const int j2 = int(Draw01() * 4 + 0.1) - 2;
  const int a = std::clamp((std::clamp(lo + j1, 0, limit) + lo) / 2, 0, limit);
  const int b = std::clamp((std::clamp(hi + j2, 0, limit) + hi) / 2, 0, limit);
  const uint8_t* pa = column ? At(px, W, a, y) : At(px, W, x, a);
  const uint8_t* pb = column ? At(px, W, b, y) : At(px, W, x, b);
  int out[3];
  for (int k = 0; k < 3; ++k) {
    const double f = b == a ? 0.0 : double(pos - a) / (b - a);
    out[k] = int(std::clamp(pa[k] + (pb[k] - pa[k]) * f, 0.0, 255.0));
  }
  return Pack(out[2], out[1], out[0]);
}

uint32_t HealSpotPixel(const uint8_t* px, int W, int H, int cx, int cy, int x, int y, int size) {
  if (!px || W <= 0 || H <= 0 || x < 0 || y < 0 || x >= W || y >= H) return 0;
  const int r = std::max(size / 3, 1);
  const int x0 = std::clamp(cx - r, 0, W - 1), x1 = std::clamp(cx + r, 0, W - 1);
  const int y0 = std::clamp(cy - r, 0, H - 1), y1 = std::clamp(cy + r, 0, H - 1);
  const double fy = y1 == y0 ? 0.0 : double(y - y0) / (y1 - y0);
  const double fx = x1 == x0 ? 0.0 : double(x - x0) / (x1 - x0);
  const double q = std::max(r - 1, 1);
  const double w = (std::min<double>(q, std::abs(x - cx)) / q + std::min<double>(q, std::abs(y - cy)) / q) / 2;
  const uint8_t* own = At(px, W, x, y);
  int out[3];
  for (int k = 0; k < 3; ++k) {
    const int left = int(std::clamp(At(px, W, x0, y0)[k] + (At(px, W, x0, y1)[k] - At(px, W, x0, y0)[k]) * fy, 0.0, 255.0));
    const int right = int(std::clamp(At(px, W, x1, y0)[k] + (At(px, W, x1, y1)[k] - At(px, W, x1, y0)[k]) * fy, 0.0, 255.0));
    const double v = std::clamp(left + (right - left) * fx, 0.0, 255.0);
    out[k] = int(v * (1 - w) + own[k] * w);
  }
  return Pack(out[2], out[1], out[0]);
}

uint32_t HealLinePixel(const CDIBSection2* bitmap, const uint8_t* px, int W, int H, int cy, int x, int y, int size) {
  if (!px || W <= 0 || H <= 0 || x < 0 || y < 0 || x >= W || y >= H) return 0;
  const int q = std::max(size / 2, 1);
  const int y0 = std::clamp(cy - q, 0, H - 1), y1 = std::clamp(cy + q, 0, H - 1);
  const uint32_t A = FilterPixel3x3(bitmap, px, W, H, x, y0, 100, 0);
  const uint32_t Bv = FilterPixel3x3(bitmap, px, W, H, x, y1, 100, 0);
  const double p = std::max(q - 2, 1);
  const double t = 1 - std::min<double>(p, std::abs(y - cy)) / p;
  const double w = t * t;
  const uint8_t* own = At(px, W, x, y);
  int out[3];
  for (int k = 0; k < 3; ++k) {
    const int a = int((A >> (8 * k)) & 255), b = int((Bv >> (8 * k)) & 255);
    const double v = std::clamp(y1 == y0 ? double(a) : a + double(b - a) / (y1 - y0) * (y - y0), 0.0, 255.0);
    out[k] = int(int(v) * w + own[k] * (1 - w));
  }
  return Pack(out[2], out[1], out[0]);
}

}  // namespace wyl
