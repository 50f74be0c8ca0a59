// The image object's life cycle, conversions and geometry: the worked cases
// of its contract and the faults it mends (self-copy, reported conversion
// failures, the white mask of colour images).
#include <gtest/gtest.h>

#include <cstring>

#include "imaging/is_image_ex.h"

namespace wyl {
namespace {

void Fill24(CISImageEx& im, uint32_t w, uint32_t h) {
  ASSERT_EQ(im.Create(w, h, 24), 0u);
  uint8_t* p = im.GetPixels();
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) {
      p[(y * w + x) * 3] = uint8_t(x * 10);
      p[(y * w + x) * 3 + 1] = uint8_t(y * 10);
      p[(y * w + x) * 3 + 2] = uint8_t(x + y);
    }
}

const uint8_t* Px(const CISImageEx& im, uint32_t x, uint32_t y) {
  return im.GetPixels() + size_t(y) * im.GetRowBytes() + size_t(x) * (im.m_nBits / 8);
}

TEST(ISImageEx, DefaultsAndCreate) {
  CISImageEx im;
  EXPECT_FALSE(im.HasImage());
  EXPECT_EQ(im.m_nType, 27);
  EXPECT_EQ(im.m_nJPGQuality, 92);
  EXPECT_EQ(im.m_dOutResX, 300);
  EXPECT_EQ(im.m_nOutResUnit, 1);
  EXPECT_EQ(im.m_bForceRGB, 1);
  EXPECT_EQ(im.m_bWantRGBA, 0);
  EXPECT_EQ(im.Create(0, 5, 24), kISEmpty);
  EXPECT_FALSE(im.HasImage());
  EXPECT_EQ(im.Create(5, 5, 4), kISEmpty);
  ASSERT_EQ(im.Create(9, 3, 1), 0u);
  EXPECT_EQ(im.GetRowBytes(), 2u);
  EXPECT_EQ(CISImageEx::GetBufferSize(9, 3, 1), 6u);
  EXPECT_EQ(im.m_nColors, 2u);
}

TEST(ISImageEx, SelfCopyKeepsTheImage) {
  CISImageEx im;
  Fill24(im, 4, 3);
  EXPECT_EQ(im.Copy(im), 0u);
  ASSERT_TRUE(im.HasImage());
  EXPECT_EQ(Px(im, 3, 2)[0], 30);
}

TEST(ISImageEx, TakeOverOfALibraryBlockLeavesTheSourceEmpty) {
  auto* block = img::AllocBlock(12);
  std::memset(block, 7, 12);
  CISImageEx a, b;
  ASSERT_EQ(a.AttachLibraryBuffer(block, 2, 2, 24, 0, nullptr), 0u);
  a.m_nType = 6;
  a.m_strFileName = "a.png";
  ASSERT_EQ(b.TakeOver(a), 0u);
  EXPECT_FALSE(a.HasImage());
  EXPECT_TRUE(b.HasImage());
  EXPECT_EQ(b.GetPixels(), block);
  EXPECT_EQ(b.m_nType, 6);
  EXPECT_TRUE(b.m_strFileName.empty());
  EXPECT_EQ(b.AttachBuffer(nullptr, 1, 1, 24, 0, nullptr), kISEmpty);
}

TEST(ISImageEx, GreyRampLosesOneLevelAtOneHundredTwentyEight) {
  CISImageEx im;
  ASSERT_EQ(im.Create(256, 1, 8), 0u);
  im.SetGreyPalette();
  for (int i = 0; i < 256; ++i) im.GetPixels()[i] = uint8_t(i);
  EXPECT_TRUE(im.IsGreyRamp());
  ASSERT_EQ(im.ConvertToGrey8(), 0u);
  EXPECT_EQ(im.GetPixels()[128], 127);
  EXPECT_EQ(im.GetPixels()[1], 0);
  EXPECT_EQ(im.GetPixels()[255], 255);
}

TEST(ISImageEx, OneBitOfColourEqualsOneBitOfItsGrey) {
  CISImageEx rgb, grey, a, b;
  Fill24(rgb, 20, 10);
  ASSERT_EQ(rgb.ConvertToGrey8Into(grey), 0u);
  ASSERT_EQ(rgb.ConvertTo1BitInto(a, 128, 0), 0u);
  ASSERT_EQ(grey.ConvertTo1BitInto(b, 128, 0), 0u);
  ASSERT_EQ(a.m_nBits, 1u);
  EXPECT_EQ(std::memcmp(a.GetPixels(), b.GetPixels(), CISImageEx::GetBufferSize(20, 10, 1)), 0);
  EXPECT_EQ(a.m_Palette[1][0], 255);
  EXPECT_EQ(a.m_Palette[0][0], 0);
}

TEST(ISImageEx, EightBitWithAOneColourPaletteUsesTwo) {
  CISImageEx rgb, out;
  Fill24(rgb, 4, 4);
  uint8_t pal[1][4] = {{10, 20, 30, 0}};
  ASSERT_EQ(rgb.ConvertTo8BitInto(out, pal, 1), 0u);
  EXPECT_EQ(out.m_nColors, 2u);
  EXPECT_EQ(out.m_Palette[0][2], 30);
  // The second colour is black, not whatever lies beyond the given palette.
  EXPECT_EQ(out.m_Palette[1][0] | out.m_Palette[1][1] | out.m_Palette[1][2], 0);
  EXPECT_EQ(rgb.ConvertToDepthInto(out, 16), kISEmpty);
}

TEST(ISImageEx, DepthRoundTrips) {
  CISImageEx rgb, rgba, back;
  Fill24(rgb, 5, 4);
  ASSERT_EQ(rgb.ConvertToRGBAInto(rgba), 0u);
  EXPECT_EQ(Px(rgba, 4, 3)[3], 255);
  ASSERT_EQ(rgba.ConvertToRGBInto(back), 0u);
  EXPECT_EQ(std::memcmp(back.GetPixels(), rgb.GetPixels(), 5 * 4 * 3), 0);
  CISImageEx idx;
  ASSERT_EQ(rgb.ConvertTo8BitInto(idx, nullptr, 0), 0u);
  ASSERT_EQ(idx.ConvertToRGB(), 0u);
  EXPECT_EQ(idx.m_nBits, 24u);
}

TEST(ISImageEx, WhiteMaskOfColourPixelsMarksWhite) {
  CISImageEx rgb, mask;
  ASSERT_EQ(rgb.Create(2, 1, 24), 0u);
  std::memcpy(rgb.GetPixels(), "\xFF\xFF\xFF\x00\x00\x00", 6);
  ASSERT_EQ(rgb.MakeWhiteMaskInto(mask, 10), 0u);
  EXPECT_EQ(mask.m_nBits, 8u);
  EXPECT_EQ(mask.GetPixels()[0], 1);
  EXPECT_EQ(mask.GetPixels()[1], 0);
}

TEST(ISImageEx, WriteTypeForDepth) {
  CISImageEx im;
  struct { uint32_t bits; int32_t asked, want; } cases[] = {
      {1, 6, 23}, {8, 6, 9}, {24, 6, 6}, {32, 6, 7}, {24, 3, 3}, {1, 1, 0}, {24, 1, 0}, {8, 10, 11}, {32, 14, 16}};
  for (auto c : cases) {
    ASSERT_EQ(im.Create(2, 2, c.bits), 0u);
    EXPECT_EQ(im.GetWriteTypeForDepth(c.asked), c.want) << c.bits << " " << c.asked;
  }
}

TEST(ISImageEx, FileDpiAndPaletteColour) {
  CISImageEx im;
  im.m_nFileResUnit = 3;
  im.m_dFileResX = 118.2;
  int32_t x, y;
  im.GetFileDPI(x, y);
  EXPECT_EQ(x, 300);
  im.m_dFileResX = 118.11;
  im.GetFileDPI(x, y);
  EXPECT_EQ(x, 299);
  ASSERT_EQ(im.Create(2, 2, 8), 0u);
  im.m_nColors = 4;
  EXPECT_EQ(im.SetPaletteColor(4, 0x112233), kISEmpty);
  EXPECT_EQ(im.SetPaletteColor(3, 0x112233), 0u);
  EXPECT_EQ(im.m_Palette[3][0], 0x11);
  EXPECT_EQ(im.m_Palette[3][2], 0x33);
}

TEST(ISImageEx, ResizeFilterRules) {
  CISImageEx im, out;
  Fill24(im, 100, 100);
  EXPECT_EQ(out.ResizeFrom(im, 200, 100, 14, false, false), 0u);
  EXPECT_EQ(out.m_nWidth, 200u);
  EXPECT_EQ(out.ResizeFrom(im, 50, 50, 14, false, false), 0u);
  im.m_strFileName = "src.bmp";
  EXPECT_EQ(out.ResizeFrom(im, 100, 100, 0, false, false), 0u);
  EXPECT_EQ(out.m_strFileName, "src.bmp");
  EXPECT_EQ(out.ResizeFrom(im, 33, 21, 20, false, false), 0u);
  EXPECT_EQ(out.m_nHeight, 21u);
  CISImageEx idx;
  ASSERT_EQ(idx.Create(4, 4, 8), 0u);
  EXPECT_EQ(idx.ResizeBilinear(8, 8), kISEmpty);
  EXPECT_FALSE(idx.HasImage());
}

TEST(ISImageEx, CropsCanvasAndTiles) {
  CISImageEx im;
  Fill24(im, 12, 6);
  img::Rect r{10, 0, 5, 2};
  CISImageEx a;
  a.Copy(im);
  ASSERT_EQ(a.CropRect(r), 0u);
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.right, 11);
  EXPECT_EQ(a.m_nWidth, 6u);
  a.Copy(im);
  ASSERT_EQ(a.Crop(-5, 3, 0, 100), 0u);
  EXPECT_EQ(a.m_nWidth, 3u);
  EXPECT_EQ(a.m_nHeight, 6u);
  EXPECT_EQ(Px(a, 2, 0)[0], 20);
  EXPECT_EQ(a.CropCentered(0, 10), kISBadSize);
  CISImageEx empty;
  EXPECT_EQ(empty.CropCentered(3, 3), 0u);
  CISImageEx c3;
  Fill24(c3, 3, 3);
  ASSERT_EQ(c3.ExtendCanvasCentered(6, 6, 0x0000FF), 0u);
  EXPECT_EQ(Px(c3, 1, 1)[0], 0);
  EXPECT_EQ(Px(c3, 0, 0)[0], 255);
  EXPECT_EQ(Px(c3, 3, 1)[0], 20);
  CISImageEx t;
  Fill24(t, 2, 1);
  ASSERT_EQ(t.TileToSize(5, 1), 0u);
  for (uint32_t x = 0; x < 5; ++x) EXPECT_EQ(Px(t, x, 0)[0], (x % 2) * 10);
}

