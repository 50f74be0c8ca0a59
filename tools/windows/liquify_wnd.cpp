#include "tools/windows/liquify_wnd.h"

#include <algorithm>
#include <cmath>

#include "platform/gui/bitmap.h"
#include "platform/gui/dc.h"

namespace wyl {

namespace {

constexpr Colorref kCanvasBack = RGB(37, 37, 38);

int Round(double v) { return int(v + 0.5); }

// The cursors: index 0 expand, 1 shrink, 2 the other brush modes, 3 the
// zoom-in tool, 4 the zoom-out tool.
Cursor MakeCursor(int kind) {
  Bitmap b(16, 16);
  Dc dc(b);
  const Colorref ink = RGB(0, 0, 0), rim = RGB(255, 255, 255);
  if (kind <= 2) {
    // A ring with a centre dot, arrows out (expand) or in (shrink).
    dc.SelectPen(Pen(PenStyle::Solid, 1, rim));
    dc.SelectBrush(Brush::Null());
    dc.Ellipse(Rect(2, 2, 14, 14));
    dc.SelectPen(Pen(PenStyle::Solid, 1, ink));
    dc.Ellipse(Rect(3, 3, 13, 13));
    dc.FillSolidRect(Rect(7, 7, 9, 9), ink);
    if (kind == 0) {
      dc.SetPixel(Point(0, 0), ink), dc.SetPixel(Point(15, 0), ink), dc.SetPixel(Point(0, 15), ink),
          dc.SetPixel(Point(15, 15), ink);
    } else if (kind == 1) {
      dc.SetPixel(Point(5, 5), ink), dc.SetPixel(Point(10, 5), ink), dc.SetPixel(Point(5, 10), ink),
          dc.SetPixel(Point(10, 10), ink);
    }
    return Cursor(b, Point(8, 8));
  }
  // A magnifier with a plus or a minus.
  dc.SelectPen(Pen(PenStyle::Solid, 2, ink));
  dc.SelectBrush(Brush::Solid(rim));
  dc.Ellipse(Rect(1, 1, 11, 11));
  dc.Line(Point(10, 10), Point(15, 15));
  dc.FillSolidRect(Rect(3, 5, 9, 7), ink);
  if (kind == 3) dc.FillSolidRect(Rect(5, 3, 7, 9), ink);
  return Cursor(b, Point(6, 6));
}

}  // namespace

CLiquifyWnd::CLiquifyWnd() {
  for (int i = 0; i < 5; ++i) m_Cursors[i] = MakeCursor(i);
  m_VBar.m_bHorizontal = 0;
}

CLiquifyWnd::~CLiquifyWnd() = default;

bool CLiquifyWnd::CreateCanvas(const Rect& rect, Window* parent) {
  if (!Create(parent, rect, kWindowId, {}, ws::kChild | ws::kVisible)) return false;
  const Rect c = GetClientRect();
  m_nClientW = c.Width();
  m_nClientH = c.Height();
  m_HBar.Create(this, Rect(), 1, {}, ws::kChild);
  m_VBar.Create(this, Rect(), 2, {}, ws::kChild | ws::kVertical);
  LayoutScrollBars();
  UpdateScrollBars();
  UpdateCursor();
  ShowWindow(true);
  return true;
}

void CLiquifyWnd::SetImage(const uint8_t* rgb, int width, int height) {
  if (!m_Field.SetImage(rgb, width, height)) return;
  UpdateScrollBars();
  if (IsCreated()) Invalidate(false);
}

bool CLiquifyWnd::ApplyToImage(CISImageEx& image) {
  if (!image.HasImage() || image.m_nWidth == 0 || image.m_nHeight == 0) return false;
  OverrideCursor wait;
  if (image.m_nBits != 24) image.ConvertToRGB();
  if (image.m_nBits != 24) return false;
  const int w = int(image.m_nWidth), h = int(image.m_nHeight);
  if (w == m_Field.Width() && h == m_Field.Height()) {
    m_Field.WriteOutputRGB(image.GetPixels());
    return true;
  }
  const bool ok = m_Field.ApplyToImage(image.GetPixels(), w, h);
  m_nOffsetX = int((m_nClientW - w * m_dZoom) / 2);
  m_nOffsetY = int((m_nClientH - h * m_dZoom) / 2);
  return ok;
}

void CLiquifyWnd::SetBrushMode(int mode) {
  m_Field.m_nMode = std::clamp(mode, 0, 5);
  m_nTool = kBrushTool;
  UpdateCursor();
}

void CLiquifyWnd::SetTool(int tool) {
  if (tool == 0) m_nTool = kZoomInTool;
  if (tool == 1) m_nTool = kZoomOutTool;
  if (tool == 2) SetZoom(1.0);
  UpdateCursor();
}

int CLiquifyWnd::GetToolCheck() const {
  if (m_nTool == kZoomOutTool) return 200;
  if (m_nTool == kZoomInTool) return 100;
  if (m_nTool == kBrushTool) return m_Field.m_nMode;
  return 0;
}

void CLiquifyWnd::UpdateCursor() {
  int i = 2;
  if (m_nTool == kZoomInTool) i = 3;
  else if (m_nTool == kZoomOutTool) i = 4;
  else if (m_Field.m_nMode == CLiquifyField::kExpand) i = 0;
  else if (m_Field.m_nMode == CLiquifyField::kShrink) i = 1;
  if (IsCreated()) SetCursor(m_Cursors[i]);
}

void CLiquifyWnd::SetZoom(double zoom) {
  // The image point at the client centre stays there.
  const double a = (m_nClientW / 2.0 - m_nOffsetX) / m_dZoom, b = (m_nClientH / 2.0 - m_nOffsetY) / m_dZoom;
  m_dZoom = std::clamp(zoom, 0.1, 20.0);
  CenterOn(a, b);
}

void CLiquifyWnd::CenterOn(double a, double b) {
  m_nOffsetX = int(m_nClientW / 2 - a * m_dZoom);
  m_nOffsetY = int(m_nClientH / 2 - b * m_dZoom);
  UpdateScrollBars();
  if (IsCreated()) Invalidate(false);
}

void CLiquifyWnd::LayoutScrollBars() {
  if (!m_HBar.IsCreated() || !m_VBar.IsCreated()) return;
  m_VBar.MoveWindow(Rect(m_nClientW - kBarSize, 0, m_nClientW, m_nClientH - kBarSize), true);
  m_HBar.MoveWindow(Rect(0, m_nClientH - kBarSize, m_nClientW - kBarSize, m_nClientH), true);
}

void CLiquifyWnd::UpdateScrollBars() {
  const int W = m_Field.Width(), H = m_Field.Height();
  const double z = m_dZoom;
  int c = int(W * z - m_nClientW + kBarSize);
  if (c < 0) {
    m_nOffsetX = int((m_nClientW - W * z) / 2);
    c = 0;
  } else {
    m_nOffsetX = std::clamp(m_nOffsetX, -c, 0);
  }
  int e = c > 0 ? int(H * z - m_nClientH + kBarSize) : int(H * z - m_nClientH);
  if (e < 0) {
    m_nOffsetY = int((m_nClientH - H * z) / 2);
    e = 0;
  } else {
    m_nOffsetY = std::clamp(m_nOffsetY, -e, 0);
  }
  if (m_HBar.IsCreated()) {
    m_HBar.SetScrollInfo(0, c, 0, -m_nOffsetX);
    m_HBar.ShowWindow(c > 0);
  }
  if (m_VBar.IsCreated()) {
    m_VBar.SetScrollInfo(0, e, 0, -m_nOffsetY);
    m_VBar.ShowWindow(e > 0);
  }
}

void CLiquifyWnd::OnSize(int cx, int cy) {
  m_nClientW = cx;
  m_nClientH = cy;
  LayoutScrollBars();
  UpdateScrollBars();
  Window::OnSize(cx, cy);
}

void CLiquifyWnd::OnScroll(Orientation o, int code, int pos, Window* sender) {
  ui::CBlackScrollBar& bar = o == Orientation::Horizontal ? m_HBar : m_VBar;
  int& offset = o == Orientation::Horizontal ? m_nOffsetX : m_nOffsetY;
  if (code == SB_ENDSCROLL) {  // the bar ignores positions while pressed
    bar.SetScrollPos(-offset);
    return;
  }
  const std::optional<int> p = bar.ScrolledTo(code, -offset, pos);
  if (!p) return;
  bar.SetScrollPos(*p);
  offset = -*p;
  Invalidate(false);
}

Point CLiquifyWnd::WindowToField(Point w) const {
  const double z = m_dZoom;
  return {int(Round(w.x / z) - m_nOffsetX / z), int(m_Field.Height() - Round(w.y / z) - 1 + m_nOffsetY / z)};
}

Point CLiquifyWnd::WindowToImage(Point w) const {
  return {Round((w.x - m_nOffsetX) / m_dZoom), Round((w.y - m_nOffsetY) / m_dZoom)};
}

Rect CLiquifyWnd::FieldToWindow(const Rect& f) const {
  const double z = m_dZoom;
  const int H = m_Field.Height();
  return Rect(int(std::floor(f.left * z)) + m_nOffsetX, int(std::floor((H - f.bottom) * z)) + m_nOffsetY,
              int(std::ceil(f.right * z)) + m_nOffsetX + 1, int(std::ceil((H - f.top) * z)) + m_nOffsetY + 1);
}

void CLiquifyWnd::BrushAt(Point w, bool first) {
  const Point p = WindowToField(w);
  const CLiquifyField::Vec v{double(p.x), double(p.y)};
  if (!first) {
    const Rect r = m_Field.Stroke(m_LastPoint, v);
    if (!r.IsRectEmpty()) InvalidateRect(FieldToWindow(r), false);
  }
  m_LastPoint = v;
}

void CLiquifyWnd::OnLButtonDown(unsigned keys, Point pt) {
  if (m_Field.Width() <= 0) return;
  SetCapture();
  m_bDragging = 1;
  if (m_nTool == kBrushTool) {
    BrushAt(pt, true);
  } else if (m_nTool == kZoomInTool) {
    m_ptBandStart = m_ptBandEnd = pt;
  } else if (m_nTool == kZoomOutTool) {
    const Point a = WindowToImage(pt);
    m_dZoom = std::max(0.1, Round(m_dZoom * 0.8 * 10) / 10.0);
    CenterOn(a.x, a.y);
  }
}

void CLiquifyWnd::OnMouseMove(unsigned keys, Point pt) {
  if (!m_bDragging) return;
  if (m_nTool == kBrushTool) {
    BrushAt(pt, false);
  } else if (m_nTool == kZoomInTool) {
    m_ptBandEnd = pt;
    Invalidate(false);
  }
}

void CLiquifyWnd::OnLButtonUp(unsigned keys, Point pt) {
  if (!m_bDragging) return;
  m_bDragging = 0;
  Window::ReleaseCapture();
  if (m_nTool == kBrushTool) {
    BrushAt(pt, false);
  } else if (m_nTool == kZoomInTool) {
    Rect r(m_ptBandStart.x, m_ptBandStart.y, pt.x, pt.y);
    r.NormalizeRect();
    m_ptBandStart = m_ptBandEnd = Point();
    double zoom;
    Point centre;
    if (r.Width() < 3 || r.Height() < 3) {
      zoom = m_dZoom * 1.4;
      centre = WindowToImage(pt);
    } else {
      centre = WindowToImage(Point((r.left + r.right) / 2, (r.top + r.bottom) / 2));
      zoom = Round(std::min((m_nClientW + 1.0) / r.Width(), (m_nClientH + 1.0) / r.Height()) * m_dZoom * 10) / 10.0;
    }
    m_dZoom = std::clamp(zoom, 0.1, 20.0);
    CenterOn(centre.x, centre.y);
  }
}

void CLiquifyWnd::OnPaint(Dc& dc) {
  const Rect client = GetClientRect();
  MemoryDc mem(dc, client);
  mem->FillSolidRect(client, kCanvasBack);
  const int W = m_Field.Width(), H = m_Field.Height();
  if (W > 0 && H > 0) {
    const Rect src(0, 0, W, H);
    if (m_dZoom == 1.0) {
      mem->DrawBottomUpRows(m_Field.Output().data(), W, H, W * 4, Rect(m_nOffsetX, m_nOffsetY, m_nOffsetX + W,
                                                                          m_nOffsetY + H), src, StretchMode::Nearest);
    } else {
      const Rect dst(m_nOffsetX, m_nOffsetY, m_nOffsetX + Round(W * m_dZoom), m_nOffsetY + Round(H * m_dZoom));
      mem->DrawBottomUpRows(m_Field.Output().data(), W, H, W * 4, dst, src,
                            m_dZoom < 1 ? StretchMode::Smooth : StretchMode::Nearest);
    }
  }
  if (m_bDragging && m_nTool == kZoomInTool && m_ptBandStart != m_ptBandEnd) {
    Rect band(m_ptBandStart.x, m_ptBandStart.y, m_ptBandEnd.x, m_ptBandEnd.y);
    band.NormalizeRect();
    mem->DrawFocusRect(band);
  }
}

}  // namespace wyl
