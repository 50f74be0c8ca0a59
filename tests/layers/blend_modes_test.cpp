// Blend modes against their worked numbers, HSL modes, BlendPixel, opacity,
// and the parallel row blend of a ten-layer stack against the serial one.
#include <gtest/gtest.h>

#include <cstring>

#include "layers/layer_master.h"
#include "layers/layer_types.h"
#include "platform/core/parallel.h"
#include "tests/layers/layer_fixtures.h"

namespace wyl {
namespace {

struct ChannelCase {
  int mode;
  // base, blend -> P = 1, P = 0 for three pairs (100, 50), (200, 180), (60, 200)
  double r[6];
};

const ChannelCase kCases[] = {
    {0, {50, 50, 180, 180, 200, 200}},
    {1, {19.607843, 19.607843, 141.176471, 141.176471, 47.058824, 47.058824}},
    {2, {130.392157, 130.392157, 238.823529, 238.823529, 212.941176, 212.941176}},
    {3, {39.215686, 39.215686, 222.647059, 222.647059, 94.117647, 94.117647}},
    {4, {50, 50, 180, 180, 60, 60}},
    {5, {100, 100, 200, 200, 200, 200}},
    {6, {69.803922, 69.803922, 211.431373, 211.431373, 77.176471, 77.176471}},
    {7, {39.215686, 39.215686, 222.647059, 222.647059, 170.882353, 170.882353}},
    {8, {50, 50, 20, 20, 140, 140}},
    {9, {124.390244, 82.258065, 255, 255, 255, 255}},
    {10, {0, 0, 177.083333, 159.375, 6.375, 21.25}},
    {11, {150, 150, 255, 255, 255, 255}},
    {12, {0, 0, 125, 125, 5, 5}},
    {13, {0, 0, 255, 255, 204, 65}},
    {14, {0, 0, 255, 255, 137.837838, 138.125}},
    {15, {100, 50, 200, 180, 144, 120}},
    {16, {16.129032, 16.129032, 255, 255, 205.128205, 205.128205}},
    {17, {48.780488, 48.780488, 255, 255, 65.454545, 65.454545}},
    {22, {150, 150, 130, 130, 250, 250}},
    {23, {110.784314, 110.784314, 97.647059, 97.647059, 165.882353, 165.882353}},
    {24, {150, 150, 255, 255, 255, 255}},
    {25, {0, 0, 125, 125, 5, 5}},
    {26, {50, 50, 180, 180, 200, 200}},
};

TEST(BlendModes, ChannelFormulasMatchWorkedTable) {
  const double pairs[3][2] = {{100, 50}, {200, 180}, {60, 200}};
  for (const auto& c : kCases) {
    for (int p = 0; p < 3; ++p) {
      for (int psd = 1; psd >= 0; --psd) {
        const double want = c.r[p * 2 + (psd ? 0 : 1)];
        EXPECT_NEAR(BlendChannel(c.mode, pairs[p][0], pairs[p][1], psd), want, 1e-5)
            << GetBlendModeName(c.mode) << " b=" << pairs[p][0] << " l=" << pairs[p][1] << " P=" << psd;
      }
    }
  }
}

TEST(BlendModes, HslModesTakeTheRightComponents) {
  const struct {
    int mode;
    double r, g, b;
  } cases[] = {{18, 50, 150.000018, 200}, {19, 215, 95, 35}, {20, 35, 155.000021, 215}, {21, 205, 105, 55}};
  for (const auto& c : cases) {
    double r, g, b;
    BlendRGB(c.mode, 1, 200, 100, 50, 40, 160, 220, r, g, b);
    EXPECT_NEAR(r, c.r, 1e-5) << GetBlendModeName(c.mode);
    EXPECT_NEAR(g, c.g, 1e-5) << GetBlendModeName(c.mode);
    EXPECT_NEAR(b, c.b, 1e-5) << GetBlendModeName(c.mode);
  }
}

TEST(BlendModes, NamesAndEdgeRules) {
  EXPECT_STREQ(GetBlendModeName(0), "Normal");
  EXPECT_STREQ(GetBlendModeName(13), "Linear Light");
  EXPECT_STREQ(GetBlendModeName(26), "Mask Layer");
  // Linear Light at l = 128 takes the second branch.
  EXPECT_DOUBLE_EQ(BlendChannel(13, 77, 128, 1), 77);
  // Mode 27 keeps the base in the compositing; BlendPixel gives the blend.
  double r, g, b;
  BlendRGB(27, 1, 10, 20, 30, 40, 50, 60, r, g, b);
  EXPECT_EQ(r, 10);
  BlendPixel(27, 10, 20, 30, 40, 50, 60, r, g, b);
  EXPECT_EQ(r, 40);
  BlendPixel(26, 10, 20, 30, 40, 50, 60, r, g, b);
  EXPECT_EQ(b, 60);
  // BlendPixel uses the older operand roles.
  BlendPixel(9, 100, 100, 100, 50, 50, 50, r, g, b);
  EXPECT_NEAR(r, 82.258065, 1e-5);
}

TEST(BlendModes, ColorDodgeKeepsHundredthsInTheRowBlend) {
  for (int psd = 0; psd <= 1; ++psd) {
    CQuickBitmap base, blend;
    base.SetHighPrecision(true);
    base.Create(1, 1);
    blend.Create(1, 1);
    base.Fill(RGB(100, 100, 100), 255);
    blend.Fill(RGB(50, 50, 50), 255);
    CLayerMaster::BlendLayer(base, blend, 9, 1.0, psd);
    EXPECT_EQ(base.GetData()[2], psd ? 124 : 82);
    EXPECT_EQ(base.GetFractionData()[2], psd ? 39 : 25);
  }
}

TEST(BlendModes, OpacityZeroKeepsAndFullReplaces) {
  CQuickBitmap base, blend;
  test::MakeGradient(base, 8, 6);
  CQuickBitmap keep;
  keep.CopyFrom(base);
  blend.Create(8, 6);
  blend.Fill(RGB(10, 20, 30), 255);
  CLayerMaster::BlendLayer(base, blend, 0, 0.0, 1);
  EXPECT_EQ(0, std::memcmp(base.GetData(), keep.GetData(), 8 * 6 * 4));
  CLayerMaster::BlendLayer(base, blend, 0, 1.0, 1);
  double r = 0, g = 0, b = 0;
  base.GetPixelRGB(3, 2, r, g, b);
  EXPECT_EQ(r, 10);
  EXPECT_EQ(b, 30);
}

// Ten layers over a painting: the parallel row blend (rows shared out among
// the threads) gives the bytes and hundredths of the serial run.
TEST(BlendModes, TenLayerStackParallelEqualsSerial) {
  const int W = 360, H = 240;
  CISImageEx painted;
  test::MakePainted(painted, W, H);
  auto build = [](CLayerMaster& m) {
    m.ResetToDefault();
    const int types[10] = {19, 10, 31, 23, 16, 26, 30, 9, 19, 31};
    const int modes[10] = {1, 2, 3, 6, 9, 13, 14, 18, 21, 23};
    for (int i = 0; i < 10; ++i) {
      CLayer* l = m.AddLayer(types[i]);
      l->m_nBlendMode = modes[i];
      l->m_nOpacity = 40 + 6 * i;
      if (types[i] == 31) l->SetParamValue(0, RGB(30 + 20 * i, 90, 200 - 10 * i));
    }
  };
  CLayerMaster a, b;
  build(a);
  build(b);
  CQuickBitmap da, db;
  da.SetHighPrecision(true);
  db.SetHighPrecision(true);
  da.Create(W, H);
  db.Create(W, H);
  SetParallelThreadLimit(1);
  a.Render(&painted, nullptr, nullptr, da, 1.0, 0);
  SetParallelThreadLimit(0);
  b.Render(&painted, nullptr, nullptr, db, 1.0, 0);
  ASSERT_EQ(0, std::memcmp(da.GetData(), db.GetData(), size_t(W) * H * 4));
  ASSERT_EQ(0, std::memcmp(da.GetFractionData(), db.GetFractionData(), size_t(W) * H * 3));
}

}  // namespace
}  // namespace wyl

