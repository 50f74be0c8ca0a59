#include "ui/drawn_scroll_bar.h"

#include <algorithm>

#include "platform/gui/metrics.h"

namespace wyl::ui {

CInlineScrollBar::CInlineScrollBar() : m_nWidth(Metrics::ScrollBarWidth()) {}

void CInlineScrollBar::Clamp() { m_nOffset = m_nRange >= 0 ? 0 : std::clamp(m_nOffset, m_nRange, 0); }

void CInlineScrollBar::SetSizes(int view, int content) {
  m_nView = view;
  m_nRange = view - content;
  Clamp();
}

int CInlineScrollBar::ThumbHeight() const { return std::max(m_nMinThumb, m_nView + m_nRange); }

void CInlineScrollBar::Draw(Dc& dc, int top, int right, int width) {
  const int w = width > 0 ? width : m_nWidth;
  m_rcBar = Rect(right - w, top, right, top + m_nView);
  if (w & 1) m_rcBar.left += 1;
  if (m_nRange >= 0) {
    m_rcThumb = Rect();
    if (m_bPaintIdle) dc.FillSolidRect(m_rcBar, m_crFlat);
    return;
  }
  dc.FillSolidRect(m_rcBar, m_crTrack);
  dc.FrameRect(m_rcBar, m_crThumb);
  const int T = ThumbHeight();
  const int t = top + int(double(-m_nOffset) / (-m_nRange) * (m_nView - T));
  m_rcThumb = Rect(m_rcBar.left, std::max(m_rcBar.top, t), m_rcBar.right, std::min(m_rcBar.bottom, t + T));
  const Rect shown(m_rcThumb.left + 2, m_rcThumb.top + 1, m_rcThumb.right - 2, m_rcThumb.bottom - 1);
  dc.FillSolidRect(shown, m_bDragging ? m_crDrag : (m_bHot ? m_crHot : m_crThumb));
}

void CInlineScrollBar::Follow(int y, int top) {
  const int h = m_rcBar.Height();
  const int T = std::max(m_nMinThumb, h + m_nRange);
  if (h - T <= 0) return;
  m_nOffset = int(double(y - T / 2 - top) / (h - T) * m_nRange);
  Clamp();
}

bool CInlineScrollBar::OnLButtonDown(Point p, int top) {
  m_bHot = m_bDragging = 0;
  m_nGrab = 0;
  if (m_nRange >= 0 || !m_rcBar.PtInRect(p)) return false;
  m_bHot = m_bDragging = 1;
  if (m_rcThumb.PtInRect(p)) {
    m_nGrab = (m_rcThumb.top + m_rcThumb.bottom) / 2 - p.y;
    return true;
  }
  Follow(p.y, top);
  return true;
}

int CInlineScrollBar::OnLButtonUp(Point) {
  m_bDragging = 0;
  return 0;
}

bool CInlineScrollBar::OnMouseMove(Point p, int top) {
  m_bHot = 0;
  if (!m_bDragging) {
    m_bHot = m_rcBar.PtInRect(p);
    return m_bHot != 0;
  }
  Follow(p.y + m_nGrab, top);
  return true;
}

int CInlineScrollBar::OnMouseWheel(int delta, int step) {
  if (delta > 0) m_nOffset += step;
  else if (delta < 0) m_nOffset -= step;
  Clamp();
  m_bHot = 1;
  return m_nOffset;
}

}  // namespace wyl::ui
