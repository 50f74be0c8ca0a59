#include "tools/windows/signature_draw_wnd.h"

#include "platform/gui/bitmap.h"
#include "platform/gui/dc.h"

namespace wyl {

bool CSignatureDraw::CreateOverControl(Window* parent, Window* placeholder) {
  if (!parent || !placeholder) return false;
  if (!Create(parent, placeholder->GetRectInParent(), kWindowId, {}, ws::kChild | ws::kVisible)) return false;
  ShowWindow(true);
  ClearStrokes();
  placeholder->ShowWindow(false);
  return true;
}

void CSignatureDraw::ClearStrokes() {
  const Rect r = GetClientRect();
  m_Drawing.SetClientSize(r.Width(), r.Height());
  m_Drawing.ClearStrokes();
}

void CSignatureDraw::GetClientSize(int& width, int& height) const {
  const Rect r = GetClientRect();
  width = r.Width();
  height = r.Height();
}

void CSignatureDraw::RelaxAll() {
  m_Drawing.RelaxAll();
  Invalidate(false);
}

void CSignatureDraw::OnSize(int cx, int cy) {
  m_Drawing.SetClientSize(cx, cy);
  Window::OnSize(cx, cy);
}

void CSignatureDraw::OnLButtonDown(unsigned, Point pt) {
  if (m_Drawing.Press(pt)) SetCapture();
}

void CSignatureDraw::OnMouseMove(unsigned, Point pt) {
  if (m_Drawing.Move(pt)) Invalidate(false);
}

void CSignatureDraw::OnLButtonUp(unsigned, Point) {
  if (!m_Drawing.drawingEnabled || !m_Drawing.capturing) return;
  Window::ReleaseCapture();
  m_Drawing.Release();
  Invalidate(false);
}

void CSignatureDraw::OnPaint(Dc& dc) {
  const Rect client = GetClientRect();
  const int W2 = client.Width() * 2, H2 = client.Height() * 2;
  if (W2 <= 0 || H2 <= 0) return;
  Bitmap big(W2, H2);
  {
    Dc mem(big);
    mem.FillSolidRect(Rect(0, 0, W2, H2), RGB(255, 255, 255));
    if (m_Drawing.strokes.HasPoints()) {
      mem.SelectPen(Pen(PenStyle::Solid, 4, RGB(0, 0, 0)));
      mem.SelectBrush(Brush::Null());
      const SignatureBox box = FitSignatureBox(m_Drawing.strokes.GetAspect(), W2, H2);
      for (const std::vector<Point>& figure : SignatureFigures(m_Drawing.strokes, box)) {
        mem.MoveTo(figure.front());
        for (size_t i = 1; i < figure.size(); ++i) mem.LineTo(figure[i]);
      }
    }
  }
  dc.StretchBitmap(big, client, Rect(0, 0, W2, H2), StretchMode::Smooth);
}

}  // namespace wyl
