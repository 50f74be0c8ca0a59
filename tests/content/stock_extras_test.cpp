// The stock files beside the templates: cross-hatch sets, brush-angle tables,
// the stock effects the styles name, the pictures of the "Modules" folder,
// and the engine-made content given again byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "content/generators/brush_sheets.h"
#include "content/generators/extras.h"
#include "content/generators/layer_presets.h"
#include "content/generators/styles.h"
#include "content/generators/vortrel/node_icons.h"
#include "content/generators/vortrel/stock_effects.h"
#include "effects_bridge/vf_box_process.h"
#include "engine/core/node_type.h"
#include "engine/nodes/node_types.h"
#include "files/user_diff_data.h"
#include "imaging/is_image_ex.h"
#include "layers/layer.h"
#include "layers/layer_master.h"
#include "layers/layer_types.h"
#include "painting/param_catalogue.h"
#include "platform/core/files_util.h"
#include "platform/core/known_folders.h"
#include "platform/core/process.h"
#include "templates/brush_angles.h"
#include "templates/style_template.h"
#include "tests/content/stock_fixture.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

using test::Share;

std::vector<gen::StyleDef> StockStyleDefs() {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(fs::path(WYL_CONTENT_SOURCE) / "styles"))
    if (e.path().extension() == ".style") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  std::vector<gen::StyleDef> defs;
  for (const fs::path& f : files) {
    std::string text;
    EXPECT_TRUE(ReadWholeFile(f, &text));
    defs.push_back(gen::ParseStyleDef(text, f.filename().string()));
  }
  return defs;
}

double ChannelMean(const CISImageEx& img, int channel) {
  const uint8_t* px = img.GetPixels();
  const size_t n = size_t(img.m_nWidth) * img.m_nHeight;
  double sum = 0;
  for (size_t i = 0; i < n; ++i) sum += px[i * 3 + channel];
  return sum / n;
}

TEST(HatchSets, ShipNineTonesFromDarkToLightThatTile) {
  for (const std::string& kind : gen::HatchKinds()) {
    if (gen::IsThresholdHatchSet(kind)) continue;
    SCOPED_TRACE(kind);
    double previous = -1;
    for (int k = 1; k <= 3; ++k) {
      CISImageEx img;
      const fs::path file = Share() / "oversketch" / (gen::HatchSetName(kind) + ".pn" + std::to_string(k));
      ASSERT_EQ(img.LoadFile(file), kISOk) << file;
      ASSERT_EQ(img.m_nBits, 24u);
      ASSERT_EQ(img.m_nWidth, uint32_t(gen::kHatchSide));
      ASSERT_EQ(img.m_nHeight, uint32_t(gen::kHatchSide));
      // Blue, green, red of each picture, one picture after another: every
      // tone lighter than the one before, the lightest still hatched.
      for (int channel : {2, 1, 0}) {
        const double mean = ChannelMean(img, channel);
        EXPECT_GT(mean, previous + 2) << "picture " << k << " channel " << channel;
        previous = mean;
      }
      // Across the tile's edge the lines go on: the last row and column
      // continue into the first as neighbours inside do.
      const int S = gen::kHatchSide;
      const uint8_t* px = img.GetPixels();
      auto at = [&](int x, int y) { return int(px[(size_t(y) * S + x) * 3 + 2]); };
      double seam = 0, inside = 0;
      for (int i = 0; i < S; ++i) {
        seam += std::abs(at(S - 1, i) - at(0, i)) + std::abs(at(i, S - 1) - at(i, 0));
        inside += std::abs(at(S / 2, i) - at(S / 2 + 1, i)) + std::abs(at(i, S / 2) - at(i, S / 2 + 1));
      }
      EXPECT_LE(seam, inside * 1.3 + S);
    }
    EXPECT_LT(previous, 250);
  }
  EXPECT_ANY_THROW(gen::MakeHatchSet("crayon", 1));
}

// The threshold sets: the nine tones never darken from one to the next, the
// darkest keeps the paint (graphite lifted to a grey) and the lightest is
// paper; pen cuts within one tone, graphite's cut wanders with the paper's
// tooth, so a middle tone holds both paint and paper.
TEST(HatchSets, ThresholdSetsRunFromPaintToPaper) {
  for (const std::string& kind : {std::string("graphite"), std::string("pen")}) {
    SCOPED_TRACE(kind);
    ASSERT_TRUE(gen::IsThresholdHatchSet(kind));
    std::array<CISImageEx, 3> img;
    for (int k = 0; k < 3; ++k)
      ASSERT_EQ(img[size_t(k)].LoadFile(Share() / "oversketch" / (gen::HatchSetName(kind) + ".pn" + std::to_string(k + 1))), kISOk);
    const int S = gen::kHatchSide;
    int mixedTones = 0, keep = 0;
    for (int tone = 0; tone < 9; ++tone) {
      // Tone 0 is the darkest: blue, green, red of the first picture, and so on.
      const uint8_t* px = img[size_t(tone / 3)].GetPixels();
      const int channel = 2 - tone % 3;
      int paper = 0, lo = 255, hi = 0;
      for (int i = 0; i < S * S; ++i) {
        const int v = px[size_t(i) * 3 + channel];
        if (tone > 0) {
          const uint8_t* prev = img[size_t((tone - 1) / 3)].GetPixels();
          ASSERT_GE(v, prev[size_t(i) * 3 + (2 - (tone - 1) % 3)]) << "tone " << tone;
        }
        paper += v > 247;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
      if (tone == 0) {
        // The darkest tone is one lift everywhere: none for pen, which keeps
        // its black; a grey for graphite, which never reaches black yet
        // stays well clear of the paper.
        keep = lo;
        EXPECT_LE(hi - lo, 2);
        if (kind == "pen") EXPECT_LT(lo, 8);
        else EXPECT_TRUE(lo >= 64 && hi <= 160) << lo << ".." << hi;
      }
      if (tone == 8) {
        EXPECT_EQ(paper, S * S);
      }
      if (lo < keep + 40 && hi > 192) ++mixedTones;
    }
    if (kind == "pen") EXPECT_EQ(mixedTones, 0);
    else EXPECT_GE(mixedTones, 1);
  }
}

TEST(HatchSets, EveryStyleThatNamesOneFindsItAndReadsItBack) {
  int named = 0;
  for (const gen::StyleDef& d : StockStyleDefs()) {
    if (d.hatchSet.empty()) continue;
    ++named;
    SCOPED_TRACE(d.name);
    for (int k = 1; k <= 3; ++k)
      EXPECT_TRUE(fs::is_regular_file(Share() / "oversketch" / (d.hatchSet + ".pn" + std::to_string(k))));
    CStyleTemplate t;
    std::string error;
    ASSERT_TRUE(t.Load(Share() / "objectpacks" / (d.name + ".zef"), &error)) << error;
    EXPECT_EQ(t.m_settings.m_sHatchStyle, d.hatchSet);
    EXPECT_EQ(t.m_settings.m_nHatchStrength, d.hatchStrength);
    EXPECT_EQ(t.m_settings.m_nHatchMethod, d.hatchMethod);
  }
  EXPECT_GE(named, 1);
}

TEST(TipColours, SpreadOverLightAndHueOrStayNeutralForDrawingMedia) {
  auto luma = [](gen::Rgb c) { return 0.3 * c.r + 0.59 * c.g + 0.11 * c.b; };
  auto chroma = [](gen::Rgb c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); };
  for (const std::string& set : gen::TipColourSets()) {
    SCOPED_TRACE(set);
    double lo = 255, hi = 0, maxChroma = 0;
    std::set<int> hues;
    for (int cell = 0; cell < 100; ++cell) {
      const gen::Rgb c = gen::TipColour(set, cell, 7);
      lo = std::min(lo, luma(c));
      hi = std::max(hi, luma(c));
      maxChroma = std::max(maxChroma, double(chroma(c)));
      // The strongest channel names a rough hue family.
      if (chroma(c) > 40) hues.insert(c.r >= c.g && c.r >= c.b ? 0 : c.g >= c.b ? 1 : 2);
    }
    if (set == "graphite" || set == "ink") {
      EXPECT_LT(maxChroma, 40);  // drawing media stay neutral
      EXPECT_LT(lo, 40);
    } else {
      // Paint sets reach from near black to near white and hold every hue
      // family, so the run finds a fitting brush for any part of a photograph.
      EXPECT_LT(lo, 45);
      EXPECT_GT(hi, 200);
      EXPECT_GE(hues.size(), set == "earth" ? 2u : 3u);
    }
  }
}

