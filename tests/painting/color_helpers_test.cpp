// Worked numbers of the stroke engine's integer and float colour helpers.
#include <gtest/gtest.h>

#include "painting/color_helpers.h"

namespace wyl {
namespace {

TEST(ColorHelpers, IntegerHslWorkedNumbers) {
  int a = 90, b = 90, c = 90;
  RgbToHslInPlace(a, b, c);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 90);
  EXPECT_EQ(c, 0);
  // Near-white: lightness truncated from 254.5, saturation uses 511.
  a = 255, b = 254, c = 254;
  RgbToHslInPlace(a, b, c);
  EXPECT_EQ(b, 254);
  EXPECT_EQ(c, 127);
  for (int h : {0, 40, 200, 255}) {
    int x = h, l = 77, s = 0;
    HslToRgbInPlace(x, l, s);
    EXPECT_EQ(x, 77);
    EXPECT_EQ(l, 77);
    EXPECT_EQ(s, 77);
  }
}

TEST(ColorHelpers, HueRoundTripAfterWrap) {
  int r = 200, g = 60, b = 40;
  RgbToHslInPlace(r, g, b);
  int h = r + 250;
  if (h > 255) h -= 255;
  int l = g, s = b;
  HslToRgbInPlace(h, l, s);
  for (int v : {h, l, s}) {
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 255);
  }
}

TEST(ColorHelpers, YCbCrAndLuma) {
  for (int y : {0, 17, 128, 255}) {
    int a = y, b = 128, c = 128;
    YCbCrToRgbInPlace(a, b, c);
    EXPECT_EQ(a, y);
    EXPECT_EQ(b, y);
    EXPECT_EQ(c, y);
  }
  int a = 255, b = 255, c = 255;
  RgbToLumaInPlace(a, b, c);
  EXPECT_EQ(a, 255);
  a = 10, b = 20, c = 30;
  RgbToYCbCrInPlace(a, b, c);
  EXPECT_EQ(a, (77 * 10 + 150 * 20 + 29 * 30) >> 8);
  EXPECT_EQ(b, (128 * 30 - 85 * 20 - 43 * 10 + 32768) >> 8);
  EXPECT_EQ(c, (128 * 10 - 107 * 20 - 21 * 30 + 32768) >> 8);
}

TEST(ColorHelpers, SmoothStepEdges) {
  EXPECT_EQ(SmoothStep(0.5f, 0.5f, 0.5f), 1.0f);
  EXPECT_EQ(SmoothStep(0.5f, 0.5f, 0.7f), 1.0f);
  EXPECT_EQ(SmoothStep(0.5f, 0.5f, 0.4f), 0.0f);
  EXPECT_FLOAT_EQ(SmoothStep(0.0f, 1.0f, 0.5f), 0.5f);
}

TEST(ColorHelpers, FloatHslRoundTrip) {
  float h, l, s;
  RgbToHslFloat(255, 0, 0, h, l, s);
  EXPECT_FLOAT_EQ(h, 0.0f);
  EXPECT_FLOAT_EQ(l, 0.5f);
  EXPECT_FLOAT_EQ(s, 1.0f);
  int a, b, c;
  EXPECT_TRUE(HslToRgbFloat(h, l, s, a, b, c));
  EXPECT_EQ(a, 255);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(c, 0);
}

}  // namespace
}  // namespace wyl
