#include "ui/tab_wnd.h"

#include <algorithm>

#include "platform/gui/bitmap.h"
#include "platform/gui/dc.h"
#include "platform/gui/dialog.h"

namespace wyl::ui {

CTabWnd::CTabWnd() {
  m_font.face = "Arial";
  m_font.height = -11;
}

bool CTabWnd::CreateTabs(const Rect& rect, Window* parent, uint32_t style, int id) {
  if (!Window::Create(parent, rect, id, {}, style | ws::kChild | ws::kVisible)) return false;
  m_pOwner = parent;
  return true;
}

void CTabWnd::CreateOver(Window* parent, Window* placeholder, int id, int dark, int framed) {
  m_bDark = dark;
  m_bFramed = framed;
  if (!parent || !placeholder) return;
  CreateTabs(placeholder->GetRectInParent(), parent, 0, id);
  if (framed && IsCreated()) {
    const Rect outer = parent->GetWindowRect();
    const Rect me = GetRectInParent();
    const Point br = parent->ScreenToClient(Point(outer.right - 7, outer.bottom - m_nBottomGap));
    MoveWindow(Rect(me.left, me.top, br.x, br.y), true);
  }
}

void CTabWnd::AddPage(const std::string& caption, Window* page, int, int marker) {
  m_captions.push_back(caption);
  m_pages.push_back(page);
  m_markers.push_back(marker);
}

Window* CTabWnd::GetPage(int index) const {
  if (index < 0 || index >= int(m_pages.size())) return nullptr;
  Window* p = m_pages[size_t(index)];
  return p && p->IsCreated() ? p : nullptr;
}

Rect CTabWnd::PageRect() const {
  if (m_nSelected == -1) return Rect();
  Rect r = GetClientRect();
  r.bottom -= kStrip;
  if (m_bFramed) r.left += 1, r.right -= 6;
  return r;
}

bool CTabWnd::ShowSelectedPage() {
  if (m_nSelected < 0 || m_nSelected == m_nShown) return false;
  if (Window* old = GetPage(m_nShown)) {
    old->ShowWindow(false);
    old->EnableWindow(false);
  }
  m_nShown = m_nSelected;
  if (Window* p = GetPage(m_nShown)) {
    p->ShowWindow(true);
    p->EnableWindow(true);
    p->SetFocus();
    p->MoveWindow(PageRect(), true);
  }
  return true;
}

void CTabWnd::SetActivePage(int index) {
  if (index < int(m_pages.size())) m_nSelected = index;
  ShowSelectedPage();
  if (IsCreated()) Invalidate();
}

bool CTabWnd::UpdateAllPages(bool save) {
  bool ok = true;
  for (size_t i = 0; i < m_pages.size(); ++i) {
    auto* d = dynamic_cast<Dialog*>(GetPage(int(i)));
    if (d && !d->UpdateData(save)) ok = false;
  }
  return ok;
}

int CTabWnd::HitTest(int x) const {
  for (size_t i = 0; i + 1 < m_edges.size(); ++i)
    if (m_edges[i] < x - 20 && x - 20 <= m_edges[i + 1]) return int(i);
  return -1;
}

void CTabWnd::OnPaint(Dc& target) {
  const Rect client = GetClientRect();
  Bitmap buf(std::max(1, client.Width()), std::max(1, client.Height()));
  {
    Dc dc(buf);
    dc.FillSolidRect(client, m_bDark ? RGB(30, 30, 30) : RGB(37, 37, 38));
    m_rcStrip = Rect(client.left, client.bottom - kStrip, client.right, client.bottom);
    DrawTabs(dc);
    if (m_bFramed) {
      const int st = m_rcStrip.top;
      dc.FillSolidRect(Rect(client.right - 6, client.top, client.right - 5, st + 2), RGB(60, 60, 60));
      dc.FillSolidRect(Rect(client.right - 5, client.top, client.right - 3, st + 2), RGB(30, 30, 30));
      dc.FillSolidRect(Rect(client.left, st, client.left + 1, client.bottom - 1), RGB(30, 30, 30));
      dc.FillSolidRect(Rect(client.left + 1, st + 3, client.left + 2, client.bottom), RGB(60, 60, 60));
    }
  }
  target.DrawBitmap(buf, Point(0, 0));
}

void CTabWnd::DrawTabs(Dc& dc) {
  dc.SetBkMode(BkMode::Transparent);
  dc.Save();
  dc.IntersectClipRect(m_rcStrip);
  dc.SelectFont(m_font);
  m_edges.assign(1, 0);
  for (const auto& c : m_captions) m_edges.push_back(m_edges.back() + dc.GetTextExtent(c).cx + 20);
  Rect selBox;
  for (int i = int(m_captions.size()) - 1; i >= 0; --i) {
    const Rect box(m_edges[size_t(i)] + 20, m_rcStrip.top + 2, m_edges[size_t(i) + 1] + 20, m_rcStrip.bottom - 2);
    DrawTab(dc, i, box);
    if (i == m_nSelected) selBox = box;
  }
  if (!selBox.IsRectEmpty()) {
    const int g = m_bFramed ? 6 : 0;
    const Colorref accent = m_markers[size_t(m_nSelected)] == 1 ? RGB(224, 113, 61) : RGB(62, 155, 255);
    dc.FillSolidRect(Rect(m_rcStrip.left, m_rcStrip.top, m_rcStrip.right - g, m_rcStrip.top + 2), accent);
    dc.FillSolidRect(Rect(m_rcStrip.left, selBox.top, m_rcStrip.right - g, selBox.top + 1), RGB(60, 60, 60));
    DrawTab(dc, m_nSelected, selBox);
  }
  dc.Restore();
}

void CTabWnd::DrawTab(Dc& dc, int i, const Rect& box) {
  const int L = box.left, T = box.top, R = box.right, B = box.bottom, W = R - L, H = B - T;
  const bool sel = i == m_nSelected;
  const bool marker = m_markers[size_t(i)] == 1;
  const Colorref fill = marker ? (sel ? RGB(92, 59, 59) : RGB(65, 42, 42)) : (sel ? RGB(53, 73, 106) : RGB(37, 54, 75));
  const Pen oldPen = dc.SelectPen(Pen(PenStyle::Null, 0, 0));
  const Brush oldBrush = dc.SelectBrush(Brush(fill));
  dc.Polygon({Point(R - 1, T), Point(R - 1, B - 1), Point(L + 4, B - 1), Point(L + 7 - H, T + 1)});
  dc.SelectBrush(oldBrush);
  dc.SelectPen(Pen(PenStyle::Solid, 1, RGB(60, 60, 60)));
  dc.Polyline({Point(R, T + 1), Point(R, B - 2), Point(R - 2, B), Point(L + 7, B), Point(L + 2, B - 2),
               Point(L + 5 - H, T + 1), Point(L + 3 - H, T + 1)});
  dc.Polyline({Point(R - 1, T + 1), Point(R - 1, B - 2), Point(R - 3, B)});
  dc.Polyline({Point(R - 3, B - 1), Point(L + 6, B - 1), Point(L + 1, B - 4), Point(L + 5 - H, T)});
  dc.SelectPen(oldPen);
  if (sel) dc.FillSolidRect(Rect(L + 4 - H, T, L + 4 - H + W + H - 3, T + 1), fill);
  const Rect t(L + 10, T + 1, R - 6, B - 1);
  if (t.left < t.right) {
    dc.SetTextColor(sel ? RGB(255, 255, 255) : RGB(212, 212, 212));
    dc.DrawText(m_captions[size_t(i)], t, dt::kSingleLine | dt::kVCenter | dt::kEndEllipsis | dt::kNoPrefix);
  }
}

void CTabWnd::OnLButtonDown(unsigned keys, Point pt) {
  if (!m_rcStrip.IsRectEmpty() && m_rcStrip.PtInRect(pt)) {
    m_bPressed = 1;
    SetCapture();
    const int hit = HitTest(pt.x);
    if (hit >= 0) m_nSelected = hit;
    InvalidateRect(m_rcStrip);
  }
  Window::OnLButtonDown(keys, pt);
}

void CTabWnd::OnLButtonUp(unsigned keys, Point pt) {
  if (m_rcStrip.PtInRect(pt) && m_bPressed) ShowSelectedPage();
  m_bPressed = 0;
  ReleaseCapture();
  Invalidate();
  Window::OnLButtonUp(keys, pt);
}

}  // namespace wyl::ui
