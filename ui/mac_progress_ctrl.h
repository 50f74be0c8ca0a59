// CMacProgressCtrl: the dark progress bar: a flat blue bar on an RGB(60,60,60)
// trough, horizontal or vertical (ws::kVertical, growing from the bottom),
// and an indeterminate mode of shaded diagonal stripes that move every 25 ms.
#pragma once

#include "platform/gui/controls.h"

namespace wyl::ui {

class CMacProgressCtrl : public Control {
 public:
  static constexpr int kStripeTimer = 100;
  CMacProgressCtrl();

  void SetRange(int lower, int upper);
  void SetPos(int pos);
  int GetPos() const { return m_nPos; }
  void SetIndeterminate(bool on);
  bool IsIndeterminate() const { return m_bIndeterminate != 0; }
  void SetBarColor(Colorref c);
  Colorref GetBarColor() const { return m_crBar; }
  int GetOffset() const { return m_nOffset; }

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;
  void OnTimer(int id) override;

 private:
  void MakeShades();
  void DrawStripesH(Dc& dc, const Rect& r);
  void DrawStripesV(Dc& dc, const Rect& r);

  int m_nLower = 0, m_nUpper = 100, m_nPos = 0;
  int m_nOffset = 0;
  int m_bIndeterminate = 0;
  Colorref m_crBar = RGB(0, 0, 255);
  Colorref m_crLight1 = 0, m_crLight2 = 0, m_crDark1 = 0, m_crDark2 = 0;
};

}  // namespace wyl::ui
