#include "panes/follow_pane_values.h"

#include <algorithm>
#include <cstdio>

namespace wyl {

int FollowPreviewSpacing(int position) { return std::max(5, static_cast<int>((100 - position) / 100.0 * 20)); }

SweepSliderPositions SweepPositions(int smooth, int sensitivity, int minLength, int curvature) {
  SweepSliderPositions p;
  p.smooth = std::clamp(smooth, 0, 80);
  p.sensitivity = 31 - std::clamp(sensitivity <= 0 ? 1 : sensitivity, 1, 30);
  p.minLength = std::clamp(minLength, 40, 90);
  p.curvature = std::clamp(curvature, 20, 120);
  return p;
}

std::array<std::string, 4> SweepTexts(const SweepSliderPositions& p) {
  char buf[64];
  std::array<std::string, 4> out;
  if (p.smooth <= 0) out[0] = "Structure Smoothness: Auto";
  else std::snprintf(buf, sizeof buf, "Structure Smoothness: %d", p.smooth), out[0] = buf;
  std::snprintf(buf, sizeof buf, "Detail Sensitivity: %d", p.sensitivity);
  out[1] = buf;
  std::snprintf(buf, sizeof buf, "Minimum Stroke Length: %d%%", p.minLength);
  out[2] = buf;
  std::snprintf(buf, sizeof buf, "Curvature: %.1f deg", p.curvature / 10.0);
  out[3] = buf;
  return out;
}

}  // namespace wyl
