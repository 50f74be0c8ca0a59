// Drawing the 32-bit bitmap, the display bitmap and the image object into an
// off-screen Dc: pixels 1:1 and stretched, bottom-up rows shown upright, red
// and blue in their places, and the states of the draw cache.
#include <gtest/gtest.h>

#include <cstring>

#include "imaging/dib_section2.h"
#include "imaging/is_image_ex.h"
#include "imaging/windows/quick_bitmap_draw.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/dc.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

constexpr Colorref kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kGreen = RGB(0, 255, 0), kBack = RGB(9, 9, 9);

// A 4 x 2 picture whose top row is red and bottom row blue, except a green
// pixel at the top-left corner; rows are stored bottom-up, bytes B, G, R, A.
void FillBottomUp(uint8_t* p, int w, int h) {
  for (int r = 0; r < h; ++r)
    for (int x = 0; x < w; ++x) {
      uint8_t* q = p + (size_t(r) * w + x) * 4;
      const bool top = r == h - 1;
      q[0] = top ? 0 : 255;
      q[1] = 0;
      q[2] = top ? 255 : 0;
      q[3] = 255;
      if (top && x == 0) { q[0] = 0; q[1] = 255; q[2] = 0; }
    }
}

struct Canvas {
  Bitmap bmp{40, 30};
  Dc dc{bmp};
  Canvas() { dc.FillSolidRect({0, 0, 40, 30}, kBack); }
  Colorref At(int x, int y) const { return bmp.GetColor(x, y); }
};

TEST(QuickBitmapDraw, OneToOneAndStretchedAreUpright) {
  CQuickBitmap qb;
  qb.Create(4, 2);
  FillBottomUp(qb.GetData(), 4, 2);
  Canvas c;
  qbdraw::Draw(qb, c.dc, 5, 5);
  EXPECT_EQ(c.At(5, 5), kGreen);
  EXPECT_EQ(c.At(6, 5), kRed);
  EXPECT_EQ(c.At(8, 6), kBlue);
  EXPECT_EQ(c.At(9, 5), kBack);
  // Stretched 4 times (nearest): each source pixel becomes a 4 x 4 block.
  qbdraw::DrawToRect(qb, c.dc, {10, 10, 26, 18});
  EXPECT_EQ(c.At(10, 10), kGreen);
  EXPECT_EQ(c.At(13, 13), kGreen);
  EXPECT_EQ(c.At(14, 13), kRed);
  EXPECT_EQ(c.At(25, 17), kBlue);
  EXPECT_EQ(c.At(25, 13), kRed);
  c.bmp.SavePng(test::ArtefactDir() / "quick_bitmap_draw.png");
}

TEST(QuickBitmapDraw, FittedRectangleAndBottomUpSource) {
  CQuickBitmap qb;
  qb.Create(200, 100);
  Canvas c;
  Rect r{0, 0, 100, 100};
  qbdraw::DrawFitted(qb, c.dc, r);
  EXPECT_EQ(r, Rect(0, 25, 100, 75));
  // StretchDraw takes its source y from the bottom row.
  CQuickBitmap small;
  small.Create(4, 2);
  FillBottomUp(small.GetData(), 4, 2);
  Canvas d;
  qbdraw::StretchDraw(small, d.dc, 0, 0, 4, 1, 0, 0, 4, 1);
  EXPECT_EQ(d.At(0, 0), kBlue);
}

TEST(QuickBitmapDraw, CacheCapturesInsideTheClipAndIsKeyedBySize) {
  CQuickBitmap qb;
  qb.Create(4, 2);
  FillBottomUp(qb.GetData(), 4, 2);
  Canvas c;
  qbdraw::DrawScaled(qb, c.dc, 2, 2, 8, 4);
  EXPECT_FALSE(qbdraw::HasCache(qb));  // off by default
  qbdraw::EnableCache(qb);
  qbdraw::DrawScaled(qb, c.dc, 2, 2, 8, 4);
  ASSERT_TRUE(qbdraw::HasCache(qb));
  EXPECT_TRUE(qbdraw::IsCacheOfSize(qb, 8, 4));
  // The next draw of that size blits the cache, even after the pixels changed.
  std::memset(qb.GetData(), 0, 4 * 2 * 4);
  qbdraw::DrawScaled(qb, c.dc, 20, 20, 8, 4);
  EXPECT_EQ(c.At(20, 20), kGreen);
  EXPECT_EQ(c.At(27, 23), kBlue);
  // Another size drops it, stretches and captures again.
  EXPECT_FALSE(qbdraw::IsCacheOfSize(qb, 9, 4));
  EXPECT_FALSE(qbdraw::HasCache(qb));
  // Flush against the bottom of the clip: drawn, not captured.
  qbdraw::DrawScaled(qb, c.dc, 2, 26, 8, 4);
  EXPECT_FALSE(qbdraw::HasCache(qb));
  // A new tint releases the cache; the same tint keeps it.
  qbdraw::DrawScaled(qb, c.dc, 2, 2, 8, 4);
  ASSERT_TRUE(qbdraw::HasCache(qb));
  qbdraw::SetTint(qb, qb.GetTint());
  EXPECT_TRUE(qbdraw::HasCache(qb));
  qbdraw::SetTint(qb, RGB(1, 2, 3));
  EXPECT_FALSE(qbdraw::HasCache(qb));
}

