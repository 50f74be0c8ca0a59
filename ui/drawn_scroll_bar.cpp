#include "ui/drawn_scroll_bar.h"

#include <algorithm>

#include "platform/gui/metrics.h"

namespace wyl::ui {

CDrawnScrollBar::CDrawnScrollBar() : m_nWidth(Metrics::ScrollBarWidth()) {}

void CDrawnScrollBar::Clamp() { m_nOffset = std::clamp(m_nOffset, MostNegative(), 0); }

void CDrawnScrollBar::SetSizes(int view, int content) {
  m_nView = view;
  m_nContent = content;
  Clamp();
}

int CDrawnScrollBar::ThumbLength() const { return std::max(m_nView + MostNegative(), m_nMinThumb); }

void CDrawnScrollBar::Draw(Dc& dc, int top, int right, int width) {
  int w = width <= 0 ? m_nWidth : width;
  if (w & 1) --w;  // an odd width loses its leftmost pixel
  m_rcBar = Rect(right - w, top, right, top + m_nView);
  const int neg = MostNegative();
  if (neg < 0) {
    dc.FillSolidRect(m_rcBar, m_crTrack);
    dc.FrameRect(m_rcBar, m_crThumb);
    const int len = ThumbLength();
    const int free_len = m_nView - len;
    const int t = top + int(double(m_nOffset) / neg * free_len);
    m_rcThumb = Rect(m_rcBar.left, t, m_rcBar.right, t + len);
    Rect shown(m_rcThumb.left + 2, m_rcThumb.top + 1, m_rcThumb.right - 2, m_rcThumb.bottom - 1);
    dc.FillSolidRect(shown, m_bDragging ? m_crDrag : (m_bHot ? m_crHot : m_crThumb));
  } else {
    m_rcThumb = Rect();
    if (m_bPaintIdle) dc.FillSolidRect(m_rcBar, m_crIdle);
  }
}

void CDrawnScrollBar::MoveTo(int y, int top) {
  const int neg = MostNegative();
  const int len = ThumbLength();
  const int free_len = m_nView - len;
  if (free_len <= 0) return;
  const int thumb_top = y - m_nGrab - top;
  m_nOffset = int(double(thumb_top) / free_len * neg);
  Clamp();
}

int CDrawnScrollBar::OnLButtonDown(Point p, int top) {
  if (MostNegative() >= 0 || !m_rcBar.PtInRect(p)) return 0;
  m_bDragging = 1;
  if (m_rcThumb.PtInRect(p)) {
    m_nGrab = p.y - m_rcThumb.top;
  } else {
    m_nGrab = ThumbLength() / 2;  // the thumb centres on the point
    MoveTo(p.y, top);
  }
  return 1;
}

int CDrawnScrollBar::OnLButtonUp(Point) {
  m_bDragging = 0;
  return 0;
}

int CDrawnScrollBar::OnMouseMove(Point p, int top) {
  if (m_bDragging) {
    MoveTo(p.y, top);
    return 1;
  }
  m_bHot = m_rcThumb.PtInRect(p) ? 1 : 0;
  return m_bHot;
}

int CDrawnScrollBar::OnMouseWheel(int delta, int step) {
  if (delta > 0) m_nOffset += step;
  else if (delta < 0) m_nOffset -= step;
  Clamp();
  m_bHot = 1;
  return m_nOffset;
}

}  // namespace wyl::ui
