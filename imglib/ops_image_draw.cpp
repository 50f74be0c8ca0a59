// Drawing (lines, ellipses, rectangles, polygons, flood fill) and
// compositing (overlays, alpha blends, palette matching) of the imaging
// layer's image operations.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "imglib/errors.h"
#include "imglib/ops_image.h"

namespace wyl::img {

namespace {

inline bool Fail() { SetLastError(kErrBadParam); return false; }
inline bool Ok() { SetLastError(kErrNone); return true; }
inline uint8_t Clamp8(double v) { return v <= 0 ? 0 : v >= 255 ? 255 : uint8_t(v + 0.5); }

bool Valid1(const uint8_t* px, int32_t w, int32_t h, int32_t row) { return px && w > 0 && h > 0 && row >= (w + 7) / 8; }

void SetBit(uint8_t* px, int32_t w, int32_t h, int32_t row, int x, int y, int colour) {
  if (x < 0 || y < 0 || x >= w || y >= h) return;
  uint8_t& b = px[int64_t(y) * row + x / 8];
  const uint8_t m = uint8_t(0x80 >> (x % 8));
  b = colour ? uint8_t(b | m) : uint8_t(b & ~m);
}

// Mixes `colour` into the pixel at coverage a (0..1).
void Plot(const ImageView& im, int x, int y, int colour, double a) {
  if (x < 0 || y < 0 || x >= im.w || y >= im.h || !(a > 0)) return;
  uint8_t* p = im.Row(y) + int64_t(x) * im.bpp;
  if (im.bpp == 1) {  // an index: no mixing
    if (a >= 0.5) p[0] = uint8_t(colour);
    return;
  }
  const uint8_t c[3] = {uint8_t(colour & 255), uint8_t((colour >> 8) & 255), uint8_t((colour >> 16) & 255)};
  if (a >= 1) { p[0] = c[0]; p[1] = c[1]; p[2] = c[2]; return; }
  for (int k = 0; k < 3; ++k) p[k] = Clamp8(p[k] + (c[k] - p[k]) * a);
}

template <class F>
void Bresenham(int x0, int y0, int x1, int y1, F plot) {
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1, dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    plot(x0, y0);
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * err;
    if (e2 >= dy) { err += dy; x0 += sx; }
    if (e2 <= dx) { err += dx; y0 += sy; }
  }
}

// Spans of the even-odd polygon at the pixel centres of row y.
void Spans(const DPoint* pts, int n, double yc, std::vector<double>& xs) {
  xs.clear();
  for (int i = 0, j = n - 1; i < n; j = i++) {
    const DPoint &a = pts[i], &b = pts[j];
    if ((a.y <= yc) != (b.y <= yc)) xs.push_back(a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y));
  }
  std::sort(xs.begin(), xs.end());
}

template <class F>
void FillPolygon(const DPoint* pts, int n, int32_t w, int32_t h, F fill_span) {
  double ymin = pts[0].y, ymax = pts[0].y;
  for (int i = 1; i < n; ++i) { ymin = std::min(ymin, pts[i].y); ymax = std::max(ymax, pts[i].y); }
  const int y0 = std::max(0, int(std::floor(ymin))), y1 = std::min(h - 1, int(std::ceil(ymax)));
  std::vector<double> xs;
  for (int y = y0; y <= y1; ++y) {
    Spans(pts, n, y + 0.5, xs);
    for (size_t k = 0; k + 1 < xs.size(); k += 2) {
      const int a = std::max(0, int(std::ceil(xs[k] - 0.5))), b = std::min(w - 1, int(std::ceil(xs[k + 1] - 0.5)) - 1);
      if (a <= b) fill_span(y, a, b);
    }
  }
}

bool ValidPoly(const DPoint* pts, int n) {
  if (!pts || n < 3) return false;
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(pts[i].x) || !std::isfinite(pts[i].y)) return false;
  return true;
}

