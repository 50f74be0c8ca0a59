#include "painting/ground_through_paint.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "painting/height_mean.h"

namespace wyl {

namespace {

// Layers of paint above which no ground shows any more.
constexpr double kCoveringLayers = 6.0;
// How far below the paint's local level a groove lies (height levels) when
// it shows the ground fully, and over how many pixels that level is taken.
constexpr double kGrooveDepth = 25.0, kLevelBlur = 8.0;
// How much darker than the flat weave (texture levels) a hollow is when it
// shows the ground fully, and how much a hollow counts beside a groove.
constexpr double kHollowDepth = 30.0, kHollowShare = 0.4;

}  // namespace

void ShowGroundThroughThinPaint(const GroundThroughPaint& g) {
  if (!g.paint || g.width <= 0 || g.height <= 0 || g.percent <= 0) return;
  const std::vector<uint16_t> level =
      g.heights ? LocalHeightMean(g.heights, g.width, g.height, kLevelBlur) : std::vector<uint16_t>();
  const bool textured = g.texture && g.textureWidth > 0 && g.textureHeight > 0;
  const double most = std::min(100, g.percent) / 100.0;
  const bool toned = g.groundPicture && g.groundWidth > 0 && g.groundHeight > 0;
  for (int32_t y = 0; y < g.height; ++y) {
    const uint8_t* trow = textured ? g.texture + static_cast<size_t>(y % g.textureHeight) * g.textureStride : nullptr;
    const uint32_t* grow =
        toned ? g.groundPicture + static_cast<size_t>(static_cast<int64_t>(y) * g.groundHeight / g.height) * g.groundWidth
              : nullptr;
    for (int32_t x = 0; x < g.width; ++x) {
      const size_t i = static_cast<size_t>(y) * g.width + x;
      uint32_t& p = g.paint[i];
      const double thin = 1.0 - std::min(1.0, (p >> 24) / kCoveringLayers);
      if (thin <= 0) continue;
      const double groove = level.empty() ? 0.0 : std::clamp((level[i] / 256.0 - g.heights[i]) / kGrooveDepth, 0.0, 1.0);
      const double hollow =
          trow ? std::clamp((g.textureLevel - trow[3 * (x % g.textureWidth)]) / kHollowDepth, 0.0, 1.0) : 0.0;
      const double k = most * thin * std::max(groove, kHollowShare * hollow);
      if (k <= 0) continue;
      const uint32_t under = grow ? grow[static_cast<int64_t>(x) * g.groundWidth / g.width] : g.ground;
      const int gr = (under >> 16) & 255, gg = (under >> 8) & 255, gb = under & 255;
      const int r = (p >> 16) & 255, gc = (p >> 8) & 255, b = p & 255;
      p = (p & 0xFF000000u) | static_cast<uint32_t>(std::lround(r + k * (gr - r))) << 16 |
          static_cast<uint32_t>(std::lround(gc + k * (gg - gc))) << 8 | static_cast<uint32_t>(std::lround(b + k * (gb - b)));
    }
  }
}

}  // namespace wyl
