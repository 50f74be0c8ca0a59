// The curve of a custom profile as the dark curve editor builds it: a list
// of control points (x, y in 0..1, sorted by x, the ends at 0 and 1) turned
// into a 256-entry table by a cardinal spline, and a small plot of that curve
// that marks a preset's thumbnail as using a custom profile.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace wyl {

class CISImageEx;

struct ProfilePoint {
  double x = 0, y = 0;
};

// The curve sampled at 256 input levels (0 = bottom), with spline tension
// `tension` (the canvas pane's editor uses 0.1, the editor's own default 0.3).
std::array<uint8_t, 256> BuildProfileTable(const std::vector<ProfilePoint>& points, double tension);

// The curve plot: a dark field with a quarter grid, the table's curve as a
// light line and the control points as orange dots; 24-bit RGB, top-down.
void DrawProfilePicture(const std::array<uint8_t, 256>& table, const std::vector<ProfilePoint>& points, int width,
                        int height, CISImageEx& picture);

}  // namespace wyl
