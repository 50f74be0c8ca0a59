// CQuickBitmap: buffer life cycle, the fraction plane's write rule, copies
// and crops, the layout conversions and the worked numbers of the pixel
// operations and resizes.

#include "imaging/quick_bitmap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/core/crt_rand.h"

namespace wyl {
namespace {

// Blue, green, red, alpha of the pixel at (x, y from the top).
std::vector<int> Px(const CQuickBitmap& b, int x, int y) {
  const uint8_t* p = b.GetData() + (static_cast<size_t>(b.Height() - 1 - y) * b.Width() + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}
// Pixel by memory row.
uint8_t* MemPx(CQuickBitmap& b, int x, int row) { return b.GetData() + (static_cast<size_t>(row) * b.Width() + x) * 4; }

void FillPattern(CQuickBitmap& b) {
  const size_t n = static_cast<size_t>(b.Width()) * b.Height() * 4;
  for (size_t i = 0; i < n; ++i) b.GetData()[i] = static_cast<uint8_t>(i * 7 + 3);
}

TEST(QuickBitmap, CreateKeepsTheBufferForTheSameSizeAndZeroesIt) {
  CQuickBitmap b;
  EXPECT_FALSE(b.IsValid());
  b.Create(8, 4);
  ASSERT_TRUE(b.IsValid());
  uint8_t* first = b.GetData();
  FillPattern(b);
  b.Create(8, 4);
  EXPECT_EQ(b.GetData(), first);
  for (int i = 0; i < 8 * 4 * 4; ++i) ASSERT_EQ(b.GetData()[i], 0);
  b.Create(9, 4);
  EXPECT_EQ(b.Width(), 9);
  for (int i = 0; i < 9 * 4 * 4; ++i) ASSERT_EQ(b.GetData()[i], 0);
  const BitmapInfoHeader* h = b.GetHeader();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->biSize, 40u);
  EXPECT_EQ(h->biWidth, 9);
  EXPECT_EQ(h->biHeight, 4);
  EXPECT_EQ(h->biBitCount, 32);
  EXPECT_EQ(h->biPlanes, 1);
  b.Create(0, 5);
  EXPECT_FALSE(b.IsValid());
}

TEST(QuickBitmap, HighPrecisionPlaneAndInfoText) {
  CQuickBitmap b;
  EXPECT_EQ(b.GetInfoText(), "n/a");
  b.SetHighPrecision(true);
  EXPECT_EQ(b.GetFractionData(), nullptr);  // comes with the next Create
  b.Create(1000, 1000);
  ASSERT_NE(b.GetFractionData(), nullptr);
  for (int i = 0; i < 1000 * 1000 * 3; i += 997) ASSERT_EQ(b.GetFractionData()[i], 0);
  EXPECT_EQ(b.GetByteSize(), 7000000);
  EXPECT_EQ(b.GetInfoText(), "6.68MB (48 bit)");
  b.SetHighPrecision(false);
  EXPECT_EQ(b.GetFractionData(), nullptr);
  EXPECT_EQ(b.GetInfoText(), "3.81MB ");
}

TEST(QuickBitmap, WriteRuleOfTheFractionPlane) {
  for (bool precise : {true, false}) {
    CQuickBitmap b;
    b.SetHighPrecision(precise);
    b.Create(3, 2);
    b.SetPixelRGB(1, 0, 12.345, 300.5, -3.0);
    double r, g, bl;
    b.GetPixelRGB(1, 0, r, g, bl);
    if (precise) {
      EXPECT_DOUBLE_EQ(r, 12.34);
      EXPECT_DOUBLE_EQ(g, 255.5);
      EXPECT_DOUBLE_EQ(bl, 0.0);
    } else {
      EXPECT_EQ(r, 12);
      EXPECT_EQ(g, 255);
      EXPECT_EQ(bl, 0);
    }
    // Memory: row height - 1 - y, bytes blue, green, red.
    EXPECT_EQ(Px(b, 1, 0), (std::vector<int>{0, 255, 12, 0}));
    b.SetPixelRGBA(0, 1, -0.5, 1.999, 256, 300.7);
    EXPECT_EQ(Px(b, 0, 1), (std::vector<int>{255, 1, 0, 255}));
    b.SetPixelRGBFloat(2, 1, 7.5f, 0, 0);
    float rf, gf, bf;
    b.GetPixelRGBFloat(2, 1, rf, gf, bf);
    EXPECT_FLOAT_EQ(rf, precise ? 7.5f : 7.0f);
  }
}

TEST(QuickBitmap, SixteenBitFormIsTimes255) {
  CQuickBitmap b;
  b.SetHighPrecision(true);
  b.Create(2, 1);
  b.SetPixelRGB(0, 0, 255, 10.25, 0);
  std::vector<uint16_t> v(6);
  b.CopyToRGB16(v.data(), 2, 1);
  EXPECT_EQ(v[0], 65025);
  EXPECT_EQ(v[1], static_cast<uint16_t>(10.25 * 255));
  const uint16_t in[6] = {65535, 2614, 0, 65025, 0, 0};
  b.SetFromRGB16(in, 2, 1);
  double r, g, bl;
  b.GetPixelRGB(0, 0, r, g, bl);
  EXPECT_DOUBLE_EQ(r, 255.0);  // 257.0 clamps to 255 with hundredths 0
  EXPECT_EQ(b.GetFractionData()[2], 0);
  // A round trip keeps bytes and hundredths.
  b.SetPixelRGB(1, 0, 100.37, 5.5, 0.99);
  b.CopyToRGB16(v.data(), 2, 1);
  b.SetFromRGB16(v.data(), 2, 1);
  b.GetPixelRGB(1, 0, r, g, bl);
  EXPECT_NEAR(r, 100.37, 0.011);
  EXPECT_NEAR(g, 5.5, 0.011);
  // Top-down form flips rows and reports success.
  CQuickBitmap t;
  t.Create(1, 2);
  t.SetPixelRGB(0, 0, 1, 0, 0);
  std::vector<uint16_t> td(6);
  EXPECT_EQ(t.CopyToRGB16TopDown(td.data(), 1, 2), 1);
  EXPECT_EQ(td[0], 255);
  EXPECT_EQ(td[3], 0);
  EXPECT_EQ(t.CopyToRGB16TopDown(td.data(), 2, 2), 0);
}

TEST(QuickBitmap, CopyFromCarriesFlagTagsAndPlane) {
  CQuickBitmap src, dst;
  src.SetHighPrecision(true);
  src.Create(4, 3);
  src.SetPixelRGB(2, 1, 3.5, 4.25, 5.75);
  src.SetTag1(11);
  src.SetTag2(22);
  dst.Create(2, 2);
  CQuickBitmap empty;
  dst.CopyFrom(empty);
  EXPECT_EQ(dst.Width(), 2);
  dst.CopyFrom(src);
  EXPECT_TRUE(dst.GetHighPrecision());
  EXPECT_EQ(dst.GetTag1(), 11);
  EXPECT_EQ(dst.GetTag2(), 22);
  double r, g, b;
  dst.GetPixelRGB(2, 1, r, g, b);
  EXPECT_DOUBLE_EQ(g, 4.25);
  // CopyPixelsFrom keeps its own flag and zeroes the fractions.
  CQuickBitmap p;
  p.SetHighPrecision(true);
  p.CopyPixelsFrom(&src);
  p.GetPixelRGB(2, 1, r, g, b);
  EXPECT_DOUBLE_EQ(g, 4.0);
  EXPECT_EQ(p.GetTag2(), 22);
  p.CopyPixelsFrom(nullptr);
  EXPECT_EQ(p.Width(), 4);
  // Copying an image onto itself keeps it.
  dst.CopyFrom(dst);
  dst.GetPixelRGB(2, 1, r, g, b);
  EXPECT_DOUBLE_EQ(b, 5.75);
}

TEST(QuickBitmap, CropKeepsBottomLeftPixelsAndDropsTags) {
  CQuickBitmap b;
  b.SetHighPrecision(true);
  b.Create(4, 4);
  FillPattern(b);
  b.SetTag1(5);
  std::vector<uint8_t> bottomLeft(MemPx(b, 0, 0), MemPx(b, 0, 0) + 8);
  std::vector<uint8_t> row1(MemPx(b, 0, 1), MemPx(b, 0, 1) + 8);
  b.Crop(0, 0, 2, 2);
  ASSERT_EQ(b.Width(), 2);
  ASSERT_EQ(b.Height(), 2);
  EXPECT_EQ(std::vector<uint8_t>(MemPx(b, 0, 0), MemPx(b, 0, 0) + 8), bottomLeft);
  EXPECT_EQ(std::vector<uint8_t>(MemPx(b, 0, 1), MemPx(b, 0, 1) + 8), row1);
  EXPECT_EQ(b.GetTag1(), 0);
  EXPECT_FALSE(b.GetHighPrecision());
  EXPECT_EQ(b.GetFractionData(), nullptr);
  // Past the image: transparent black.
  b.Crop(1, 1, 4, 3);
  ASSERT_EQ(b.Width(), 3);
  EXPECT_NE(MemPx(b, 0, 0)[0] | MemPx(b, 0, 0)[3], 0);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(MemPx(b, 1, 0)[k], 0);
    EXPECT_EQ(MemPx(b, 0, 1)[k], 0);
  }
  b.Crop(0, 0, 0, 5);  // nothing
  EXPECT_EQ(b.Width(), 3);
}

TEST(QuickBitmap, CropFromRaisesSmallRegionsToTen) {
  CQuickBitmap src, b;
  src.Create(20, 20);
  FillPattern(src);
  b.CropFrom(src, 5, 6, 8, 9, 1.0);
  ASSERT_EQ(b.Width(), 10);
  ASSERT_EQ(b.Height(), 10);
  EXPECT_EQ(Px(b, 0, 0), Px(src, 5, 6));
  EXPECT_EQ(Px(b, 9, 9), Px(src, 14, 15));
  // Near the right and bottom edges the missing pixels stay zero.
  b.CropFrom(src, 15, 15, 100, 100, 1.0);
  EXPECT_EQ(b.Width(), 10);
  EXPECT_EQ(Px(b, 4, 4), Px(src, 19, 19));
  EXPECT_EQ(Px(b, 5, 0), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(Px(b, 0, 5), (std::vector<int>{0, 0, 0, 0}));
  b.CropFrom(src, 0, 0, 20, 20, 0.5);
  EXPECT_EQ(b.Width(), 10);
  EXPECT_EQ(b.Height(), 10);
}

TEST(QuickBitmap, TopDownLoadersRoundTrip) {
  const int w = 3, h = 2;
  std::vector<uint8_t> rgb(w * h * 3);
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(10 + i);
  CQuickBitmap b;
  b.SetFromRGB(rgb.data(), w, h);
  double r, g, bl;
  b.GetPixelRGB(0, 0, r, g, bl);
  EXPECT_EQ(r, rgb[0]);
  EXPECT_EQ(g, rgb[1]);
  EXPECT_EQ(bl, rgb[2]);
  EXPECT_EQ(Px(b, 0, 0)[3], 255);
  std::vector<uint8_t> back(rgb.size());
  b.CopyToRGB(back.data(), w, h);
  EXPECT_EQ(back, rgb);
  std::vector<uint8_t> untouched(rgb.size(), 7);
  b.CopyToRGB(untouched.data(), w + 1, h);  // size differs: nothing
  EXPECT_EQ(untouched, std::vector<uint8_t>(rgb.size(), 7));

  std::vector<uint8_t> rgba = {1, 2, 3, 4, 5, 6, 7, 8};
  b.SetFromRGBA(rgba.data(), 1, 2);
  EXPECT_EQ(Px(b, 0, 0), (std::vector<int>{3, 2, 1, 4}));
  EXPECT_EQ(Px(b, 0, 1), (std::vector<int>{7, 6, 5, 8}));

  // CopyToRGBAt places the picture and skips what falls outside.
  CQuickBitmap c;
  c.SetFromRGB(rgb.data(), w, h);
  std::vector<uint8_t> canvas(4 * 4 * 3, 0);
  c.CopyToRGBAt(canvas.data(), 4, 4, 2, 3);
  EXPECT_EQ(canvas[(3 * 4 + 2) * 3], rgb[0]);
  EXPECT_EQ(canvas[(3 * 4 + 3) * 3 + 2], rgb[5]);
}

TEST(QuickBitmap, SameOrderLoaders) {
  const uint8_t bgra[8] = {10, 20, 30, 40, 50, 60, 70, 80};
  CQuickBitmap b;
  b.SetFromBGRA(bgra, 2, 1);
  EXPECT_EQ(0, std::memcmp(b.GetData(), bgra, 8));
  b.SetFromAlphaAsGray(bgra, 2, 1);
  EXPECT_EQ(Px(b, 1, 0), (std::vector<int>{80, 80, 80, 255}));
  b.SetFromGrayOf32(bgra, 2, 1, false);
  EXPECT_EQ(Px(b, 0, 0), (std::vector<int>{20, 20, 20, 255}));
  b.SetFromGrayOf32(bgra, 2, 1, true);
  EXPECT_EQ(Px(b, 0, 0), (std::vector<int>{40, 40, 40, 255}));
  const uint8_t gray[2] = {9, 250};
  b.SetFromGray8(gray, 2, 1);
  EXPECT_EQ(Px(b, 1, 0), (std::vector<int>{250, 250, 250, 255}));
  const uint8_t bgr[6] = {1, 2, 3, 4, 5, 6};
  b.SetFromBGR24(bgr, 2, 1);
  EXPECT_EQ(Px(b, 1, 0), (std::vector<int>{4, 5, 6, 0}));
  uint8_t out[6] = {};
  b.CopyToBGR24(out, 2, 1);
  EXPECT_EQ(0, std::memcmp(out, bgr, 6));
}

TEST(QuickBitmap, FloatLoadersNeedTheSameSize) {
  CQuickBitmap b;
  b.SetHighPrecision(true);
  b.Create(2, 1);
  const float f[6] = {12.5f, 300.0f, -1.0f, 0.25f, 1.0f, 2.75f};
  b.SetFromFloatRGB(f, 3, 1);  // size differs: nothing
  EXPECT_EQ(Px(b, 0, 0), (std::vector<int>{0, 0, 0, 0}));
  b.SetFromFloatRGB(f, 2, 1);
  EXPECT_EQ(Px(b, 0, 0), (std::vector<int>{0, 255, 12, 0}));
  float back[6];
  b.CopyToFloatRGB(back, 2, 1);
  EXPECT_FLOAT_EQ(back[0], 12.5f);
  EXPECT_FLOAT_EQ(back[5], 2.75f);
  const float u[6] = {1.0f, 0.5f, 0.0f, 0, 0, 0};
  b.SetFromFloatRGB01(u, 2, 1);
  b.CopyToFloatRGB01(back, 2, 1);
  EXPECT_FLOAT_EQ(back[0], 1.0f);
  EXPECT_NEAR(back[1], 0.5f, 1e-4);
}

TEST(QuickBitmap, CenteredLoadersPutTheOddPixelRightAndTop) {
  // A 1 x 1 source in a 4 x 3 target: margins 1 left and 1 bottom.
  const uint8_t rgb[3] = {200, 100, 50};
  CQuickBitmap b;
  b.SetFromRGBCentered(4, 3, rgb, 1, 1, RGB(1, 2, 3));
  EXPECT_EQ(std::vector<int>(MemPx(b, 1, 1), MemPx(b, 1, 1) + 4), (std::vector<int>{50, 100, 200, 255}));
  EXPECT_EQ(std::vector<int>(MemPx(b, 0, 0), MemPx(b, 0, 0) + 4), (std::vector<int>{3, 2, 1, 0}));
  const uint8_t bgra[4] = {9, 8, 7, 6};
  b.SetFromBGRACentered(4, 3, bgra, 1, 1, RGB(1, 2, 3), false);
  EXPECT_EQ(std::vector<int>(MemPx(b, 1, 1), MemPx(b, 1, 1) + 4), (std::vector<int>{9, 8, 7, 6}));
  EXPECT_EQ(MemPx(b, 3, 2)[3], 255);
  // A larger source is cropped.
  std::vector<uint8_t> big(5 * 5 * 4, 77);
  b.SetFromBGRACentered(3, 3, big.data(), 5, 5, 0, true);
  EXPECT_EQ(MemPx(b, 0, 0)[0], 77);
}

TEST(QuickBitmap, ExpandToAspectCentresWithTransparentMargins) {
  CQuickBitmap b;
  b.Create(4, 2);
  b.Fill(RGB(255, 255, 255), 255);
  b.SetTag1(3);
  b.ExpandToAspect(1.25);  // height 5: bottom margin 1, top margin 2
  ASSERT_EQ(b.Width(), 4);
  ASSERT_EQ(b.Height(), 5);
  EXPECT_EQ(MemPx(b, 0, 0)[3], 0);
  EXPECT_EQ(MemPx(b, 0, 1)[3], 255);
  EXPECT_EQ(MemPx(b, 0, 2)[3], 255);
  EXPECT_EQ(MemPx(b, 0, 3)[3], 0);
  b.ExpandToAspect(0.5);  // width (int)(5 / 0.5) = 10, left margin 3
  ASSERT_EQ(b.Width(), 10);
  EXPECT_EQ(MemPx(b, 2, 1)[3], 0);
  EXPECT_EQ(MemPx(b, 3, 1)[3], 255);
  EXPECT_EQ(MemPx(b, 7, 1)[3], 0);
}

TEST(QuickBitmap, PlacementFromTheTop) {
  CQuickBitmap big, small;
  big.Create(4, 4);
  small.Create(2, 2);
  small.Fill(RGB(10, 20, 30), 99);
  big.PasteRGB(3, 1, small);
  EXPECT_EQ(Px(big, 3, 1), (std::vector<int>{30, 20, 10, 0}));  // alpha not copied
  EXPECT_EQ(Px(big, 3, 2), (std::vector<int>{30, 20, 10, 0}));
  EXPECT_EQ(Px(big, 2, 1), (std::vector<int>{0, 0, 0, 0}));
  big.OverlayAt(small, -1, -1, 0);
  EXPECT_EQ(Px(big, 0, 0), (std::vector<int>{30, 20, 10, 99}));
  // Mode 1 weighs by the source's brightness: k = min(255, (20 * 20) >> 1).
  CQuickBitmap dst;
  dst.Create(1, 1);
  dst.Fill(RGB(100, 100, 100), 0);
  big.Create(1, 1);
  big.Fill(RGB(10, 20, 30), 7);
  dst.OverlayAt(big, 0, 0, 1);
  EXPECT_EQ(Px(dst, 0, 0), (std::vector<int>{(30 * 200 + 100 * 55) >> 8, (20 * 200 + 100 * 55) >> 8,
                                             (10 * 200 + 100 * 55) >> 8, 7}));
  CQuickBitmap region;
  region.SetFromRegion(small, 3, 3, 2, 2);
  EXPECT_EQ(Px(region, 2, 2), (std::vector<int>{30, 20, 10, 99}));
  EXPECT_EQ(Px(region, 1, 1), (std::vector<int>{0, 0, 0, 0}));
}

TEST(QuickBitmap, AttachTakesOwnershipAndRefusesNull) {
  CQuickBitmap b;
  b.Create(2, 2);
  auto* buf = static_cast<uint8_t*>(std::malloc(3 * 1 * 4));
  std::memset(buf, 5, 12);
  b.Attach(buf, 3, 1);
  EXPECT_EQ(b.GetData(), buf);
  EXPECT_EQ(b.Width(), 3);
  EXPECT_THROW(b.Attach(nullptr, 3, 1), std::bad_alloc);
  EXPECT_FALSE(b.IsValid());
}

TEST(QuickBitmap, TooLargeRaisesBadAllocAndStaysConsistent) {
  CQuickBitmap b;
  b.Create(4, 4);
  b.SetTag1(9);
  EXPECT_THROW(b.Create(2000000000, 2000000000), std::bad_alloc);
  EXPECT_FALSE(b.IsValid());
  EXPECT_EQ(b.GetData(), nullptr);
  EXPECT_EQ(b.Width(), 0);
  EXPECT_EQ(b.GetTag1(), 9);
  b.Create(3, 3);
  EXPECT_TRUE(b.IsValid());
  EXPECT_THROW(CheckedImageBytes(1LL << 40, 1LL << 40, 4), std::bad_alloc);
  EXPECT_THROW(CheckedImageBytes(-1, 4, 4), std::bad_alloc);
}

// --- pixel operations -----------------------------------------------------

TEST(QuickBitmapPixels, FillCheckerCountsCells) {
  CQuickBitmap b;
  b.Create(8, 1);
  b.FillChecker(2, RGB(255, 255, 255), RGB(0, 0, 0));
  std::string row;
  for (int x = 0; x < 8; ++x) row += MemPx(b, x, 0)[0] ? 'A' : 'B';
  EXPECT_EQ(row, "BBAAABBB");
  b.Fill(RGB(9, 9, 9), 1);
  b.FillChecker(0, RGB(255, 255, 255), 0);
  EXPECT_EQ(MemPx(b, 3, 0)[0], 9);
  // -1 uses width / 8: on a 64-wide image the first band is 8 pixels.
  CQuickBitmap c;
  c.Create(64, 1);
  c.FillChecker(-1, RGB(255, 255, 255), 0);
  EXPECT_EQ(MemPx(c, 7, 0)[0], 0);
  EXPECT_EQ(MemPx(c, 8, 0)[0], 255);
  EXPECT_EQ(MemPx(c, 16, 0)[0], 255);
  EXPECT_EQ(MemPx(c, 17, 0)[0], 0);
  EXPECT_EQ(MemPx(c, 0, 0)[3], 0);  // alpha stays
}

TEST(QuickBitmapPixels, CompositeOverCheckerOnNarrowImageDarkensByTransparency) {
  CQuickBitmap b;
  b.Create(10, 2);
  b.Fill(RGB(200, 200, 200), 128);
  b.CompositeOverChecker();
  EXPECT_EQ(MemPx(b, 0, 0)[0], (200 * 128) >> 8);
  EXPECT_EQ(MemPx(b, 0, 0)[3], 128);
  CQuickBitmap w;
  w.Create(30, 1);  // cells of 2: grey 130 first
  w.CompositeOverChecker();
  EXPECT_EQ(MemPx(w, 0, 0)[0], (130 * 255) >> 8);
  EXPECT_EQ(MemPx(w, 2, 0)[0], (100 * 255) >> 8);
}

TEST(QuickBitmapPixels, LoadersOverChecker) {
  std::vector<uint8_t> bgra(16 * 1 * 4, 0);  // all transparent
  CQuickBitmap b;
  b.SetFromBGRAOverChecker(bgra.data(), 16, 1);
  EXPECT_EQ(MemPx(b, 0, 0)[0], (244 * 255) >> 8);
  EXPECT_EQ(MemPx(b, 8, 0)[0], (204 * 255) >> 8);
  EXPECT_EQ(MemPx(b, 8, 0)[3], 0);
  std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 0, 255, 255};  // top red, bottom blue
  b.SetFromRGBAOverChecker(rgba.data(), 1, 2, 4);
  EXPECT_EQ(std::vector<int>(MemPx(b, 0, 1), MemPx(b, 0, 1) + 4), (std::vector<int>{0, 0, 254, 255}));
  EXPECT_EQ(std::vector<int>(MemPx(b, 0, 0), MemPx(b, 0, 0) + 4), (std::vector<int>{254, 0, 0, 255}));
}

TEST(QuickBitmapPixels, AddNoiseDrawsTwoValuesAPixel) {
  CQuickBitmap b;
  b.Create(5, 4);
  b.Fill(RGB(100, 100, 100), 50);
  crt_srand(7);
  b.AddNoise(0.0f);
  for (int i = 0; i < 5 * 4 * 4; ++i) ASSERT_EQ(b.GetData()[i], i % 4 == 3 ? 50 : 100);
  const int after = crt_rand();
  crt_srand(7);
  for (int i = 0; i < 2 * 5 * 4; ++i) crt_rand();
  EXPECT_EQ(crt_rand(), after);
  b.AddNoise(1000.0f);
  bool changed = false;
  for (int i = 0; i < 5 * 4; ++i) {
    const uint8_t* p = b.GetData() + i * 4;
    EXPECT_EQ(p[0], p[1]);  // grey noise
    EXPECT_EQ(p[1], p[2]);
    changed |= p[0] != 100;
  }
  EXPECT_TRUE(changed);
}

TEST(QuickBitmapPixels, TonesAndTints) {
  CQuickBitmap b;
  b.Create(1, 1);
  b.Fill(RGB(240, 240, 240), 99);
  b.CoolGray();
  EXPECT_EQ(Px(b, 0, 0), (std::vector<int>{255, 247, 242, 0}));
  b.Fill(RGB(30, 60, 90), 9);
  b.GrayTint(RGB(200, 100, 0), 128);
  EXPECT_EQ(Px(b, 0, 0), (std::vector<int>{(0 * 127 + 60 * 128) >> 8, (100 * 127 + 60 * 128) >> 8,
                                           (200 * 127 + 60 * 128) >> 8, 0}));
  b.Fill(RGB(200, 200, 200), 9);
  b.TintAdd(RGB(0, 0, 0), 255, RGB(100, 0, 0));
  EXPECT_EQ(Px(b, 0, 0)[2], 255);
  EXPECT_EQ(Px(b, 0, 0)[1], (200 * 255) >> 8);

  int r = 255, g = 0, bl = 0;
  CQuickBitmap::RGBToYUV(r, g, bl);
  EXPECT_EQ(r, 76);
  EXPECT_EQ(g, 90);
  EXPECT_EQ(bl, 255);
  int y = 128, u = 128, v = 128;
  CQuickBitmap::YUVToRGB(y, u, v);
  EXPECT_EQ(y, 128);
  EXPECT_EQ(u, 127);
  EXPECT_EQ(v, 129);
  b.Fill(RGB(255, 0, 0), 1);
  b.ToYUV();
  EXPECT_EQ(Px(b, 0, 0), (std::vector<int>{255, 90, 76, 1}));
}

TEST(QuickBitmapPixels, DimAndCoolGrayOutsideRect) {
  CQuickBitmap b;
  b.Create(8, 2);
  b.Fill(RGB(100, 100, 100), 255);
  b.DimOutsideRect(2, 5, 0, 2);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(MemPx(b, x, 0)[0], x >= 2 && x <= 5 ? 100 : 50) << x;
  CQuickBitmap c;
  c.Create(5, 5);
  c.Fill(RGB(100, 100, 100), 255);
  c.CoolGrayOutsideRect(1, 1, 2, 2);  // columns and rows 1..3 stay
  EXPECT_EQ(Px(c, 1, 1)[3], 255);
  EXPECT_EQ(Px(c, 3, 3)[3], 255);
  EXPECT_EQ(Px(c, 4, 2), (std::vector<int>{121, 107, 102, 0}));
  EXPECT_EQ(Px(c, 2, 0)[3], 0);
}

TEST(QuickBitmapPixels, RoundMaskOnHundredSquare) {
  CQuickBitmap b;
  b.Create(100, 100);
  b.Fill(RGB(200, 100, 50), 255);
  MemPx(b, 50, 99)[0] = 1;  // a marker in the top row (memory row 99)
  b.MakeRoundMask();
  EXPECT_TRUE(b.HasDiscMark());
  // The top row is now first in memory; red and blue swapped.
  EXPECT_EQ(MemPx(b, 50, 0)[2], 16);  // rim colour there (outside the disc)
  const uint8_t* centre = MemPx(b, 50, 50);
  EXPECT_EQ(std::vector<int>(centre, centre + 4), (std::vector<int>{200, 100, 50, 255}));
  const uint8_t* corner = MemPx(b, 0, 0);
  EXPECT_EQ(std::vector<int>(corner, corner + 4), (std::vector<int>{16, 16, 16, 0}));
  b.DrawFrame();
  EXPECT_FALSE(b.HasDiscMark());

  CQuickBitmap s;
  s.Create(2, 5);
  s.MakeRoundMask();
  for (int row = 0; row < 5; ++row)
    for (int x = 0; x < 2; ++x) EXPECT_EQ(MemPx(s, x, row)[3], row == 2 && x == 1 ? 255 : 0);
}

TEST(QuickBitmapPixels, RoundMaskReversesRows) {
  CQuickBitmap b;
  b.Create(20, 20);
  for (int row = 0; row < 20; ++row)
    for (int x = 0; x < 20; ++x) MemPx(b, x, row)[1] = static_cast<uint8_t>(row * 10);
  b.MakeRoundMask();
  // Column 10 near the centre keeps its green byte; memory row r now holds old row 19 - r.
  EXPECT_EQ(MemPx(b, 10, 8)[1], 110);
  EXPECT_EQ(MemPx(b, 10, 11)[1], 80);
}

TEST(QuickBitmapPixels, DrawFrameOnFiveSquareIsAllRim) {
  CQuickBitmap b;
  b.Create(5, 5);
  b.Fill(RGB(1, 2, 3), 77);
  b.DrawFrame();
  for (int i = 0; i < 25; ++i) {
    const uint8_t* p = b.GetData() + i * 4;
    EXPECT_EQ(p[0], 16);
    EXPECT_EQ(p[2], 16);
    EXPECT_EQ(p[3], 77);
  }
}

TEST(QuickBitmapPixels, ResizeFamily) {
  CQuickBitmap b;
  b.Create(400, 200);
  uint8_t* before = b.GetData();
  b.Resize(400, 200);
  EXPECT_EQ(b.GetData(), before);
  b.SetTag1(4);
  b.SetHighPrecision(true);
  b.SetPixelRGB(0, 0, 10.5, 10.5, 10.5);
  b.Resize(200, 100);
  EXPECT_EQ(b.Width(), 200);
  EXPECT_EQ(b.GetTag1(), 4);
  ASSERT_NE(b.GetFractionData(), nullptr);
  double r, g, bl;
  b.GetPixelRGB(0, 0, r, g, bl);
  EXPECT_GT(r, 0.0);

  CQuickBitmap f;
  f.Create(400, 200);
  f.FitToSize(100);
  EXPECT_EQ(f.Width(), 100);
  EXPECT_EQ(f.Height(), 50);
  f.Create(200, 400);
  f.FitToSize(100);
  EXPECT_EQ(f.Width(), 50);
  EXPECT_EQ(f.Height(), 100);

  CQuickBitmap src, cover;
  src.Create(400, 200);
  for (int row = 0; row < 200; ++row)
    for (int x = 0; x < 400; ++x) MemPx(src, x, row)[0] = x < 200 ? 10 : 250;
  src.SetTag1(8);
  cover.ResizeFromCover(src, 100, 100);
  EXPECT_EQ(cover.Width(), 100);
  EXPECT_EQ(cover.Height(), 100);
  EXPECT_EQ(MemPx(cover, 99, 50)[0], 10);  // left half of the 200-wide cover

  CQuickBitmap rf;
  rf.ResizeFrom(src, 400, 200);
  EXPECT_EQ(rf.GetTag1(), 8);
  rf.ResizeFrom(src, 40, 20);
  EXPECT_EQ(rf.GetTag1(), 8);  // tags are not copied: this image's own stay
  EXPECT_EQ(rf.Width(), 40);

  CQuickBitmap w;
  w.CopyFrom(src);
  w.ResizeToWidth(100);
  EXPECT_EQ(w.Height(), 50);
  EXPECT_EQ(w.GetTag1(), 0);

  CQuickBitmap fit;
  fit.SetFromBGRAFitBox(src.GetData(), 400, 200, 100, 100);
  EXPECT_EQ(fit.Width(), 100);
  EXPECT_EQ(fit.Height(), 50);
  fit.ResizeFromBGRA(src.GetData(), 400, 200, 100, 100);
  EXPECT_EQ(fit.Width(), 200);
  EXPECT_EQ(fit.Height(), 100);
  fit.SetFromBGRAFit(src.GetData(), 400, 200, 80);
  EXPECT_EQ(fit.Width(), 80);
  EXPECT_EQ(fit.Height(), 40);
  std::vector<uint8_t> rgb(40 * 20 * 3, 90);
  fit.SetFromRGBFitBox(rgb.data(), 40, 20, 10, 10);
  EXPECT_EQ(fit.Width(), 10);
  EXPECT_EQ(fit.Height(), 5);
  EXPECT_EQ(MemPx(fit, 3, 3)[0], 90);
  fit.SetFromRGBFitWidth(rgb.data(), 40, 20, 8);
  EXPECT_EQ(fit.Height(), 4);

  CQuickBitmap strip;
  strip.Create(10, 48);
  strip.Fill(RGB(200, 200, 200), 200);
  strip.MakeShadowStrip(50);
  EXPECT_EQ(strip.Height(), 4);
  EXPECT_EQ(std::vector<int>(MemPx(strip, 0, 0), MemPx(strip, 0, 0) + 4), (std::vector<int>{0, 0, 0, 100}));
}

TEST(QuickBitmapPixels, PasteIntoGridCellPlacesAndWraps) {
  CQuickBitmap cell;
  cell.Create(100, 100);
  cell.Fill(RGB(255, 255, 255), 255);
  CQuickBitmap sheet;
  sheet.PasteIntoGridCell(cell, 4, 100, 100, 300, 200, nullptr, RGB(0, 0, 0));
  ASSERT_EQ(sheet.Width(), 300);
  EXPECT_EQ(Px(sheet, 100, 100), (std::vector<int>{255, 255, 255, 0}));
  EXPECT_EQ(Px(sheet, 99, 100)[0], 0);
  CQuickBitmap sheet2;
  sheet2.PasteIntoGridCell(cell, 7, 100, 100, 300, 200, nullptr, 0);
  EXPECT_EQ(Px(sheet2, 100, 0)[0], 255);  // row 0, column 1
  EXPECT_EQ(Px(sheet2, 100, 100)[0], 0);
  // A cell wider than the sheet is refused instead of dividing by zero.
  CQuickBitmap sheet3;
  sheet3.PasteIntoGridCell(cell, 0, 400, 100, 300, 200, nullptr, 0);
  EXPECT_FALSE(sheet3.IsValid());
}

}  // namespace
}  // namespace wyl