// Clip of src laid at (x, y) on a dst of dw x dh: the overlapping columns
// [sx0, sx0 + cw) and rows [sy0, sy0 + ch) of src.
bool ClipPlace(int32_t dw, int32_t dh, int32_t sw, int32_t sh, int x, int y, int& sx0, int& sy0, int& cw, int& ch) {
  const int64_t l = std::max<int64_t>(0, x), t = std::max<int64_t>(0, y);
  const int64_t r = std::min<int64_t>(dw, int64_t(x) + sw), b = std::min<int64_t>(dh, int64_t(y) + sh);
  if (l >= r || t >= b) return false;
  sx0 = int(l - x); sy0 = int(t - y); cw = int(r - l); ch = int(b - t);
  return true;
}

inline int Blend(int mode, int d, int s) {
  switch (mode) {
    case 1: return d * s / 255;
    case 2: return 255 - (255 - d) * (255 - s) / 255;
    case 3: return std::min(d, s);
    case 4: return std::max(d, s);
    case 5: return std::abs(d - s);
    case 6: return std::min(255, d + s);
    case 7: return std::max(0, d - s);
    case 8: return d < 128 ? 2 * d * s / 255 : 255 - 2 * (255 - d) * (255 - s) / 255;
    default: return s;
  }
}

}  // namespace

// --- drawing -------------------------------------------------------------------------------

bool DrawLineOn1Bit(uint8_t* px, int32_t w, int32_t h, int32_t row, int colour, int x0, int y0, int x1, int y1) {
  if (!Valid1(px, w, h, row)) return Fail();
  Bresenham(x0, y0, x1, y1, [&](int x, int y) { SetBit(px, w, h, row, x, y, colour); });
  return Ok();
}

bool DrawLineOnImage(const ImageView& im, int colour, int x0, int y0, int x1, int y1, unsigned flags) {
  if (!im.Valid()) return Fail();
  if (!(flags & 2) || im.bpp == 1) {
    Bresenham(x0, y0, x1, y1, [&](int x, int y) { Plot(im, x, y, colour, 1.0); });
    return Ok();
  }
  // Xiaolin Wu's anti-aliased line.
  const bool steep = std::abs(y1 - y0) > std::abs(x1 - x0);
  if (steep) { std::swap(x0, y0); std::swap(x1, y1); }
  if (x0 > x1) { std::swap(x0, x1); std::swap(y0, y1); }
  const double grad = x1 == x0 ? 0.0 : double(y1 - y0) / (x1 - x0);
  double yy = y0;
  for (int x = x0; x <= x1; ++x, yy += grad) {
    const int yi = int(std::floor(yy));
    const double f = yy - yi;
    if (steep) { Plot(im, yi, x, colour, 1 - f); Plot(im, yi + 1, x, colour, f); }
    else { Plot(im, x, yi, colour, 1 - f); Plot(im, x, yi + 1, colour, f); }
  }
  return Ok();
}

bool DrawThickLineOnImage(const ImageView& im, int colour, double opacity, double x0, double y0, double x1,
                          double y1, double width, unsigned) {
  if (!im.Valid() || !std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1) ||
      !(width > 0) || !std::isfinite(width))
    return Fail();
  double dx = x1 - x0, dy = y1 - y0;
  const double len = std::hypot(dx, dy);
  if (len == 0) { dx = 1; dy = 0; } else { dx /= len; dy /= len; }
  const double hw = width / 2, nx = -dy * hw, ny = dx * hw, ex = dx * hw, ey = dy * hw;
  const DPoint q[4] = {{x0 - ex + nx, y0 - ey + ny}, {x1 + ex + nx, y1 + ey + ny},
                       {x1 + ex - nx, y1 + ey - ny}, {x0 - ex - nx, y0 - ey - ny}};
  return PolygonFillImage(im, q, 4, colour, opacity);
}

