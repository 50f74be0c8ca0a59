// The quadtree region splitter behind the smart brush-size map: uniform and
// tiny images stay as they are, a half-black image splits once into four
// full-value leaves, and a dark speck is ringed by the smallest leaves.
#include <gtest/gtest.h>

#include <vector>

#include "imaging/region_splitter.h"

namespace wyl {
namespace {

TEST(RegionSplitter, UniformAndTinyImagesStayAsTheyAre) {
  struct Case {
    int w, h;
    int lo, hi;
  } cases[] = {{16, 16, 100, 179}, {2, 2, 0, 255}, {1, 2, 0, 255}};
  for (const Case& c : cases) {
    std::vector<uint8_t> img(c.w * c.h);
    for (size_t i = 0; i < img.size(); ++i) img[i] = static_cast<uint8_t>(i % 2 ? c.hi : c.lo);
    const std::vector<uint8_t> before = img;
    CRegionSplitter s(img.data(), c.w, c.h);
    s.Run();
    EXPECT_EQ(img, before) << c.w << "x" << c.h;
    EXPECT_TRUE(s.Nodes().empty());
  }
}

TEST(RegionSplitter, HalfBlackImageSplitsOnceIntoFullLeaves) {
  const int w = 16, h = 8;
  std::vector<uint8_t> img(w * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img[y * w + x] = x < w / 2 ? 0 : 255;
  CRegionSplitter s(img.data(), w, h);
  s.Run();
  ASSERT_EQ(s.Nodes().size(), 4u);
  const int expect[4][4] = {{0, 0, 8, 4}, {8, 0, 16, 4}, {8, 4, 16, 8}, {0, 4, 8, 8}};
  for (int i = 0; i < 4; ++i) {
    const QuadNode& n = *s.Nodes()[i];
    EXPECT_EQ(n.left, expect[i][0]);
    EXPECT_EQ(n.top, expect[i][1]);
    EXPECT_EQ(n.right, expect[i][2]);
    EXPECT_EQ(n.bottom, expect[i][3]);
    EXPECT_FALSE(n.split);
  }
  for (uint8_t v : img) EXPECT_EQ(v, 255);
}

TEST(RegionSplitter, DarkSpeckGetsTheSmallestLeaves) {
  const int w = 64, h = 64;
  std::vector<uint8_t> img(w * h, 230);
  img[20 * w + 37] = 10;
  CRegionSplitter s(img.data(), w, h);
  s.Run();
  // The speck's leaf is at most 2 px wide: the darkest value of the map;
  // the far quadrant stays one whole 32 px leaf, brightest after the
  // normalisation.
  const uint8_t speck = img[20 * w + 37];
  for (uint8_t v : img) EXPECT_GE(v, speck);
  EXPECT_LT(speck, 20);
  EXPECT_EQ(img[60 * w + 5], 255);
  for (const auto& n : s.Nodes())
    if (!n->split) {
      const int64_t dw = n->right - n->left, dh = n->bottom - n->top;
      if (n->left <= 37 && 37 < n->right && n->top <= 20 && 20 < n->bottom) {
        EXPECT_LE(dw * dw + dh * dh, 8);
      }
    }
}

}  // namespace
}  // namespace wyl
