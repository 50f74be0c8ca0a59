// The colour-template helper's grid, tile cutting, ranking and assembly.
#include <gtest/gtest.h>

#include <vector>

#include "imaging/is_image_ex.h"
#include "tools/template_helper.h"

using namespace wyl;

namespace {

struct GridCase {
  int w, h, columns, rows;
};

TEST(TemplateHelper, GridPreviewAndTargetSizes) {
  const GridCase cases[] = {
      {3000, 3000, 10, 10},  // square: exactly 100 tiles
      {4000, 2000, 20, 5},   // twice as wide: still 100
      {3000, 2000, 15, 7},   // 1.5 times as wide: 105, the 5 lowest dropped
      {2000, 3000, 6, 17},
      {100, 2000, 0, 0},     // narrower than a tenth of its height: no grid
  };
  for (const GridCase& c : cases) {
    const TemplateGrid g = TemplateHelperGrid(c.w, c.h);
    EXPECT_EQ(g.columns, c.columns) << c.w << " x " << c.h;
    EXPECT_EQ(g.rows, c.rows) << c.w << " x " << c.h;
    if (g.IsValid()) {
      EXPECT_GE(g.columns * g.rows, 100);
    }
  }
  EXPECT_EQ(TemplateHelperPreviewSize(1200, 800), Size(300, 200));
  EXPECT_EQ(TemplateHelperPreviewSize(800, 1200), Size(200, 300));
  EXPECT_EQ(TemplateHelperPreviewSize(1000, 1003), Size(300, 300));  // trunc(300.9) = 300 < 301
  // 4500 x 3000 with tiles of 300: C = 15, R = 7; 15 x 300 = 4500 is not below the width: kept.
  EXPECT_EQ(TemplateHelperTarget(4500, 3000, TemplateHelperGrid(4500, 3000), 300), Size(4500, 3000));
  // 6000 x 6000: reduced to 3000 x 3000.
  EXPECT_EQ(TemplateHelperTarget(6000, 6000, TemplateHelperGrid(6000, 6000), 300), Size(3000, 3000));
  // 9000 x 6000 (C 15, R 7): 4500 x 3000, whose height is not below 7 x 300.
  EXPECT_EQ(TemplateHelperTarget(9000, 6000, TemplateHelperGrid(9000, 6000), 300), Size(4500, 3000));
  // 7000 x 4000 (C 17, R 6): 5100 x 2914 stays above 1800.
  EXPECT_EQ(TemplateHelperTarget(7000, 4000, TemplateHelperGrid(7000, 4000), 300), Size(5100, 2914));
}

TEST(TemplateHelper, TilesShiftInwardsAndNarrowTexturesGetBlackBorders) {
  // A 25 x 20 picture whose red is its x and green its y; calmness = x.
  const int W = 25, H = 20;
  std::vector<uint8_t> rgb(size_t(W) * H * 3), calm(size_t(W) * H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      rgb[(size_t(y) * W + x) * 3] = uint8_t(x);
      rgb[(size_t(y) * W + x) * 3 + 1] = uint8_t(y);
      rgb[(size_t(y) * W + x) * 3 + 2] = 200;
      calm[size_t(y) * W + x] = uint8_t(x);
    }
  const TemplateGrid g{5, 4};
  // Column 4 would start at 20 and run past 25: shifted to trunc(4/5 x (25 - 8)) = 13.
  const TemplateTile t = CutTemplateTile(rgb.data(), calm.data(), W, H, 0, 4, g, 8);
  EXPECT_EQ(t.rgb[0], 13);
  EXPECT_EQ(t.score, (13 + 20) / 2);  // the mean of x over 13..20
  // A tile larger than the picture: what exists is copied, the rest stays black.
  const TemplateTile big = CutTemplateTile(rgb.data(), calm.data(), W, H, 0, 0, g, 30);
  EXPECT_EQ(big.rgb[(size_t(0) * 30 + 24) * 3 + 2], 200);
  EXPECT_EQ(big.rgb[(size_t(0) * 30 + 25) * 3 + 2], 0);
  EXPECT_EQ(big.rgb[(size_t(25) * 30 + 0) * 3 + 2], 0);
  // Ranking: highest first, ties in row-by-row order.
  std::vector<TemplateTile> tiles(4);
  const int scores[] = {5, 9, 5, 7};
  for (int i = 0; i < 4; ++i) {
    tiles[size_t(i)].score = scores[i];
    tiles[size_t(i)].rgb.assign(2 * 2 * 3, uint8_t(i + 1));
  }
  RankTemplateTiles(tiles);
  std::vector<int> order;
  for (auto& tl : tiles) order.push_back(tl.rgb[0]);
  EXPECT_EQ(order, (std::vector<int>{2, 4, 1, 3}));
  // Assembly: tile n at column n mod 10, row n div 10.
  const std::vector<uint8_t> map = AssembleColourMap(tiles, 2);
  ASSERT_EQ(map.size(), size_t(20 * 20 * 3));
  EXPECT_EQ(map[(size_t(0) * 20 + 0) * 3], 2);
  EXPECT_EQ(map[(size_t(1) * 20 + 3) * 3], 4);  // second tile, second row of its pixels
  EXPECT_EQ(map[(size_t(0) * 20 + 8) * 3], 0);  // only four tiles: the rest is black
}

TEST(TemplateHelper, ProcessMakesATenByTenMapOfTheCalmestTiles) {
  // 160 x 80: the left half busy noise, the right half flat; C = 20, R = 5.
  const int w = 160, h = 80;
  CISImageEx texture;
  ASSERT_EQ(texture.Create(w, h, 24), uint32_t(kISOk));
  uint32_t s = 7;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = texture.GetPixels() + (size_t(y) * w + x) * 3;
      s = s * 1664525u + 1013904223u;
      const uint8_t v = x < w / 2 ? uint8_t(s >> 24) : 120;
      p[0] = v, p[1] = v, p[2] = x < w / 2 ? 0 : 255;
    }
  const Size ps = TemplateHelperPreviewSize(w, h);
  CISImageEx preview;
  ASSERT_EQ(preview.Copy(texture), uint32_t(kISOk));
  preview.Resize(ps.cx, ps.cy, 20);
  const std::vector<uint8_t> calm = TemplateCalmnessMap(preview.GetPixels(), ps.cx, ps.cy);
  EXPECT_GT(calm[size_t(ps.cy / 2) * ps.cx + ps.cx - 5], calm[size_t(ps.cy / 2) * ps.cx + 5]);
  CISImageEx map;
  ASSERT_TRUE(BuildColourMap(texture, calm, ps.cx, ps.cy, 4, map));
  EXPECT_EQ(map.m_nWidth, 40u);
  EXPECT_EQ(map.m_nHeight, 40u);
  // The calm right half ranks first: the first rows of the map are its blue.
  EXPECT_EQ(map.GetPixels()[2], 255);
  EXPECT_EQ(map.GetPixels()[(size_t(39) * 40 + 39) * 3 + 2], 0);  // the last tile from the busy half
  CISImageEx none;
  EXPECT_FALSE(BuildColourMap(none, calm, ps.cx, ps.cy, 4, map));
}

}  // namespace
