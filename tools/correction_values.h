// The values of the two input-correction dialogs that need no window: the
// fitted display size and the ratio factor of the grid dialog, the stretch
// it puts on its working copy, and the preview size of the lens dialog.
#pragma once

#include "imaging/dib_section2.h"
#include "platform/core/geometry.h"

namespace wyl {

// The ratio slider (0 .. 200, 100 neutral) as a factor: position p
// counts as q = p from 100 up, else p / 2 + 50 (integer division), and the
// factor is 1 / (q / 100): 0 gives 2.0, 100 gives 1.0, 200 gives 0.5.
double RatioFixFromSlider(int pos);

// A picture shrunk (never enlarged) by max(width / room width, height / room
// height) so that it fits the room; each side at least 1.
Size FitIntoRoom(int width, int height, int roomWidth, int roomHeight);

// The height of the working copy for a factor: width / ((width / height) x
// factor), converted toward zero, at least 1.
int StretchedHeight(int width, int height, double factor);

// The lens preview: the placeholder's width wide when the picture is wider
// than high, else its height high; the other side keeps the proportions.
Size LensPreviewSize(int width, int height, int holderWidth, int holderHeight);

// Two-pass box-filter resampling of a 32-bit bitmap into `dst` at w x h
// (dst is re-created); an empty source leaves dst empty.
void BoxResample(const CDIBSection2& src, CDIBSection2& dst, int w, int h);

}  // namespace wyl
