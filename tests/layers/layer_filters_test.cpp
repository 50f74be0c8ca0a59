// The layer types that hand their image to the imaging layer's filters
// (noise reduction, micro contrast, paint effect, noise generation) and the
// Draw Text layer, and the sharpen and Mysterious Light layers: what each does
// to a small image, with the worked numbers of the text composite.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "layers/layer_draw_text.h"
#include "layers/layer_filter.h"
#include "layers/layer_library.h"
#include "layers/layer_light.h"
#include "tests/layers/layer_fixtures.h"

namespace wyl {
namespace {

// Deviation of the red channel over a block of the image.
double Deviation(const CQuickBitmap& q, int x0, int y0, int x1, int y1) {
  double s = 0, s2 = 0;
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      double r = 0, g = 0, b = 0;
      q.GetPixelRGB(x, y, r, g, b);
      s += r;
      s2 += r * r;
      ++n;
    }
  const double m = s / n;
  return std::sqrt(std::max(0.0, s2 / n - m * m));
}

// Grey 60 on the left, 190 on the right, with a seeded ripple of +-12.
void NoisyEdge(CQuickBitmap& q, int w, int h) {
  q.Free();
  q.SetHighPrecision(true);
  q.Create(w, h);
  uint32_t state = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      state = state * 214013u + 2531011u;
      const double n = int((state >> 16) % 25) - 12;
      const double v = (x < w / 2 ? 60 : 190) + n;
      q.SetPixelRGB(x, y, v, v, v);
    }
  q.SetAlpha(255);
  q.GetFractionData()[0] = 37;
}

void ExpectOpaqueAndNoHundredths(const CQuickBitmap& q) {
  for (size_t i = 0; i < q.PixelCount(); ++i) ASSERT_EQ(q.GetData()[i * 4 + 3], 255) << i;
  for (size_t i = 0; i < q.PixelCount() * 3; ++i) ASSERT_EQ(q.GetFractionData()[i], 0) << i;
}

TEST(LibraryLayers, NoiseReductionSmoothsFlatAreasAndKeepsTheEdge) {
  CQuickBitmap q;
  NoisyEdge(q, 40, 30);
  const double before = Deviation(q, 2, 2, 16, 28);
  CLayerDenoise d;  // Amount 60, Radius 6
  ASSERT_EQ(d.Process(q, 1.0), 1);
  EXPECT_LT(Deviation(q, 2, 2, 16, 28), before / 2);
  double l = 0, r = 0, g = 0, b = 0;
  q.GetPixelRGB(17, 15, l, g, b);
  q.GetPixelRGB(22, 15, r, g, b);
  EXPECT_GT(r - l, 100);  // the step of 130 stays a step
  ExpectOpaqueAndNoHundredths(q);
  // Amount 0 filters nothing but still drops the hundredths.
  CQuickBitmap z, ref;
  NoisyEdge(z, 20, 10);
  NoisyEdge(ref, 20, 10);
  d.SetParamValue(0, 0);
  d.Process(z, 1.0);
  EXPECT_EQ(0, std::memcmp(z.GetData(), ref.GetData(), z.PixelCount() * 4));
  EXPECT_EQ(z.GetFractionData()[0], 0);
}

TEST(LibraryLayers, MicroContrastRaisesLocalContrast) {
  // A mid-grey ripple of small amplitude.
  CQuickBitmap q;
  q.SetHighPrecision(true);
  q.Create(48, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 48; ++x) {
      const double v = 128 + 12 * std::sin(x * 0.7) * std::cos(y * 0.5);
      q.SetPixelRGB(x, y, v, v * 0.9, v * 1.1);
    }
  q.SetAlpha(200);
  q.GetFractionData()[5] = 50;
  const double before = Deviation(q, 4, 4, 44, 28);
  for (int type : {0, 1}) {
    CQuickBitmap t;
    t.CopyFrom(q);
    CLayerMicroSharpen m;
    m.SetParamValue(1, type);
    ASSERT_EQ(m.Process(t, 1.0), 1);
    EXPECT_GT(Deviation(t, 4, 4, 44, 28), before * 1.1) << type;
    ExpectOpaqueAndNoHundredths(t);
  }
}

