#include "ui/xtp_office2003_black_theme.h"

#include <algorithm>
#include <cmath>

#include "platform/gui/dc.h"
#include "platform/gui/main_frame.h"
#include "platform/gui/resources.h"

namespace wyl::ui {

using namespace barcolor;

namespace {

// A gradient between two colours over r (vertical: top to bottom).
void Gradient(Dc& dc, const Rect& r, Colorref a, Colorref b, bool vertical) {
  if (r.IsRectEmpty()) return;
  if (a == b) {
    dc.FillSolidRect(r, a);
    return;
  }
  const int n = vertical ? r.Height() : r.Width();
  for (int i = 0; i < n; ++i) {
    const double t = n > 1 ? double(i) / (n - 1) : 0.0;
    auto mix = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    const Colorref c = RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)),
                           mix(GetBValue(a), GetBValue(b)));
    if (vertical)
      dc.FillSolidRect(Rect(r.left, r.top + i, r.right, r.top + i + 1), c);
    else
      dc.FillSolidRect(Rect(r.left + i, r.top, r.left + i + 1, r.bottom), c);
  }
}

// A frame of two colours: the outer one-pixel line and the line inside it.
void TwoFrames(Dc& dc, const Rect& r, Colorref outer, Colorref inner) {
  dc.FrameRect(r, outer);
  dc.FrameRect(Rect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1), inner);
}

void ExcludePixel(Dc& dc, int x, int y) { dc.ExcludeClipRect(Rect(x, y, x + 1, y + 1)); }

// A filled triangle of rows (or columns) narrowing by one pixel at each end.
void FillRows(Dc& dc, int cx, int y0, int rows, Colorref c, bool vertical) {
  for (int i = 0; i < rows; ++i) {
    const int half = rows - 1 - i;
    if (vertical)
      dc.FillSolidRect(Rect(y0 + i, cx - half, y0 + i + 1, cx + half + 1), c);
    else
      dc.FillSolidRect(Rect(cx - half, y0 + i, cx + half + 1, y0 + i + 1), c);
  }
}

}  // namespace

// ---- Status bar --------------------------------------------------------------------

CXTPStatusBarBlackTheme::CXTPStatusBarBlackTheme(CXTPOffice2003BlackTheme* owner) : m_pOwner(owner) {
  RefreshMetrics();
}

void CXTPStatusBarBlackTheme::RefreshMetrics() {
  StatusBarPaintManager::RefreshMetrics();
  m_clrBackground.Set(RGB(45, 45, 48));
  m_clrText.Set(RGB(212, 212, 212));
  m_clrGrayText.Set(RGB(133, 133, 133));
  m_clrTopLine.Set(RGB(60, 60, 60));
  m_clrPaneBorder.Set(RGB(60, 60, 60));
}

void CXTPStatusBarBlackTheme::DrawBackground(Dc& dc, const Rect& client) {
  dc.FillSolidRect(client, m_clrBackground.Get());
  dc.FillSolidRect(Rect(client.left, client.top, client.right, client.top + 1), m_clrTopLine.Get());
}

void CXTPStatusBarBlackTheme::DrawPaneBorder(Dc& dc, const Rect& pane) { dc.FrameRect(pane, m_clrPaneBorder.Get()); }

void CXTPStatusBarBlackTheme::DrawSizeGripper(Dc& dc, const Rect& r) {
  // Ten squares of one unit, two units apart, in a triangle pointing into the
  // corner: four in the column nearest the corner, then three, two, one.
  const int unit = 1;
  auto draw = [&](int shift, Colorref c) {
    for (int a = 0; a < 4; ++a)
      for (int b = 0; a + b < 4; ++b) {
        const int x = r.right - 6 * unit + (3 - a) * 2 * unit - 2 * unit + shift;
        const int y = r.bottom - 6 * unit + (3 - b) * 2 * unit - 2 * unit + shift;
        dc.FillSolidRect(Rect(x, y, x + unit, y + unit), c);
      }
  };
  draw(0, m_clrPaneBorder.Get());
  draw(unit, m_clrTopLine.Get());
}

// ---- Command bars ------------------------------------------------------------------