// The underpaint takes its brushes from the first half of the sheet and the
// detail from the second: in a paint set each half must reach from dark to
// light, or every detail stroke is a light one (light dabs over dark places).
TEST(TipColours, EachHalfOfAPaintSetReachesFromDarkToLight) {
  auto luma = [](gen::Rgb c) { return 0.3 * c.r + 0.59 * c.g + 0.11 * c.b; };
  for (const char* set : {"chart", "vivid", "earth", "chalk"}) {
    SCOPED_TRACE(set);
    for (int half = 0; half < 2; ++half) {
      double lo = 255, hi = 0;
      for (int cell = 50 * half; cell < 50 * half + 50; ++cell) {
        lo = std::min(lo, luma(gen::TipColour(set, cell, 7)));
        hi = std::max(hi, luma(gen::TipColour(set, cell, 7)));
      }
      EXPECT_LT(lo, 70) << "half " << half;
      EXPECT_GT(hi, 200) << "half " << half;
    }
  }
}

TEST(TipColours, TheTemplateSheetCarriesThemShadedByTheRelief) {
  const gen::Picture relief = gen::MakeBrushSheet("round", 5);
  const gen::Picture coloured = gen::ColourBrushSheet(relief, "chart", 5);
  ASSERT_EQ(coloured.w, relief.w);
  EXPECT_EQ(coloured.alpha, relief.alpha);  // the coverage is the tip's own
  // Inside one tip, lighter relief gives a lighter colour of the same hue.
  const int cell = 55, ox = (cell % 10) * 100, oy = (cell / 10) * 100;
  double lightR = 0, darkR = 0;
  gen::Rgb light{}, dark{255, 255, 255};
  for (int y = 20; y < 80; ++y)
    for (int x = 20; x < 80; ++x) {
      const gen::Rgb r = relief.At(ox + x, oy + y), c = coloured.At(ox + x, oy + y);
      if (r.r > lightR) { lightR = r.r; light = c; }
      if (r.r < 255 - darkR) { darkR = 255 - r.r; dark = c; }
    }
  EXPECT_GT(light.r + light.g + light.b, dark.r + dark.g + dark.b);
}

TEST(TipColours, EveryStylesSheetIsShippedInItsOwnColours) {
  for (const gen::StyleDef& d : StockStyleDefs()) {
    SCOPED_TRACE(d.name);
    CStyleTemplate t;
    std::string error;
    ASSERT_TRUE(t.Load(Share() / "objectpacks" / (d.name + ".zef"), &error)) << error;
    CISImageEx colour, alpha;
    ASSERT_EQ(colour.LoadFromMemory(t.m_colourMap.data(), t.m_colourMap.size()), kISOk);
    ASSERT_EQ(alpha.LoadFromMemory(t.m_alphaMap.data(), t.m_alphaMap.size()), kISOk);
    const int abpp = int(alpha.m_nBits) / 8, cbpp = int(colour.m_nBits) / 8;
    double sum = 0;
    int n = 0;
    for (size_t i = 0; i < size_t(colour.m_nWidth) * colour.m_nHeight; i += 7) {
      if (alpha.GetPixels()[i * abpp] < 128) continue;
      const uint8_t* c = colour.GetPixels() + i * cbpp;
      sum += std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]});
      ++n;
    }
    ASSERT_GT(n, 0);
    const bool neutral = d.tips == "graphite" || d.tips == "ink";
    if (neutral) EXPECT_LT(sum / n, 14.0);
    else EXPECT_GT(sum / n, 18.0);
  }
}

TEST(BrushAngles, FollowTheLongAxisOfEachTipAndLeaveRoundTipsAtZero) {
  gen::Picture sheet(1000, 1000, {128, 128, 128});
  std::fill(sheet.alpha.begin(), sheet.alpha.end(), 0.f);
  // Cell 0: an ellipse turned by 30 degrees (y down); cell 1: a disc;
  // cell 12: an ellipse turned by -60 degrees.
  auto ellipse = [&](int cell, double angle, double a, double b) {
    const int cx = (cell % 10) * 100 + 50, cy = (cell / 10) * 100 + 50;
    for (int y = -49; y < 49; ++y)
      for (int x = -49; x < 49; ++x) {
        double u = x * std::cos(angle) + y * std::sin(angle), v = -x * std::sin(angle) + y * std::cos(angle);
        if ((u * u) / (a * a) + (v * v) / (b * b) <= 1) sheet.alpha[size_t(cy + y) * 1000 + cx + x] = 255;
      }
  };
  ellipse(0, 0.5236, 40, 12);
  ellipse(1, 0, 30, 30);
  ellipse(12, -1.0472, 45, 10);
  const std::array<float, 100> a = gen::BrushTipAngles(sheet);
  EXPECT_NEAR(a[0], 0.5236, 0.02);
  EXPECT_EQ(a[1], 0.f);
  EXPECT_NEAR(a[12], -1.0472, 0.02);
  EXPECT_EQ(a[50], 0.f);  // an empty cell
}

