// Divided colour: a dot turns from its place's colour toward warm or cool
// within the asked reach, keeps its lightness and green, shrinks its turn
// where the colour has no room or little light, and over many dots mixes
// back into the place's colour.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "painting/divided_colour.h"
#include "tests/support/packed_rgb.h"

namespace wyl {
namespace {

using test::Blue;
using test::Green;
using test::Red;

TEST(DividedColour, NoDivisionKeepsThePlacesColour) {
  EXPECT_EQ(DivideColour(0x12805A40u, 0, 0.3, 0.7), 0x805A40u);
}

TEST(DividedColour, TurnsWarmOrCoolWithinReachKeepingLightness) {
  for (double u1 = 0; u1 < 1; u1 += 0.05)
    for (double u2 = 0; u2 < 1; u2 += 0.25) {
      const uint32_t c = DivideColour(0x808080u, 30, u1, u2);
      const int dr = Red(c) - 128, db = Blue(c) - 128;
      EXPECT_EQ(Green(c), 128);
      EXPECT_LE(std::abs(dr + db), 1) << u1 << " " << u2;
      EXPECT_LE(std::hypot(dr, db), 30.0 + 1.0);
    }
  // Warm is orange: red up, blue down; half a turn later it is blue.
  const uint32_t warm = DivideColour(0x808080u, 40, 0.0, 0.999);
  EXPECT_GT(Red(warm), 150);
  EXPECT_LT(Blue(warm), 106);
  const uint32_t cool = DivideColour(0x808080u, 40, 0.5, 0.999);
  EXPECT_LT(Red(cool), 106);
  EXPECT_GT(Blue(cool), 150);
  // Never nothing: at the smallest size still half the reach.
  const uint32_t least = DivideColour(0x808080u, 40, 0.0, 0.0);
  EXPECT_NEAR(std::hypot(Red(least) - 128, Blue(least) - 128), 20.0, 1.0);
}

TEST(DividedColour, ManyDotsMixBackAndStayInRange) {
  // Mid colours, a saturated orange near the edge of the range, and white,
  // whose dots have no room to turn and stay white.
  for (const uint32_t place : {0x9A6B50u, 0x4060A0u, 0xF08010u, 0xFFFFFFu}) {
    double sr = 0, sb = 0;
    int n = 0;
    for (int i = 0; i < 40; ++i)
      for (int j = 0; j < 8; ++j, ++n) {
        const uint32_t c = DivideColour(place, 40, (i + 0.5) / 40, (j + 0.5) / 8);
        ASSERT_LE(c, 0xFFFFFFu);
        ASSERT_EQ(Green(c), Green(place));
        sr += Red(c);
        sb += Blue(c);
      }
    EXPECT_NEAR(sr / n, Red(place), 0.6) << std::hex << place;
    EXPECT_NEAR(sb / n, Blue(place), 0.6) << std::hex << place;
  }
  EXPECT_EQ(DivideColour(0xFFFFFFu, 40, 0.1, 0.9), 0xFFFFFFu);
  // A nearly white cup keeps its dots within the little room it has.
  const uint32_t cream = DivideColour(0xF4F0ECu, 40, 0.0, 0.999);
  EXPECT_EQ(Red(cream), 255);
  EXPECT_EQ(Blue(cream), 0xEC - 11);
}

// A dark colour turns in proportion to its light: a navy jacket's dots stay
// navy, a little warmer or cooler, where a whole turn made them brown and
// bright blue; from a middle dark up the turn is whole.
TEST(DividedColour, ADarkColourTurnsInProportionToItsLight) {
  struct Case {
    uint32_t place;
    double reach;  // of the whole turn
  };
  for (const Case& c : {Case{0x101424u, 0.25}, Case{0x303030u, 0.5}, Case{0x606060u, 1.0}, Case{0x4060A0u, 1.0}}) {
    for (const double u1 : {0.0, 0.5}) {
      const uint32_t dot = DivideColour(c.place, 40, u1, 0.999);
      const double turn = std::abs(Red(dot) - Red(c.place)) + std::abs(Blue(dot) - Blue(c.place));
      EXPECT_NEAR(turn, 2 * c.reach * 40 / std::sqrt(2.0), 1.5) << std::hex << c.place << " " << u1;
      EXPECT_EQ(Green(dot), Green(c.place));
    }
  }
}

}  // namespace
}  // namespace wyl
