// Display bitmap pixel operations: exchange with top-down red-first buffers
// (rows flipped, red and blue swapped), the alpha plane with its bottom-left
// placement, fills, flattening and the HSV helpers.
#include <gtest/gtest.h>

#include <vector>

#include "imaging/dib_section2.h"

namespace wyl {
namespace {

TEST(DIBSection2Pixels, RgbExchangeFlipsRowsAndSwapsRedBlue) {
  const uint8_t rgb[2 * 2 * 3] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30};  // top row first
  CDIBSection2 d;
  d.SetFromRGB(rgb, 2, 2, 0);
  ASSERT_FALSE(d.IsEmpty());
  const uint8_t* bottom = d.GetBits();
  EXPECT_EQ(bottom[0], 255);  // bottom-left is the blue pixel: blue byte first
  EXPECT_EQ(bottom[3], 255);
  EXPECT_EQ(d.GetBits()[8 + 2], 255);  // top-left red, third byte
  std::vector<uint8_t> back(12);
  d.GetRGB(back.data(), 2);
  EXPECT_EQ(std::vector<uint8_t>(rgb, rgb + 12), back);
  d.SetFromRGB(rgb, 3, 1, 1);  // re-created with keep-alpha: alpha 0
  EXPECT_EQ(d.GetBits()[3], 0);
  EXPECT_EQ(d.GetGrayAt(0, 0), 85);
  EXPECT_EQ(d.GetGrayAt(5, 0), 0);
}

TEST(DIBSection2Pixels, AlphaPlaneAndFills) {
  CDIBSection2 d;
  d.Recreate(3, 3);
  d.SetAlpha(9);
  const uint8_t plane[2 * 2] = {1, 2, 3, 4};  // top row 1 2, bottom row 3 4
  d.SetAlphaFromGray(plane, 2, 2);
  EXPECT_EQ(d.GetBits()[3], 3);              // bottom-left
  EXPECT_EQ(d.GetBits()[(3 + 0) * 4 + 3], 1);  // storage row 1 = picture row 1
  EXPECT_EQ(d.GetBits()[(6 + 0) * 4 + 3], 9);  // the top row keeps its alpha
  std::vector<uint8_t> a(9);
  d.GetAlpha(a.data(), 3);
  EXPECT_EQ(a[6], 3);
  d.InvertAlpha();
  EXPECT_EQ(d.GetBits()[3], 252);
  d.Fill(RGB(10, 20, 30), -1);
  EXPECT_EQ(d.GetBits()[0], 30);
  EXPECT_EQ(d.GetBits()[3], 252);
  d.SetAlpha(0);
  d.FlattenOnColor(RGB(255, 255, 255));
  EXPECT_EQ(d.GetBits()[0], 254);  // 255 * 255 >> 8
  const uint8_t rgba[4] = {100, 0, 0, 0};
  d.SetFromRGBAOnWhite(rgba, 1, 1);
  EXPECT_EQ(d.GetBits()[2], 255);
  EXPECT_EQ(d.GetBits()[3], 255);
}

TEST(DIBSection2Pixels, HsvRoundTrip) {
  int h, s, v;
  ColorToHsv(RGB(255, 0, 0), h, s, v);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(s, 255);
  EXPECT_EQ(v, 255);
  ColorToHsv(RGB(0, 0, 255), h, s, v);
  EXPECT_EQ(h, 240);
  EXPECT_EQ(HsvToColor(120, 255, 255), RGB(0, 255, 0));
  EXPECT_EQ(HsvToColor(0, 0, 77), RGB(77, 77, 77));
}

}  // namespace
}  // namespace wyl
