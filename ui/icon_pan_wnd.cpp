#include "ui/icon_pan_wnd.h"

#include <algorithm>

#include "platform/gui/cursor.h"
#include "platform/gui/dc.h"
#include "platform/gui/graphics.h"
#include "ui/mem_dc2.h"

namespace wyl::ui {

bool CIconPanWnd::CreateOverControl(Window* dialog, Window* placeholder) {
  if (!dialog || !placeholder || !placeholder->IsCreated()) return false;
  const Rect r = dialog->ScreenToClient(placeholder->GetWindowRect());
  if (!Window::Create(dialog, r, kId, {}, ws::kChild | ws::kVisible)) return false;
  UpdateCursor();
  return true;
}

void CIconPanWnd::SetImage(const Bitmap* image) {
  m_nImageW = m_nImageH = 0;
  m_thumb = Bitmap();
  if (image && !image->IsEmpty()) {
    m_nImageW = image->Width(), m_nImageH = image->Height();
    const int longer = std::max(m_nImageW, m_nImageH);
    if (longer > kMaxThumbnail) {
      const int w = std::max(1, int(double(m_nImageW) * kMaxThumbnail / longer));
      const int h = std::max(1, int(double(m_nImageH) * kMaxThumbnail / longer));
      m_thumb = image->Scaled(w, h, true);
    } else {
      m_thumb = *image;
    }
  }
  UpdateCursor();
  if (IsCreated()) Invalidate(false);
}

void CIconPanWnd::SetPanPosition(double x, double y) {
  m_dPanX = std::clamp(x, 0.0, 1.0);
  m_dPanY = std::clamp(y, 0.0, 1.0);
  if (IsCreated()) Invalidate(false);
}

void CIconPanWnd::SetZoom(double z) {
  z = std::clamp(z, 0.01, 1.0);
  if (z == m_dZoom) return;
  m_dZoom = z;
  if (IsCreated()) Invalidate(false);
}

void CIconPanWnd::SetDisplayMode(bool active) {
  if (active == m_bActive) return;
  m_bActive = active;
  UpdateCursor();
  if (IsCreated()) Invalidate(false);
}

int CIconPanWnd::FrameSide() const {
  const Rect rc = IsCreated() ? GetClientRect() : Rect();
  return std::max(8, int(std::min(rc.Width(), rc.Height()) * 0.62));
}

int CIconPanWnd::CropSide() const { return std::max(1, int(std::min(m_nImageW, m_nImageH) * m_dZoom)); }

void CIconPanWnd::UpdateCursor() {
  if (IsCreated()) SetCursor(m_bActive && HasImage() ? Cursor(Cursor::Stock::SizeAll) : Cursor());
}

void CIconPanWnd::OnPaint(Dc& target) {
  const Rect rc = GetClientRect();
  CMemDC2 mem(target, rc);
  Dc& dc = mem.dc();
  dc.FillSolidRect(rc, RGB(37, 37, 38));
  const int W = rc.Width(), H = rc.Height();
  if (HasImage()) {
    const int F = FrameSide(), m = CropSide();
    const double s = double(F) / m;
    const int dw = std::max(1, int(m_nImageW * s)), dh = std::max(1, int(m_nImageH * s));
    const int x = int(W / 2 - ((m_nImageW - m) * m_dPanX + m * 0.5) * s);
    const int y = int(H / 2 - ((m_nImageH - m) * m_dPanY + m * 0.5) * s);
    dc.StretchBitmap(m_thumb, Rect(x, y, x + dw, y + dh), Rect(0, 0, m_thumb.Width(), m_thumb.Height()));
    const Rect fr(W / 2 - F / 2, H / 2 - F / 2, W / 2 - F / 2 + F, H / 2 - F / 2 + F);
    Graphics g(dc);
    g.SetSmoothing(false);
    const Argb shade(150, 30, 30, 30);
    g.FillRectangle(shade, RectF(0, 0, float(W), float(fr.top)));
    g.FillRectangle(shade, RectF(0, float(fr.bottom), float(W), float(H - fr.bottom)));
    g.FillRectangle(shade, RectF(0, float(fr.top), float(fr.left), float(fr.Height())));
    g.FillRectangle(shade, RectF(float(fr.right), float(fr.top), float(W - fr.right), float(fr.Height())));
    g.SetSmoothing(true);
    GraphicsPath path;
    const float l = fr.left + 0.5f, t = fr.top + 0.5f, r = float(fr.right - 5), b = float(fr.bottom - 5);
    path.AddArc(RectF(l, t, 4, 4), 180, 90);
    path.AddArc(RectF(r, t, 4, 4), 270, 90);
    path.AddArc(RectF(r, b, 4, 4), 0, 90);
    path.AddArc(RectF(l, b, 4, 4), 90, 90);
    path.CloseFigure();
    const Colorref line = m_bActive ? RGB(14, 99, 156) : RGB(90, 90, 90);
    g.DrawPath(Argb(255, GetRValue(line), GetGValue(line), GetBValue(line)), 1.5f, path);
  }
  if (!m_bActive) {
    Graphics g(dc);
    g.SetSmoothing(false);
    g.FillRectangle(Argb(170, 37, 37, 38), RectF(0, 0, float(W), float(H)));
  }
  dc.FrameRect(rc, RGB(60, 60, 60));
}

void CIconPanWnd::OnLButtonDown(unsigned, Point pt) {
  if (!m_bActive || !HasImage()) return;
  m_bDragging = true;
  m_ptLast = pt;
  SetCapture();
}

void CIconPanWnd::OnMouseMove(unsigned, Point pt) {
  if (!m_bDragging) return;
  const int m = CropSide();
  const double s = double(FrameSide()) / m;
  if (m_nImageW - m > 0) m_dPanX -= (pt.x - m_ptLast.x) / ((m_nImageW - m) * s);
  if (m_nImageH - m > 0) m_dPanY -= (pt.y - m_ptLast.y) / ((m_nImageH - m) * s);
  m_dPanX = std::clamp(m_dPanX, 0.0, 1.0);
  m_dPanY = std::clamp(m_dPanY, 0.0, 1.0);
  m_ptLast = pt;
  Invalidate(false);
  if (Window* p = GetParent()) p->SendScroll(Orientation::Horizontal, SB_THUMBTRACK, 0, this);
}

void CIconPanWnd::OnLButtonUp(unsigned, Point) {
  if (!m_bDragging) return;
  m_bDragging = false;
  if (GetCapture() == this) ReleaseCapture();
  if (Window* p = GetParent()) p->SendScroll(Orientation::Horizontal, SB_ENDSCROLL, 0, this);
}

}  // namespace wyl::ui
