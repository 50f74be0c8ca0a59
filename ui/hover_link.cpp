#include "ui/hover_link.h"

#include "platform/gui/cursor.h"
#include "platform/gui/dc.h"

namespace wyl::ui {

bool CHoverLink::CreateLink(Window* parent, const Rect& rect, int id, const std::string& text) {
  if (!Create(parent, rect, id, {}, ws::kChild | ws::kVisible)) return false;
  if (m_strText.empty()) m_strText = text;
  SetCursor(Cursor::Stock::Hand);
  return true;
}

void CHoverLink::OnPaint(Dc& dc) {
  ++m_nRepaints;
  const Rect rc = GetClientRect();
  dc.FillSolidRect(rc, RGB(37, 37, 38));
  if (!m_bFonts) {
    m_fontNormal.face = "Segoe UI";
    m_fontNormal.height = -17;  // 17 pixels at 96 dots per inch
    m_fontNormal.weight = FW_BOLD;
    m_fontHover = m_fontNormal;
    m_fontHover.underline = true;
    m_bFonts = true;
  }
  dc.SelectFont(m_bHover ? m_fontHover : m_fontNormal);
  dc.SetBkMode(BkMode::Transparent);
  dc.SetTextColor(m_bHover ? RGB(255, 255, 255) : RGB(133, 133, 133));
  dc.DrawText(m_strText, rc, dt::kVCenter | dt::kSingleLine | dt::kNoClip);
}

void CHoverLink::OnMouseMove(unsigned keys, Point pt) {
  if (!IsWindowEnabled()) return;
  m_bTracking = 1;  // the layer reports the leave once the pointer goes
  if (!m_bHover) {
    m_bHover = 1;
    Invalidate();
  }
  Window::OnMouseMove(keys, pt);
}

void CHoverLink::OnMouseLeave() {
  m_bTracking = 0;
  if (m_bHover) {
    m_bHover = 0;
    Invalidate();
  }
}

void CHoverLink::OnLButtonUp(unsigned keys, Point pt) {
  if (GetParent() && IsWindowEnabled()) GetParent()->SendCommand(GetDlgCtrlID(), 0, this);
  Window::OnLButtonUp(keys, pt);
}

}  // namespace wyl::ui
