#include "ui/head_static.h"

#include <algorithm>
#include <cstdlib>

#include "platform/gui/metrics.h"
#include "ui/black_dlg.h"
#include "ui/mem_dc2.h"

namespace wyl::ui {

CHeadStatic::CHeadStatic() = default;

CHeadStatic::~CHeadStatic() {
  if (m_pRoll) {
    m_pRoll->DestroyWindow();
    delete m_pRoll;
  }
}

int CHeadStatic::GetAlignVariant() const {
  const uint32_t s = GetStyle();
  if (s & ws::kCenter) return 1;
  if (s & ws::kRight) return 2;
  return 0;
}

Colorref CHeadStatic::BarColor() const {
  switch (GetAlignVariant()) {
    case 1: return RGB(110, 58, 58);
    case 2: return RGB(48, 82, 122);
    default: return m_crFill;
  }
}

void CHeadStatic::SetEnabled(int flag) {
  m_nEnabled = flag;
  if (IsCreated()) Invalidate();
}

void CHeadStatic::OnPaint(Dc& dc) {
  Font f = Metrics::SystemFont(SystemFontKind::Menu);
  f.height = -10;
  f.weight = FW_BOLD;
  const Rect rc = GetClientRect();
  dc.FillSolidRect(rc, BarColor());
  dc.SelectFont(f);
  dc.SetTextColor(m_nEnabled ? RGB(212, 212, 212) : RGB(133, 133, 133));
  dc.SetBkMode(BkMode::Transparent);
  dc.DrawText(GetWindowText(), rc, dt::kCenter | dt::kVCenter | dt::kSingleLine);
}

void CHeadStatic::AttachRoll(int id, int anchorIsLastInside, CBlackDlg* owner) {
  if (m_pRoll || !owner || !IsCreated()) return;
  Window* anchor = owner->GetControl(id);
  if (!anchor) return;
  const Rect rc = GetClientRect();
  m_pRoll = new CHeadStaticRoll;
  if (!m_pRoll->CreateRoll(Rect(0, 0, rc.Height(), rc.Height()), this, owner)) {
    delete m_pRoll;
    m_pRoll = nullptr;
    return;
  }
  if (anchorIsLastInside) m_pRoll->SetLastInside(id);
  else m_pRoll->SetFirstBelow(id);
}

bool CHeadStaticRoll::CreateRoll(const Rect& r, Window* parent, CBlackDlg* owner) {
  m_pOwner = owner;
  if (!Create(parent, r, 123456, {}, ws::kChild | ws::kVisible)) return false;
  ShowWindow(true);
  return true;
}

void CHeadStaticRoll::SetLastInside(int id) {
  m_pAnchor = m_pOwner ? m_pOwner->GetControl(id) : nullptr;
  m_bAnchorBelow = 0;
  CollectControls();
}

void CHeadStaticRoll::SetFirstBelow(int id) {
  m_pAnchor = m_pOwner ? m_pOwner->GetControl(id) : nullptr;
  m_bAnchorBelow = 1;
  CollectControls();
}

void CHeadStaticRoll::CollectControls() {
  m_inside.clear();
  m_below.clear();
  if (!m_pOwner || !m_pAnchor || !m_pAnchor->IsCreated()) return;
  Rect button = m_pOwner->ScreenToClient(GetWindowRect());
  button.bottom -= 2;
  Rect section = m_pOwner->ScreenToClient(m_pAnchor->GetWindowRect());
  section.bottom = m_bAnchorBelow ? section.top - 4 : section.bottom + 2;
  section.top = button.bottom;
  button.left = section.left;
  button.right = section.right;
  m_rcButton = button;
  m_rcSection = section;
  for (Window* w : m_pOwner->GetChildren()) {
    if (!w->IsWindowVisible()) continue;
    const Rect r = w->GetRectInParent();
    if (r.top > section.top && r.bottom < section.bottom) m_inside.push_back(w);
    else if (r.top > section.bottom) m_below.push_back(w);
  }
}

void CHeadStaticRoll::Collapse() {
  const int shift = Shift();
  for (Window* w : m_inside) w->ShowWindow(false);
  for (Window* w : m_below) {
    Rect r = w->GetRectInParent();
    r.OffsetRect(0, -shift);
    w->MoveWindow(r, true);
  }
  if (m_pOwner) m_pOwner->Invalidate();
  for (Window* w : m_below) w->Invalidate();
}

void CHeadStaticRoll::Expand() {
  const int shift = Shift();
  for (Window* w : m_inside) w->ShowWindow(true);
  for (Window* w : m_below) {
    Rect r = w->GetRectInParent();
    r.OffsetRect(0, shift);
    w->MoveWindow(r, true);
  }
  if (m_pOwner) m_pOwner->Invalidate();
  for (Window* w : m_inside) w->Invalidate();
  for (Window* w : m_below) w->Invalidate();
}

void CHeadStaticRoll::OnPaint(Dc& dc) {
  const Rect rc = GetClientRect();
  dc.FillSolidRect(rc, m_bPressed ? RGB(17, 119, 187) : RGB(51, 51, 58));
  const int cx = (rc.left + rc.right) / 2, cy = (rc.top + rc.bottom) / 2;
  CSmartPen pen(dc, RGB(212, 212, 212));
  dc.Line({cx - 2, cy}, {cx + 3, cy});
  if (m_bCollapsed) dc.Line({cx, cy - 2}, {cx, cy + 3});
}

void CHeadStaticRoll::OnLButtonDown(unsigned, Point) {
  m_bPressed = 1;
  SetCapture();
  Invalidate();
}

void CHeadStaticRoll::OnLButtonUp(unsigned, Point) {
  ReleaseCapture();
  m_bPressed = 0;
  m_bCollapsed = !m_bCollapsed;
  if (m_bCollapsed) Collapse();
  else Expand();
  Invalidate();
}

CHelpStatic::CHelpStatic() {
  m_Scroller.m_bPaintIdle = 1;
  // The box is dark: so is its scroll bar.
  m_Scroller.m_crTrack = m_Scroller.m_crFlat = RGB(45, 45, 48);
  m_Scroller.m_crThumb = RGB(90, 90, 90);
  m_Scroller.m_crHot = RGB(110, 110, 110);
  m_Scroller.m_crDrag = RGB(130, 130, 130);
}

void CHelpStatic::OnPaint(Dc& target) {
  CMemDC2 mem(target, GetClientRect());
  Dc& dc = mem.dc();
  const Rect item = GetClientRect();
  dc.FillSolidRect(item, m_crBack);
  Font f = Metrics::SystemFont(SystemFontKind::Menu);
  const int h = std::abs(f.height);
  f.height = -h;
  f.weight = FW_NORMAL;
  dc.SelectFont(f);
  dc.SetTextColor(RGB(212, 212, 212));
  dc.SetBkMode(BkMode::Transparent);
  Rect text(item.left + h, item.top + h / 2, item.right - h, item.bottom - h / 2);
  Rect calc(0, 0, text.Width() - m_Scroller.GetWidth(), 0);
  const int th = dc.DrawText(m_strText, calc, dt::kCalcRect | dt::kWordBreak);
  text.top += m_Scroller.m_nOffset;
  text.right = item.right - h - m_Scroller.GetWidth();
  text.bottom = text.top + std::max(th, item.Height());
  dc.DrawText(m_strText, text, dt::kWordBreak);
  m_Scroller.SetSizes(item.Height(), th + h);
  m_Scroller.Draw(dc, item.top, item.right);
}

void CHelpStatic::OnLButtonDown(unsigned, Point pt) {
  SetCapture();
  if (m_Scroller.OnLButtonDown(pt)) Invalidate();
}

void CHelpStatic::OnMouseMove(unsigned, Point pt) {
  if (m_Scroller.OnMouseMove(pt)) Invalidate();
}

void CHelpStatic::OnLButtonUp(unsigned, Point pt) {
  ReleaseCapture();
  m_Scroller.OnLButtonUp(pt);
}

bool CHelpStatic::OnMouseWheel(unsigned, int delta, Point) {
  if (delta != 0) {
    m_Scroller.OnMouseWheel(delta, 10);
    Invalidate();
  }
  return true;
}

}  // namespace wyl::ui
