#include "ui/black_tab_ctrl.h"

#include <algorithm>

#include "platform/gui/bitmap.h"
#include "platform/gui/dc.h"
#include "platform/gui/metrics.h"
#include "ui/black_palette.h"
#include "ui/mem_dc2.h"
#include "ui/smooth_graphics.h"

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
  std::vector<int> widths;
  int total = 0;
  for (Tab& t : m_tabs) widths.push_back(dc.GetTextExtent(t.text).cx + 16), total += widths.back();
  // When the tabs do not fit, scroll arrows sit at the right of the tab row
  // (the standard place, moved 3 pixels right and 5 down and made smaller).
  const int W = IsCreated() ? GetClientRect().Width() : 0;
  if (W > 0 && total + 2 > W) {
    m_rcSpin = Rect(W - 30, 7, W - 2, 20);
  } else {
    m_rcSpin = Rect();
    m_nFirst = 0;
  }
  m_nFirst = std::clamp(m_nFirst, 0, std::max(0, GetItemCount() - 1));
  int x = 2;
  for (int i = 0; i < m_nFirst; ++i) x -= widths[size_t(i)];
  for (size_t i = 0; i < m_tabs.size(); ++i) {
    m_tabs[i].rect = Rect(x, 2, x + widths[i], 2 + kTabHeight);
    x += widths[i];
  }
}

void CBlackTabCtrl::OnSize(int cx, int cy) {
  Control::OnSize(cx, cy);
  Layout();
  Invalidate();
}

void CBlackTabCtrl::ScrollTabs(int step) {
  if (m_rcSpin.IsRectEmpty() || GetItemCount() == 0) return;
  if (step < 0 && m_nFirst > 0) --m_nFirst;
  else if (step > 0 && m_tabs.back().rect.right > m_rcSpin.left - 4) ++m_nFirst;
  else return;
  Layout();
  Invalidate();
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
  if (!m_rcSpin.IsRectEmpty() && pt.x >= m_rcSpin.left - 4) return -1;
  if (pt.x < 0) return -1;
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
  if (!m_rcSpin.IsRectEmpty() && r.right >= m_rcSpin.left) {
    // Under the arrows: left-aligned, cut before them.
    t.right = m_rcSpin.left - 5;
    t.left += (selected && index != GetLeftmostVisibleTab()) ? 7 : 4;
    dc.DrawText(GetItemText(index), t, dt::kLeft | dt::kTop | dt::kSingleLine | dt::kNoPrefix);
    return;
  }
  dc.DrawText(GetItemText(index), t, dt::kCenter | dt::kTop | dt::kSingleLine | dt::kNoPrefix);
}

void CBlackTabCtrl::DrawTabOutline(Dc& dc, Rect r, unsigned flags) {
  r.bottom -= 1;
  if (r.left <= 0) return;
  CSmartPen pen(dc, kLine);
  dc.MoveTo(Point(r.left, r.bottom));
  dc.LineTo(Point(r.left, r.top + 2));
  dc.LineTo(Point(r.left + 2, r.top));
  if (!m_rcSpin.IsRectEmpty() && r.right >= m_rcSpin.left) {
    // Torn at the arrows: a zigzag down the cut.
    const int x = m_rcSpin.left - 4, h = r.bottom - r.top;
    dc.LineTo(Point(x, r.top));
    int y = r.top + h / 5 + 2;
    const int steps[4][2] = {{1, 0}, {-1, h / 3}, {0, h / 5}, {1, h / 5}};
    for (int k = 0; k < 4; ++k) {
      if (k > 0) y += steps[k][1];
      if (y >= r.bottom) break;
      dc.LineTo(Point(x + steps[k][0], y));
    }
    dc.LineTo(Point(x + 1, r.bottom + (flags & 2)));
    return;
  }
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
  const bool spin = !m_rcSpin.IsRectEmpty();
  auto hidden = [&](const Rect& r) { return r.right <= 0 || (spin && r.left >= m_rcSpin.left - 4); };
  auto fill_right = [&](const Rect& r) { return spin && r.right >= m_rcSpin.left ? m_rcSpin.left - 3 : r.right; };
  for (int i = 0; i < GetItemCount(); ++i) {
    if (i == m_nCurSel) continue;
    Rect r = m_tabs[size_t(i)].rect;
    r.DeflateRect(1, 0);
    if (hidden(r)) continue;
    dc.FillSolidRect(Rect(r.left, r.top, fill_right(r), r.bottom - 1), kBand);
    DrawItem(dc, i, r, false);
    DrawTabOutline(dc, r, 0);
  }
  if (m_nCurSel >= 0 && S.left > 0 && !hidden(S)) {
    dc.FillSolidRect(Rect(S.left, S.top, fill_right(S), S.bottom), kBack);  // covers the baseline: the tab opens into the page
    DrawItem(dc, m_nCurSel, S, true);
    DrawTabOutline(dc, S, 3);
    if (m_bFocus) {
      Rect f = S;
      f.DeflateRect(3, 0);
      f.top += 3;
      f.bottom -= 2;
      if (spin && S.right >= m_rcSpin.left) f.right = m_rcSpin.left - 6;
      dc.DrawFocusRect(f);
    }
  }
  if (spin) {
    dc.FillSolidRect(Rect(m_rcSpin.left - 3, m_rcSpin.top - 7, m_rcSpin.right + 2, m_rcSpin.bottom), kBack);
    const int mid = (m_rcSpin.left + m_rcSpin.right) / 2;
    CSmoothGraphics g(dc);
    for (int k = 0; k < 2; ++k) {
      const Rect b = k == 0 ? Rect(m_rcSpin.left, m_rcSpin.top, mid, m_rcSpin.bottom)
                            : Rect(mid, m_rcSpin.top, m_rcSpin.right, m_rcSpin.bottom);
      const bool can = k == 0 ? m_nFirst > 0 : m_tabs.back().rect.right > m_rcSpin.left - 4;
      dc.FillSolidRect(b, kRaised);
      dc.FrameRect(b, kLine);
      Rect c = b;
      c.DeflateRect(3, 3);
      g.DrawChevron(c, k == 0 ? kChevronLeft : kChevronRight, can ? kText : kTextDisabled, 1.4f);
    }
  }
}

void CBlackTabCtrl::OnLButtonDown(unsigned keys, Point pt) {
  SetFocus();
  if (m_rcSpin.PtInRect(pt)) {
    ScrollTabs(pt.x < (m_rcSpin.left + m_rcSpin.right) / 2 ? -1 : 1);
    return;
  }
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
