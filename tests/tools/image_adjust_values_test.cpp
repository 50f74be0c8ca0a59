// The values behind the levels, hue/saturation and reduce-colours dialogs:
// the worked numbers of the level mapping, the tab rules, the typed-value
// limits, the eyedropper pick, and the previews that always start again
// from the untouched source.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "imaging/lut_func.h"
#include "platform/core/profile.h"
#include "tests/support/test_data.h"
#include "tools/image_adjust_values.h"
#include "tools/levels_values.h"

using namespace wyl;

namespace {

struct LevelsCase {
  LevelsChannel ch;
  int entry;
  int expected;
};

TEST(LevelsValues, MappingOfOneChannelKeepsTheWorkedNumbers) {
  const LevelsCase cases[] = {
      {{0, 255, 0, 255, 1.0}, 100, 100},    // neutral: identity
      {{50, 200, 0, 255, 1.0}, 125, 128},   // x = 0.5 -> 127.5 rounds up
      {{50, 200, 0, 255, 1.0}, 40, 0},      // below the black point
      {{50, 200, 0, 255, 1.0}, 230, 255},   // above the white point
      {{0, 255, 255, 0, 1.0}, 0, 255},      // reversed output
      {{0, 255, 255, 0, 1.0}, 128, 127},
      {{0, 255, 0, 255, 2.0}, 64, 128},     // (64/255)^(1/2) * 255 = 127.75
      {{0, 255, 0, 255, 0.5}, 128, 64},     // (128/255)^2 * 255 = 64.25
      {{50, 200, 20, 220, 1.0}, 40, 7},     // below the output black, not onto it
      {{50, 200, 20, 220, 1.0}, 200, 220},
      {{100, 100, 0, 255, 1.0}, 101, 255},  // equal points: no division
      {{100, 100, 0, 255, 1.0}, 99, 0},
      {{50, 200, 0, 255, 2.0}, 35, 0},      // a negative x keeps its sign through the gamma
  };
  for (const LevelsCase& c : cases) {
    for (int channel = 0; channel < 3; ++channel) {
      LevelsValues v;
      v.SetChannel(channel, c.ch);
      CLUTfunc lut;
      BuildLevelsTables(v, lut);
      const uint32_t* t[3] = {lut.Red(), lut.Green(), lut.Blue()};
      EXPECT_EQ(int(t[channel][c.entry]), c.expected)
          << "channel " << channel << " points " << c.ch.inBlack << ".." << c.ch.inWhite << " -> "
          << c.ch.outBlack << ".." << c.ch.outWhite << " gamma " << c.ch.gamma << " entry " << c.entry;
      EXPECT_EQ(int(t[(channel + 1) % 3][c.entry]), c.entry);  // the other channels stay neutral
    }
  }
}

TEST(LevelsValues, TabsWriteTheirChannelsAndTheRulesOfTypingAndPicking) {
  LevelsValues v;
  const LevelsChannel ch{10, 240, 5, 250, 1.5};
  StoreLevelsFromTab(v, 2, ch);  // "Green" only
  EXPECT_EQ(v.Channel(1).inBlack, 10);
  EXPECT_TRUE(v.Channel(0).IsNeutral());
  EXPECT_TRUE(v.Channel(2).IsNeutral());
  StoreLevelsFromTab(v, 4, ch);  // "Intensity" writes all three
  for (int c = 0; c < 3; ++c) EXPECT_DOUBLE_EQ(v.gamma[c], 1.5);
  EXPECT_EQ(LevelsChannelShownOnTab(0), 0);
  EXPECT_EQ(LevelsChannelShownOnTab(3), 2);
  EXPECT_EQ(LevelsChannelShownOnTab(4), -1);

  // Typed values: negatives and values above 255 are limited; a gamma of 0
  // or less gives the ratio 10, so the stored gamma becomes 0.1.
  const LevelsChannel typed = ParseLevelsEdits("-4", "0", "300", "-1", "999");
  EXPECT_EQ(typed.inBlack, 0);
  EXPECT_EQ(typed.inWhite, 255);
  EXPECT_EQ(typed.outBlack, 0);
  EXPECT_EQ(typed.outWhite, 255);
  EXPECT_DOUBLE_EQ(LevelsRatioFromGamma(typed.gamma), 10.0);
  EXPECT_DOUBLE_EQ(LevelsGammaFromRatio(LevelsRatioFromGamma(-3)), 0.1);
  EXPECT_DOUBLE_EQ(LevelsGammaFromRatio(0), 10.0);
  EXPECT_EQ(FormatLevelsGamma(1.0), "1");
  EXPECT_EQ(FormatLevelsGamma(0.5), "0.5");
  EXPECT_EQ(FormatLevelsGamma(10.0), "10");

  // A white point darker than the black point moves that channel's black
  // point to one below it.
  LevelsValues p;
  ApplyLevelsPick(p, 1, RGB(60, 100, 20));
  EXPECT_EQ(p.inBlack[0], 60);
  ApplyLevelsPick(p, 2, RGB(50, 200, 10));
  EXPECT_EQ(p.inWhite[0], 50);
  EXPECT_EQ(p.inBlack[0], 49);
  EXPECT_EQ(p.inBlack[1], 100);
  EXPECT_EQ(p.inBlack[2], 9);

  uint8_t patch[400] = {};
  for (int y = 4; y <= 6; ++y)
    for (int x = 4; x <= 6; ++x) {
      uint8_t* px = patch + (y * 10 + x) * 4;
      px[0] = uint8_t(x);   // blue
      px[1] = 20;           // green
      px[2] = uint8_t(y * 10);  // red
    }
  patch[0] = 255;  // outside the centre: not counted
  EXPECT_EQ(AverageLevelsPatch(patch), RGB(50, 20, 5));
}

TEST(LevelsValues, PreviewStartsFromTheSourceAndNeutralIsIdentity) {
  std::vector<uint8_t> src(6 * 4 * 4), out(src.size(), 7);
  for (size_t i = 0; i < src.size(); ++i) src[i] = uint8_t(i * 11);
  LevelsValues v;
  CLUTfunc lut;
  BuildLevelsTables(v, lut);
  ApplyLevelsPreview(lut, src.data(), out.data(), 6, 4);
  EXPECT_EQ(out, src);
  v.SetChannel(0, {0, 128, 0, 255, 1.0});
  BuildLevelsTables(v, lut);
  ApplyLevelsPreview(lut, src.data(), out.data(), 6, 4);
  ApplyLevelsPreview(lut, src.data(), out.data(), 6, 4);  // twice: no accumulation
  for (size_t i = 0; i < src.size(); i += 4) {
    EXPECT_EQ(out[i], src[i]);  // blue untouched
    EXPECT_EQ(out[i + 2], uint8_t(std::min(255.0, src[i + 2] * 255.0 / 128 + 0.5)));  // red doubled
    EXPECT_EQ(out[i + 3], src[i + 3]);  // alpha untouched
  }
  // A missing buffer changes nothing.
  std::vector<uint8_t> keep = out;
  ApplyLevelsPreview(lut, nullptr, out.data(), 6, 4);
  EXPECT_EQ(out, keep);
}

struct HueCase {
  HueSatValues v;
  uint8_t r, g, b;
  uint8_t er, eg, eb;
  int tolerance;
};

TEST(HueSatValues, AdjustmentMovesColoursAsTheSlidersSay) {
  const HueCase cases[] = {
      {{0, 0, 0, false}, 200, 60, 30, 200, 60, 30, 2},       // neutral: the source up to rounding
      {{120, 0, 0, false}, 255, 0, 0, 0, 255, 0, 8},         // red turned a third: green
      {{-120, 0, 0, false}, 255, 0, 0, 0, 0, 255, 8},        // the other way: blue
      {{0, -100, 0, false}, 200, 60, 30, 115, 115, 115, 3},  // no saturation: grey of the lightness
      // Lightness +-100 moves the lightness (115 here) half way to white or
      // black: 115 + 140 * 127 / 255 = 184 and 115 * 127 / 255 = 57.
      {{0, 0, 100, false}, 200, 60, 30, 236, 148, 131, 2},
      {{0, 0, -100, false}, 200, 60, 30, 99, 28, 14, 2},
  };
  for (const HueCase& c : cases) {
    uint8_t src[4] = {c.b, c.g, c.r, 255}, out[4] = {};
    ApplyHueSatPreview(c.v, src, out, 1, 1);
    EXPECT_NEAR(out[2], c.er, c.tolerance) << c.v.hue << " " << c.v.saturation << " " << c.v.lightness;
    EXPECT_NEAR(out[1], c.eg, c.tolerance) << c.v.hue << " " << c.v.saturation << " " << c.v.lightness;
    EXPECT_NEAR(out[0], c.eb, c.tolerance) << c.v.hue << " " << c.v.saturation << " " << c.v.lightness;
  }
  // Colorized: every pixel takes the one hue, whatever its own.
  uint8_t two[8] = {0, 0, 255, 255, 255, 0, 0, 255}, out[8] = {};
  ApplyHueSatPreview({0, 0, 0, true}, two, out, 2, 1);
  const int h0 = std::max({out[0], out[1], out[2]}) - std::min({out[0], out[1], out[2]});
  EXPECT_GT(h0, 0);
  EXPECT_EQ(out[0] >= out[2], out[4] >= out[6]);
}

TEST(ReduceColours, CountsAndStoredValues) {
  Profile::SetProfileRootForTests(test::ScratchDir("reduce_colours_profile"));
  {
    Profile profile("reduce-colours-test");
    EXPECT_EQ(ReadReduceColourCount(profile), 32);
    WriteReduceColourCount(profile, 7);
    EXPECT_EQ(ReadReduceColourCount(profile), 7);
    EXPECT_FALSE(ReadAdaptiveSaturation(profile));
    WriteAdaptiveSaturation(profile, true);
    EXPECT_TRUE(ReadAdaptiveSaturation(profile));
  }
  Profile::SetProfileRootForTests({});
  // A gradient of 64 x 16 colours.
  const int w = 64, h = 16;
  std::vector<uint8_t> src(size_t(w) * h * 3), work(src.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &src[(size_t(y) * w + x) * 3];
      p[0] = uint8_t(x * 4), p[1] = uint8_t(y * 16), p[2] = uint8_t(255 - x * 2);
    }
  ASSERT_TRUE(ApplyReduceColours(src.data(), work.data(), w, h, 8));
  std::vector<uint32_t> colours;
  for (size_t i = 0; i < work.size(); i += 3) colours.push_back(work[i] | work[i + 1] << 8 | work[i + 2] << 16);
  std::sort(colours.begin(), colours.end());
  EXPECT_LE(std::unique(colours.begin(), colours.end()) - colours.begin(), 8);
  // From 100 back to 8 gives what 8 gives directly: each run starts from the source.
  std::vector<uint8_t> direct = work;
  ApplyReduceColours(src.data(), work.data(), w, h, 100);
  ApplyReduceColours(src.data(), work.data(), w, h, 8);
  EXPECT_EQ(work, direct);
  // An image with no more colours than the count stays as it is.
  std::vector<uint8_t> few(src.size());
  for (size_t i = 0; i < few.size(); ++i) few[i] = uint8_t((i / 3) % 2 ? 200 : 10);
  ApplyReduceColours(few.data(), work.data(), w, h, 8);
  EXPECT_EQ(work, few);
  EXPECT_FALSE(ApplyReduceColours(nullptr, work.data(), w, h, 8));
}

}  // namespace
