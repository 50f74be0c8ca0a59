// The value a roller drag gives: the value at drag start moved by the drag's
// width in units of (range + 1) / (roller width + 1), single precision,
// truncated. Shared by the windowed and the windowless roller strips.
#pragma once

#include <algorithm>
#include <cmath>

namespace wyl::ui {

inline int RollerDragValue(int startValue, int min, int max, int rollerWidth, int dx) {
  const float q = float(max - min + 1) / float(std::max(rollerWidth + 1, 1));
  return startValue + int(std::trunc(q * float(dx)));
}

}  // namespace wyl::ui
