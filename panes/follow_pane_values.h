// The brush follow pane's windowless rules: the preview spacing of the
// "Preview Density" slider and the constant angles of the fill buttons
// (256 steps a turn).
#pragma once

namespace wyl {

// (100 - position) / 100 x 20, truncated, at least 5.
int FollowPreviewSpacing(int position);
inline constexpr int kFollowAngle0 = 0, kFollowAngle45 = 32, kFollowAngle90 = 64;

}  // namespace wyl
