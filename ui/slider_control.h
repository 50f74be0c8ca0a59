// CSliderControl: the narrow ridged button right of a numeric edit (its
// buddy). Pressing it opens CSliderDlg, a 16 x 104 thumbwheel popup centred
// on the pointer; moving up or down rolls the wheel by one percent of the
// range per pixel and writes the number into the edit at once (the edit
// tells its dialog as for typing); releasing closes the popup and sends
// message 2025 (wParam 0, lParam the button's id) to the button's parent.
#pragma once

#include <memory>
#include <string>

#include "platform/gui/window.h"

namespace wyl::ui {

constexpr int kMsgSliderDone = 2025;

class CSliderDlg;

// The text written into the buddy for a position 0..100 of the range.
std::string SliderButtonText(int pos, double min, double max, bool integer, int digits, int step);
// The position of a value within the range (0..100).
int SliderButtonPosition(double v, double min, double max);

class CSliderControl : public Window {
 public:
  CSliderControl();
  ~CSliderControl() override;
  void AttachToBuddy(Window* buddy, double min, double max, bool integer);
  void SizeToEdge();
  void UpdateBuddy();
  CSliderDlg* GetPopup() const { return m_pPopup.get(); }
  void ClosePopup();

  double m_dMin = 0, m_dMax = 100;
  int m_nPos = 0;
  int m_bInteger = 1;
  int m_nDigits = 6;
  int m_nStep = 1;
  Window* m_pBuddy = nullptr;

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;
  void OnLButtonDown(unsigned keys, Point pt) override;
  intptr_t OnMessage(int message, intptr_t w, intptr_t l) override;
  bool OnCreate() override;

 private:
  std::unique_ptr<CSliderDlg> m_pPopup;
};

class CSliderDlg : public Window {
 public:
  bool Start(Point screen, int position, CSliderControl* owner);
  int m_nStartLine = 0;
  int m_bMoved = 0;
  int m_nLastY = 50;
  Point m_ptStart, m_ptCurrent;

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;
  void OnMouseMove(unsigned keys, Point pt) override;
  void OnLButtonUp(unsigned keys, Point pt) override;

 private:
  CSliderControl* m_pOwner = nullptr;
};

}  // namespace wyl::ui