// The four fitting rules with a = source height / width: fit inside, cover,
// and the copy forms that resize through the library.
TEST(ISImageEx, FittingAndCoveringSizes) {
  enum Op { kFit, kFill, kCopyFitted, kCopyCovering };
  struct Case { uint32_t sw, sh; Op op; int32_t w, h; uint32_t ew, eh; } cases[] = {
      {400, 200, kFit, 100, 100, 100, 50},         {400, 200, kFill, 100, 100, 200, 100},
      {400, 200, kCopyFitted, 100, 100, 100, 50},  {400, 200, kCopyCovering, 100, 100, 200, 100},
      {200, 400, kFit, 100, 100, 50, 100},         {200, 400, kFill, 100, 100, 100, 200},
      {200, 400, kCopyFitted, 100, 100, 50, 100},  {200, 400, kCopyCovering, 100, 100, 100, 200},
      {300, 100, kFit, 50, 50, 50, 16},            {300, 100, kFill, 50, 50, 150, 50}};
  for (const Case& c : cases) {
    CISImageEx src, out;
    Fill24(src, c.sw, c.sh);
    uint32_t st = 0;
    switch (c.op) {
      case kFit: st = out.ScaleToFit(src, c.w, c.h); break;
      case kFill: st = out.ScaleToFill(src, c.w, c.h); break;
      case kCopyFitted: st = out.CopyFitted(src, c.w, c.h); break;
      case kCopyCovering: st = out.CopyCovering(src, c.w, c.h); break;
    }
    ASSERT_EQ(st, 0u) << c.sw << "x" << c.sh << " op " << c.op;
    EXPECT_EQ(out.m_nWidth, c.ew) << c.sw << "x" << c.sh << " op " << c.op;
    EXPECT_EQ(out.m_nHeight, c.eh) << c.sw << "x" << c.sh << " op " << c.op;
  }
  CISImageEx empty, out;
  EXPECT_EQ(out.ScaleToFit(empty, 10, 10), kISEmpty);
  EXPECT_EQ(out.CopyFitted(empty, 10, 10), kISEmpty);
  // Already at the fitted size: the image is left alone.
  CISImageEx src, kept;
  Fill24(src, 400, 200);
  ASSERT_EQ(kept.Create(100, 50, 24), 0u);
  std::memset(kept.GetPixels(), 77, 100 * 50 * 3);
  ASSERT_EQ(kept.UpdateScaledToFit(src, 100, 100), 0u);
  EXPECT_EQ(kept.GetPixels()[0], 77);
  ASSERT_EQ(kept.UpdateScaledToFit(src, 200, 200), 0u);
  EXPECT_EQ(kept.m_nWidth, 200u);
}