TEST(BrushAngles, EveryStyleShipsTheTableOfItsOwnSheet) {
  for (const gen::StyleDef& d : StockStyleDefs()) {
    SCOPED_TRACE(d.name);
    CBrushAngles shipped;
    std::string error;
    ASSERT_TRUE(shipped.LoadFile(Share() / "objectpacks" / (d.name + ".br7"), &error)) << error;
    const std::array<float, 100> expected = gen::BrushTipAngles(gen::MakeBrushSheet(d.brush, d.seed));
    for (int i = 0; i < 100; ++i) EXPECT_FLOAT_EQ(shipped.GetAngle(i), expected[size_t(i)]) << i;
    // Mirrored tips turn the other way.
    EXPECT_FLOAT_EQ(shipped.GetAngle(100 + 7), float(6.28318530718 - expected[7]));
  }
}

class StockEffects : public test::StockFoldersTest {};

TEST_F(StockEffects, EveryEffectLoadsPublishesItsMainValueAndChangesThePicture) {
  CUserDiffData vortrel(kUserDiffProduct, "Vortrel");
  std::vector<std::string> listed;
  vortrel.ListFiles("vevev", listed);
  for (const std::string& name : content::StockEffectNames()) {
    SCOPED_TRACE(name);
    EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end());
    const std::string path = vortrel.ResolvePath(name);
    CVFBoxProcess p;
    ASSERT_EQ(p.Load(path), 1);
    ASSERT_GE(p.GetNumParams(), 1);
    ASSERT_EQ(p.SetParam01(0, 0.7), 1);
    // A picture with edges, colour and texture: every effect alters it.
    const int w = 48, h = 32;
    std::vector<uint8_t> px(size_t(w) * h * 4), before;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint8_t* q = &px[(size_t(y) * w + x) * 4];
        const bool inside = std::hypot(x - 24, y - 16) < 10;
        q[0] = uint8_t(inside ? 40 : 180 + (x * 7 + y * 13) % 40);
        q[1] = uint8_t(inside ? 90 : 120 + (x * 3) % 50);
        q[2] = uint8_t(inside ? 200 : 60 + (y * 5) % 60);
        q[3] = 255;
      }
    before = px;
    ASSERT_EQ(CVFBoxProcess::RunFull(px.data(), w, h, nullptr), 1);
    EXPECT_NE(px, before);
  }
}

// Runs the stock effect `name` with its main value at `value` (0..1) over
// the BGRA pixels px of w x h.
void RunStockEffect(const std::string& name, double value, std::vector<uint8_t>& px, int w, int h) {
  CUserDiffData vortrel(kUserDiffProduct, "Vortrel");
  CVFBoxProcess p;
  ASSERT_EQ(p.Load(vortrel.ResolvePath(name)), 1);
  ASSERT_EQ(p.SetParam01(0, value), 1);
  ASSERT_EQ(CVFBoxProcess::RunFull(px.data(), w, h, nullptr), 1);
}

// An opaque BGRA picture of w x h, the colour of each pixel v(x, y) as
// {blue, green, red}.
template <class Colour>
std::vector<uint8_t> Picture(int w, int h, Colour v) {
  std::vector<uint8_t> px(size_t(w) * h * 4, 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::array<int, 3> c = v(x, y);
      for (int k = 0; k < 3; ++k) px[(size_t(y) * w + x) * 4 + size_t(k)] = uint8_t(c[size_t(k)]);
    }
  return px;
}

// Channel ch (0 blue, 1 green, 2 red) of pixel (x, y) of a BGRA picture w wide.
int Channel(const std::vector<uint8_t>& px, int w, int x, int y, int ch) {
  return px[(size_t(y) * w + x) * 4 + size_t(ch)];
}

// The sum of the three colour channels of pixel (x, y): its brightness.
int ChannelSum(const std::vector<uint8_t>& px, int w, int x, int y) {
  return Channel(px, w, x, y, 0) + Channel(px, w, x, y, 1) + Channel(px, w, x, y, 2);
}

// The same with the grey of each pixel v(x, y).
template <class Grey>
std::vector<uint8_t> GreyPicture(int w, int h, Grey v) {
  return Picture(w, h, [&](int x, int y) {
    const int g = v(x, y);
    return std::array<int, 3>{g, g, g};
  });
}

// The drawing styles' values: a night photo (dark, with a few lights) comes
// out with its darkest kept off black and its dark middle tones opened up,
// its order of values and its lights kept, so that hatching can draw it with
// paper between the lines.
TEST_F(StockEffects, DrawingValuesKeepADarkPhotosDarkestOffBlack) {
  const int w = 64, h = 16;
  // A night sky from 10 to 70, and a few lights of 250 at the right.
  std::vector<uint8_t> px = GreyPicture(w, h, [](int x, int) { return x < 60 ? 10 + x : 250; });
  // The pencil's setting: the darkest at 50 of the slider's 160.
  ASSERT_NO_FATAL_FAILURE(RunStockEffect("addon_drawing_values.vevev", 79 / 255.0, px, w, h));
  auto grey = [&](int x) { return Channel(px, w, x, 8, 1); };
  EXPECT_GE(grey(0), 40) << "the darkest is kept off black";
  EXPECT_GT(grey(40), 10 + 40 + 40) << "the dark middle tones open up";
  EXPECT_GE(grey(62), 240) << "the lights stay light";
  for (int x = 1; x < 60; ++x) EXPECT_GE(grey(x), grey(x - 1)) << x;
}

