// The brush selector's palette and dark disabled look.
#include "browsers/windows/brush_selector.h"

namespace wyl {

CBrushSelector::CBrushSelector() {
  SelectorPalette& P = m_pal;
  P.row_bg = RGB(30, 30, 30);
  P.strip_above = RGB(30, 30, 30);
  P.strip_below = RGB(30, 30, 30);
  P.marked_fill = RGB(74, 41, 38);
  P.ghost_text = RGB(170, 170, 170);
  P.insert_line = RGB(124, 173, 233);
  P.insert_outer = RGB(16, 16, 16);
  P.insert_triangle = RGB(80, 80, 80);
  P.float_frame = RGB(64, 64, 64);
  P.pop_frame = RGB(64, 64, 64);
  P.track = RGB(37, 37, 38);
  P.track_over = RGB(45, 45, 48);
  P.track_idle = RGB(37, 37, 38);
  P.thumb = RGB(90, 90, 90);
  P.thumb_over = RGB(133, 133, 133);
  P.thumb_drag = RGB(133, 133, 133);
  P.grip_dots = RGB(80, 85, 100);
  P.brush_look = true;
}

void CBrushSelector::DrawItemImage(Dc& dc, Point pt, const CISImageEx& image) {
  CISImageEx dark;
  if (MakeDarkDisabledLook(image, dark)) dark.Draw(dc, pt);
}

}  // namespace wyl