TEST(ISImageEx, PaddedRelativeAndWindowCrops) {
  CISImageEx im;
  Fill24(im, 10, 8);
  CISImageEx a;
  a.Copy(im);
  // Outside the picture is black; inside the source pixels, unclamped.
  ASSERT_EQ(a.CropPadded(-2, 3, 6, 10), 0u);
  EXPECT_EQ(a.m_nWidth, 5u);
  EXPECT_EQ(a.m_nHeight, 4u);
  EXPECT_EQ(Px(a, 0, 0)[1], 0);
  EXPECT_EQ(Px(a, 2, 0)[1], 60);  // source (0, 6)
  EXPECT_EQ(Px(a, 4, 3)[0], 0);   // source (2, 9) is below the picture
  EXPECT_EQ(a.CropPadded(3, 3, 0, 1), kISEmpty);
  a.Copy(im);
  ASSERT_EQ(a.CropRelative(0.25, 0.5, 2.0, 1.0), 0u);  // x 2..10, y 4..8
  EXPECT_EQ(a.m_nWidth, 8u);
  EXPECT_EQ(a.m_nHeight, 4u);
  EXPECT_EQ(Px(a, 0, 0)[0], 20);
  EXPECT_EQ(Px(a, 0, 0)[1], 40);
  EXPECT_EQ(a.CropRelative(0.5, 0, 0.5, 1), kISEmpty);
  // The window starts at the left edge; vertically centred only when asked.
  a.Copy(im);
  ASSERT_EQ(a.CropToSize(4, 4, true), 0u);
  EXPECT_EQ(Px(a, 0, 0)[0], 0);
  EXPECT_EQ(Px(a, 0, 0)[1], 20);
  a.Copy(im);
  ASSERT_EQ(a.CropToSize(4, 4, false), 0u);
  EXPECT_EQ(Px(a, 0, 0)[1], 0);
  EXPECT_EQ(a.CropToSize(0, 4, false), kISBadSize);
  // Crop32 takes 32-bit pixels only.
  EXPECT_EQ(a.Crop32(0, 2, 0, 2), kISEmpty);
  CISImageEx q;
  ASSERT_EQ(q.Create(4, 4, 32), 0u);
  for (uint32_t i = 0; i < 16; ++i) q.GetPixels()[i * 4 + 3] = uint8_t(i);
  ASSERT_EQ(q.Crop32(1, 3, 2, 4), 0u);
  EXPECT_EQ(q.m_nWidth, 2u);
  EXPECT_EQ(Px(q, 0, 0)[3], 9);
}