CXTPOffice2003BlackTheme::CXTPOffice2003BlackTheme() {
  m_pStatusBarPaintManager = std::make_unique<CXTPStatusBarBlackTheme>(this);
  RefreshMetrics();
}

CXTPOffice2003BlackTheme::~CXTPOffice2003BlackTheme() = default;

void CXTPOffice2003BlackTheme::RefreshMetrics() {
  CommandBarPaintManager::RefreshMetrics();
  m_clrDock[0] = m_clrDock[1] = RGB(30, 30, 30);
  m_clrToolBar[0] = m_clrToolBar[1] = RGB(37, 37, 38);
  m_clrToolBarEdge = RGB(30, 30, 30);
  m_clrFloatingCaption = RGB(45, 45, 48);
  m_clrPopupColumn[0] = m_clrPopupColumn[1] = RGB(45, 45, 48);
  m_clrExpand[0] = m_clrExpand[1] = RGB(45, 45, 48);
  m_clrGlyph[0] = m_clrGlyph[1] = RGB(37, 37, 38);
  m_clrStatusFill = RGB(45, 45, 48);
  // The colours the plain drawing takes for faces, edges and texts.
  SetColors({{kFrame, RGB(90, 90, 90)},
             {kFace, RGB(37, 37, 38)},
             {kHighlightEdge, RGB(30, 30, 30)},
             {kToolBarText, RGB(212, 212, 212)},
             {kHighlightText, RGB(212, 212, 212)}});
  SetColors({{44, RGB(212, 212, 212)},
             {38, RGB(37, 37, 38)},
             {39, RGB(60, 60, 60)},
             {40, RGB(133, 133, 133)},
             {41, RGB(37, 37, 38)},
             {43, RGB(60, 60, 60)},
             {31, RGB(14, 99, 156)},
             {32, RGB(70, 70, 80)},
             {50, RGB(14, 99, 156)},
             {37, RGB(14, 99, 156)},
             {33, RGB(17, 119, 187)},
             {36, RGB(14, 99, 156)},
             {30, RGB(37, 37, 38)},
             {47, RGB(255, 255, 255)}});
  // The glyph: a shaded disc, 0..254 blending from the second glyph colour
  // towards the first, 255 transparent (the green mask).
  m_glyph.Create(16, 16);
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < 16; ++y) {
      const double d = std::hypot(x - 7.5, y - 7.5);
      const int shade = d > 7.5 ? 255 : int(254 * (1.0 - d / 7.5));
      if (shade == 255) {
        m_glyph.SetPixel(x, y, 0x0000FF00u);  // pure green, transparent
        continue;
      }
      auto mix = [shade](int b, int a) { return b + (a - b) * shade / 254; };
      const Colorref a = m_clrGlyph[0], b = m_clrGlyph[1];
      m_glyph.SetPixel(x, y, 0xFF000000u | uint32_t(mix(GetRValue(b), GetRValue(a))) << 16 |
                                 uint32_t(mix(GetGValue(b), GetGValue(a))) << 8 |
                                 uint32_t(mix(GetBValue(b), GetBValue(a))));
    }
}

