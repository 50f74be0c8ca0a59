// The brush follow pane's windowless rules: the preview spacing of the
// "Preview Density" slider, the constant angles of the fill buttons (256
// steps a turn) and the sweep-path sliders.
#pragma once

#include <array>
#include <string>

namespace wyl {

// (100 - position) / 100 x 20, truncated, at least 5.
int FollowPreviewSpacing(int position);
inline constexpr int kFollowAngle0 = 0, kFollowAngle45 = 32, kFollowAngle90 = 64;

// The four sweep sliders' positions for a set of sweep values, held to the
// sliders' ranges: smoothness 0..80, sensitivity 1..30 (shown as 31 - it,
// 0 or less shown as 1), minimum length 40..90, curvature 20..120.
struct SweepSliderPositions {
  int smooth = 20, sensitivity = 25, minLength = 55, curvature = 50;
};
SweepSliderPositions SweepPositions(int smooth, int sensitivity, int minLength, int curvature);
// The values back from the positions (sensitivity = 31 - its slider).
inline int SweepSensitivityFromSlider(int position) { return 31 - position; }
// The labels beside the four sliders.
std::array<std::string, 4> SweepTexts(const SweepSliderPositions& p);

}  // namespace wyl
