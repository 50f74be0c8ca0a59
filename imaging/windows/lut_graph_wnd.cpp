#include "imaging/windows/lut_graph_wnd.h"

#include <algorithm>

#include "imaging/windows/quick_bitmap_draw.h"
#include "platform/gui/dc.h"
#include "ui/mem_dc2.h"

namespace wyl {

CLUTGraphWnd::CLUTGraphWnd() = default;
CLUTGraphWnd::~CLUTGraphWnd() { m_Back.Free(); }

bool CLUTGraphWnd::Create(const Rect& r, Window* parent) {
  if (!Window::Create(parent, r, kWindowId, {}, ws::kChild | ws::kVisible)) return false;
  m_Back.Create(r.Width(), r.Height());
  FillBackground();
  ShowWindow(true);
  return true;
}

void CLUTGraphWnd::FillBackground() {
  if (!m_Back.IsValid()) return;
  const int w = m_Back.Width(), h = m_Back.Height();
  const int cell = w / 8;
  uint8_t* p = m_Back.GetData();
  // Bands are counted from the buffer's first pixel: the first band of rows
  // and of columns is `cell` wide, every later one cell + 1.
  int row_count = 0, row_phase = 0;
  for (int y = 0; y < h; ++y) {
    if (++row_count > cell) row_phase ^= 1, row_count = 0;
    int count = 0, phase = row_phase;
    for (int x = 0; x < w; ++x, p += 4) {
      if (++count > cell) phase ^= 1, count = 0;
      const uint8_t g = phase ? 42 : 48;
      p[0] = p[1] = p[2] = g;
    }
  }
}

void CLUTGraphWnd::UseBlackBackground() {
  m_crMono = RGB(255, 255, 255);
  m_crBackground = RGB(0, 0, 0);
}

void CLUTGraphWnd::OnPaint(Dc& target) {
  const Rect rc = GetClientRect();
  ui::CMemDC2 mem(target, rc);
  Dc& dc = mem.dc();
  const int w = rc.Width(), h = rc.Height();
  dc.FillSolidRect(rc, m_crBackground);
  if (m_Back.IsValid()) qbdraw::Draw(m_Back, dc, 0, 0);
  if (w > 0) {
    const double sx = 255.0 / w, sy = h / 255.0;
    const Pen old = dc.GetPen();
    auto curve = [&](auto* table, Colorref own) {
      if (!table) return;
      dc.SelectPen(Pen(PenStyle::Solid, 1, m_bMonochrome ? m_crMono : own));
      dc.MoveTo(Point(0, h));
      for (int x = 0; x < w; ++x) {
        const int index = std::min(255, int(x * sx));
        const double value = double(table[index]);
        dc.LineTo(Point(x, int(h - value * sy)));
      }
    };
    curve(m_pSingle, m_crBlue);
    curve(m_pRed, m_crRed);
    curve(m_pGreen, m_crGreen);
    curve(m_pBlue, m_crBlue);
    dc.SelectPen(old);
  }
  dc.FrameRect(rc, RGB(0, 0, 0));
}

}  // namespace wyl
