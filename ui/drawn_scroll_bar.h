// CDrawnScrollBar: a vertical scroll bar without a window, drawn by its owner
// into the owner's Dc and fed the owner's mouse input. The offset is the
// content's vertical offset: 0 or negative, never below view - content.
#pragma once

#include "platform/gui/dc.h"

namespace wyl::ui {

class CDrawnScrollBar {
 public:
  CDrawnScrollBar();
  // width <= 0: the bar width; an odd width loses one pixel on the left.
  void Draw(Dc& dc, int top, int right, int width = 0);
  int GetWidth() const { return m_nWidth; }
  void SetSizes(int view, int content);
  int OnLButtonDown(Point p, int top = 0);
  int OnLButtonUp(Point p);
  int OnMouseMove(Point p, int top = 0);
  int OnMouseWheel(int delta, int step);
  int MostNegative() const { return m_nView - m_nContent < 0 ? m_nView - m_nContent : 0; }
  int ThumbLength() const;

  int m_nView = 0, m_nContent = 0, m_nOffset = 0;
  int m_nWidth;
  int m_nMinThumb = 16;
  int m_bHot = 0, m_bDragging = 0;
  int m_nGrab = 0;
  Rect m_rcBar, m_rcThumb;
  int m_bPaintIdle = 0;
  int m_bCustomColors = 1;
  Colorref m_crTrack = RGB(240, 240, 240), m_crIdle = RGB(240, 240, 240), m_crThumb = RGB(198, 198, 198),
           m_crHot = RGB(166, 166, 166), m_crDrag = RGB(96, 96, 96);

 private:
  void Clamp();
  void MoveTo(int y, int top);
};

}  // namespace wyl::ui
