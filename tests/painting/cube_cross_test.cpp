// Pixel folding of the 4 x 3 horizontal cube cross of 360-degree canvases.
#include <gtest/gtest.h>

#include "painting/cube_cross.h"

namespace wyl {
namespace {

TEST(CubeCross, Faces) {
  EXPECT_TRUE(IsInCubeCross(150, 50, 400, 300));   // top
  EXPECT_FALSE(IsInCubeCross(50, 50, 400, 300));   // empty corner
  EXPECT_TRUE(IsInCubeCross(350, 150, 400, 300));  // back
  EXPECT_TRUE(IsInCubeCross(150, 250, 400, 300));  // bottom
  EXPECT_FALSE(IsInCubeCross(250, 250, 400, 300));
  EXPECT_FALSE(IsInCubeCross(-1, 150, 400, 300));
}

TEST(CubeCross, Wraps) {
  struct Case {
    int x, y, cx, cy, wx, wy;
  };
  const Case cases[] = {
      {150, 95, 150, 150, 150, 95},   // front to top: straight on
      {-5, 150, 50, 150, 395, 150},   // left side wraps onto the back
      {50, 95, 50, 150, 105, 50},     // left face over its top edge onto the top face
      {10, 10, 50, 50, 50, 50},       // centre in an empty corner: one fixed point
      {390, 20, 350, 50, 250, 50},    // right corner cells
      {500, 400, 150, 150, 100, 299},  // wrapped by W, then clamped into the picture
  };
  for (const Case& c : cases) {
    int x = c.x, y = c.y;
    WrapCubeCrossPixel(x, y, 400, 300, c.cx, c.cy);
    EXPECT_EQ(x, c.wx) << c.x << "," << c.y;
    EXPECT_EQ(y, c.wy) << c.x << "," << c.y;
  }
}

// Every position up to half a face beyond the face of a centre inside the
// cross lands inside the cross (never in an empty corner cell).
TEST(CubeCross, PositionsNearAFaceLandInsideTheCross) {
  const int W = 400, H = 300, fw = 100, fh = 100;
  for (int cy = 0; cy < H; cy += 7)
    for (int cx = 0; cx < W; cx += 7) {
      if (!IsInCubeCross(cx, cy, W, H)) continue;
      const int fx0 = cx / fw * fw, fy0 = cy / fh * fh;
      for (int y = fy0 - fh / 2; y < fy0 + fh + fh / 2; y += 3)
        for (int x = fx0 - fw / 2; x < fx0 + fw + fw / 2; x += 3) {
          int wx = x, wy = y;
          WrapCubeCrossPixel(wx, wy, W, H, cx, cy);
          ASSERT_TRUE(IsInCubeCross(wx, wy, W, H)) << "centre " << cx << "," << cy << " position " << x << ","
                                                   << y << " -> " << wx << "," << wy;
        }
    }
}

}  // namespace
}  // namespace wyl
