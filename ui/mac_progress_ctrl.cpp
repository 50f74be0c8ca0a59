#include "ui/mac_progress_ctrl.h"

#include <algorithm>
#include <cmath>

#include "platform/gui/dc.h"
#include "ui/black_palette.h"
#include "ui/mem_dc2.h"

namespace wyl::ui {
namespace {
Colorref Shift(Colorref c, int d) {
  auto ch = [d](int v) { return std::clamp(v + d, 0, 255); };
  return RGB(ch(GetRValue(c)), ch(GetGValue(c)), ch(GetBValue(c)));
}
}  // namespace

CMacProgressCtrl::CMacProgressCtrl() { MakeShades(); }

void CMacProgressCtrl::MakeShades() {
  m_crLight1 = Shift(m_crBar, 51);
  m_crLight2 = Shift(m_crLight1, 51);
  m_crDark1 = Shift(m_crBar, -51);
  m_crDark2 = Shift(m_crDark1, -51);
}

void CMacProgressCtrl::SetRange(int lower, int upper) {
  m_nLower = lower;
  m_nUpper = upper;
  if (IsCreated()) Invalidate();
}

void CMacProgressCtrl::SetPos(int pos) {
  m_nPos = pos;
  if (IsCreated()) Invalidate();
}

void CMacProgressCtrl::SetIndeterminate(bool on) {
  m_bIndeterminate = on;
  if (!IsCreated()) return;
  if (on) {
    m_nOffset = 0;
    RedrawWindow();
    SetTimer(kStripeTimer, 25);
  } else {
    KillTimer(kStripeTimer);
    RedrawWindow();
  }
}

void CMacProgressCtrl::SetBarColor(Colorref c) {
  m_crBar = c;
  MakeShades();
  if (IsCreated()) RedrawWindow();
}

void CMacProgressCtrl::OnPaint(Dc& target) {
  const Rect rc = GetClientRect();
  CMemDC2 mem(target, rc);
  Dc& dc = mem.dc();
  dc.FillSolidRect(rc, kLine);
  const int span = m_nUpper - m_nLower != 0 ? m_nUpper - m_nLower : 1;
  const bool vertical = (GetStyle() & ws::kVertical) != 0;
  if (m_bIndeterminate) {
    dc.FillSolidRect(rc, kActive);
    dc.Save();
    dc.IntersectClipRect(rc);
    if (vertical) DrawStripesV(dc, rc);
    else DrawStripesH(dc, rc);
    dc.Restore();
    return;
  }
  if (vertical) {
    const int top = rc.bottom - int(std::trunc(float(m_nPos - m_nLower) * float(rc.Height()) / float(span)));
    dc.FillSolidRect(Rect(rc.left, top, rc.right, rc.bottom), kActive);
  } else {
    const int right = int(std::trunc(float(m_nPos - m_nLower) * float(rc.Width()) / float(span)));
    dc.FillSolidRect(Rect(rc.left, rc.top, right, rc.bottom), kActive);
  }
}

void CMacProgressCtrl::DrawStripesH(Dc& dc, const Rect& r) {
  const struct {
    int o;
    Colorref c;
  } lines[] = {{19, m_crDark2}, {18, m_crDark1}, {10, m_crDark1}, {17, m_crBar}, {11, m_crBar},
               {16, m_crLight1}, {12, m_crLight1}, {15, m_crLight2}, {13, m_crLight2}};
  const int x0 = r.left + m_nOffset;
  const int count = r.Width() / 20 + 2;
  for (int k = 0; k < count; ++k) {
    const int g = x0 + 20 * k;
    for (auto& l : lines) {
      CSmartPen pen(dc, l.c);
      dc.Line(Point(g - l.o, r.top), Point(g - l.o + r.Height(), r.bottom));
    }
  }
}

void CMacProgressCtrl::DrawStripesV(Dc& dc, const Rect& r) {
  const struct {
    int o;
    Colorref c;
  } lines[] = {{9, m_crDark2}, {8, m_crDark1}, {0, m_crDark1}, {7, m_crBar}, {1, m_crBar},
               {6, m_crLight1}, {2, m_crLight1}, {5, m_crLight2}, {3, m_crLight2}};
  const int w = r.right - r.left + 1;
  int e = r.bottom - m_nOffset + 9 + w;
  const int count = r.Height() / 20 + 2;
  for (int k = 0; k < count; ++k, e -= 20) {
    for (auto& l : lines) {
      CSmartPen pen(dc, l.c);
      dc.Line(Point(r.left, e - w - l.o), Point(r.right + 1, e - l.o));
    }
  }
}

void CMacProgressCtrl::OnTimer(int id) {
  if (id != kStripeTimer) return;
  KillTimer(kStripeTimer);
  m_nOffset = (m_nOffset + 1) % 20;
  RedrawWindow();
  SetTimer(kStripeTimer, 25);
}

}  // namespace wyl::ui
