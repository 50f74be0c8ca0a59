// The windowless values of the correction dialogs and the mask editor: the
// ratio factor and fitting of the grid dialog, the lens preview size, the
// mask editor's picture size, layer pictures, composite, stamp count,
// scroll ranges and the mask's file form.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <fstream>
#include <vector>

#include "tests/support/test_data.h"
#include "tools/correction_values.h"
#include "tools/mask_editor_values.h"

namespace wyl {
namespace {

TEST(CorrectionValues, RatioFactorFitAndStretch) {
  const struct {
    int pos;
    double factor;
  } ratios[] = {{0, 2.0}, {100, 1.0}, {200, 0.5}, {101, 100.0 / 101}, {98, 1 / 0.99}, {99, 1 / 0.99}, {50, 1 / 0.75}};
  for (const auto& a : ratios) EXPECT_DOUBLE_EQ(RatioFixFromSlider(a.pos), a.factor) << a.pos;
  // Shrunk by the larger ratio, never enlarged.
  EXPECT_EQ(FitIntoRoom(300, 200, 400, 400), Size(300, 200));
  EXPECT_EQ(FitIntoRoom(800, 400, 400, 400), Size(400, 200));
  EXPECT_EQ(FitIntoRoom(400, 800, 400, 400), Size(200, 400));
  EXPECT_EQ(FitIntoRoom(0, 0, 400, 400), Size(1, 1));
  // The working height: 0 halves, 200 doubles.
  EXPECT_EQ(StretchedHeight(300, 200, 2.0), 100);
  EXPECT_EQ(StretchedHeight(300, 200, 0.5), 400);
  EXPECT_EQ(StretchedHeight(300, 200, 1.0), 200);
  // The lens preview: wider pictures take the holder's width, others its height.
  EXPECT_EQ(LensPreviewSize(400, 200, 300, 280), Size(300, 150));
  EXPECT_EQ(LensPreviewSize(200, 400, 300, 280), Size(140, 280));
  EXPECT_EQ(LensPreviewSize(250, 250, 300, 280), Size(280, 280));  // square: the height decides
}

TEST(CorrectionValues, BoxResampleKeepsAFlatColourAndCopiesTheSameSize) {
  CDIBSection2 src, dst;
  src.Recreate(40, 30);
  src.Fill(RGB(10, 200, 90), 255);
  BoxResample(src, dst, 17, 11);
  ASSERT_EQ(dst.GetWidth(), 17);
  ASSERT_EQ(dst.GetHeight(), 11);
  for (int i = 0; i < 17 * 11; ++i) {
    const uint8_t* p = dst.GetBits() + i * 4;
    ASSERT_EQ(p[2], 10);
    ASSERT_EQ(p[1], 200);
    ASSERT_EQ(p[0], 90);
  }
  BoxResample(src, dst, 40, 30);
  EXPECT_EQ(std::memcmp(src.GetBits(), dst.GetBits(), 40 * 30 * 4), 0);
}

TEST(MaskEditorValues, ModeTextsAndPictureSize) {
  EXPECT_STREQ(MaskEditorModeTexts(0).caption, "Defocus Mask");
  EXPECT_STREQ(MaskEditorModeTexts(2).paintLow, "Erase");
  EXPECT_STREQ(MaskEditorModeTexts(3).allHigh, "All Backg");
  EXPECT_STREQ(MaskEditorModeTexts(4).header, nullptr);
  EXPECT_STREQ(MaskEditorModeTexts(9).caption, "Defocus Mask");
  EXPECT_EQ(MaskEditorPictureSize(0, 300, 200, 600, 500), Size(600, 400));
  EXPECT_EQ(MaskEditorPictureSize(0, 300, 200, 600, 300), Size(450, 300));
  EXPECT_EQ(MaskEditorPictureSize(4, 300, 200, 600, 300), Size(300, 200));  // removal keeps the size
}

TEST(MaskEditorValues, LayerPicturesOfTheModes) {
  CISImageEx picture, layer;
  picture.Create(8, 4, 24);
  for (uint32_t y = 0; y < 4; ++y)
    for (uint32_t x = 0; x < 8; ++x) {
      uint8_t* p = picture.GetPixels() + y * picture.GetRowBytes() + 3 * x;
      p[0] = 100, p[1] = 60, p[2] = uint8_t(x * 30);
    }
  const struct {
    int mode;
    uint8_t r, g, b;  // pixel (3, 1) of the layer; b 255 = the picture's blue
  } cases[] = {{1, 255, 255, 255}, {4, 255, 255, 255}, {2, 0x11, 0x22, 0x33}, {3, 177, 30, 45}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    ASSERT_TRUE(BuildMaskLayerImage(c.mode, picture, 100, RGB(0x11, 0x22, 0x33), layer));
    const uint8_t* p = layer.GetPixels() + layer.GetRowBytes() + 9;
    EXPECT_EQ(p[0], c.r);
    EXPECT_EQ(p[1], c.g);
    EXPECT_EQ(p[2], c.b);
  }
  // Mode 0 blurs: a sharp edge softens, a flat channel stays.
  CISImageEx edge;
  edge.Create(40, 20, 24);
  for (uint32_t y = 0; y < 20; ++y)
    for (uint32_t x = 0; x < 40; ++x) {
      uint8_t* q = edge.GetPixels() + y * edge.GetRowBytes() + 3 * x;
      q[0] = 100, q[1] = 60, q[2] = x < 20 ? 0 : 240;
    }
  ASSERT_TRUE(BuildMaskLayerImage(0, edge, 8, 0, layer));
  const uint8_t* p = layer.GetPixels() + 10 * layer.GetRowBytes() + 3 * 19;
  EXPECT_GT(p[2], 40);
  EXPECT_LT(p[2], 200);
  EXPECT_NEAR(p[0], 100, 2);
  CISImageEx empty;
  EXPECT_FALSE(BuildMaskLayerImage(1, empty, 0, 0, layer));
}

TEST(MaskEditorValues, CompositeStampsAndScrollAxis) {
  const uint8_t L[3] = {200, 100, 0}, G[3] = {0, 100, 200};
  uint8_t out[3];
  CompositeMaskPixel(L, G, 255, false, out);  // the layer; +1 under 255
  EXPECT_EQ(out[0], 200);
  EXPECT_EQ(out[2], 1);
  CompositeMaskPixel(L, G, 0, false, out);  // the background
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[2], 200);
  CompositeMaskPixel(L, G, 0, true, out);  // unmasked and tinted: red at half strength
  EXPECT_LT(out[0], 10);
  EXPECT_GT(out[2], 200);
  CompositeMaskPixel(L, G, 255, true, out);  // masked: no tint
  EXPECT_EQ(out[0], 200);

