#include "ui/image_wnd.h"

#include <algorithm>
#include <cmath>

#include "imaging/picture_fit.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/dc.h"
#include "ui/kit_window.h"
#include "ui/palette_combo.h"

namespace wyl::ui {

bool CImgWnd::CreateOver(Window* dialog, Window* placeholder) {
  if (!dialog || !placeholder || !placeholder->IsCreated()) return false;
  return Create(dialog->ScreenToClient(placeholder->GetWindowRect()), dialog);
}

bool CImgWnd::Create(const Rect& rect, Window* parent) {
  m_pParent = parent;
  if (!Window::Create(parent, rect, kKitWindowId, {}, ws::kChild | ws::kVisible)) return false;
  m_rcFit = rect;
  if (m_Image.CreateFromSize(std::max(1, rect.Width()), std::max(1, rect.Height()), 24) == kISOk)
    m_Image.FillColor(RGB(0, 0, 0));
  ShowWindow(true);
  return true;
}

Size CImgWnd::GetClientSize() const {
  if (!IsCreated()) return {10, 10};
  const Rect r = GetClientRect();
  return {r.Width(), r.Height()};
}

void CImgWnd::AllocateClientImage() {
  if (!IsCreated()) return;
  const Size s = GetClientSize();
  m_Image.CreateFromSize(std::max(1, s.cx), std::max(1, s.cy), 24);
}

void CImgWnd::AllocateSquareImage() {
  if (!IsCreated()) return;
  const Size s = GetClientSize();
  const int side = std::max(1, std::min(s.cx, s.cy));
  m_Image.CreateFromSize(side, side, 24);
}

void CImgWnd::SetImageRGB24(const uint8_t* rgb, int width, int height) {
  if (rgb && width > 0 && height > 0) m_Image.CreateFromRGB(rgb, width, height);
  Fit();
}

void CImgWnd::SetImageBGRA(const uint8_t* bgra, int width, int height) {
  if (bgra && width > 0 && height > 0) m_Image.CreateFromBGRA(bgra, width, height);
  Fit();
}

void CImgWnd::LoadImageFile(const std::filesystem::path& file) {
  if (m_Image.LoadFile(file, 27) != kISOk) m_Image.Free();
  Fit();
}

void CImgWnd::Fit() {
  if (!m_Image.HasImage()) return;
  const int w = GetImageWidth(), h = GetImageHeight();
  const FitSize n = FitIntoBox(w, h, m_rcFit.Width(), m_rcFit.Height());
  if (n.w > 0 && n.h > 0 && !(n == FitSize{w, h})) m_Image.ResizeBilinear(n.w, n.h);
}

void CImgWnd::OnPaint(Dc& target) {
  const Rect rc = GetClientRect();
  const int cw = rc.Width(), ch = rc.Height();
  Bitmap buf(std::max(1, cw), std::max(1, ch));
  {
    Dc dc(buf);
    dc.FillSolidRect(rc, RGB(16, 16, 16));
    const int w = GetImageWidth(), h = GetImageHeight();
    const Bitmap pic = m_Image.HasImage() ? PictureToBitmap(m_Image) : Bitmap();
    if (m_nMarkerStyle == 1) {
      if (!m_Image.HasImage()) {
        dc.FillSolidRect(rc, RGB(0, 0, 0));
      } else {
        const Point o = m_bCentred ? Point((cw - w) / 2, (ch - h) / 2) : Point(0, 0);
        if (!pic.IsEmpty()) dc.DrawBitmap(pic, o);
        if (m_bShowMarker) {
          const int cx = o.x + w / 2 + m_ptMarker.x, cy = o.y + h / 2 + m_ptMarker.y;
          dc.FillSolidRect(Rect(cx - 2, cy - 2, cx + 2, cy + 2), RGB(255, 0, 0));
          const float t = m_fMarkerAngle;
          dc.SelectPen(Pen(PenStyle::Solid, 2, RGB(255, 0, 0)));
          dc.Line(Point(cx, cy), Point(cx + int(std::floor(std::cos(t) * float(w))),
                                       cy + int(std::floor(std::sin(-t) * float(h)))));
          const double b = double(t) + 3.14159265358979323846;
          dc.SetBkMode(BkMode::Transparent);
          dc.SelectPen(Pen(PenStyle::Dot, 2, RGB(255, 16, 16)));
          dc.Line(Point(cx, cy), Point(cx + int(std::floor(std::cos(b) * w)), cy + int(std::floor(std::sin(-b) * h))));
        }
      }
    } else if (!pic.IsEmpty()) {
      dc.DrawBitmap(pic, Point((cw - w) / 2, (ch - h) / 2));
    }
    dc.FrameRect(rc, RGB(28, 25, 25));
  }
  target.DrawBitmap(buf, Point(0, 0));
}

void CImgWnd::OnLButtonDown(unsigned, Point pt) {
  if (!m_bShowMarker || !m_Image.HasImage()) return;
  m_ptMarker = Point(pt.x - GetImageWidth() / 2, pt.y - GetImageHeight() / 2);
  Invalidate();
}

}  // namespace wyl::ui
