// CPlanarBitmap: interleaved rows from the top, conversions both ways and
// the element-wise and rectangle operations.

#include "imaging/planar_bitmap.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <vector>

namespace wyl {
namespace {

TEST(PlanarBitmap, BgraRowsFlipAndComeBack) {
  const uint8_t bgra[8] = {255, 0, 0, 7, 0, 0, 255, 9};  // memory row 0 blue, row 1 red
  CPlanarBitmap p;
  p.SetFromBGRA(bgra, 1, 2);
  ASSERT_EQ(p.GetChannels(), 3);
  const float* d = p.GetData();
  EXPECT_EQ((std::vector<float>(d, d + 6)), (std::vector<float>{1, 0, 0, 0, 0, 1}));
  uint8_t back[8] = {0, 0, 0, 7, 0, 0, 0, 9};
  p.CopyToBGRA(back, 1, 2);
  EXPECT_EQ(0, std::memcmp(back, bgra, 8));
  uint8_t wrong[8] = {};
  p.CopyToBGRA(wrong, 2, 1);
  EXPECT_EQ(wrong[0], 0);
}

TEST(PlanarBitmap, ByteConversionClampsAndSingleChannelIsGrey) {
  CPlanarBitmap p;
  p.Create(2, 1, 1);
  p.GetData()[0] = -0.5f;
  p.GetData()[1] = 1.7f;
  uint8_t rgb[6];
  p.CopyToRGB(rgb, 2, 1);
  EXPECT_EQ((std::vector<int>(rgb, rgb + 6)), (std::vector<int>{0, 0, 0, 255, 255, 255}));
  const uint8_t src[6] = {0, 51, 255, 102, 0, 0};
  CPlanarBitmap c;
  c.SetFromRGB(src, 2, 1);
  EXPECT_FLOAT_EQ(c.GetData()[1], 0.2f);
  CPlanarBitmap lum;
  lum.LuminanceOf(&c);
  EXPECT_EQ(lum.GetChannels(), 1);
  EXPECT_FLOAT_EQ(lum.GetData()[0], 0.587f * 0.2f + 0.114f * 1.0f);
  CPlanarBitmap ch;
  ch.ExtractChannel(&c, 2);
  EXPECT_FLOAT_EQ(ch.GetData()[0], 1.0f);
  ch.MaxWithChannel(c, 0);
  EXPECT_FLOAT_EQ(ch.GetData()[1], 0.4f);
  ch.MinWithChannel(c, 1);
  EXPECT_FLOAT_EQ(ch.GetData()[0], 0.2f);
}

TEST(PlanarBitmap, ArithmeticAndRectangles) {
  CPlanarBitmap p;
  p.Create(3, 2, 1);
  p.Fill(-2);
  EXPECT_EQ(p.MaxInRect(0, 0, 3, 2), 0.0f);
  EXPECT_EQ(p.MinInRect(1, 1, 1, 2), FLT_MAX);
  EXPECT_EQ(p.MinInRect(0, 0, 3, 2), -2.0f);
  p.GetData()[4] = 0.1f + 0.2f;
  const float before = p.GetData()[4];
  p.Scale(1.0f);
  EXPECT_EQ(p.GetData()[4], before);
  p.Invert(1);
  EXPECT_EQ(p.GetData()[0], 3.0f);
  p.Clamp(0, 1);
  EXPECT_EQ(p.GetData()[0], 1.0f);
  CPlanarBitmap q;
  q.CopyFrom(&p);
  q.Add(p);
  EXPECT_EQ(q.GetData()[0], 2.0f);
  EXPECT_EQ(p.GetCount(), 6);
  p.Create(3, 2, 1);
  EXPECT_EQ(p.GetData()[0], 0.0f);
}

}  // namespace
}  // namespace wyl
