// The gradient outline and the disc morphology.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "imaging/anisotropic_smoothing.h"

namespace wyl {
namespace {

std::vector<uint8_t> Noise(int w, int h, int step, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> v(static_cast<size_t>(w) * h * step);
  for (auto& x : v) x = static_cast<uint8_t>(rng() & 255);
  return v;
}

TEST(GradientOutline, UniformIsBlackAndEdgesAreTwoLevels) {
  std::vector<uint8_t> flat(20 * 16 * 3, 120);
  CAnisotropicSmoothing().GradientOutline(flat.data(), 20, 16, 1.0f, 30.0f, 0, 0);
  for (uint8_t v : flat) ASSERT_EQ(v, 0);

  const int w = 40, h = 30;
  std::vector<uint8_t> img(w * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) img[(y * w + x) * 3 + c] = (x > 20) ? 230 : static_cast<uint8_t>(20 + c * 10);
  CAnisotropicSmoothing().GradientOutline(img.data(), w, h, 1.0f, 30.0f, 0, 0);
  bool black = false, white = false;
  for (int i = 0; i < w * h; ++i) {
    ASSERT_EQ(img[i * 3], img[i * 3 + 1]);
    ASSERT_EQ(img[i * 3], img[i * 3 + 2]);
    black |= img[i * 3] == 0;
    white |= img[i * 3] == 255;
  }
  EXPECT_TRUE(black && white);
  EXPECT_EQ(img[(15 * w + 20) * 3], 0) << "the edge is black";
  EXPECT_EQ(img[(15 * w + 2) * 3], 255) << "flat areas are white";
}

TEST(DiscMorphology, HalfWidths) {
  EXPECT_EQ(CAnisotropicSmoothing::DiscHalfWidths(1), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(CAnisotropicSmoothing::DiscHalfWidths(2), (std::vector<int>{1, 2, 2, 2, 1}));
}

// Extreme over the disc offsets inside the image, by brute force.
std::vector<uint8_t> BruteDisc(const std::vector<uint8_t>& g, int w, int h, int r, bool dilate) {
  auto V = CAnisotropicSmoothing::DiscHalfWidths(r);
  std::vector<uint8_t> out(g.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int v = dilate ? 0 : 255;
      for (int j = -r; j <= r; ++j)
        for (int dy = -V[j + r]; dy <= V[j + r]; ++dy) {
          const int xx = x + j, yy = y + dy;
          if (xx < 0 || yy < 0 || xx >= w || yy >= h) continue;
          v = dilate ? std::max<int>(v, g[yy * w + xx]) : std::min<int>(v, g[yy * w + xx]);
        }
      out[y * w + x] = static_cast<uint8_t>(v);
    }
  return out;
}

TEST(DiscMorphology, MatchesTheDiscExtremes) {
  const int w = 23, h = 17;
  for (int r : {1, 2, 3, 6}) {
    for (bool dilate : {true, false}) {
      auto g = Noise(w, h, 1, r * 7 + dilate);
      auto expect = BruteDisc(g, w, h, r, dilate);
      auto img = g;
      if (dilate) CAnisotropicSmoothing().DilateDisc(img.data(), w, h, r, 1, 1);
      else CAnisotropicSmoothing().ErodeDisc(img.data(), w, h, r, 1, 1);
      EXPECT_EQ(img, expect) << "r=" << r << " dilate=" << dilate;
    }
  }
}

TEST(DiscMorphology, ChannelsAndEdges) {
  const int w = 12, h = 9;
  auto img = Noise(w, h, 4, 3);
  auto before = img;
  CAnisotropicSmoothing().DilateDisc(img.data(), w, h, 2, 2, 4);  // byte 1 only
  for (int i = 0; i < w * h; ++i) {
    EXPECT_EQ(img[i * 4], before[i * 4]);
    EXPECT_EQ(img[i * 4 + 2], before[i * 4 + 2]);
    EXPECT_EQ(img[i * 4 + 3], before[i * 4 + 3]);
    EXPECT_GE(img[i * 4 + 1], before[i * 4 + 1]);
  }
  auto mean = Noise(w, h, 3, 4);
  CAnisotropicSmoothing().DilateDisc(mean.data(), w, h, 1, 0, 3);
  for (int i = 0; i < w * h; ++i) {
    EXPECT_EQ(mean[i * 3], mean[i * 3 + 1]);
    EXPECT_EQ(mean[i * 3], mean[i * 3 + 2]);
  }
  auto none = Noise(w, h, 3, 5);
  auto none0 = none;
  CAnisotropicSmoothing().ErodeDisc(none.data(), w, h, 0, 1, 3);
  CAnisotropicSmoothing().DilateDisc(none.data(), w, h, -3, 1, 3);
  EXPECT_EQ(none, none0);
  std::vector<uint8_t> flat(w * h * 3, 90);
  CAnisotropicSmoothing().DilateDisc(flat.data(), w, h, 4, 0, 3);
  CAnisotropicSmoothing().ErodeDisc(flat.data(), w, h, 4, 0, 3);
  EXPECT_EQ(flat, std::vector<uint8_t>(w * h * 3, 90)) << "uniform stays uniform at the edges";
}

}  // namespace
}  // namespace wyl
