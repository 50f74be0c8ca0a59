// The separable 8-bit Gaussian blur: kernels, tap steps, edges, the integer
// path's top level, the square kernel and the mean effects.
#include <gtest/gtest.h>

#include <vector>

#include "imaging/gaussian_blur.h"

namespace wyl {
namespace {

TEST(GaussianBlur, KernelsAndTapSteps) {
  GaussianBlur g;
  g.MakeKernel(1.0);
  EXPECT_EQ(g.GetRadius(), 5);
  EXPECT_EQ(g.GetKernel().size(), 11u);
  double sum = 0;
  for (float k : g.GetKernel()) sum += k;
  EXPECT_NEAR(sum, 1.0, 1e-6);
  g.MakeIntKernel(12.0);
  EXPECT_EQ(g.GetRadius(), 27);
  EXPECT_EQ(g.GetTapStep(), 2);
  g.MakeIntKernel(10.0);
  EXPECT_EQ(g.GetTapStep(), 1);
}

TEST(GaussianBlur, UniformBufferAndItsEdges) {
  const int w = 40, h = 30;
  for (bool integer : {false, true}) {
    std::vector<uint8_t> img(w * h, 200);
    GaussianBlur g;
    if (integer) g.BlurInt(img.data(), w, h, 2.0);
    else g.Blur(img.data(), w, h, 2.0);
    const int r = 7;
    for (int y = r; y < h - r; ++y)
      for (int x = r; x < w - r; ++x) ASSERT_GE(img[y * w + x], 198) << integer;
    EXPECT_LT(img[0], 150) << "samples outside count as 0";
  }
  std::vector<uint8_t> img(w * h, 77), before = img;
  GaussianBlur().Blur(img.data(), w, h, 0.0);
  EXPECT_EQ(img, before);
}

TEST(GaussianBlur, IntegerPathWrites255OnlyFor255) {
  // A sum that comes to 254 stays 254.
  const int w = 60, h = 60;
  std::vector<uint8_t> img(w * h, 254);
  GaussianBlur().BlurInt(img.data(), w, h, 1.0);
  for (int y = 10; y < h - 10; ++y)
    for (int x = 10; x < w - 10; ++x) {
      ASSERT_LE(img[y * w + x], 254);
      ASSERT_GE(img[y * w + x], 252);
    }
}

TEST(GaussianBlur, SquareKernelIsAGaussianOfTheDistance) {
  GaussianBlur g;
  g.MakeKernel2D(2.0);
  const int r = g.GetRadius(), n = 2 * r + 1;
  const auto& k = g.GetKernel2D();
  auto at = [&](int i, int j) { return k[(i + r) * n + (j + r)]; };
  EXPECT_FLOAT_EQ(at(0, 2), at(2, 0));
  EXPECT_LT(at(0, 3), at(0, 0));
  EXPECT_LT(at(2, 2), at(0, 2));
  EXPECT_FLOAT_EQ(at(1, 2), at(2, 1));
  std::vector<uint8_t> img(15 * 15, 100);
  g.Bind(img.data(), 15, 15);
  g.Convolve2D();
  EXPECT_NEAR(g.GetWork()[7 * 15 + 7], 99, 1);
}

TEST(GaussianBlur, MeanEffects) {
  struct Case {
    int effect, in, out;
  } cases[] = {{0, 90, 90}, {4, 200, 160}, {4, 100, 100}, {5, 220, 190}, {5, 240, 180},
               {8, 100, 200}, {8, 200, 255}};
  for (const Case& c : cases) {
    std::vector<uint8_t> img(5 * 5, static_cast<uint8_t>(c.in));
    GaussianBlur g;
    g.SetEffect(c.effect);
    g.Bind(img.data(), 5, 5);
    g.MeanEffect();
    EXPECT_EQ(g.GetWork()[12], c.out) << "effect " << c.effect;
    EXPECT_EQ(img[12], c.in) << "the buffer itself is not written";
  }
}

}  // namespace
}  // namespace wyl