TEST(LibraryLayers, PaintEffectFlattensSpecksAtAnyPreviewScale) {
  for (double s : {1.0, 0.01}) {  // 0.01: the brush width falls below 1 and is raised to 1
    CQuickBitmap q;
    q.SetHighPrecision(true);
    q.Create(20, 20);
    q.Fill(RGB(40, 90, 160), 255);
    q.SetPixelRGB(10, 10, 250, 250, 250);
    q.GetFractionData()[3] = 66;
    CLayerPaintery p;
    p.SetParamValue(2, 0);  // neither edge blending
    p.SetParamValue(3, 0);  // nor contrast
    ASSERT_EQ(p.Process(q, s), 1);
    double r, g, b;
    q.GetPixelRGB(10, 10, r, g, b);
    EXPECT_NEAR(r, 40, 1) << s;
    EXPECT_NEAR(b, 160, 1) << s;
    ExpectOpaqueAndNoHundredths(q);
  }
}

TEST(LibraryLayers, NoiseGenerateScattersTheBaseColourWhateverLiesBelow) {
  CQuickBitmap a, b;
  test::MakeGradient(a, 64, 48);
  test::MakeGradient(b, 64, 48);
  b.Fill(RGB(0, 0, 0), 0);
  CLayerNoise n;
  n.SetParamValue(2, RGB(128, 128, 128));
  for (int choice = 0; choice < 5; ++choice) {
    n.SetParamValue(0, choice);
    CQuickBitmap x, y;
    x.CopyFrom(a);
    y.CopyFrom(b);
    n.Process(x, 1.0);
    n.Process(y, 1.0);
    EXPECT_EQ(0, std::memcmp(x.GetData(), y.GetData(), x.PixelCount() * 4)) << choice;  // a source
    EXPECT_GT(Deviation(x, 0, 0, 64, 48), 3) << choice;
    ExpectOpaqueAndNoHundredths(x);
  }
  // Size 1 at a quarter scale passes 0: the plain base colour.
  CQuickBitmap q;
  test::MakeGradient(q, 8, 8);
  n.SetParamValue(1, 1);
  n.Process(q, 0.25);
  double r, g, bl;
  q.GetPixelRGB(5, 3, r, g, bl);
  EXPECT_EQ(r, 128);
  EXPECT_EQ(bl, 128);
}

// A renderer that measures every text 10 x 8 and fills the whole mask, and
// records what it was asked for.
struct FakeText {
  int measured = 0, drawn = 0, height = 0;
  std::string face;
  bool bold = false, italic = false;
};
FakeText& Fake() {
  static FakeText f;
  return f;
}
void UseFakeRenderer() {
  Fake() = FakeText{};
  TextLineRenderer r;
  r.measure = [](const std::string&, const std::string& face, int h, bool bold, bool italic, int& w, int& hh) {
    FakeText& f = Fake();
    ++f.measured;
    f.face = face;
    f.height = h;
    f.bold = bold;
    f.italic = italic;
    w = 10;
    hh = 8;
    return true;
  };
  r.draw = [](const std::string&, const std::string&, int, bool, bool, uint8_t* grey, int w, int h) {
    ++Fake().drawn;
    std::fill(grey, grey + size_t(w) * h, uint8_t(255));
  };
  SetTextLineRenderer(r);
}

void Grey(CQuickBitmap& q, int w, int h, int v) {
  q.Free();
  q.SetHighPrecision(true);
  q.Create(w, h);
  q.Fill(RGB(v, v, v), 255);
}

