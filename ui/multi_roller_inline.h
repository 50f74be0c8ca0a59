// CMultiRollerInline: a windowless strip of up to ten rows (rollers dragged
// sideways for an integer in a range, or on/off toggles whose label is
// "Title|Off text|On text") that a host draws into its own Dc and feeds
// with its own mouse events. It neither captures the mouse nor notifies:
// the host reads the values back after a call that returns 1.
#pragma once

#include <string>

#include "platform/core/geometry.h"

namespace wyl {
class Dc;
}

namespace wyl::ui {

class CMultiRollerInline {
 public:
  static constexpr int kRows = 10;
  CMultiRollerInline();
  void SetRow(int row, const std::string& label, int value, int min, int max, int type);
  void SetRowCount(int count);
  int GetRowCount() const { return m_nRowCount; }
  void SetValue(int row, int value);
  int GetValue(int row) const;
  void EnableRow(int row, bool on);
  void HideRow(int row, bool on);
  // Draws at (x, y), `width` wide; returns (and writes) the strip rectangle.
  Rect Draw(Rect* out, Dc& dc, int x, int y, int width, int height);
  int ComputeHeight() const;
  int OnLButtonDown(Point pt);
  int OnMouseMove(Point pt);
  int OnLButtonUp();
  const Rect& GetHitRect(int row) const { return m_rcHit[row]; }
  bool IsDragging() const { return m_bDragging != 0; }

 private:
  void DrawRoller(Dc& dc, int i, const Rect& r);
  void DrawToggle(Dc& dc, int i, const Rect& r);
  Rect m_rcHit[kRows];
  int m_nValue[kRows], m_nMin[kRows], m_nMax[kRows], m_nType[kRows];
  unsigned char m_bEnabled[kRows], m_bHidden[kRows];
  Point m_ptStart[kRows], m_ptCurrent[kRows];
  std::string m_strLabel[kRows];
  int m_nWidth = 0, m_nHeight = 0, m_nRowCount = 1;
  int m_bDragging = 0, m_nStartValue = -1, m_nActive = -1;
};

}  // namespace wyl::ui
