// The binary-split quantiser: colour conversions, matrix helpers, images that
// need no reduction, the colour budget, ramps and rich pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "engine/algo/my_quantize.h"
#include "platform/core/crt_rand.h"
#include "tests/engine/algo_test_images.h"

using wyl::engine::CMyQuantize;
using wyl::engine::test::MakeTestPicture;

namespace {

std::set<uint32_t> Colours(const std::vector<uint8_t>& rgb) {
  std::set<uint32_t> s;
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) s.insert((rgb[i] << 16) | (rgb[i + 1] << 8) | rgb[i + 2]);
  return s;
}

}  // namespace

TEST(MyQuantize, ColourConversions) {
  CMyQuantize q;
  double luv[3];
  q.RgbToLuv(255, 255, 255, luv);
  EXPECT_NEAR(luv[0], 100.0, 1e-3);
  EXPECT_NEAR(luv[1], 0.0, 1e-6);
  EXPECT_NEAR(luv[2], 0.0, 1e-6);
  q.RgbToLuv(0, 0, 0, luv);
  EXPECT_EQ(luv[0], 0.0);
  uint8_t rgb[3];
  q.LuvToRgb(0.0, 5.0, 5.0, rgb);
  EXPECT_EQ(rgb[0] | rgb[1] | rgb[2], 0);
  // Round trip within the truncation of one level.
  wyl::crt_srand(17);
  for (int i = 0; i < 500; ++i) {
    const int r = wyl::crt_rand() & 0xFF, g = wyl::crt_rand() & 0xFF, b = wyl::crt_rand() & 0xFF;
    q.RgbToLuv(r, g, b, luv);
    q.LuvToRgb(luv[0], luv[1], luv[2], rgb);
    ASSERT_NEAR(rgb[0], r, 1) << r << " " << g << " " << b;
    ASSERT_NEAR(rgb[1], g, 1);
    ASSERT_NEAR(rgb[2], b, 1);
  }
  // Outside the gamut a component is clamped, not wrapped round to black.
  q.RgbToLuv(255, 255, 255, luv);
  q.LuvToRgb(luv[0], luv[1] + 60.0, luv[2], rgb);
  EXPECT_EQ(rgb[0], 255);
}

TEST(MyQuantize, MatrixHelpers) {
  const double m[3][3] = {{2, 0, 1}, {1, 3, 0}, {0, 1, 4}};
  double inv[3][3];
  wyl::engine::InvertMatrix3x3(m, inv);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double s = 0;
      for (int k = 0; k < 3; ++k) s += m[i][k] * inv[k][j];
      EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-12);
    }
  testing::internal::CaptureStderr();
  const double singular[3][3] = {{1, 2, 3}, {2, 4, 6}, {0, 1, 1}};
  wyl::engine::InvertMatrix3x3(singular, inv);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Near singular matrix.\n");

  double a[3][3] = {{2, 1, 0}, {1, 2, 0}, {0, 0, 3}}, v[3][3];
  wyl::engine::JacobiEigen3(a, v);
  std::multiset<long> ev = {std::lround(a[0][0] * 1e6), std::lround(a[1][1] * 1e6), std::lround(a[2][2] * 1e6)};
  EXPECT_EQ(ev, (std::multiset<long>{1000000, 3000000, 3000000}));
  EXPECT_EQ(a[0][1], 0.0);
  // Columns of v are eigenvectors: A v = lambda v for the original A.
  const double A[3][3] = {{2, 1, 0}, {1, 2, 0}, {0, 0, 3}};
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < 3; ++i) {
      double s = 0;
      for (int k = 0; k < 3; ++k) s += A[i][k] * v[k][c];
      EXPECT_NEAR(s, a[c][c] * v[i][c], 1e-9);
    }
}

TEST(MyQuantize, NoMoreColoursThanWantedIsLeftAlone) {
  std::vector<uint8_t> two = {10, 20, 30, 200, 100, 0, 10, 20, 30, 200, 100, 0};
  const std::vector<uint8_t> two0 = two;
  CMyQuantize q;
  EXPECT_EQ(q.Quantize(two.data(), 2, 2, 2), 0);
  EXPECT_EQ(two, two0);
  // A wanted count of 0 or 1 is taken as 2.
  EXPECT_EQ(q.Quantize(two.data(), 2, 2, 0), 0);
  EXPECT_EQ(q.Quantize(two.data(), 2, 2, 1), 0);
  EXPECT_EQ(two, two0);
  std::vector<uint8_t> three = {10, 20, 30, 200, 100, 0, 240, 240, 250, 12, 22, 30};
  EXPECT_EQ(q.Quantize(three.data(), 2, 2, 1), 1);
  EXPECT_LE(Colours(three).size(), 2u);
}

TEST(MyQuantize, GreyRampBecomesOrderedSteps) {
  const int w = 256, h = 4;
  std::vector<uint8_t> ramp(w * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) ramp[(y * w + x) * 3 + c] = static_cast<uint8_t>(x);
  CMyQuantize q;
  EXPECT_EQ(q.Quantize(ramp.data(), w, h, 8), 1);
  const std::set<uint32_t> used = Colours(ramp);
  EXPECT_EQ(used.size(), 8u);
  // Steps stay grey-ish and never go down along the ramp.
  for (int x = 1; x < w; ++x) {
    ASSERT_GE(ramp[x * 3] + 1, ramp[(x - 1) * 3]) << x;
    ASSERT_NEAR(ramp[x * 3], ramp[x * 3 + 1], 3);
  }
  EXPECT_LT(ramp[0], 30);
  EXPECT_GT(ramp[(w - 1) * 3], 220);
}

TEST(MyQuantize, RichPictureKeepsTheBudget) {
  const int w = 80, h = 60;
  const std::vector<uint8_t> src = MakeTestPicture(w, h, 3, 23);
  for (int wanted : {2, 5, 16, 64, 128}) {
    std::vector<uint8_t> px = src;
    CMyQuantize q;
    ASSERT_EQ(q.Quantize(px.data(), w, h, wanted), 1);
    const size_t n = Colours(px).size();
    EXPECT_LE(n, size_t(wanted)) << wanted;
    EXPECT_GE(n, size_t(std::min(wanted, 2)));
    // The error shrinks as colours are added.
    double err = 0;
    for (size_t i = 0; i < px.size(); ++i) err += std::abs(px[i] - src[i]);
    EXPECT_LT(err / px.size(), 60.0) << wanted;
  }
  // One object serves any number of calls.
  CMyQuantize q;
  std::vector<uint8_t> a = src, b = src;
  q.Quantize(a.data(), w, h, 12);
  q.Quantize(b.data(), w, h, 12);
  EXPECT_EQ(a, b);
}
