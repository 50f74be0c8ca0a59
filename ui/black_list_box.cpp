#include "ui/black_list_box.h"

#include <algorithm>

#include "platform/gui/dc.h"
#include "ui/black_palette.h"
#include "ui/mem_dc2.h"

namespace wyl::ui {

CBlackListBox::~CBlackListBox() = default;

bool CBlackListBox::OnCreate() {
  m_scroll.m_bHorizontal = 0;
  return Control::OnCreate();
}

int CBlackListBox::GetRowsPerPage() const {
  const int h = m_nItemHeight > 0 ? m_nItemHeight : 13;
  return std::max(1, (GetClientRect().Height() - 2) / h);
}

int CBlackListBox::AddString(std::string_view text) { return InsertString(-1, text); }

int CBlackListBox::InsertString(int index, std::string_view text) {
  if (index < 0 || index > GetCount()) index = GetCount();
  m_items.insert(m_items.begin() + index, Item{std::string(text), 0});
  if (m_nCurSel >= index) ++m_nCurSel;
  UpdateScrollBar();
  if (IsCreated()) Invalidate();
  return index;
}

int CBlackListBox::DeleteString(int index) {
  if (index < 0 || index >= GetCount()) return -1;
  m_items.erase(m_items.begin() + index);
  if (m_nCurSel == index) m_nCurSel = -1;
  else if (m_nCurSel > index) --m_nCurSel;
  ScrollTo(m_nTop);
  UpdateScrollBar();
  if (IsCreated()) Invalidate();
  return GetCount();
}

void CBlackListBox::ResetContent() {
  m_items.clear();
  m_nCurSel = -1;
  m_nTop = 0;
  UpdateScrollBar();
  if (IsCreated()) Invalidate();
}

int CBlackListBox::SetCurSel(int index) {
  if (index < -1 || index >= GetCount()) index = -1;
  m_nCurSel = index;
  if (index >= 0) {
    const int rows = GetRowsPerPage();
    if (index < m_nTop) ScrollTo(index);
    else if (index >= m_nTop + rows) ScrollTo(index - rows + 1);
  }
  FollowTop();
  if (IsCreated()) Invalidate();
  return index;
}

std::string CBlackListBox::GetText(int index) const {
  return index >= 0 && index < GetCount() ? m_items[size_t(index)].text : std::string();
}

int CBlackListBox::FindStringExact(std::string_view text) const {
  for (int i = 0; i < GetCount(); ++i)
    if (m_items[size_t(i)].text == text) return i;
  return -1;
}

void CBlackListBox::SetItemData(int index, intptr_t data) {
  if (index >= 0 && index < GetCount()) m_items[size_t(index)].data = data;
}
intptr_t CBlackListBox::GetItemData(int index) const {
  return index >= 0 && index < GetCount() ? m_items[size_t(index)].data : 0;
}

void CBlackListBox::SetItemHeight(int h) {
  m_nItemHeight = std::max(1, h);
  UpdateScrollBar();
  if (IsCreated()) Invalidate();
}

void CBlackListBox::ScrollTo(int top) {
  const int limit = GetCount() - GetRowsPerPage();
  m_nTop = std::max(0, std::min(top, limit));
}

void CBlackListBox::SetTopIndex(int index) {
  ScrollTo(index);
  FollowTop();
  if (IsCreated()) Invalidate();
}

int CBlackListBox::ItemFromPoint(Point pt) const {
  if (pt.y < 1) return -1;
  const int i = m_nTop + (pt.y - 1) / m_nItemHeight;
  return i < GetCount() ? i : -1;
}

void CBlackListBox::UpdateScrollBar() {
  if (!IsCreated()) return;
  const int count = GetCount(), rows = GetRowsPerPage();
  const Rect rc = GetClientRect();
  if (rows < count) {
    m_scroll.Place(Rect(rc.right - 14, rc.top, rc.right, rc.bottom), this);
    m_scroll.SetScrollInfo(0, count - 1, rows, m_nTop, true);
    m_scroll.ShowWindow(true);
  } else if (m_scroll.IsCreated()) {
    m_scroll.ShowWindow(false);
  }
}

void CBlackListBox::FollowTop() {
  if (m_scroll.IsCreated() && m_scroll.IsWindowVisible() && m_scroll.GetScrollPos() != m_nTop) {
    m_scroll.SetScrollPos(m_nTop);
    m_scroll.Invalidate(false);
  }
}

void CBlackListBox::OnSize(int cx, int cy) {
  Control::OnSize(cx, cy);
  ScrollTo(m_nTop);
  UpdateScrollBar();
}

void CBlackListBox::OnPaint(Dc& target) {
  const Rect rc = GetClientRect();
  CMemDC2 mem(target, rc);
  Dc& dc = mem.dc();
  dc.FillSolidRect(rc, kBack);
  dc.SelectFont(GetFont());
  const bool en = IsWindowEnabled();
  const int right = (m_scroll.IsCreated() && m_scroll.IsWindowVisible()) ? rc.right - 14 : rc.right - 1;
  for (int i = m_nTop, y = 1; i < GetCount() && y < rc.bottom - 1; ++i, y += m_nItemHeight) {
    const Rect row(1, y, right, std::min(y + m_nItemHeight, rc.bottom - 1));
    if (m_drawRow) {
      m_drawRow(dc, i, row, i == m_nCurSel);
      continue;
    }
    Colorref text = en ? kText : kTextDisabled;
    if (i == m_nCurSel) {
      dc.FillSolidRect(row, en ? (HasFocus() ? kActive : RGB(51, 51, 58)) : kRaised);
      if (en) text = kWhite;
    } else if (i == m_nHot && en) {
      dc.FillSolidRect(row, kRaised);
    }
    dc.SetTextColor(text);
    dc.DrawText(m_items[size_t(i)].text, Rect(row.left + 4, row.top, row.right - 2, row.bottom),
                dt::kSingleLine | dt::kVCenter | dt::kLeft | dt::kNoPrefix | dt::kEndEllipsis);
  }
  dc.FrameRect(rc, kLine);
}

void CBlackListBox::SelectByUser(int index) {
  if (index < 0 || index >= GetCount()) return;
  const bool changed = index != m_nCurSel;
  SetCurSel(index);
  if (changed) NotifyParent(LBN_SELCHANGE);
}

void CBlackListBox::OnLButtonDown(unsigned keys, Point pt) {
  SetFocus();
  SelectByUser(ItemFromPoint(pt));
}

void CBlackListBox::OnLButtonDblClk(unsigned keys, Point pt) {
  const int i = ItemFromPoint(pt);
  if (i >= 0) NotifyParent(LBN_DBLCLK);
}

void CBlackListBox::OnMouseMove(unsigned keys, Point pt) {
  const int hot = ItemFromPoint(pt);
  if (hot != m_nHot) {
    m_nHot = hot;
    Invalidate();
  }
}

void CBlackListBox::OnMouseLeave() {
  if (m_nHot != -1) {
    m_nHot = -1;
    Invalidate();
  }
}

void CBlackListBox::OnKeyDown(int key, bool repeat, unsigned keys) {
  const int rows = GetRowsPerPage(), n = GetCount();
  if (n == 0) return Control::OnKeyDown(key, repeat, keys);
  int sel = m_nCurSel < 0 ? 0 : m_nCurSel;
  switch (key) {
    case vk::kUp: sel = m_nCurSel < 0 ? 0 : sel - 1; break;
    case vk::kDown: sel = m_nCurSel < 0 ? 0 : sel + 1; break;
    case vk::kPrior: sel -= rows; break;
    case vk::kNext: sel += rows; break;
    case vk::kHome: sel = 0; break;
    case vk::kEnd: sel = n - 1; break;
    default: Control::OnKeyDown(key, repeat, keys); return;
  }
  SelectByUser(std::clamp(sel, 0, n - 1));
}

bool CBlackListBox::OnMouseWheel(unsigned keys, int delta, Point screen) {
  if (!m_scroll.IsCreated() || !m_scroll.IsWindowVisible()) return false;
  // A reversed direction drops what was left of the other one.
  if ((delta > 0) != (m_nWheelRemainder > 0) && m_nWheelRemainder != 0) m_nWheelRemainder = 0;
  m_nWheelRemainder += delta;
  const int notches = m_nWheelRemainder / 120;
  if (notches == 0) return true;
  m_nWheelRemainder -= notches * 120;
  ScrollTo(m_nTop - 3 * notches);
  FollowTop();
  Invalidate();
  return true;
}

void CBlackListBox::OnScroll(Orientation o, int code, int pos, Window* sender) {
  if (sender != &m_scroll) return Control::OnScroll(o, code, pos, sender);
  const int t = m_nTop, r = GetRowsPerPage(), n = GetCount();
  int top;
  switch (code) {
    case SB_LINEUP: top = t - 1; break;
    case SB_LINEDOWN: top = t + 1; break;
    case SB_PAGEUP: top = t - r; break;
    case SB_PAGEDOWN: top = t + r; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: top = pos & 0xFFFF; break;
    case SB_TOP: top = 0; break;
    case SB_BOTTOM: top = n; break;
    default: return;
  }
  ScrollTo(top);
  FollowTop();
  Invalidate();
}

}  // namespace wyl::ui
