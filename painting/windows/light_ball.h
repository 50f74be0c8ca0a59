// CLightBall: the material ball of the lights pane: a sphere shaded with the
// pane's ambient, diffuse and specular values under one fixed light from the
// upper left, over a checkerboard, greyed while the pane is inactive.
#pragma once

#include "imaging/dib_section2.h"
#include "platform/gui/controls.h"

namespace wyl {

class CLightBall : public Control {
 public:
  CLightBall();
  ~CLightBall() override;

  void SetActive(bool on);
  // Draws the ball into the bitmap and invalidates the window (the layer's
  // snapshot of the window stays Window::Render).
  void Render();
  // The grey of one point of the unit sphere (x right, y down, z to the viewer),
  // as a Colorref with equal channels.
  Colorref ShadePoint(double x, double y, double z) const;
  const CDIBSection2& GetBitmap() const { return m_bitmap; }

  int m_bActive = 1;
  double m_dAmbient = 0.5;
  double m_dDiffuse = 0.5;
  double m_dSpecular = 0.5;

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;
  void OnSize(int cx, int cy) override;

 private:
  CDIBSection2 m_bitmap;
  int m_nWidth = 0, m_nHeight = 0;
};

}  // namespace wyl
