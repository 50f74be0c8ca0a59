#include "templates/pack_dialogs/help_crop_wnd.h"

#include <algorithm>

#include "platform/gui/cursor.h"
#include "platform/gui/dc.h"
#include "platform/gui/graphics.h"
#include "ui/mem_dc2.h"

namespace wyl {

bool CHelpCropWnd::CreateOverControl(Window* dialog, Window* placeholder) {
  if (!dialog || !placeholder || !placeholder->IsCreated()) return false;
  const Rect r = dialog->ScreenToClient(placeholder->GetWindowRect());
  return Window::Create(dialog, r, kId, {}, ws::kChild | ws::kVisible);
}

void CHelpCropWnd::SetImage(const CISImageEx* picture, bool reset) {
  m_display = Bitmap();
  m_crop.imageWidth = m_crop.imageHeight = 0;
  if (picture && picture->HasImage()) {
    m_crop.imageWidth = static_cast<int>(picture->m_nWidth);
    m_crop.imageHeight = static_cast<int>(picture->m_nHeight);
    CISImageEx copy;
    copy.Copy(*picture);
    const int longer = std::max(m_crop.imageWidth, m_crop.imageHeight);
    if (longer > kMaxDisplaySide)
      copy.Resize(std::max(1, m_crop.imageWidth * kMaxDisplaySide / longer),
                  std::max(1, m_crop.imageHeight * kMaxDisplaySide / longer), 1);
    if (copy.m_nBits != 24) copy.ConvertToRGB();
    copy.CreateBitmap(m_display, nullptr, 0);
  }
  if (reset) m_crop.Reset();
  m_crop.EndDrag();
  if (IsCreated()) Invalidate(false);
}

void CHelpCropWnd::SetCropEnabled(bool on) {
  m_crop.enabled = on;
  if (!on && m_crop.drag != HelpCrop::kNone) {
    m_crop.EndDrag();
    if (GetCapture() == this) ReleaseCapture();
  }
  if (IsCreated()) Invalidate(false);
}

Rect CHelpCropWnd::GetImageRect() const {
  if (!IsCreated()) return {};
  return m_crop.ImageRect(GetClientRect().GetSize(), 96);
}

void CHelpCropWnd::Notify(int code) {
  if (Window* p = GetParent()) p->SendScroll(Orientation::Horizontal, code, 0, this);
}

void CHelpCropWnd::OnLButtonDown(unsigned, Point pt) {
  const int h = HitTest(pt);
  m_crop.BeginDrag(h, pt);
  if (h != HelpCrop::kNone) SetCapture();
}

void CHelpCropWnd::OnMouseMove(unsigned, Point pt) {
  static const Cursor::Stock kCursors[] = {Cursor::Stock::Arrow,    Cursor::Stock::SizeWE,   Cursor::Stock::SizeNS,
                                           Cursor::Stock::SizeWE,   Cursor::Stock::SizeNS,   Cursor::Stock::SizeNWSE,
                                           Cursor::Stock::SizeNESW, Cursor::Stock::SizeNWSE, Cursor::Stock::SizeNESW,
                                           Cursor::Stock::SizeAll};
  if (m_crop.drag == HelpCrop::kNone) {
    const int h = HitTest(pt);
    SetCursor(h == HelpCrop::kNone ? Cursor() : Cursor(kCursors[h]));
    return;
  }
  const Rect image = GetImageRect();
  if (image.Width() <= 0 || image.Height() <= 0) return;
  m_crop.DragTo(image, pt);
  Invalidate(false);
  Notify(SB_THUMBTRACK);
}

void CHelpCropWnd::OnLButtonUp(unsigned keys, Point pt) {
  if (m_crop.drag == HelpCrop::kNone) return;
  const Rect image = GetImageRect();
  if (image.Width() > 0 && image.Height() > 0) {
    m_crop.DragTo(image, pt);
    Invalidate(false);
    Notify(SB_THUMBTRACK);
  }
  (void)keys;
  m_crop.EndDrag();
  if (GetCapture() == this) ReleaseCapture();
  Notify(SB_ENDSCROLL);
}

void CHelpCropWnd::OnPaint(Dc& target) {
  const Rect rc = GetClientRect();
  ui::CMemDC2 mem(target, rc);
  Dc& dc = mem.dc();
  dc.FillSolidRect(rc, RGB(16, 16, 16));
  const Rect image = GetImageRect();
  if (!m_display.IsEmpty() && !image.IsRectEmpty()) {
    dc.StretchBitmap(m_display, image, Rect(0, 0, m_display.Width(), m_display.Height()));
    if (m_crop.enabled) {
      const Rect c = GetCropClientRect();
      Graphics g(dc);
      g.SetSmoothing(false);
      const Argb shade(135, 30, 30, 30);
      g.FillRectangle(shade, RectF(float(image.left), float(image.top), float(image.Width()), float(c.top - image.top)));
      g.FillRectangle(shade, RectF(float(image.left), float(c.bottom), float(image.Width()), float(image.bottom - c.bottom)));
      g.FillRectangle(shade, RectF(float(image.left), float(c.top), float(c.left - image.left), float(c.Height())));
      g.FillRectangle(shade, RectF(float(c.right), float(c.top), float(image.right - c.right), float(c.Height())));
      const Pen old = dc.SelectPen(Pen(PenStyle::Dash, 1, RGB(14, 99, 156)));
      dc.MoveTo(Point{c.left, c.top});
      dc.LineTo(Point{c.right - 1, c.top});
      dc.LineTo(Point{c.right - 1, c.bottom - 1});
      dc.LineTo(Point{c.left, c.bottom - 1});
      dc.LineTo(Point{c.left, c.top});
      dc.SelectPen(old);
      const int mx = (c.left + c.right) / 2, my = (c.top + c.bottom) / 2;
      const Point handles[] = {{c.left, c.top},     {mx, c.top},        {c.right, c.top},   {c.right, my},
                               {c.right, c.bottom}, {mx, c.bottom},     {c.left, c.bottom}, {c.left, my}};
      for (const Point& h : handles) {
        const Rect box(h.x - 4, h.y - 4, h.x + 5, h.y + 5);
        dc.FillSolidRect(box, RGB(245, 245, 245));
        dc.FrameRect(box, RGB(14, 99, 156));
      }
    }
  }
  dc.FrameRect(rc, RGB(60, 60, 60));
}

}  // namespace wyl
