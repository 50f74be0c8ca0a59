// The washes ended short of the sheet's edges: the sides fade to the paper
// within the band, a deeper rim lies just inside, the middle and the paint's
// thickness byte are left, and the edge wanders only as far as it is asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "painting/wash_margin.h"
#include "tests/support/packed_rgb.h"

namespace wyl {
namespace {

constexpr int32_t kW = 250, kH = 250;
constexpr uint32_t kPaper = 0xF4F0E8u, kPaint = 0x37806040u;

using test::Red;

// How the washes are asked to end.
WashMargin Band(int32_t band, int32_t ragged, int32_t rim, uint32_t seed = 1) {
  WashMargin m;
  m.band = band;
  m.ragged = ragged;
  m.rim = rim;
  m.seed = seed;
  return m;
}

// The evenly painted sheet with its washes ended as `m` asks.
std::vector<uint32_t> Margined(WashMargin m) {
  std::vector<uint32_t> paint(static_cast<size_t>(kW) * kH, kPaint);
  m.paint = paint.data();
  m.width = kW;
  m.height = kH;
  m.paper = kPaper;
  EndWashesShortOfTheEdges(m);
  return paint;
}

uint32_t At(const std::vector<uint32_t>& p, int32_t x, int32_t y) { return p[static_cast<size_t>(y) * kW + x]; }

TEST(WashMargin, TheSidesFadeToThePaperWithARimInside) {
  // 40 per mille of 250 pixels: the washes end 10 pixels in.
  const std::vector<uint32_t> p = Margined(Band(40, 0, 100));
  for (const auto& [x, y] : {std::pair{0, 0}, {kW - 1, kH - 1}, {100, 0}, {0, 60}, {kW - 1, 60}, {100, kH - 1}, {5, 60}}) {
    SCOPED_TRACE(testing::Message() << x << "," << y);
    EXPECT_EQ(At(p, x, y), (kPaint & 0xFF000000u) | kPaper) << "the paper, the thickness kept";
  }
  EXPECT_EQ(At(p, 100, 60), kPaint) << "the middle as painted";
  EXPECT_EQ(At(p, 40, 60), kPaint);
  // Across the fade the colour runs from the paper to a rim deeper than the
  // paint, then back to the paint.
  int deepest = 255;
  for (int32_t x = 10; x < 20; ++x) deepest = std::min(deepest, Red(At(p, x, 60)));
  EXPECT_LT(deepest, Red(kPaint));
  EXPECT_GT(Red(At(p, 11, 60)), Red(kPaint)) << "toward the paper at the fade's start";
  // Without a rim the fade runs straight from the paper to the paint.
  const std::vector<uint32_t> plain = Margined(Band(40, 0, 0));
  for (int32_t x = 0; x < 40; ++x) EXPECT_GE(Red(At(plain, x, 60)), Red(kPaint)) << x;
  // The fade is the same on every side.
  EXPECT_EQ(At(plain, 12, 60), At(plain, kW - 1 - 12, 60));
  EXPECT_EQ(At(plain, 100, 12), At(plain, 12, 60));
}

TEST(WashMargin, TheEdgeWandersAsFarAsItIsAsked) {
  // Where along the top side the paint first keeps its own colour.
  auto reach = [](const std::vector<uint32_t>& p, int32_t x) {
    int32_t y = 0;
    while (y < kH / 2 && At(p, x, y) != kPaint) ++y;
    return y;
  };
  const std::vector<uint32_t> straight = Margined(Band(40, 0, 0)), ragged = Margined(Band(40, 60, 0));
  int32_t lo = kH, hi = 0;
  for (int32_t x = 30; x < kW - 30; ++x) {
    EXPECT_EQ(reach(straight, x), reach(straight, 100));
    lo = std::min(lo, reach(ragged, x));
    hi = std::max(hi, reach(ragged, x));
  }
  EXPECT_GE(hi - lo, 4) << "a ragged edge wanders in and out";
  EXPECT_LE(hi, 10 + 18 + 5 + 1) << "by at most three times its share of the band, and the fade";
  // The same seed gives the same edge, another seed another.
  EXPECT_EQ(Margined(Band(40, 60, 0)), ragged);
  EXPECT_NE(Margined(Band(40, 60, 0, 2)), ragged);
}

// A long, narrow panorama loses at most a twenty-fifth of its height to
// each side's band: its middle row keeps the paint.
TEST(WashMargin, APanoramaKeepsItsPicture) {
  constexpr int32_t w = 800, h = 60;
  std::vector<uint32_t> paint(static_cast<size_t>(w) * h, kPaint);
  WashMargin m = Band(60, 30, 60);
  m.paint = paint.data();
  m.width = w;
  m.height = h;
  m.paper = kPaper;
  EndWashesShortOfTheEdges(m);
  EXPECT_EQ(paint[static_cast<size_t>(h / 2) * w + w / 2], kPaint);
  EXPECT_EQ(paint[static_cast<size_t>(h / 2) * w + 40], kPaint);
  EXPECT_NE(paint[0], kPaint) << "the corner is still paper";
}

TEST(WashMargin, NoBandLeavesThePainting) {
  EXPECT_EQ(Margined(Band(0, 60, 100)), std::vector<uint32_t>(static_cast<size_t>(kW) * kH, kPaint));
  WashMargin none;  // no painting at all
  none.band = 50;
  EndWashesShortOfTheEdges(none);
}

}  // namespace
}  // namespace wyl