bool DrawEllipseOn1Bit(uint8_t* px, int32_t w, int32_t h, int32_t row, int colour, int cx, int cy, int a, int b,
                       int filled) {
  if (!Valid1(px, w, h, row) || a < 0 || b < 0) return Fail();
  const double A = std::max(a, 1), Bb = std::max(b, 1);
  for (int y = std::max(0, cy - b); y <= std::min(h - 1, cy + b); ++y)
    for (int x = std::max(0, cx - a); x <= std::min(w - 1, cx + a); ++x) {
      const double v = (x - cx) * (x - cx) / (A * A) + (y - cy) * (y - cy) / (Bb * Bb);
      const double vi = (std::abs(x - cx) + 1.0) * (std::abs(x - cx) + 1.0) / (A * A) +
                        (std::abs(y - cy) + 1.0) * (std::abs(y - cy) + 1.0) / (Bb * Bb);
      if (v <= 1 && (filled || vi > 1)) SetBit(px, w, h, row, x, y, colour);
    }
  return Ok();
}

bool DrawEllipseOnImage(const ImageView& im, int colour, int cx, int cy, int a, int b, int filled, double opacity,
                        unsigned) {
  if (!im.Valid() || a < 0 || b < 0 || !std::isfinite(opacity)) return Fail();
  const double A = std::max(a, 1), Bb = std::max(b, 1), op = std::clamp(opacity, 0.0, 1.0);
  for (int y = std::max(0, cy - b); y <= std::min(im.h - 1, cy + b); ++y)
    for (int x = std::max(0, cx - a); x <= std::min(im.w - 1, cx + a); ++x) {
      const double v = (x - cx) * (x - cx) / (A * A) + (y - cy) * (y - cy) / (Bb * Bb);
      const double vi = (std::abs(x - cx) + 1.0) * (std::abs(x - cx) + 1.0) / (A * A) +
                        (std::abs(y - cy) + 1.0) * (std::abs(y - cy) + 1.0) / (Bb * Bb);
      if (v <= 1 && (filled || vi > 1)) Plot(im, x, y, colour, im.bpp == 1 ? 1.0 : op);
    }
  return Ok();
}

bool FillSolidRect(const ImageView& im, const IRect& r, int colour) {
  if (!im.Valid()) return Fail();
  const int l = std::max(0, r.left), t = std::max(0, r.top), rr = std::min(im.w - 1, r.right),
            b = std::min(im.h - 1, r.bottom);
  for (int y = t; y <= b; ++y)
    for (int x = l; x <= rr; ++x) Plot(im, x, y, colour, 1.0);
  return Ok();
}

bool FillSolidRect1Bit(uint8_t* px, int32_t w, int32_t h, int32_t row, const IRect& r, int colour) {
  if (!Valid1(px, w, h, row)) return Fail();
  for (int y = std::max(0, r.top); y <= std::min(h - 1, r.bottom); ++y)
    for (int x = std::max(0, r.left); x <= std::min(w - 1, r.right); ++x) SetBit(px, w, h, row, x, y, colour);
  return Ok();
}

bool FillTransparentRect(const ImageView& im, const IRect& r, int colour, double opacity) {
  if (!im.Valid() || im.bpp < 3 || !std::isfinite(opacity)) return Fail();
  const double op = std::clamp(opacity, 0.0, 1.0);
  for (int y = std::max(0, r.top); y <= std::min(im.h - 1, r.bottom); ++y)
    for (int x = std::max(0, r.left); x <= std::min(im.w - 1, r.right); ++x) {
      uint8_t* p = im.Row(y) + int64_t(x) * im.bpp;
      const int c[3] = {colour & 255, (colour >> 8) & 255, (colour >> 16) & 255};
      for (int k = 0; k < 3; ++k) p[k] = Clamp8(p[k] + (c[k] - p[k]) * op);
    }
  return Ok();
}

bool PolygonFillImage(const ImageView& im, const DPoint* pts, int n, int colour, double opacity) {
  if (!im.Valid() || !ValidPoly(pts, n) || !std::isfinite(opacity)) return Fail();
  const double op = im.bpp == 1 ? 1.0 : std::clamp(opacity, 0.0, 1.0);
  FillPolygon(pts, n, im.w, im.h, [&](int y, int a, int b) {
    for (int x = a; x <= b; ++x) Plot(im, x, y, colour, op);
  });
  return Ok();
}

