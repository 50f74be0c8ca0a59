// The image object's effects: glows, halftone, duotone, histogram
// matching, brightness stretch, automatic brightness, crackle and the
// drop shadow that grows the image.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "imaging/is_image_ex.h"
#include "imglib/errors.h"

namespace wyl {
namespace {

uint8_t* Px(const CISImageEx& im, uint32_t x, uint32_t y) {
  return im.GetPixels() + size_t(y) * im.GetRowBytes() + size_t(x) * (im.m_nBits / 8);
}

void Flat(CISImageEx& im, uint32_t w, uint32_t h, uint32_t bits, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  ASSERT_EQ(im.Create(w, h, bits), 0u);
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) {
      uint8_t* p = Px(im, x, y);
      p[0] = r; p[1] = g; p[2] = b;
      if (bits == 32) p[3] = a;
    }
}

// An opaque white square of side s in the middle of a transparent black field.
void Square(CISImageEx& im, uint32_t n, uint32_t s) {
  Flat(im, n, n, 32, 0, 0, 0, 0);
  for (uint32_t y = (n - s) / 2; y < (n + s) / 2; ++y)
    for (uint32_t x = (n - s) / 2; x < (n + s) / 2; ++x) std::memset(Px(im, x, y), 255, 4);
}

TEST(ISImageExEffects, InnerGlowColoursTheInsideEdgesOnly) {
  CISImageEx im;
  Square(im, 60, 40);
  ASSERT_EQ(im.InnerGlow(6, 1.0, 0x0000FF), 0u);  // red glow
  EXPECT_EQ(Px(im, 30, 30)[1], 255);               // the middle stays white
  EXPECT_LT(Px(im, 10, 30)[1], 200);               // the left edge inside turns red
  EXPECT_EQ(Px(im, 10, 30)[0], 255);
  EXPECT_EQ(Px(im, 2, 2)[3], 0);                   // outside: untouched
  EXPECT_EQ(Px(im, 2, 2)[0], 0);
  EXPECT_EQ(Px(im, 10, 30)[3], 255);               // alpha unchanged
}

TEST(ISImageExEffects, OuterGlowSpreadsAlphaAroundTheShape) {
  CISImageEx im;
  Square(im, 60, 20);
  ASSERT_EQ(im.OuterGlow(8, 1.0, 0x00FF00), 0u);
  EXPECT_GT(Px(im, 18, 30)[3], 0);    // just outside the square
  EXPECT_EQ(Px(im, 18, 30)[1], 255);  // in the glow colour
  EXPECT_EQ(Px(im, 18, 30)[0], 0);
  EXPECT_EQ(Px(im, 1, 1)[3], 0);      // far away: still transparent
  EXPECT_EQ(Px(im, 30, 30)[0], 255);  // the shape itself is unchanged
  EXPECT_EQ(Px(im, 30, 30)[3], 255);
}

TEST(ISImageExEffects, HalftoneInksByDarkness) {
  auto ink = [](uint8_t grey) {
    CISImageEx im;
    Flat(im, 64, 64, 24, grey, grey, grey);
    EXPECT_EQ(im.Halftone(8, 0), 0u);
    int black = 0;
    for (uint32_t y = 0; y < 64; ++y)
      for (uint32_t x = 0; x < 64; ++x) {
        const uint8_t v = Px(im, x, y)[0];
        EXPECT_TRUE(v == 0 || v == 255);
        black += v == 0;
      }
    return black / (64.0 * 64.0);
  };
  EXPECT_NEAR(ink(192), 0.25, 0.06);
  EXPECT_NEAR(ink(64), 0.75, 0.06);
  EXPECT_EQ(ink(255), 0.0);
}

TEST(ISImageExEffects, DuotoneMapsGreyOntoTheColourRamp) {
  CISImageEx im;
  ASSERT_EQ(im.Create(3, 1, 24), 0u);
  const uint8_t row[9] = {0, 0, 0, 128, 128, 128, 255, 255, 255};
  std::memcpy(im.GetPixels(), row, 9);
  ASSERT_EQ(im.Duotone(0x2050A0), 0u);  // red 0xA0, green 0x50, blue 0x20
  const uint8_t expect[9] = {0, 0, 0, 0xA0, 0x50, 0x20, 255, 255, 255};
  EXPECT_EQ(0, std::memcmp(im.GetPixels(), expect, 9));
}

TEST(ISImageExEffects, SpecifyHistogramFollowsTheTarget) {
  CISImageEx im;
  ASSERT_EQ(im.Create(16, 16, 8), 0u);
  im.SetGreyPalette();
  for (uint32_t i = 0; i < 256; ++i) im.GetPixels()[i] = uint8_t(i);
  uint32_t target[256] = {};
  target[40] = 1;
  target[200] = 1;  // two levels, half and half
  ASSERT_EQ(im.SpecifyHistogram(target), 0u);
  EXPECT_EQ(im.GetPixels()[0], 40);
  EXPECT_EQ(im.GetPixels()[127], 40);
  EXPECT_EQ(im.GetPixels()[128], 200);
  EXPECT_EQ(im.GetPixels()[255], 200);
}

TEST(ISImageExEffects, StretchBrightnessWidensANarrowRange) {
  CISImageEx im;
  ASSERT_EQ(im.Create(50, 1, 24), 0u);
  for (uint32_t x = 0; x < 50; ++x) std::memset(Px(im, x, 0), int(100 + x), 3);
  ASSERT_EQ(im.StretchBrightness(0, 0, 0, 0, 0), 0u);
  EXPECT_EQ(Px(im, 0, 0)[0], 0);
  EXPECT_EQ(Px(im, 49, 0)[0], 255);
  EXPECT_LT(Px(im, 10, 0)[0], Px(im, 11, 0)[0]);
}

TEST(ISImageExEffects, AutoBrightnessMovesTheMeanTowardsTheTarget) {
  CISImageEx im;
  ASSERT_EQ(im.Create(20, 20, 24), 0u);
  for (uint32_t y = 0; y < 20; ++y)
    for (uint32_t x = 0; x < 20; ++x) std::memset(Px(im, x, y), int(20 + 3 * x), 3);
  ASSERT_EQ(im.AutoBrightness(128, 400, 0), 0u);
  double mean = 0;
  for (uint32_t x = 0; x < 20; ++x) mean += Px(im, x, 0)[0];
  EXPECT_NEAR(mean / 20, 128, 12);
  EXPECT_EQ(Px(im, 0, 0)[0], Px(im, 0, 0)[2]);  // one curve for the three channels
}

TEST(ISImageExEffects, CrackleDarkensANetAndZeroDepthKeepsThePicture) {
  CISImageEx im, flat;
  Flat(im, 64, 64, 24, 200, 200, 200);
  Flat(flat, 64, 64, 24, 200, 200, 200);
  ASSERT_EQ(flat.Crackle(16, 0, 1), 0u);
  EXPECT_EQ(0, std::memcmp(flat.GetPixels(), im.GetPixels(), 64 * 64 * 3));
  ASSERT_EQ(im.Crackle(16, 200, 1), 0u);  // flat cracks
  int dark = 0;
  for (uint32_t y = 0; y < 64; ++y)
    for (uint32_t x = 0; x < 64; ++x) dark += Px(im, x, y)[0] < 150;
  EXPECT_GT(dark, 64 * 64 / 50);
  EXPECT_LT(dark, 64 * 64 / 2);
}

TEST(ISImageExEffects, DropShadowGrowsTheImageAndKeepsThePicture) {
  CISImageEx im;
  Flat(im, 10, 8, 24, 0, 0, 255);
  im.m_nType = 2;
  ASSERT_EQ(im.DropShadow(4, 3, 2, 0, 100, 0, 0), 0u);
  EXPECT_EQ(im.m_nWidth, 10u + 4 + 4);
  EXPECT_EQ(im.m_nHeight, 8u + 3 + 4);
  EXPECT_EQ(im.m_nBits, 24u);
  EXPECT_EQ(im.m_nType, 2);
  EXPECT_EQ(Px(im, 2, 2)[2], 255);   // the picture at the blur's margin
  EXPECT_EQ(Px(im, 2, 2)[0], 0);
  EXPECT_LT(Px(im, 14, 11)[0], 128);  // shadow below right
  EXPECT_EQ(Px(im, 17, 0)[0], 255);   // the corner away from it stays white
  // An offset that would grow the picture past the layer's size limit is
  // refused and changes nothing.
  EXPECT_EQ(im.DropShadow(90000, 0, 0, 0, 50, 0, 0), uint32_t(img::kErrBadParam));
  EXPECT_EQ(im.m_nWidth, 18u);
  // Both options at once are refused without a change.
  const uint32_t w = im.m_nWidth;
  EXPECT_EQ(im.DropShadow(1, 1, 1, 0, 50, 1, 1), uint32_t(kISEmpty));
  EXPECT_EQ(im.m_nWidth, w);
  // Keeping the size: the shadow shows only where the picture is transparent.
  CISImageEx rgba;
  Square(rgba, 20, 8);
  ASSERT_EQ(rgba.DropShadow(3, 3, 0, 0, 100, 1, 0), 0u);
  EXPECT_EQ(rgba.m_nWidth, 20u);
  EXPECT_EQ(Px(rgba, 16, 16)[3], 255);  // shadow under the square's lower right
  EXPECT_EQ(Px(rgba, 16, 16)[0], 0);
  EXPECT_EQ(Px(rgba, 10, 10)[0], 255);  // the square itself
  EXPECT_EQ(Px(rgba, 1, 1)[3], 0);
}

}  // namespace
}  // namespace wyl
