#include "ui/h_scroll_strip.h"

#include <algorithm>

#include "platform/gui/metrics.h"

namespace wyl::ui {

CHScrollStrip::CHScrollStrip() : m_nHeight(Metrics::ScrollBarWidth() & ~1) {}

void CHScrollStrip::SetExtent(int viewWidth, int contentWidth) {
  m_nView = viewWidth;
  m_nMinOffset = viewWidth - contentWidth;
  if (m_nOffset < m_nMinOffset) m_nOffset = m_nMinOffset;
  if (m_nOffset > 0) m_nOffset = 0;
}

int CHScrollStrip::ThumbLength() const { return std::max(m_nMinThumb, m_nView + m_nMinOffset); }

void CHScrollStrip::Draw(Dc& dc, int x, int b) {
  m_rcTrack = Rect(x, b - m_nHeight, x + m_nView, b);
  if (m_nHeight & 1) m_rcTrack.top += 1;
  if (m_nMinOffset < 0) {
    if (m_bFramed) {
      dc.FillSolidRect(m_rcTrack, m_crTrack);
      dc.FrameRect(m_rcTrack, m_crThumb);
    } else {
      dc.FillSolidRect(m_rcTrack, m_crPlain);
    }
    const int L = ThumbLength();
    const int left = std::max(m_rcTrack.left, x + int(double(m_nOffset) / m_nMinOffset * (m_nView - L)));
    m_rcThumb = Rect(left, m_rcTrack.top, std::min(m_rcTrack.right, left + L), m_rcTrack.bottom);
    if (m_bFramed) {
      const Rect shown(m_rcThumb.left + 2, m_rcThumb.top + 1, m_rcThumb.right - 2, m_rcThumb.bottom - 1);
      dc.FillSolidRect(shown, m_bDragging ? m_crDrag : (m_bHover ? m_crHover : m_crThumb));
    }
  } else {
    m_rcThumb = Rect();
    if (m_bShowIdle) dc.FillSolidRect(m_rcTrack, m_crPlain);
  }
}

void CHScrollStrip::Follow(int x) {
  const int L = ThumbLength(), W = m_rcTrack.Width();
  if (W - L <= 0) return;
  m_nOffset = std::clamp(int(double(x - L / 2) / (W - L) * m_nMinOffset), m_nMinOffset, 0);
}

bool CHScrollStrip::OnButtonDown(Point p) {
  m_bHover = m_bDragging = 0;
  m_nGrab = 0;
  if (m_nMinOffset >= 0 || !m_rcTrack.PtInRect(p)) return false;
  m_bHover = m_bDragging = 1;
  if (m_rcThumb.PtInRect(p)) m_nGrab = (m_rcThumb.left + m_rcThumb.right) / 2 - p.x;
  else Follow(p.x);
  return true;
}

bool CHScrollStrip::OnMouseMove(Point p) {
  m_bHover = 0;
  if (!m_bDragging) {
    m_bHover = m_rcTrack.PtInRect(p);
    return m_bHover != 0;
  }
  Follow(m_nGrab + p.x);
  return true;
}

}  // namespace wyl::ui
