// The flat-area blend's strokes: every pixel of a stroke's band is pulled
// toward the stroke's average once, at any slant, and nothing beyond it.
#include "painting/blend_strokes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace wyl {
namespace {

constexpr int32_t kSide = 96;

TEST(BlendStrokes, EachPixelOfTheBandIsPulledOnceAtAnySlant) {
  for (const double degrees : {0.0, 17.0, 30.0, 45.0, 63.0, 90.0, 122.0}) {
    SCOPED_TRACE(degrees);
    std::mt19937 rng(7);
    std::vector<uint32_t> before(kSide * kSide);
    for (uint32_t& p : before) p = 0xFF000000u | (rng() & 0xFFFFFFu);
    std::vector<uint32_t> after = before;
    const std::vector<uint8_t> map(kSide * kSide, 255);
    const double a = degrees * 3.14159265358979 / 180;
    const BlendStroke stroke{48.0f, 48.0f, static_cast<float>(std::cos(a)), static_cast<float>(-std::sin(a))};
    PaintBlendStrokes(&stroke, 1, after.data(), kSide, kSide, map.data(), kSide, kSide, 1.0f, 40, 8, 0.5f);
    // Half way to the average: twice the new value less the old gives the
    // average back (within the rounding) wherever the stroke took a pixel
    // once; a skipped pixel or one taken twice gives something else.
    int lo[3] = {999, 999, 999}, hi[3] = {-999, -999, -999};
    int inside = 0;
    for (int32_t y = 0; y < kSide; ++y)
      for (int32_t x = 0; x < kSide; ++x) {
        const double ox = x - 48.0, oy = y - 48.0;
        const double u = ox * std::cos(a) - oy * std::sin(a), v = ox * std::sin(a) + oy * std::cos(a);
        const size_t i = static_cast<size_t>(y) * kSide + x;
        if (std::abs(v) > 6.0 || std::abs(u) > 22.0) {
          EXPECT_EQ(after[i], before[i]) << "beyond the band at " << x << "," << y;
          continue;
        }
        if (std::abs(v) > 3.0 || std::abs(u) > 18.0) continue;  // the band's edge
        ++inside;
        for (int c = 0; c < 3; ++c) {
          const int implied = 2 * int((after[i] >> (8 * c)) & 255) - int((before[i] >> (8 * c)) & 255);
          lo[c] = std::min(lo[c], implied);
          hi[c] = std::max(hi[c], implied);
        }
        EXPECT_EQ(after[i] >> 24, 0xFFu) << "the top byte is kept";
      }
    ASSERT_GT(inside, 200);
    for (int c = 0; c < 3; ++c) EXPECT_LE(hi[c] - lo[c], 2) << "channel " << c;
  }
}

}  // namespace
}  // namespace wyl
