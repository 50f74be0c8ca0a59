// The recursive octree colour reducer: images that need no reduction, rounds
// of equal weights, the colour budget and nearest-colour mapping.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/algo/octree_quantize.h"
#include "tests/engine/algo_test_images.h"

using wyl::engine::OctreeQuantize;
using wyl::engine::test::MakeTestPicture;

namespace {

std::set<uint32_t> Colours(const std::vector<uint8_t>& px) {
  std::set<uint32_t> s;
  for (size_t i = 0; i < px.size(); i += 4) s.insert((px[i + 2] << 16) | (px[i + 1] << 8) | px[i]);
  return s;
}

}  // namespace

TEST(OctreeQuantize, FewColoursMapOntoThemselves) {
  std::vector<uint8_t> px(13 * 7 * 4);
  const uint8_t pal[5][3] = {{0, 0, 0}, {255, 255, 255}, {10, 200, 30}, {11, 200, 30}, {90, 5, 250}};
  for (size_t i = 0; i < px.size() / 4; ++i) {
    const uint8_t* c = pal[(i * 7) % 5];
    px[i * 4] = c[0], px[i * 4 + 1] = c[1], px[i * 4 + 2] = c[2], px[i * 4 + 3] = uint8_t(i);
  }
  for (int wanted : {5, 6, 128}) {
    std::vector<uint8_t> q = px;
    OctreeQuantize(q.data(), 13, 7, wanted);
    EXPECT_EQ(q, px) << wanted;
  }
  // One colour keeps that colour; a wanted count below 1 does nothing.
  std::vector<uint8_t> one(8 * 8 * 4, 77);
  std::vector<uint8_t> q = one;
  OctreeQuantize(q.data(), 8, 8, 2);
  EXPECT_EQ(q, one);
  std::vector<uint8_t> pic = MakeTestPicture(16, 16, 4);
  q = pic;
  OctreeQuantize(q.data(), 16, 16, 0);
  OctreeQuantize(q.data(), 16, 16, -3);
  EXPECT_EQ(q, pic);
}

TEST(OctreeQuantize, EqualWeightsCanLeaveFewerColours) {
  // Four one-pixel colours under one node of level 1: each leaf weighs
  // 1 x 4^1. Asking for 3 prunes all four in one round; the node becomes the
  // single leaf with the mean (0, 0, 0) in integer division.
  std::vector<uint8_t> px = {0, 0, 0, 255, 0, 0, 1, 255, 0, 1, 0, 255, 1, 0, 0, 255};
  OctreeQuantize(px.data(), 2, 2, 3);
  for (size_t i = 0; i < px.size(); i += 4) {
    EXPECT_EQ(px[i], 0);
    EXPECT_EQ(px[i + 1], 0);
    EXPECT_EQ(px[i + 2], 0);
    EXPECT_EQ(px[i + 3], 255);
  }
}

TEST(OctreeQuantize, KeepsTheBudgetAndMapsToTheNearestColour) {
  const int w = 61, h = 47;
  const std::vector<uint8_t> src = MakeTestPicture(w, h, 4, 3);
  for (int wanted : {2, 7, 16, 128}) {
    std::vector<uint8_t> q = src;
    OctreeQuantize(q.data(), w, h, wanted);
    const std::set<uint32_t> used = Colours(q);
    EXPECT_LE(used.size(), size_t(wanted));
    EXPECT_GE(used.size(), 1u);
    for (size_t i = 0; i < src.size(); i += 4) {
      ASSERT_EQ(q[i + 3], src[i + 3]);
      auto dist = [&](int r, int g, int b) {
        return (r - src[i + 2]) * (r - src[i + 2]) + (g - src[i + 1]) * (g - src[i + 1]) +
               (b - src[i]) * (b - src[i]);
      };
      const int mine = dist(q[i + 2], q[i + 1], q[i]);
      for (uint32_t u : used) ASSERT_LE(mine, dist(u >> 16, (u >> 8) & 0xFF, u & 0xFF)) << wanted;
    }
  }
}

TEST(OctreeQuantize, LargeFlatImageKeepsItsTwoHalves) {
  // Many pixels of two colours: weights grow with the pixel count without wrapping.
  const int w = 1024, h = 1024;
  std::vector<uint8_t> px(size_t(w) * h * 4);
  for (size_t i = 0; i < px.size() / 4; ++i) {
    const bool left = (i % w) < w / 2;
    px[i * 4] = left ? 20 : 240;
    px[i * 4 + 1] = left ? 30 : 200;
    px[i * 4 + 2] = left ? 40 : 10;
  }
  px[0] = 21;  // a third, rare colour
  OctreeQuantize(px.data(), w, h, 2);
  const std::set<uint32_t> used = Colours(px);
  EXPECT_EQ(used.size(), 2u);
  EXPECT_TRUE(used.count((10u << 16) | (200u << 8) | 240u));
}
