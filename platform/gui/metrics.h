// Metrics of the screen and the system: sizes, device pixel ratio, dialog
// units from a dialog font, the system's fonts, double-click time.
#pragma once

#include "platform/core/geometry.h"
#include "platform/gui/font.h"

namespace wyl {

enum class SystemFontKind { Message, Menu, IconTitle, Caption, SmallCaption, Status };

class Metrics {
 public:
  static Size ScreenSize();
  static Rect WorkArea();  // the screen less panels and docks
  static double DevicePixelRatio();
  // The dialog base units of a font: mean character width of "A".."Z",
  // "a".."z" and the font's height. A dialog unit is base.cx / 4 pixels
  // across and base.cy / 8 pixels down. The classic dialog faces (MS Sans
  // Serif, MS Shell Dlg, Microsoft Sans Serif, Tahoma) are pinned to the
  // units the templates were drawn for: 6 x 13 at 8 points, scaled with
  // the size; so a 200 x 120 unit template is 300 x 195 pixels.
  static Size DialogBaseUnits(const Font& dialog_font);
  static int DluToPixelsX(int dlu, const Font& dialog_font);
  static int DluToPixelsY(int dlu, const Font& dialog_font);
  // The system's fonts (the installed family the layer maps them to).
  static Font SystemFont(SystemFontKind kind);
  static int DoubleClickTime();  // milliseconds
  static int ScrollBarWidth();   // the width the own scroll bars are drawn with
  static int DragDistance();     // pixels the pointer moves before a drag starts
};

}  // namespace wyl