// A dim forest: dark trunks (20) against a wood only a little lighter (40),
// with a patch of bright sky (250) that keeps the picture's range from being
// stretched. A drawing must set the trunks apart from the wood behind them.
TEST_F(StockEffects, DrawingValuesSetDarkTrunksApartFromADarkWood) {
  const int w = 96, h = 64;
  std::vector<uint8_t> px = GreyPicture(w, h, [](int x, int y) {
    const bool sky = y < 10 && x >= 70;
    const bool trunk = !sky && x % 24 >= 8 && x % 24 < 14;
    return sky ? 250 : trunk ? 20 : 40;
  });
  ASSERT_NO_FATAL_FAILURE(RunStockEffect("addon_drawing_values.vevev", 79 / 255.0, px, w, h));
  auto grey = [&](int x, int y) { return Channel(px, w, x, y, 1); };
  const int row = 40;
  for (int x0 : {24, 48}) {
    SCOPED_TRACE(x0);
    EXPECT_GE(grey(x0 + 2, row) - grey(x0 + 10, row), 70) << "the wood is lighter than the trunk by far";
  }
  EXPECT_GE(grey(85, 4), 200) << "the sky stays light";
}

// A clear blue sky is drawn light: its blue loses most of its colour at its
// own brightness, so it comes out nearly grey and no darker than a face
// beside it (its grey average is far darker), while the face keeps its warm
// colour and a white cloud stays white.
TEST_F(StockEffects, DrawingValuesLightenABlueSkyAndKeepAFace) {
  const int w = 96, h = 32;
  const std::array<int, 3> sky{200, 110, 60}, skin{120, 150, 200};  // blue, green, red
  std::vector<uint8_t> px = Picture(w, h, [&](int x, int y) {
    if (x >= 80) return y < 16 ? std::array<int, 3>{250, 250, 250} : std::array<int, 3>{20, 20, 20};
    return x < 40 ? sky : skin;
  });
  ASSERT_NO_FATAL_FAILURE(RunStockEffect("addon_drawing_values.vevev", 79 / 255.0, px, w, h));
  auto mean = [&](int x, int y) { return ChannelSum(px, w, x, y) / 3; };
  SCOPED_TRACE(testing::Message() << "sky " << mean(20, 16) << ", face " << mean(60, 16));
  EXPECT_GE(mean(20, 16), mean(60, 16)) << "the sky is drawn at least as light as the face beside it";
  EXPECT_LE(Channel(px, w, 20, 16, 0) - Channel(px, w, 20, 16, 2), 100) << "the sky keeps less than half its blue";
  EXPECT_GE(Channel(px, w, 60, 16, 2) - Channel(px, w, 60, 16, 0), 50) << "the face keeps its warm colour";
  EXPECT_GE(mean(85, 4), 240) << "a white cloud stays white";
}

// Watercolour's high key: on a ramp from black to white the lightest tones
// become paper white, the darkest is lifted off black, the middle ones are
// lifted no further than the darkest, and the order of the values is kept.
TEST_F(StockEffects, LightValuesLeaveTheLightsAsPaperAndLiftTheDarkest) {
  const int w = 256, h = 4;
  std::vector<uint8_t> px = GreyPicture(w, h, [](int x, int) { return x; });
  // The darkest at 40 of the slider's 160, high enough that the lift is plain.
  ASSERT_NO_FATAL_FAILURE(RunStockEffect("addon_light_values.vevev", 64 / 255.0, px, w, h));
  auto grey = [&](int x) { return Channel(px, w, x, 2, 1); };
  EXPECT_GE(grey(0), 30) << "the darkest is lifted off black";
  EXPECT_LE(grey(128) - 128, grey(0)) << "the middle tones keep their value";
  EXPECT_GE(grey(248), 254) << "the lightest become paper";
  for (int x = 1; x < w; ++x) EXPECT_GE(grey(x), grey(x - 1)) << x;
}

// Impressionist's open-air light, on a ramp of a muted orange from black to
// white: the darkest is lifted a little off black, the middle tones lighten,
// the order of the values is kept and the lights' colour is heightened. On a
// grey ramp the shadows turn blue-violet and the lights warm, while a black
// stays a deep blue-black: more violet turned a helmet and a cat's pupils
// purple.
TEST_F(StockEffects, SunlitColourLiftsAndColoursTheShadowsAndWarmsTheLights) {
  const int w = 256, h = 4;
  const double setting = 64 / 255.0;  // the style's setting
  std::vector<uint8_t> px = Picture(w, h, [](int x, int) { return std::array<int, 3>{x * 6 / 10, x * 8 / 10, x}; });
  auto at = [&](int x, int ch) { return Channel(px, w, x, 2, ch); };
  const int spread = at(200, 2) - at(200, 0);
  ASSERT_NO_FATAL_FAILURE(RunStockEffect("addon_sunlit.vevev", setting, px, w, h));
  EXPECT_GE(at(0, 1), 4) << "the darkest is lifted a little off black";
  EXPECT_LE(at(0, 1), 16) << "and stays near black";
  EXPECT_GT(at(128, 1), 102 + 2) << "the middle tones lighten a little";
  auto sum = [&](int x) { return ChannelSum(px, w, x, 2); };
  // Up to rounding and the turn of hue from the shadows' blue to the lights'
  // warmth, a level or two of a channel.
  for (int x = 1; x < w; ++x) EXPECT_GE(sum(x) + 6, sum(x - 1)) << x;
  EXPECT_GT(at(200, 2) - at(200, 0), spread + 8) << "the colour of the lights is heightened";

  px = GreyPicture(w, h, [](int x, int) { return x; });
  ASSERT_NO_FATAL_FAILURE(RunStockEffect("addon_sunlit.vevev", setting, px, w, h));
  // Bytes are blue, green, red.
  EXPECT_GT(at(50, 0), at(50, 1) + 10) << "a shadow turns blue";
  EXPECT_GT(at(50, 2), at(50, 1)) << "and violet, not green";
  EXPECT_GT(at(220, 2), at(220, 0) + 4) << "a light warms";
  EXPECT_LT(at(10, 0) - at(10, 1), 45) << "a black turns blue-black, not violet";
}

