// CBrushSelector: the selector of brush tips cut from a tile sheet. It draws
// a darker frame and a gradient selection pop, and switched-off tips (or all
// tips of a disabled control) as dark silhouettes that sink into the
// background; everything else is the selector grid's.
#pragma once

#include "browsers/windows/multiple_selector.h"

namespace wyl {

class CBrushSelector : public CMultipleSelector {
 public:
  CBrushSelector();
  void DrawItemImage(Dc& dc, Point pt, const CISImageEx& image) override;
};

}  // namespace wyl
