// The effect list: rows of a thumbnail and a name, filtered by the search
// text, drawn in the dark look.
#include "effects_bridge/windows/effect_list_wnd.h"

#include <algorithm>
#include <cctype>

#include "platform/core/text.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/dc.h"
#include "platform/gui/metrics.h"
#include "ui/black_palette.h"

namespace wyl {

namespace {

constexpr int kThumbWidth = 44;
constexpr int kScrollBarWidth = 6;

}  // namespace

bool CEffectListWnd::Create(const Rect& rect, Window* parent) {
  return Window::Create(parent, rect, kControlId, {}, ws::kChild | ws::kVisible | ws::kTabStop);
}

bool CEffectListWnd::CreateOver(Window* parent, Window* placeholder) {
  if (!parent || !placeholder || !placeholder->IsCreated()) return false;
  const Rect r = parent->ScreenToClient(placeholder->GetWindowRect());
  placeholder->ShowWindow(false);
  return Create(r, parent);
}

void CEffectListWnd::RemoveAll() {
  m_arrItems.clear();
  m_strSearch.clear();
  m_nSelected = -1;
  m_nScroll = 0;
  Refilter();
}

int CEffectListWnd::AddItem(const std::string& name, const std::string& info, const std::string& path,
                            const CQuickBitmap* thumbnail, int mark) {
  Item it;
  it.name = name;
  it.info = info;
  it.path = path;
  it.mark = mark;
  if (thumbnail && thumbnail->IsValid()) {
    it.thumbnail = std::make_shared<CQuickBitmap>();
    it.thumbnail->CopyFrom(*thumbnail);
  }
  m_arrItems.push_back(std::move(it));
  Refilter();
  return int(m_arrItems.size()) - 1;
}

void CEffectListWnd::SetThumbnail(int item, const CQuickBitmap& thumbnail) {
  if (item < 0 || item >= GetCount() || !thumbnail.IsValid()) return;
  auto t = std::make_shared<CQuickBitmap>();
  t->CopyFrom(thumbnail);
  m_arrItems[size_t(item)].thumbnail = std::move(t);
  if (IsCreated()) Invalidate();
}

void CEffectListWnd::SetSearchText(const std::string& text) {
  m_strSearch = text;
  m_nScroll = 0;
  Refilter();
}

void CEffectListWnd::Refilter() {
  m_arrShown.clear();
  const std::string w = ToLowerAscii(m_strSearch);
  for (size_t i = 0; i < m_arrItems.size(); ++i) {
    const Item& it = m_arrItems[i];
    if (w.empty() || ToLowerAscii(it.name).find(w) != std::string::npos || ToLowerAscii(it.info).find(w) != std::string::npos ||
        ToLowerAscii(it.path).find(w) != std::string::npos) {
      m_arrShown.push_back(int(i));
    }
  }
  ClampScroll();
  if (IsCreated()) Invalidate();
}

int CEffectListWnd::GetShownItem(int row) const {
  return row >= 0 && row < GetShownCount() ? m_arrShown[size_t(row)] : -1;
}

int CEffectListWnd::FindPath(const std::string& path) const {
  for (size_t i = 0; i < m_arrItems.size(); ++i)
    if (m_arrItems[i].path == path) return int(i);
  return -1;
}

void CEffectListWnd::SetCurSel(int item) {
  m_nSelected = item >= 0 && item < GetCount() ? item : -1;
  const auto it = std::find(m_arrShown.begin(), m_arrShown.end(), m_nSelected);
  if (it != m_arrShown.end() && IsCreated()) {
    const int top = int(it - m_arrShown.begin()) * kRowHeight;
    const int h = GetClientRect().Height();
    if (top < m_nScroll) m_nScroll = top;
    if (top + kRowHeight > m_nScroll + h) m_nScroll = top + kRowHeight - h;
    ClampScroll();
  }
  if (IsCreated()) Invalidate();
}

void CEffectListWnd::ChooseItem(int item) {
  if (item < 0 || item >= GetCount()) return;
  SetCurSel(item);
  if (Window* p = GetParent()) p->SendScroll(Orientation::Horizontal, kChosenCode, item, this);
}

Rect CEffectListWnd::GetRowRect(int row) const {
  const Rect rc = GetClientRect();
  const int top = row * kRowHeight - m_nScroll;
  return Rect(rc.left, top, rc.right - kScrollBarWidth, top + kRowHeight);
}

int CEffectListWnd::MaxScroll() const {
  const int h = IsCreated() ? GetClientRect().Height() : 0;
  return std::max(0, GetShownCount() * kRowHeight - h);
}

void CEffectListWnd::ClampScroll() { m_nScroll = std::clamp(m_nScroll, 0, MaxScroll()); }

void CEffectListWnd::OnPaint(Dc& target) {
  const Rect rc = GetClientRect();
  Bitmap buf(std::max(1, rc.Width()), std::max(1, rc.Height()));
  {
    Dc dc(buf);
    dc.FillSolidRect(rc, RGB(30, 30, 31));
    Font f = Metrics::SystemFont(SystemFontKind::Menu);
    f.height = -12;
    dc.SelectFont(f);
    dc.SetBkMode(BkMode::Transparent);
    const bool enabled = IsWindowEnabled();
    for (int row = 0; row < GetShownCount(); ++row) {
      const Rect r = GetRowRect(row);
      if (r.bottom <= 0 || r.top >= rc.bottom) continue;
      const int index = m_arrShown[size_t(row)];
      const Item& it = m_arrItems[size_t(index)];
      const bool sel = index == m_nSelected;
      dc.FillSolidRect(Rect(r.left, r.top, r.right, r.bottom - 1), sel ? ui::kActive : ui::kBack);
      dc.FillSolidRect(Rect(r.left, r.bottom - 1, r.right, r.bottom), ui::kRaised);
      const Rect thumb(r.left + 3, r.top + 2, r.left + 3 + kThumbWidth, r.bottom - 3);
      if (it.thumbnail && it.thumbnail->IsValid()) {
        const CQuickBitmap& t = *it.thumbnail;
        dc.DrawBottomUpRows(t.GetData(), t.Width(), t.Height(), t.Width() * 4, thumb, Rect(0, 0, t.Width(), t.Height()));
      } else {
        dc.FillSolidRect(thumb, ui::kLine);
      }
      dc.FrameRect(thumb, RGB(16, 16, 16));
      Rect text(thumb.right + 6, r.top, r.right - 12, r.bottom - 1);
      dc.SetTextColor(!enabled ? RGB(110, 110, 110) : sel ? RGB(255, 255, 255) : ui::kText);
      dc.DrawText(it.name, text, dt::kLeft | dt::kVCenter | dt::kSingleLine | dt::kEndEllipsis | dt::kNoPrefix);
      if (it.mark) {  // a small tag: amber for a modified stock effect, green for the user's own
        const Colorref c = it.mark == 1 ? RGB(224, 160, 60) : RGB(90, 190, 110);
        dc.FillSolidRect(Rect(r.right - 9, r.top + 11, r.right - 3, r.top + 17), c);
      }
    }
    if (GetShownCount() == 0) {
      dc.SetTextColor(RGB(130, 130, 130));
      dc.DrawText("No effects", rc, dt::kCenter | dt::kVCenter | dt::kSingleLine);
    }
    // The scroll position as a thin bar on the right.
    const Rect track(rc.right - kScrollBarWidth, rc.top, rc.right, rc.bottom);
    dc.FillSolidRect(track, RGB(30, 30, 31));
    const int total = GetShownCount() * kRowHeight;
    if (total > rc.Height() && rc.Height() > 0) {
      const int len = std::max(12, rc.Height() * rc.Height() / total);
      const int top = (rc.Height() - len) * m_nScroll / std::max(1, MaxScroll());
      dc.FillSolidRect(Rect(track.left + 1, top, track.right - 1, top + len), RGB(90, 90, 92));
    }
    dc.FrameRect(rc, ui::kLine);
  }
  target.DrawBitmap(buf, Point(0, 0));
}

void CEffectListWnd::OnLButtonDown(unsigned, Point pt) {
  SetFocus();
  const int row = (pt.y + m_nScroll) / kRowHeight;
  const int item = GetShownItem(row);
  if (item >= 0) ChooseItem(item);
}

bool CEffectListWnd::OnMouseWheel(unsigned, int delta, Point) {
  m_nScroll -= delta / 120 * kRowHeight;
  ClampScroll();
  Invalidate();
  return true;
}

void CEffectListWnd::OnKeyDown(int vk, bool, unsigned) {
  const auto it = std::find(m_arrShown.begin(), m_arrShown.end(), m_nSelected);
  int row = it == m_arrShown.end() ? -1 : int(it - m_arrShown.begin());
  if (vk == vk::kDown) ++row;
  else if (vk == vk::kUp) --row;
  else return;
  row = std::clamp(row, 0, GetShownCount() - 1);
  ChooseItem(GetShownItem(row));
}

}  // namespace wyl