void CXTPOffice2003BlackTheme::FillCommandBar(Dc& dc, const BarInfo& bar) {
  const Rect rc = bar.rect;
  if (bar.type == BarType::MenuBar) {
    Rect r = rc;
    r.right = std::max(r.right, r.left + 2048 / 2);
    Gradient(dc, r, m_clrDock[0], m_clrDock[1], true);
    if (bar.position == BarPosition::Floating) {
      TwoFrames(dc, rc, GetColor(43), GetColor(43));
      for (Point p : {Point(2, 2), Point(rc.right - 2, 2), Point(2, rc.bottom - 2), Point(rc.right - 2, rc.bottom - 2)})
        dc.SetPixel(p, GetColor(43));
    }
    return;
  }
  if (bar.type == BarType::Popup || bar.position == BarPosition::Popup) {
    if (bar.type == BarType::Popup) {
      dc.FillSolidRect(rc, GetColor(41));
      TwoFrames(dc, rc, GetColor(43), GetColor(41));
      DrawGradientBand(dc, 1, 2, bar.popup_column + 5, rc.Height() - 4, false);
    } else {
      TwoFrames(dc, rc, GetColor(43), GetColor(51));
    }
    return;
  }
  if (bar.position == BarPosition::Floating) {
    dc.FillSolidRect(rc, m_clrToolBar[1]);
    TwoFrames(dc, rc, GetColor(43), GetColor(51));
    return;
  }
  const int save = dc.Save();
  dc.FillSolidRect(rc, GetColor(kFace));
  // The dock area behind, so that neighbouring bars match.
  Gradient(dc, bar.dock_area, m_clrDock[0], m_clrDock[1], !bar.IsVertical());
  if (!bar.IsVertical()) {
    dc.ExcludeClipRect(Rect(rc.left, rc.top, rc.left + 3, rc.bottom));
    const Rect body(rc.left + 3, rc.top + 1, rc.right, rc.bottom - 1);
    ExcludePixel(dc, body.left, body.top);
    ExcludePixel(dc, body.right - 1, body.top);
    ExcludePixel(dc, body.left, body.bottom - 1);
    ExcludePixel(dc, body.right - 1, body.bottom - 1);
    const int end = std::clamp(bar.controls_end + 1, body.top, body.bottom);
    Gradient(dc, Rect(body.left, body.top, body.right, end), m_clrToolBar[0], m_clrToolBar[1], true);
    dc.FillSolidRect(Rect(body.left, end, body.right, body.bottom), m_clrToolBar[1]);
    dc.FillSolidRect(Rect(rc.left + 5, body.bottom - 1, rc.left + 5 + rc.Width() - 7, body.bottom), m_clrToolBarEdge);
  } else {
    dc.ExcludeClipRect(Rect(rc.left, rc.top, rc.right, rc.top + 3));
    const Rect body(rc.left + 1, rc.top + 3, rc.right - 1, rc.bottom);
    ExcludePixel(dc, body.left, body.top);
    ExcludePixel(dc, body.right - 1, body.top);
    ExcludePixel(dc, body.left, body.bottom - 1);
    ExcludePixel(dc, body.right - 1, body.bottom - 1);
    const int end = std::clamp(bar.controls_end + 1, body.left, body.right);
    Gradient(dc, Rect(body.left, body.top, end, body.bottom), m_clrToolBar[0], m_clrToolBar[1], false);
    dc.FillSolidRect(Rect(end, body.top, body.right, body.bottom), m_clrToolBar[1]);
    dc.FillSolidRect(Rect(body.right - 1, rc.top + 5, body.right, rc.top + 5 + rc.Height() - 7), m_clrToolBarEdge);
  }
  dc.Restore(save);
}

Size CXTPOffice2003BlackTheme::DrawGripper(Dc* dc, const BarInfo& bar, bool draw) {
  const int w = bar.rect.Width(), h = bar.rect.Height();
  if (bar.position == BarPosition::Floating) {
    int text_h = 15;
    if (dc) {
      Font f;
      f.face = "Tahoma";
      f.height = -11;
      dc->SelectFont(f);
      text_h = std::max(15, dc->GetTextExtent(" ").cy);
    }
    const Rect cap(3, 3, w - 3, text_h + 3);
    if (draw && dc) {
      dc->FillSolidRect(cap, m_clrFloatingCaption);
      dc->SetBkMode(BkMode::Transparent);
      dc->SetTextColor(RGB(255, 255, 255));
      dc->DrawText(bar.title, Rect(5, 3, cap.right - 2 * text_h, cap.bottom),
                   dt::kSingleLine | dt::kVCenter | dt::kLeft | dt::kNoPrefix | dt::kEndEllipsis);
    }
    return cap.GetSize();
  }
  if (bar.IsVertical()) {
    if (!draw) return Size(0, 9);
    if (dc)
      for (int x = 5; x < w - 8; x += 4) dc->FillSolidRect(Rect(x, 6, x + 2, 8), GetColor(38));
    return Size(0, 0);
  }
  if (!draw) return Size(6, 0);
  if (dc)
    for (int y = 5; y < h - 8; y += 4) dc->FillSolidRect(Rect(5, y, 7, y + 2), GetColor(38));
  return Size(0, 0);
}