// Pastel's chalk values, on a sheet of a muted orange with a black square in
// its middle: the black is lifted, the middle tones lighten and the colour is
// not heightened, and the edges and corners keep the colour of the middle
// (a pale margin reads as a watercolour's white paper).
TEST_F(StockEffects, ChalkValuesLiftTheDarksAndKeepTheEdges) {
  const int w = 160, h = 96;
  const auto orange = std::array<int, 3>{76, 102, 128};
  std::vector<uint8_t> px = Picture(w, h, [&](int x, int y) {
    if (std::abs(x - w / 2) < 6 && std::abs(y - h / 2) < 6) return std::array<int, 3>{0, 0, 0};
    return orange;
  });
  auto at = [&](int x, int y, int ch) { return Channel(px, w, x, y, ch); };
  auto sum = [&](int x, int y) { return ChannelSum(px, w, x, y); };
  ASSERT_NO_FATAL_FAILURE(RunStockEffect("addon_chalk_values.vevev", 88 / 255.0, px, w, h));
  const int cx = w / 2, cy = h / 2, mx = cx + 16;
  EXPECT_GE(at(cx, cy, 1), 45) << "the darkest is lifted off black";
  EXPECT_GT(at(mx, cy, 1), 102 + 15) << "the middle tones lighten";
  EXPECT_LE(at(mx, cy, 2) - at(mx, cy, 0), 128 - 76 + 4) << "the colour is not heightened";
  for (const auto& [x, y] : {std::pair{w - 1, cy}, std::pair{w - 1, h - 1}, std::pair{0, 0}})
    EXPECT_NEAR(sum(x, y), sum(mx, cy), 6) << "the edge at " << x << "," << y << " keeps the middle's colour";
}

// A dim wood: a mass of leaves of a dark green, each four by four pixels and
// a little lighter or darker than the next, under a bright sky above row 16;
// one pixel of black in a corner, as a photo has.
constexpr int kWoodW = 96, kWoodH = 64;
// How much lighter or darker the leaf holding pixel (x, y) is: -32..31.
int LeafShade(int x, int y) {
  uint32_t leaf = uint32_t(x / 4) * 2654435761u ^ uint32_t(y / 4) * 40503u;
  leaf = (leaf ^ (leaf >> 13)) * 1274126177u;
  return int(leaf >> 26) - 32;
}
std::vector<uint8_t> DimWood() {
  return Picture(kWoodW, kWoodH, [](int x, int y) {
    if (x == 0 && y == kWoodH - 1) return std::array<int, 3>{0, 0, 0};
    if (y < 16) return std::array<int, 3>{230, 210, 190};
    const int d = LeafShade(x, y);
    return std::array<int, 3>{40 + d * 3 / 4, 80 + d * 3 / 4, 45 + d * 3 / 4};
  });
}

// The leaves' mean light, their spread and how green they are, over the
// leaves from (x0, y0) to (x1, y1).
struct Wood {
  double mean = 0, spread = 0, green = 0;
};
Wood WoodOf(const std::vector<uint8_t>& px, int x0, int y0, int x1, int y1) {
  auto at = [&](int x, int y, int ch) { return Channel(px, kWoodW, x, y, ch); };
  Wood s;
  double sum2 = 0;
  int n = 0;
  for (int y = y0; y < y1; y += 4)
    for (int x = x0; x < x1; x += 4) {
      const int g = at(x + 2, y + 2, 1);
      s.mean += g, sum2 += double(g) * g, ++n;
      s.green += g - (at(x + 2, y + 2, 0) + at(x + 2, y + 2, 2)) / 2.0;
    }
  s.mean /= n;
  s.spread = std::sqrt(sum2 / n - s.mean * s.mean);
  s.green /= n;
  return s;
}

// Full Light (Quorrin's) sets a dim wood's leaves further apart while the
// wood keeps its own key, its green its own, and the sky keeps its light;
// Lush Light (Foliage's) sets them apart as well and makes the wood lighter
// and its green richer; Sunlit Colour (Impressionist's) sets them apart and
// lifts the wood, keeping its green, the touch of blue-violet in its shade
// and the colour it heightens near even (more violet turned a wood's shade
// purple).
TEST_F(StockEffects, FullLushAndSunlitLightSetADimWoodsLeavesApart) {
  enum class Green { kOwn, kRicher };
  struct Case {
    const char* effect;
    int setting;  // as a style sets it, of 255
    bool keyKept;
    Green green;
  };
  for (const Case& c : {Case{"addon_full_light.vevev", 128, true, Green::kOwn},
                        Case{"addon_lush_light.vevev", 64, false, Green::kRicher},
                        Case{"addon_sunlit.vevev", 96, false, Green::kOwn}}) {
    SCOPED_TRACE(c.effect);
    std::vector<uint8_t> px = DimWood();
    const Wood before = WoodOf(px, 8, 24, kWoodW - 8, kWoodH - 8);
    const int skyBefore = Channel(px, kWoodW, 48, 4, 1);
    ASSERT_NO_FATAL_FAILURE(RunStockEffect(c.effect, c.setting / 255.0, px, kWoodW, kWoodH));
    const Wood after = WoodOf(px, 8, 24, kWoodW - 8, kWoodH - 8);
    if (c.keyKept) {
      EXPECT_NEAR(after.mean, before.mean, 3) << "the wood keeps its key";
    } else {
      EXPECT_GT(after.mean, before.mean + 3) << "the wood comes out lighter";
    }
    EXPECT_GT(after.spread, before.spread + 1) << "its leaves are set further apart";
    switch (c.green) {
      case Green::kOwn: EXPECT_NEAR(after.green, before.green, 8) << "its green is neither richer nor duller"; break;
      case Green::kRicher: EXPECT_GT(after.green, before.green + 8) << "its green is richer"; break;
    }
    EXPECT_GE(Channel(px, kWoodW, 48, 4, 1), skyBefore - 10) << "the sky keeps its light";
  }
}

