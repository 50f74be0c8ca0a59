// The histogram widgets: CHistoWnd (the Levels dialog's: no smoothing, the
// region right of the white point lightened and left of the black point
// darkened, greys 113 and 105) and CHistoWnd2 (the colour pane's and the
// layer panel's: smoothed tables, both sides of the levels darkened, a red
// mid-point column, greys 47 and 41). Both borrow four tables of counts from
// their owner and redraw only when told; neither takes mouse input.
#pragma once

#include "imaging/histogram_picture.h"
#include "platform/gui/window.h"

namespace wyl::ui {

class CHistoWndBase : public Window, public HistogramPicture {
 public:
  bool Create(const Rect& rect, Window* parent);
  // Sizes the two pictures (the window keeps its size).
  using HistogramPicture::SetSize;
  Colorref m_crBack = RGB(37, 37, 38);

 protected:
  CHistoWndBase(Style s, int g0, int g1) : HistogramPicture(s, g0, g1) {}
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;
};

class CHistoWnd : public CHistoWndBase {
 public:
  CHistoWnd() : CHistoWndBase(kLevels, 113, 105) {}
  void SetHistogram(uint32_t* red, uint32_t* green, uint32_t* blue, uint32_t* luma, int n);
  // Re-shades and invalidates only when a value changed.
  void SetLevels(int black, int white);
};

class CHistoWnd2 : public CHistoWndBase {
 public:
  CHistoWnd2() : CHistoWndBase(kColour, 47, 41) {}

 protected:
  void OnSize(int cx, int cy) override;
};

}  // namespace wyl::ui
