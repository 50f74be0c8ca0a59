#pragma once
// How one stamped paint-layer pixel changes the paint's height byte. Three
// modes: add (0) raises the height by the alpha times the gain; level (1)
// raises it toward the ceiling by the alpha times the rate; lay (2) lays the
// stroke's own surface: the paint reaches the ceiling where the tip covers
// fully and lies lower where its cover is thin (the grooves between the
// bristles, the drag lines of a knife), rate percent of the gain below it
// at no cover. A lay stroke replaces what it covers, so later strokes never
// fill an earlier one's grooves to a flat top; the stroke's soft edge blends
// into the paint beside it.
#include <algorithm>
#include <cstdint>

namespace wyl {

// The modes of StampedHeight.
inline constexpr int kHeightAdd = 0, kHeightLevel = 1, kHeightLay = 2;
// The depth of a laid stroke's grooves at no cover, percent of the gain.
inline constexpr int kLayGrooveRate = 150;

inline uint8_t StampedHeight(int mode, int h, int a, int ceiling, int rate, int gain) {
  if (mode == kHeightLay) {
    const int level = std::clamp(ceiling - (255 - a) * gain * rate / 25500, 0, 255);
    const int w = std::min(255, 2 * a);
    return static_cast<uint8_t>(h + (level - h) * w / 255);
  }
  const int add = mode ? std::max(0, ceiling - h) * rate * a / 25500 : a * gain / 255;
  return static_cast<uint8_t>(std::min(255, h + add));
}

}  // namespace wyl
