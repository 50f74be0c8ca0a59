// The image object's morphology, border crop, rotation by any angle and
// deskew: entry rules, the grey palette of results, the thinning elements,
// and a skewed page measured and straightened.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "imaging/is_image_ex.h"

namespace wyl {
namespace {

const int32_t kBox3[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};

bool Bit(const CISImageEx& im, uint32_t x, uint32_t y) {
  return (im.GetPixels()[y * im.GetRowBytes() + x / 8] >> (7 - x % 8)) & 1;
}
void SetBit(CISImageEx& im, uint32_t x, uint32_t y) { im.GetPixels()[y * im.GetRowBytes() + x / 8] |= uint8_t(0x80 >> (x % 8)); }
void Blank1(CISImageEx& im, uint32_t w, uint32_t h) {
  ASSERT_EQ(im.Create(w, h, 1), 0u);
  std::memset(im.GetPixels(), 0, im.GetRowBytes() * h);
  im.m_nColors = 2;
  im.SetPaletteColor(0, 0);
  im.SetPaletteColor(1, 0xFFFFFF);
}

TEST(ISImageExMorph, EntryRules) {
  CISImageEx empty, rgb, one;
  ASSERT_EQ(rgb.Create(8, 8, 24), 0u);
  Blank1(one, 8, 8);
  EXPECT_EQ(empty.Morphology(0, kBox3, 3), kISEmpty);
  EXPECT_EQ(rgb.Morphology(0, kBox3, 3), kISBadDepth);
  EXPECT_EQ(one.Morphology(0, kBox3, 4), kISEmpty);
  EXPECT_EQ(rgb.Thin(1), kISBadDepth);
  EXPECT_EQ(one.HitOrMiss(kBox3, 3, kBox3, 2), kISEmpty);
  EXPECT_EQ(rgb.MorphoGradient(kBox3, 3, 0), kISBadDepth);
  EXPECT_EQ(empty.CropBorder(), kISEmpty);
  double a = 1;
  EXPECT_EQ(rgb.FindDeskewAngle(a), kISEmpty);
  EXPECT_EQ(empty.RotateByAngle(0.3, 0, 0), kISEmpty);
  EXPECT_EQ(rgb.RotateByAngle(0.0, 0, 0), 0u);
  EXPECT_EQ(rgb.m_nWidth, 8u);
}

TEST(ISImageExMorph, GreyErosionDilationAndPalette) {
  CISImageEx im;
  ASSERT_EQ(im.Create(9, 9, 8), 0u);
  for (int i = 0; i < 256; ++i) im.SetPaletteColor(i, uint32_t(i) << 8);  // not grey
  std::memset(im.GetPixels(), 10, 81);
  im.GetPixels()[4 * 9 + 4] = 200;
  CISImageEx d;
  d.Copy(im);
  ASSERT_EQ(d.Morphology(1, kBox3, 3), 0u);
  EXPECT_TRUE(d.IsGreyRamp());  // the 8-bit result takes the grey palette
  EXPECT_EQ(d.GetPixels()[3 * 9 + 3], 200);
  EXPECT_EQ(d.GetPixels()[2 * 9 + 2], 10);
  ASSERT_EQ(d.Morphology(0, kBox3, 3), 0u);  // closing of the point: back to it alone
  EXPECT_EQ(d.GetPixels()[4 * 9 + 4], 200);
  EXPECT_EQ(d.GetPixels()[3 * 9 + 3], 10);
  CISImageEx e;
  e.Copy(im);
  ASSERT_EQ(e.Morphology(2, kBox3, 3), 0u);  // the 8-bit opening is an erosion
  EXPECT_EQ(e.GetPixels()[4 * 9 + 4], 10);
  CISImageEx g;
  g.Copy(im);
  ASSERT_EQ(g.MorphoGradient(kBox3, 3, 0), 0u);
  EXPECT_EQ(g.GetPixels()[3 * 9 + 3], 190);
}

TEST(ISImageExMorph, OneBitBoundaryAndThinning) {
  CISImageEx im;
  Blank1(im, 16, 16);
  for (uint32_t y = 3; y < 12; ++y)
    for (uint32_t x = 3; x < 12; ++x) SetBit(im, x, y);
  CISImageEx b;
  b.Copy(im);
  ASSERT_EQ(b.BoundaryExtraction(kBox3, 3), 0u);
  EXPECT_TRUE(Bit(b, 3, 3));
  EXPECT_TRUE(Bit(b, 11, 7));
  EXPECT_FALSE(Bit(b, 7, 7));
  CISImageEx t;
  t.Copy(im);
  ASSERT_EQ(t.Thin(0), 0u);
  int left = 0;
  for (uint32_t y = 0; y < 16; ++y)
    for (uint32_t x = 0; x < 16; ++x) left += Bit(t, x, y);
  EXPECT_GT(left, 0);
  EXPECT_LT(left, 81 / 2);  // thinned to lines through the centre
  EXPECT_TRUE(Bit(t, 7, 7));
}

TEST(ISImageExMorph, CropBorderFindsTheInside) {
  CISImageEx im;
  ASSERT_EQ(im.Create(20, 10, 24), 0u);
  std::memset(im.GetPixels(), 255, 600);
  for (uint32_t y = 2; y < 7; ++y)
    for (uint32_t x = 4; x < 15; ++x) std::memset(im.GetPixels() + (y * 20 + x) * 3, 0, 3);
  ASSERT_EQ(im.CropBorder(), 0u);
  EXPECT_EQ(im.m_nWidth, 11u);
  EXPECT_EQ(im.m_nHeight, 5u);
  std::vector<std::string> msgs;
  CISImageEx::SetOpsMessageHook([&](const std::string& m) { msgs.push_back(m); });
  ASSERT_EQ(im.CropBorder(), 0u);  // all one colour now: no border
  CISImageEx::SetOpsMessageHook(nullptr);
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0], "Couldn't find a suitable border to crop. Sorry!");
  EXPECT_EQ(im.m_nWidth, 11u);
}

