#include "tools/windows/pano360_wnd.h"

#include <algorithm>

#include "imaging/windows/quick_bitmap_draw.h"
#include "platform/gui/dc.h"

namespace wyl {

bool CPano360Wnd::Create(const Rect& rect, Window* parent) {
  m_pParent = parent;
  if (!Window::Create(parent, rect, kWindowId, {}, ws::kChild | ws::kVisible)) return false;
  InitView();
  ShowWindow(true);
  return true;
}

void CPano360Wnd::InitView() {
  const Rect c = GetClientRect();
  m_nClientW = std::max(1, c.Width());
  m_nClientH = std::max(1, c.Height());
  m_Projector.SetPanorama(m_Panorama.GetData(), m_Panorama.GetWidth(), m_Panorama.GetHeight());
  m_View.Create(m_nClientW, m_nClientH);
  m_View.Fill(RGB(128, 128, 128), 255);
  m_Projector.SetView(m_View.GetData(), m_View.GetWidth(), m_View.GetHeight());
  m_bDrag = 0;
  RenderCurrent();
}

void CPano360Wnd::RenderView(int mode) {
  // Without a panorama the grey view stays.
  if (m_Panorama.GetData() && m_Panorama.GetWidth() > 1 && m_Panorama.GetHeight() > 1 && m_View.GetData())
    m_Projector.ExtractView(mode);
  m_nLastMode = mode;
  if (IsCreated()) RedrawWindow();
}

void CPano360Wnd::OnPaint(Dc& dc) {
  if (m_View.GetData()) qbdraw::Draw(m_View, dc, 0, 0);
}

void CPano360Wnd::OnLButtonDown(unsigned, Point pt) {
  SetCapture();
  SetFocus();
  m_bDrag = 1;
  m_ptPress = ClientToScreen(pt);
}

void CPano360Wnd::OnMouseMove(unsigned, Point pt) {
  if (!m_bDrag) return;
  const Point now = ClientToScreen(pt);
  m_Projector.TurnBy(m_ptPress.x - now.x, m_ptPress.y - now.y);
  RenderView(CPano360View::kModeNearest);
}

void CPano360Wnd::OnLButtonUp(unsigned, Point) {
  if (GetCapture() == this) ReleaseCapture();
  m_bDrag = 0;
  RenderView(CPano360View::kModeBilinear);
}

bool CPano360Wnd::OnMouseWheel(unsigned, int delta, Point) {
  if (delta == 0) return true;
  m_Projector.Wheel(delta);
  RenderView(CPano360View::kModeBilinear);
  return true;
}

void CPano360Wnd::OnKeyDown(int key, bool repeat, unsigned keys) {
  switch (key) {
    case vk::kLeft: m_Projector.TurnBy(-100, 0); break;
    case vk::kRight: m_Projector.TurnBy(100, 0); break;
    case vk::kUp: m_Projector.TurnBy(0, 100); break;
    case vk::kDown: m_Projector.TurnBy(0, -100); break;
    case vk::kAdd: case vk::kOemPlus: case vk::kPrior: m_Projector.Wheel(120); break;
    case vk::kSubtract: case vk::kOemMinus: case vk::kNext: m_Projector.Wheel(-120); break;
    default: Window::OnKeyDown(key, repeat, keys); return;
  }
  RenderView(CPano360View::kModeBilinear);
}

}  // namespace wyl