// Row y takes the other picture from x = c = (width / height) * y; the pixel
// at c is divided by 1.5 and the one after it by 1.2.
TEST(ISImageEx, DiagonalSplitDarkensTheSeam) {
  CISImageEx a, b;
  ASSERT_EQ(a.Create(4, 2, 24), 0u);
  ASSERT_EQ(b.Create(4, 2, 24), 0u);
  std::memset(a.GetPixels(), 10, 4 * 2 * 3);
  std::memset(b.GetPixels(), 120, 4 * 2 * 3);
  ASSERT_EQ(a.DiagonalSplitWith(b), 0u);
  EXPECT_EQ(Px(a, 0, 0)[0], 80);   // 120 / 1.5
  EXPECT_EQ(Px(a, 1, 0)[0], 100);  // 120 / 1.2
  EXPECT_EQ(Px(a, 3, 0)[0], 120);
  EXPECT_EQ(Px(a, 1, 1)[0], 10);
  EXPECT_EQ(Px(a, 2, 1)[0], 80);
  EXPECT_EQ(Px(a, 3, 1)[0], 100);
  CISImageEx small, empty;
  ASSERT_EQ(small.Create(2, 2, 24), 0u);
  EXPECT_EQ(a.DiagonalSplitWith(small), 0u);  // sizes differ: unchanged
  EXPECT_EQ(Px(a, 3, 0)[0], 120);
  EXPECT_EQ(a.DiagonalSplitWith(empty), 0u);  // an empty picture never has the same size
}