// The opened shade keeps a dark colour's key and hue: in a dim picture
// under a lit sky, a shadowed plum cup beside a red one keeps its light and
// its colour, and the light and shade within each is opened up, their
// leaves further apart. Opened whole, the cups came out lighter, and with
// each channel multiplied by the light added the plum turned a vivid violet.
TEST_F(StockEffects, OpenedShadeKeepsADarkColoursKeyAndHue) {
  using Colour = std::array<double, 3>;  // blue, green, red
  // Large enough that each of the tone's tiles holds a histogram of its own.
  const int w = 384, h = 256;
  const Colour plum{40, 14, 52}, red{22, 24, 120};
  std::vector<uint8_t> px = Picture(w, h, [&](int x, int y) {
    if (x == 0 && y == h - 1) return std::array<int, 3>{0, 0, 0};
    if (y < 64) return std::array<int, 3>{235, 215, 200};
    const Colour& c = x < w / 2 ? plum : red;
    const double f = (64 + LeafShade(x, y)) / 64.0;  // half to one and a half times the colour
    return std::array<int, 3>{int(c[0] * f), int(c[1] * f), int(c[2] * f)};
  });
  auto light = [](const Colour& c) { return 0.114 * c[0] + 0.587 * c[1] + 0.299 * c[2]; };
  // The cup's mean colour from x0 to x1 and the spread of its leaves' light.
  struct Cup {
    Colour mean{};
    double spread = 0;
  };
  auto cup = [&](int x0, int x1) {
    Cup c;
    double sum = 0, sum2 = 0;
    int n = 0;
    for (int y = 96; y < h - 16; y += 4)
      for (int x = x0; x < x1; x += 4, ++n) {
        Colour leaf;
        for (int k = 0; k < 3; ++k) leaf[size_t(k)] = Channel(px, w, x + 2, y + 2, k);
        for (int k = 0; k < 3; ++k) c.mean[size_t(k)] += leaf[size_t(k)];
        sum += light(leaf), sum2 += light(leaf) * light(leaf);
      }
    for (double& v : c.mean) v /= n;
    c.spread = std::sqrt(sum2 / n - (sum / n) * (sum / n));
    return c;
  };
  auto chroma = [](const Colour& c) { return *std::max_element(c.begin(), c.end()) - *std::min_element(c.begin(), c.end()); };
  const Cup p0 = cup(16, w / 2 - 16), r0 = cup(w / 2 + 16, w - 16);
  // Quorrin's Full Light.
  ASSERT_NO_FATAL_FAILURE(RunStockEffect("addon_full_light.vevev", 128 / 255.0, px, w, h));
  const Cup p = cup(16, w / 2 - 16), r = cup(w / 2 + 16, w - 16);
  for (const auto& [name, before, after] : {std::tuple{"plum", p0, p}, std::tuple{"red", r0, r}}) {
    SCOPED_TRACE(testing::Message() << name << " " << after.mean[2] << "," << after.mean[1] << "," << after.mean[0]);
    EXPECT_NEAR(light(after.mean), light(before.mean), 3) << "the cup keeps its key";
    EXPECT_NEAR(chroma(after.mean) / light(after.mean), chroma(before.mean) / light(before.mean),
                0.04 * chroma(before.mean) / light(before.mean))
        << "and its colour";
    EXPECT_GT(after.spread, 1.1 * before.spread) << "its leaves are further apart";
  }
}

// Studio Light (Classic Oil's) opens the light and shade within each part
// before it darkens the edges: the leaves of a dim wood's middle come out
// further apart than under Old Master Light at the same setting, the wood
// as dark. Bright Shapes (Gouache's) opens the shade whole before it
// flattens: the middle comes out lighter than under Clean Shapes.
TEST_F(StockEffects, OpenedShadeSetsADimWoodApartBeforeItsPlainChain) {
  struct Case {
    const char* plain;
    const char* opened;
    int setting;  // as the style sets it, of 255
    bool keyKept;
  };
  for (const Case& c : {Case{"addon_old_master.vevev", "addon_studio_light.vevev", 150, true},
                        Case{"addon_clean_shapes.vevev", "addon_bright_shapes.vevev", 50, false}}) {
    SCOPED_TRACE(c.opened);
    std::vector<uint8_t> plain = DimWood(), opened = DimWood();
    ASSERT_NO_FATAL_FAILURE(RunStockEffect(c.plain, c.setting / 255.0, plain, kWoodW, kWoodH));
    ASSERT_NO_FATAL_FAILURE(RunStockEffect(c.opened, c.setting / 255.0, opened, kWoodW, kWoodH));
    const Wood a = WoodOf(plain, 32, 28, 64, 48), b = WoodOf(opened, 32, 28, 64, 48);
    if (c.keyKept) {
      EXPECT_NEAR(b.mean, a.mean, 3) << "the middle keeps its key";
      EXPECT_GT(b.spread, a.spread + 1) << "its leaves are further apart";
    } else {
      EXPECT_GT(b.mean, a.mean + 1) << "the middle is lighter";
    }
  }
}

// Classic Oil's studio light: a grey picture comes out darker at its corners
// than at its middle, and warmer (more red than blue) everywhere.
TEST_F(StockEffects, OldMasterAndStudioLightDarkenTheEdgesAndWarm) {
  const int w = 64, h = 48;
  for (const char* effect : {"addon_old_master.vevev", "addon_studio_light.vevev"}) {
    SCOPED_TRACE(effect);
    std::vector<uint8_t> px(size_t(w) * h * 4, 160);
    // Classic Oil's setting: 59 of the slider's 100.
    ASSERT_NO_FATAL_FAILURE(RunStockEffect(effect, 150 / 255.0, px, w, h));
    auto at = [&](int x, int y, int c) { return Channel(px, w, x, y, c); };
    for (auto [x, y] : {std::pair{0, 0}, {w - 1, h - 1}, {w / 2, h / 2}}) {
      SCOPED_TRACE(testing::Message() << x << "," << y);
      EXPECT_GE(at(x, y, 2), at(x, y, 0) + 2) << "red above blue";
    }
    EXPECT_LT(at(0, 0, 1) + 30, at(w / 2, h / 2, 1)) << "the corner darker than the middle";
    EXPECT_GE(at(w / 2, h / 2, 2), 150) << "the middle keeps its light";
  }
}

// Gouache's clean shapes: two textured regions, a dark and a light one, each
// come out nearly flat, and the edge between them stays where it was.
TEST_F(StockEffects, CleanShapesFlattensEachRegionAndKeepsItsEdge) {
  const int w = 96, h = 32;
  std::vector<uint8_t> px(size_t(w) * h * 4, 255);
  uint32_t seed = 7;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const int grain = int(seed >> 27) - 16;  // -16..15
      std::fill_n(&px[(size_t(y) * w + x) * 4], 3, uint8_t((x < w / 2 ? 70 : 190) + grain));
    }
  auto spread = [&](int x0, int x1) {
    int lo = 255, hi = 0;
    for (int y = 4; y < h - 4; ++y)
      for (int x = x0; x < x1; ++x) {
        const int v = Channel(px, w, x, y, 1);
        lo = std::min(lo, v), hi = std::max(hi, v);
      }
    return hi - lo;
  };
  ASSERT_GE(spread(4, w / 2 - 4), 28);
  // Gouache's setting: 70 of the slider's 100.
  ASSERT_NO_FATAL_FAILURE(RunStockEffect("addon_clean_shapes.vevev", 178 / 255.0, px, w, h));
  EXPECT_LE(spread(4, w / 2 - 4), 10) << "the dark region flattened";
  EXPECT_LE(spread(w / 2 + 4, w - 4), 10) << "the light region flattened";
  EXPECT_LT(Channel(px, w, w / 2 - 2, h / 2, 1), 100) << "the dark side of the edge stays dark";
  EXPECT_GT(Channel(px, w, w / 2 + 1, h / 2, 1), 160) << "the light side of the edge stays light";
}

