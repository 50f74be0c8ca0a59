// Worked numbers of the colour-space, colour, tone-curve, histogram, tone and
// math nodes: single pixels through each node with the results their
// descriptions give, and the expression language's exact error texts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/engine/nodes20_test_util.h"

namespace wyl::engine::nodes20 {
namespace {

struct PixelCase {
  const char* what;
  int type;
  std::vector<std::pair<int, double>> params;
  Bgra in;
  Bgra out;
};

TEST(Nodes20Colour, SinglePixelsGiveTheWorkedNumbers) {
  const PixelCase cases[] = {
      {"HSL of pure red", 29, {}, RGBA(255, 0, 0), RGBA(0, 255, 127)},
      {"HSL of grey", 29, {}, RGBA(128, 128, 128), RGBA(0, 0, 128)},
      {"HSV of pure red", 28, {}, RGBA(255, 0, 0), RGBA(0, 255, 255)},
      {"Lab of white", 30, {}, RGBA(255, 255, 255), RGBA(255, 128, 128)},
      {"Lab of black", 30, {}, RGBA(0, 0, 0), RGBA(0, 128, 128)},
      {"CMYK of opaque white", 33, {}, RGBA(255, 255, 255, 255), RGBA(0, 0, 0, 0)},
      {"Desaturate 0% of white", 2, {{0, 0}}, RGBA(255, 255, 255), RGBA(254, 254, 254)},
      {"Desaturate without weights", 2, {{2, 0}, {3, 0}, {4, 0}}, RGBA(255, 255, 255), RGBA(254, 254, 254)},
      {"Desaturate 100%", 2, {}, RGBA(200, 100, 50), RGBA(117, 117, 117)},
      {"Color Boost 150 of red", 44, {{0, 150}}, RGBA(255, 0, 0), RGBA(255, 0, 0)},
      {"Color Boost 150 of grey", 44, {{0, 150}}, RGBA(100, 100, 100), RGBA(100, 100, 100)},
      {"Temperature 3200K of white", 85, {{0, 0}}, RGBA(255, 0, 255), RGBA(255, 0, 120)},
      {"Temperature 3200K of mid blue", 85, {{0, 0}}, RGBA(128, 0, 128), RGBA(128, 0, 56)},
      {"Tritone of black", 79, {}, RGBA(0, 0, 0), RGBA(0, 0, 0)},
      {"Tritone of grey 127", 79, {}, RGBA(127, 127, 127), RGBA(0, 128, 0)},
      {"Tritone of white", 79, {}, RGBA(255, 255, 255), RGBA(255, 255, 0)},
      {"Invert", 22, {}, RGBA(10, 20, 30, 40), RGBA(245, 235, 225, 40)},
      {"Remove Alpha", 21, {}, RGBA(10, 20, 30, 40), RGBA(10, 20, 30, 255)},
      {"Remove Alpha on white", 21, {{0, 1}, {1, 0xFFFFFF}}, RGBA(0, 0, 0, 0), RGBA(254, 254, 254, 255)},
      {"Brightness and Contrast at 0", 15, {}, RGBA(17, 99, 201), RGBA(17, 99, 201)},
      {"Gamma Saturation of grey", 91, {}, RGBA(90, 90, 90), RGBA(90, 90, 90)},
      {"Gamma Saturation blue light, red largest", 91, {{1, 1}}, RGBA(200, 10, 100), RGBA(200, 10, 100)},
      {"Non-linear contrast below 0.1", 105, {{1, 0.05}}, RGBA(3, 140, 250), RGBA(3, 140, 250)},
      {"Tone Correction at 0", 109, {}, RGBA(200, 100, 50), RGBA(200, 100, 49)},
      {"Tone Correction at 0, green", 109, {}, RGBA(10, 200, 30), RGBA(9, 200, 29)},
      {"Tone Correction of grey", 109, {}, RGBA(77, 77, 77), RGBA(77, 77, 77)},
      {"Threshold together", 64, {}, RGBA(128, 127, 0), RGBA(255, 0, 0)},
      {"Levels gamma 2", 17, {{3, 2}}, RGBA(64, 64, 64), RGBA(128, 128, 128)},
      {"Levels defaults", 17, {}, RGBA(1, 128, 254), RGBA(1, 128, 254)},
      {"Curves identity", 16, {}, RGBA(1, 128, 254), RGBA(1, 128, 254)},
  };
  for (const PixelCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto n = MakeNode(c.type);
    for (auto [i, v] : c.params) n->SetParam(i, v);
    const Bgra out = RunOnPixel(*n, c.in);
    EXPECT_EQ(out, c.out) << "got r" << int(out[2]) << " g" << int(out[1]) << " b" << int(out[0]) << " a"
                          << int(out[3]);
  }
}

// Conversions there and back, through two converter nodes with auto-sense.
TEST(Nodes20Colour, ConvertersFindTheirWayBackThroughTheTags) {
  struct Case {
    int type;
    Bgra in, back;
  };
  const Case cases[] = {
      {29, RGBA(255, 0, 0, 77), RGBA(254, 0, 0, 77)}, {29, RGBA(128, 128, 128), RGBA(128, 128, 128)},
      {28, RGBA(255, 0, 0), RGBA(255, 0, 0)},         {30, RGBA(255, 255, 255), RGBA(255, 255, 255)},
      {30, RGBA(0, 0, 0), RGBA(0, 0, 0)},             {33, RGBA(255, 255, 255), RGBA(255, 255, 255, 255)},
  };
  for (const Case& c : cases) {
    auto to = MakeNode(c.type), back = MakeNode(c.type);
    CQuickBitmap in;
    MakeImage(in, 1, 1, {c.in});
    ASSERT_EQ(to->Process(&in), 1);
    EXPECT_EQ(to->GetOutputImage().GetTag1(), c.type == 29 ? 1 : c.type == 28 ? 2 : c.type == 30 ? 3 : 4);
    ASSERT_EQ(back->Process(&to->GetOutputImage()), 1);
    EXPECT_EQ(back->GetOutputImage().GetTag1(), 0);
    EXPECT_EQ(PixelOf(back->GetOutputImage(), 0), c.back) << c.type;
  }
  // Any non-zero tag takes the way back, whatever model it names.
  auto hsv = MakeNode(28), hsl = MakeNode(29);
  CQuickBitmap in;
  MakeImage(in, 1, 1, {RGBA(10, 200, 30)});
  ASSERT_EQ(hsv->Process(&in), 1);
  ASSERT_EQ(hsl->Process(&hsv->GetOutputImage()), 1);
  EXPECT_EQ(hsl->GetOutputImage().GetTag1(), 0);
  // K 255 is black whatever C, M and Y hold.
  auto cmyk = MakeNode(33);
  cmyk->SetParam(0, 0);
  cmyk->SetParam(1, 1);
  EXPECT_EQ(RunOnPixel(*cmyk, RGBA(200, 100, 50, 255)), RGBA(0, 0, 0, 255));
}

TEST(Nodes20Colour, SplitAndMergeFollowTheChannelTags) {
  auto split = MakeNode(31);
  split->SetParam(0, 3);
  CQuickBitmap in;
  MakeImage(in, 2, 1, {RGBA(10, 20, 30, 99), RGBA(1, 2, 3, 44)});
  ASSERT_EQ(split->Process(&in), 1);
  EXPECT_EQ(split->GetParamLabel(0), "Red Channel|Green Channel|Blue Channel|Alpha Channel");
  EXPECT_EQ(split->GetOutputImage().GetTag2(), 4);
  EXPECT_EQ(PixelOf(split->GetOutputImage(), 0), RGBA(99, 99, 99, 255));

  // Auto-sense with an untagged bottom: the colours come over, the alpha stays.
  auto merge = MakeNode(32);
  CQuickBitmap top, bottom;
  MakeImage(top, 2, 1, {RGBA(1, 2, 3, 50)});
  MakeImage(bottom, 2, 1, {RGBA(200, 150, 100, 255)});
  ASSERT_EQ(merge->Process2(&top, &bottom), 1);
  EXPECT_EQ(PixelOf(merge->GetOutputImage(), 0), RGBA(200, 150, 100, 50));
  // A split channel goes back where it came from.
  ASSERT_EQ(merge->Process2(&top, &split->GetOutputImage()), 1);
  EXPECT_EQ(PixelOf(merge->GetOutputImage(), 0), RGBA(1, 2, 3, 99));
}

TEST(Nodes20Colour, CurvesAndLevelsFollowTheChannelSelection) {
  auto curves = MakeNode(16);
  uint8_t table[256];
  for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(255 - i);
  curves->SetLookupTable(table);
  curves->SetParam(0, 2);
  EXPECT_EQ(RunOnPixel(*curves, RGBA(10, 20, 30)), RGBA(10, 235, 30));
  // An HSL image offers the HSL channels.
  CQuickBitmap in;
  MakeImage(in, 1, 1, {RGBA(10, 20, 30)});
  in.SetTag1(1);
  ASSERT_EQ(curves->Process(&in), 1);
  EXPECT_EQ(curves->GetParamLabel(0), "HSL|H (Hue)|S (Saturation)|L (Lightness)");
  // One channel of a model: a single entry, all three bytes mapped.
  in.SetTag1(0);
  in.SetTag2(2);
  ASSERT_EQ(curves->Process(&in), 1);
  EXPECT_EQ(curves->GetParamLabel(0), "G Channel");
  EXPECT_EQ(curves->GetParam(0), 0);
  EXPECT_EQ(PixelOf(curves->GetOutputImage(), 0), RGBA(245, 235, 225));

  auto levels = MakeNode(17);
  levels->SetParam(3, 3);
  levels->OnParamChanged(8, 2);  // "Reset Gamma" only
  EXPECT_EQ(levels->GetParam(3), 1);
}

TEST(Nodes20Colour, ColourNodesKeepGreysAndNeutralSettings) {
  CQuickBitmap img;
  std::vector<Bgra> px;
  for (int i = 0; i < 64; ++i) px.push_back(RGBA(i * 4, 255 - i * 3, (i * 37) % 256, 200));
  MakeImage(img, 8, 8, px);
  // Three-way correction with zero settings gives each byte back or one less.
  auto three = MakeNode(110);
  ASSERT_EQ(three->Process(&img), 1);
  for (int i = 0; i < 64; ++i)
    for (int c = 0; c < 3; ++c) {
      const int d = PixelOf(img, i)[c] - PixelOf(three->GetOutputImage(), i)[c];
      EXPECT_TRUE(d == 0 || d == 1) << i << " " << c;
    }
  // Saturation -100 leaves only greys.
  auto huesat = MakeNode(23);
  huesat->SetParam(1, -100);
  ASSERT_EQ(huesat->Process(&img), 1);
  for (int i = 0; i < 64; ++i) {
    const Bgra p = PixelOf(huesat->GetOutputImage(), i);
    EXPECT_TRUE(p[0] == p[1] && p[1] == p[2]) << i;
  }
  // Hue Shift leaves greys alone; a hue of 350 is inside a curve around 0.
  auto shift = MakeNode(68);
  shift->SetParam(1, 0);
  shift->SetParam(4, 90);
  EXPECT_EQ(RunOnPixel(*shift, RGBA(90, 90, 90)), RGBA(90, 90, 90));
  EXPECT_NE(RunOnPixel(*shift, RGBA(255, 0, 42)), RGBA(255, 0, 42));
  // Invert twice is the identity.
  auto inv1 = MakeNode(22), inv2 = MakeNode(22);
  ASSERT_EQ(inv1->Process(&img), 1);
  ASSERT_EQ(inv2->Process(&inv1->GetOutputImage()), 1);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(PixelOf(inv2->GetOutputImage(), i), PixelOf(img, i));
  // Color Boost 0 leaves the image as it is.
  auto boost = MakeNode(44);
  boost->SetParam(0, 0);
  ASSERT_EQ(boost->Process(&img), 1);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(PixelOf(boost->GetOutputImage(), i), PixelOf(img, i));
}

TEST(Nodes20Colour, ExposureCurvesAtTheEnds) {
  auto plus = MakeNode(63), minus = MakeNode(63);
  plus->SetParam(0, 4);
  minus->SetParam(0, -4);
  for (int v : {0, 1, 64, 128, 200, 255}) {
    const double u = 255 - (255.0 - v) * (255.0 - v) / 255, w = 255 - (255 - u) * (255 - u) / 255;
    const double o = double(v) * v / 255, t = o * o / 255;
    EXPECT_EQ(RunOnPixel(*plus, RGBA(v, v, v))[2], static_cast<int>(w)) << v;
    EXPECT_EQ(RunOnPixel(*minus, RGBA(v, v, v))[2], static_cast<int>(t)) << v;
  }
  // Together mode copies the red exposure to green and blue.
  EXPECT_EQ(plus->GetParam(1), 4);
  plus->SetParam(3, 0);
  plus->UpdateParams(3);
  EXPECT_EQ(plus->GetParamLabel(0), "Exposure Red");
  EXPECT_EQ(plus->GetParamKind(1), kKindSlider);
}

TEST(Nodes20Colour, HistogramNodesOnFlatAndSpreadImages) {
  CQuickBitmap flat;
  MakeImage(flat, 50, 50, {RGBA(100, 100, 100)});
  // Hard Clip automatic on a uniform grey: start 100, width 1; selector 4 maps alpha only.
  auto clip = MakeNode(36);
  clip->SetParam(5, 1);
  clip->SetParam(0, 4);
  clip->SetParam(6, 1);
  ASSERT_EQ(clip->Process(&flat), 1);
  EXPECT_EQ(clip->GetParam(1), 100);
  EXPECT_EQ(clip->GetParam(2), 1);
  EXPECT_EQ(PixelOf(clip->GetOutputImage(), 0), RGBA(100, 100, 100, 255));
  // Auto-stretch of a single grey level leaves it (the scan would make it black).
  auto stretch = MakeNode(20);
  ASSERT_EQ(stretch->Process(&flat), 1);
  EXPECT_EQ(PixelOf(stretch->GetOutputImage(), 5), RGBA(100, 100, 100));
  // Dramatic Tone on constant luminance leaves the image as it is.
  auto dramatic = MakeNode(45);
  ASSERT_EQ(dramatic->Process(&flat), 1);
  EXPECT_EQ(PixelOf(dramatic->GetOutputImage(), 7), RGBA(100, 100, 100));

  CQuickBitmap ramp;
  std::vector<Bgra> px;
  for (int i = 0; i < 256; ++i) px.push_back(RGBA(i, i, i));
  MakeImage(ramp, 16, 16, px);
  // Both tolerances 0: the identity.
  stretch->SetParam(0, 0);
  stretch->SetParam(1, 0);
  ASSERT_EQ(stretch->Process(&ramp), 1);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(PixelOf(stretch->GetOutputImage(), i), PixelOf(ramp, i));
  // Equalize with both thresholds 100 changes nothing.
  auto eq = MakeNode(50);
  eq->SetParam(0, 100);
  eq->SetParam(1, 100);
  ASSERT_EQ(eq->Process(&ramp), 1);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(PixelOf(eq->GetOutputImage(), i), PixelOf(ramp, i));
  // Dramatic Tone: the darkest pixels of the image become black.
  ASSERT_EQ(dramatic->Process(&ramp), 1);
  EXPECT_EQ(PixelOf(dramatic->GetOutputImage(), 0), RGBA(0, 0, 0));
  // Tone Mapper with shadow 1, detail 1 and no compression: within one unit.
  auto tm = MakeNode(108);
  tm->SetParam(0, 1);
  tm->SetParam(1, 0);
  tm->SetParam(2, 1);
  ASSERT_EQ(tm->Process(&ramp), 1);
  for (int i = 0; i < 256; ++i) EXPECT_LE(std::abs(PixelOf(tm->GetOutputImage(), i)[1] - i), 1) << i;
  tm->SetParam(4, 1);
  tm->UpdateParams(4);
  EXPECT_EQ(tm->GetNumInputs(), 2);
}

TEST(Nodes20Colour, MathFunctionsOnFlatImagesGiveBlack) {
  CQuickBitmap flat;
  MakeImage(flat, 4, 4, {RGBA(90, 90, 90)});
  for (int F : {0, 1, 2, 3, 4, 5, 6, 10}) {
    auto m = MakeNode(34);
    m->SetParam(1, F);
    EXPECT_EQ(RunOnPixel(*m, RGBA(90, 90, 90)), RGBA(0, 0, 0)) << F;
  }
  auto m = MakeNode(34);
  m->SetParam(1, 2);
  m->SetParam(2, 0);
  CQuickBitmap ramp;
  MakeImage(ramp, 3, 1, {RGBA(0, 0, 0), RGBA(100, 100, 100), RGBA(250, 250, 250)});
  ASSERT_EQ(m->Process(&ramp), 1);
  EXPECT_EQ(PixelOf(m->GetOutputImage(), 2), RGBA(0, 0, 0));
}

struct ExpressionCase {
  const char* then_text;
  const char* status;
};

TEST(Nodes20Colour, MathExpressionTablesAndErrorTexts) {
  auto n = MakeNode(93);
  // The default test: below 128 PIXEL * 0.8, else 255 - PIXEL.
  EXPECT_EQ(RunOnPixel(*n, RGBA(100, 200, 127)), RGBA(80, 55, 102));
  EXPECT_EQ(n->GetParamLabel(11), "No Errors");
  static const std::string kDeep(2000, '(');
  const ExpressionCase cases[] = {
      {"", "THEN: Syntax error. Expecting number or string: EOF"},
      {"-PIXEL", "THEN: Syntax error. Expecting number or string: '-'"},
      {"PIXEL / 0", "THEN: Divizion by zero"},
      {"MIN(1)", "THEN: Expecting ','\nThis function needs 2 parameters"},
      {"SIN(1, 2)", "THEN: Missing end of function ')' !"},
      {"SIN 5", "THEN: Expecting '(' after function call: 5.000000"},
      {"(PIXEL + 1", "THEN: Missing matching ')' !"},
      {"pixel * Var1 // a comment", "No Errors"},
      {"0 - PIXEL", "No Errors"},
      {kDeep.c_str(), "THEN: Expression nested too deeply"},
  };
  for (const ExpressionCase& c : cases) {
    n->Params().SetLabel(8, c.then_text);
    n->UpdateParams(8);
    const Bgra out = RunOnPixel(*n, RGBA(100, 100, 100));
    const std::string status = n->GetParamLabel(11);
    // Long texts of the nesting case are compared by their start.
    EXPECT_EQ(status.substr(0, std::string(c.status).size()), c.status) << c.then_text;
    if (std::string(c.status) != "No Errors") {
      EXPECT_EQ(out[2], 0) << c.then_text;
    }
  }
  // PIXEL^4 by repeated products saturates from 4 on.
  n->Params().SetLabel(8, "PIXEL * PIXEL * PIXEL * PIXEL");
  n->SetParam(2, 0);  // "Always"
  n->UpdateParams(8);
  EXPECT_EQ(RunOnPixel(*n, RGBA(4, 3, 2))[2], 255);
  EXPECT_EQ(RunOnPixel(*n, RGBA(4, 3, 2))[1], 81);
}

}  // namespace
}  // namespace wyl::engine::nodes20
