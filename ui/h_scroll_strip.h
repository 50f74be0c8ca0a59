// CHScrollStrip: a windowless horizontal scroll bar along the bottom edge of
// its host's client area. The host applies the offset (from view - content
// up to 0) to what it draws and hit-tests, passes button-down and mouse
// moves to the strip first, and repaints when the strip answers true.
#pragma once

#include "platform/gui/dc.h"

namespace wyl::ui {

class CHScrollStrip {
 public:
  CHScrollStrip();
  void SetExtent(int viewWidth, int contentWidth);
  void Draw(Dc& dc, int left, int bottom);
  bool OnButtonDown(Point p);
  bool OnMouseMove(Point p);
  void OnButtonUp() { m_bDragging = 0; }
  int ThumbLength() const;

  Colorref m_crTrack = RGB(240, 240, 240), m_crPlain = RGB(240, 240, 240), m_crThumb = RGB(198, 198, 198),
           m_crHover = RGB(166, 166, 166), m_crDrag = RGB(96, 96, 96);
  int m_nView = 0;
  int m_nMinThumb = 16;
  int m_nHeight;
  int m_bShowIdle = 1;
  int m_bFramed = 1;
  int m_bHover = 0, m_bDragging = 0;
  Rect m_rcThumb, m_rcTrack;
  int m_nGrab = 0;
  int m_nMinOffset = 10;
  int m_nOffset = 0;

 private:
  void Follow(int x);
};

}  // namespace wyl::ui
