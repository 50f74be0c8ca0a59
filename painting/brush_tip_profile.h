// What the curved strokes know of a brush tip along its axis angle: the
// inked slices, the smoothed centre line and the half thickness. One profile
// per image slot, cached by the document and keyed by the brush-set
// generation, the angle and the slot size.
#pragma once

#include <cstdint>
#include <vector>

namespace wyl {

struct BrushTipProfile {
  int32_t generation = 0;
  float axisAngle = 0;
  int32_t slotWidth = 0, slotHeight = 0;
  int32_t binCount = 0;
  int32_t centreBin = 0;
  int32_t firstBin = -1;  // -1: not usable at this angle
  int32_t lastBin = -1;
  float span = 0;
  float startOffset = 0;
  float halfWidth = 0;
  std::vector<float> centreLine;
};

}  // namespace wyl
