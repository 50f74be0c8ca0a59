// The oil-paint filter and the coloured-noise generator: what each pixel
// becomes, the flags, parallel against serial, and refused arguments.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "imglib/errors.h"
#include "imglib/paint_filters.h"
#include "platform/core/parallel.h"

namespace wyl::img {
namespace {

std::vector<uint8_t> Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> px(size_t(w) * h * 3);
  for (size_t i = 0; i < px.size(); i += 3) {
    px[i] = r;
    px[i + 1] = g;
    px[i + 2] = b;
  }
  return px;
}

void Put(std::vector<uint8_t>& px, int w, int x, int y, uint8_t r, uint8_t g, uint8_t b) {
  uint8_t* p = &px[(size_t(y) * w + x) * 3];
  p[0] = r;
  p[1] = g;
  p[2] = b;
}

TEST(OilPaint, FullestBrightnessWinsAndSpecksVanish) {
  // Left half dark red, right half light blue, one white speck in the red.
  const int W = 12, H = 9;
  std::vector<uint8_t> src = Solid(W, H, 120, 10, 20);
  for (int y = 0; y < H; ++y)
    for (int x = 6; x < W; ++x) Put(src, W, x, y, 150, 200, 250);
  Put(src, W, 2, 4, 255, 255, 255);
  std::vector<uint8_t> dst(src.size(), 7);
  ASSERT_TRUE(OilPaintRGB(src.data(), W, H, W * 3, dst.data(), W * 3, 2, 32, 0));
  auto at = [&](int x, int y, int c) { return int(dst[(size_t(y) * W + x) * 3 + c]); };
  EXPECT_EQ(at(2, 4, 0), 120);  // the speck takes the red around it
  EXPECT_EQ(at(2, 4, 1), 10);
  EXPECT_EQ(at(0, 0, 2), 20);
  EXPECT_EQ(at(11, 8, 1), 200);
  // Near the boundary the side with more pixels in the window wins: at
  // x = 6 the window holds columns 4..8, three of them blue.
  EXPECT_EQ(at(6, 4, 2), 250);
  EXPECT_EQ(at(5, 4, 2), 20);
}

TEST(OilPaint, BlendEdgesMixesTheTwoFullestLevelsAndContrastPushesFromTheMean) {
  // A window that sees 3 columns of grey 100 and 2 of grey 200.
  const int W = 5, H = 1;
  std::vector<uint8_t> src = Solid(W, H, 100, 100, 100);
  Put(src, W, 3, 0, 200, 200, 200);
  Put(src, W, 4, 0, 200, 200, 200);
  std::vector<uint8_t> plain(src.size()), blended(src.size()), contrast(src.size());
  ASSERT_TRUE(OilPaintRGB(src.data(), W, H, W * 3, plain.data(), W * 3, 2, 16, 0));
  ASSERT_TRUE(OilPaintRGB(src.data(), W, H, W * 3, blended.data(), W * 3, 2, 16, kOilBlendEdges));
  ASSERT_TRUE(OilPaintRGB(src.data(), W, H, W * 3, contrast.data(), W * 3, 2, 16, kOilIncreaseContrast));
  // Pixel 2 sees all five: 100 wins; blended, 200 joins with the weight
  // 2 / 3 (300 + 400 x 2/3) / (3 + 2 x 2/3) = 130.8; the contrast flag moves
  // 100 half its distance from the window's mean 140 further: 80.
  EXPECT_EQ(plain[6], 100);
  EXPECT_EQ(blended[6], 131);
  EXPECT_EQ(contrast[6], 80);
}

TEST(OilPaint, ParallelRowsGiveTheSerialResult) {
  const int W = 301, H = 203;
  std::vector<uint8_t> src(size_t(W) * H * 3);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      Put(src, W, x, y, uint8_t(x * 7 + y), uint8_t(128 + 100 * std::sin(x * 0.1)), uint8_t((x ^ y) & 255));
  std::vector<uint8_t> a(src.size()), b(src.size());
  SetParallelThreadLimit(1);
  ASSERT_TRUE(OilPaintRGB(src.data(), W, H, W * 3, a.data(), W * 3, 5, 42, 3));
  SetParallelThreadLimit(0);
  ASSERT_TRUE(OilPaintRGB(src.data(), W, H, W * 3, b.data(), W * 3, 5, 42, 3));
  EXPECT_EQ(a, b);
}

TEST(OilPaint, BadArgumentsChangeNothing) {
  std::vector<uint8_t> src = Solid(4, 4, 1, 2, 3), dst(src.size(), 9);
  const std::vector<uint8_t> before = dst;
  struct Case {
    int w, h, row, radius, levels;
  } cases[] = {{0, 4, 12, 1, 8}, {4, 4, 11, 1, 8}, {4, 4, 12, 0, 8}, {4, 4, 12, 101, 8}, {4, 4, 12, 1, 1},
               {4, 4, 12, 1, 257}};
  for (const Case& c : cases) {
    EXPECT_FALSE(OilPaintRGB(src.data(), c.w, c.h, c.row, dst.data(), c.row, c.radius, c.levels, 0));
    EXPECT_EQ(GetLastError(), uint32_t(kErrBadParam));
    EXPECT_EQ(dst, before);
  }
  EXPECT_FALSE(OilPaintRGB(src.data(), 4, 4, 12, src.data(), 12, 1, 8, 0));  // in place is refused
}

// Mean and deviation of the draws of one channel.
void Moments(const std::vector<uint8_t>& px, int c, double base, double& mean, double& sd) {
  double s = 0, s2 = 0;
  const size_t n = px.size() / 3;
  for (size_t i = 0; i < n; ++i) {
    const double d = px[i * 3 + c] - base;
    s += d;
    s2 += d * d;
  }
  mean = s / n;
  sd = std::sqrt(s2 / n - mean * mean);
}

TEST(ColoredNoise, DistributionsSpreadAboutTheBaseColour) {
  const int W = 256, H = 256;
  const uint32_t grey = 0x808080;
  struct Case {
    int code;
    double sd;  // the deviation of the distribution at size 20
  } cases[] = {{kNoiseGaussian, 20}, {kNoiseNegExponential, 20}, {kNoiseRayleigh, 20 * 0.6551},
               {kNoiseUniform, 20 / std::sqrt(3.0)}};
  for (const Case& k : cases) {
    std::vector<uint8_t> px(size_t(W) * H * 3);
    ASSERT_TRUE(GenerateColoredNoise(px.data(), W, H, W * 3, grey, 20, k.code));
    for (int c = 0; c < 3; ++c) {
      double mean, sd;
      Moments(px, c, 128, mean, sd);
      EXPECT_NEAR(mean, 0, 1.0) << k.code;
      EXPECT_NEAR(sd, k.sd, k.sd * 0.05) << k.code;
    }
    // Channels draw independently: coloured, not grey, noise.
    int grey_pixels = 0;
    for (size_t i = 0; i < px.size(); i += 3) grey_pixels += px[i] == px[i + 1] && px[i + 1] == px[i + 2];
    EXPECT_LT(grey_pixels, W * H / 10) << k.code;
  }
  // The uniform's draws stay within its half width.
  std::vector<uint8_t> px(size_t(W) * H * 3);
  ASSERT_TRUE(GenerateColoredNoise(px.data(), W, H, W * 3, grey, 20, kNoiseUniform));
  for (uint8_t v : px) ASSERT_TRUE(v >= 108 && v <= 148) << int(v);
}

TEST(ColoredNoise, SizeZeroIsThePlainColourAndDrawsRepeat) {
  const int W = 37, H = 23, row = W * 3 + 5;  // a padded row: the padding is never written
  for (int code : {0, 2, 3, 4, 5}) {
    std::vector<uint8_t> px(size_t(row) * H, 1);
    ASSERT_TRUE(GenerateColoredNoise(px.data(), W, H, row, 0x3C2814, 0, code));
    EXPECT_EQ(px[0], 0x14);
    EXPECT_EQ(px[size_t(row) * (H - 1) + 3 * (W - 1) + 2], 0x3C);
    EXPECT_EQ(px[size_t(row) - 1], 1);
    std::vector<uint8_t> a(size_t(row) * H), b(size_t(row) * H);
    SetParallelThreadLimit(1);
    ASSERT_TRUE(GenerateColoredNoise(a.data(), W, H, row, 0x808080, 30, code));
    SetParallelThreadLimit(0);
    ASSERT_TRUE(GenerateColoredNoise(b.data(), W, H, row, 0x808080, 30, code));
    EXPECT_EQ(a, b) << code;
    std::vector<uint8_t> other(size_t(row) * H);
    ASSERT_TRUE(GenerateColoredNoise(other.data(), W, H, row, 0x808080, 30, code, 2));
    EXPECT_NE(a, other) << code;  // another seed, other noise
  }
}

TEST(ColoredNoise, BadArgumentsChangeNothing) {
  std::vector<uint8_t> px(48, 9);
  EXPECT_FALSE(GenerateColoredNoise(px.data(), 4, 4, 12, 0, 10, 1));   // no such distribution
  EXPECT_FALSE(GenerateColoredNoise(px.data(), 4, 4, 11, 0, 10, 2));   // row too short
  EXPECT_FALSE(GenerateColoredNoise(px.data(), 4, 4, 12, 0, -1, 2));   // negative size
  EXPECT_FALSE(GenerateColoredNoise(nullptr, 4, 4, 12, 0, 10, 2));
  EXPECT_EQ(px, std::vector<uint8_t>(48, 9));
}

}  // namespace
}  // namespace wyl::img
