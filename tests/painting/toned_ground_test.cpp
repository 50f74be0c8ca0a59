// The ground toned from the picture: its masses mixed toward the flat
// ground and darkened, blurred over a share of the picture's long side.
#include <gtest/gtest.h>

#include <vector>

#include "painting/toned_ground.h"
#include "tests/support/packed_rgb.h"

namespace wyl {
namespace {

using test::Blue;
using test::Green;
using test::Red;

TEST(TonedGround, AFlatPictureIsMixedTowardTheGroundAndDarkened) {
  const uint32_t skin = 0xE0A080, earth = 0xB08060;
  const struct {
    GroundTone tone;
    int r, g, b;
  } cases[] = {
      {{30, 0, 100}, 0xE0, 0xA0, 0x80},                                       // the picture as it is
      {{30, 100, 100}, 0xB0, 0x80, 0x60},                                     // the flat ground
      {{30, 20, 65}, (224 * 80 + 176 * 20) * 65 / 10000, (160 * 80 + 128 * 20) * 65 / 10000,
       (128 * 80 + 96 * 20) * 65 / 10000},
      {{30, 50, 0}, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tone.mix << " " << c.tone.light);
    std::vector<uint32_t> picture(40 * 30, skin), out(picture.size(), 0x123456);
    ToneGroundFromPicture(picture.data(), 40, 30, earth, c.tone, out.data());
    for (uint32_t q : out) {
      ASSERT_EQ(Red(q), c.r);
      ASSERT_EQ(Green(q), c.g);
      ASSERT_EQ(Blue(q), c.b);
      ASSERT_EQ(q >> 24, 0u);
    }
  }
}

// Kept deep, a dark mass takes the ground's hue at its own light: a navy coat
// over a warm earth stays a dark navy, a little warmer, and a black one stays
// black, where the earth at its full light turns the navy a greyish brown, as
// a toned paper shows its colour in the darks. A mass lighter than the ground
// is mixed the same either way.
TEST(TonedGround, KeptDeepADarkMassTakesTheGroundAtItsOwnLight) {
  const uint32_t earth = 0xB08060;  // light 176 + 128 + 96 = 400
  const struct {
    uint32_t mass;
    int deep, r, g, b;
  } cases[] = {
      // Light 128: the earth at 128/400 of itself, (56, 40, 30), a fifth of it.
      {0x202040, 1, (32 * 80 + 56 * 20) / 100, (32 * 80 + 40 * 20) / 100, (64 * 80 + 30 * 20) / 100},
      {0x202040, 0, (32 * 80 + 176 * 20) / 100, (32 * 80 + 128 * 20) / 100, (64 * 80 + 96 * 20) / 100},
      {0x000000, 1, 0, 0, 0},
      {0xE0A080, 1, (224 * 80 + 176 * 20) / 100, (160 * 80 + 128 * 20) / 100, (128 * 80 + 96 * 20) / 100},
      {0xE0A080, 0, (224 * 80 + 176 * 20) / 100, (160 * 80 + 128 * 20) / 100, (128 * 80 + 96 * 20) / 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.mass << " " << c.deep);
    std::vector<uint32_t> picture(40 * 30, c.mass), out(picture.size(), 0);
    ToneGroundFromPicture(picture.data(), 40, 30, earth, GroundTone{30, 20, 100, c.deep}, out.data());
    EXPECT_EQ(Red(out[0]), c.r);
    EXPECT_EQ(Green(out[0]), c.g);
    EXPECT_EQ(Blue(out[0]), c.b);
  }
}

// A white field beside a black one: far from their edge each keeps its tone,
// near it they meet in a ramp that is wider on a picture twice as large, so
// the masses are the same at every painting size. In place as well.
TEST(TonedGround, TheMassesAreBlurredOverAShareOfTheLongSide) {
  auto rampWidth = [](int width) {
    const int height = width / 2;
    std::vector<uint32_t> picture(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) picture[static_cast<size_t>(y) * width + x] = x < width / 2 ? 0 : 0xFFFFFF;
    ToneGroundFromPicture(picture.data(), width, height, 0, GroundTone{20, 0, 100}, picture.data());
    const uint32_t* row = picture.data() + static_cast<size_t>(height / 2) * width;
    EXPECT_EQ(Red(row[0]), 0);
    EXPECT_EQ(Red(row[width - 1]), 255);
    for (int x = 1; x < width; ++x) EXPECT_GE(Red(row[x]), Red(row[x - 1])) << x;
    int ramp = 0;
    for (int x = 0; x < width; ++x) ramp += Red(row[x]) > 10 && Red(row[x]) < 245;
    return ramp;
  };
  const int small = rampWidth(200), large = rampWidth(400);
  EXPECT_GT(small, 4);
  EXPECT_NEAR(large, 2 * small, small / 3);
}

}  // namespace
}  // namespace wyl
