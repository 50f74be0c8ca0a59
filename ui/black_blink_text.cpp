#include "ui/black_blink_text.h"

#include "platform/gui/dc.h"
#include "platform/gui/metrics.h"
#include "ui/kit_window.h"
#include "ui/mem_dc2.h"

namespace wyl::ui {

bool CBlackBlinkText::CreateOverControl(Window* parent, Window* placeholder) {
  return CreateOverPlaceholder(*this, parent, placeholder);
}

void CBlackBlinkText::SetBlinkText(std::string_view text) {
  m_strBlink = text;
  if (IsCreated()) Invalidate();
}

void CBlackBlinkText::SetStaticText(std::string_view text) {
  m_strStatic = text;
  if (IsCreated()) Invalidate();
}

void CBlackBlinkText::SetBlinking(bool on) {
  if (!IsCreated()) return;
  if (on) {
    SetTimer(0, 500);
    m_bBlinking = 1;
    m_nPhase = 1;  // the lit phase shows at once
  } else {
    KillTimer(0);
    m_bBlinking = 0;
    m_nPhase = 0;
  }
  Invalidate();
}

void CBlackBlinkText::OnTimer(int) {
  if (IsCreated() && IsWindowVisible()) {
    m_nPhase = !m_nPhase;
    Invalidate();
  }
}

void CBlackBlinkText::OnPaint(Dc& target) {
  const Rect r = GetClientRect();
  CMemDC2 mem(target, r);
  Dc& dc = mem.dc();
  dc.SelectFont(Metrics::SystemFont(SystemFontKind::Menu));
  dc.SetBkMode(BkMode::Transparent);
  const unsigned fmt = dt::kSingleLine | dt::kCenter | dt::kVCenter | dt::kNoPrefix;
  if (!m_bBlinking) {
    dc.FillSolidRect(r, m_crStaticBack);
    dc.SetTextColor(m_crStaticText);
    dc.DrawText(m_strStatic, r, fmt);
  } else if (m_nPhase) {
    dc.FillSolidRect(r, m_crBlinkBack);
    dc.SetTextColor(m_crBlinkText);
    dc.DrawText(m_strBlink, r, fmt);
  } else {
    dc.FillSolidRect(r, m_crDark);
  }
}

}  // namespace wyl::ui
