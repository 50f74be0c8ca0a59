// The image object's compositing: fitting on a canvas (the worked sizes),
// palette entries for colours, overlays that convert the other image, alpha
// blends and the region filters.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "imaging/is_image_ex.h"

namespace wyl {
namespace {

uint8_t* Px(const CISImageEx& im, uint32_t x, uint32_t y) {
  return im.GetPixels() + size_t(y) * im.GetRowBytes() + size_t(x) * (im.m_nBits / 8);
}

void Solid(CISImageEx& im, uint32_t w, uint32_t h, uint32_t bits, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  ASSERT_EQ(im.Create(w, h, bits), 0u);
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) {
      uint8_t* p = Px(im, x, y);
      p[0] = r; p[1] = g; p[2] = b;
      if (bits == 32) p[3] = a;
    }
}

bool Is(const CISImageEx& im, uint32_t x, uint32_t y, uint8_t r, uint8_t g, uint8_t b) {
  const uint8_t* p = Px(im, x, y);
  return p[0] == r && p[1] == g && p[2] == b;
}

TEST(ISImageExCompose, FitOnCanvasWithFrame) {
  CISImageEx im;
  Solid(im, 400, 300, 24, 200, 0, 0);
  ASSERT_EQ(im.FitOnCanvas(100, 100, 0x00FF00, 1, 0xFF0000), 0u);
  ASSERT_EQ(im.m_nWidth, 100u);
  ASSERT_EQ(im.m_nHeight, 100u);
  // Fitted 100 x 75, reduced to 98 x 73 at (1, 13); the frame from (0, 12) to (99, 86).
  EXPECT_TRUE(Is(im, 1, 13, 200, 0, 0));
  EXPECT_TRUE(Is(im, 98, 85, 200, 0, 0));
  EXPECT_TRUE(Is(im, 0, 12, 0, 0, 255));
  EXPECT_TRUE(Is(im, 99, 86, 0, 0, 255));
  EXPECT_TRUE(Is(im, 50, 12, 0, 0, 255));
  EXPECT_TRUE(Is(im, 0, 50, 0, 0, 255));
  EXPECT_TRUE(Is(im, 50, 11, 0, 255, 0));
  EXPECT_TRUE(Is(im, 50, 87, 0, 255, 0));
}

TEST(ISImageExCompose, FitOnCanvasWithoutFrameAndThinImages) {
  CISImageEx im;
  Solid(im, 400, 300, 24, 200, 0, 0);
  ASSERT_EQ(im.FitOnCanvas(100, 100, 0x00FF00, 0, 0xFF0000), 0u);
  EXPECT_TRUE(Is(im, 0, 12, 200, 0, 0));
  EXPECT_TRUE(Is(im, 99, 86, 200, 0, 0));
  EXPECT_TRUE(Is(im, 0, 11, 0, 255, 0));
  EXPECT_TRUE(Is(im, 0, 87, 0, 255, 0));
  // A fitted height of 1 drops the frame.
  CISImageEx thin;
  Solid(thin, 500, 2, 24, 200, 0, 0);
  ASSERT_EQ(thin.FitOnCanvas(100, 100, 0x00FF00, 1, 0xFF0000), 0u);
  for (uint32_t y = 0; y < 100; ++y)
    for (uint32_t x = 0; x < 100; ++x) ASSERT_FALSE(Is(thin, x, y, 0, 0, 255));
  EXPECT_TRUE(Is(thin, 50, 49, 200, 0, 0));
}

TEST(ISImageExCompose, FitOnCanvasOf32BitsHasDefinedPixels) {
  CISImageEx im;
  Solid(im, 40, 20, 32, 10, 20, 30, 99);
  ASSERT_EQ(im.FitOnCanvas(50, 50, 0x00FF00, 0, 0), 0u);
  EXPECT_TRUE(Is(im, 0, 0, 0, 255, 0));
  EXPECT_EQ(Px(im, 0, 0)[3], 255);
  EXPECT_TRUE(Is(im, 25, 25, 10, 20, 30));
  EXPECT_EQ(Px(im, 25, 25)[3], 99);
}

TEST(ISImageExCompose, FitOnCanvasOfAFullPaletteUsesTheClosestEntries) {
  CISImageEx im;
  ASSERT_EQ(im.Create(40, 30, 8), 0u);
  im.SetGreyPalette();
  std::memset(im.GetPixels(), 10, 40 * 30);
  ASSERT_EQ(im.FitOnCanvas(20, 20, 0x0000FF, 0, 0), 0u);
  EXPECT_EQ(im.m_nColors, 256u);
  EXPECT_EQ(Px(im, 0, 0)[0], 85);  // the grey nearest pure red: min (255 - g)^2 + 2 g^2
}

TEST(ISImageExCompose, GetColorIndexFindsOrAdds) {
  CISImageEx im;
  ASSERT_EQ(im.Create(4, 4, 8), 0u);
  im.m_nColors = 10;
  for (int i = 0; i < 10; ++i) im.SetPaletteColor(i, uint32_t(i * 20));
  EXPECT_EQ(im.GetColorIndex(60), 3u);
  EXPECT_EQ(im.m_nColors, 10u);
  EXPECT_EQ(im.GetColorIndex(0x123456), 10u);
  EXPECT_EQ(im.m_nColors, 11u);
  EXPECT_EQ(im.GetColorIndex(0x123456), 10u);
  CISImageEx rgb;
  Solid(rgb, 2, 2, 24, 1, 2, 3);
  EXPECT_EQ(rgb.GetColorIndex(0x123456), 0u);
}

TEST(ISImageExCompose, OverlayConvertsToThisKind) {
  CISImageEx base, top;
  Solid(base, 10, 10, 24, 0, 0, 0);
  Solid(top, 4, 4, 32, 200, 100, 50, 0);  // alpha 0: the overlay ignores it
  ASSERT_EQ(base.Overlay(top, 2, 2, 1.0), 0u);
  EXPECT_TRUE(Is(base, 2, 2, 200, 100, 50));
  EXPECT_TRUE(Is(base, 6, 6, 0, 0, 0));
  // Onto 1 bit: the other is thresholded at 128, the opacity does nothing.
  CISImageEx one;
  ASSERT_EQ(one.Create(16, 4, 1), 0u);
  std::memset(one.GetPixels(), 0, one.GetRowBytes() * 4);
  CISImageEx bright;
  Solid(bright, 8, 4, 24, 200, 200, 200);
  ASSERT_EQ(one.Overlay(bright, 0, 0, 0.1), 0u);
  EXPECT_EQ(one.GetPixels()[0], 0xFF);
  EXPECT_EQ(one.GetPixels()[1], 0x00);
  CISImageEx empty;
  EXPECT_EQ(base.Overlay(empty, 0, 0, 1.0), kISEmpty);
}

TEST(ISImageExCompose, OverlayBlendedOnto32BitsLaysFourBytes) {
  CISImageEx base, top;
  Solid(base, 4, 4, 32, 0, 0, 0, 255);
  Solid(top, 2, 2, 24, 100, 100, 100);
  ASSERT_EQ(base.OverlayBlended(top, 1, 1, 0, 1.0, 0.0), 0u);
  EXPECT_TRUE(Is(base, 1, 1, 100, 100, 100));
  EXPECT_EQ(Px(base, 1, 1)[3], 255);  // the converted copy is opaque
  CISImageEx one;
  ASSERT_EQ(one.Create(8, 8, 1), 0u);
  EXPECT_EQ(one.OverlayBlended(top, 0, 0, 0, 1.0, 0.0), kISBadDepth);
}

TEST(ISImageExCompose, AlphaBlends) {
  CISImageEx base, top, alpha;
  Solid(base, 4, 4, 24, 0, 0, 0);
  Solid(top, 4, 4, 32, 255, 255, 255, 255);
  Px(top, 1, 1)[3] = 0;
  ASSERT_EQ(base.AlphaBlendRGBA(top, {0, 0}, 0), 0u);
  EXPECT_TRUE(Is(base, 0, 0, 255, 255, 255));
  EXPECT_TRUE(Is(base, 1, 1, 0, 0, 0));
  Solid(base, 4, 4, 24, 0, 0, 0);
  ASSERT_EQ(alpha.Create(4, 4, 8), 0u);
  alpha.SetGreyPalette();
  std::memset(alpha.GetPixels(), 255, 16);
  EXPECT_EQ(base.AlphaBlendColor(alpha, {2, 2}, 0x0000FF), 0u);
  EXPECT_TRUE(Is(base, 3, 3, 255, 0, 0));
  EXPECT_TRUE(Is(base, 1, 1, 0, 0, 0));
  CISImageEx small_alpha;
  ASSERT_EQ(small_alpha.Create(2, 2, 8), 0u);
  EXPECT_EQ(base.AlphaBlendRGB(top, small_alpha, {0, 0}), kISEmpty);
  EXPECT_EQ(base.AlphaBlendRGB(top, alpha, {0, 0}), 0u);
  EXPECT_EQ(top.AlphaBlendRGB(base, alpha, {0, 0}), kISBadDepth);
  CISImageEx grey8;
  ASSERT_EQ(grey8.Create(4, 4, 8), 0u);
  EXPECT_EQ(base.Overlay8BitAlpha(top, {0, 0}), kISBadDepth);
  EXPECT_EQ(base.Overlay8BitAlpha(alpha, {0, 0}), 0u);
}

TEST(ISImageExCompose, RegionFilters) {
  CISImageEx im;
  Solid(im, 20, 20, 24, 0, 0, 0);
  for (uint32_t y = 0; y < 20; ++y)
    for (uint32_t x = 0; x < 20; ++x)
      if ((x + y) % 2) std::memset(Px(im, x, y), 255, 3);
  std::vector<uint8_t> before(im.GetPixels(), im.GetPixels() + 1200);
  EXPECT_EQ(im.BlurRect(100, {30, 30, 40, 40}), kISEmpty);
  ASSERT_EQ(im.BlurRect(100, {5, 5, 10, 10}), 0u);
  for (uint32_t y = 0; y < 20; ++y)
    for (uint32_t x = 0; x < 20; ++x) {
      const bool inside = x >= 5 && x < 10 && y >= 5 && y < 10;
      const size_t i = size_t(y) * 60 + x * 3;
      if (!inside) {
        ASSERT_EQ(im.GetPixels()[i], before[i]) << x << "," << y;
      }
    }
  EXPECT_NE(Px(im, 7, 7)[0], before[7 * 60 + 21]);
  CISImageEx rgba;
  Solid(rgba, 4, 4, 32, 1, 1, 1);
  EXPECT_EQ(rgba.BlurRect(50, {0, 0, 4, 4}), kISBadDepth);
  // SharpenRect on a grey image: only the rectangle changes, the palette stays.
  CISImageEx grey;
  ASSERT_EQ(grey.Create(12, 12, 8), 0u);
  grey.SetGreyPalette();
  for (uint32_t i = 0; i < 144; ++i) grey.GetPixels()[i] = uint8_t(i % 3 ? 100 : 160);
  std::vector<uint8_t> g0(grey.GetPixels(), grey.GetPixels() + 144);
  ASSERT_EQ(grey.SharpenRect(100, {2, 2, 6, 6}), 0u);
  EXPECT_TRUE(grey.IsGreyRamp());
  bool changed = false;
  for (uint32_t y = 0; y < 12; ++y)
    for (uint32_t x = 0; x < 12; ++x) {
      const bool inside = x >= 2 && x < 6 && y >= 2 && y < 6;
      if (!inside) ASSERT_EQ(grey.GetPixels()[y * 12 + x], g0[y * 12 + x]);
      else changed |= grey.GetPixels()[y * 12 + x] != g0[y * 12 + x];
    }
  EXPECT_TRUE(changed);
}

}  // namespace
}  // namespace wyl
