#include "ui/histo_wnd.h"

#include "platform/gui/bitmap.h"
#include "platform/gui/dc.h"

namespace wyl::ui {

bool CHistoWndBase::Create(const Rect& rect, Window* parent) {
  if (!Window::Create(parent, rect, 123456, {}, ws::kChild | ws::kVisible)) return false;
  SetSize(rect.Width(), rect.Height());
  ShowWindow(true);
  return true;
}

void CHistoWndBase::OnPaint(Dc& target) {
  const Rect rc = GetClientRect();
  Bitmap buf(std::max(1, rc.Width()), std::max(1, rc.Height()));
  {
    Dc dc(buf);
    dc.FillSolidRect(rc, m_crBack);
    const CQuickBitmap& v = GetView();
    if (v.IsValid())
      dc.DrawBottomUpRows(v.GetData(), v.GetWidth(), v.GetHeight(), v.GetWidth() * 4,
                          Rect(0, 0, v.GetWidth(), v.GetHeight()), Rect(0, 0, v.GetWidth(), v.GetHeight()));
    dc.FrameRect(rc, RGB(60, 60, 60));
  }
  target.DrawBitmap(buf, Point(0, 0));
}

void CHistoWnd::SetHistogram(uint32_t* red, uint32_t* green, uint32_t* blue, uint32_t* luma, int n) {
  HistogramPicture::SetHistogram(red, green, blue, luma, n);
  if (IsCreated()) Invalidate();
}

void CHistoWnd::SetLevels(int black, int white) {
  if (black == m_nBlack && white == m_nWhite) return;
  HistogramPicture::SetLevels(black, white, 0);
  ApplyLevels();
  if (IsCreated()) Invalidate();
}

void CHistoWnd2::OnSize(int cx, int cy) {
  if (cx > 0 && cy > 0) {
    SetSize(cx, cy);
    RenderHistogram();
    Invalidate();
  }
}

}  // namespace wyl::ui
