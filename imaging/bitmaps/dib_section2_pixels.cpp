// CDIBSection2 pixel operations: exchange with top-down red-first buffers,
// the alpha plane, fills and tints, single pixels, and the HSV helpers.
// Rows of the bitmap are bottom-up: picture row y is storage row h - 1 - y.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "imaging/dib_section2.h"

namespace wyl {

namespace {
inline uint8_t B(Colorref c) { return uint8_t((c >> 16) & 255); }
inline uint8_t G(Colorref c) { return uint8_t((c >> 8) & 255); }
inline uint8_t R(Colorref c) { return uint8_t(c & 255); }
}  // namespace

void CDIBSection2::SetFromRGB(const uint8_t* rgb, int w, int h, int keep_alpha) {
  if (!rgb || w <= 0 || h <= 0) return;
  if (IsEmpty() || w != m_nWidth || h != m_nHeight) Recreate(w, h);
  for (int y = 0; y < h; ++y) {
    const uint8_t* s = rgb + size_t(y) * w * 3;
    uint8_t* d = m_pBits + size_t(h - 1 - y) * w * 4;
    for (int x = 0; x < w; ++x, s += 3, d += 4) {
      d[0] = s[2]; d[1] = s[1]; d[2] = s[0];
      if (!keep_alpha) d[3] = 255;
    }
  }
}

void CDIBSection2::CreateFromRGB(const uint8_t* rgb, int w, int h) {
  if (!rgb || w <= 0 || h <= 0) return;
  Recreate(w, h);
  SetFromRGB(rgb, w, h, 0);
}

void CDIBSection2::SetFromRGBA(const uint8_t* rgba, int w, int h) {
  if (!rgba || w <= 0 || h <= 0) return;
  if (IsEmpty() || w != m_nWidth || h != m_nHeight) Recreate(w, h);
  for (int y = 0; y < h; ++y) {
    const uint8_t* s = rgba + size_t(y) * w * 4;
    uint8_t* d = m_pBits + size_t(h - 1 - y) * w * 4;
    for (int x = 0; x < w; ++x, s += 4, d += 4) { d[0] = s[2]; d[1] = s[1]; d[2] = s[0]; d[3] = s[3]; }
  }
}

void CDIBSection2::SetFromRGBAOnWhite(const uint8_t* rgba, int w, int h) {
  if (!rgba || w <= 0 || h <= 0) return;
  if (IsEmpty() || w != m_nWidth || h != m_nHeight || !m_pBits) Recreate(w, h);
  for (int y = 0; y < h; ++y) {
    const uint8_t* s = rgba + size_t(y) * w * 4;
    uint8_t* d = m_pBits + size_t(h - 1 - y) * w * 4;
    for (int x = 0; x < w; ++x, s += 4, d += 4) {
      const int a = s[3];
      for (int c = 0; c < 3; ++c) {
        const int v = s[2 - c];
        d[c] = a == 0 ? 255 : a == 255 ? uint8_t(v) : uint8_t((a * (v - 255) + 65025) / 255);
      }
      d[3] = 255;
    }
  }
}

void CDIBSection2::GetRGB(uint8_t* rgb, int row_width) const {
  if (!rgb || !m_pBits || row_width < m_nWidth) return;
  for (int y = 0; y < m_nHeight; ++y) {
    const uint8_t* s = m_pBits + size_t(m_nHeight - 1 - y) * m_nWidth * 4;
    uint8_t* d = rgb + size_t(y) * row_width * 3;
    for (int x = 0; x < m_nWidth; ++x, s += 4, d += 3) { d[0] = s[2]; d[1] = s[1]; d[2] = s[0]; }
  }
}

void CDIBSection2::GetRGBA(uint8_t* rgba) const {
  if (!rgba || m_nWidth <= 0 || m_nHeight <= 0 || !m_pBits) return;
  for (int y = 0; y < m_nHeight; ++y) {
    const uint8_t* s = m_pBits + size_t(m_nHeight - 1 - y) * m_nWidth * 4;
    uint8_t* d = rgba + size_t(y) * m_nWidth * 4;
    for (int x = 0; x < m_nWidth; ++x, s += 4, d += 4) { d[0] = s[2]; d[1] = s[1]; d[2] = s[0]; d[3] = s[3]; }
  }
}

void CDIBSection2::GetAlpha(uint8_t* plane, int stride) const {
  if (!plane || !m_pBits || stride < m_nWidth) return;
  for (int y = 0; y < m_nHeight; ++y) {
    const uint8_t* s = m_pBits + size_t(m_nHeight - 1 - y) * m_nWidth * 4;
    for (int x = 0; x < m_nWidth; ++x) plane[size_t(y) * stride + x] = s[x * 4 + 3];
  }
}

void CDIBSection2::CopyAlphaTo(uint8_t* plane, int w, int h) const {
  if (w == m_nWidth && h == m_nHeight) GetAlpha(plane, w);
}

void CDIBSection2::SetAlpha(uint8_t v) {
  if (IsEmpty() || !m_pBits) return;
  for (size_t i = 0, n = size_t(m_nWidth) * m_nHeight; i < n; ++i) m_pBits[i * 4 + 3] = v;
}

void CDIBSection2::InvertAlpha() {
  if (IsEmpty() || !m_pBits) return;
  for (size_t i = 0, n = size_t(m_nWidth) * m_nHeight; i < n; ++i) m_pBits[i * 4 + 3] = uint8_t(255 - m_pBits[i * 4 + 3]);
}

void CDIBSection2::SetAlphaFromGray(const uint8_t* plane, int w, int h) {
  if (IsEmpty() || !m_pBits || !plane || w <= 0 || h <= 0) return;
  // The plane's last row lies on the bitmap's bottom row; it is cut to the bitmap.
  for (int r = 0; r < std::min(h, m_nHeight); ++r)
    for (int x = 0; x < std::min(w, m_nWidth); ++x) m_pBits[(size_t(r) * m_nWidth + x) * 4 + 3] = plane[size_t(h - 1 - r) * w + x];
}

void CDIBSection2::SetAlphaFromGrayExact(const uint8_t* plane) { SetAlphaFromGray(plane, m_nWidth, m_nHeight); }

void CDIBSection2::SetAlphaFromRGB(const uint8_t* rgb, int w, int h, int invert) {
  if (IsEmpty() || !m_pBits || !rgb || w <= 0 || h <= 0) return;
  for (int r = 0; r < std::min(h, m_nHeight); ++r)
    for (int x = 0; x < std::min(w, m_nWidth); ++x) {
      const uint8_t v = rgb[(size_t(h - 1 - r) * w + x) * 3];
      m_pBits[(size_t(r) * m_nWidth + x) * 4 + 3] = invert ? uint8_t(255 - v) : v;
    }
}

void CDIBSection2::SetAlphaFromRGBExact(const uint8_t* rgb, int w, int h) {
  if (w == m_nWidth && h == m_nHeight) SetAlphaFromRGB(rgb, w, h, 0);
}

void CDIBSection2::Fill(Colorref c, int alpha) {
  if (IsEmpty() || !m_pBits) return;
  for (size_t i = 0, n = size_t(m_nWidth) * m_nHeight; i < n; ++i) {
    uint8_t* p = m_pBits + i * 4;
    p[0] = B(c); p[1] = G(c); p[2] = R(c);
    if (alpha != -1) p[3] = uint8_t(alpha);
  }
}

void CDIBSection2::FlattenOnColor(Colorref c) {
  if (IsEmpty() || !m_pBits) return;
  const int col[3] = {B(c), G(c), R(c)};
  for (size_t i = 0, n = size_t(m_nWidth) * m_nHeight; i < n; ++i) {
    uint8_t* p = m_pBits + i * 4;
    const int a = p[3];
    for (int k = 0; k < 3; ++k) p[k] = uint8_t((p[k] * a + (255 - a) * col[k]) >> 8);
  }
}

void CDIBSection2::TintFromGray(Colorref c) {
  if (IsEmpty() || !m_pBits) return;
  const int col[3] = {B(c), G(c), R(c)};
  for (size_t i = 0, n = size_t(m_nWidth) * m_nHeight; i < n; ++i) {
    uint8_t* p = m_pBits + i * 4;
    const int g = (p[0] + p[1] + p[2]) / 3 - 255;
    for (int k = 0; k < 3; ++k) p[k] = uint8_t(std::max(0, g + col[k]));
  }
}

void CDIBSection2::Difference(const CDIBSection2& o) {
  if (IsEmpty() || o.IsEmpty() || o.m_nWidth != m_nWidth || o.m_nHeight != m_nHeight) return;
  for (size_t i = 0, n = size_t(m_nWidth) * m_nHeight; i < n; ++i)
    for (int k = 0; k < 3; ++k) m_pBits[i * 4 + k] = uint8_t(std::abs(m_pBits[i * 4 + k] - o.m_pBits[i * 4 + k]));
}

int CDIBSection2::GetGrayAt(int x, int y) const {
  if (IsEmpty() || !m_pBits || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return 0;
  const uint8_t* p = m_pBits + (size_t(m_nHeight - 1 - y) * m_nWidth + x) * 4;
  return (p[0] + p[1] + p[2]) / 3;
}

void CDIBSection2::SetGrayAt(int x, int y, uint8_t v) { SetPixelAt(x, y, v, v, v); }

void CDIBSection2::SetPixelAt(int x, int y, uint8_t r, uint8_t g, uint8_t b) {
  if (IsEmpty() || !m_pBits || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return;
  uint8_t* p = m_pBits + (size_t(m_nHeight - 1 - y) * m_nWidth + x) * 4;
  p[0] = b; p[1] = g; p[2] = r;
}

void CDIBSection2::SetPixelValueAt(int x, int y, uint32_t v) {
  if (IsEmpty() || !m_pBits || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return;
  uint8_t* p = m_pBits + (size_t(m_nHeight - 1 - y) * m_nWidth + x) * 4;
  p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); p[2] = uint8_t(v >> 16); p[3] = uint8_t(v >> 24);
}

// c = s * v / 255 and m = v - c in doubles, each sector by the hue in
// degrees; the channels are truncated to bytes.
Colorref HsvToColor(int hue, int s, int v) {
  const double h = hue, c = double(s) * v / 255.0, m = v - c;
  double r, g, b;
  if (h <= 60 || h > 300) {
    r = v;
    if (h <= 60) { g = h / 60.0 * c + m; b = m; }
    else { g = m; b = m + (360.0 - h) / 60.0 * c; }
  } else if (h < 180) {
    g = v;
    if (h < 120) { r = m + (2.0 - h / 60.0) * c; b = m; }
    else { r = m; b = m + (h / 60.0 - 2.0) * c; }
  } else {
    b = v;
    if (h < 240) { r = m; g = m + (4.0 - h / 60.0) * c; }
    else { r = m + (h / 60.0 - 4.0) * c; g = m; }
  }
  auto byte = [](double x) { return uint8_t(std::clamp(int(x), 0, 255)); };
  return RGB(byte(r), byte(g), byte(b));
}

// Red wins ties for the largest channel; a negative hue gets 360 added and
// exactly 360 becomes 0.
void ColorToHsv(Colorref c, int& hue, int& s, int& v) {
  const int r = R(c), g = G(c), b = B(c), mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
  v = mx;
  if (d == 0) { hue = 0; s = 0; return; }
  s = int(double(d) / mx * 255.0);
  double h;
  if (mx == r) h = 60.0 * (double(g - b) / d);
  else if (mx == g) h = 60.0 * (double(b - r) / d + 2.0);
  else h = 60.0 * (double(r - g) / d + 4.0);
  if (h < 0) h += 360.0;
  if (h == 360.0) h = 0;
  hue = int(h);
}

}  // namespace wyl