TEST(DrawText, MaskIsPaddedPlacedAndFramedByTheRectangle) {
  UseFakeRenderer();
  CLayerDrawText t;
  t.SetParamLabel(0, "Hi");
  t.SetParamValue(8, 0);  // no shadow
  CQuickBitmap q;
  Grey(q, 100, 50, 20);
  ASSERT_EQ(t.Process(q, 1.0), 1);
  // hp = 100 x 10 % = 10, p = 2: the mask is 10 + 12 by 8 + 2 at (27, 20).
  EXPECT_EQ(Fake().height, 10);
  ASSERT_TRUE(t.m_TextMask.IsValid());
  EXPECT_EQ(t.m_TextMask.GetWidth(), 22);
  EXPECT_EQ(t.m_TextMask.GetHeight(), 10);
  EXPECT_DOUBLE_EQ(t.m_x1, 0.49);
  EXPECT_DOUBLE_EQ(t.m_y1, 0.6);
  double r, g, b;
  q.GetPixelRGB(27, 20, r, g, b);  // the text colour RGB(255, 254, 0)
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g, 254);
  EXPECT_EQ(b, 0);
  q.GetPixelRGB(48, 29, r, g, b);
  EXPECT_EQ(b, 0);
  q.GetPixelRGB(26, 20, r, g, b);
  EXPECT_EQ(r, 20);
  q.GetPixelRGB(49, 30, r, g, b);
  EXPECT_EQ(r, 20);
  // A second Process with the same inputs reuses the mask.
  t.Process(q, 1.0);
  EXPECT_EQ(Fake().drawn, 1);
  // Near the edge the mask is clipped pixel by pixel and the rectangle
  // runs past 1.
  t.m_x0 = 0.9;
  Grey(q, 100, 50, 20);
  t.Process(q, 1.0);
  EXPECT_DOUBLE_EQ(t.m_x1, 1.12);
  q.GetPixelRGB(99, 20, r, g, b);
  EXPECT_EQ(r, 255);
  SetTextLineRenderer({});
}

TEST(DrawText, OpacityHalvesTextAndQuartersTheShadow) {
  UseFakeRenderer();
  CLayerDrawText t;
  t.SetParamLabel(0, "Hi");
  t.SetParamValue(7, 50);
  t.SetParamValue(10, 1);   // blur 0.1: not above 0.1, the shadow is the plain mask
  t.SetParamValue(11, 10);  // offset 1.0: d = trunc(10 x 1 x 0.09) = 0, a glow
  t.SetParamValue(9, RGB(0, 0, 200));
  CQuickBitmap q;
  Grey(q, 100, 50, 100);
  t.Process(q, 1.0);
  double r, g, b;
  q.GetPixelRGB(30, 22, r, g, b);
  // Shadow: q = 0.25, blue 200 x 0.25 + 0.75 x 100 = 125, red 75; then the
  // text at m = 0.5: red 255 x 0.5 + 0.5 x 75 = 165, blue 0.5 x 125.
  EXPECT_NEAR(r, 165, 0.011);
  EXPECT_NEAR(b, 62.5, 0.011);
  SetTextLineRenderer({});
}

TEST(DrawText, EmptyTextFaceRulesAndSmallSizes) {
  UseFakeRenderer();
  CLayerDrawText t;
  CQuickBitmap q, ref;
  Grey(q, 300, 40, 10);
  Grey(ref, 300, 40, 10);
  t.SetParamLabel(0, "");
  t.Process(q, 1.0);  // empty text: nothing drawn, rectangle untouched
  EXPECT_EQ(Fake().measured, 0);
  EXPECT_EQ(0, std::memcmp(q.GetData(), ref.GetData(), q.PixelCount() * 4));
  EXPECT_EQ(t.m_x1, 1);
  t.SetParamLabel(0, "x");
  t.SetParamValue(2, 1);  // 1 % of 300 is 3: at least 5 pixels
  t.SetParamValue(3, 1);
  struct Case {
    const char* label;
    const char* face;
  } cases[] = {{"  default ", ""}, {"Default", "Default"}, {" DejaVu Serif ", "DejaVu Serif"}};
  for (const Case& c : cases) {
    t.SetParamLabel(5, c.label);
    t.Process(q, 1.0);
    EXPECT_EQ(Fake().face, c.face);
    EXPECT_EQ(Fake().height, 5);
    EXPECT_TRUE(Fake().bold);
    EXPECT_FALSE(Fake().italic);
  }
  SetTextLineRenderer({});
}

