#include "ui/black_double_panel.h"

#include <algorithm>

#include "platform/gui/dc.h"

namespace wyl::ui {

namespace {
constexpr Colorref kBack = RGB(37, 37, 38), kRaised = RGB(45, 45, 48), kLine = RGB(60, 60, 60);
constexpr Colorref kGrey = RGB(133, 133, 133);

// Five pixels wide and three high, drawn pixel by pixel.
void Triangle(Dc& dc, int left, int top, bool down, Colorref c) {
  for (int row = 0; row < 3; ++row) {
    const int half = down ? 2 - row : row;  // 2: five pixels, 1: three, 0: the tip
    for (int x = 2 - half; x <= 2 + half; ++x) dc.SetPixel(Point(left + x, top + row), c);
  }
}
}  // namespace

DialogTemplate CBlackDoublePanel::PanelTemplate() {
  DialogTemplate t;
  t.id = kTemplateId;
  t.size = Size(100, 100);
  t.style = ws::kChild;
  return t;
}

CBlackDoublePanel::CBlackDoublePanel(Window* parent) : CBlackDlg(PanelTemplate(), parent) {}

bool CBlackDoublePanel::CreateDouble(Window* parent, Dialog* upper, Dialog* lower, int lower_height, int mode) {
  const bool ok = CreateModeless(parent, true);
  if (!ok) return false;
  m_pUpper = upper, m_pLower = lower;
  if (upper) upper->CreateModeless(this, true);
  if (lower) lower->CreateModeless(this, true);
  m_nLower = lower_height;
  m_nMode = mode;
  m_bCreated = 1;
  m_nContent = (Hosted(upper) ? GetChildrenBottom(*upper) : 0) + 15;
  const Rect rc = GetClientRect();
  Layout(rc.Width(), rc.Height());
  return ok;
}

bool CBlackDoublePanel::CreateTriple(Window* parent, Dialog* first, Dialog* second, Dialog* third) {
  const bool ok = CreateModeless(parent, true);
  if (!ok) return false;
  m_pUpper = first, m_pLower = second, m_pThird = third;
  if (first) first->CreateModeless(this, true);
  if (second) second->CreateModeless(this, false);
  if (third) third->CreateModeless(this, false);
  ShowPanel(0);
  m_nMode = 2;
  m_nLower = 0;
  const Rect rc = GetClientRect();
  Layout(rc.Width(), rc.Height());
  return ok;
}

void CBlackDoublePanel::ShowPanel(int index) {
  Dialog* all[3] = {m_pUpper, m_pLower, m_pThird};
  for (int k = 0; k < 3; ++k)
    if (Hosted(all[k])) all[k]->ShowWindow(k == index);
}

void CBlackDoublePanel::Layout(int cx, int cy) {
  if (!Hosted(m_pUpper) || !Hosted(m_pLower)) return;
  if (m_nMode == 2) {
    for (Dialog* d : {m_pUpper, m_pLower, m_pThird})
      if (Hosted(d)) d->MoveWindow(Rect(0, 0, cx, cy), true);
    return;
  }
  m_nOffset = 0;
  m_nArea = cy - m_nLower;
  m_bBarShown = m_nContent - 12 > m_nArea && m_bScrollAllowed;
  m_nStrip = m_bBarShown ? kStripHeight : 0;
  const int w = m_bBarShown ? cx - kBarWidth : cx;
  m_pUpper->MoveWindow(Rect(0, 0, w, m_nArea - m_nStrip), true);
  m_pLower->MoveWindow(Rect(0, cy - m_nLower + 3, cx, cy - m_nLower + 3 + m_nLower), true);
  Invalidate();
}

void CBlackDoublePanel::OnSize(int cx, int cy) {
  CBlackDlg::OnSize(cx, cy);
  Layout(cx, cy);
}

void CBlackDoublePanel::ThumbSpan(int* top, int* bottom) const {
  const int A = m_nArea, V = m_nContent - m_nArea;
  if (A - V > 20) {
    *top = -m_nOffset;
    *bottom = A - V - m_nOffset;
  } else {
    *top = V ? -m_nOffset * (A - 20) / V : 0;
    *bottom = *top + 20;
  }
}

bool CBlackDoublePanel::OnEraseBackground(Dc& dc) {
  const Rect rc = GetClientRect();
  dc.FillSolidRect(rc, kBack);
  if (m_nMode == 2) return true;
  const int A = m_nArea;
  if (m_bBarShown) {
    dc.FillSolidRect(Rect(rc.right - kBarWidth, 0, rc.right, A), m_bBarHot ? kRaised : kBack);
    int top, bottom;
    ThumbSpan(&top, &bottom);
    Rect thumb(rc.right - kBarWidth, top, rc.right, bottom);
    thumb.DeflateRect(1, 1);
    thumb.bottom += 1;
    m_nThumbTop = thumb.top, m_nThumbBottom = thumb.bottom;
    dc.FillSolidRect(thumb, m_bBarHot ? kGrey : RGB(90, 90, 90));
    if (m_bBarHot) {
      Triangle(dc, thumb.left, thumb.bottom + 1, true, kGrey);
      Triangle(dc, thumb.left, thumb.top - 4, false, kGrey);
    }
    const Rect S(rc.left, A - kStripHeight, thumb.left - 1, A);
    dc.FillSolidRect(S, kRaised);
    dc.FillSolidRect(Rect(S.left, S.top + 1, S.right, S.bottom), kLine);
    dc.FillSolidRect(Rect(S.left + 1, S.top + 2, S.right, S.bottom),
                     m_bStripPressed ? RGB(17, 119, 187) : m_bStripHot ? RGB(62, 62, 71) : RGB(51, 51, 58));
    const int x = S.left + (S.right - S.left) / 2;
    const Colorref c = m_bStripPressed ? RGB(255, 255, 255) : kGrey;
    for (int dx : {-7, 0, 7}) Triangle(dc, x + dx - 2, S.top + 5, !ArrowsPointUp(), c);
  }
  dc.FillSolidRect(Rect(0, A, rc.right, A + 1), kBack);
  dc.FillSolidRect(Rect(0, A + 1, rc.right, A + 2), kLine);
  dc.FillSolidRect(Rect(0, A + 2, rc.right, A + 3), kBack);
  return true;
}

void CBlackDoublePanel::SetOffset(int offset) {
  m_nOffset = std::clamp(offset, std::min(0, m_nArea - m_nContent), 0);
  if (Hosted(m_pUpper)) {
    const Rect r = m_pUpper->GetRectInParent();
    m_pUpper->MoveWindow(Rect(0, m_nOffset, r.Width(), m_nArea - m_nStrip), true);
  }
  RepaintBar();
}

void CBlackDoublePanel::RepaintBar() {
  const Rect rc = GetClientRect();
  InvalidateRect(Rect(rc.right - kBarWidth - 1, 0, rc.right, m_nArea));
  InvalidateRect(Rect(0, m_nArea - kStripHeight, rc.right, m_nArea));
}

void CBlackDoublePanel::OnLButtonDown(unsigned keys, Point pt) {
  if (!m_bBarShown && !m_bDragging) {
    CBlackDlg::OnLButtonDown(keys, pt);
    return;
  }
  if (pt.x > 0 && pt.y > m_nArea - m_nStrip) {
    m_bStripPressed = 1;
    SetOffset(m_nOffset <= (m_nArea - m_nContent) / 2 ? 0 : m_nArea - m_nContent);
    return;
  }
  if (pt.y >= m_nThumbTop && pt.y <= m_nThumbBottom) {
    m_bDragging = 1;
    SetCapture();
    m_nAnchor = pt.y + m_nOffset;
    CBlackDlg::OnLButtonDown(keys, pt);
    return;
  }
  m_nAnchor = m_nThumbTop + (m_nThumbBottom - m_nThumbTop) / 2 + m_nOffset;
  SetOffset(m_nAnchor - pt.y);
}

void CBlackDoublePanel::OnMouseMove(unsigned keys, Point pt) {
  if (m_bBarShown || m_bDragging) {
    if (m_bDragging) {
      SetOffset(m_nAnchor - pt.y);
    } else {
      const Rect rc = GetClientRect();
      const bool in_bar = pt.x >= rc.right - kBarWidth - 1 && pt.y < m_nArea;
      const bool in_strip = pt.y >= m_nArea - m_nStrip && pt.y < m_nArea;
      const int hot = in_bar || in_strip;
      if (hot != m_bBarHot || int(in_strip) != m_bStripHot) {
        m_bBarHot = hot;
        m_bStripHot = in_strip;
        RepaintBar();
      }
    }
  }
  CBlackDlg::OnMouseMove(keys, pt);
}

void CBlackDoublePanel::OnLButtonUp(unsigned keys, Point pt) {
  m_bStripPressed = 0;
  m_bDragging = 0;
  if (GetCapture() == this) ReleaseCapture();
  RepaintBar();
  CBlackDlg::OnLButtonUp(keys, pt);
}

void CBlackDoublePanel::OnMouseLeave() {
  m_bBarHot = m_bStripPressed = m_bStripHot = 0;
  RepaintBar();
  CBlackDlg::OnMouseLeave();
}

bool CBlackDoublePanel::PreTranslateMessage(const InputMessage& m) {
  if (m.kind == InputMessage::Kind::KeyDown && (m.vk == vk::kEscape || m.vk == vk::kReturn)) return true;
  return CBlackDlg::PreTranslateMessage(m);
}

}  // namespace wyl::ui