TEST(QuickBitmapDraw, CaptureFromDcReadsBottomUp) {
  Canvas c;
  c.dc.FillSolidRect({0, 0, 4, 1}, kRed);
  c.dc.FillSolidRect({0, 1, 4, 2}, kBlue);
  CQuickBitmap qb;
  qbdraw::CaptureFromDC(qb, c.dc, 0, 0, 0, 2);
  EXPECT_FALSE(qb.IsValid());
  qbdraw::CaptureFromDC(qb, c.dc, 0, 0, 4, 2);
  ASSERT_TRUE(qb.IsValid());
  const uint8_t* bottom = qb.GetData();          // memory row 0 is the bottom row
  const uint8_t* top = qb.GetData() + 4 * 4;
  EXPECT_EQ(bottom[0], 255);  // blue byte first
  EXPECT_EQ(top[2], 255);     // red third
}

TEST(ImageObjectDraw, DepthsOneToOneAndStretched) {
  CISImageEx im;
  ASSERT_EQ(im.Create(2, 2, 24), 0u);
  uint8_t* p = im.GetPixels();  // top-down, red first
  const uint8_t px[12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
  std::memcpy(p, px, 12);
  Canvas c;
  ASSERT_EQ(im.Draw(c.dc, {1, 1}), 0u);
  EXPECT_EQ(c.At(1, 1), kRed);
  EXPECT_EQ(c.At(2, 1), kGreen);
  EXPECT_EQ(c.At(1, 2), kBlue);
  EXPECT_EQ(c.At(2, 2), RGB(255, 255, 255));
  ASSERT_EQ(im.StretchDraw(c.dc, {10, 10, 14, 14}), 0u);
  EXPECT_EQ(c.At(11, 11), kRed);
  EXPECT_EQ(c.At(13, 11), kGreen);
  EXPECT_EQ(c.At(11, 13), kBlue);
  CISImageEx rgba;
  ASSERT_EQ(im.ConvertToRGBAInto(rgba), 0u);
  EXPECT_EQ(rgba.StretchDraw(c.dc, {0, 0, 4, 4}), kISBadDepth);
  ASSERT_EQ(rgba.Draw(c.dc, {20, 20}), 0u);
  EXPECT_EQ(c.At(20, 21), kBlue);
  // 8 bits through the palette.
  CISImageEx idx;
  ASSERT_EQ(idx.Create(2, 1, 8), 0u);
  idx.SetPaletteColor(3, kBlue);
  idx.GetPixels()[0] = 3;
  idx.GetPixels()[1] = 3;
  ASSERT_EQ(idx.Draw(c.dc, {30, 1}), 0u);
  EXPECT_EQ(c.At(31, 1), kBlue);
  CISImageEx empty;
  EXPECT_EQ(empty.Draw(c.dc, {0, 0}), kISEmpty);
  c.bmp.SavePng(test::ArtefactDir() / "image_object_draw.png");
}

TEST(DIBSection2Draw, EmptyDrawsNothingFilledIsUpright) {
  CDIBSection2 dib;
  Canvas c;
  dib.Draw(c.dc, 0, 0);
  EXPECT_FALSE(dib.StretchDraw(c.dc, 0, 0, 4, 4, 0, 0, 2, 2));
  EXPECT_EQ(c.At(0, 0), kBack);
  dib.Recreate(4, 2);
  FillBottomUp(dib.GetBits(), 4, 2);
  dib.Draw(c.dc, 3, 3);
  EXPECT_EQ(c.At(3, 3), kGreen);
  EXPECT_EQ(c.At(4, 3), kRed);
  EXPECT_EQ(c.At(4, 4), kBlue);
  EXPECT_TRUE(dib.StretchDraw(c.dc, 10, 10, 8, 4, 0, 0, 4, 2));
  EXPECT_EQ(c.At(10, 10), kGreen);
  EXPECT_EQ(c.At(17, 13), kBlue);
  // Alpha 0 shows what is under it.
  for (int i = 0; i < 8; ++i) dib.GetBits()[i * 4 + 3] = 0;
  Canvas d;
  dib.DrawAlpha(d.dc, 0, 0);
  EXPECT_EQ(d.At(0, 0), kBack);
  CDIBSection2 cap;
  cap.CaptureFromDC(c.dc, 10, 10, 8, 4);
  EXPECT_FALSE(cap.IsEmpty());
  EXPECT_EQ(cap.GetBits()[0], 255);  // bottom-left is blue
}

}  // namespace
}  // namespace wyl

