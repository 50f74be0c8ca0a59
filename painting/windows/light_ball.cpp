#include "painting/windows/light_ball.h"

#include <algorithm>
#include <cmath>

#include "platform/gui/dc.h"

namespace wyl {

CLightBall::CLightBall() = default;
CLightBall::~CLightBall() { m_bitmap.FreeBits(); }

void CLightBall::SetActive(bool on) {
  m_bActive = on ? 1 : 0;
  if (IsCreated()) Render();
}

Colorref CLightBall::ShadePoint(double x, double y, double z) const {
  const double d = -0.6476 * x - 0.52906 * y + 0.54827 * z;
  const double s = std::max(0.0, 2 * d * z - 0.54827);
  // s to the 16th power, cut to 0 once it falls below 0.01.
  double e = s;
  for (int i = 0; i < 15; ++i) {
    e *= s;
    if (e < 0.01) {
      e = 0;
      break;
    }
    e = std::min(e, 2.0);
  }
  const int b = int(m_dAmbient * 128) & 0xFF;
  const int grey = std::min(255, int(b + std::max(0.0, d) * m_dDiffuse * 128 + e * m_dSpecular * 255));
  return RGB(grey, grey, grey);
}

void CLightBall::Render() {
  if (!IsCreated()) return;
  const Rect rc = GetClientRect();
  const int w = rc.Width(), h = rc.Height();
  if (w <= 0 || h <= 0) return;
  if (w != m_nWidth || h != m_nHeight || m_bitmap.GetBits() == nullptr) {
    m_bitmap.Recreate(w, h, 32);
    m_nWidth = w, m_nHeight = h;
  }
  const int cx = w / 2, cy = h / 2;
  // A control of 21 pixels or less has no room for the 10-pixel margin: the
  // ball then fills it.
  const int rx = std::max(1, cx - 10), ry = std::max(1, cy - 10);
  uint8_t* bits = m_bitmap.GetBits();
  for (int i = 0; i < h; ++i) {
    uint8_t* row = bits + size_t(h - 1 - i) * size_t(w) * 4;
    for (int j = 0; j < w; ++j) {
      const double xn = double(j - cx) / rx, yn = double(i - cy) / ry;
      const double z = std::sqrt(std::max(0.0, 1 - xn * xn - yn * yn));
      const Colorref g = ShadePoint(xn, yn, z);
      int red = GetRValue(g), green = GetGValue(g), blue = GetBValue(g);
      if (z <= 0) {
        const double f = ((i / 10 + j / 10) % 2 == 0) ? 1.3 : 1.08;
        red = int(red / f), green = int(green / f), blue = int(blue / f);
      }
      if (!m_bActive) {
        blue = (blue + 150) / 2;
        green = (green + 137) / 2;
        red = (red + 132) / 2;
      }
      uint8_t* p = row + size_t(j) * 4;
      p[0] = uint8_t(blue), p[1] = uint8_t(green), p[2] = uint8_t(red), p[3] = 255;
    }
  }
  Invalidate(true);
}

void CLightBall::OnPaint(Dc& dc) {
  if (m_bitmap.GetBits()) m_bitmap.Draw(dc, 0, 0);
}

void CLightBall::OnSize(int cx, int cy) {
  Control::OnSize(cx, cy);
  if (cx != m_nWidth || cy != m_nHeight) Render();
}

}  // namespace wyl
