// Display bitmap operations: masks on the alpha plane, the 3 x 3 filter,
// texture overlay, colour wash, crops, copies, composites, resizing and the
// retouching pixel functions.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "imaging/dib_section2.h"
#include "platform/core/crt_rand.h"

namespace wyl {
namespace {

uint8_t* Px(CDIBSection2& d, int x, int storage_row) {
  return d.GetBits() + (size_t(storage_row) * d.GetWidth() + x) * 4;
}

// A bitmap whose pixel (x, storage row y) is blue x, green y, red x + y, alpha a.
void Ramp(CDIBSection2& d, int w, int h, uint8_t a = 255) {
  d.Recreate(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = Px(d, x, y);
      p[0] = uint8_t(x * 10); p[1] = uint8_t(y * 10); p[2] = uint8_t(x + y); p[3] = a;
    }
}

int CountAlpha(CDIBSection2& d, uint8_t v) {
  int n = 0;
  for (int y = 0; y < d.GetHeight(); ++y)
    for (int x = 0; x < d.GetWidth(); ++x) n += Px(d, x, y)[3] == v;
  return n;
}

TEST(DIBSection2Ops, RectMaskIsOnePixelWiderThanAsked) {
  CDIBSection2 d;
  Ramp(d, 8, 8, 7);
  d.MakeRectMask(4, 4);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool in = x >= 2 && x <= 6 && y >= 2 && y <= 6;
      EXPECT_EQ(Px(d, x, y)[3], in ? 255 : 0) << x << "," << y;
    }
  EXPECT_EQ(Px(d, 0, 0)[0], 0);  // colours untouched
  EXPECT_EQ(Px(d, 3, 0)[0], 30);
}

TEST(DIBSection2Ops, OnePixelMasksSetOnlyTheCentre) {
  for (int disc = 0; disc < 2; ++disc) {
    CDIBSection2 d;
    Ramp(d, 7, 5, 9);
    if (disc) d.MakeDiscMask(1, 1);
    else d.MakeRectMask(1, 1);
    EXPECT_EQ(Px(d, 3, 2)[3], 255);
    EXPECT_EQ(CountAlpha(d, 9), 7 * 5 - 1);
  }
}

TEST(DIBSection2Ops, DiscMaskPassesThroughTheBoxCorners) {
  CDIBSection2 d;
  Ramp(d, 21, 21);
  d.MakeDiscMask(10, 10);  // box from 5, radius^2 = 50 around (10, 10)
  EXPECT_EQ(Px(d, 10, 10)[3], 255);
  EXPECT_EQ(Px(d, 5, 5)[3], 255);    // corner: 25 + 25 = 50
  EXPECT_EQ(Px(d, 10, 17)[3], 255);  // 49: beyond the half size 5, still inside
  EXPECT_EQ(Px(d, 10, 18)[3], 0);
  EXPECT_EQ(Px(d, 4, 4)[3], 0);
}

TEST(DIBSection2Ops, InverseEllipseIsTransparentInside) {
  CDIBSection2 d;
  Ramp(d, 20, 10);
  d.MakeInverseEllipseMask();
  EXPECT_EQ(Px(d, 10, 5)[3], 0);
  EXPECT_EQ(Px(d, 0, 0)[3], 255);
  EXPECT_EQ(Px(d, 19, 9)[3], 255);
  EXPECT_EQ(Px(d, 1, 5)[3], 0);  // on the long axis, inside
}

TEST(DIBSection2Ops, FilterPixelKernels) {
  CDIBSection2 d;
  d.Recreate(3, 3);
  d.Fill(RGB(0, 0, 0), 255);
  const uint8_t vals[9] = {10, 20, 30, 40, 50, 60, 70, 80, 90};
  for (int i = 0; i < 9; ++i) Px(d, i % 3, i / 3)[0] = vals[i];  // blue only
  const uint8_t* px = d.GetBits();
  // Mean of the eight neighbours (400 / 8 = 50) mixed fully in.
  EXPECT_EQ(FilterPixel3x3(&d, px, 3, 3, 1, 1, 100, 0) & 255, 50u);
  // Rank: the sixth smallest of nine.
  EXPECT_EQ(FilterPixel3x3(&d, px, 3, 3, 1, 1, 0, 2) & 255, 60u);
  // At the corner the neighbours clamp to the edge: 10 10 20 / 10 [10] 20 / 40 40 50.
  EXPECT_EQ(FilterPixel3x3(&d, px, 3, 3, 0, 0, 100, 0) & 255, uint32_t((10 + 10 + 20 + 10 + 20 + 40 + 40 + 50) >> 3));
  // Sharpen: centre - (sum8 - 8 centre) * s, clamped.
  const uint8_t sharp[9] = {0, 0, 0, 0, 100, 0, 0, 0, 0};
  EXPECT_EQ(SharpenKernel(sharp, 0.05), 140);
  EXPECT_EQ(SharpenKernel(sharp, 0.5), 255);
  EXPECT_EQ(MeanMixKernel(sharp, 0.0), 100);
  // The result packs red high, blue low.
  Px(d, 1, 1)[2] = 200;
  EXPECT_EQ(FilterPixel3x3(&d, px, 3, 3, 1, 1, 0, 0) >> 16, 200u);
}

TEST(DIBSection2Ops, Filter3x3StrengthRules) {
  CDIBSection2 d, before;
  Ramp(d, 6, 5);
  for (int y = 0; y < 5; ++y) Px(d, 2, y)[0] = 250;
  before.CopyFrom(&d);
  d.Filter3x3(0, 0);
  EXPECT_EQ(0, std::memcmp(d.GetBits(), before.GetBits(), 6 * 5 * 4));
  d.Filter3x3(50, 2);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x)
      for (int k = 0; k < 3; ++k) {
        const uint32_t f = FilterPixel3x3(&before, before.GetBits(), 6, 5, x, y, 50, 2);
        const int fk = int((f >> (8 * k)) & 255);
        EXPECT_EQ(Px(d, x, y)[k], int(Px(before, x, y)[k] * 0.5 + fk * 0.5));
      }
  EXPECT_EQ(Px(d, 0, 0)[3], 255);  // alpha unchanged
}

