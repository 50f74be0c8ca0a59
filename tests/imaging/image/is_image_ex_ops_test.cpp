// The image object's operations: the shared entry tests over every member and
// depth, the result-buffer pattern (a refused layer call keeps the old
// pixels), the filter dispatcher, drawing, seam carving and measuring.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "imaging/is_image_ex.h"
#include "imglib/errors.h"
#include "platform/core/crt_rand.h"
#include "platform/core/parallel.h"

namespace wyl {
namespace {

// A picture of the given depth with varied pixels (a colour palette for 8
// bits unless grey is asked for).
void Make(CISImageEx& im, uint32_t bits, uint32_t w = 24, uint32_t h = 16, bool grey = false) {
  ASSERT_EQ(im.Create(w, h, bits), 0u);
  uint8_t* p = im.GetPixels();
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t i = 0; i < im.GetRowBytes(); ++i) p[size_t(y) * im.GetRowBytes() + i] = uint8_t(i * 37 + y * 11);
  if (bits == 8) {
    if (grey) im.SetGreyPalette();
    else
      for (int i = 0; i < 256; ++i) im.SetPaletteColor(i, uint32_t(i) | uint32_t(255 - i) << 8 | 0x400000);
  }
  if (bits == 1) {
    im.m_nColors = 2;
    im.SetPaletteColor(0, 0);
    im.SetPaletteColor(1, 0xFFFFFF);
  }
}

std::vector<uint8_t> Bytes(const CISImageEx& im) {
  if (!im.HasImage()) return {};
  const uint8_t* p = im.GetPixels();
  return std::vector<uint8_t>(p, p + size_t(im.GetRowBytes()) * im.m_nHeight);
}

uint8_t* Px(const CISImageEx& im, uint32_t x, uint32_t y) {
  return im.GetPixels() + size_t(y) * im.GetRowBytes() + size_t(x) * (im.m_nBits / 8);
}

// Images of each kind the entry tests tell apart.
enum Kind { kEmpty, kOneBit, kColour8, kGrey8, kRGB, kRGBA };
void MakeKind(CISImageEx& im, Kind k) {
  switch (k) {
    case kEmpty: im.Free(); break;
    case kOneBit: Make(im, 1); break;
    case kColour8: Make(im, 8); break;
    case kGrey8: Make(im, 8, 24, 16, true); break;
    case kRGB: Make(im, 24); break;
    case kRGBA: Make(im, 32); break;
  }
}

struct Member {
  const char* name;
  std::function<uint32_t(CISImageEx&)> call;
  // Expected for empty, 1 bit, colour 8, grey 8, then 24 and 32 bits.
  uint32_t expect[4];
  uint32_t rgb = kISOk, rgba = kISOk;
};

const int kKernel[9] = {1, 2, 1, 2, 4, 2, 1, 2, 1};
const uint8_t kTable[256] = {};
const uint8_t* const kTables[4] = {kTable, kTable, kTable, kTable};
const uint32_t kTarget[256] = {1, 0, 0, 0, 5};

std::vector<Member> Members() {
  const uint32_t E = kISEmpty, D = kISBadDepth, O = kISOk;
  return {
      // Class A: 28 for 1 bit, 5 for a colour palette, grey proceeds.
      {"AddNoise", [](CISImageEx& m) { return m.AddNoise(0, 10, 0, 0); }, {E, D, E, O}},
      {"Threshold", [](CISImageEx& m) { return m.Threshold(100, 200); }, {E, D, E, O}},
      {"GaussianBlur", [](CISImageEx& m) { return m.GaussianBlur(1.5); }, {E, D, E, O}},
      {"Blur", [](CISImageEx& m) { return m.Blur(50); }, {E, D, E, O}},
      {"Convolve", [](CISImageEx& m) { return m.Convolve(kKernel, 3); }, {E, D, E, O}},
      {"UnsharpMask", [](CISImageEx& m) { return m.UnsharpMask(2, 0.5, 1.0); }, {E, D, E, O}},
      {"AdaptiveUnsharpMask", [](CISImageEx& m) { return m.AdaptiveUnsharpMask(1, 0.5, 2); }, {E, D, E, O}},
      {"BilateralFilter", [](CISImageEx& m) { return m.BilateralFilter(5, 30, 3.0, 0); }, {E, D, E, O}},
      {"DustAndScratches", [](CISImageEx& m) { return m.DustAndScratches(1, 10); }, {E, D, E, O}},
      {"MotionBlur", [](CISImageEx& m) { return m.MotionBlur(30, 5); }, {E, D, E, O}},
      {"RadialBlur", [](CISImageEx& m) { return m.RadialBlur(20, 8, {5, 5}); }, {E, D, E, O}},
      {"ZoomBlur", [](CISImageEx& m) { return m.ZoomBlur(0.3, {5, 5}); }, {E, D, E, O}},
      // Class B: 5 for every other depth or palette.
      {"AdjustGamma", [](CISImageEx& m) { return m.AdjustGamma(1.8); }, {E, E, E, O}},
      {"AdjustBrightnessContrast", [](CISImageEx& m) { return m.AdjustBrightnessContrast(0.1, 0.2, 0, 0, 0); },
       {E, E, E, O}},
      {"EqualizeHistogram", [](CISImageEx& m) { return m.EqualizeHistogram(0, 0); }, {E, E, E, O}},
      {"StretchHistogram", [](CISImageEx& m) { return m.StretchHistogram(0.01, 0.01, 0, 0); }, {E, E, E, O}},
      // Class C: 24 and 32 bits, 5 otherwise.
      {"AdjustTint", [](CISImageEx& m) { return m.AdjustTint(10); }, {E, E, E, E}},
      {"AdjustColorBalance", [](CISImageEx& m) { return m.AdjustColorBalance(10, 0, 0, 0, 5, 0, 0, 0, -5, 1); },
       {E, E, E, E}},
      {"ApplyLUTs", [](CISImageEx& m) { return m.ApplyLUTs(kTables); }, {E, E, E, E}},
      {"Posterize", [](CISImageEx& m) { return m.Posterize(); }, {E, E, E, E}},
      {"Solarize", [](CISImageEx& m) { return m.Solarize(); }, {E, E, E, E}},
      {"EqualizeBrightness", [](CISImageEx& m) { return m.EqualizeBrightness(0, 0); }, {E, E, E, E}},
      {"Gauzy", [](CISImageEx& m) { return m.Gauzy(2, 0.5, 0.2, 0); }, {E, E, E, E}},
      {"ContrastMask", [](CISImageEx& m) { return m.ContrastMask(0.5, 4); }, {E, E, E, E}},
      // Class D: 24 and 32 bits, 28 otherwise.
      {"AdjustSaturation", [](CISImageEx& m) { return m.AdjustSaturation(1.5, 0); }, {E, D, D, D}},
      {"Vibrance", [](CISImageEx& m) { return m.AdjustSaturation(1.5, 1); }, {E, D, D, D}},
      {"FloodFill", [](CISImageEx& m) { return m.FloodFill({1, 1}, 0xFF, 100); }, {E, D, D, D}},
      // Class E: grey proceeds, 28 for any other palette or depth.
      {"Sharpen", [](CISImageEx& m) { return m.Sharpen(50); }, {E, D, D, O}},
      // Members with rules of their own.
      {"Despeckle", [](CISImageEx& m) { return m.Despeckle(); }, {E, D, D, O}},
      {"Mosaic", [](CISImageEx& m) { return m.Mosaic(4); }, {E, E, O, O}},
      {"FilterMean", [](CISImageEx& m) { return m.Filter(0, 3, 0); }, {E, D, E, O}},
      {"FilterMedian", [](CISImageEx& m) { return m.Filter(7, 3, 0); }, {E, O, E, O}},
      {"SpecifyHistogram", [](CISImageEx& m) { return m.SpecifyHistogram(kTarget); }, {E, E, E, O}},
      {"Duotone", [](CISImageEx& m) { return m.Duotone(0x3060C0); }, {E, E, E, E}},
      {"Halftone", [](CISImageEx& m) { return m.Halftone(4, 0); }, {E, E, E, E}},
      {"StretchBrightness", [](CISImageEx& m) { return m.StretchBrightness(0.01, 0.01, 0, 1, 1); }, {E, E, E, E}},
      {"DropShadow", [](CISImageEx& m) { return m.DropShadow(3, 2, 2, 0, 60, 0, 0); }, {E, E, E, E}},
      // 24 bits only, or 32 bits only.
      {"AutoBrightness", [](CISImageEx& m) { return m.AutoBrightness(128, 50, 0); }, {E, E, E, E}, O, E},
      {"Crackle", [](CISImageEx& m) { return m.Crackle(8, 100, 0); }, {E, E, E, E}, O, E},
      {"InnerGlow", [](CISImageEx& m) { return m.InnerGlow(4, 0.8, 0xFFFF); }, {E, E, E, E}, E, O},
      {"OuterGlow", [](CISImageEx& m) { return m.OuterGlow(4, 0.8, 0xFFFF); }, {E, E, E, E}, E, O},
  };
}

TEST(ISImageExOps, EntryTestsRefuseBeforeAnythingChanges) {
  for (const Member& m : Members())
    for (Kind k : {kEmpty, kOneBit, kColour8, kGrey8, kRGB, kRGBA}) {
      SCOPED_TRACE(std::string(m.name) + " kind " + std::to_string(int(k)));
      CISImageEx im;
      MakeKind(im, k);
      const std::vector<uint8_t> before = Bytes(im);
      const uint32_t bits = im.m_nBits;
      const uint32_t expect = k < kRGB ? m.expect[k] : k == kRGB ? m.rgb : m.rgba;
      EXPECT_EQ(m.call(im), expect);
      if (expect != kISOk) {
        EXPECT_EQ(Bytes(im), before);
        EXPECT_EQ(im.m_nBits, bits);
      } else {
        EXPECT_TRUE(im.HasImage());
        EXPECT_EQ(im.m_nBits, bits);
      }
    }
}

// A layer call that refuses its arguments reports the layer's error, and the
// result buffer does not replace the pixels.
TEST(ISImageExOps, FailedLayerCallKeepsOldPixels) {
  const std::vector<std::pair<const char*, std::function<uint32_t(CISImageEx&)>>> failing = {
      {"GaussianBlur(-1)", [](CISImageEx& m) { return m.GaussianBlur(-1); }},
      {"Filter median size 0", [](CISImageEx& m) { return m.Filter(7, 0, 0); }},
      {"Filter mean size 0", [](CISImageEx& m) { return m.Filter(0, 0, 0); }},
      {"MotionBlur NaN", [](CISImageEx& m) { return m.MotionBlur(std::nan(""), 3); }},
      {"BilateralFilter diameter 0", [](CISImageEx& m) { return m.BilateralFilter(0, 10, 2, 0); }},
      {"AdjustGamma 0", [](CISImageEx& m) { return m.AdjustGamma(0); }},
      {"Convolve size 300", [](CISImageEx& m) { return m.Convolve(std::vector<int32_t>(90000, 1).data(), 300); }},
      {"Halftone cell 1", [](CISImageEx& m) { return m.Halftone(1, 0); }},
      {"Crackle cell 2", [](CISImageEx& m) { return m.Crackle(2, 50, 0); }},
      {"DropShadow radius -1", [](CISImageEx& m) { return m.DropShadow(2, 2, -1, 0, 50, 0, 0); }},
      {"AutoBrightness target 0", [](CISImageEx& m) { return m.AutoBrightness(0, 50, 0); }},
      {"SpecifyHistogram empty target", [](CISImageEx& m) {
         static const uint32_t none[256] = {};
         return m.SpecifyHistogram(none);
       }},
  };
  for (const auto& [name, call] : failing) {
    SCOPED_TRACE(name);
    CISImageEx im;
    Make(im, 24);
    const uint8_t* buffer = im.GetPixels();
    const std::vector<uint8_t> before = Bytes(im);
    EXPECT_EQ(call(im), uint32_t(img::kErrBadParam));
    EXPECT_EQ(im.GetPixels(), buffer);
    EXPECT_EQ(Bytes(im), before);
  }
}

TEST(ISImageExOps, ResultReplacesThePixelsAndKeepsTheKind) {
  CISImageEx im;
  Make(im, 8, 30, 20, true);
  im.m_nType = 11;
  im.m_dFileResX = 72;
  const uint8_t* old = im.GetPixels();
  EXPECT_EQ(im.Sharpen(50), 0u);
  EXPECT_NE(im.GetPixels(), old);  // the result's buffer, not a copy into the old one
  EXPECT_TRUE(im.IsGreyRamp());
  EXPECT_EQ(im.m_nType, 11);
  EXPECT_EQ(im.m_dFileResX, 72);
  EXPECT_EQ(im.m_nWidth, 30u);
}

TEST(ISImageExOps, GaussianBlurKeepsFlatAreasAndIsSymmetric) {
  CISImageEx im;
  ASSERT_EQ(im.Create(41, 31, 32), 0u);
  uint8_t* p = im.GetPixels();
  for (uint32_t i = 0; i < 41 * 31; ++i) { p[i * 4] = 100; p[i * 4 + 1] = 0; p[i * 4 + 2] = 200; p[i * 4 + 3] = 77; }
  Px(im, 20, 15)[1] = 255;
  ASSERT_EQ(im.GaussianBlur(2.0), 0u);
  EXPECT_EQ(Px(im, 0, 0)[0], 100);
  EXPECT_EQ(Px(im, 40, 30)[2], 200);
  EXPECT_EQ(Px(im, 20, 15)[3], 77);  // alpha is carried over
  EXPECT_GT(Px(im, 20, 15)[1], Px(im, 22, 15)[1]);
  EXPECT_EQ(Px(im, 18, 15)[1], Px(im, 22, 15)[1]);
  EXPECT_EQ(Px(im, 20, 13)[1], Px(im, 20, 17)[1]);
  EXPECT_EQ(Px(im, 18, 15)[1], Px(im, 20, 13)[1]);
}

TEST(ISImageExOps, GaussianBlurParallelEqualsSerial) {
  CISImageEx a, b;
  Make(a, 24, 301, 257);
  ASSERT_EQ(b.Copy(a), 0u);
  const int limit = GetParallelThreadLimit();
  SetParallelThreadLimit(1);
  ASSERT_EQ(a.GaussianBlur(3.3), 0u);
  SetParallelThreadLimit(0);
  ASSERT_EQ(b.GaussianBlur(3.3), 0u);
  SetParallelThreadLimit(limit);
  EXPECT_EQ(Bytes(a), Bytes(b));
}

TEST(ISImageExOps, FilterDispatcher) {
  CISImageEx src;
  Make(src, 24, 20, 12);
  auto filtered = [&](int type, int size, double p) {
    CISImageEx im;
    im.Copy(src);
    EXPECT_EQ(im.Filter(type, size, p), 0u);
    return Bytes(im);
  };
  auto layer = [&](int lib_type, int param) {
    CISImageEx r;
    r.CreateLike(src);
    img::ConstView s{src.GetPixels(), 20, 12, 3, int32_t(src.GetRowBytes())};
    img::ImageView d{r.GetPixels(), 20, 12, 3, int32_t(r.GetRowBytes())};
    EXPECT_TRUE(img::FilterImage(s, d, 3, lib_type, param, 7));
    return Bytes(r);
  };
  // The rank is truncated toward zero.
  EXPECT_EQ(filtered(3, 3, 2.9), layer(3, 2));
  EXPECT_EQ(filtered(3, 3, -2.9), layer(3, -2));
  EXPECT_NE(filtered(3, 3, 2.9), layer(3, 3));
  // Types 5 and 6 ask for the layer's filters 6 and 7.
  EXPECT_EQ(filtered(5, 3, 0), layer(6, 0));
  EXPECT_EQ(filtered(6, 3, 0), layer(7, 0));
  EXPECT_NE(filtered(5, 3, 0), layer(5, 0));
  // Minimum and maximum order the result.
  const auto mn = filtered(1, 3, 0), mx = filtered(2, 3, 0), org = Bytes(src);
  for (size_t i = 0; i < org.size(); ++i) ASSERT_TRUE(mn[i] <= org[i] && org[i] <= mx[i]);
  // A type outside the table keeps the pixels.
  CISImageEx im;
  im.Copy(src);
  EXPECT_EQ(im.Filter(9, 3, 0), kISEmpty);
  EXPECT_EQ(Bytes(im), org);
  // 1 bit: only the median.
  CISImageEx one;
  Make(one, 1);
  EXPECT_EQ(one.Filter(0, 3, 0), kISBadDepth);
  EXPECT_EQ(one.Filter(7, 3, 0), 0u);
}

TEST(ISImageExOps, MedianRemovesSaltAndDespeckleKeepsEdges) {
  CISImageEx im;
  ASSERT_EQ(im.Create(16, 16, 24), 0u);
  std::memset(im.GetPixels(), 90, 16 * 16 * 3);
  for (uint32_t y = 0; y < 16; ++y)
    for (uint32_t x = 8; x < 16; ++x) std::memset(Px(im, x, y), 200, 3);
  std::memset(Px(im, 3, 3), 255, 3);
  CISImageEx med;
  med.Copy(im);
  ASSERT_EQ(med.Filter(7, 3, 0), 0u);
  EXPECT_EQ(Px(med, 3, 3)[0], 90);
  EXPECT_EQ(Px(med, 7, 5)[0], 90);
  EXPECT_EQ(Px(med, 8, 5)[0], 200);
  ASSERT_EQ(im.Despeckle(), 0u);
  EXPECT_EQ(Px(im, 3, 3)[0], 90);
  EXPECT_EQ(Px(im, 8, 5)[0], 200);
}

TEST(ISImageExOps, PaintRectSolidOrTransparent) {
  CISImageEx im;
  ASSERT_EQ(im.Create(10, 10, 24), 0u);
  std::memset(im.GetPixels(), 0, 300);
  ASSERT_EQ(im.PaintRect({2, 2, 4, 4}, 0x0000FF, 1.0), 0u);
  EXPECT_EQ(Px(im, 4, 4)[0], 255);  // right and bottom inside
  EXPECT_EQ(Px(im, 5, 4)[0], 0);
  ASSERT_EQ(im.PaintRect({6, 6, 8, 8}, 0x0000FF, 0.999), 0u);
  EXPECT_EQ(Px(im, 7, 7)[0], 255 * 999 / 1000 + 1);  // 254.745 rounds to 255
  ASSERT_EQ(im.PaintRect({0, 8, 1, 9}, 0x0000FF, 0.5), 0u);
  EXPECT_EQ(Px(im, 0, 9)[0], 128);
  CISImageEx grey;
  Make(grey, 8, 10, 10, true);
  ASSERT_EQ(grey.PaintRect({0, 0, 9, 9}, 77, 0.1), 0u);  // an index: the opacity plays no part
  EXPECT_EQ(Px(grey, 5, 5)[0], 77);
}

TEST(ISImageExOps, DrawLineThinAndThick) {
  auto count_rows = [](uint32_t width) {
    CISImageEx im;
    im.Create(20, 20, 24);
    std::memset(im.GetPixels(), 0, 1200);
    EXPECT_EQ(im.DrawLine({2, 10}, {17, 10}, 0xFFFFFF, 1.0, 0, width, 0, 0), 0u);
    int rows = 0;
    for (uint32_t y = 0; y < 20; ++y) rows += Px(im, 10, y)[0] ? 1 : 0;
    return rows;
  };
  EXPECT_EQ(count_rows(0), 1);
  EXPECT_EQ(count_rows(1), 1);
  EXPECT_EQ(count_rows(2), 2);
  EXPECT_EQ(count_rows(5), 5);
  CISImageEx one;
  ASSERT_EQ(one.Create(16, 4, 1), 0u);
  std::memset(one.GetPixels(), 0, one.GetRowBytes() * 4);
  ASSERT_EQ(one.DrawLine({0, 1}, {15, 1}, 1, 1.0, 0, 1, 0, 0), 0u);
  EXPECT_EQ(one.GetPixels()[one.GetRowBytes()], 0xFF);
  EXPECT_EQ(one.GetPixels()[0], 0);
}

TEST(ISImageExOps, EllipsePolygonAndFloodFill) {
  CISImageEx im;
  ASSERT_EQ(im.Create(40, 40, 24), 0u);
  std::memset(im.GetPixels(), 0, 40 * 40 * 3);
  ASSERT_EQ(im.DrawEllipse({20, 20}, 10, 5, 0x00FF00, 1, 1.0, 0), 0u);
  EXPECT_EQ(Px(im, 20, 20)[1], 255);
  EXPECT_EQ(Px(im, 29, 20)[1], 255);
  EXPECT_EQ(Px(im, 20, 26)[1], 0);
  ASSERT_EQ(im.FillPolygon(0xFF0000, 1.0, {{0, 0}, {10, 0}, {0, 10}}, 0), 0u);
  EXPECT_EQ(Px(im, 1, 1)[2], 255);
  EXPECT_EQ(Px(im, 8, 8)[2], 0);
  EXPECT_EQ(im.FillPolygon(0xFF0000, 1.0, {{0, 0}, {10, 0}}, 0), uint32_t(img::kErrBadParam));
  ASSERT_EQ(im.FloodFill({39, 39}, 0x0000FF, 0), 0u);
  EXPECT_EQ(Px(im, 39, 0)[0], 255);
  EXPECT_EQ(Px(im, 20, 20)[0], 0);  // inside the ellipse: another region
}

TEST(ISImageExOps, AddNoiseOfUnknownTypeChangesNothing) {
  CISImageEx im;
  Make(im, 24);
  const auto before = Bytes(im);
  EXPECT_EQ(im.AddNoise(4, 50, 0, 0), 0u);
  EXPECT_EQ(Bytes(im), before);
  crt_srand(1);
  EXPECT_EQ(im.AddNoise(1, 20, 0, 0), 0u);
  EXPECT_NE(Bytes(im), before);
}

TEST(ISImageExOps, SeamCarveWritesOnlyTheOutput) {
  CISImageEx im, out, none;
  ASSERT_EQ(im.Create(30, 10, 24), 0u);
  std::memset(im.GetPixels(), 128, 900);
  for (uint32_t y = 0; y < 10; ++y) std::memset(Px(im, 20, y), 0, 3);  // a dark line with edges
  const auto before = Bytes(im);
  EXPECT_EQ(im.SeamCarve(-30, none, out, 1000), kISEmpty);
  ASSERT_EQ(im.SeamCarve(-10, none, out, 1000), 0u);
  EXPECT_EQ(out.m_nWidth, 20u);
  EXPECT_EQ(Bytes(im), before);
  for (uint32_t y = 0; y < 10; ++y) {  // the line survives in every row
    int dark = 0;
    for (uint32_t x = 0; x < 20; ++x) dark += Px(out, x, y)[0] == 0;
    EXPECT_EQ(dark, 1);
  }
  ASSERT_EQ(im.SeamCarve(200, none, out, 1000), 0u);
  EXPECT_EQ(out.m_nWidth, 230u);
  CISImageEx grey;
  Make(grey, 8, 10, 10, true);
  EXPECT_EQ(grey.SeamCarve(5, none, out, 1000), kISBadDepth);
  CISImageEx small_mask;
  Make(small_mask, 8, 5, 5, true);
  EXPECT_EQ(im.SeamCarve(5, small_mask, out, 1000), kISEmpty);
}

TEST(ISImageExOps, BytewiseLogicNeedsTheSameFormat) {
  CISImageEx a, b, c;
  Make(a, 24, 8, 8);
  Make(b, 32, 6, 8);  // 24 bytes a row as well
  EXPECT_EQ(a.IntersectWith(b), kISEmpty);
  Make(c, 24, 8, 8);
  for (size_t i = 0; i < 192; ++i) c.GetPixels()[i] = 0x0F;
  const auto av = Bytes(a);
  ASSERT_EQ(a.IntersectWith(c), 0u);
  for (size_t i = 0; i < 192; ++i) ASSERT_EQ(a.GetPixels()[i], av[i] & 0x0F);
  ASSERT_EQ(a.XorWith(a), 0u);
  for (size_t i = 0; i < 192; ++i) ASSERT_EQ(a.GetPixels()[i], 0);
}

TEST(ISImageExOps, LookupTablesAndHistograms) {
  CISImageEx grey;
  Make(grey, 8, 8, 8, true);
  EXPECT_EQ(grey.ApplyLUTs(kTables), kISEmpty);
  CISImageEx rgb;
  Make(rgb, 24, 8, 8);
  EXPECT_EQ(rgb.ApplyLUTs(nullptr), kISEmpty);
  ASSERT_EQ(rgb.ApplyLUTs(kTables), 0u);
  for (uint8_t v : Bytes(rgb)) ASSERT_EQ(v, 0);
  uint32_t hist[256];
  ASSERT_EQ(rgb.GetBrightnessHistogram(hist), 0u);
  EXPECT_EQ(hist[0], 64u);
  // The stretched table needs no pixels.
  CISImageEx empty;
  int32_t counts[256] = {};
  counts[50] = 10;
  counts[150] = 10;
  uint8_t table[256];
  ASSERT_EQ(empty.GetStretchedHistogramLUT(counts, table, 0.0, 0.0, 0, 0), 0u);
  EXPECT_EQ(table[50], 0);
  EXPECT_EQ(table[150], 255);
  EXPECT_EQ(table[100], 128);
  // Counts whose sum passes 2^31 are summed without wrapping.
  for (int& c : counts) c = 0x7FFFFFFF / 64;
  EXPECT_EQ(empty.GetStretchedHistogramLUT(counts, table, 0.1, 0.1, 0, 0), 0u);
  uint64_t ones[2];
  CISImageEx one;
  ASSERT_EQ(one.Create(9, 2, 1), 0u);
  std::memset(one.GetPixels(), 0xFF, 4);
  ASSERT_EQ(one.GetOneBitHistogram(ones), 0u);
  EXPECT_EQ(ones[1], 18u);
}

TEST(ISImageExOps, PerlinNoiseRemakesTheImage) {
  CISImageEx im;
  Make(im, 32);
  ASSERT_EQ(im.CreatePerlinNoise(64, 32, 0.5), 0u);
  EXPECT_EQ(im.m_nBits, 8u);
  EXPECT_EQ(im.m_nWidth, 64u);
  EXPECT_TRUE(im.IsGreyRamp());
  const auto v = Bytes(im);
  EXPECT_NE(*std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()));
  CISImageEx empty;
  EXPECT_EQ(empty.CreatePerlinNoise(8, 8, 0), 0u);
}

TEST(ISImageExOps, InpaintFillsTheMaskedHole) {
  CISImageEx im, mask;
  ASSERT_EQ(im.Create(32, 32, 24), 0u);
  std::memset(im.GetPixels(), 60, 32 * 32 * 3);
  ASSERT_EQ(mask.Create(32, 32, 8), 0u);
  mask.SetGreyPalette();
  std::memset(mask.GetPixels(), 0, 32 * 32);
  for (uint32_t y = 12; y < 20; ++y)
    for (uint32_t x = 12; x < 20; ++x) {
      std::memset(Px(im, x, y), 255, 3);
      mask.GetPixels()[y * 32 + x] = 255;
    }
  ASSERT_EQ(im.Inpaint(mask, 3, 1, 0), 0u);
  EXPECT_NEAR(Px(im, 15, 15)[0], 60, 3);
  CISImageEx small;
  Make(small, 8, 8, 8, true);
  EXPECT_EQ(im.Inpaint(small, 3, 0, 0), kISEmpty);
}

}  // namespace
}  // namespace wyl