// Gouache's bright shapes flatten only the flat places: a sky with a photo's
// fine grain comes out smoother than the style's old setting (under a pixel,
// which flattens nothing) leaves it, while a coarse texture beside it, fur or
// a wood's grain, keeps every pixel it has there.
TEST_F(StockEffects, BrightShapesFlattenTheFlatPlacesAndKeepTheTexture) {
  const int w = 128, h = 48;
  uint32_t seed = 11;
  auto random = [&seed](int lo, int hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + int((seed >> 8) % uint32_t(hi - lo + 1));
  };
  // The texture: blocks of four pixels, lighter and darker by turns.
  std::vector<int> texture(size_t(w / 4 + 1) * (h / 4 + 1));
  for (size_t i = 0; i < texture.size(); ++i) texture[i] = (i % 2 == (i / (w / 4 + 1)) % 2 ? 1 : -1) * random(8, 14);
  std::vector<int> grain(size_t(w) * h);
  for (int& g : grain) g = random(-3, 3);
  auto picture = [&] {
    return Picture(w, h, [&](int x, int y) {
      const int v = x < w / 2 ? 150 + grain[size_t(y) * w + x] : 110 + texture[size_t(y / 4) * (w / 4 + 1) + x / 4];
      return std::array<int, 3>{v + 60, v, v - 60};
    });
  };
  std::vector<uint8_t> kept = picture(), flat = picture();
  ASSERT_NO_FATAL_FAILURE(RunStockEffect("addon_bright_shapes.vevev", 25 / 255.0, kept, w, h));
  ASSERT_NO_FATAL_FAILURE(RunStockEffect("addon_bright_shapes.vevev", 60 / 255.0, flat, w, h));  // the style's
  auto spread = [&](const std::vector<uint8_t>& px, int x0, int x1) {
    double sum = 0, sum2 = 0;
    int n = 0;
    for (int y = 8; y < h - 8; ++y)
      for (int x = x0; x < x1; ++x, ++n) {
        const int v = Channel(px, w, x, y, 1);
        sum += v, sum2 += double(v) * v;
      }
    return std::sqrt(std::max(0.0, sum2 / n - (sum / n) * (sum / n)));
  };
  EXPECT_LT(spread(flat, 8, w / 2 - 16), 0.5 * spread(kept, 8, w / 2 - 16)) << "the grainy sky flattened";
  int moved = 0;
  for (int y = 8; y < h - 8; ++y)
    for (int x = w / 2 + 16; x < w - 8; ++x)
      moved = std::max(moved, std::abs(Channel(flat, w, x, y, 1) - Channel(kept, w, x, y, 1)));
  EXPECT_LE(moved, 2) << "the texture keeps its pixels";
}

// A smooth sky, dark blue to light blue over 256 columns, comes out in steps
// of a poster's colours under Clean Shapes (a smooth ramp has about 230);
// Bright Shapes leaves it smooth.
TEST_F(StockEffects, OnlyCleanShapesCutsAGradientToAPostersColours) {
  for (const auto& [effect, cut] : {std::pair{"addon_clean_shapes.vevev", true}, {"addon_bright_shapes.vevev", false}}) {
    SCOPED_TRACE(effect);
    const int w = 256, h = 24;
    std::vector<uint8_t> px =
        Picture(w, h, [](int x, int) { return std::array<int, 3>{120 + x / 2, 30 + x * 2 / 3, x / 4}; });
    ASSERT_NO_FATAL_FAILURE(RunStockEffect(effect, 178 / 255.0, px, w, h));
    std::set<uint32_t> colours;
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = &px[(size_t(h / 2) * w + x) * 4];
      colours.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
    }
    if (cut)
      EXPECT_LE(colours.size(), 128u) << "steps of flat colour, not a smooth ramp";
    else
      EXPECT_GT(colours.size(), 128u) << "more colours than a poster's";
    const uint8_t* first = &px[(size_t(h / 2) * w) * 4];
    const uint8_t* last = &px[(size_t(h / 2) * w + w - 1) * 4];
    EXPECT_GT(last[1], first[1] + 120) << "the steps still run from dark to light";
  }
}

TEST_F(StockEffects, EveryEffectAStyleNamesIsShippedAndListedForItsSlot) {
  CUserDiffData vortrel(kUserDiffProduct, "Vortrel");
  int named = 0;
  for (const gen::StyleDef& d : StockStyleDefs())
    for (const auto& [key, name] : d.effects) {
      SCOPED_TRACE(d.name + " " + key);
      ++named;
      EXPECT_TRUE(FileExists(vortrel.ResolvePath(name)));
      // The effect chooser opened from the slot searches for the slot's word.
      const ParamCatalogueEntry* slot = nullptr;
      for (const ParamCatalogueEntry& e : ParamCatalogueTable())
        if (e.kind == ParamCatalogueEntry::kEffect && key == e.key) slot = &e;
      ASSERT_NE(slot, nullptr);
      EXPECT_NE(name.find(slot->filter), std::string::npos);
    }
  EXPECT_GE(named, 1);
}

TEST(ModulesFolder, HoldsThePicturesOfTheKnobsLayersAndNodes) {
  const fs::path modules = Share() / "Modules";
  for (const std::string& n : gen::KnobPictureNames()) {
    CISImageEx img;
    ASSERT_EQ(img.LoadFile(modules / (n + ".png")), kISOk) << n;
    EXPECT_EQ(img.m_nWidth, 80u);
    EXPECT_EQ(img.m_nHeight, 50u);
  }
  // Every layer type shows its own icon in the layer list.
  for (const LayerTypeDesc& t : GetLayerTypes()) {
    CISImageEx img;
    EXPECT_EQ(img.LoadFile(modules / (std::string(t.key) + ".png")), kISOk) << t.key;
  }
  // Every node type's keyword has its icon (case kept: "Contrast" and
  // "contrast" are two files).
  engine::RegisterNodeTypes();
  for (const engine::NodeTypeInfo* t : engine::CNodeTypeTable::All()) {
    if (!t->keyword || !*t->keyword) continue;
    EXPECT_TRUE(fs::is_regular_file(modules / (std::string(t->keyword) + ".png"))) << t->keyword;
  }
  for (const char* n : {"library.png", "plugin.png", "miniplug.png", "metal.png", "scratched.png", "blueprint.png",
                        "wood.png", "hazard.png", "grunge.png", "perforated.png", "vectorscope.png",
                        "waveform.png", "rgbparade.png"}) {
    CISImageEx img;
    EXPECT_EQ(img.LoadFile(modules / n), kISOk) << n;
  }
  // The material pane's chain pictures are bitmaps 34 pixels high.
  for (int i = 1; i <= 3; ++i) {
    const fs::path f = modules / ("chain" + std::to_string(i) + ".bmp");
    CISImageEx img;
    ASSERT_EQ(img.LoadFile(f), kISOk) << f;
    EXPECT_EQ(img.m_nHeight, 34u);
    EXPECT_EQ(CISImageEx::GetFileTypeFromExtension(f), 2);
  }
  CISImageEx info;
  EXPECT_EQ(info.LoadFile(Share() / "objectpacks" / "layerinfo.jpg"), kISOk);
}

