// Sky palette: HSV conversions, the palette from a sky hue with its grey-sky
// and gold rules, the accent found in a picture, and the pull of a stroke
// colour towards a shade.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "painting/sky_palette.h"

namespace wyl {
namespace {

TEST(SkyPalette, HsvConversions) {
  float h, s, v;
  RgbToHsv(255, 0, 0, h, s, v);
  EXPECT_FLOAT_EQ(h, 0.0f);
  EXPECT_FLOAT_EQ(s, 1.0f);
  RgbToHsv(255, 0, 128, h, s, v);  // red largest, negative hue wraps
  EXPECT_NEAR(h, 360.0f - 128.0f / 255.0f * 60.0f, 1e-3);
  RgbToHsv(0, 0, 0, h, s, v);
  EXPECT_EQ(s, 0.0f);
  RgbToHsv(60, 110, 220, h, s, v);
  int r, g, b;
  HsvToRgb(h, s, v, r, g, b);
  EXPECT_EQ(r, 60);
  EXPECT_EQ(g, 110);
  EXPECT_EQ(b, 220);
  int r2, g2, b2;
  HsvToRgb(360.0f, 0.7f, 0.8f, r, g, b);
  HsvToRgb(0.0f, 0.7f, 0.8f, r2, g2, b2);
  EXPECT_EQ(r, r2); EXPECT_EQ(g, g2); EXPECT_EQ(b, b2);
  HsvToRgb(-30.0f, 0.7f, 0.8f, r, g, b);
  HsvToRgb(330.0f, 0.7f, 0.8f, r2, g2, b2);
  EXPECT_EQ(r, r2); EXPECT_EQ(g, g2); EXPECT_EQ(b, b2);
}

TEST(SkyPalette, PaletteFromHue) {
  int shades[9], accent[3];
  // Grey sky: hue 215, saturation 0.22, own brightness.
  BuildSkyPalette(40.0f, 0.02f, 0.8f, shades, accent, -1.0f);
  int r, g, b;
  HsvToRgb(215.0f, 0.22f * 1.15f, 0.95f * 0.8f, r, g, b);
  EXPECT_EQ(shades[3], r); EXPECT_EQ(shades[4], g); EXPECT_EQ(shades[5], b);
  // Automatic accents: hue 20 gives 200; hue 300 gives 120 pulled to 71.25.
  struct Case { float sky, accentHue; } cases[] = {{20.0f, 200.0f}, {300.0f, 71.25f}, {200.0f, 20.0f}};
  for (const Case& c : cases) {
    BuildSkyPalette(c.sky, 0.5f, 0.6f, shades, accent, -1.0f);
    HsvToRgb(c.accentHue, 0.58f, 0.82f, r, g, b);
    EXPECT_EQ(accent[0], r) << c.sky;
    EXPECT_EQ(accent[1], g) << c.sky;
    EXPECT_EQ(accent[2], b) << c.sky;
  }
  BuildSkyPalette(200.0f, 0.5f, 0.9f, shades, accent, 45.0f);
  HsvToRgb(45.0f, 0.58f, 1.0f, r, g, b);
  EXPECT_EQ(accent[0], r);
  EXPECT_EQ(accent[2], b);
}

TEST(SkyPalette, AnalysisOfAPicture) {
  const int w = 120, h = 90, mw = 12, mh = 9;
  std::vector<uint8_t> pic(size_t(w) * h * 3);
  std::vector<uint8_t> mask(mw * mh, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &pic[(size_t(y) * w + x) * 3];
      if (y < 45) { p[0] = 70; p[1] = 120; p[2] = 210; }    // blue sky
      else { p[0] = 230; p[1] = 120; p[2] = 20; }           // orange ground
    }
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < mw; ++x) mask[y * mw + x] = 255;
  int shades[9], accent[3], expShades[9], expAccent[3];
  AnalyseSkyColours(pic.data(), 3, 0, w, h, mask.data(), mw, mh, shades, accent);
  // The sky is the mean of its pixels; the orange ground (about 28 degrees)
  // is the accent.
  float sh, ss, sv;
  RgbToHsv(70, 120, 210, sh, ss, sv);
  BuildSkyPalette(sh, ss, sv, expShades, expAccent, 25.0f);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(shades[i], expShades[i]) << i;
  float ah, as, av;
  RgbToHsv(accent[0], accent[1], accent[2], ah, as, av);
  EXPECT_NEAR(ah, 25.0f, 6.0f);

  // No sky cells: the default sky colour; no accent candidates: automatic.
  std::vector<uint8_t> none(mw * mh, 0);
  std::vector<uint8_t> grey(size_t(w) * h * 3, 128);
  AnalyseSkyColours(grey.data(), 3, 0, w, h, none.data(), mw, mh, shades, accent);
  RgbToHsv(90, 120, 180, sh, ss, sv);
  BuildSkyPalette(sh, ss, sv, expShades, expAccent, -1.0f);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(shades[i], expShades[i]);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(accent[i], expAccent[i]);
}

TEST(SkyPalette, BlendTowardsShade) {
  int c[3] = {100, 150, 200};
  const int target[3] = {10, 20, 250};
  BlendTowardsShade(c, target, 0.0f, false, 0.0f, 0.5f);
  EXPECT_EQ(c[0], 100); EXPECT_EQ(c[1], 150); EXPECT_EQ(c[2], 200);
  BlendTowardsShade(c, target, 1.0f, true, 0.0f, 0.5f);
  EXPECT_EQ(c[0], 10); EXPECT_EQ(c[1], 20); EXPECT_EQ(c[2], 250);
  // Not exact: the target's hue at the stroke's own brightness.
  int d[3] = {100, 100, 100};
  BlendTowardsShade(d, target, 1.0f, false, 0.0f, 0.5f);
  EXPECT_EQ(std::max({d[0], d[1], d[2]}), 100);
  EXPECT_GT(d[2], d[0]);
}

}  // namespace
}  // namespace wyl
