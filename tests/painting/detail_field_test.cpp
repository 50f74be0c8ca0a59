// The detail field: its blur and max filter, a uniform picture, a straight
// line across a flat area, tone weighting, noise, and a real photograph.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "imaging/is_image_ex.h"
#include "painting/detail_field.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

TEST(DetailField, BlurAndMaxFilter) {
  std::vector<float> p(9 * 7, 0.0f);
  p[3 * 9 + 4] = 1.0f;
  auto q = p;
  GaussianBlurPlane(q.data(), 9, 7, 0.05f);
  EXPECT_EQ(q, p);
  GaussianBlurPlane(q.data(), 9, 7, 1.0f);
  double sum = 0;
  for (float v : q) sum += v;
  EXPECT_NEAR(sum, 1.0, 1e-5);  // far from the edges the weights sum to 1
  EXPECT_NEAR(q[3 * 9 + 4] / q[3 * 9 + 5], std::exp(0.5), 1e-4);
  q = p;
  MaxFilterPlane(q.data(), 9, 7, 2);
  EXPECT_EQ(q[1 * 9 + 2], 1.0f);
  EXPECT_EQ(q[0 * 9 + 4], 0.0f);
  EXPECT_EQ(q[3 * 9 + 7], 0.0f);
  MaxFilterPlane(q.data(), 9, 7, 0);
}

std::vector<uint32_t> Flat(int w, int h, uint32_t c) { return std::vector<uint32_t>(size_t(w) * h, c); }

TEST(DetailField, UniformPictureIsZeroAndTinyIsRefused) {
  DetailFieldParams p;
  DetailFieldResult r;
  auto px = Flat(64, 48, 0x808080);
  ASSERT_TRUE(ComputeDetailField(px.data(), 64, 48, p, r));
  EXPECT_EQ(r.width, 64);
  EXPECT_EQ(r.height, 48);
  for (uint8_t v : r.map) ASSERT_EQ(v, 0);
  DetailFieldResult untouched;
  untouched.width = 5;
  EXPECT_FALSE(ComputeDetailField(px.data(), 15, 48, p, untouched));
  EXPECT_FALSE(ComputeDetailField(nullptr, 64, 48, p, untouched));
  EXPECT_EQ(untouched.width, 5);
}

TEST(DetailField, LineAcrossAFlatAreaAndToneWeighting) {
  const int w = 160, h = 120;
  DetailFieldParams p;
  auto line = [&](uint32_t bg, uint32_t fg) {
    auto px = Flat(w, h, bg);
    for (int y = 0; y < h; ++y)
      for (int x = 78; x < 81; ++x) px[size_t(y) * w + x] = fg;
    DetailFieldResult r;
    EXPECT_TRUE(ComputeDetailField(px.data(), w, h, p, r));
    return r.map;
  };
  const auto mid = line(0x707070, 0x202020);
  EXPECT_GT(mid[60 * w + 79], 150);
  EXPECT_EQ(mid[60 * w + 10], 0);  // far from the line
  // The dilation (radius int(7 * 0.35 + 0.5) = 2) widens the line.
  EXPECT_GT(mid[60 * w + 83], 100);
  // Without dilation or gamma the same contrast in the dark ends lower.
  p.dilation = 0.0f;
  p.outputGamma = 1.0f;
  const auto midRaw = line(0x707070, 0x202020);
  const auto darkRaw = line(0x080808, 0x000000);
  int mx = 0, dx = 0;
  for (int x = 70; x < 90; ++x) {
    mx = std::max<int>(mx, midRaw[60 * w + x]);
    dx = std::max<int>(dx, darkRaw[60 * w + x]);
  }
  EXPECT_GT(mx, dx);
}

TEST(DetailField, NoiseStaysLowerThanALine) {
  const int w = 128, h = 128;
  std::vector<uint32_t> px(size_t(w) * h);
  uint32_t s = 2463534242u;
  for (auto& v : px) {
    s ^= s << 13; s ^= s >> 17; s ^= s << 5;
    const uint32_t g = 64 + (s & 127);
    v = g << 16 | g << 8 | g;
  }
  DetailFieldParams p;
  DetailFieldResult r;
  ASSERT_TRUE(ComputeDetailField(px.data(), w, h, p, r));
  double mean = 0;
  for (uint8_t v : r.map) mean += v;
  mean /= r.map.size();
  EXPECT_LT(mean, 128.0);
}

TEST(DetailField, RealPhoto) {
  CISImageEx img;
  ASSERT_EQ(img.LoadFile(test::TestDataFile("photos/chelsea.png")), 0u);
  const int w = int(img.m_nWidth), h = int(img.m_nHeight);
  std::vector<uint32_t> px(size_t(w) * h);
  for (size_t i = 0; i < px.size(); ++i) {
    const uint8_t* q = img.GetPixels() + i * 3;
    px[i] = uint32_t(q[0]) << 16 | uint32_t(q[1]) << 8 | q[2] | 0xAB000000u;  // top byte ignored
  }
  DetailFieldParams p;
  DetailFieldResult r;
  ASSERT_TRUE(ComputeDetailField(px.data(), w, h, p, r));
  ASSERT_EQ(r.map.size(), px.size());
  size_t high = 0, low = 0;
  for (uint8_t v : r.map) {
    high += v > 128;
    low += v < 32;
  }
  EXPECT_GT(high, px.size() / 100);
  EXPECT_GT(low, px.size() / 100);
}

}  // namespace
}  // namespace wyl