namespace wyl {
namespace {

// A 3 x 2 24-bit picture: top row red, green, blue; bottom row white, black, grey.
void SixColours(CISImageEx& im) {
  ASSERT_EQ(im.Create(3, 2, 24), 0u);
  const uint8_t px[18] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 128, 128, 128};
  std::memcpy(im.GetPixels(), px, 18);
}

TEST(ImageObjectBitmap, MadeBitmapKeepsRowsAndChannels) {
  CISImageEx im;
  SixColours(im);
  Bitmap b;
  ASSERT_EQ(im.CreateBitmap(b, nullptr, 0), 0u);
  ASSERT_EQ(b.Width(), 3);
  EXPECT_EQ(b.GetColor(0, 0), kRed);
  EXPECT_EQ(b.GetColor(2, 0), kBlue);
  EXPECT_EQ(b.GetColor(2, 1), RGB(128, 128, 128));
  // And back: the same bytes.
  CISImageEx back;
  ASSERT_EQ(back.CreateFromHBITMAP(&b), 0u);
  ASSERT_EQ(back.m_nBits, 24u);
  EXPECT_EQ(0, std::memcmp(back.GetPixels(), im.GetPixels(), 18));
  EXPECT_EQ(back.CreateFromHBITMAP(nullptr), kISEmpty);
  EXPECT_FALSE(back.HasImage());
  Bitmap none;
  EXPECT_EQ(back.CreateFromHBITMAP(&none), kISEmpty);
}

TEST(ImageObjectBitmap, AlphaDecidesHowMuchBackgroundShows) {
  CISImageEx rgba;
  ASSERT_EQ(rgba.Create(2, 1, 32), 0u);
  const uint8_t px[8] = {0, 0, 255, 255, 0, 0, 255, 0};  // opaque blue, transparent blue
  std::memcpy(rgba.GetPixels(), px, 8);
  Bitmap b(5, 5);
  b.Fill(0xFF123456);
  ASSERT_EQ(rgba.CreateBitmap(b, nullptr, kGreen), 0u);
  ASSERT_EQ(b.Width(), 2);
  EXPECT_EQ(b.GetColor(0, 0), kBlue);
  EXPECT_EQ(b.GetColor(1, 0), kGreen);
  // An empty image leaves the bitmap as it was.
  CISImageEx empty;
  EXPECT_EQ(empty.CreateBitmap(b, nullptr, 0), kISEmpty);
  EXPECT_EQ(b.Width(), 2);
}

TEST(ImageObjectBitmap, GrabbedFromADcIsUpright) {
  CISImageEx im;
  SixColours(im);
  Canvas c;
  ASSERT_EQ(im.Draw(c.dc, {5, 7}), 0u);
  CISImageEx grab;
  grab.CreateFromDC(c.dc, {5, 7, 8, 9});
  ASSERT_TRUE(grab.HasImage());
  EXPECT_EQ(0, std::memcmp(grab.GetPixels(), im.GetPixels(), 18));
  // Stretched twice as large and grabbed back: each pixel a 2 x 2 block.
  ASSERT_EQ(im.StretchDraw(c.dc, {10, 10, 16, 14}), 0u);
  ASSERT_EQ(grab.GrabFromDC(c.dc, {10, 10, 16, 14}), 0u);
  ASSERT_EQ(grab.m_nWidth, 6u);
  const uint8_t* p = grab.GetPixels();
  EXPECT_EQ(p[0], 255);           // top left red
  EXPECT_EQ(p[5 * 3 + 2], 255);   // top right blue
  EXPECT_EQ(p[3 * 18 + 3 * 3 + 1], 0);  // bottom row, second pixel black
  const uint8_t* kept = grab.GetPixels();
  ASSERT_EQ(grab.GrabFromDC(c.dc, {0, 0, 6, 4}), 0u);  // same size: the buffer is kept
  EXPECT_EQ(grab.GetPixels(), kept);
  EXPECT_EQ(p[0], 9);  // the background there
  EXPECT_EQ(grab.GrabFromDC(c.dc, {3, 3, 3, 9}), kISBadSize);
}

}  // namespace
}  // namespace wyl

