// CCTripleSlider: the levels slider: a grey gradient of the levels mapping with
// thumbs for the black, middle (gamma) and white points, or, in output mode,
// two thumbs for the output black and white. Posts horizontal scroll
// notifications to its parent: 5 while a thumb moves, 8 at the release.
#pragma once

#include "platform/gui/controls.h"

namespace wyl::ui {

class CCTripleSlider : public Control {
 public:
  virtual void Notify(int code);
  void UpdateMiddleValue();
  Rect ThumbRect(int value) const;

  // low < high, low <= middle <= high; the owner sets them directly and calls
  // UpdateMiddleValue after changing low or high.
  int m_nLow = 0;
  int m_nMiddle = 128;
  int m_nHigh = 255;
  int m_nRangeMin = 0, m_nRangeMax = 255;
  double m_dRatio = 1.0;  // (middle - low) / (high - middle); 1 / ratio is the gamma
  int m_nThumbWidth = 8;
  int m_bOutputMode = 0;
  int m_nDragged = 0;     // 0 none, 1 low, 2 middle, 3 high

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnLButtonDblClk(unsigned keys, Point pt) override { OnLButtonDown(keys, pt); }
  void OnMouseMove(unsigned keys, Point pt) override;
  void OnLButtonUp(unsigned keys, Point pt) override;
};

}  // namespace wyl::ui
