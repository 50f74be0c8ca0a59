// The oil paint filter, the tinted noise pictures and the shock filter:
// their rules on small buffers, and bad sizes or buffers changing nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/algo/colored_noise.h"
#include "engine/algo/oil_paint.h"
#include "engine/algo/shock_sharpen.h"

namespace wyl::engine {
namespace {

TEST(OilPaint, TakesTheMeanColourOfTheCommonestLevel) {
  // Three columns of one colour and one odd pixel: the odd one is painted over.
  const int w = 5, h = 5;
  std::vector<uint8_t> src(w * h * 3, 0), dst(w * h * 3, 9);
  for (int i = 0; i < w * h; ++i) src[i * 3] = 200, src[i * 3 + 1] = 100, src[i * 3 + 2] = 50;
  src[(2 * w + 2) * 3] = 0, src[(2 * w + 2) * 3 + 1] = 0, src[(2 * w + 2) * 3 + 2] = 0;
  ASSERT_TRUE(OilPaintRGB(src.data(), w, h, w * 3, dst.data(), w * 3, 3, 16, 0));
  EXPECT_EQ(dst[(2 * w + 2) * 3], 200);
  EXPECT_EQ(dst[(2 * w + 2) * 3 + 2], 50);
}

TEST(OilPaint, NoiseAndShockRefuseBadBuffersAndChangeNothing) {
  std::vector<uint8_t> a(48, 7), b(48, 9);
  const std::vector<uint8_t> a0 = a, b0 = b;
  EXPECT_FALSE(OilPaintRGB(nullptr, 4, 4, 12, b.data(), 12, 3, 8, 0));
  EXPECT_FALSE(OilPaintRGB(a.data(), 0, 4, 12, b.data(), 12, 3, 8, 0));
  EXPECT_FALSE(OilPaintRGB(a.data(), 4, 4, 6, b.data(), 12, 3, 8, 0));  // row shorter than the width
  EXPECT_FALSE(GenerateColoredNoise(b.data(), 4, -1, 12, 0xFFFFFF, 20, kNoiseUniform));
  EXPECT_FALSE(GenerateColoredNoise(b.data(), 4, 4, 12, 0xFFFFFF, 20, 1));  // no such distribution
  EXPECT_FALSE(GenerateColoredNoise(nullptr, 4, 4, 12, 0xFFFFFF, 20, kNoiseUniform));
  ShockSharpenBGRA(nullptr, 4, 4, 100, 10);
  ShockSharpenBGRA(a.data(), 0, 3, 100, 10);
  EXPECT_EQ(a, a0);
  EXPECT_EQ(b, b0);
}

TEST(ColoredNoise, IsTintedRepeatableAndGrainy) {
  const int w = 64, h = 48;
  for (int code : {kNoisePerlin, kNoiseGaussian, kNoiseExponential, kNoiseRayleigh, kNoiseUniform}) {
    SCOPED_TRACE(code);
    std::vector<uint8_t> a(w * h * 3), b(w * h * 3);
    ASSERT_TRUE(GenerateColoredNoise(a.data(), w, h, w * 3, 0x00FF00, 20, code));  // green only
    ASSERT_TRUE(GenerateColoredNoise(b.data(), w, h, w * 3, 0x00FF00, 20, code));
    EXPECT_EQ(a, b);
    std::set<int> greens;
    for (int i = 0; i < w * h; ++i) {
      ASSERT_EQ(a[i * 3], 0);
      ASSERT_EQ(a[i * 3 + 2], 0);
      greens.insert(a[i * 3 + 1]);
    }
    EXPECT_GT(greens.size(), 10u);
  }
}

TEST(ShockFilter, LeavesAFlatPictureAndStaysInTheRange) {
  std::vector<uint8_t> flat(8 * 8 * 4, 90);
  const std::vector<uint8_t> before = flat;
  ShockSharpenBGRA(flat.data(), 8, 8, 100, 10);
  EXPECT_EQ(flat, before);
  // A soft edge between 40 and 180 stays inside 40..180 and gets steeper.
  std::vector<uint8_t> edge(16 * 4 * 4, 255);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 16; ++x)
      for (int c = 0; c < 3; ++c) edge[(y * 16 + x) * 4 + c] = static_cast<uint8_t>(std::clamp(40 + (x - 4) * 18, 40, 180));
  const std::vector<uint8_t> soft = edge;
  ShockSharpenBGRA(edge.data(), 16, 4, 100, 10);
  int steep_before = 0, steep_after = 0;
  for (int x = 1; x < 16; ++x) {
    steep_before = std::max(steep_before, soft[(16 + x) * 4] - soft[(16 + x - 1) * 4]);
    steep_after = std::max(steep_after, edge[(16 + x) * 4] - edge[(16 + x - 1) * 4]);
    ASSERT_GE(edge[(16 + x) * 4], 40);
    ASSERT_LE(edge[(16 + x) * 4], 180);
    ASSERT_EQ(edge[(16 + x) * 4 + 3], 255);
  }
  EXPECT_GT(steep_after, steep_before);
}

}  // namespace
}  // namespace wyl::engine
