// The palette strip: bands ordered and sized by each cell's opaque, not-black
// pixels; the stock picture for sheets of fewer than four objects.
#include <gtest/gtest.h>

#include "imaging/is_image_ex.h"
#include "templates/palette_strip.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

void Fill(CISImageEx& im, int w, int h, uint8_t v) {
  ASSERT_EQ(im.Create(uint32_t(w), uint32_t(h), 24), kISOk);
  std::fill_n(im.GetPixels(), size_t(im.GetRowBytes()) * size_t(h), v);
}

uint8_t* Px(CISImageEx& im, int x, int y) { return im.GetPixels() + size_t(y) * im.GetRowBytes() + size_t(x) * 3; }

TEST(PaletteStrip, BandsFollowTheCellsByCount) {
  // 100 x 100 maps: cells of 10 x 10, 64 sampled pixels each. Cell 0 is red
  // and opaque throughout, cell 1 blue and opaque on its left half, cell 2
  // opaque but near black, the rest transparent.
  CISImageEx colour, alpha, strip;
  Fill(colour, 100, 100, 0);
  Fill(alpha, 100, 100, 0);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 30; ++x) {
      uint8_t* c = Px(colour, x, y);
      if (x < 10) c[0] = 200;
      else if (x < 20) c[2] = 180;
      else c[0] = c[1] = c[2] = 19;
      if (x < 10 || (x >= 10 && x < 15) || x >= 20) Px(alpha, x, y)[0] = 255;
    }
  Fill(strip, 100, 4, 7);
  ASSERT_TRUE(MakePaletteStrip(colour, alpha, 37, {}, strip));
  // Red 64 / 96 of the width, then blue (32 / 96) to the end.
  for (int y = 0; y < 4; ++y) {
    EXPECT_EQ(Px(strip, 0, y)[0], 200);
    EXPECT_EQ(Px(strip, 66, y)[0], 200);
    EXPECT_EQ(Px(strip, 67, y)[2], 180);
    EXPECT_EQ(Px(strip, 67, y)[0], 0);
    EXPECT_EQ(Px(strip, 99, y)[2], 180);
  }
}

TEST(PaletteStrip, RefusalsAndTheStockPicture) {
  CISImageEx colour, alpha, strip;
  Fill(colour, 100, 100, 255);
  Fill(alpha, 50, 50, 255);
  Fill(strip, 20, 2, 7);
  EXPECT_FALSE(MakePaletteStrip(colour, alpha, 37, {}, strip));  // sizes differ
  // Fewer than four objects: the stock picture, resized to the target.
  const auto dir = test::ScratchDir("palette_strip_stock");
  CISImageEx pic;
  Fill(pic, 40, 4, 90);
  ASSERT_EQ(pic.SaveFile(dir / "vortrel.png", 6), kISOk);
  ASSERT_TRUE(MakePaletteStrip(colour, alpha, 3, dir / "vortrel.png", strip));
  EXPECT_EQ(strip.m_nWidth, 20u);
  EXPECT_EQ(Px(strip, 10, 1)[1], 90);
  // A missing stock picture leaves the target as it was, and still succeeds.
  Fill(strip, 20, 2, 7);
  EXPECT_TRUE(MakePaletteStrip(colour, alpha, 2, dir / "missing.png", strip));
  EXPECT_EQ(Px(strip, 10, 1)[1], 7);
}

}  // namespace
}  // namespace wyl