TEST(DrawText, DefaultRendererDrawsRealGlyphsInsideTheRectangle) {
  SetTextLineRenderer({});
  CLayerDrawText t;
  t.SetParamLabel(0, "Hello");
  t.SetParamValue(8, 0);
  t.SetParamValue(6, RGB(255, 255, 255));
  CQuickBitmap q;
  Grey(q, 400, 200, 0);
  t.Process(q, 1.0);
  ASSERT_TRUE(t.m_TextMask.IsValid()) << "no font found for the text layer";
  const int x0 = int(400 * t.m_x0), y0 = int(200 * t.m_y0);
  const int x1 = int(std::ceil(400 * t.m_x1)), y1 = int(std::ceil(200 * t.m_y1));
  int lit = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 400; ++x) {
      double r = 0, g = 0, b = 0;
      q.GetPixelRGB(x, y, r, g, b);
      if (r > 0) {
        ASSERT_TRUE(x >= x0 && x < x1 && y >= y0 && y < y1) << x << "," << y;
        ++lit;
      }
    }
  EXPECT_GT(lit, 100);
  // The glyphs sit in the padded mask's middle, not against its edges.
  const int mw = t.m_TextMask.GetWidth(), mh = t.m_TextMask.GetHeight();
  const uint8_t* m = t.m_TextMask.GetData();
  for (int v = 0; v < mh; ++v) {
    EXPECT_EQ(m[size_t(v) * mw], 0);
    EXPECT_EQ(m[size_t(v) * mw + mw - 1], 0);
  }
}

}  // namespace
}  // namespace wyl

namespace wyl {
namespace {

// Left half `a`, right half `b`, alpha 77.
void Step(CQuickBitmap& q, int a, int b) {
  q.Free();
  q.SetHighPrecision(true);
  q.Create(40, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 40; ++x) q.SetPixelRGB(x, y, x < 20 ? a : b, x < 20 ? a : b, x < 20 ? a : b);
  q.SetAlpha(77);
}

TEST(LibraryLayers, SharpenThresholdSparesSmallStepsAndKeepsAlpha) {
  CLayerSharpen s;
  s.SetParamValue(0, 2);  // amount
  double r, g, b;
  // Threshold 0: even a step of one level overshoots on both sides.
  CQuickBitmap q;
  Step(q, 100, 101);
  s.Process(q, 1.0);
  q.GetPixelRGB(19, 5, r, g, b);
  EXPECT_LT(r, 100);
  q.GetPixelRGB(20, 5, r, g, b);
  EXPECT_GT(r, 101);
  EXPECT_EQ(q.GetData()[3], 77);
  // Threshold 3.7 counts as 3 levels: the small step stays, a large one is sharpened.
  s.SetParamValue(2, 3.7);
  Step(q, 100, 101);
  s.Process(q, 1.0);
  q.GetPixelRGB(19, 5, r, g, b);
  EXPECT_EQ(r, 100);
  q.GetPixelRGB(20, 5, r, g, b);
  EXPECT_EQ(r, 101);
  Step(q, 100, 160);
  s.Process(q, 1.0);
  q.GetPixelRGB(19, 5, r, g, b);
  EXPECT_LT(r, 100);
  EXPECT_EQ(q.GetData()[4 * 45 + 3], 77);
}

TEST(LightLayers, MysteriousLightTintsOutsideItsTwoLights) {
  CLayerMysterious m;
  m.SetParamValue(3, 0);  // no softening: the masks are exact
  CQuickBitmap q;
  q.SetHighPrecision(true);
  q.Create(60, 40);
  q.Fill(RGB(255, 255, 255), 255);
  ASSERT_EQ(m.Process(q, 1.0), 1);
  double r, g, b;
  q.GetPixelRGB(45, 12, r, g, b);  // the centre of light 1 keeps its colour
  EXPECT_EQ(r, 255);
  EXPECT_EQ(b, 255);
  // Outside both lights white takes the three tables' top entries:
  // red k 12, black point 99 -> 235; green k 50, 87 -> 179; blue k 10, 58 -> 242.
  q.GetPixelRGB(59, 39, r, g, b);
  EXPECT_EQ(r, 235);
  EXPECT_EQ(g, 179);
  EXPECT_EQ(b, 242);
  // Narrower than 5 pixels: nothing changes.
  CQuickBitmap thin;
  thin.Create(4, 40);
  thin.Fill(RGB(9, 9, 9), 255);
  m.Process(thin, 1.0);
  thin.GetPixelRGB(2, 2, r, g, b);
  EXPECT_EQ(r, 9);
}

}  // namespace
}  // namespace wyl
