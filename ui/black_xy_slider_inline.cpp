#include "ui/black_xy_slider_inline.h"

#include <algorithm>
#include <cmath>

#include "platform/gui/dc.h"

namespace wyl::ui {

namespace {
int Dist(double x0, double y0, double x1, double y1) { return int(std::hypot(x1 - x0, y1 - y0)); }
}  // namespace

void CBlackXYSliderInline::AddStop(unsigned x, unsigned y, Colorref c) {
  if (int(m_stops.size()) >= kMaxStops) return;
  m_stops.push_back({x, y, c});
}

void CBlackXYSliderInline::SetPosition(int x, int y) {
  m_nX = std::clamp(x, std::min(m_nMinX, m_nMaxX), std::max(m_nMinX, m_nMaxX));
  m_nY = std::clamp(y, std::min(m_nMinY, m_nMaxY), std::max(m_nMinY, m_nMaxY));
  Render();
}

void CBlackXYSliderInline::UpdateLightColor() {
  if (!m_bAutoLightColor) return;
  const int x = std::clamp(m_nX, 0, 255), y = std::clamp(m_nY, 0, 255);
  auto channel = [&](int sx, int sy) {
    const int d = Dist(x, y, sx, sy);
    return std::min(255, int(std::max(0.0, 1.0 - d / 255.0) * 255));
  };
  m_crLight = RGB(channel(0, 255), channel(127, 0), channel(255, 255));
}

void CBlackXYSliderInline::BuildColorMap() {
  m_map.clear();
  m_nMapW = m_nMapH = 0;
  if (m_stops.empty() || m_nPicW <= 0 || m_nPicH <= 0) return;
  m_nMapW = m_nPicW, m_nMapH = m_nPicH;
  m_map.resize(size_t(m_nMapW) * size_t(m_nMapH));
  std::vector<int> d(m_stops.size());
  for (int i = 0; i < m_nMapH; ++i) {
    for (int j = 0; j < m_nMapW; ++j) {
      const int px = int(double(j) / m_nMapW * 255), py = int(double(i) / m_nMapH * 255);
      int far = 0, sum = 0;
      for (size_t k = 0; k < m_stops.size(); ++k) {
        d[k] = Dist(px, py, m_stops[k].x, m_stops[k].y);
        far = std::max(far, d[k]);
        sum += d[k];
      }
      int c[3] = {GetRValue(m_crBase), GetGValue(m_crBase), GetBValue(m_crBase)};
      if (sum != 0) {
        for (size_t k = 0; k < m_stops.size(); ++k) {
          const double w = double(far - d[k]) / sum;
          const int s[3] = {GetRValue(m_stops[k].color), GetGValue(m_stops[k].color), GetBValue(m_stops[k].color)};
          for (int n = 0; n < 3; ++n) c[n] = int(c[n] + s[n] * w);
        }
      }
      m_map[size_t(i) * size_t(m_nMapW) + size_t(j)] =
          RGB(std::min(255, c[0]), std::min(255, c[1]), std::min(255, c[2]));
    }
  }
}

Colorref CBlackXYSliderInline::GetMapColor(int j, int i) const {
  if (m_map.empty() || j < 0 || i < 0 || j >= m_nMapW || i >= m_nMapH) return m_crBase;
  return m_map[size_t(i) * size_t(m_nMapW) + size_t(j)];
}

void CBlackXYSliderInline::Render() {
  if (!m_bShowPicture) return;
  UpdateLightColor();
  const int W = m_nWidth - 12, H = m_nHeight - 12;
  if (W <= 0 || H <= 0) {
    m_picture = Bitmap();
    m_nPicW = m_nPicH = 0;
    return;
  }
  if (W != m_nPicW || H != m_nPicH || m_picture.IsEmpty()) {
    m_nPicW = W, m_nPicH = H;
    m_picture.Create(W, H);
    BuildColorMap();
  }
  const int cx = W / 2, cy = H / 2;
  const double rx = m_bSphere ? cx - 10 : W, ry = m_bSphere ? cy - 10 : H;
  const double kSpan = 1.745329252;
  const double ax = ((m_nX - m_nMinX) / double(m_nMaxX - m_nMinX) - 0.5) * kSpan;
  const double ay = (0.5 - (m_nY - m_nMinY) / double(m_nMaxY - m_nMinY)) * kSpan;
  const double lx = std::sin(ax) * std::cos(ay), ly = -std::sin(ay), lz = std::cos(ax) * std::cos(ay);
  const bool map_ok = !m_map.empty() && m_nMapW == W && m_nMapH == H;
  const int light[3] = {GetRValue(m_crLight), GetGValue(m_crLight), GetBValue(m_crLight)};
  const int high[3] = {GetRValue(m_crHighlight), GetGValue(m_crHighlight), GetBValue(m_crHighlight)};
  bool row_parity = false;
  for (int i = 0; i < H; i += 2) {
    if (i % 10 == 0) row_parity = !row_parity;
    bool parity = row_parity;
    for (int j = 0; j < W; j += 2) {
      if (j % 10 == 0) parity = !parity;
      const double ny = (i - cy) / ry, nx = (j - cx) / rx;
      const double nz = std::sqrt(std::max(0.0, 1 - nx * nx - ny * ny));
      const Colorref surf = map_ok ? m_map[size_t(i) * size_t(W) + size_t(j)] : m_crBase;
      double sx = nx, sy = ny, sz = nz;
      if (m_bSphere) {
        sx = nx / 1.5, sy = ny / 1.5;
        sz = std::sqrt(std::max(0.0, 1 - sx * sx - sy * sy));
      }
      const double e_term = std::max(0.0, nx * lx + ny * ly + nz * lz);
      double d = std::max(0.0, 2 * (sx * lx + sy * ly + sz * lz) * sz - lz);
      const double d0 = d;
      for (int k = 0; k < 5; ++k) {
        d *= d0;
        if (d < 0.01) {
          d = 0;
          break;
        }
      }
      d = std::min(d, 2.0);
      const int g = int(d * m_dSpecular * 256), e = int(e_term * m_dDiffuse * 256);
      const int s[3] = {GetRValue(surf), GetGValue(surf), GetBValue(surf)};
      int c[3];
      for (int n = 0; n < 3; ++n) c[n] = std::min(255, (e * light[n] + g * high[n] + s[n] * 256) >> 8);
      if (!m_bSphere || !(nz > 0)) {
        const double f = parity ? 0.95 : 1.05;
        for (int n = 0; n < 3; ++n) c[n] = std::clamp(int(c[n] * f), 0, 255);
      }
      const uint32_t px = 0xFF000000u | (uint32_t(c[0]) << 16) | (uint32_t(c[1]) << 8) | uint32_t(c[2]);
      for (int bi = i; bi < std::min(i + 2, H); ++bi)
        for (int bj = j; bj < std::min(j + 2, W); ++bj) m_picture.SetPixel(bj, bi, px);
    }
  }
}

void CBlackXYSliderInline::Draw(Dc& dc, int left, int top, int width, int height) const {
  const Rect r(left, top, left + width, top + height);
  dc.FillSolidRect(r, RGB(37, 37, 38));
  dc.FrameRect(r, RGB(0, 0, 0));
  const Rect inner(r.left + 3, r.top + 3, r.right - 3, r.bottom - 3);
  if (m_bShowPicture && !m_picture.IsEmpty()) dc.DrawBitmap(m_picture, Point(left + 6, top + 6));
  if (!m_bSphere && m_bCrosshair) {
    const int fx = int((m_nX - m_nMinX) / double(m_nMaxX - m_nMinX) * inner.Width() + inner.left);
    const int fy = int((m_nY - m_nMinY) / double(m_nMaxY - m_nMinY) * inner.Height() + inner.top);
    const Colorref line = RGB(136, 35, 35);
    dc.FillSolidRect(Rect(fx, inner.top, fx + 1, inner.bottom), line);
    dc.FillSolidRect(Rect(inner.left, fy, inner.right, fy + 1), line);
    const Rect knob(fx - 4, fy - 4, fx + 5, fy + 5);
    dc.FillSolidRect(knob, RGB(214, 112, 112));
    dc.FrameRect(knob, RGB(0, 0, 0));
  }
}

}  // namespace wyl::ui
