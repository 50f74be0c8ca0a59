// CPano360Wnd: the 360 panorama window laid over the canvas view. It shows
// the document's equirectangular picture as a flat view: drag with
// the left button to turn (nearest sampling while the button is down),
// wheel to zoom (bilinear at rest). Arrow keys turn by 5 degrees and
// +/- zoom like the wheel. The view keeps its creation size.
#pragma once

#include "imaging/pano360_view.h"
#include "imaging/quick_bitmap.h"
#include "platform/gui/window.h"

namespace wyl {

class CPano360Wnd : public Window {
 public:
  static constexpr int kWindowId = 123456;

  CPano360Wnd() = default;

  // The opener fills the panorama picture first (SetFromRGB of a 24-bit
  // top-down buffer), then creates the window over its parent.
  CQuickBitmap m_Panorama;
  bool Create(const Rect& rect, Window* parent);

  const CQuickBitmap& ViewPicture() const { return m_View; }
  CPano360View& View() { return m_Projector; }
  bool IsDragging() const { return m_bDrag != 0; }
  int RenderedMode() const { return m_nLastMode; }

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnMouseMove(unsigned keys, Point pt) override;
  void OnLButtonUp(unsigned keys, Point pt) override;
  bool OnMouseWheel(unsigned keys, int delta, Point screen_pt) override;
  void OnKeyDown(int vk, bool repeat, unsigned keys) override;

 private:
  void InitView();
  void RenderView(int mode);
  void RenderCurrent() { RenderView(m_bDrag ? CPano360View::kModeNearest : CPano360View::kModeBilinear); }

  Window* m_pParent = nullptr;
  CQuickBitmap m_View;
  CPano360View m_Projector;
  int m_nClientW = 0, m_nClientH = 0;
  int m_bDrag = 0;
  Point m_ptPress{0, 0};  // screen position of the press
  int m_nLastMode = 0;
};

}  // namespace wyl
