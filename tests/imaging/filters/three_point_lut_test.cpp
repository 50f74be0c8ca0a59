// CThreePointLut: the bump's shape, the wrap, lookups and the line drawing.

#include "imaging/three_point_lut.h"

#include <gtest/gtest.h>

namespace wyl {
namespace {

TEST(ThreePointLut, SymmetricBump) {
  CThreePointLut lut;
  lut.SetPoints(0.5, 1.0, 0.5);
  const uint8_t* t = lut.GetTable();
  EXPECT_EQ(t[128], 255);
  EXPECT_EQ(t[127], 255);
  for (int i = 0; i < 60; ++i) EXPECT_EQ(t[i], 0) << i;
  for (int i = 196; i < 256; ++i) EXPECT_EQ(t[i], 0) << i;
  EXPECT_GT(t[100], t[80]);
  EXPECT_NEAR(t[100], t[156], 4);
}

TEST(ThreePointLut, WrapJoinsBothEnds) {
  CThreePointLut lut;
  lut.SetPoints(0.05, 1.0, 0.5);
  const uint8_t* t = lut.GetTable();
  // Both ends rise to the value the bump has where it crosses 0 (0.8 * 256);
  // the end sample that reaches index 255 first is a few levels short of it.
  EXPECT_EQ(t[0], 204);
  EXPECT_GT(t[255], 195);
  EXPECT_LE(t[255], 204);
  CThreePointLut high;
  high.SetPoints(0.95, 1.0, 0.5);
  EXPECT_GT(high.GetTable()[255], 195);
  EXPECT_EQ(high.GetTable()[0], 204);
}

TEST(ThreePointLut, LookupEnds) {
  CThreePointLut lut;
  lut.SetPoints(0.3, 0.8, 0.6);
  const uint8_t* t = lut.GetTable();
  EXPECT_EQ(lut.Lookup(10, 0, 10), t[255]);
  EXPECT_EQ(lut.Lookup(-5, 0, 10), t[0]);
  EXPECT_DOUBLE_EQ(lut.Lookup(0.5, 0, 1), t[127] + (t[128] - t[127]) * (127.5 - 127));
}

TEST(ThreePointLut, LineToKeepsTheFirstValueAtAnIndex) {
  CThreePointLut lut;
  lut.SetPoints(0.5, 0.0, 0.5);  // all zero
  lut.LineTo(0, 0);
  lut.LineTo(10, 100);
  EXPECT_EQ(lut.GetTable()[5], 50);
  EXPECT_EQ(lut.GetTable()[10], 100);
  lut.LineTo(10, 200);  // same index: nothing
  EXPECT_EQ(lut.GetTable()[10], 100);
  lut.LineTo(400, -3);  // clamped to (255, 0)
  EXPECT_EQ(lut.GetTable()[255], 0);
}

}  // namespace
}  // namespace wyl
