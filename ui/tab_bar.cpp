#include "ui/tab_bar.h"

#include <algorithm>

#include "platform/gui/application.h"
#include "platform/gui/dc.h"
#include "platform/gui/bitmap.h"

namespace wyl::ui {

TabScheme TabSchemeOf(int style) {
  const int s = style >= 100 ? style - 100 : style;
  switch (s) {
    case 0: return {RGB(37, 54, 75), RGB(53, 73, 106), RGB(62, 155, 255)};
    case 1:
    case 3: return {RGB(65, 42, 42), RGB(92, 59, 59), RGB(224, 113, 61)};
    case 2: return {RGB(39, 59, 46), RGB(55, 85, 64), RGB(78, 201, 138)};
    default: return {RGB(40, 40, 42), RGB(58, 58, 62), RGB(133, 133, 133)};
  }
}

Colorref BlendColor(Colorref a, Colorref b, float x) {
  auto mix = [x](int ca, int cb) { return std::min(255, int(float(ca) * x + float(cb) * (1.0f - x))); };
  return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

CTabBar::CTabBar() {
  m_font.face = "Arial";
  m_font.height = -11;
}

bool CTabBar::Create(Window* parent, uint32_t, int id) {
  const int w = parent ? parent->GetClientRect().Width() : 0;
  if (!Window::Create(parent, Rect(0, 0, w, kHeight), id, {}, ws::kChild | ws::kVisible)) return false;
  m_pOwner = parent;
  return true;
}

void CTabBar::AddTab(const std::string& caption, int command, int, int style) {
  m_captions.push_back(caption);
  m_commands.push_back(command);
  m_styles.push_back(style);
}

void CTabBar::SetCurSel(int index) {
  m_nSelected = index;
  if (IsCreated()) Invalidate();
}

void CTabBar::Issue(int command) {
  if (command == 0) return;
  if (m_bNotifyOwner && m_pOwner) {
    m_pOwner->SendCommand(command, 0, nullptr);
  } else if (Application::Instance() && Application::Instance()->GetMainWindow()) {
    Application::Instance()->GetMainWindow()->PostCommand(command, 0, nullptr);
  }
}

void CTabBar::SelectTabByCommand(int command) {
  for (int i = 0; i < GetTabCount(); ++i) {
    if (m_commands[size_t(i)] != command) continue;
    m_nSelected = i;
    Issue(command);
    if (IsCreated()) Invalidate();
    return;
  }
}

int CTabBar::HitTest(int x) const {
  for (size_t i = 0; i + 1 < m_edges.size(); ++i)
    if (m_edges[i] < x - 20 && x - 20 <= m_edges[i + 1]) return int(i);
  return -1;
}

Rect CTabBar::TabBox(int i, const Rect& client) const {
  Rect box(m_edges[size_t(i)] + 20, client.top + 2, m_edges[size_t(i) + 1] + 20, client.bottom - 2);
  if (m_styles[size_t(i)] >= 100) box.left += 14;
  return box;
}

void CTabBar::DrawTab(Dc& dc, int i, const Rect& box) {
  const TabScheme s = TabSchemeOf(m_styles[size_t(i)]);
  const bool sel = i == m_nSelected;
  const Colorref fill = sel ? s.selected : i == m_nHover ? BlendColor(s.selected, s.normal, 0.6f) : s.normal;
  dc.FillSolidRect(box, fill);
  dc.FillSolidRect(Rect(box.right - 1, box.top, box.right, box.bottom), RGB(60, 60, 60));
  if (sel) {
    Rect a = box;
    switch (m_nAccentEdge) {
      case 0: a.right = a.left + 2; break;
      case 1: a.left = a.right - 2; break;
      case 2: a.bottom = a.top + 2; break;
      default: a.top = a.bottom - 2; break;
    }
    dc.FillSolidRect(a, s.accent);
  }
  const Rect t(box.left + 10, box.top + 1, box.right - 6, box.bottom - 1);
  if (t.left < t.right) {
    dc.SetTextColor(sel ? RGB(255, 255, 255) : RGB(212, 212, 212));
    dc.DrawText(m_captions[size_t(i)], t, dt::kSingleLine | dt::kVCenter | dt::kEndEllipsis | dt::kNoPrefix);
  }
}

void CTabBar::OnPaint(Dc& target) {
  const Rect client = GetClientRect();
  Bitmap buf(std::max(1, client.Width()), std::max(1, client.Height()));
  {
    Dc dc(buf);
    dc.FillSolidRect(client, RGB(30, 30, 30));
    dc.SetBkMode(BkMode::Transparent);
    dc.SelectFont(m_font);
    m_edges.assign(1, 0);
    for (size_t i = 0; i < m_captions.size(); ++i)
      m_edges.push_back(m_edges.back() + dc.GetTextExtent(m_captions[i]).cx + (m_styles[i] >= 100 ? 34 : 20));
    for (int i = GetTabCount() - 1; i >= 0; --i) DrawTab(dc, i, TabBox(i, client));
    if (m_nSelected >= 0 && m_nSelected < GetTabCount()) {
      const Rect box = TabBox(m_nSelected, client);
      const int y = m_nAccentEdge == 2 ? box.bottom : box.top;
      dc.FillSolidRect(Rect(client.left, y, client.right, y + 1), RGB(60, 60, 60));
      if (m_styles[size_t(m_nSelected)] % 100 != 3) DrawTab(dc, m_nSelected, box);
    }
  }
  target.DrawBitmap(buf, Point(0, 0));
}

void CTabBar::OnMouseMove(unsigned keys, Point pt) {
  const int hit = HitTest(pt.x);
  if (hit != m_nHover) {
    m_nHover = hit;
    Invalidate();
  }
  Window::OnMouseMove(keys, pt);
}

void CTabBar::OnMouseLeave() {
  if (m_nHover != -1) {
    m_nHover = -1;
    Invalidate();
  }
}

void CTabBar::OnLButtonDown(unsigned, Point pt) {
  m_bPressed = 1;
  SetCapture();
  m_nHover = -1;
  const int hit = HitTest(pt.x);
  if (hit >= 0) m_nSelected = m_nHover = hit;
  Invalidate();
}

void CTabBar::OnLButtonUp(unsigned, Point) {
  if (m_bPressed && m_nSelected == m_nHover && m_nSelected >= 0 && m_nSelected < GetTabCount())
    Issue(m_commands[size_t(m_nSelected)]);
  m_bPressed = 0;
  m_nHover = -1;
  ReleaseCapture();
  Invalidate();
}

}  // namespace wyl::ui