void CXTPOffice2003BlackTheme::DrawSeparator(Dc& dc, const BarInfo& bar, const Rect& control) {
  const bool popup_pos = bar.position == BarPosition::Popup || bar.position == BarPosition::Floating;
  if (!(popup_pos && bar.type == BarType::Popup)) {
    CommandBarPaintManager::DrawSeparator(dc, bar, control);
    return;
  }
  const int y = control.top - 2;
  dc.FillSolidRect(Rect(bar.popup_column + 14, y, bar.rect.right - 1, y + 1), GetColor(39));
  dc.FillSolidRect(Rect(bar.popup_column + 14, y + 1, bar.rect.right - 1, y + 2), RGB(37, 37, 38));
}

void CXTPOffice2003BlackTheme::FillDockArea(Dc& dc, const Rect& client) {
  Rect r = client;
  r.top -= 100;
  dc.FillSolidRect(r, m_clrDock[1]);
}

void CXTPOffice2003BlackTheme::DrawExpandGlyph(Dc& dc, const Rect& rc, bool vertical, bool hidden, Colorref c) {
  if (!vertical) {
    const int cx = rc.left + rc.Width() / 2;
    dc.FillSolidRect(Rect(cx - 2, rc.bottom - 10, cx + 3, rc.bottom - 9), c);
    FillRows(dc, cx, rc.bottom - 7, 3, c, false);
    if (hidden)
      for (int x0 : {rc.left + 3, rc.left + 7}) {
        dc.FillSolidRect(Rect(x0, rc.top + 5, x0 + 1, rc.top + 8), c);
        dc.FillSolidRect(Rect(x0 + 1, rc.top + 6, x0 + 2, rc.top + 7), c);
      }
  } else {
    const int cy = rc.top + rc.Height() / 2;
    dc.FillSolidRect(Rect(rc.right - 10, cy - 2, rc.right - 9, cy + 3), c);
    FillRows(dc, cy, rc.right - 7, 3, c, true);
    if (hidden)
      for (int y0 : {rc.top + 3, rc.top + 7}) {
        dc.FillSolidRect(Rect(rc.left + 5, y0, rc.left + 8, y0 + 1), c);
        dc.FillSolidRect(Rect(rc.left + 6, y0 + 1, rc.left + 7, y0 + 2), c);
      }
  }
}

Size CXTPOffice2003BlackTheme::DrawExpandButton(Dc* dc, const BarInfo& bar, Rect* rc, const BarControlState& st,
                                                bool draw) {
  if (!rc) return Size(0, 0);
  const bool vertical = bar.IsVertical() || bar.position == BarPosition::Floating;
  if (!draw) {
    *rc = bar.IsVertical() ? Rect(bar.rect.left, bar.rect.bottom - 12, bar.rect.right, bar.rect.bottom)
                           : Rect(bar.rect.right - 12, bar.rect.top, bar.rect.right, bar.rect.bottom);
    return Size(0, 0);
  }
  if (!dc) return Size(0, 0);
  const Rect r = *rc;
  const int save = dc->Save();
  if (!bar.IsVertical()) {
    ExcludePixel(*dc, r.right - 1, r.top);
    ExcludePixel(*dc, r.right - 1, r.bottom - 1);
    dc->ExcludeClipRect(Rect(r.left, r.top, r.left + 1, r.bottom));
  } else {
    ExcludePixel(*dc, r.left, r.bottom - 1);
    ExcludePixel(*dc, r.right - 1, r.bottom - 1);
    dc->ExcludeClipRect(Rect(r.left, r.top, r.right, r.top + 1));
  }
  if (st.pressed)
    dc->FillSolidRect(r, GetColor(36));
  else if (st.selected)
    dc->FillSolidRect(r, GetColor(31));
  else
    Gradient(*dc, r, m_clrExpand[0], m_clrExpand[1], !bar.IsVertical());
  dc->Restore(save);
  (void)vertical;
  Rect shadow = r;
  shadow.OffsetRect(1, 1);
  DrawExpandGlyph(*dc, shadow, bar.IsVertical(), bar.has_hidden, GetColor(kHighlightEdge));
  DrawExpandGlyph(*dc, r, bar.IsVertical(), bar.has_hidden,
                  GetColor(st.selected && !st.pressed ? kHighlightText : kToolBarText));
  return Size(0, 0);
}

