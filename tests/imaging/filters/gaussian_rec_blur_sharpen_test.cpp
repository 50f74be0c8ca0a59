// Unsharp masks (the keep-or-push rule over the blurs), the hue weights, the
// 3 x 3 sharpen and alpha premultiplication.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "imaging/gaussian_rec_blur.h"

namespace wyl {
namespace {

std::vector<uint8_t> Noise(int w, int h, int step, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> v(static_cast<size_t>(w) * h * step);
  for (auto& x : v) x = static_cast<uint8_t>(rng() & 255);
  return v;
}

TEST(UnsharpMask, AmountAndThresholdRule) {
  const int w = 24, h = 18;
  auto src = Noise(w, h, 3, 1);
  CGaussianRecBlur b;
  auto a0 = src;
  b.UnsharpMask(a0.data(), w, h, 3.0, 0.0, 0, 3);
  EXPECT_EQ(a0, src) << "amount 0 gives back the input";
  auto t511 = src;
  b.UnsharpMask(t511.data(), w, h, 3.0, 1.0, 511, 3);
  EXPECT_EQ(t511, src) << "threshold 511 sharpens nothing";
  // Threshold 0 sharpens every sample: o + (o - b), clamped.
  auto blurred = src;
  b.BlurColor8(blurred.data(), w, h, 3.0, 3);
  auto t0 = src;
  b.UnsharpMask(t0.data(), w, h, 3.0, 1.0, 0, 3);
  for (size_t i = 0; i < src.size(); ++i) {
    int expect = std::clamp(2 * src[i] - blurred[i], 0, 255);
    ASSERT_EQ(t0[i], expect) << i;
  }
  // A size below the blur's guard: the blur does nothing, so neither does
  // the mask.
  auto tiny = src;
  b.UnsharpMask(tiny.data(), w, h, 0.5, 1.0, 0, 3);
  EXPECT_EQ(tiny, src);
}

TEST(UnsharpMask, HardEdgeOvershootIsClamped) {
  const int w = 20, h = 5;
  std::vector<uint8_t> img(w * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) img[(y * w + x) * 3 + c] = x < w / 2 ? 0 : 255;
  CGaussianRecBlur().UnsharpMask(img.data(), w, h, 4.0, 1.0, 0, 3);
  for (int y = 0; y < h; ++y) {
    EXPECT_EQ(img[(y * w + w / 2 - 1) * 3], 0);
    EXPECT_EQ(img[(y * w + w / 2) * 3], 255);
  }
}

TEST(UnsharpMask, DericheFormSharpensAlphaButKeepsFlatAlpha) {
  const int w = 16, h = 16;
  for (uint8_t alpha : {uint8_t(0), uint8_t(255)}) {
    auto src = Noise(w, h, 4, 6);
    for (size_t i = 3; i < src.size(); i += 4) src[i] = alpha;
    std::vector<uint8_t> dst(src.size());
    CGaussianRecBlur::UnsharpMaskDeriche(src.data(), dst.data(), w, h, 2.0, 1.0, 0, 4);
    for (size_t i = 3; i < dst.size(); i += 4) ASSERT_EQ(dst[i], alpha);
  }
  // A varying fourth channel is sharpened like the others.
  auto src = Noise(w, h, 4, 7);
  std::vector<uint8_t> dst(src.size());
  CGaussianRecBlur::UnsharpMaskDeriche(src.data(), dst.data(), w, h, 2.0, 1.0, 0, 4);
  bool changed = false;
  for (size_t i = 3; i < dst.size(); i += 4) changed |= dst[i] != src[i];
  EXPECT_TRUE(changed);
}

TEST(UnsharpMask, HueWeightsAndGreyPixels) {
  const uint8_t* t = CGaussianRecBlur::HueWeightTable();
  const int every30[] = {255, 217, 180, 147, 128, 149, 187, 226, 255, 202, 128, 174, 253};
  for (int i = 0; i <= 12; ++i) EXPECT_EQ(t[i * 30], every30[i]) << i * 30;
  for (int d = 116; d <= 125; ++d) EXPECT_EQ(t[d], 128);
  for (int d = 300; d <= 303; ++d) EXPECT_EQ(t[d], 128);
  for (int d : {0, 1, 238, 240, 244}) EXPECT_EQ(t[d], 255);
  for (int d = 1; d <= 120; ++d) EXPECT_LE(t[d], t[d - 1]);
  for (int d = 121; d <= 240; ++d) EXPECT_GE(t[d], t[d - 1]);
  for (int d = 241; d <= 300; ++d) EXPECT_LE(t[d], t[d - 1]);
  for (int d = 301; d <= 360; ++d) EXPECT_GE(t[d], t[d - 1]);

  float hue, light, sat;
  CGaussianRecBlur::RgbToHsl(90, 90, 90, hue, light, sat);
  EXPECT_EQ(hue, 240.0f);
  EXPECT_EQ(sat, 0.0f);
  CGaussianRecBlur::RgbToHsl(255, 0, 0, hue, light, sat);
  EXPECT_NEAR(hue, 0.0f, 0.5f);
  CGaussianRecBlur::RgbToHsl(0, 0, 255, hue, light, sat);
  EXPECT_NEAR(hue, 240.0f, 0.5f);
  // A grey picture blurs to grey: saturation 0 leaves every pixel alone.
  std::vector<uint8_t> grey(20 * 20 * 3);
  std::mt19937 rng(3);
  for (size_t i = 0; i < grey.size(); i += 3) grey[i] = grey[i + 1] = grey[i + 2] = rng() & 255;
  auto g0 = grey;
  CGaussianRecBlur().UnsharpMaskHue8(grey.data(), 20, 20, 3.0, 2.0, 0, 3);
  EXPECT_EQ(grey, g0);
}

TEST(Sharpen3x3, StrengthsFlatImagesAndBorders) {
  auto src = Noise(12, 9, 3, 9);
  auto s0 = src;
  CGaussianRecBlur::Sharpen3x3(s0.data(), 12, 9, 3, 0);
  EXPECT_EQ(s0, src) << "strength 0 changes nothing";
  for (int p : {10, 50, 99, 150}) {
    std::vector<uint8_t> flat(10 * 10 * 4, 77);
    CGaussianRecBlur::Sharpen3x3(flat.data(), 10, 10, 4, p);
    EXPECT_EQ(flat, std::vector<uint8_t>(10 * 10 * 4, 77)) << p;
    auto img = src;
    CGaussianRecBlur::Sharpen3x3(img.data(), 12, 9, 3, p);
    for (int x = 0; x < 12 * 3; ++x) {
      EXPECT_EQ(img[x], src[x]);
      EXPECT_EQ(img[8 * 36 + x], src[8 * 36 + x]);
    }
    for (int y = 0; y < 9; ++y)
      for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(img[y * 36 + c], src[y * 36 + c]);
        EXPECT_EQ(img[y * 36 + 33 + c], src[y * 36 + 33 + c]);
      }
  }
  // p = 50: c + (c - mean of the eight neighbours).
  std::vector<uint8_t> one(9, 50);
  one[4] = 100;
  CGaussianRecBlur::Sharpen3x3(one.data(), 3, 3, 1, 50);
  EXPECT_EQ(one[4], 150);
  // Too small for a 3 x 3 neighbourhood: unchanged.
  std::vector<uint8_t> small = {1, 200, 3, 4};
  auto small0 = small;
  CGaussianRecBlur::Sharpen3x3(small.data(), 2, 2, 1, 50);
  EXPECT_EQ(small, small0);
}

TEST(PremultiplyAlpha, RoundTrip) {
  std::vector<uint8_t> px = {10, 200, 255, 255, 10, 200, 255, 0, 100, 50, 30, 128};
  CGaussianRecBlur::PremultiplyAlpha(px.data(), 3, 4);
  EXPECT_EQ((std::vector<uint8_t>(px.begin(), px.begin() + 8)),
            (std::vector<uint8_t>{10, 200, 255, 255, 0, 0, 0, 0}));
  EXPECT_EQ(px[8], 50);  // 100 * 128/255 + 0.5
  CGaussianRecBlur::UnpremultiplyAlpha(px.data(), 3, 4);
  EXPECT_EQ((std::vector<uint8_t>(px.begin(), px.begin() + 8)),
            (std::vector<uint8_t>{10, 200, 255, 255, 0, 0, 0, 0}));
  EXPECT_NEAR(px[8], 100, 1);
}

}  // namespace
}  // namespace wyl