  EXPECT_EQ(StampsForSegment(0, 5, true), 1);
  EXPECT_EQ(StampsForSegment(12, 5, true), 2);
  EXPECT_EQ(StampsForSegment(13, 5, true), 3);
  EXPECT_EQ(StampsForSegment(100, 5, false), 1);
  EXPECT_EQ(StampsForSegment(10, 0, true), 10);  // a spacing of 0 counts as 1

  const ScrollAxis small = ScrollAxisFor(100, 300, -50);
  EXPECT_EQ(small.offset, 100);
  EXPECT_FALSE(small.shown);
  const ScrollAxis big = ScrollAxisFor(500, 300, -1000);
  EXPECT_EQ(big.range, 213);
  EXPECT_EQ(big.offset, -213);
  EXPECT_TRUE(big.shown);
  EXPECT_EQ(ScrollAxisFor(500, 300, 40).offset, 0);
}

TEST(MaskEditorValues, TheSavedMaskLoadsBackAndBadInputIsRefused) {
  const int w = 32, h = 24;
  std::vector<uint8_t> mask(size_t(w) * h);
  for (int i = 0; i < w * h; ++i) mask[size_t(i)] = (i % w) < w / 2 ? 255 : 0;
  const std::filesystem::path dir = test::ScratchDir("mask_values");
  const std::filesystem::path file = dir / "m.jpg";
  std::string error;
  ASSERT_TRUE(SaveMaskFile(mask.data(), w, h, file, &error)) << error;
  EXPECT_FALSE(std::filesystem::exists(dir / "m.jpg.part.jpg"));
  CISImageEx picture;
  ASSERT_EQ(picture.LoadFile(file), 0u);
  EXPECT_LT(picture.GetPixels()[0], 30);  // painted (255) saves black
  const std::vector<uint8_t> back = MaskFromPicture(picture, w, h);
  ASSERT_EQ(back.size(), mask.size());
  for (size_t i = 0; i < mask.size(); ++i) ASSERT_NEAR(back[i], mask[i], 40) << i;
  // Another size is resized to fit.
  EXPECT_EQ(MaskFromPicture(picture, 16, 12).size(), 16u * 12u);
  // Nothing to save, or a folder that does not exist: refused, nothing left.
  EXPECT_FALSE(SaveMaskFile(nullptr, w, h, dir / "n.jpg", &error));
  EXPECT_FALSE(SaveMaskFile(mask.data(), w, h, dir / "no" / "m.jpg", &error));
  EXPECT_FALSE(std::filesystem::exists(dir / "no"));
  // An existing file stays as it was when the new one cannot be written.
  const auto size = std::filesystem::file_size(file);
  EXPECT_FALSE(SaveMaskFile(mask.data(), 0, h, file, &error));
  EXPECT_EQ(std::filesystem::file_size(file), size);
  CISImageEx none;
  EXPECT_TRUE(MaskFromPicture(none, w, h).empty());
}

}  // namespace
}  // namespace wyl
