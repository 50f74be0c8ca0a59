#include "tools/windows/paint_wnd.h"

#include <algorithm>
#include <cmath>

#include "platform/gui/bitmap.h"
#include "platform/gui/dc.h"
#include "tools/mask_editor_values.h"

namespace wyl {

namespace {

constexpr Colorref kBack = RGB(16, 16, 16);

// The brush cursors: a ring with a filled (paint toward 0) or an open
// (paint toward 255) centre.
Cursor MakeBrushCursor(bool filled) {
  Bitmap b(16, 16);
  Dc dc(b);
  dc.SelectBrush(Brush::Null());
  dc.SelectPen(Pen(PenStyle::Solid, 1, RGB(255, 255, 255)));
  dc.Ellipse(Rect(1, 1, 15, 15));
  dc.SelectPen(Pen(PenStyle::Solid, 1, RGB(0, 0, 0)));
  dc.Ellipse(Rect(2, 2, 14, 14));
  if (filled)
    dc.FillSolidRect(Rect(6, 6, 10, 10), RGB(0, 0, 0));
  else
    dc.FrameRect(Rect(6, 6, 10, 10), RGB(255, 255, 255));
  return Cursor(b, Point(8, 8));
}

}  // namespace

CPaintWnd::CPaintWnd() {
  // 275 no tool, 21811 tool 1, 21819 tool 2, 242 and 21821 spare, 21810 busy.
  m_Cursors[0] = Cursor(Cursor::Stock::Arrow);
  m_Cursors[1] = MakeBrushCursor(true);
  m_Cursors[2] = MakeBrushCursor(false);
  m_Cursors[3] = Cursor(Cursor::Stock::Cross);
  m_Cursors[4] = Cursor(Cursor::Stock::Hand);
  m_Cursors[5] = Cursor(Cursor::Stock::Wait);
  m_VBar.m_bHorizontal = 0;
  m_Brush.PrepareTip(0);
}

CPaintWnd::~CPaintWnd() = default;

bool CPaintWnd::CreateInPlace(const Rect& rect, Window* parent) {
  if (!Create(parent, rect, kWindowId, {}, ws::kChild | ws::kVisible)) return false;
  const Rect c = GetClientRect();
  m_nClientW = c.Width();
  m_nClientH = c.Height();
  m_HBar.Create(this, Rect(), 1, {}, ws::kChild);
  m_VBar.Create(this, Rect(), 2, {}, ws::kChild | ws::kVertical);
  LayoutScrollBars();
  UpdateScrollBars();
  UpdateCursor();
  return true;
}

void CPaintWnd::SetImages(const uint8_t* background, int width, int height, const uint8_t* layerColours,
                          const uint8_t* mask) {
  if (!background || !layerColours || width <= 0 || height <= 0) return;
  m_nImageW = width;
  m_nImageH = height;
  m_Layer.SetFromRGB(layerColours, width, height, 0);
  if (mask) m_Layer.SetAlphaFromGray(mask, width, height);
  m_StrokeSource.Recreate(width, height);
  m_StrokeSource.CopyPixelsFrom(&m_Layer);
  m_Background.SetFromRGB(background, width, height, 0);
  m_nOffsetX = (m_nClientW - width) / 2;
  m_nOffsetY = (m_nClientH - height) / 2;
  if (m_bShowComposite) {
    m_Composite.CopyFrom(&m_Layer);
    Recomposite();
  }
  UpdateScrollBars();
  if (IsCreated()) Invalidate(false);
}

void CPaintWnd::ReplaceLayerColours(const uint8_t* colours, int width, int height) {
  if (!colours || width != m_nImageW || height != m_nImageH || m_Layer.IsEmpty()) return;
  m_Layer.SetFromRGB(colours, width, height, 1);
  SaveStrokeSource();
  Recomposite();
  if (IsCreated()) Invalidate(false);
}

void CPaintWnd::SaveStrokeSource() {
  if (m_Layer.IsEmpty()) return;
  m_StrokeSource.CopyFrom(&m_Layer);
}

void CPaintWnd::Recomposite() {
  if (m_Composite.IsEmpty() || m_Layer.IsEmpty() || m_Background.IsEmpty()) return;
  CompositeMask(m_Layer, m_Background, m_bShowMask != 0, m_Composite);
}

void CPaintWnd::SetTool(int tool) {
  m_nTool = std::clamp(tool, 0, 2);
  UpdateCursor();
}

void CPaintWnd::UpdateCursor() {
  if (!IsCreated()) return;
  int i = m_nTool;
  if (m_bSwapCursors && i > 0) i = 3 - i;
  SetCursor(m_bBusy ? m_Cursors[5] : m_Cursors[i]);
}

std::vector<uint8_t> CPaintWnd::GetMask() const {
  if (m_Layer.IsEmpty() || m_nImageW <= 0) return {};
  std::vector<uint8_t> mask(size_t(m_nImageW) * m_nImageH);
  m_Layer.GetAlpha(mask.data(), m_nImageW);
  return mask;
}

void CPaintWnd::SetMask(const uint8_t* mask) {
  if (!mask || m_Layer.IsEmpty()) return;
  m_Layer.SetAlphaFromGray(mask, m_nImageW, m_nImageH);
  SaveStrokeSource();
  Recomposite();
  if (IsCreated()) Invalidate(false);
}

void CPaintWnd::FillMask(uint8_t value) {
  m_Layer.SetAlpha(value);
  SaveStrokeSource();
  Recomposite();
  if (IsCreated()) Invalidate(false);
}

void CPaintWnd::InvertMask() {
  m_Layer.InvertAlpha();
  SaveStrokeSource();
  Recomposite();
  if (IsCreated()) Invalidate(false);
}

void CPaintWnd::LayoutScrollBars() {
  if (!m_HBar.IsCreated() || !m_VBar.IsCreated()) return;
  m_VBar.MoveWindow(Rect(m_nClientW - kBarSize, 0, m_nClientW, m_nClientH - kBarSize), true);
  m_HBar.MoveWindow(Rect(0, m_nClientH - kBarSize, m_nClientW, m_nClientH), true);
}

void CPaintWnd::UpdateScrollBars() {
  const ScrollAxis h = ScrollAxisFor(m_nImageW, m_nClientW, m_nOffsetX, kBarSize);
  const ScrollAxis v = ScrollAxisFor(m_nImageH, m_nClientH, m_nOffsetY, kBarSize);
  m_nOffsetX = h.offset;
  m_nOffsetY = v.offset;
  if (m_HBar.IsCreated()) {
    m_HBar.SetScrollInfo(0, h.range, 0, h.shown ? -h.offset : 0);
    m_HBar.ShowWindow(h.shown);
  }
  if (m_VBar.IsCreated()) {
    m_VBar.SetScrollInfo(0, v.range, 0, v.shown ? -v.offset : 0);
    m_VBar.ShowWindow(v.shown);
  }
}

void CPaintWnd::OnSize(int cx, int cy) {
  m_nClientW = cx;
  m_nClientH = cy;
  LayoutScrollBars();
  UpdateScrollBars();
  Window::OnSize(cx, cy);
}

void CPaintWnd::OnScroll(Orientation o, int code, int pos, Window* sender) {
  ui::CBlackScrollBar& bar = o == Orientation::Horizontal ? m_HBar : m_VBar;
  int& offset = o == Orientation::Horizontal ? m_nOffsetX : m_nOffsetY;
  if (!bar.IsWindowVisible() && !bar.GetScrollMax()) return;
  if (code == SB_ENDSCROLL) {  // the bar ignores positions while pressed
    bar.SetScrollPos(-offset);
    return;
  }
  const std::optional<int> p = bar.ScrolledTo(code, -offset, pos);
  if (!p) return;
  bar.SetScrollPos(*p);
  offset = -*p;
  Invalidate(false);
  (void)sender;
}

void CPaintWnd::OnKeyDown(int key, bool repeat, unsigned keys) {
  switch (key) {
    case vk::kLeft: OnScroll(Orientation::Horizontal, SB_LINEUP, 0, &m_HBar); return;
    case vk::kRight: OnScroll(Orientation::Horizontal, SB_LINEDOWN, 0, &m_HBar); return;
    case vk::kUp: OnScroll(Orientation::Vertical, SB_LINEUP, 0, &m_VBar); return;
    case vk::kDown: OnScroll(Orientation::Vertical, SB_LINEDOWN, 0, &m_VBar); return;
    case vk::kPrior: OnScroll(Orientation::Vertical, SB_PAGEUP, 0, &m_VBar); return;
    case vk::kNext: OnScroll(Orientation::Vertical, SB_PAGEDOWN, 0, &m_VBar); return;
    default: Window::OnKeyDown(key, repeat, keys);
  }
}

void CPaintWnd::OnPaint(Dc& dc) {
  const Rect client = GetClientRect();
  MemoryDc mem(dc, client);
  mem->FillSolidRect(client, kBack);
  const CDIBSection2& shown = m_bShowComposite && !m_Composite.IsEmpty() ? m_Composite : m_Layer;
  if (m_nImageW > 0 && !shown.IsEmpty()) shown.Draw(mem.dc(), m_nOffsetX, m_nOffsetY);
}

void CPaintWnd::OnLButtonDown(unsigned keys, Point pt) {
  m_ptLast = m_ptCurrent = pt;
  m_bDrawing = 1;
  m_bFirstStamp = 1;
  m_bCtrlStroke = (keys & MK_CONTROL) ? 1 : 0;
  SetCapture();
  SetFocus();
  StampSegment(keys);
}

void CPaintWnd::OnMouseMove(unsigned keys, Point pt) {
  if (!m_bDrawing) return;
  m_bFirstStamp = 0;
  const double d = std::hypot(double(pt.x - m_ptLast.x), double(pt.y - m_ptLast.y));
  if (!m_Brush.IsSpaced() || d >= m_Brush.GetSpacing()) {
    m_ptCurrent = pt;
    StampSegment(keys);
  }
}

void CPaintWnd::OnLButtonUp(unsigned, Point pt) {
  if (!m_bDrawing) return;
  m_bDrawing = 0;
  m_bFirstStamp = 0;
  if (GetCapture() == this) ReleaseCapture();
  m_ptCurrent = pt;
  SaveStrokeSource();
}

void CPaintWnd::StampSegment(unsigned keys) {
  if (m_nTool < 1 || m_nTool > 2 || m_Layer.IsEmpty()) return;
  int tool = m_nTool;
  if ((keys & MK_CONTROL) || m_bCtrlStroke) tool = 3 - tool;
  if (m_bShowMask) tool += 10;
  const double dx = m_ptCurrent.x - m_ptLast.x, dy = m_ptCurrent.y - m_ptLast.y;
  if (m_bFirstStamp) {
    StampAt(m_ptCurrent.x, m_ptCurrent.y, tool);
  } else {
    const int n = StampsForSegment(std::hypot(dx, dy), m_Brush.GetSpacing(), m_Brush.IsSpaced() != 0);
    for (int k = 1; k <= n; ++k) StampAt(m_ptLast.x + dx * k / n, m_ptLast.y + dy * k / n, tool);
  }
  const int gx = std::max(4, m_Brush.GetTipWidth() / 2) * 2, gy = std::max(4, m_Brush.GetTipHeight() / 2) * 2;
  Rect r(std::min(m_ptLast.x, m_ptCurrent.x) - gx, std::min(m_ptLast.y, m_ptCurrent.y) - gy,
         std::max(m_ptLast.x, m_ptCurrent.x) + gx, std::max(m_ptLast.y, m_ptCurrent.y) + gy);
  m_ptLast = m_ptCurrent;
  if (IsCreated()) InvalidateRect(r, false);
}

void CPaintWnd::StampAt(double x, double y, int tool) {
  const CDIBSection2& tip = m_Brush.GetTipBitmap();
  if (tip.IsEmpty() || !tip.GetBits()) return;
  const int tw = tip.GetWidth(), th = tip.GetHeight();
  const int ix = int(x) - m_nOffsetX, iy = int(y) - m_nOffsetY;
  const int left = ix - tw / 2, bottom = (m_nImageH - 1 - iy) - th / 2;
  CDIBSection2* composite = m_bShowComposite && !m_Composite.IsEmpty() ? &m_Composite : nullptr;
  m_Layer.StampBrush(&m_StrokeSource, &tip, left, bottom, m_Brush.m_nStrength, 0, 0, 0, 0, 0, nullptr, 0, 0, 0, 0, 0,
                     0, 255, 0, composite, tool, &m_Background);
}

}  // namespace wyl