namespace wyl {
namespace {

// A 3 x 1 display bitmap: white at alpha 255, 0 and 128.
void ThreeAlphas(CDIBSection2& d) {
  d.Recreate(3, 1);
  d.Fill(RGB(255, 255, 255), 255);
  d.GetBits()[4 + 3] = 0;
  d.GetBits()[8 + 3] = 128;
}

TEST(DIBSection2Draw, AlphaOverTheDcByAShift) {
  CDIBSection2 d;
  ThreeAlphas(d);
  Canvas c;  // background 9, 9, 9
  d.DrawAlphaFast(c.dc, 2, 3);
  EXPECT_EQ(c.At(2, 3), RGB(255, 255, 255));
  EXPECT_EQ(c.At(3, 3), kBack);
  const uint8_t half = uint8_t((255 * 128 + 9 * 127) >> 8);
  EXPECT_EQ(c.At(4, 3), RGB(half, half, half));
  d.DrawAlphaAll(c.dc, 2, 5);  // every pixel mixed, also at 255 and 0
  EXPECT_EQ(c.At(2, 5), RGB(254, 254, 254));
  EXPECT_EQ(c.At(3, 5), RGB(8, 8, 8));
  EXPECT_EQ(c.At(4, 5), RGB(half, half, half));
}

TEST(DIBSection2Draw, ComposeOverScreenKeepsItsAlpha) {
  CDIBSection2 src, d;
  ThreeAlphas(src);
  d.Recreate(3, 1);
  d.Fill(RGB(1, 2, 3), 77);
  Canvas c;
  d.ComposeOverScreen(&src, c.dc, 10, 10);
  const uint8_t* p = d.GetBits();
  EXPECT_EQ(p[0], 255);
  EXPECT_EQ(p[4], 9);
  EXPECT_EQ(p[8], (255 * 128 + 9 * 127) >> 8);
  EXPECT_EQ(p[3], 77);
  // A source smaller than the bitmap is refused.
  CDIBSection2 small;
  small.Recreate(2, 1);
  small.Fill(0, 255);
  d.ComposeOverScreen(&small, c.dc, 10, 10);
  EXPECT_EQ(p[0], 255);
}

TEST(DIBSection2Draw, CreateFromBitmapIsBottomUpAndRedLast) {
  Bitmap b(2, 3);
  b.Fill(0xFF0000FF);           // blue
  b.SetPixel(0, 0, 0xFFFF0000);  // red at the top left
  CDIBSection2 d;
  EXPECT_EQ(d.CreateFromHBITMAP(&b), 3);
  ASSERT_EQ(d.GetWidth(), 2);
  const uint8_t* top = d.GetBits() + 2 * 2 * 4;  // storage row 2 is the top
  EXPECT_EQ(top[2], 255);
  EXPECT_EQ(top[0], 0);
  EXPECT_EQ(d.GetBits()[0], 255);  // bottom-left blue
  EXPECT_EQ(d.CreateFromHBITMAP(nullptr), 0);
  Bitmap none;
  EXPECT_EQ(d.CreateFromHBITMAP(&none), 0);
  EXPECT_EQ(d.GetWidth(), 2);  // unchanged
}

TEST(QuickBitmapDraw, TintedCaptureMixesTheColourIntoTheDc) {
  CQuickBitmap b;
  b.Create(4, 4);
  Canvas c;
  qbdraw::CaptureCacheTinted(b, c.dc, 5, 5, 4, 4, RGB(255, 0, 0), 128);  // cache off: nothing
  EXPECT_EQ(c.At(6, 6), kBack);
  EXPECT_FALSE(qbdraw::HasCache(b));
  qbdraw::EnableCache(b);
  qbdraw::CaptureCacheTinted(b, c.dc, 5, 5, 4, 4, RGB(255, 0, 0), 128);
  const uint8_t r = uint8_t((255 * 127 + 9 * 128) >> 8), g = uint8_t((9 * 128) >> 8);
  EXPECT_EQ(c.At(6, 6), RGB(r, g, g));
  EXPECT_EQ(c.At(9, 9), kBack);  // outside the rectangle
  EXPECT_TRUE(qbdraw::IsCacheOfSize(b, 4, 4));
}

}  // namespace
}  // namespace wyl
