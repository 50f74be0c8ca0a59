// Drawing of a knob panel into a device context: every element by its type,
// the selection outline, the links from targets to their control elements
// and the drop arrow. Drawing records each element's size and active area,
// which the panel's mouse code reads.
#pragma once

#include "painting/knob_panel.h"
#include "platform/gui/dc.h"

namespace wyl {

// Draws all elements at origin (x0, y0) with unit u and text height h;
// extentW/extentH receive the size the panel needs (in panel units, at least
// 100 x 100). live 0 draws the disabled greys of a running painting.
void DrawPanel(CKnobPanel& panel, Dc& dc, int x0, int y0, int u, int h, int& extentW, int& extentH,
               int live);
void DrawItem(CKnobItem& item, Dc& dc, int x0, int y0, int u, int h, int live, int held);

// Line k of n in BlendColors(a, b, 1 - k/n), one line per column
// (horizontal) or per row, inside the clip box.
void FillGradientRect(Dc& dc, const Rect& r, Colorref a, Colorref b, int horizontal);
// The global modulation dial: a shaded wheel seen from the side.
void DrawThumbWheel(Dc& dc, int left, int top, int width, int height, double value, double min,
                    double max, Colorref c);
// The curve from a target element to the control element that names it.
void DrawLink(Dc& dc, Point start, Point end);

}  // namespace wyl