TEST(ISImageExMorph, RotateGrowsTheCanvasAndDeskewStraightens) {
  CISImageEx im;
  ASSERT_EQ(im.Create(100, 60, 24), 0u);
  std::memset(im.GetPixels(), 255, 100 * 60 * 3);
  for (uint32_t y = 10; y < 60; y += 10)
    for (uint32_t x = 10; x < 90; ++x) std::memset(im.GetPixels() + (y * 100 + x) * 3, 0, 3);
  CISImageEx turned;
  turned.Copy(im);
  const double a = 6.0 * std::acos(-1.0) / 180.0;
  ASSERT_EQ(turned.RotateByAngle(a, 0xFFFFFF, 0), 0u);
  EXPECT_EQ(turned.m_nWidth, uint32_t(std::ceil(100 * std::cos(a) + 60 * std::sin(a))));
  EXPECT_EQ(turned.GetPixels()[0], 255);  // the corner is the background
  CISImageEx one;
  ASSERT_EQ(turned.ConvertTo1BitInto(one, 128, 0), 0u);
  double found = 0;
  ASSERT_EQ(one.FindDeskewAngle(found), 0u);
  // Dark lines are 0 bits here; the angle turns them back.
  EXPECT_NEAR(found, -a, 0.6 * std::acos(-1.0) / 180.0);
  ASSERT_EQ(turned.Deskew(0xFFFFFF), 0u);
  EXPECT_GT(turned.m_nWidth, 100u);
}

}  // namespace
}  // namespace wyl

namespace wyl {
namespace {

TEST(ISImageExPaint, FillColorAndCheckerboard) {
  CISImageEx idx;
  ASSERT_EQ(idx.Create(4, 4, 8), 0u);
  for (int i = 0; i < 256; ++i) idx.SetPaletteColor(i, 0x808080);
  idx.SetPaletteColor(7, 0x0000FF);
  ASSERT_EQ(idx.FillColor(0x0000FF), 0u);
  for (uint32_t i = 0; i < 16; ++i) ASSERT_EQ(idx.GetPixels()[i], 7);
  CISImageEx im;
  ASSERT_EQ(im.Create(150, 150, 24), 0u);
  im.DrawCheckerboard(10);
  const uint8_t* row0 = im.GetPixels();
  EXPECT_EQ(row0[14 * 3], 114);
  EXPECT_EQ(row0[15 * 3], 106);
  EXPECT_EQ(row0[30 * 3], 106);
  EXPECT_EQ(row0[31 * 3], 114);
  EXPECT_EQ(im.GetPixels()[15 * 450], 106);  // row 15 starts the next band
  const std::vector<uint8_t> before(im.GetPixels(), im.GetPixels() + 150 * 450);
  im.DrawCheckerboard(0);
  EXPECT_EQ(std::vector<uint8_t>(im.GetPixels(), im.GetPixels() + 150 * 450), before);
}

}  // namespace
}  // namespace wyl
