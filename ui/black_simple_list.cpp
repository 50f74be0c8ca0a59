#include "ui/black_simple_list.h"

#include <algorithm>
#include <cctype>

#include "platform/core/archive.h"
#include "platform/gui/dc.h"
#include "platform/gui/resources.h"
#include "ui/mem_dc2.h"
#include "ui/smooth_graphics.h"

namespace wyl::ui {

namespace {
constexpr int kDragCursorId = 21809;
constexpr int kDeadZone = 5;
constexpr Colorref kBack = RGB(37, 37, 38), kHot = RGB(45, 45, 48), kSel = RGB(14, 99, 156);
constexpr Colorref kText = RGB(212, 212, 212), kGrey = RGB(133, 133, 133), kLine = RGB(60, 60, 60);

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

CBlackSimpleList::CBlackSimpleList() {
  m_hDragCursor = Resources::LoadCursor(kDragCursorId);
  if (m_hDragCursor.IsStock(Cursor::Stock::Arrow)) m_hDragCursor = Cursor(Cursor::Stock::SizeAll);
}

bool CBlackSimpleList::CreateOverControl(Window* dialog, Window* placeholder, int right) {
  if (!dialog || !placeholder || !placeholder->IsCreated()) return false;
  Rect r = dialog->ScreenToClient(placeholder->GetWindowRect());
  if (right > 0) r.right = right;
  const bool ok = Create(r, dialog);
  placeholder->ShowWindow(false);
  return ok;
}

bool CBlackSimpleList::Create(const Rect& r, Window* parent) {
  if (IsCreated()) {
    ShowWindow(true);
    return true;
  }
  if (!Window::Create(parent, r, kId, {}, ws::kChild | ws::kVisible)) return false;
  ShowWindow(true);
  return true;
}

// ---- Items --------------------------------------------------------------------------

void CBlackSimpleList::AddItem(const std::string& text, const std::string& key, int value, int mark) {
  if (std::find(m_arrKeys.begin(), m_arrKeys.end(), key) != m_arrKeys.end()) return;
  AddItemAlways(text, key, value, mark);
}

void CBlackSimpleList::AddItemAlways(const std::string& text, const std::string& key, int value, int mark) {
  m_arrTexts.push_back(text);
  m_arrKeys.push_back(key);
  m_arrValues.push_back(value);
  m_arrMarks.push_back(mark);
  if (IsCreated()) Invalidate();
}

void CBlackSimpleList::RemoveAt(int i) {
  if (i < 0 || i >= GetCount()) return;
  m_arrTexts.erase(m_arrTexts.begin() + i);
  m_arrKeys.erase(m_arrKeys.begin() + i);
  m_arrValues.erase(m_arrValues.begin() + i);
  m_arrMarks.erase(m_arrMarks.begin() + i);
  if (IsCreated()) Invalidate();
}

void CBlackSimpleList::RemoveAll() {
  m_arrTexts.clear(), m_arrKeys.clear(), m_arrValues.clear(), m_arrMarks.clear();
  if (IsCreated()) Invalidate();
}

std::string CBlackSimpleList::GetKey(int i) const {
  return i >= 0 && i < GetCount() ? m_arrKeys[size_t(i)] : std::string();
}

void CBlackSimpleList::GetKeys(std::vector<std::string>& out) const {
  out.insert(out.end(), m_arrKeys.begin(), m_arrKeys.end());
}

std::string CBlackSimpleList::GetSelectedText() const { return GetKey(m_nSel); }

void CBlackSimpleList::SetCurSel(int i) {
  if (i < 0 || i >= GetCount()) return;
  m_nSel = i;
  EnsureVisible();
}

bool CBlackSimpleList::SelectMatching(const std::string& text, const std::string& key, unsigned value) {
  auto find_in = [&](const std::vector<std::string>& v, const std::string& want) {
    const std::string w = Lower(want);
    for (int i = 0; i < GetCount(); ++i)
      if (Lower(v[size_t(i)]) == w) {
        SetCurSel(i);
        return true;
      }
    return false;
  };
  if (!text.empty() && find_in(m_arrTexts, text)) return true;
  if (!key.empty() && find_in(m_arrKeys, key)) return true;
  if (value != 0) {
    for (int i = 0; i < GetCount(); ++i)
      if (unsigned(m_arrValues[size_t(i)]) == value) {
        SetCurSel(i);
        return true;
      }
  }
  return false;
}

void CBlackSimpleList::EnsureVisible() {
  if (m_nSel < 0) {
    m_nScroll = 0;
  } else {
    const int y = kRow * m_nSel + m_nScroll;
    const int h = IsCreated() ? GetClientRect().Height() : 0;
    if (y + kRow > h) m_nScroll = 3 * kRow - kRow * m_nSel;  // the fourth visible row
    else if (y < 0) m_nScroll = -kRow * m_nSel;
  }
  if (IsCreated()) Invalidate();
}

// ---- Geometry -------------------------------------------------------------------------

int CBlackSimpleList::RowFromPoint(Point pt) const { return (pt.y - m_nScroll) / kRow; }

bool CBlackSimpleList::InStrip(Point pt) const {
  const Rect rc = GetClientRect();
  return Rect(rc.right - kStrip, rc.top, rc.right, rc.bottom).PtInRect(pt);
}

void CBlackSimpleList::UpdateMinScroll() {
  if (IsCreated()) m_nMinScroll = GetClientRect().Height() - kRow * GetCount();
}

int CBlackSimpleList::ThumbLength() const {
  const int h = IsCreated() ? GetClientRect().Height() : 0;
  return std::max(16, h + m_nMinScroll);
}

int CBlackSimpleList::ThumbTop() const {
  if (m_nMinScroll >= 0) return 0;
  const int h = GetClientRect().Height();
  return std::max(0, int(double(-m_nScroll) / double(-m_nMinScroll) * (h - ThumbLength())));
}

// ---- Painting -----------------------------------------------------------------------

void CBlackSimpleList::OnPaint(Dc& target) {
  const Rect rc = GetClientRect();
  CMemDC2 mem(target, rc);
  Dc& dc = mem.dc();
  dc.FillSolidRect(rc, kBack);
  m_rcThumb = Rect();
  Font f;
  f.face = "Tahoma";
  f.height = -11;
  dc.SelectFont(f);
  dc.SetBkMode(BkMode::Transparent);
  UpdateMinScroll();
  if ((m_nScroll > 0 || (m_nScroll < m_nMinScroll && m_nScroll < 0)) && !m_bPressed)
    SetTimer(kElasticTimer, 15);

  for (int i = 0; i < GetCount(); ++i) {
    const int top = kRow * i + m_nScroll;
    if (top + kRow <= rc.top || top >= rc.bottom) continue;
    const Rect row(rc.left, top, rc.right, top + kRow);
    const int mark = m_arrMarks[size_t(i)];
    Colorref text = kText;
    if (i == m_nSel) {
      dc.FillSolidRect(row, kSel);
      text = RGB(255, 255, 255);
    } else {
      dc.FillSolidRect(row, i == m_nHot ? kHot : kBack);
    }
    if (mark == 101) text = kGrey;
    int left = row.left + 8;
    if (mark >= 100 && mark <= 103) {
      const int c = top + 8;
      const Rect box(row.left + 4, c - 5, row.left + 14, c + 5);
      dc.FrameRect(box, kLine);
      const Rect inside(box.left + 2, box.top + 2, box.right - 2, box.bottom - 2);
      if (mark == 100) dc.FillSolidRect(inside, kLine);
      if (mark == 102 || mark == 103) dc.FillSolidRect(inside, RGB(255, 0, 0));
      left = row.left + 22;
    }
    dc.SetTextColor(text);
    dc.DrawText(m_arrTexts[size_t(i)], Rect(left, row.top, rc.right, row.bottom),
                dt::kSingleLine | dt::kVCenter | dt::kLeft | dt::kNoPrefix);
    if (mark == 103) dc.FillSolidRect(Rect(row.left, top + 8, row.right, top + 9), kGrey);
  }

  if (m_nMinScroll < 0) {
    const Rect strip(rc.right - kStrip, rc.top, rc.right, rc.bottom);
    dc.FillSolidRect(strip, (m_bOverStrip || m_bThumbDrag) ? kLine : kHot);
    const int len = ThumbLength(), t = ThumbTop();
    const int bottom = std::min(t + len, rc.Height());
    const Colorref thumb = m_bThumbDrag ? RGB(160, 160, 160) : m_bOverStrip ? kGrey : RGB(90, 90, 90);
    int l = strip.left + 3, r = strip.right - 3;
    if ((r - l) % 2) ++r;
    const int w = r - l;
    Rect body(l, t + 2, r, bottom - 2);
    if (w > 3) {
      body.top += w, body.bottom -= w;
      CSmoothGraphics g(dc);
      const float cx = l + w / 2.0f;
      g.FillCircle(cx, float(body.top - 1), w / 2.0f, thumb);
      g.FillCircle(cx, float(body.bottom + 1), w / 2.0f, thumb);
    }
    if (body.bottom > body.top) dc.FillSolidRect(body, thumb);
    m_rcThumb = Rect(strip.left, t, strip.right, bottom);
  }
  dc.FrameRect(rc, kLine);
}

// ---- Mouse --------------------------------------------------------------------------

void CBlackSimpleList::OnLButtonDown(unsigned keys, Point pt) {
  UpdateMinScroll();
  m_bPressed = 1;
  m_bThumbDrag = 0;
  m_ptPress = m_ptLast = pt;
  m_nGrab = 0;
  if (m_nMinScroll < 0 && InStrip(pt)) {
    m_bOverStrip = 1, m_bThumbDrag = 1, m_nPressedRow = -1;
    if (m_rcThumb.PtInRect(pt)) {
      m_nGrab = (m_rcThumb.top + m_rcThumb.bottom) / 2 - pt.y;
    } else {
      const int h = GetClientRect().Height(), len = ThumbLength();
      if (h - len > 0)
        m_nScroll = std::clamp(int(double(pt.y - len / 2) / (h - len) * m_nMinScroll), m_nMinScroll, 0);
    }
    UpdateCursor();
    Invalidate();
  } else {
    m_nPressedRow = RowFromPoint(pt);
  }
  SetCapture();
  RedrawWindow();
}

void CBlackSimpleList::OnMouseMove(unsigned keys, Point pt) {
  if (m_bPressed && m_bThumbDrag) {
    const int h = GetClientRect().Height(), len = ThumbLength();
    if (h - len > 0)
      m_nScroll = std::clamp(int(double(m_nGrab + pt.y - len / 2) / (h - len) * m_nMinScroll), m_nMinScroll, 0);
    m_ptLast.y = pt.y;
    m_nPressedRow = -1;
    Invalidate();
  } else if (m_bPressed) {
    if (std::abs(pt.y - m_ptPress.y) < kDeadZone) return;
    m_nScroll += pt.y - m_ptLast.y;
    m_ptLast.y = pt.y;
    if (m_nPressedRow != -1) {
      m_nPressedRow = -1;
      UpdateCursor();
    }
    Invalidate();
  } else {
    const int over = m_nMinScroll < 0 && InStrip(pt) ? 1 : 0;
    if (over != m_bOverStrip) {
      m_bOverStrip = over;
      Invalidate();
    }
    if (!over) {
      const int hot = RowFromPoint(pt);
      if (hot != m_nHot) {
        m_nHot = hot;
        Invalidate();
      }
    }
  }
}

void CBlackSimpleList::OnLButtonUp(unsigned keys, Point pt) {
  m_bOverStrip = 0;
  if (GetCapture() == this) ReleaseCapture();
  m_bThumbDrag = 0;
  if (m_nPressedRow == -1) {
    m_bPressed = 0;
    UpdateCursor();
    Invalidate();
    return;
  }
  const int row = RowFromPoint(pt);
  m_nSel = row;
  if (row >= 0 && row < GetCount()) {
    m_nScroll += (m_nPressedRow - row) * kRow;
    NotifyParent(TB_ENDTRACK, row);
  }
  Invalidate();
  m_bPressed = 0;
}

void CBlackSimpleList::UpdateCursor() {
  const bool content_drag = m_bPressed && m_nPressedRow == -1 && !m_bThumbDrag;
  SetCursor(content_drag ? m_hDragCursor : Cursor());
}

void CBlackSimpleList::NotifyParent(int code, int row) {
  if (Window* p = GetParent()) p->PostScroll(Orientation::Horizontal, code, row, this);
}

// ---- Scrolling ----------------------------------------------------------------------

void CBlackSimpleList::OnTimer(int id) {
  if (id == kElasticTimer) ElasticStep();
  else Window::OnTimer(id);
}

void CBlackSimpleList::ElasticStep() {
  KillTimer(kElasticTimer);
  if (m_nScroll < 0 && m_nScroll < m_nMinScroll) {
    const int target = std::min(m_nMinScroll, 0);
    m_nScroll = target - m_nScroll <= 4 ? target : int((target - m_nScroll) / 5.0 + m_nScroll);
  } else if (m_nScroll > 0) {
    m_nScroll = int(m_nScroll / 1.4);
    if (m_nScroll >= 1 && m_nScroll <= 4) m_nScroll = 0;
  }
  if (IsCreated()) Invalidate();
}

void CBlackSimpleList::ScrollByWheel(int delta, Point client) {
  if (delta == 0) return;
  m_nScroll += delta > 0 ? 40 : -40;
  m_nScroll = std::clamp(m_nScroll, std::min(m_nMinScroll, 0), 0);
  m_nHot = RowFromPoint(client);
  Invalidate();
}

bool CBlackSimpleList::RouteMouseWheel(unsigned keys, int delta, Point screen) {
  if (!IsCreated() || !IsWindowVisible() || !IsWindowEnabled()) return false;
  const Point pt = ScreenToClient(screen);
  if (!GetClientRect().PtInRect(pt)) return false;
  UpdateMinScroll();
  ScrollByWheel(delta, pt);
  return true;
}

// ---- Record -------------------------------------------------------------------------

void CBlackSimpleList::Serialize(Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteInt32(GetCount());
    for (int i = 0; i < GetCount(); ++i) {
      ar.WriteString(m_arrKeys[size_t(i)]);
      ar.WriteString(m_arrTexts[size_t(i)]);
      ar.WriteInt32(m_arrValues[size_t(i)]);
      ar.WriteInt32(m_arrMarks[size_t(i)]);
    }
    ar.WriteByte(0);
    return;
  }
  RemoveAll();
  const int32_t n = ar.ReadInt32();
  if (n < 0) throw ArchiveError("a list cannot hold a negative number of items");
  ar.RequireRemaining(uint64_t(n), 10);  // two empty strings and two integers at the least
  for (int32_t i = 0; i < n; ++i) {
    std::string key = ar.ReadString();
    std::string text = ar.ReadString();
    const int value = ar.ReadInt32();
    const int mark = ar.ReadInt32();
    AddItemAlways(text, key, value, mark);
  }
  ar.ReadByte();
}

}  // namespace wyl::ui