namespace wyl {
namespace {

// The row blend against the pixel accessors, for every mode, both flags
// and opacities, on images with hundredths and of different sizes.
TEST(BlendModes, RowBlendMatchesThePixelAccessors) {
  CQuickBitmap base0, blend;
  test::MakeGradient(base0, 37, 23);
  test::MakeGradient(blend, 29, 31);
  for (int x = 0; x < 29; ++x) blend.SetPixelRGB(x, 3, 255, 0, 127.99);
  for (int mode = 0; mode <= 27; ++mode)
    for (int psd = 0; psd <= 1; ++psd)
      for (double op : {1.0, 0.37}) {
        CQuickBitmap fast, ref;
        fast.CopyFrom(base0);
        ref.CopyFrom(base0);
        CLayerMaster::BlendLayer(fast, blend, mode, op, psd, false);
        for (int y = 0; y < 23; ++y)
          for (int x = 0; x < 29; ++x) {
            double br = 0, bg = 0, bb = 0, lr = 0, lg = 0, lb = 0, r = 0, g = 0, b = 0;
            ref.GetPixelRGB(x, y, br, bg, bb);
            blend.GetPixelRGB(x, y, lr, lg, lb);
            BlendRGB(mode, psd, br, bg, bb, lr, lg, lb, r, g, b);
            const double K = op * 255;
            if (K != 255) {
              r = (K * r + (255 - K) * br) / 255;
              g = (K * g + (255 - K) * bg) / 255;
              b = (K * b + (255 - K) * bb) / 255;
            }
            ref.SetPixelRGB(x, y, r, g, b);
          }
        ASSERT_EQ(0, std::memcmp(fast.GetData(), ref.GetData(), 37 * 23 * 4)) << mode << " " << psd << " " << op;
        ASSERT_EQ(0, std::memcmp(fast.GetFractionData(), ref.GetFractionData(), 37 * 23 * 3)) << mode;
      }
}

}  // namespace
}  // namespace wyl