bool PolygonFill1Bit(uint8_t* px, int32_t w, int32_t h, int32_t row, const DPoint* pts, int n, int colour) {
  if (!Valid1(px, w, h, row) || !ValidPoly(pts, n)) return Fail();
  FillPolygon(pts, n, w, h, [&](int y, int a, int b) {
    for (int x = a; x <= b; ++x) SetBit(px, w, h, row, x, y, colour);
  });
  return Ok();
}

bool FloodFillImage(const ImageView& im, int x, int y, int colour, int tolerance) {
  if (!im.Valid() || im.bpp < 3 || x < 0 || y < 0 || x >= im.w || y >= im.h || tolerance < 0) return Fail();
  const uint8_t* s = im.Row(y) + int64_t(x) * im.bpp;
  const int seed[3] = {s[0], s[1], s[2]};
  std::vector<uint8_t> seen(size_t(im.w) * im.h, 0);
  std::vector<std::pair<int, int>> stack{{x, y}};
  auto near = [&](int px, int py) {
    const uint8_t* p = im.Row(py) + int64_t(px) * im.bpp;
    int d = 0;
    for (int k = 0; k < 3; ++k) d += (p[k] - seed[k]) * (p[k] - seed[k]);
    return d <= tolerance;
  };
  std::vector<std::pair<int, int>> fill;
  while (!stack.empty()) {
    auto [cx, cy] = stack.back();
    stack.pop_back();
    if (cx < 0 || cy < 0 || cx >= im.w || cy >= im.h) continue;
    uint8_t& v = seen[size_t(cy) * im.w + cx];
    if (v || !near(cx, cy)) continue;
    v = 1;
    fill.emplace_back(cx, cy);
    stack.insert(stack.end(), {{cx + 1, cy}, {cx - 1, cy}, {cx, cy + 1}, {cx, cy - 1}});
  }
  // Painted after the search so that the colour itself never joins the region.
  for (auto [fx, fy] : fill) Plot(im, fx, fy, colour, 1.0);
  return Ok();
}

// --- compositing ----------------------------------------------------------------------------

int FindClosestColor(PaletteEntries pal, int colors, int r, int g, int b) {
  if (!pal || colors <= 0) return 0;
  int best = 0, bd = 1 << 30;
  for (int i = 0; i < std::min(colors, 256); ++i) {
    const int d = (pal[i][2] - r) * (pal[i][2] - r) + (pal[i][1] - g) * (pal[i][1] - g) + (pal[i][0] - b) * (pal[i][0] - b);
    if (d < bd) { bd = d; best = i; }
  }
  return best;
}

bool OverlayImage(const ImageView& dst, const ConstView& src, int x, int y, double opacity, int mode) {
  if (!dst.Valid() || !src.Valid() || !std::isfinite(opacity) || !(src.bpp == dst.bpp || (src.bpp == 3 && dst.bpp == 4)))
    return Fail();
  int sx0, sy0, cw, ch;
  if (!ClipPlace(dst.w, dst.h, src.w, src.h, x, y, sx0, sy0, cw, ch)) return Ok();
  const double op = std::clamp(opacity, 0.0, 1.0);
  const int n = src.bpp;  // bytes laid per pixel (alpha too when both have it)
  for (int j = 0; j < ch; ++j) {
    const uint8_t* s = src.Row(sy0 + j) + int64_t(sx0) * src.bpp;
    uint8_t* d = dst.Row(std::max(0, y) + j) + int64_t(std::max(0, x)) * dst.bpp;
    for (int i = 0; i < cw; ++i, s += src.bpp, d += dst.bpp)
      for (int c = 0; c < n; ++c) {
        const int v = (dst.bpp == 1 || c == 3) ? s[c] : Blend(mode, d[c], s[c]);
        d[c] = op >= 1 ? uint8_t(v) : Clamp8(d[c] + (v - d[c]) * op);
      }
  }
  return Ok();
}

