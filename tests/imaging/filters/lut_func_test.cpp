// CLUTfunc: the worked numbers of the tone builders, appliers, histograms and
// the 0..255-scale colour conversions.

#include "imaging/lut_func.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace wyl {
namespace {

TEST(LUTfunc, LevelsWorkedNumbersAndIdentityGuard) {
  CLUTfunc lut;
  lut.SetBrightnessContrast(0, -127);  // red all 128
  lut.SetLevelsRed(0, 255, 0, 255, 1.0);
  EXPECT_EQ(lut.Red()[0], 128u);  // left as it was
  lut.SetLevelsRed(50, 200, 0, 255, 1.0);
  EXPECT_EQ(lut.Red()[0], 0u);
  EXPECT_EQ(lut.Red()[50], 0u);
  EXPECT_EQ(lut.Red()[125], 128u);
  EXPECT_EQ(lut.Red()[200], 255u);
  EXPECT_EQ(lut.Red()[255], 255u);
  lut.SetLevelsGreen(0, 255, 200, 50, 1.0);
  EXPECT_EQ(lut.Green()[0], 200u);
  EXPECT_EQ(lut.Green()[255], 50u);
  EXPECT_GT(lut.Green()[10], lut.Green()[250]);
  // The engine's reciprocal gives entries at most one level apart.
  CLUTfunc engine(true);
  for (int g = 0; g < 5; ++g) {
    const double gamma = 0.5 + g * 0.4;
    lut.SetLevelsBlue(13, 240, 5, 250, gamma);
    engine.SetLevelsBlue(13, 240, 5, 250, gamma);
    for (int i = 0; i < 256; ++i)
      EXPECT_LE(std::abs(static_cast<int>(lut.Blue()[i]) - static_cast<int>(engine.Blue()[i])), 1);
  }
}

TEST(LUTfunc, BrightnessContrast) {
  CLUTfunc lut;
  lut.SetBrightnessContrast(0, 0);
  for (uint32_t i = 0; i < 256; ++i) EXPECT_EQ(lut.Red()[i], i);
  lut.SetBrightnessContrast(0, -127);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(lut.Red()[i], 128u);
  lut.SetBrightnessContrast(0, 127);  // exponent 10: a steep S-curve
  EXPECT_EQ(lut.Red()[0], 0u);
  EXPECT_EQ(lut.Red()[64], 0u);
  EXPECT_EQ(lut.Red()[255], 255u);
  EXPECT_EQ(lut.Red()[200], 255u);
  for (uint32_t i = 0; i < 256; ++i) EXPECT_EQ(lut.Green()[i], i);  // untouched
}

TEST(LUTfunc, GammaBendAndSplitTone) {
  CLUTfunc lut;
  lut.SetGammaCurves(1.0, 2.0, 0.5);
  for (uint32_t i = 0; i < 256; ++i) EXPECT_EQ(lut.Red()[i], i);
  EXPECT_EQ(lut.Green()[128], static_cast<uint32_t>((1 - (1 - 128 / 255.0) * (1 - 128 / 255.0)) * 255 + 0.5));
  EXPECT_EQ(lut.Blue()[64], static_cast<uint32_t>((64 / 255.0) * (64 / 255.0) * 255 + 0.5));
  lut.ResetIdentity();
  lut.BendTables(0);
  EXPECT_EQ(lut.Red()[100], 100u);
  lut.BendTables(2);  // full first bend: 255 - (255 - v)^2 / 255
  EXPECT_EQ(lut.Red()[100], static_cast<uint32_t>(255 - 155 * 155 / 255));
  lut.ResetIdentity();
  lut.BendTables(-2);
  EXPECT_EQ(lut.Red()[100], static_cast<uint32_t>(100 * 100 / 255));
  lut.SetSplitTone(0, 0, 0, 0, 0, 0);
  for (int i = 0; i < 256; ++i) EXPECT_NEAR(static_cast<int>(lut.Red()[i]), i, 1);
}

TEST(LUTfunc, AppliersKeepTheFourthByte) {
  CLUTfunc lut;
  for (int i = 0; i < 256; ++i) {
    lut.Red()[i] = 255 - i;
    lut.Green()[i] = i / 2;
    lut.Blue()[i] = 7;
  }
  std::vector<uint8_t> bgra = {10, 20, 30, 40};
  lut.ApplyBGRA(bgra.data(), 1, 1);
  EXPECT_EQ(bgra, (std::vector<uint8_t>{7, 10, 225, 40}));
  std::vector<uint8_t> rgba = {10, 20, 30, 41};
  lut.ApplyRGBA(rgba.data(), 1, 1);
  EXPECT_EQ(rgba, (std::vector<uint8_t>{245, 10, 7, 41}));
  std::vector<uint8_t> rgb = {10, 20, 30};
  lut.ApplyMasterRGB(rgb.data(), 1, 1);
  EXPECT_EQ(rgb, (std::vector<uint8_t>{245, 235, 225}));
  lut.ApplyBlueRGB(rgb.data(), 1, 1);
  EXPECT_EQ(rgb, (std::vector<uint8_t>{245, 235, 7}));
  lut.ApplyRGB(nullptr, 1, 1);
}

TEST(LUTfunc, HistogramsAndBlackWhitePoints) {
  CLUTfunc lut;
  std::vector<uint8_t> rgb(5 * 5 * 3, 0);
  for (size_t i = 0; i < rgb.size(); i += 3) {
    rgb[i] = 90;
    rgb[i + 1] = 30;
    rgb[i + 2] = 60;
  }
  lut.ComputeHistogramRGB(rgb.data(), 5, 5);
  EXPECT_EQ(lut.Red()[90], 4u);
  uint32_t extra = 0;
  for (int i = 0; i < 256; ++i) extra += lut.Extra()[i];
  EXPECT_EQ(extra, 8u);
  EXPECT_EQ(lut.Extra()[90], 4u);
  EXPECT_EQ(lut.Extra()[60], 4u);
  std::vector<uint8_t> bgra(4 * 3 * 4, 50);
  lut.ComputeHistogram(bgra.data(), 4, 3, 4, 2);
  EXPECT_EQ(lut.Red()[50], 4u);
  lut.ComputeHistogram(nullptr, 4, 3, 4, 1);
  EXPECT_EQ(lut.GetMaxRed(), 0u);
  std::vector<uint32_t> empty(256, 0);
  EXPECT_EQ(CLUTfunc::FindBlackWhitePoints(empty.data(), 60, 0), (std::pair<int, int>{0, 255}));
  empty[77] = 10;
  EXPECT_EQ(CLUTfunc::FindBlackWhitePoints(empty.data(), 60, 10), (std::pair<int, int>{124, 132}));
  std::vector<uint8_t> ramp(256 * 3);
  for (int i = 0; i < 256; ++i) ramp[i * 3] = ramp[i * 3 + 1] = ramp[i * 3 + 2] = static_cast<uint8_t>(i / 2 + 40);
  const auto bw = lut.AutoLevels(ramp.data(), 256, 1, 3);
  EXPECT_NEAR(bw.first, 40, 1);
  EXPECT_NEAR(bw.second, 167, 1);
}

TEST(LUTfunc, HueSaturationRoundTripAndAdaptive) {
  std::vector<uint8_t> px;
  for (int i = 0; i < 64; ++i) {
    px.push_back(static_cast<uint8_t>((i * 37) % 256));
    px.push_back(static_cast<uint8_t>((i * 91) % 256));
    px.push_back(static_cast<uint8_t>((i * 53) % 256));
  }
  std::vector<uint8_t> out = px;
  CLUTfunc::AdjustHueSaturation(out.data(), nullptr, 64, 1, 3, 0, 0, 0, false, false);
  for (size_t i = 0; i < px.size(); ++i) EXPECT_NEAR(out[i], px[i], 6) << i;
  std::vector<uint8_t> one = px;
  CLUTfunc::AdjustHueSaturation(one.data(), nullptr, 64, 1, 3, 40, 0, 0, true, false);
  int h0, l0, s0;
  CLUTfunc::RGBToHSL(one[3], one[4], one[5], h0, l0, s0);
  for (int i = 0; i < 64; ++i) {
    int h, l, s;
    CLUTfunc::RGBToHSL(one[i * 3], one[i * 3 + 1], one[i * 3 + 2], h, l, s);
    if (s > 40) {
      EXPECT_NEAR(h, h0, 3);
    }
  }
  std::vector<uint8_t> sat = px;
  CLUTfunc::AdjustSaturation(sat.data(), 64, 1, 255, 3);
  EXPECT_EQ(sat, px);
  std::vector<uint8_t> grey = {100, 100, 100};
  CLUTfunc::AdjustSaturation(grey.data(), 1, 1, 100, 3);
  EXPECT_EQ(grey, (std::vector<uint8_t>{100, 100, 100}));
}

TEST(LUTfunc, ColourConversions) {
  int h, l, s;
  CLUTfunc::RGBToHSL(255, 0, 0, h, l, s);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(l, 127);
  EXPECT_EQ(s, 255);
  CLUTfunc::RGBToHSL(200, 220, 240, h, l, s);
  EXPECT_EQ(s, static_cast<int>(40.0 * 255 / (511 - 240 - 200)));  // 511, not 510
  int r, g, b;
  CLUTfunc::HSLToRGB(0, 128, 0, r, g, b);
  EXPECT_EQ(r, 128);
  uint8_t R = 1, G = 2, B = 3;
  CLUTfunc::HSVToRGB(120, 255, 255, R, G, B);
  EXPECT_EQ(R, 0);
  EXPECT_EQ(G, 255);
  EXPECT_EQ(B, 0);
  R = 1;
  CLUTfunc::HSVToRGB(-90, 255, 255, R, G, B);  // outside the sectors: no output
  EXPECT_EQ(R, 1);
  double hh, ss, vv;
  CLUTfunc::ColorToHSV(RGB(0, 0, 255), hh, ss, vv);
  EXPECT_NEAR(hh, 4.0 / 6, 1e-12);
  EXPECT_EQ(CLUTfunc::HSVToColor(hh, ss, vv), RGB(0, 0, 255));
  EXPECT_EQ(CLUTfunc::Interpolate(10, 20, 5, 0), 10);
  EXPECT_EQ(CLUTfunc::Interpolate(10, 20, 5, 10), 15);
  std::vector<uint8_t> px = {100, 100, 100};
  CLUTfunc::Greyscale(px.data(), 1, 1);
  EXPECT_EQ(px[0], 100);
}

}  // namespace
}  // namespace wyl
