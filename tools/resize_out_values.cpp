#include "tools/resize_out_values.h"

#include <cmath>
#include <limits>

namespace wyl {

namespace {
// trunc of a real number, kept within the int range.
int Trunc(double v) {
  if (!(v > std::numeric_limits<int>::min())) return v != v ? 0 : std::numeric_limits<int>::min();
  if (v >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return int(v);
}
}  // namespace

void ResizeOutValues::Start() {
  startWidth = width;
  startHeight = height;
  ratio = width > 0 && height > 0 ? double(width) / height : 1.0;
}

void ResizeOutValues::ApplyPercent(int percent) {
  width = Trunc(startWidth * (percent / 100.0));
  height = Trunc(startHeight * (percent / 100.0));
}

void ResizeOutValues::Reset() {
  width = startWidth;
  height = startHeight;
}

RatioLockTick TickRatioLock(ResizeOutValues& v, int w, int h) {
  RatioLockTick t;
  if (w > ResizeOutValues::kMaxWidth) {
    w = ResizeOutValues::kMaxWidth;
    t.widthText = true;
  }
  if (w != v.width) {
    v.width = w;
    v.height = Trunc(w / v.ratio);
    t.heightText = true;
  } else if (h != v.height) {
    v.height = h;
    v.width = Trunc(h * v.ratio);
    t.widthText = true;
  }
  return t;
}

}  // namespace wyl