bool OverlayRGBOnRGBA(const ImageView& dst, const ConstView& src, int x, int y, double opacity) {
  if (!dst.Valid() || !src.Valid() || dst.bpp != 4 || src.bpp != 3 || !std::isfinite(opacity)) return Fail();
  int sx0, sy0, cw, ch;
  if (!ClipPlace(dst.w, dst.h, src.w, src.h, x, y, sx0, sy0, cw, ch)) return Ok();
  const double op = std::clamp(opacity, 0.0, 1.0);
  for (int j = 0; j < ch; ++j) {
    const uint8_t* s = src.Row(sy0 + j) + int64_t(sx0) * 3;
    uint8_t* d = dst.Row(std::max(0, y) + j) + int64_t(std::max(0, x)) * 4;
    for (int i = 0; i < cw; ++i, s += 3, d += 4)
      for (int c = 0; c < 3; ++c) d[c] = op >= 1 ? s[c] : Clamp8(d[c] + (s[c] - d[c]) * op);
  }
  return Ok();
}

bool Overlay8Bit(const ImageView& dst, int dst_colors, PaletteEntries dst_pal, const ConstView& src,
                 PaletteEntries src_pal, int x, int y, double opacity) {
  if (!dst.Valid() || !src.Valid() || dst.bpp != 1 || src.bpp != 1 || !dst_pal || !src_pal || dst_colors <= 0 ||
      !std::isfinite(opacity))
    return Fail();
  int sx0, sy0, cw, ch;
  if (!ClipPlace(dst.w, dst.h, src.w, src.h, x, y, sx0, sy0, cw, ch)) return Ok();
  const double op = std::clamp(opacity, 0.0, 1.0);
  for (int j = 0; j < ch; ++j) {
    const uint8_t* s = src.Row(sy0 + j) + sx0;
    uint8_t* d = dst.Row(std::max(0, y) + j) + std::max(0, x);
    for (int i = 0; i < cw; ++i) {
      const uint8_t* sc = src_pal[s[i]];
      const uint8_t* dc = dst_pal[std::min<int>(d[i], dst_colors - 1)];
      const int r = Clamp8(dc[2] + (sc[2] - dc[2]) * op), g = Clamp8(dc[1] + (sc[1] - dc[1]) * op),
                b = Clamp8(dc[0] + (sc[0] - dc[0]) * op);
      d[i] = uint8_t(FindClosestColor(dst_pal, dst_colors, r, g, b));
    }
  }
  return Ok();
}

bool Overlay1Bit(uint8_t* dst, int32_t dw, int32_t dh, int32_t drow, const uint8_t* src, int32_t sw, int32_t sh,
                 int32_t srow, int x, int y) {
  if (!Valid1(dst, dw, dh, drow) || !src || sw <= 0 || sh <= 0 || srow < (sw + 7) / 8) return Fail();
  int sx0, sy0, cw, ch;
  if (!ClipPlace(dw, dh, sw, sh, x, y, sx0, sy0, cw, ch)) return Ok();
  for (int j = 0; j < ch; ++j)
    for (int i = 0; i < cw; ++i) {
      const int sx = sx0 + i, sy = sy0 + j;
      const int bit = (src[int64_t(sy) * srow + sx / 8] >> (7 - sx % 8)) & 1;
      SetBit(dst, dw, dh, drow, std::max(0, x) + i, std::max(0, y) + j, bit);
    }
  return Ok();
}

bool OverlayImage8BitAlphaOnRGB(const ImageView& dst, const ConstView& src, PaletteEntries src_pal, int x, int y) {
  if (!dst.Valid() || !src.Valid() || dst.bpp != 3 || src.bpp != 1 || !src_pal) return Fail();
  int sx0, sy0, cw, ch;
  if (!ClipPlace(dst.w, dst.h, src.w, src.h, x, y, sx0, sy0, cw, ch)) return Ok();
  for (int j = 0; j < ch; ++j) {
    const uint8_t* s = src.Row(sy0 + j) + sx0;
    uint8_t* d = dst.Row(std::max(0, y) + j) + int64_t(std::max(0, x)) * 3;
    for (int i = 0; i < cw; ++i, d += 3) {
      const int a = s[i];
      const uint8_t* c = src_pal[a];
      const int rgb[3] = {c[2], c[1], c[0]};
      for (int k = 0; k < 3; ++k) d[k] = uint8_t((d[k] * (255 - a) + rgb[k] * a + 127) / 255);
    }
  }
  return Ok();
}

