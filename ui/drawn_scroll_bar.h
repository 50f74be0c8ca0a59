// CInlineScrollBar (also known to its hosts as CDrawnScrollBar): a vertical
// scroll bar without a window, drawn by its host at the host's right edge
// and fed the host's mouse input. It keeps the scroll offset that the host
// adds to its content's y: between range (view - content, negative when
// the content is taller) and 0.
#pragma once

#include "platform/gui/dc.h"

namespace wyl::ui {

class CInlineScrollBar {
 public:
  CInlineScrollBar();
  void SetSizes(int view, int content);
  int GetBarWidth() const { return m_nWidth; }
  int GetWidth() const { return m_nWidth; }
  // width <= 0: the default width.
  void Draw(Dc& dc, int top, int right, int width = 0);
  bool OnLButtonDown(Point p, int top = 0);
  int OnLButtonUp(Point p);
  bool OnMouseMove(Point p, int top = 0);
  int OnMouseWheel(int delta, int step);
  int ThumbHeight() const;

  Colorref m_crTrack = RGB(240, 240, 240), m_crFlat = RGB(240, 240, 240), m_crThumb = RGB(198, 198, 198),
           m_crHot = RGB(166, 166, 166), m_crDrag = RGB(96, 96, 96);
  int m_nView = 0;
  int m_nMinThumb = 16;
  int m_nWidth;
  int m_bPaintIdle = 0;
  int m_b3D = 1;
  int m_bHot = 0, m_bDragging = 0;
  Rect m_rcThumb, m_rcBar;
  int m_nGrab = 0;
  int m_nRange = 10;
  int m_nOffset = 0;

 private:
  void Clamp();
  void Follow(int y, int top);
};

using CDrawnScrollBar = CInlineScrollBar;

}  // namespace wyl::ui
