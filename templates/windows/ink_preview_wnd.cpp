#include "templates/windows/ink_preview_wnd.h"

#include <algorithm>

#include "platform/gui/bitmap.h"
#include "platform/gui/dc.h"
#include "ui/palette_combo.h"

namespace wyl {

namespace {
constexpr Colorref kBack = RGB(32, 32, 32), kMessage = RGB(140, 140, 140);
}  // namespace

CInkPreviewWnd::CInkPreviewWnd() = default;
CInkPreviewWnd::~CInkPreviewWnd() = default;

bool CInkPreviewWnd::CreateAt(Window* owner, const Rect& r, int id) {
  return Create(owner, r, id, {}, ws::kChild | ws::kVisible);
}

void CInkPreviewWnd::SetMessage(const std::string& text) {
  m_sMessage = text;
  if (IsCreated()) Invalidate(false);
}

void CInkPreviewWnd::SetImage(const CISImageEx& image) {
  if (m_Image.Copy(image) != 0) m_Image.Free();
  m_FitImage.Free();
  m_fitFor = {0, 0};
  ClampPan();
  if (IsCreated()) Invalidate(false);
}

void CInkPreviewWnd::SetOneToOne(bool on) {
  if (on == m_bOneToOne) return;
  m_bOneToOne = on;
  m_pan = {0, 0};
  ClampPan();
  if (IsCreated()) Invalidate(false);
}

void CInkPreviewWnd::ClampPan() {
  if (!m_Image.HasImage() || !IsCreated()) {
    m_pan = {0, 0};
    return;
  }
  const Rect c = GetClientRect();
  m_pan.x = std::clamp(m_pan.x, 0, std::max(0, int(m_Image.m_nWidth) - c.Width()));
  m_pan.y = std::clamp(m_pan.y, 0, std::max(0, int(m_Image.m_nHeight) - c.Height()));
}

void CInkPreviewWnd::OnSize(int cx, int cy) {
  Window::OnSize(cx, cy);
  ClampPan();
  Invalidate(false);
}

void CInkPreviewWnd::OnPaint(Dc& target) {
  const Rect c = GetClientRect();
  const int cw = c.Width(), ch = c.Height();
  Bitmap buf(std::max(1, cw), std::max(1, ch));
  {
    Dc dc(buf);
    dc.FillSolidRect(c, kBack);
    if (!m_Image.HasImage()) {
      if (!m_sMessage.empty()) {
        dc.SelectFont(GetParent() ? GetParent()->GetFont() : GetFont());
        dc.SetBkMode(BkMode::Transparent);
        dc.SetTextColor(kMessage);
        // Wrapped within a margin and centred as a block: a narrow preview
        // still shows the whole text.
        Rect box = c;
        box.DeflateRect(8, 8);
        Rect calc = box;
        const int th = dc.DrawText(m_sMessage, calc, dt::kCalcRect | dt::kWordBreak | dt::kNoPrefix);
        box.top += std::max(0, (box.Height() - th) / 2);
        dc.DrawText(m_sMessage, box, dt::kCenter | dt::kWordBreak | dt::kNoPrefix);
      }
    } else if (m_bOneToOne) {
      const int w = int(m_Image.m_nWidth), h = int(m_Image.m_nHeight);
      const int x = w < cw ? (cw - w) / 2 : -m_pan.x, y = h < ch ? (ch - h) / 2 : -m_pan.y;
      const Bitmap pic = ui::PictureToBitmap(m_Image);
      if (!pic.IsEmpty()) dc.DrawBitmap(pic, Point(x, y));
    } else {
      if (!m_FitImage.HasImage() || m_fitFor.cx != cw || m_fitFor.cy != ch) {
        const double sx = double(cw) / m_Image.m_nWidth, sy = double(ch) / m_Image.m_nHeight, s = std::min(sx, sy);
        const int w = std::max(1, int(m_Image.m_nWidth * s)), h = std::max(1, int(m_Image.m_nHeight * s));
        if (m_FitImage.ScaleBilinearFrom(m_Image, w, h) != 0) m_FitImage.Free();
        m_fitFor = {cw, ch};
      }
      if (m_FitImage.HasImage()) {
        const Bitmap pic = ui::PictureToBitmap(m_FitImage);
        if (!pic.IsEmpty())
          dc.DrawBitmap(pic, Point((cw - int(m_FitImage.m_nWidth)) / 2, (ch - int(m_FitImage.m_nHeight)) / 2));
      }
    }
  }
  target.DrawBitmap(buf, Point(0, 0));
}

void CInkPreviewWnd::OnLButtonDown(unsigned keys, Point pt) {
  const Rect c = GetClientRect();
  if (m_bOneToOne && m_Image.HasImage() &&
      (int(m_Image.m_nWidth) > c.Width() || int(m_Image.m_nHeight) > c.Height())) {
    m_bDragging = true;
    m_dragStart = pt;
    m_panAtStart = m_pan;
    SetCapture();
    return;
  }
  Window::OnLButtonDown(keys, pt);
}

void CInkPreviewWnd::OnMouseMove(unsigned keys, Point pt) {
  if (!m_bDragging) return Window::OnMouseMove(keys, pt);
  m_pan = Point(m_panAtStart.x + m_dragStart.x - pt.x, m_panAtStart.y + m_dragStart.y - pt.y);
  ClampPan();
  Invalidate(false);
}

void CInkPreviewWnd::OnLButtonUp(unsigned keys, Point pt) {
  if (!m_bDragging) return Window::OnLButtonUp(keys, pt);
  m_bDragging = false;
  ReleaseCapture();
}

void CInkPreviewWnd::OnLButtonDblClk(unsigned keys, Point pt) {
  if (m_fnDoubleClick) m_fnDoubleClick();
  else Window::OnLButtonDblClk(keys, pt);
}

}  // namespace wyl