Rect CXTPOffice2003BlackTheme::GetBarBorders(const BarInfo& bar) {
  if (bar.type != BarType::Popup && (bar.position == BarPosition::Top || bar.position == BarPosition::Bottom))
    return Rect(4, 2, 2, 2);
  return CommandBarPaintManager::GetBarBorders(bar);
}

Size CXTPOffice2003BlackTheme::DrawPopupExpandGripper(Dc* dc, const Rect& rc, bool selected, bool draw) {
  if (draw && dc) {
    const Rect outer(1, 1, rc.Width() + 1, rc.Height() + 1);
    dc->FillSolidRect(outer, GetColor(41));
    const Rect inner(outer.left + 1, outer.top + 1, outer.right - 1, outer.bottom - 1);
    if (selected) {
      dc->FillSolidRect(inner, GetColor(31));
      dc->FrameRect(inner, GetColor(32));
    } else {
      dc->FillSolidRect(inner, GetColor(30));
    }
  }
  return Size(0, 9);
}

Size CXTPOffice2003BlackTheme::DrawPopupExpandItem(Dc* dc, const Rect& rc, const BarControlState& st, bool draw) {
  if (draw && dc) {
    DrawButtonFace(*dc, rc, st, BarType::Popup, BarPosition::Popup);
    const int cx = rc.left + rc.Width() / 2, t = rc.top;
    dc->DrawBitmap(m_glyph, Point(cx - 7, t + 1), true);
    // Two chevrons of two lines each, pointing down.
    for (int dy : {0, 1, 4, 5})
      dc->Polyline({Point(cx - 2, t + 5 + dy), Point(cx, t + 7 + dy), Point(cx + 3, t + 4 + dy)});
  }
  return Size(0, 18);
}

void CXTPOffice2003BlackTheme::DrawGradientBand(Dc& dc, int x, int y, int cx, int cy, bool flag) {
  const Rect r(x, y, x + cx, y + cy);
  if (flag)
    Gradient(dc, r, m_clrPopupColumn[0], m_clrPopupColumn[1], false);
  else
    dc.FillSolidRect(r, m_clrDock[1]);
}

void CXTPOffice2003BlackTheme::DrawButtonFace(Dc& dc, const Rect& rc, const BarControlState& st, BarType type,
                                              BarPosition) {
  if (st.popped) {
    dc.FillSolidRect(rc, RGB(60, 60, 60));
    dc.FrameRect(rc, GetColor(43));
    return;
  }
  Colorref fill = 0;
  int frame = -1;
  const int sel = st.selected, pr = st.pressed;
  if (!st.enabled) {
    if (sel == 2) fill = RGB(62, 62, 71), frame = 32;
  } else if (st.checked && sel == 0 && pr == 0) {
    fill = RGB(14, 99, 156), frame = 50;
  } else if (st.checked && sel != 0 && pr == 0) {
    fill = RGB(17, 119, 187), frame = 50;
  } else if (pr == 2) {
    fill = RGB(17, 119, 187), frame = 50;
  } else if (!st.checked && sel == 0 && pr == 0) {
    // no face
  } else if (sel == 0 && pr == 1) {
    fill = RGB(62, 62, 71), frame = 32;
  } else if (!st.checked && sel != 0 && pr == 0) {
    fill = RGB(62, 62, 71), frame = 32;
  } else if (sel != 0 && pr == 1) {
    fill = RGB(17, 119, 187), frame = 50;
  }
  if (frame < 0) return;
  dc.FillSolidRect(rc, fill);
  dc.FrameRect(rc, GetColor(frame));
  if (type != BarType::MenuBar)
    for (Point p : {Point(rc.left, rc.top), Point(rc.right - 1, rc.top), Point(rc.left, rc.bottom - 1),
                    Point(rc.right - 1, rc.bottom - 1)})
      dc.SetPixel(p, m_clrDock[0]);
}

void CXTPOffice2003BlackTheme::FillStatusBar(Dc& dc, const Rect& client) { dc.FillSolidRect(client, m_clrStatusFill); }

