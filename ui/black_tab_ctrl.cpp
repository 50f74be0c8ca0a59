#include "ui/black_tab_ctrl.h"

#include <algorithm>

#include "platform/gui/bitmap.h"
#include "platform/gui/dc.h"
#include "platform/gui/metrics.h"
#include "ui/black_palette.h"
#include "ui/mem_dc2.h"

namespace wyl::ui {

bool CBlackTabCtrl::OnCreate() {
  SetFont(Metrics::SystemFont(SystemFontKind::Menu));
  Layout();
  return Control::OnCreate();
}

void CBlackTabCtrl::Layout() {
  // Tabs side by side from x = 2, each its text's width plus 8 pixels a side.
  Bitmap scratch(1, 1);
  Dc dc(scratch);
  dc.SelectFont(GetFont());
  int x = 2;
  for (Tab& t : m_tabs) {
    const int w = dc.GetTextExtent(t.text).cx + 16;
    t.rect = Rect(x, 2, x + w, 2 + kTabHeight);
    x += w;
  }
}

int CBlackTabCtrl::InsertItem(int index, std::string_view text) {
  if (index < 0 || index > GetItemCount()) index = GetItemCount();
  m_tabs.insert(m_tabs.begin() + index, Tab{std::string(text), {}});
  if (m_nCurSel < 0) m_nCurSel = 0;
  else if (m_nCurSel >= index && GetItemCount() > 1) ++m_nCurSel;
  Layout();
  if (IsCreated()) Invalidate();
  return index;
}

bool CBlackTabCtrl::DeleteItem(int index) {
  if (index < 0 || index >= GetItemCount()) return false;
  m_tabs.erase(m_tabs.begin() + index);
  if (m_nCurSel >= GetItemCount()) m_nCurSel = GetItemCount() - 1;
  Layout();
  if (IsCreated()) Invalidate();
  return true;
}

void CBlackTabCtrl::DeleteAllItems() {
  m_tabs.clear();
  m_nCurSel = -1;
  if (IsCreated()) Invalidate();
}

std::string CBlackTabCtrl::GetItemText(int index) const {
  return index >= 0 && index < GetItemCount() ? m_tabs[size_t(index)].text : std::string();
}

Rect CBlackTabCtrl::GetItemRect(int index) const {
  return index >= 0 && index < GetItemCount() ? m_tabs[size_t(index)].rect : Rect();
}

int CBlackTabCtrl::HitTest(Point pt) const {
  for (int i = 0; i < GetItemCount(); ++i)
    if (m_tabs[size_t(i)].rect.PtInRect(pt)) return i;
  return -1;
}

int CBlackTabCtrl::GetLeftmostVisibleTab() const {
  int answer = 0, left = 100000, bottom = 0;
  for (int i = 0; i + 1 < GetItemCount(); ++i) {
    const Rect& r = m_tabs[size_t(i)].rect;
    if (r.left > 0 && r.left <= left && r.bottom > bottom) answer = i, left = r.left, bottom = r.bottom;
  }
  return answer;
}

Rect CBlackTabCtrl::GetPageRect() const {
  Rect r = GetClientRect();
  r.top = GetItemCount() ? m_tabs[0].rect.bottom : 2 + kTabHeight;
  return r;
}

void CBlackTabCtrl::Notify() {
  if (Window* p = GetParent()) p->Send(msg::kNotify, GetDlgCtrlID(), TCN_SELCHANGE);
}

int CBlackTabCtrl::SetCurSel(int index) {
  const int old = m_nCurSel;
  if (index < 0 || index >= GetItemCount()) return -1;
  m_nCurSel = index;
  if (IsCreated()) RedrawWindow();
  // A change by the program tells the parent as a click does.
  Notify();
  return old;
}

void CBlackTabCtrl::DrawItem(Dc& dc, int index, const Rect& r, bool selected) {
  dc.SelectFont(GetFont());
  dc.SetBkMode(BkMode::Transparent);
  dc.SetTextColor(selected ? kWhite : kText);
  Rect t = r;
  t.OffsetRect(1, 4);
  dc.DrawText(GetItemText(index), t, dt::kCenter | dt::kTop | dt::kSingleLine | dt::kNoPrefix);
}

void CBlackTabCtrl::DrawTabOutline(Dc& dc, Rect r, unsigned flags) {
  r.bottom -= 1;
  if (r.left <= 0) return;
  CSmartPen pen(dc, kLine);
  dc.MoveTo(Point(r.left, r.bottom));
  dc.LineTo(Point(r.left, r.top + 2));
  dc.LineTo(Point(r.left + 2, r.top));
  dc.LineTo(Point(r.right - 2, r.top));
  dc.LineTo(Point(r.right, r.top + 2));
  dc.LineTo(Point(r.right, r.bottom + ((flags & 2) ? 1 : 0)));
}

void CBlackTabCtrl::OnPaint(Dc& target) {
  const Rect rc = GetClientRect();
  CMemDC2 mem(target, rc);
  Dc& dc = mem.dc();
  dc.FillSolidRect(rc, kBack);
  const Rect page = GetPageRect();
  Rect S = GetItemRect(m_nCurSel);
  if (m_nCurSel >= 0) {
    if (m_nCurSel != GetLeftmostVisibleTab()) S.left -= 3;
    if (HitTest(Point(S.right + 5, S.bottom - 4)) >= 0) S.right += 3;
    S.top -= 2;
  } else {
    S = Rect(-1, page.top - kTabHeight, -1, page.top);
  }
  {
    CSmartPen pen(dc, kLine);
    dc.Line(Point(rc.left, S.bottom - 1), Point(rc.right, S.bottom - 1));
    // The page frame, with a gap in its top line under the selected tab.
    const int y = S.bottom - 1;
    dc.Line(Point(page.left, page.bottom - 1), Point(page.left, y));
    dc.Line(Point(page.right - 2, y), Point(page.right - 2, page.bottom - 2));
    dc.Line(Point(page.right - 2, page.bottom - 2), Point(page.left, page.bottom - 2));
    dc.Line(Point(page.right - 1, y), Point(page.right - 1, page.bottom - 1));
    dc.Line(Point(page.right - 1, page.bottom - 1), Point(page.left - 1, page.bottom - 1));
  }
  for (int i = 0; i < GetItemCount(); ++i) {
    if (i == m_nCurSel) continue;
    Rect r = m_tabs[size_t(i)].rect;
    r.DeflateRect(1, 0);
    dc.FillSolidRect(Rect(r.left, r.top, r.right, r.bottom - 1), kBand);
    DrawItem(dc, i, r, false);
    DrawTabOutline(dc, r, 0);
  }
  if (m_nCurSel >= 0 && S.left > 0) {
    dc.FillSolidRect(S, kBack);  // covers the baseline: the tab opens into the page
    DrawItem(dc, m_nCurSel, S, true);
    DrawTabOutline(dc, S, 3);
    if (m_bFocus) {
      Rect f = S;
      f.DeflateRect(3, 0);
      f.top += 3;
      f.bottom -= 2;
      dc.DrawFocusRect(f);
    }
  }
}

void CBlackTabCtrl::OnLButtonDown(unsigned keys, Point pt) {
  SetFocus();
  const int hit = HitTest(pt);
  if (hit >= 0 && hit != m_nCurSel) {
    if (Window* p = GetParent()) p->Send(msg::kNotify, GetDlgCtrlID(), TCN_SELCHANGING);
    SetCurSel(hit);
  }
}

void CBlackTabCtrl::OnKeyDown(int key, bool repeat, unsigned keys) {
  if (key == vk::kLeft && m_nCurSel > 0) SetCurSel(m_nCurSel - 1);
  else if (key == vk::kRight && m_nCurSel + 1 < GetItemCount()) SetCurSel(m_nCurSel + 1);
  else Control::OnKeyDown(key, repeat, keys);
}

void CBlackTabCtrl::OnSetFocus() {
  Control::OnSetFocus();
  m_bFocus = true;
  Invalidate();
}

void CBlackTabCtrl::OnKillFocus() {
  Control::OnKillFocus();
  m_bFocus = false;
  Invalidate();
}

}  // namespace wyl::ui
