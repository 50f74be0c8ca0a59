// Integer images and Laplacian pyramids: level sizes, the exact round trip,
// REDUCE and EXPAND at the borders, masks and copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "imaging/laplace_pyramid.h"

namespace wyl {
namespace {

std::vector<uint8_t> Noise(int w, int h, int step, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> v(static_cast<size_t>(w) * h * step);
  for (auto& x : v) x = static_cast<uint8_t>(rng() & 255);
  return v;
}

TEST(LaplacePyramid, LevelSizes) {
  auto img = Noise(10, 10, 3, 1);
  CLaplacePyramid p;
  p.Build(img.data(), 10, 10, 10, 0);
  ASSERT_EQ(p.GetLevelCount(), 4);
  const std::pair<int, int> sizes[] = {{10, 10}, {5, 5}, {3, 3}, {2, 2}};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(p.GetLevelSize(i), sizes[i]);
  EXPECT_EQ(p.GetLevelSize(4), std::make_pair(0, 0));
  EXPECT_EQ(p.GetLevelData(4), nullptr);
  EXPECT_EQ(p.GetLevelData(-1), nullptr);
  auto strip = Noise(2, 100, 3, 2);
  for (int n : {10, 1, 0}) {
    p.Build(strip.data(), 2, 100, n, 0);
    EXPECT_EQ(p.GetLevelCount(), 1) << n;
  }
}

TEST(LaplacePyramid, CollapseGivesBackTheInputExactly) {
  struct Case {
    int w, h, levels;
  } cases[] = {{10, 10, 10}, {37, 23, 10}, {64, 48, 3}, {5, 6, 4}, {101, 2, 5}, {3, 77, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " levels " << c.levels);
    auto img = Noise(c.w, c.h, 3, c.w * 31 + c.h);
    CLaplacePyramid p;
    p.Build(img.data(), c.w, c.h, c.levels, 1);
    p.Collapse();
    std::vector<uint8_t> out(img.size(), 0);
    p.GetImage(out.data(), c.w, c.h);
    EXPECT_EQ(out, img);
    // The rebuild form hands the same buffer back unchanged.
    auto again = img;
    std::vector<uint8_t> mask(static_cast<size_t>(c.w) * c.h, 128);
    p.RebuildWithMasks(again.data(), c.w, c.h, c.levels, mask.data());
    EXPECT_EQ(again, img);
  }
}

TEST(LaplacePyramid, ConstantBufferGivesZeroDifferences) {
  std::vector<uint8_t> img(13 * 9 * 3, 77);
  CLaplacePyramid p;
  p.Build(img.data(), 13, 9, 10, 0);
  ASSERT_GE(p.GetLevelCount(), 3);
  for (int i = 0; i + 1 < p.GetLevelCount(); ++i) {
    auto [w, h] = p.GetLevelSize(i);
    const int16_t* d = p.GetLevelData(i);
    for (int k = 0; k < w * h * 3; ++k) ASSERT_EQ(d[k], 0) << "level " << i;
  }
  auto [w, h] = p.GetLevelSize(p.GetLevelCount() - 1);
  const int16_t* top = p.GetLevelData(p.GetLevelCount() - 1);
  for (int k = 0; k < w * h * 3; ++k) ASSERT_EQ(top[k], 77);
}

TEST(LaplacePyramid, ReduceAndExpandAtTheBorders) {
  // A constant reduces and expands to the same constant, odd or even sizes.
  for (int W : {2, 3, 5, 6, 9}) {
    const int Wd = (W + 1) >> 1;
    std::vector<int16_t> src(W * 4 * 3, 100), dst(Wd * 2 * 3, 0);
    ASSERT_EQ(CLaplacePyramid::Reduce(src.data(), W, 4, dst.data(), Wd), 1);
    for (int16_t v : dst) ASSERT_EQ(v, 100) << W;
    std::vector<int16_t> fine(W * 4 * 3, 0);
    for (int ch = 0; ch < 3; ++ch)
      CLaplacePyramid::Expand(dst.data(), Wd, 2, fine.data(), W, 4, 3, ch, 2);
    for (int16_t v : fine) ASSERT_EQ(v, 100) << W;
  }
  // Odd width 5: the last output column is centred on input column 4, whose
  // weights fold to 6 + 4 + 1 = 11. Even width 6: centred on column 4, with
  // column 5 repeated as the right neighbour: weight 4 + 1 = 5.
  for (int W : {5, 6}) {
    std::vector<int16_t> src(W * 2 * 3, 0), dst(3 * 1 * 3, 0);
    for (int y = 0; y < 2; ++y) src[(y * W + W - 1) * 3] = 256;
    CLaplacePyramid::Reduce(src.data(), W, 2, dst.data(), 3);
    EXPECT_EQ(dst[2 * 3], (W == 5 ? 11 : 5) * 16) << W;
  }
  // Nothing for a side below 2.
  std::vector<int16_t> one(3), out(3, 9);
  EXPECT_EQ(CLaplacePyramid::Reduce(one.data(), 1, 1, out.data(), 1), 0);
  EXPECT_EQ(out[0], 9);
}

// REDUCE and EXPAND by their definitions, pixel by pixel, against the row
// passes on every small size (edges on both sides, odd and even) and in all
// three store modes.
TEST(LaplacePyramid, RowPassesEqualTheDefinitions) {
  const int k5[5] = {1, 4, 6, 4, 1};
  std::mt19937 g(11);
  for (int W = 2; W <= 9; ++W)
    for (int H : {2, 3, 6, 37}) {
      const int Wd = (W + 1) / 2, Hd = (H + 1) / 2;
      std::vector<int16_t> src(size_t(W) * H * 3), got(size_t(Wd) * Hd * 3);
      for (auto& v : src) v = int16_t(int(g() % 65536) - 32768);
      ASSERT_EQ(CLaplacePyramid::Reduce(src.data(), W, H, got.data(), Wd), 1);
      for (int j = 0; j < Hd; ++j)
        for (int i = 0; i < Wd; ++i)
          for (int c = 0; c < 3; ++c) {
            int s = 0;
            for (int v = -2; v <= 2; ++v)
              for (int u = -2; u <= 2; ++u)
                s += k5[u + 2] * k5[v + 2] *
                     src[(size_t(std::clamp(2 * j + v, 0, H - 1)) * W + std::clamp(2 * i + u, 0, W - 1)) * 3 + c];
            ASSERT_EQ(got[(size_t(j) * Wd + i) * 3 + c], s / 256) << W << "x" << H << " at " << i << "," << j;
          }
      // EXPAND of the reduced level back onto W x H.
      const auto taps = [](int x, int n, int* first, int w[3]) {
        const bool even = (x & 1) == 0;
        *first = even ? x / 2 - 1 : x / 2;
        const int base[3] = {even ? 1 : 4, even ? 6 : 4, even ? 1 : 0};
        for (int k = 0; k < 3; ++k) w[k] = *first + k >= 0 && *first + k < n ? base[k] : 0;
      };
      for (int mode = 0; mode < 3; ++mode) {
        std::vector<int16_t> fine(size_t(W) * H * 3);
        for (auto& v : fine) v = int16_t(int(g() % 2000) - 1000);
        std::vector<int16_t> want = fine;
        for (int c = 0; c < 3; ++c) CLaplacePyramid::Expand(got.data(), Wd, Hd, fine.data(), W, H, 3, c, mode);
        for (int y = 0; y < H; ++y)
          for (int x = 0; x < W; ++x) {
            int fx, fy, wx[3], wy[3];
            taps(x, Wd, &fx, wx);
            taps(y, Hd, &fy, wy);
            for (int c = 0; c < 3; ++c) {
              int64_t s = 0, div = 0;
              for (int b = 0; b < 3; ++b)
                for (int a = 0; a < 3; ++a)
                  if (wx[a] && wy[b]) {
                    s += int64_t(wx[a]) * wy[b] * got[(size_t(fy + b) * Wd + fx + a) * 3 + c];
                    div += wx[a] * wy[b];
                  }
              int16_t& f = want[(size_t(y) * W + x) * 3 + c];
              const int value = int(s / div);
              f = int16_t(mode == 0 ? f - value : mode == 1 ? f + value : value);
            }
          }
        ASSERT_EQ(fine, want) << W << "x" << H << " mode " << mode;
      }
    }
}

TEST(LaplacePyramid, MasksAndCopies) {
  auto img = Noise(20, 14, 3, 3);
  std::vector<uint8_t> mask(20 * 14, 200);
  CLaplacePyramid a;
  a.Build(img.data(), 20, 14, 4, 1);
  for (int i = 0; i < a.GetLevelCount(); ++i) ASSERT_NE(a.GetMaskData(i), nullptr);
  a.BuildMasks(mask.data(), 20, 14, 4);
  ASSERT_NE(a.GetMaskDataIfComplete(3), nullptr);
  auto [w3, h3] = a.GetLevelSize(3);
  for (int k = 0; k < w3 * h3; ++k) EXPECT_EQ(a.GetMaskData(3)[k], 200);
  EXPECT_EQ(a.GetMaskData(4), nullptr);

  // GetImage clamps a boosted level to 0..255.
  int16_t* d0 = a.GetLevelData(0);
  for (int k = 0; k < 20 * 14 * 3; ++k) d0[k] = static_cast<int16_t>(d0[k] * 40);
  a.Collapse();
  std::vector<uint8_t> out(img.size());
  a.GetImage(out.data(), 20, 14);
  bool saw0 = false, saw255 = false;
  for (uint8_t v : out) {
    saw0 |= v == 0;
    saw255 |= v == 255;
  }
  EXPECT_TRUE(saw0 && saw255);

  // A copy into a default pyramid holds three channels; CopyFrom4 four.
  CLaplacePyramid four, three;
  four.CopyFrom4(a);
  EXPECT_EQ(four.GetChannels(), 4);
  three.CopyFrom(four);
  EXPECT_EQ(three.GetChannels(), 3);
  EXPECT_EQ(three.GetBaseLevel()->GetChannels(), 3);
  EXPECT_EQ(three.GetLevelCount(), a.GetLevelCount());
  three.ClearLevels();
  for (int k = 0; k < 20 * 14 * 3; ++k) ASSERT_EQ(three.GetLevelData(0)[k], 0);
  EXPECT_EQ(three.GetMaskData(0), nullptr) << "masks are not copied";
}

TEST(IntImage, ConversionsAndCopies) {
  CIntImage img;
  EXPECT_EQ(img.Create(0, 5), 0);
  EXPECT_FALSE(img.IsValid());
  const uint8_t rgba[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  img.FromRGBA32(rgba, 2, 1);  // three channels: ignored
  EXPECT_FALSE(img.IsValid());
  img.FromRGB32(rgba, 2, 1);
  ASSERT_TRUE(img.IsValid());
  EXPECT_EQ(img.GetData()[3], 5);
  CIntImage four;
  four.SetChannels(4);
  four.CopyFrom(img);
  EXPECT_EQ(four.GetData()[3], 0) << "a fourth channel copied from three is 0";
  EXPECT_EQ(four.GetData()[4], 5);
  uint8_t out[8] = {0, 0, 0, 99, 0, 0, 0, 99};
  four.ToRGB32(out, 2, 1);
  EXPECT_EQ(out[3], 99);
  EXPECT_EQ(out[4], 5);
  uint8_t wrong[3] = {7, 7, 7};
  four.ToRGB24(wrong, 1, 1);  // another size: nothing
  EXPECT_EQ(wrong[0], 7);
  CIntImage mapped;
  mapped.SetUsePageFile(true);
  ASSERT_EQ(mapped.Create(300, 200), 1);
  EXPECT_TRUE(mapped.IsMapped());
  mapped.Fill(1, 2, 3, 4);
  EXPECT_EQ(mapped.GetData()[300 * 200 * 3 - 1], 3);
}

}  // namespace
}  // namespace wyl