TEST(DIBSection2Ops, TextureOverlayTilesFromTheTop) {
  CDIBSection2 d;
  d.Recreate(3, 2);
  d.Fill(RGB(100, 100, 100), 255);
  const uint8_t tex[2 * 1 * 3] = {255, 0, 0, 0, 0, 255};  // red, blue; one row
  d.ApplyTexture(tex, 2, 1, 0, 0, 0, 0, 0, 0);             // amount 0: nothing
  EXPECT_EQ(Px(d, 0, 0)[2], 100);
  d.ApplyTexture(tex, 2, 1, 255, 1, 0, 0, 0, 0);  // copies, offset by one column
  EXPECT_EQ(Px(d, 0, 1)[0], 255);                 // top row, column 0 shows texture column 1 (blue)
  EXPECT_EQ(Px(d, 1, 1)[2], 255);
  EXPECT_EQ(Px(d, 2, 0)[0], 255);
  d.Fill(RGB(100, 100, 100), 255);
  d.ApplyTexture(tex, 2, 1, 128, 0, 0, 0, 0, 0);  // mixed: (100 * 127 + 128 * 255) >> 8
  EXPECT_EQ(Px(d, 0, 1)[2], (100 * 127 + 128 * 255) >> 8);
  d.Fill(RGB(100, 100, 100), 255);
  d.ApplyTexture(tex, 2, 1, 255, 0, 0, 1, 1, RGB(0, 200, 0));  // keyed by the texture mean 85
  EXPECT_EQ(Px(d, 0, 1)[1], (100 * 170 + 200 * 85) >> 8);
}

