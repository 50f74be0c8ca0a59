// CMultiRoller: labelled integer values shown as grey rollers with ribs that
// turn while the user drags along them, a red marker at the value's place,
// the label left and the number right above each roller. Dragging reports
// to the parent like a slider: code 5 on each change, 8 at the release
// (always with position 0), sender the roller.
#pragma once

#include <string>

#include "platform/gui/window.h"

namespace wyl::ui {

class CMultiRoller : public Window {
 public:
  static constexpr int kRows = 10;
  CMultiRoller();
  void SetRow(int row, const std::string& label, int value, int min, int max);
  bool CreateRoller(const Rect& rect, Window* parent);
  int GetValue(int row) const { return row >= 0 && row < kRows ? m_nValue[row] : 0; }
  Rect GetRowRect(int row) const { return row >= 0 && row < kRows ? m_rcRow[row] : Rect(); }
  int m_nRowCount = 1;

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;
  void OnLButtonDown(unsigned keys, Point pt) override;
  void OnMouseMove(unsigned keys, Point pt) override;
  void OnLButtonUp(unsigned keys, Point pt) override;

 private:
  void DrawRoller(Dc& dc, int i, int x, int y, int w);
  void Notify(int code);
  int m_nActive = -1;
  Rect m_rcRow[kRows];
  int m_nValue[kRows], m_nMin[kRows], m_nMax[kRows];
  Point m_ptStart[kRows], m_ptCurrent[kRows];
  std::string m_strLabel[kRows];
  int m_bDragging = 0;
  int m_nStartValue = -1;
};

}  // namespace wyl::ui
