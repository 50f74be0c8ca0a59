#include "engine/windows/black_xy_slider_inline.h"

#include <algorithm>
#include <cmath>

#include "platform/gui/dc.h"

namespace wyl::engine {

namespace {
int Dist(int x0, int y0, int x1, int y1) {
  const float dx = float(x0 - x1), dy = float(y0 - y1);
  return int(std::sqrt(dx * dx + dy * dy));
}
}  // namespace

void CBlackXYSliderInline::AddStop(unsigned x, unsigned y, Colorref c) {
  if (m_Stops.size() < size_t(kMaxStops)) m_Stops.push_back({x, y, c});
}

void CBlackXYSliderInline::SetPosition(int x, int y) {
  m_nX = std::clamp(x, std::min(m_nMinX, m_nMaxX), std::max(m_nMinX, m_nMaxX));
  m_nY = std::clamp(y, std::min(m_nMinY, m_nMaxY), std::max(m_nMinY, m_nMaxY));
  Render();
}

void CBlackXYSliderInline::BuildColorMap() {
  m_nMapW = m_Picture.Width();
  m_nMapH = m_Picture.Height();
  m_ColorMap.assign(size_t(m_nMapW) * m_nMapH * 3, 0);
  for (int i = 0; i < m_nMapH; ++i)
    for (int j = 0; j < m_nMapW; ++j) {
      const int px = int(float(j) / m_nMapW * 255), py = int(float(i) / m_nMapH * 255);
      int D = 0, S = 0;
      std::vector<int> d(m_Stops.size());
      for (size_t k = 0; k < m_Stops.size(); ++k) {
        d[k] = Dist(px, py, int(m_Stops[k].x), int(m_Stops[k].y));
        D = std::max(D, d[k]);
        S += d[k];
      }
      int c[3] = {GetRValue(m_crBase), GetGValue(m_crBase), GetBValue(m_crBase)};
      if (S > 0) {
        for (size_t k = 0; k < m_Stops.size(); ++k) {
          const float w = float(D - d[k]) / float(S);
          c[0] = int(c[0] + GetRValue(m_Stops[k].c) * w);
          c[1] = int(c[1] + GetGValue(m_Stops[k].c) * w);
          c[2] = int(c[2] + GetBValue(m_Stops[k].c) * w);
        }
      }
      uint8_t* p = &m_ColorMap[(size_t(i) * m_nMapW + j) * 3];
      for (int ch = 0; ch < 3; ++ch) p[ch] = uint8_t(std::min(255, c[ch]));
    }
}

void CBlackXYSliderInline::Render() {
  if (!m_bShowPicture) return;
  if (m_bAutoLight) {
    const int x = std::clamp(m_nX, 0, 255), y = std::clamp(m_nY, 0, 255);
    auto ch = [&](int tx, int ty) {
      const float v = (1 - float(Dist(x, y, tx, ty)) / 255) * 255;
      return int(std::min(255.0f, std::max(0.0f, v)));
    };
    m_crLight = RGB(ch(0, 255), ch(127, 0), ch(255, 255));
  }
  const int pw = m_nWidth - 12, ph = m_nHeight - 12;
  if (pw <= 0 || ph <= 0) {
    m_Picture.Reset();
    return;
  }
  if (m_Picture.Width() != pw || m_Picture.Height() != ph) {
    m_Picture.Create(pw, ph);
    if (!m_Stops.empty()) BuildColorMap();
  }
  const bool have_map = !m_ColorMap.empty() && m_nMapW == pw && m_nMapH == ph;
  const int cx = pw / 2, cy = ph / 2;
  const float rx = m_bSphere ? float(cx - 10) : float(pw), ry = m_bSphere ? float(cy - 10) : float(ph);
  const float ax = (float(m_nX - m_nMinX) / float(std::max(1, m_nMaxX - m_nMinX)) - 0.5f) * 1.745329252f;
  const float ay = (0.5f - float(m_nY - m_nMinY) / float(std::max(1, m_nMaxY - m_nMinY))) * 1.745329252f;
  const float lx = std::sin(ax) * std::cos(ay), ly = -std::sin(ay), lz = std::cos(ax) * std::cos(ay);
  for (int i = 0; i < ph; i += 2) {
    bool parity = (i / 10) % 2 != 0;
    for (int j = 0; j < pw; j += 2) {
      const bool cell = parity != ((j / 10) % 2 != 0);
      const float ny = (i - cy) / ry, nx = (j - cx) / rx;
      const float nz = std::sqrt(std::max(0.0f, 1 - nx * nx - ny * ny));
      int surface[3] = {GetRValue(m_crBase), GetGValue(m_crBase), GetBValue(m_crBase)};
      if (have_map) {
        const uint8_t* p = &m_ColorMap[(size_t(i) * pw + j) * 3];
        surface[0] = p[0], surface[1] = p[1], surface[2] = p[2];
      }
      float hx = nx, hy = ny, hz = nz;
      if (m_bSphere) {
        hx = nx / 1.5f;
        hy = ny / 1.5f;
        hz = std::sqrt(std::max(0.0f, 1 - hx * hx - hy * hy));
      }
      const float e_term = std::max(0.0f, nx * lx + ny * ly + nz * lz);
      const float base = std::max(0.0f, 2 * (hx * lx + hy * ly + hz * lz) * hz - lz);
      float h = base < 0.01f ? 0.0f : base;
      for (int k = 0; k < 5 && h > 0; ++k) {
        h *= base;
        if (h < 0.01f) h = 0;
      }
      h = std::min(h, 2.0f);
      const int g = int(h * float(m_dSpecular) * 256), e = int(e_term * float(m_dDiffuse) * 256);
      const Colorref lc = m_crLight, hc = m_crHighlight;
      int c[3] = {GetRValue(lc), GetGValue(lc), GetBValue(lc)};
      const int hcol[3] = {GetRValue(hc), GetGValue(hc), GetBValue(hc)};
      for (int ch = 0; ch < 3; ++ch) {
        c[ch] = (e * c[ch] + g * hcol[ch] + surface[ch] * 256) >> 8;
        if (c[ch] >= 256) c[ch] = 255;
        if (!(nz > 0) || !m_bSphere) c[ch] = std::clamp(int(c[ch] * (cell ? 0.95f : 1.05f)), 0, 255);
      }
      const uint32_t argb = 0xFF000000u | (uint32_t(c[0]) << 16) | (uint32_t(c[1]) << 8) | uint32_t(c[2]);
      for (int di = 0; di < 2 && i + di < ph; ++di)
        for (int dj = 0; dj < 2 && j + dj < pw; ++dj) m_Picture.SetPixel(j + dj, i + di, argb);
    }
  }
}

void CBlackXYSliderInline::Draw(Dc& dc, int left, int top, int width, int height) const {
  const Rect r(left, top, left + width, top + height);
  dc.FillSolidRect(r, kFrameBackground);
  dc.FrameRect(r, RGB(0, 0, 0));
  Rect inner = r;
  inner.DeflateRect(3, 3);
  if (m_bShowPicture && !m_Picture.IsEmpty()) dc.DrawBitmap(m_Picture, Point(left + 6, top + 6));
  if (!m_bSphere && m_bCrosshair) {
    const int fx = int(float(m_nX - m_nMinX) / float(std::max(1, m_nMaxX - m_nMinX)) * inner.Width()) + inner.left;
    const int fy = int(float(m_nY - m_nMinY) / float(std::max(1, m_nMaxY - m_nMinY)) * inner.Height()) + inner.top;
    dc.FillSolidRect(Rect(fx, inner.top, fx + 1, inner.bottom), RGB(136, 35, 35));
    dc.FillSolidRect(Rect(inner.left, fy, inner.right, fy + 1), RGB(136, 35, 35));
    const Rect knob(fx - 4, fy - 4, fx + 5, fy + 5);
    dc.FillSolidRect(knob, RGB(214, 112, 112));
    dc.FrameRect(knob, RGB(0, 0, 0));
  }
}

}  // namespace wyl::engine