TEST(DIBSection2Ops, ColorizeModes) {
  CDIBSection2 d;
  d.Recreate(2, 2);
  d.Fill(RGB(0, 100, 200), 255);
  EXPECT_EQ(d.Colorize(0, 0, RGB(1, 2, 3), 0), 0u);  // mode 0: nothing
  EXPECT_EQ(Px(d, 0, 0)[0], 200);
  // Mode 2 with a shift of 45: every channel moves towards 255 by 1 - b / 255.
  d.Colorize(45, 51, 0, 2);
  const double t = 51 / 255.0;
  EXPECT_EQ(Px(d, 0, 0)[2], int(std::min(255.0, 255 * (1 - t) + 0 * t)));
  EXPECT_EQ(Px(d, 0, 0)[1], int(255 * (1 - t) + 100 * t));
  // Mode 3 towards the pixel's grey; the return value is the colour washed alike.
  d.Fill(RGB(0, 90, 30), 255);
  const Colorref back = d.Colorize(0, 0, RGB(30, 60, 90), 3);
  EXPECT_EQ(Px(d, 0, 0)[2], 40);
  EXPECT_EQ(back, RGB(60, 60, 60));
  // Mode 1 with b = 255 keeps the picture.
  d.Fill(RGB(7, 8, 9), 255);
  d.Colorize(10, 255, RGB(255, 0, 0), 1);
  EXPECT_EQ(Px(d, 0, 0)[2], 7);
}

TEST(DIBSection2Ops, HsvConversionsFollowTheSectors) {
  int h, s, v;
  ColorToHsv(RGB(128, 128, 128), h, s, v);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(v, 128);
  ColorToHsv(RGB(255, 0, 128), h, s, v);  // red largest, hue negative before + 360
  EXPECT_EQ(h, int(360 + 60.0 * (0 - 128) / 255.0));
  ColorToHsv(RGB(0, 200, 100), h, s, v);
  EXPECT_EQ(h, 150);
  EXPECT_EQ(s, 255);
  EXPECT_EQ(HsvToColor(240, 255, 255), RGB(0, 0, 255));
  EXPECT_EQ(HsvToColor(300, 255, 200), RGB(200, 0, 200));
  EXPECT_EQ(HsvToColor(30, 255, 255), RGB(255, 127, 0));
}

TEST(DIBSection2Ops, CropsAndCopies) {
  CDIBSection2 src, d;
  Ramp(src, 6, 4, 200);
  src.SetTag(77);
  d.CopyRectFrom(&src, Rect(4, 3, 1, 1));  // reversed corners are ordered
  ASSERT_EQ(d.GetWidth(), 3);
  ASSERT_EQ(d.GetHeight(), 2);
  EXPECT_EQ(Px(d, 0, 0)[0], 10);
  EXPECT_EQ(Px(d, 0, 0)[1], 10);
  EXPECT_EQ(d.GetTag(), 77u);
  // Crop to the full size with an offset changes nothing.
  CDIBSection2 c;
  c.CopyFrom(&src);
  c.Crop(2, 1, 6, 4);
  EXPECT_EQ(0, std::memcmp(c.GetBits(), src.GetBits(), 6 * 4 * 4));
  // Crop from the top; positions outside become transparent black.
  c.Crop(4, 3, 3, 2);
  ASSERT_EQ(c.GetWidth(), 3);
  EXPECT_EQ(Px(c, 0, 1)[0], 40);  // top row: picture row 3 = storage row 0
  EXPECT_EQ(Px(c, 0, 1)[1], 0);
  EXPECT_EQ(Px(c, 2, 1)[3], 0);   // column 6 lies outside
  EXPECT_EQ(Px(c, 0, 0)[3], 0);   // picture row 4 lies outside
  // Kept colour 0 shows the alpha as grey: transparent 254, opaque black.
  CDIBSection2 t;
  Ramp(t, 2, 2, 0);
  d.CopyCroppedFrom(&t, 5, 5, 0);
  EXPECT_EQ(Px(d, 0, 0)[0], 254);
  EXPECT_EQ(Px(d, 0, 0)[3], 0);
  d.CopyCroppedFrom(&src, 2, 1, 1);  // the top-left of the picture
  EXPECT_EQ(Px(d, 1, 0)[1], 30);
  EXPECT_EQ(Px(d, 1, 0)[0], 10);
}