TEST(ISImageEx, RotationsAndFitSizes) {
  CISImageEx im;
  Fill24(im, 4, 2);
  EXPECT_EQ(im.Rotate(45), kISEmpty);
  ASSERT_EQ(im.Rotate(90), 0u);
  EXPECT_EQ(im.m_nWidth, 2u);
  EXPECT_EQ(im.m_nHeight, 4u);
  // A quarter turn clockwise puts the old bottom-left pixel at the top-left.
  EXPECT_EQ(Px(im, 0, 0)[1], 10);
  EXPECT_EQ(Px(im, 1, 0)[1], 0);
  CISImageEx w;
  Fill24(w, 400, 200);
  int32_t fw, fh;
  w.GetFitSize(100, 100, fw, fh);
  EXPECT_EQ(fw, 100);
  EXPECT_EQ(fh, 50);
  CISImageEx thin;
  Fill24(thin, 1000, 1);
  thin.GetFitSize(100, 100, fw, fh);
  EXPECT_EQ(fh, 1);
}

TEST(ISImageEx, PixelExchange) {
  const uint8_t bgra[8] = {255, 0, 0, 255, 0, 0, 255, 255};  // bottom row blue, top row red
  CISImageEx im;
  ASSERT_EQ(im.CreateFromBGRA(bgra, 1, 2), 0u);
  EXPECT_EQ(Px(im, 0, 0)[0], 255);
  EXPECT_EQ(Px(im, 0, 1)[2], 255);
  uint8_t out[8];
  EXPECT_EQ(im.CopyToBGRA(out, 1, 1), kISNoMemory);
  const uint8_t grey[2] = {0, 200};
  ASSERT_EQ(im.CreateFromGray(grey, 2, 1, true), 0u);
  EXPECT_EQ(Px(im, 0, 0)[1], 255);
  EXPECT_EQ(Px(im, 1, 0)[2], 55);
  const uint8_t three[3] = {101, 0, 0};
  ASSERT_EQ(im.CreateTintedFromFirstChannel(three, 1, 1, 0, 0, 0), 0u);
  EXPECT_EQ(Px(im, 0, 0)[0], 50);
  CISImageEx rgba;
  ASSERT_EQ(rgba.Create(4, 4, 32), 0u);
  std::vector<uint8_t> big(6 * 6 * 4);
  for (size_t i = 0; i < big.size(); i += 4) big[i] = uint8_t(i / 4);
  ASSERT_EQ(rgba.FillFromRGBAAlignedEnd(big.data(), 6, 6), 0u);
  EXPECT_EQ(Px(rgba, 0, 0)[0], 2 * 6 + 2);
  std::vector<uint8_t> small(2 * 2 * 4, 9);
  ASSERT_EQ(rgba.FillFromRGBAAlignedEnd(small.data(), 2, 2), 0u);
  EXPECT_EQ(Px(rgba, 1, 1)[0], 0);
  EXPECT_EQ(Px(rgba, 2, 2)[0], 9);
}

TEST(ISImageEx, ResizeToDocBufferPacksRedHigh) {
  CISImageEx im;
  ASSERT_EQ(im.Create(2, 2, 24), 0u);
  for (int i = 0; i < 4; ++i) { im.GetPixels()[i * 3] = 1; im.GetPixels()[i * 3 + 1] = 2; im.GetPixels()[i * 3 + 2] = 3; }
  std::vector<uint32_t> buf(16);
  ImageSlot slot{4, 4, buf.data()};
  ResizeToDocBuffer(slot, im);
  EXPECT_EQ(buf[5], 0x010203u);
}

}  // namespace
}  // namespace wyl