bool AlphaBlendRGBA(const ImageView& dst, const ConstView& src, int x, int y, double opacity, int mode) {
  if (!dst.Valid() || !src.Valid() || src.bpp != 4 || dst.bpp < 3 || !std::isfinite(opacity)) return Fail();
  int sx0, sy0, cw, ch;
  if (!ClipPlace(dst.w, dst.h, src.w, src.h, x, y, sx0, sy0, cw, ch)) return Ok();
  const double op = std::clamp(opacity, 0.0, 1.0);
  for (int j = 0; j < ch; ++j) {
    const uint8_t* s = src.Row(sy0 + j) + int64_t(sx0) * 4;
    uint8_t* d = dst.Row(std::max(0, y) + j) + int64_t(std::max(0, x)) * dst.bpp;
    for (int i = 0; i < cw; ++i, s += 4, d += dst.bpp) {
      const double a = s[3] / 255.0 * op;
      if (mode == 1 && dst.bpp == 4) {
        const double da = d[3] / 255.0, oa = a + da * (1 - a);
        for (int c = 0; c < 3; ++c) d[c] = oa > 0 ? Clamp8((s[c] * a + d[c] * da * (1 - a)) / oa) : 0;
        d[3] = Clamp8(oa * 255.0);
      } else {
        for (int c = 0; c < 3; ++c) d[c] = Clamp8(d[c] + (s[c] - d[c]) * a);
      }
    }
  }
  return Ok();
}

bool AlphaBlendRGB(const ImageView& dst, const ConstView& src, const ConstView& alpha, int x, int y,
                   double opacity) {
  if (!dst.Valid() || !src.Valid() || !alpha.Valid() || dst.bpp != 3 || src.bpp < 3 || alpha.bpp != 1 ||
      alpha.w != src.w || alpha.h != src.h || !std::isfinite(opacity))
    return Fail();
  int sx0, sy0, cw, ch;
  if (!ClipPlace(dst.w, dst.h, src.w, src.h, x, y, sx0, sy0, cw, ch)) return Ok();
  const double op = std::clamp(opacity, 0.0, 1.0);
  for (int j = 0; j < ch; ++j) {
    const uint8_t* s = src.Row(sy0 + j) + int64_t(sx0) * src.bpp;
    const uint8_t* m = alpha.Row(sy0 + j) + sx0;
    uint8_t* d = dst.Row(std::max(0, y) + j) + int64_t(std::max(0, x)) * 3;
    for (int i = 0; i < cw; ++i, s += src.bpp, d += 3) {
      const double a = m[i] / 255.0 * op;
      for (int c = 0; c < 3; ++c) d[c] = Clamp8(d[c] + (s[c] - d[c]) * a);
    }
  }
  return Ok();
}

bool AlphaBlendColor(const ImageView& dst, const ConstView& alpha, Colorref colour, int x, int y) {
  if (!dst.Valid() || !alpha.Valid() || dst.bpp < 3 || alpha.bpp != 1) return Fail();
  int sx0, sy0, cw, ch;
  if (!ClipPlace(dst.w, dst.h, alpha.w, alpha.h, x, y, sx0, sy0, cw, ch)) return Ok();
  const int col[3] = {int(colour & 255), int((colour >> 8) & 255), int((colour >> 16) & 255)};
  for (int j = 0; j < ch; ++j) {
    const uint8_t* m = alpha.Row(sy0 + j) + sx0;
    uint8_t* d = dst.Row(std::max(0, y) + j) + int64_t(std::max(0, x)) * dst.bpp;
    for (int i = 0; i < cw; ++i, d += dst.bpp)
      for (int c = 0; c < 3; ++c) d[c] = uint8_t((d[c] * (255 - m[i]) + col[c] * m[i] + 127) / 255);
  }
  return Ok();
}

}  // namespace wyl::img
