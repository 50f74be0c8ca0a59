#include "browsers/windows/layer_list_wnd.h"

#include <algorithm>
#include <cmath>

#include "browsers/windows/multiple_selector.h"
#include "platform/gui/application.h"
#include "platform/gui/dc.h"
#include "platform/gui/gui_defs.h"

namespace wyl {

namespace {
constexpr Colorref kBg = RGB(37, 37, 38), kFrame = RGB(60, 60, 60), kText = RGB(212, 212, 212);

// The eye and the half-filled square of the icon column, in light grey.
void DrawStateIcon(Dc& dc, int kind, int x, int y) {
  const Colorref c = RGB(208, 208, 208);
  dc.SelectPen(Pen(PenStyle::Solid, 1, c));
  if (kind == 1) {
    dc.SelectBrush(Brush::Null());
    dc.Ellipse(Rect(x, y + 1, x + 15, y + 10));
    dc.SelectBrush(Brush(c));
    dc.Ellipse(Rect(x + 5, y + 3, x + 10, y + 8));
  } else if (kind == 2) {
    dc.FrameRect(Rect(x + 2, y, x + 13, y + 11), c);
    dc.SelectBrush(Brush(c));
    dc.Polygon({Point(x + 12, y + 1), Point(x + 12, y + 10), Point(x + 3, y + 10)});
  }
}
}  // namespace

CMultipleSelectorLayers::CMultipleSelectorLayers() = default;

bool CMultipleSelectorLayers::CreateInRect(const Rect& r, Window* parent) {
  if (IsCreated()) {
    ShowWindow(true);
    return true;
  }
  return Create(parent, r, kControlId);
}

void CMultipleSelectorLayers::NotifyParent(int code, int number) {
  if (IsCreated() && GetParent()) GetParent()->PostScroll(Orientation::Horizontal, code, int(int16_t(number)), this);
}

void CMultipleSelectorLayers::SelectByValue(int32_t value) {
  for (int i = 0; i < GetCount(); ++i)
    if (Item(i)->value == value) {
      m_nSel = i;
      EnsureSelVisible();
      return;
    }
  m_nSel = -1;
  m_nOffset = 0;
  if (IsCreated()) Invalidate();
}

void CMultipleSelectorLayers::EnsureSelVisible() {
  if (m_nSel < 0) {
    m_nOffset = 0;
  } else {
    const Rect a = ItemArea(GetClientRect());
    const int r = m_nSel / std::max(1, m_nColumns);
    if (a.top + m_nOffset + (r + 1) * m_nRowHeight > a.bottom) m_nOffset = a.bottom - a.top - (r + 1) * m_nRowHeight;
    else if (m_nOffset + r * m_nRowHeight < 0) m_nOffset = -r * m_nRowHeight;
  }
  if (IsCreated()) Invalidate();
}

void CMultipleSelectorLayers::FlashItem(int pos) {
  m_nShakeRow = pos;
  m_nShakeCount = 6;
  SetTimer(kShakeTimer, 60);
  Invalidate();
}

void CMultipleSelectorLayers::SetDragPreview(const CISImageEx& image, const std::string& caption, const std::string& key) {
  if (image.HasImage()) m_dragImage.Copy(image);
  else m_dragImage.Free();
  m_strDragCaption = caption;
  m_strDragKey = key;
}

bool CMultipleSelectorLayers::OnParentMouseWheel(unsigned, int delta, Point screen) {
  if (!IsWindowVisible() || !IsWindowEnabled() || !GetClientRect().PtInRect(ScreenToClient(screen))) return false;
  SetFocus();
  const int step = std::max(1, m_nRowHeight);
  m_nOffset += delta > 0 ? step : delta < 0 ? -step : 0;
  m_nOffset = std::clamp(m_nOffset, std::min(0, m_nMinOffset), 0);
  Invalidate();
  return true;
}

Rect CMultipleSelectorLayers::Track() const {
  const Rect a = ItemArea(GetClientRect());
  return Rect(a.right - 10, a.top, a.right, a.bottom);
}

// ---- mouse ----------------------------------------------------------------------------------------

void CMultipleSelectorLayers::OnLButtonDown(unsigned, Point pt) {
  if (!IsWindowEnabled()) return;
  m_nLastAction = -1;
  SetFocus();
  m_bThumbDrag = m_bReorderActive = m_bRemoveGesture = false;
  m_nGrab = 0;
  m_nReorderSource = m_nReorderTarget = -1;
  m_nPrevSel = m_nSel;
  const Rect track = Track();
  if (m_nMinOffset < 0 && track.PtInRect(pt)) {
    m_bOnBar = m_bThumbDrag = true;
    const int L = std::max(16, track.Height() + m_nMinOffset);
    if (m_rcThumb.PtInRect(pt)) m_nGrab = m_rcThumb.top + m_rcThumb.Height() / 2 - pt.y;
    else if (track.Height() > L)
      m_nOffset = std::clamp(int(double(pt.y - L / 2 - track.top) / (track.Height() - L) * m_nMinOffset), m_nMinOffset, 0);
  } else {
    const int n = HitTest(GetClientRect(), pt);
    if (n != m_nSel) m_nPop = 0;
    m_nSel = n;
    if (pt.x < 18) m_nLastAction = 2;
  }
  m_bPressed = true;
  m_ptPress = pt;
  m_nLastY = pt.y;
  SetCapture();
  Invalidate();
}

void CMultipleSelectorLayers::OnMouseMove(unsigned, Point pt) {
  if (m_bPressed) {
    const Rect track = Track();
    if (m_bThumbDrag) {
      const int L = std::max(16, track.Height() + m_nMinOffset);
      if (track.Height() > L)
        m_nOffset = std::clamp(int(double(m_nGrab + pt.y - L / 2 - track.top) / (track.Height() - L) * m_nMinOffset), m_nMinOffset, 0);
      Invalidate();
      return;
    }
    if (m_bReorder && m_nSel >= 0 && !m_bReorderActive &&
        (std::abs(pt.x - m_ptPress.x) > 5 || std::abs(pt.y - m_ptPress.y) >= 5)) {
      m_nReorderSource = m_nSel;
      m_nReorderTarget = -1;
      m_ptReorderStart = m_ptReorderNow = pt;
      m_bReorderActive = true;
      m_bRemoveGesture = false;
    }
    if (m_bReorderActive) {
      m_ptReorderNow = pt;
      m_bRemoveGesture = pt.x - m_ptReorderStart.x > 120;
      int t = HitTest(GetClientRect(), Point(pt.x, pt.y + m_nRowHeight / 2));
      t = std::min(t, GetCount());
      if (t == m_nReorderSource || t == m_nReorderSource + 1) t = -1;
      m_nReorderTarget = t;
      Invalidate();
      return;
    }
    if (m_nSel < 0 && std::abs(pt.y - m_ptPress.y) >= 5) {
      m_nOffset += pt.y - m_nLastY;
      m_nLastY = pt.y;
      Invalidate();
    }
    return;
  }
  const bool wasOnBar = m_bOnBar;
  m_bOnBar = m_nMinOffset < 0 && Track().PtInRect(pt);
  if (m_bOnBar) {
    m_nHover = -1;
    if (!wasOnBar) Invalidate();
    return;
  }
  const int h = HitTest(GetClientRect(), pt);
  if (h != m_nHover || wasOnBar) {
    m_nHover = h;
    Invalidate();
  }
}

void CMultipleSelectorLayers::OnLButtonUp(unsigned, Point) {
  m_bOnBar = false;
  const bool thumb = m_bThumbDrag;
  m_bThumbDrag = false;
  ReleaseCapture();
  m_bReorderActive = false;
  if (!m_bPressed) return;
  if (thumb || m_nSel == -1) {
    m_bPressed = false;
    m_nSel = m_nPrevSel;
    Invalidate();
    return;
  }
  if (m_nSel >= GetCount()) {
    m_bPressed = false;
    m_nSel = m_nPrevSel;
  }
  EnsureSelVisible();
  Invalidate();
  if (m_nSel != -1) NotifyParent(kChosen, m_nSel);
  m_bPressed = false;
}

void CMultipleSelectorLayers::OnLButtonDblClk(unsigned, Point) {
  if (m_nSel < 0) {
    m_bPressed = false;
    Invalidate();
    return;
  }
  m_nLastAction = 3;
  NotifyParent(kChosen, m_nSel);
  m_bPressed = false;
}

void CMultipleSelectorLayers::OnRButtonDown(unsigned, Point) {
  m_bReorderActive = false;
  m_bRemoveGesture = false;
  Invalidate();
}

void CMultipleSelectorLayers::OnMouseLeave() {
  m_bOnBar = false;
  Invalidate();
}

void CMultipleSelectorLayers::OnTimer(int id) {
  KillTimer(id);
  if (id == kSpringTimer) {
    if (m_nOffset > 0) {
      m_nOffset = int(m_nOffset / 1.4);
      if (m_nOffset >= 1 && m_nOffset <= 4) m_nOffset = 0;
    } else if (m_nOffset < m_nMinOffset) {
      const int goal = std::min(0, m_nMinOffset), d = goal - m_nOffset;
      m_nOffset = d < 5 ? goal : int(d / 5.0 + m_nOffset);
    }
  } else if (id == kPopTimer) {
    ++m_nPop;
  } else if (id == kShakeTimer) {
    if (--m_nShakeCount > 0) SetTimer(kShakeTimer, 60);
    else m_nShakeRow = -1;
  }
  Invalidate();
}

intptr_t CMultipleSelectorLayers::OnMessage(int message, intptr_t w, intptr_t l) {
  if (message == kSelectorDragOverMsg || message == kSelectorDragLeftMsg || message == kSelectorDropMsg) {
    if (!m_bAcceptDrops) return 1;
    if (message == kSelectorDragOverMsg) {
      m_nDroppedValue = int(w);
      const Point p = PointerInClient();
      m_nDropHoverY = p.y;
      m_nDropPos = HitTest(GetClientRect(), p);
      const bool ctrl = Application::IsKeyDown(vk::kControl);
      if (!ctrl && m_nDropPos > GetCount() - 1) m_nDropPos = GetCount() - 1;
      if (ctrl && m_nDropPos > GetCount()) m_nDropPos = GetCount();
      Invalidate();
    } else if (message == kSelectorDragLeftMsg) {
      if (m_nDropPos != -1) m_nDropPos = -1, Invalidate();
    } else {
      m_nDroppedValue = int(w);
      m_nLastAction = 1;
      NotifyParent(kDropReceived, int(w));
    }
    return 1;
  }
  return Window::OnMessage(message, w, l);
}

// ---- painting -------------------------------------------------------------------------------------------

void CMultipleSelectorLayers::DrawShadow(Dc& dc, const Rect& r, int c) {
  if (c <= 0) return;
  const double a = 255.0 / c * 0.6;
  auto darken = [&](int x, int y, int f) {
    const Colorref p = dc.GetPixel(Point(x, y));
    if (p == 0xFFFFFFFF) return;
    f = std::min(255, f);
    dc.SetPixel(Point(x, y), RGB(GetRValue(p) * f / 256, GetGValue(p) * f / 256, GetBValue(p) * f / 256));
  };
  for (int x = r.left + c; x < r.right; ++x)
    for (int j = 0; j < c; ++j) darken(x, r.bottom + j, int(j * a) + 102);
  for (int i = 0; i < c; ++i)
    for (int y = r.top + c; y < r.bottom; ++y) darken(r.right + i, y, int(i * a) + 102);
  for (int i = 0; i < c; ++i)
    for (int j = 0; j < c; ++j) {
      const int f = std::min(255, int(std::sqrt(double(i * i + j * j)) * a) + 102);
      darken(r.right + i, r.bottom + j, f);
      darken(r.left + c - 1 - i, r.bottom + j, f);
      darken(r.right + i, r.top + c - 1 - j, f);
    }
}

void CMultipleSelectorLayers::DrawItem(Dc& dc, const Rect& R, int pos, bool dimmed, Colorref text) {
  const CLayerListItem* it = Item(pos);
  if (!it) return;
  const bool selected = pos == m_nSel;
  int left = R.left + 20;
  int number = 0;
  std::string badgeText;
  const bool badge = !it->badge.empty() && it->icon != 0;
  if (badge) {
    SplitBadge(it->badge, &number, &badgeText);
    dc.FillSolidRect(Rect(R.left, R.top + (selected ? 0 : 1), R.left + 20, R.bottom - 1), BadgeColor(number));
  }
  if (it->icon) DrawStateIcon(dc, it->icon, R.left + 3, R.top + R.Height() / 2 - 5);
  dc.FillSolidRect(Rect(R.left + 20, R.top, R.left + 21, R.bottom), selected ? RGB(14, 99, 156) : RGB(90, 90, 90));
  if (it->link) {
    const int i = m_nLinkIndent;
    left += i;
    const int xl = left - i / 2, m = (R.top + R.bottom) / 2;
    dc.SelectPen(Pen(PenStyle::Dot, 1, it->dimmed ? kFrame : RGB(90, 90, 90)));
    if (it->link < 20) {
      dc.Line(Point(xl, R.top + 2), Point(xl, m));
      dc.LineTo(Point(left, m));
      if (it->link == 2) dc.Line(Point(xl, R.bottom - 2), Point(xl, m));
    } else {
      dc.Line(Point(xl, R.bottom - 2), Point(xl, m));
      dc.LineTo(Point(left, m));
    }
  }
  Colorref tc = text;
  if (it->dimmed) tc = selected ? RGB(119, 188, 238) : RGB(133, 133, 133);
  dc.SetTextColor(tc);
  dc.DrawText(it->name, Rect(left + 10 + int(m_nRowHeight / 0.75), R.top, R.right - (badge ? 16 : 2), R.bottom),
              dt::kLeft | dt::kVCenter | dt::kSingleLine | dt::kEndEllipsis | dt::kNoPrefix);
  if (it->thumbnail.HasImage()) {
    const int W = R.right - left - 8, H = R.bottom - 2 - R.top - 4;
    const int w = int(it->thumbnail.m_nWidth), h = int(it->thumbnail.m_nHeight);
    CISImageEx pic;
    if (w <= W && h <= H) {
      pic.Copy(it->thumbnail);
    } else {
      const double ar = double(w) / h;
      int pw = W, ph = int(W / ar);
      if (ph > H) ph = H, pw = int(H * ar);
      pic.ResizeFrom(it->thumbnail, std::max(1, pw), std::max(1, ph), 20, false, false);
    }
    if ((dimmed || !IsWindowEnabled() || it->dimmed) && pic.HasImage() && pic.m_nBits == 24) {
      for (uint32_t y = 0; y < pic.m_nHeight; ++y) {
        uint8_t* p = pic.GetPixels() + size_t(y) * pic.GetRowBytes();
        for (uint32_t x = 0; x < pic.m_nWidth; ++x, p += 3) {
          const int a = (p[0] + p[1] + p[2]) / 3;
          p[0] = uint8_t((a + 288) / 3), p[1] = uint8_t((a + 305) / 3), p[2] = uint8_t((a + 341) / 3);
        }
      }
    }
    if (pic.HasImage()) pic.Draw(dc, Point(left + 5, R.top + 1 + (R.bottom - 2 - R.top - int(pic.m_nHeight)) / 2));
  }
  if (badge) {
    const Rect strip(R.right - 15, R.top + (selected ? 0 : 1), R.right - 3, R.bottom - 1);
    dc.FillSolidRect(strip, BadgeColor(number));
    // The text runs down the strip, one letter under the other, centred.
    dc.SelectFont(CMultipleSelector::CellFont(9));
    dc.SetTextColor(RGB(255, 255, 255));
    const int n = std::min<int>(int(badgeText.size()), std::max(1, (strip.Height() - 2) / 9));
    int y = strip.top + (strip.Height() - n * 9) / 2;
    for (int i = 0; i < n; ++i, y += 9)
      dc.DrawText(badgeText.substr(size_t(i), 1), Rect(strip.left, y, strip.right, y + 9), dt::kCenter | dt::kVCenter | dt::kSingleLine | dt::kNoPrefix);
    dc.SelectFont(CMultipleSelector::CellFont(10));
  }
}

void CMultipleSelectorLayers::OnPaint(Dc& dc) {
  const Rect c = GetClientRect();
  dc.FillSolidRect(c, kBg);
  const Rect a = ItemArea(c);
  const int rh = m_nRowHeight;
  m_nMinOffset = a.Height() - GetCount() * rh;
  if ((m_nOffset > 0 || m_nOffset < m_nMinOffset) && !m_bPressed) SetTimer(kSpringTimer, 15);
  dc.SelectFont(CMultipleSelector::CellFont(10));
  dc.SetBkMode(BkMode::Transparent);
  const bool enabled = IsWindowEnabled();
  int k = 0, insertY = -1, lastBottom = -1;
  for (int n = 0; n < GetCount(); ++n) {
    if (m_nDropPos >= 0 && n == m_nDropPos) {
      const int top = a.top + m_nOffset + n * rh + k;
      const Colorref gap = RGB(std::min(255, 156 + std::abs(m_nDropHoverY - top) / 2) / 2, 46, 42);
      int h = rh + 1;
      if (n == GetCount() - 1) h = std::max(0, m_nDropHoverY - rh / 2 - top) + rh;
      dc.FillSolidRect(Rect(a.left, top, a.right, top + h), gap);
      dc.SetTextColor(RGB(255, 255, 255));
      dc.DrawText("+", Rect(a.left + 6, top + h - rh, a.right, top + h), dt::kLeft | dt::kVCenter | dt::kSingleLine);
      if (h > 3 * rh) dc.DrawText("Hold CTRL for Bottom Layer", Rect(a.left + 40, top, a.right, top + h), dt::kLeft | dt::kVCenter | dt::kSingleLine);
      k = h;
    }
    Rect r = RowRect(c, n);
    r.OffsetRect(0, k);
    if (m_nDropPos == GetCount() && n == GetCount() - 1) {
      const Rect band(a.left, r.bottom - 1, a.right, r.bottom + rh);
      dc.FillSolidRect(band, RGB(88, 48, 44));
      dc.SetTextColor(RGB(255, 255, 255));
      dc.DrawText("+", Rect(band.left + 6, band.top, band.right, band.bottom), dt::kLeft | dt::kVCenter | dt::kSingleLine);
      dc.DrawText("Bottom Layer", Rect(band.left + 46, band.top, band.right, band.bottom), dt::kLeft | dt::kVCenter | dt::kSingleLine);
    }
    dc.FillSolidRect(Rect(a.left, r.top, a.right, r.bottom), kBg);
    if (n == m_nShakeRow && m_nShakeCount > 0) r.OffsetRect(m_nShakeCount % 2 ? 5 : -5, 0);
    if (r.bottom < a.top || r.top > a.bottom) continue;
    Colorref text = enabled ? kText : RGB(133, 133, 133);
    if (n == m_nSel) {
      if (enabled) dc.FillSolidRect(r, m_bReorderActive ? (m_bRemoveGesture ? RGB(154, 59, 51) : RGB(45, 45, 48)) : RGB(14, 99, 156));
      dc.FrameRect(r, kFrame);
      text = m_bReorderActive ? RGB(170, 170, 170) : enabled ? RGB(255, 255, 255) : RGB(133, 133, 133);
    } else if (n == m_nHover) {
      dc.FillSolidRect(r, m_bPressed ? RGB(17, 119, 187) : RGB(45, 45, 48));
      dc.FrameRect(r, kFrame);
      text = m_bPressed ? RGB(255, 255, 255) : kText;
    } else {
      dc.FrameRect(r, kFrame);
    }
    if (m_bReorderActive && n == m_nReorderTarget) {
      dc.FillSolidRect(r, RGB(14, 99, 156));
      insertY = r.top;
    }
    lastBottom = r.bottom;
    DrawItem(dc, r, n, m_bReorderActive && n == m_nSel, text);
  }
  // The scroll bar.
  const Rect track = Track();
  m_rcThumb = Rect();
  if (m_nMinOffset < 0) {
    dc.FillSolidRect(track, !enabled ? kBg : (m_bOnBar || m_bThumbDrag) ? RGB(52, 57, 70) : RGB(82, 87, 100));
    const int L = std::max(16, track.Height() + m_nMinOffset);
    const int top = track.top + std::clamp(int(double(-m_nOffset) / -m_nMinOffset * (track.Height() - L)), 0, track.Height() - L);
    m_rcThumb = Rect(track.left, top, track.right, top + L);
    if (enabled) {
      Rect t = m_rcThumb;
      t.DeflateRect(3, 1);
      CMultipleSelector::FillRoundedPill(dc, t, m_bThumbDrag ? RGB(212, 217, 230) : m_bOnBar ? RGB(192, 197, 210) : RGB(162, 167, 180),
                                         kBg, false);
    }
  }
  dc.FillSolidRect(Rect(c.left, c.top, c.right, a.top), kBg);
  dc.FillSolidRect(Rect(c.left, a.bottom, c.right, c.bottom), kBg);
  if (m_bBorder) dc.FrameRect(Rect(a.left - 1, a.top - 1, a.right, a.bottom + 1), RGB(80, 80, 80));
  // The raised selection.
  const Rect sr = RowRect(c, m_nSel);
  if (m_nPopSize > 0 && Item(m_nSel) && sr.top >= a.top && sr.bottom < a.bottom + 5 && enabled && !m_bPressed &&
      !m_bReorderActive && m_nShakeCount == 0 && m_nDropPos < 0) {
    const int g = std::min(m_nPop, m_nPopSize);
    Rect raised = sr;
    raised.InflateRect(g, g);
    if (!m_bOnBar && !m_bThumbDrag) DrawShadow(dc, raised, 2 * m_nPop + 1);
    dc.FrameRect(raised, kFrame);
    Rect in = raised;
    in.DeflateRect(1, 1);
    dc.FillSolidRect(in, m_nSel == m_nHover ? RGB(17, 119, 187) : RGB(14, 99, 156));
    DrawItem(dc, sr, m_nSel, false, RGB(255, 255, 255));
    if (m_nPop < m_nPopSize) SetTimer(kPopTimer, 20);
  }
  // An entry dragged in from the add-layer grid.
  if (m_nDropPos >= 0) {
    const int top = std::max(0, m_nDropHoverY - rh / 2);
    const Rect ghost(a.left + 20, top, a.right - 5, top + rh + 1);
    dc.FillSolidRect(ghost, RGB(45, 45, 48));
    int x = ghost.left + 1;
    if (m_dragImage.HasImage()) {
      if (int(m_dragImage.m_nHeight) > ghost.Height())
        m_dragImage.Resize(std::max(1, int(m_dragImage.m_nWidth) * ghost.Height() / int(m_dragImage.m_nHeight)), ghost.Height(), 20);
      m_dragImage.Draw(dc, Point(x, top));
      x += int(m_dragImage.m_nWidth);
    }
    dc.SetTextColor(kText);
    dc.DrawText(m_strDragCaption, Rect(x + 5, ghost.top, ghost.right, ghost.bottom), dt::kLeft | dt::kVCenter | dt::kSingleLine);
    dc.FrameRect(ghost, RGB(90, 90, 90));
  }
  // The row being moved follows the pointer.
  if (m_bReorder && m_bReorderActive && Item(m_nSel)) {
    Rect fr = RowRect(c, m_nSel);
    fr.OffsetRect(m_bRemoveGesture ? 30 : 0, m_ptReorderNow.y - (fr.top + fr.bottom) / 2);
    const int y = m_nReorderTarget == GetCount() ? lastBottom : insertY;
    if (!m_bRemoveGesture && y >= 0) {
      for (int i = 0; i <= (m_nReorderTarget == 0 ? 0 : 3); ++i)
        for (int d = -i; d <= i; ++d) dc.SetPixel(Point(a.right - 6 + i, y + d), RGB(255, 80, 80));
      dc.FillSolidRect(Rect(a.left, y - 2, a.right - 9, y - 1), RGB(16, 16, 16));
      dc.FillSolidRect(Rect(a.left, y - 1, a.right - 9, y + 1), RGB(208, 145, 147));
      dc.FillSolidRect(Rect(a.left, y + 1, a.right - 9, y + 2), RGB(16, 16, 16));
    }
    Rect f = fr;
    f.left += 5, f.right -= 8;
    dc.FillSolidRect(f, m_bRemoveGesture ? RGB(154, 59, 51) : RGB(17, 119, 187));
    dc.FrameRect(f, kFrame);
    DrawItem(dc, f, m_nSel, false, RGB(220, 220, 220));
    if (m_bRemoveGesture) {
      const int bl = a.left + ColumnWidth(c) + 1 - 20;
      const Rect block(bl, f.top + 1, a.right, f.bottom - 1);
      dc.FillSolidRect(block, RGB(154, 59, 51));
      const int cx = (block.left + block.right) / 2, cy = (block.top + block.bottom) / 2;
      CMultipleSelector::FillDisc(dc, 20, cx, cy, RGB(181, 69, 59));
      dc.FillSolidRect(Rect(block.left + 7, cy - 1, block.right - 7, cy + 1), RGB(220, 220, 220));
    }
    DrawShadow(dc, f, 3);
  }
}

}  // namespace wyl
