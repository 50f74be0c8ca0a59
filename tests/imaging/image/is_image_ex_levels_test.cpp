// The image object's multiscale levels, channel planes, retinex and derived
// grey images: decomposition recomposes the picture, refused lists leave the
// image as it was, edges and differences land where they should, and the
// measured translation reaches the caller.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "imaging/is_image_ex.h"

namespace wyl {
namespace {

void Grey(CISImageEx& im, uint32_t w, uint32_t h) {
  ASSERT_EQ(im.Create(w, h, 8), 0u);
  im.SetGreyPalette();
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) im.GetPixels()[y * w + x] = uint8_t(((x / 6 + y / 5) % 2) ? 200 : 40);
}

TEST(ISImageExLevels, DecomposeRecomposeAndRefusals) {
  CISImageEx im;
  Grey(im, 40, 30);
  std::vector<std::unique_ptr<CISImageEx>> levels;
  EXPECT_EQ(im.MultiscaleDecompose(1, levels), kISEmpty);
  ASSERT_EQ(im.MultiscaleDecompose(4, levels), 0u);
  ASSERT_EQ(levels.size(), 4u);
  CISImageEx back;
  ASSERT_EQ(back.MultiscaleRecompose(4, levels), 0u);
  int worst = 0;
  for (uint32_t i = 0; i < 1200; ++i) worst = std::max(worst, std::abs(back.GetPixels()[i] - im.GetPixels()[i]));
  EXPECT_LE(worst, 3);
  // A refused list leaves this image as it was.
  CISImageEx keep;
  Grey(keep, 5, 5);
  EXPECT_EQ(keep.MultiscaleRecompose(3, levels), kISEmpty);
  EXPECT_TRUE(keep.HasImage());
  levels[2]->Free();
  EXPECT_EQ(keep.MultiscaleRecompose(4, levels), kISEmpty);
  EXPECT_EQ(keep.m_nWidth, 5u);
}

TEST(ISImageExLevels, DenoisePerChannelAndCombine) {
  CISImageEx rgb;
  ASSERT_EQ(rgb.Create(32, 32, 24), 0u);
  for (uint32_t i = 0; i < 32 * 32 * 3; ++i) rgb.GetPixels()[i] = uint8_t(100 + (i * 7919) % 9);
  ASSERT_EQ(rgb.DenoisePerChannel(10, 0.5, 0), 0u);
  EXPECT_EQ(rgb.m_nBits, 24u);
  CISImageEx r, g, b, none;
  Grey(r, 4, 4);
  Grey(g, 4, 4);
  Grey(b, 3, 4);
  CISImageEx target;
  ASSERT_EQ(target.Create(2, 2, 24), 0u);
  EXPECT_EQ(target.CombineChannels(r, g, b, none, 0), kISEmpty);  // mismatched planes change nothing
  EXPECT_EQ(target.m_nWidth, 2u);
  EXPECT_EQ(target.CombineChannels(r, g, g, none, 1), kISEmpty);
  ASSERT_EQ(target.CombineChannels(r, g, g, none, 0), 0u);
  EXPECT_EQ(target.m_nWidth, 4u);
  CISImageEx colour8;
  ASSERT_EQ(colour8.Create(4, 4, 8), 0u);
  colour8.SetPaletteColor(0, 0xFF);
  EXPECT_EQ(colour8.DenoisePerChannel(1, 1, 0), kISEmpty);
}

TEST(ISImageExLevels, EdgesSobelDifferenceAndMask) {
  CISImageEx im;
  ASSERT_EQ(im.Create(20, 20, 24), 0u);
  std::memset(im.GetPixels(), 0, 1200);
  for (uint32_t y = 0; y < 20; ++y)
    for (uint32_t x = 10; x < 20; ++x) std::memset(im.GetPixels() + (y * 20 + x) * 3, 255, 3);
  CISImageEx edges, sob;
  ASSERT_EQ(im.DetectEdges(50, 150, 0, edges, 0), 0u);
  EXPECT_TRUE(edges.IsGreyRamp());
  EXPECT_EQ(edges.GetPixels()[10 * 20 + 2], 0);
  EXPECT_TRUE(edges.GetPixels()[10 * 20 + 9] == 255 || edges.GetPixels()[10 * 20 + 10] == 255);
  ASSERT_EQ(im.Sobel(sob), 0u);
  EXPECT_EQ(sob.GetPixels()[5 * 20 + 3], 0);
  EXPECT_GT(sob.GetPixels()[5 * 20 + 10], 100);
  CISImageEx one;
  ASSERT_EQ(one.Create(8, 8, 1), 0u);
  EXPECT_EQ(one.Sobel(sob), kISBadDepth);
  CISImageEx other, diff;
  other.Copy(im);
  other.GetPixels()[(3 * 20 + 15) * 3] = 0;  // one sample differs
  ASSERT_EQ(im.NormalizedDifference(other, diff), 0u);
  EXPECT_EQ(diff.GetPixels()[3 * 20 + 15], 255);
  EXPECT_EQ(diff.GetPixels()[3 * 20 + 16], 0);
  CISImageEx mask;
  ASSERT_EQ(im.GetColorMatchMask(0xFFFFFF, 10, 0, mask), 0u);
  EXPECT_EQ(mask.GetPixels()[15], 255);
  EXPECT_EQ(mask.GetPixels()[5], 0);
}

TEST(ISImageExLevels, TranslationReachesTheCaller) {
  CISImageEx a, b;
  Grey(a, 64, 64);
  ASSERT_EQ(b.Create(64, 64, 8), 0u);
  b.SetGreyPalette();
  for (uint32_t y = 0; y < 64; ++y)
    for (uint32_t x = 0; x < 64; ++x) b.GetPixels()[y * 64 + x] = a.GetPixels()[((y + 2) % 64) * 64 + (x + 3) % 64];
  int32_t off[2] = {99, 99};
  ASSERT_EQ(a.FindTranslation(b, off, 0), 0u);
  EXPECT_EQ(std::abs(off[0]), 3);
  EXPECT_EQ(std::abs(off[1]), 2);
}

TEST(ISImageExLevels, RetinexOnTheLuminance) {
  CISImageEx im;
  ASSERT_EQ(im.Create(16, 16, 24), 0u);
  for (uint32_t i = 0; i < 16 * 16; ++i) {
    im.GetPixels()[i * 3] = uint8_t(i);
    im.GetPixels()[i * 3 + 1] = 80;
    im.GetPixels()[i * 3 + 2] = 30;
  }
  EXPECT_EQ(im.Retinex(4, 1, 0, 0.5), 0u);
  CISImageEx rgba;
  ASSERT_EQ(rgba.Create(4, 4, 32), 0u);
  EXPECT_EQ(rgba.Retinex(4, 1, 0, 0.5), kISBadDepth);
  EXPECT_EQ(im.Retinex(-1, 1, 0, 0.5), 5u);
}

}  // namespace
}  // namespace wyl