void CXTPOffice2003BlackTheme::DrawStatusBarGripper(Dc& dc, const Rect& r) {
  // Without a system theme: three groups of four diagonal lines from the
  // bottom row up to the right edge.
  const int w = r.Width(), h = r.Height();
  const Point org = r.TopLeft();
  dc.SelectPen(Pen(PenStyle::Solid, 1, GetColor(43)));
  for (int k = 0; k < 3; ++k)
    for (int j = 0; j < 4; ++j) {
      const int x0 = w - 5 * k - j;
      const int len = w - x0;
      if (len <= 0) continue;
      dc.MoveTo(Point(org.x + x0, org.y + h - 1));
      dc.LineTo(Point(org.x + w, org.y + h - 1 - len));
    }
}

void CXTPOffice2003BlackTheme::DrawStatusPane(Dc& dc, const Rect& pane, unsigned flags, const std::string& text) {
  if (pane.left > 10) {
    Rect f = pane;
    f.OffsetRect(0, -1);
    dc.FrameRect(f, GetColor(43));
  }
  if (flags & kNoPaneText) return;
  dc.SetBkMode(BkMode::Transparent);
  dc.SetTextColor(RGB(255, 255, 255));
  dc.DrawText(text, Rect(pane.left + 2, pane.top + 1, pane.right - 2, pane.bottom - 1),
              dt::kSingleLine | dt::kVCenter | dt::kLeft | dt::kNoPrefix);
}

void CXTPOffice2003BlackTheme::DrawStatusPaneBorder(Dc& dc, const Rect& pane) { dc.FrameRect(pane, GetColor(43)); }

void CXTPOffice2003BlackTheme::DrawPaneCaption(Dc& dc, const Rect& rc, const std::string& title) {
  dc.FillSolidRect(rc, m_clrFloatingCaption);
  dc.SetBkMode(BkMode::Transparent);
  dc.SetTextColor(GetColor(barcolor::kMenuText));
  dc.DrawText(title, Rect(rc.left + 4, rc.top, rc.right - 2, rc.bottom),
              dt::kSingleLine | dt::kVCenter | dt::kLeft | dt::kNoPrefix | dt::kEndEllipsis);
}

// ---- Recoloured tool-bar pictures ----------------------------------------------------------

void RecolourClassicColours(Bitmap& bmp, Colorref mask) {
  struct Swap {
    Colorref from, to;
  };
  static constexpr Swap kSwaps[] = {
      {RGB(0, 128, 0), RGB(0, 151, 94)},      {RGB(255, 0, 0), RGB(172, 83, 164)},
      {RGB(128, 0, 0), RGB(123, 1, 126)},     {RGB(0, 0, 255), RGB(58, 123, 252)},
      {RGB(0, 0, 128), RGB(1, 81, 205)},      {RGB(128, 128, 128), RGB(100, 100, 100)},
      {RGB(128, 128, 0), RGB(8, 167, 228)},   {RGB(192, 192, 192), RGB(205, 198, 187)},
      {RGB(255, 255, 0), RGB(33, 218, 255)},  {RGB(0, 255, 0), RGB(56, 218, 255)},
  };
  for (int y = 0; y < bmp.Height(); ++y)
    for (int x = 0; x < bmp.Width(); ++x) {
      const uint32_t px = bmp.GetPixel(x, y);
      const Colorref c = bmp.GetColor(x, y);
      if (c == mask) continue;
      for (const Swap& s : kSwaps)
        if (c == s.from) {
          bmp.SetPixel(x, y, (px & 0xFF000000u) | uint32_t(GetRValue(s.to)) << 16 | uint32_t(GetGValue(s.to)) << 8 |
                                 GetBValue(s.to));
          break;
        }
    }
}

Bitmap LoadRecolouredBitmap(int resource_id, Colorref mask) {
  Bitmap bmp = Resources::LoadBitmap(resource_id);
  if (bmp.IsEmpty()) return bmp;
  RecolourClassicColours(bmp, mask);
  return bmp;
}

void InstallDarkBarTheme(MainFrame& frame) { frame.SetBarPaintManager(std::make_shared<CXTPOffice2003BlackTheme>()); }

}  // namespace wyl::ui