TEST(ModulesFolder, ANodeIconShowsTheNodesOwnWork) {
  // The blur icon is the sample scene blurred: smoother than the invert icon,
  // whose picture is the scene's negative.
  const gen::Picture scene = gen::SampleScene(120, 60);
  const gen::Picture blur = content::MakeNodeIcon("gaussian"), invert = content::MakeNodeIcon("invert");
  ASSERT_EQ(blur.w, 120);
  ASSERT_EQ(invert.w, 120);
  double sceneSum = 0, invertSum = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 120; ++x) {
      sceneSum += scene.At(x, y).r;
      invertSum += invert.At(x, y).r;
    }
  EXPECT_NEAR(sceneSum + invertSum, 255.0 * 120 * 60, 120 * 60 * 2.0);
  auto roughness = [](const gen::Picture& p) {
    double s = 0;
    for (int y = 0; y < p.h; ++y)
      for (int x = 1; x < p.w; ++x) s += std::fabs(p.At(x, y).g - p.At(x - 1, y).g);
    return s;
  };
  EXPECT_LT(roughness(blur), roughness(scene));
}

TEST(LayerPresets, ReadBackAsAPaintedBaseUnderTheirFinishingLayersWithAPreview) {
  for (const std::string& n : gen::LayerPresetNames()) {
    SCOPED_TRACE(n);
    CLayerMaster stack;
    std::string error;
    ASSERT_TRUE(stack.LoadPreset(Share() / "Layers" / (n + ".lyr"), &error)) << error;
    ASSERT_GE(stack.GetLayerCount(), 2);
    EXPECT_EQ(stack.GetLayerAt(0)->m_nTypeId, 0);  // the painted image at the bottom
    for (int i = 1; i < stack.GetLayerCount(); ++i) EXPECT_GT(stack.GetLayerAt(i)->m_nTypeId, 8);
    CISImageEx preview;
    EXPECT_EQ(preview.LoadFile(Share() / "Layers" / (n + ".ppg")), kISOk);
  }
}

TEST(FilmLooks, AreLevelEightLookUpsThatKeepTheOrderOfGreys) {
  for (const std::string& n : gen::FilmLookNames()) {
    SCOPED_TRACE(n);
    CISImageEx img;
    ASSERT_EQ(img.LoadFile(Share() / "film" / (n + ".png")), kISOk);
    ASSERT_EQ(img.m_nBits, 24u);
    ASSERT_EQ(img.m_nWidth, 512u);
    ASSERT_EQ(img.m_nHeight, 512u);
    // Entry (r, g, b) of the 64-step cube sits at r + 64 g + 4096 b.
    auto entry = [&](int r, int g, int b) { return img.GetPixels() + (size_t(r) + 64 * g + 4096 * b) * 3; };
    double previous = -1;
    for (int v = 0; v < 64; v += 7) {
      const uint8_t* e = entry(v, v, v);
      const double luma = 0.3 * e[0] + 0.59 * e[1] + 0.11 * e[2];
      EXPECT_GT(luma, previous) << v;  // a darker grey never comes out lighter
      previous = luma;
    }
    // Pure red stays the reddest of the three channels in every colour look.
    const uint8_t* red = entry(63, 0, 0);
    if (n != "silver_gelatin" && n != "sepia_tone") {
      EXPECT_GT(red[0], red[2]);
    }
  }
  // The black-and-white look gives grey for every colour.
  CISImageEx bw;
  ASSERT_EQ(bw.LoadFile(Share() / "film" / "silver_gelatin.png"), kISOk);
  for (size_t i = 0; i < 512u * 512u; i += 997) {
    const uint8_t* e = bw.GetPixels() + i * 3;
    EXPECT_EQ(e[0], e[1]);
    EXPECT_EQ(e[1], e[2]);
  }
}

TEST(StockPictures, TheEffectChooserAndTheWaitDialogsFindTheirPictures) {
  for (const char* rel : {"Vortrel/test1.jpg", "Vortrel/test2.jpg", "Vortrel/test3.jpg", "Vortrel/default.jpg",
                          "Help/vortrel1.jpg", "Help/tamsor.jpg", "Help/getvortrel_small.jpg",
                          "objectpacks/_defaultartwork.jpg", "resources/mask_arrow.png", "resources/mask_text_large.png",
                          "resources/mask_text.png", "resources/mask_rect.png", "resources/mask_rect_outline.png"}) {
    CISImageEx img;
    EXPECT_EQ(img.LoadFile(Share() / rel), kISOk) << rel;
  }
  // The chooser counts test pictures from 1 up to the first missing number.
  EXPECT_FALSE(fs::exists(Share() / "Vortrel" / "test0.jpg"));
}

TEST(EngineContent, GeneratorGivesTheSameBytesAgain) {
  const fs::path out = test::ScratchDir("engine_content_regenerated");
  std::string error;
  std::optional<int> rc = RunProcess({WYL_ENGINE_CONTENT_GEN, out.string()}, {}, &error);
  ASSERT_TRUE(rc.has_value()) << error;
  ASSERT_EQ(*rc, 0);
  std::set<std::string> folders;
  for (const auto& e : fs::recursive_directory_iterator(out)) {
    if (!e.is_regular_file()) continue;
    const fs::path rel = fs::relative(e.path(), out);
    folders.insert(rel.begin()->string());
    std::vector<uint8_t> a, b;
    ASSERT_TRUE(ReadWholeFile(e.path(), &a));
    ASSERT_TRUE(ReadWholeFile(Share() / rel, &b)) << rel;
    EXPECT_TRUE(a == b) << rel << " differs";
  }
  EXPECT_EQ(folders, (std::set<std::string>{"Modules", "Outline", "Vortrel", "zozodi"}));
}

}  // namespace
}  // namespace wyl
