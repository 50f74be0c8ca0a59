// The stamp geometry's row walk (computed as an interval) against a plain
// left-to-right walk of every pixel of the box, over random stamps.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "painting/stamp_params.h"

namespace wyl {
namespace {

TEST(StampGeometry, IntervalWalkMatchesPixelWalk) {
  std::mt19937 g(17);
  std::vector<uint32_t> tip(64 * 64, 0xFF000000u);
  for (int t = 0; t < 3000; ++t) {
    const int tw = 2 + static_cast<int>(g() % 60), th = 2 + static_cast<int>(g() % 60);
    const float scale = 0.05f + (g() % 4000) / 500.0f;
    const float angle = (g() % 62832) / 10000.0f - 3.1416f;
    const int cx = static_cast<int>(g() % 300) - 50, cy = static_cast<int>(g() % 200) - 50;
    StampGeometry geo;
    if (!geo.Setup(tip.data(), tw, th, cx, cy, tw / 2, th / 2, scale, angle, 200, 120, (t % 5) != 0)) continue;
    const int64_t lx = static_cast<int64_t>(tw - 1) * 65536, ly = static_cast<int64_t>(th - 1) * 65536;
    for (int y = geo.row0; y <= geo.row1; ++y) {
      std::vector<int> want, got;
      int64_t tx = static_cast<int64_t>(geo.px) * 65536 + static_cast<int64_t>(geo.col0 - cx) * geo.dxu -
                   static_cast<int64_t>(y - cy) * geo.dyu;
      int64_t ty = static_cast<int64_t>(geo.py) * 65536 + static_cast<int64_t>(geo.col0 - cx) * geo.dyu +
                   static_cast<int64_t>(y - cy) * geo.dxu;
      int x = geo.col0;
      auto inside = [&] { return tx >= 0 && tx < lx && ty >= 0 && ty < ly; };
      while (x <= geo.col1 && !inside()) tx += geo.dxu, ty += geo.dyu, ++x;
      if (!(x > geo.col1 || ty < 0))
        while (x <= geo.col1 && inside()) want.push_back(x), tx += geo.dxu, ty += geo.dyu, ++x;
      geo.WalkRow(y, [&](int32_t px, int64_t, int64_t) { got.push_back(px); });
      ASSERT_EQ(want, got) << "stamp " << t << " row " << y;
    }
  }
}

}  // namespace
}  // namespace wyl
