// Hue, lightness and saturation tables of the brush-sheet recolouring.
#include <gtest/gtest.h>

#include "document/wyl_doc.h"
#include "painting/color_helpers.h"

namespace wyl {
namespace {

TEST(DocColourAdjust, IdentityPassesThroughIntegerHsl) {
  uint8_t px[6] = {10, 200, 90, 128, 128, 128};
  uint8_t want[6];
  for (int k = 0; k < 2; ++k) {
    int a = px[k * 3 + 2], g = px[k * 3 + 1], r = px[k * 3];
    RgbToHslInPlace(a, g, r);
    HslToRgbInPlace(a, g, r);
    want[k * 3 + 2] = static_cast<uint8_t>(a);
    want[k * 3 + 1] = static_cast<uint8_t>(g);
    want[k * 3] = static_cast<uint8_t>(r);
  }
  CStrokeCanvas::AdjustHueLightSat(px, 2, 1, 3, 0, 0, 0);
  EXPECT_EQ(0, memcmp(px, want, 6));
}

TEST(DocColourAdjust, LightnessAndSaturationEnds) {
  // Full lightness: black becomes lightness 127, i.e. grey 127.
  uint8_t black[3] = {0, 0, 0};
  CStrokeCanvas::AdjustHueLightSat(black, 1, 1, 3, 0, 100, 0);
  EXPECT_EQ(black[0], 127);
  uint8_t white[3] = {255, 255, 255};
  CStrokeCanvas::AdjustHueLightSat(white, 1, 1, 3, 0, -100, 0);
  EXPECT_EQ(white[1], 128);
  // Height 0: nothing changes.
  uint8_t px[3] = {1, 2, 3};
  CStrokeCanvas::AdjustHueLightSat(px, 1, 0, 3, 90, 50, 50);
  EXPECT_EQ(px[0], 1);
  // A hue shift changes a saturated colour.
  uint8_t red[4] = {0, 0, 255, 77};
  CStrokeCanvas::AdjustHueLightSat(red, 1, 1, 4, 120, 0, 0);
  EXPECT_NE(red[2], 255);
  EXPECT_EQ(red[3], 77);
}

}  // namespace
}  // namespace wyl