TEST(DIBSection2Ops, ZoomBlitAndComposite) {
  CDIBSection2 src, d;
  Ramp(src, 4, 4);
  d.CopyZoomedFrom(&src, 0, 0, 4, 4, 2.0);  // the top-left quarter twice as large
  EXPECT_EQ(Px(d, 0, 3)[1], 30);  // top row from source storage row 3
  EXPECT_EQ(Px(d, 3, 0)[0], 10);  // column 3 / 2, storage row 4 - 3 / 2 - 1
  EXPECT_EQ(Px(d, 3, 0)[1], 10);
  // Blit with blend: half alpha mixes, this bitmap's alpha stays.
  CDIBSection2 small;
  small.Recreate(1, 1);
  small.Fill(RGB(255, 255, 255), 128);
  d.Fill(RGB(0, 0, 0), 17);
  d.BlitFrom(&small, 3, 3, 1);
  EXPECT_EQ(Px(d, 3, 3)[0], 255 * 128 / 255);
  EXPECT_EQ(Px(d, 3, 3)[3], 17);
  d.BlitFrom(&small, 9, 9, 0);  // outside: nothing
  // Composite: inside over this bitmap, outside over mid-grey.
  CDIBSection2 out, patch;
  patch.Recreate(2, 1);
  patch.Fill(RGB(0, 0, 0), 0);
  d.Fill(RGB(50, 60, 70), 255);
  d.CompositeInto(&out, &patch, 3, 0);
  EXPECT_EQ(Px(out, 0, 0)[2], 50);
  EXPECT_EQ(Px(out, 1, 0)[2], 128);
  d.CompositeInto(&out, &patch, 10, 10);  // wholly outside: a plain copy
  EXPECT_EQ(Px(out, 0, 0)[2], 0);
}

TEST(DIBSection2Ops, ResizeRulesAndFlatColour) {
  CDIBSection2 d;
  d.Recreate(8, 6);
  d.Fill(RGB(10, 20, 30), 40);
  uint8_t* before = d.GetBits();
  d.Resize(8, 6);
  d.Resize(0, 3);
  EXPECT_EQ(d.GetBits(), before);
  d.Resize(3, 5);
  ASSERT_EQ(d.GetWidth(), 3);
  ASSERT_EQ(d.GetHeight(), 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 3; ++x) {
      EXPECT_EQ(Px(d, x, y)[0], 30);
      EXPECT_EQ(Px(d, x, y)[3], 40);
    }
}

TEST(DIBSection2Ops, RetouchingPixels) {
  CDIBSection2 d;
  Ramp(d, 20, 20);
  const uint8_t* px = d.GetBits();
  // Outside the band the pixel is returned unchanged.
  const uint32_t own = uint32_t(Px(d, 2, 5)[2]) << 16 | uint32_t(Px(d, 2, 5)[1]) << 8 | Px(d, 2, 5)[0];
  EXPECT_EQ(RepairBandPixel(px, 20, 20, Rect(8, 0, 12, 0), 2, 5), own);
  // Inside a column band the blue ramp (x * 10) is interpolated along the row.
  crt_srand(1);
  const uint32_t in = RepairBandPixel(px, 20, 20, Rect(8, 0, 12, 0), 10, 5);
  EXPECT_NEAR(int(in & 255), 100, 20);
  EXPECT_EQ(int((in >> 8) & 255), 50);  // green is constant along the row
  // The spot's border keeps the pixel, its centre takes the interpolation.
  EXPECT_EQ(HealSpotPixel(px, 20, 20, 10, 10, 7, 7, 9) & 0xFFFF, uint32_t(Px(d, 7, 7)[1]) << 8 | Px(d, 7, 7)[0]);
  EXPECT_EQ(HealSpotPixel(px, 20, 20, 10, 10, 10, 10, 9) & 255, 100u);
  // The line row itself takes the mean interpolated between the rows around it.
  const uint32_t line = HealLinePixel(&d, px, 20, 20, 10, 5, 10, 8);
  EXPECT_EQ(int((line >> 8) & 255), 100);
  EXPECT_EQ(HealLinePixel(&d, px, 20, 20, 10, 5, 2, 8), uint32_t(Px(d, 5, 2)[2]) << 16 | uint32_t(Px(d, 5, 2)[1]) << 8 | Px(d, 5, 2)[0]);
}

}  // namespace
}  // namespace wyl
