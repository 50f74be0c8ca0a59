#pragma once
// A painter's last lines with a liner brush: the thin lines of the picture
// that the strokes laid over (a tower's lattice, a wheel's spokes, a cat's
// whiskers, a window's bars) drawn again in the picture's colour, so the
// structure reads through the paint while the broad places stay as the
// strokes laid them.
#include <cstdint>

#include "painting/line_pressure.h"

namespace wyl {

// A face's wrinkles are left to its strokes.
struct ThinLines : PaintOverPicture {
  // Percent, 0..100: how much of the picture's colour a clear line takes.
  int32_t amount = 0;
  // 0..100: when above 0, a line takes it in full only where it runs on
  // straight about this far each way (in pixels of a picture 800 pixels on
  // its long side, more on a larger one) with fewer lines beside it than
  // along it, and the short strands of fur, grass or a wood's grain stay as
  // the strokes laid them.
  int32_t reach = 0;
  // Each pixel of the painting takes the line's colour from the four places
  // of the picture around it, each by how much of it is line: a slanting
  // line is laid smooth at the painting's larger size, a little softer. Off:
  // from the nearest place, a crisper line that steps with the picture's
  // pixels.
  bool smooth = false;
};

void DrawThinLines(const ThinLines& p);

}  // namespace wyl
