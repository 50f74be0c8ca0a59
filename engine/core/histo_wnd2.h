// CHistoWnd2, the engine's build: the histogram picture without a window.
// Four tables of counts (red, green, blue, luminance) are smoothed and drawn
// as bars over a grey checkerboard (greys 113 and 105), the range outside
// the levels darkened and the mid point marked with a red column. The
// levels and histogram nodes draw their node pictures with it. The picture
// itself is the program's (imaging/histogram_picture.h).
#pragma once

#include "imaging/histogram_picture.h"

namespace wyl::engine {

class CHistoWnd2 : public wyl::HistogramPicture {
 public:
  CHistoWnd2() : HistogramPicture(kColour, 113, 105) {}
};

}  // namespace wyl::engine
