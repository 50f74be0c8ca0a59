// The engine's Laplacian pyramid: level sizes, exact reconstruction, edge
// weights of reduce and expand, mask pyramids and out-of-range queries.
#include <gtest/gtest.h>

#include <vector>

#include "engine/algo/laplace_pyramid.h"
#include "tests/engine/algo_test_images.h"

using wyl::engine::CLaplacePyramid;
using wyl::engine::test::MakeTestPicture;

TEST(LaplacePyramid, LevelSizes) {
  const std::vector<uint8_t> px = MakeTestPicture(5, 3, 4);
  CLaplacePyramid p;
  p.Build(px.data(), 5, 3, 8);
  ASSERT_EQ(p.GetLevelCount(), 2);
  EXPECT_EQ(p.GetLevelSize(0), wyl::Size(5, 3));
  EXPECT_EQ(p.GetLevelSize(1), wyl::Size(3, 2));
  EXPECT_EQ(p.GetLevelData(2), nullptr);
  EXPECT_EQ(p.GetLevelSize(2), wyl::Size(0, 0));
  EXPECT_EQ(p.GetLevelData(-1), nullptr);
  EXPECT_EQ(p.GetMaskData(0), nullptr);
  // Count 1 or a side of 2: level 0 only.
  p.Build(px.data(), 5, 3, 1);
  EXPECT_EQ(p.GetLevelCount(), 1);
  const std::vector<uint8_t> thin = MakeTestPicture(2, 40, 4);
  p.Build(thin.data(), 2, 40, 8);
  EXPECT_EQ(p.GetLevelCount(), 1);
  const std::vector<uint8_t> big = MakeTestPicture(300, 200, 4);
  p.Build(big.data(), 300, 200, 9);
  EXPECT_EQ(p.GetLevelCount(), 8);  // 300x200 ... 5x4, 3x2; then the height would be 1
  EXPECT_EQ(p.GetLevelSize(6), wyl::Size(5, 4));
  EXPECT_EQ(p.GetLevelSize(7), wyl::Size(3, 2));
}

TEST(LaplacePyramid, CollapseReconstructsTheInputExactly) {
  const int sizes[][2] = {{5, 3}, {37, 23}, {64, 64}, {2, 9}, {101, 6}};
  for (const auto& s : sizes) {
    const int w = s[0], h = s[1];
    std::vector<uint8_t> px = MakeTestPicture(w, h, 4);
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 17;
    CLaplacePyramid p;
    p.Build(px.data(), w, h, 9);
    p.Collapse();
    std::vector<uint8_t> out(px.size(), 0);
    p.GetImage(out.data(), w, h);
    for (size_t i = 0; i < px.size(); ++i) ASSERT_EQ(out[i], i % 4 == 3 ? 255 : px[i]) << w << "x" << h << " @" << i;
  }
}

TEST(LaplacePyramid, ReduceEdgeWeights) {
  // Rows [16, 0, 0, 0] and [0, 0, 0, 16]: the first output takes the first
  // sample with 1 + 4 + 6 = 11, the last output of an even width the last with 4 + 1 = 5.
  CLaplacePyramid::Level in;
  in.width = 4;
  in.height = 4;
  in.data.assign(4 * 4 * 3, 0);
  for (int y = 0; y < 4; ++y) {
    in.data[(y * 4 + 0) * 3 + 0] = 16;
    in.data[(y * 4 + 3) * 3 + 1] = 16;
  }
  CLaplacePyramid::Level out;
  CLaplacePyramid::Reduce(in, out);
  ASSERT_EQ(out.width, 2);
  ASSERT_EQ(out.height, 2);
  EXPECT_EQ(out.data[0], 11);  // 11 x 16 x 16 / 256
  EXPECT_EQ(out.data[3 + 0], 1);
  EXPECT_EQ(out.data[1], 0);
  EXPECT_EQ(out.data[3 + 1], 5);
}

TEST(LaplacePyramid, ExpandDividesByTheWeightsUsed) {
  // A constant coarse level expands to the same constant at every fine
  // position, at the sides and corners too.
  for (const auto& s : {std::pair{3, 2}, std::pair{4, 4}, std::pair{1, 3}}) {
    CLaplacePyramid::Level coarse;
    coarse.width = s.first;
    coarse.height = s.second;
    coarse.data.assign(size_t(s.first) * s.second * 3, 100);
    for (int fw : {2 * s.first - 1, 2 * s.first})
      for (int fh : {2 * s.second - 1, 2 * s.second}) {
        if (fw < 1 || fh < 1) continue;
        CLaplacePyramid::Level fine;
        fine.width = fw;
        fine.height = fh;
        fine.data.assign(size_t(fw) * fh * 3, 7);
        CLaplacePyramid::Expand(coarse, fine, 1, +1);
        for (int i = 0; i < fw * fh; ++i) {
          ASSERT_EQ(fine.data[i * 3 + 1], 107) << fw << "x" << fh << " @" << i;
          ASSERT_EQ(fine.data[i * 3], 7);
        }
        CLaplacePyramid::Expand(coarse, fine, 1, -1);
        for (int i = 0; i < fw * fh; ++i) ASSERT_EQ(fine.data[i * 3 + 1], 7);
      }
  }
}

TEST(LaplacePyramid, GetImageClampsAndChecksTheSize) {
  const std::vector<uint8_t> px = MakeTestPicture(6, 4, 4);
  CLaplacePyramid p;
  p.Build(px.data(), 6, 4, 1);
  p.GetLevelData(0)[0] = -3;
  p.GetLevelData(0)[1] = 300;
  std::vector<uint8_t> out(6 * 4 * 4, 9);
  p.GetImage(out.data(), 6, 4);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 255);
  EXPECT_EQ(out[3], 255);
  std::vector<uint8_t> other(5 * 4 * 4, 9);
  p.GetImage(other.data(), 5, 4);
  EXPECT_EQ(other, std::vector<uint8_t>(5 * 4 * 4, 9));
  EXPECT_EQ(p.GetWidth(), 6);
  EXPECT_EQ(p.GetHeight(), 4);
}

TEST(LaplacePyramid, MaskPyramidFromAlpha) {
  const int w = 40, h = 30;
  std::vector<uint8_t> px = MakeTestPicture(w, h, 4);
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 200;
  px[3] = 0;
  CLaplacePyramid p;
  p.Build(px.data(), w, h, 8);
  p.BuildMasks(px.data(), w, h, 8);
  EXPECT_EQ(p.GetLevelCount(), 0);  // masks replace the levels
  ASSERT_EQ(p.GetMaskCount(), 5);   // 40x30, 20x15, 10x8, 5x4, 3x2
  EXPECT_EQ(p.GetMaskSize(4), wyl::Size(3, 2));
  EXPECT_EQ(p.GetMaskData(0)[0], 0);
  EXPECT_EQ(p.GetMaskData(0)[1], 200);
  EXPECT_LT(p.GetMaskData(1)[0], 200);
  EXPECT_EQ(p.GetMaskData(1)[20 * 8 + 10], 200);
  EXPECT_EQ(p.GetMaskData(5), nullptr);
  uint8_t out[4];
  const uint8_t in[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(CLaplacePyramid::ReduceMask(in, 8, 1, out, 4, 1), 0);
}
