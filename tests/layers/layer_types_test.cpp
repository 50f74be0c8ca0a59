// Every layer type on a small fixture and on a real photo, in every blend
// mode; and each type's worked numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "imaging/is_image_ex.h"
#include "layers/layer_colour.h"
#include "layers/layer_filter.h"
#include "layers/layer_internal.h"
#include "layers/layer_library.h"
#include "layers/layer_light.h"
#include "layers/layer_little_planet.h"
#include "layers/layer_master.h"
#include "layers/layer_simple_colour.h"
#include "layers/layer_texture.h"
#include "layers/layer_tone.h"
#include "layers/layer_types.h"
#include "tests/layers/layer_fixtures.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

// The data folders of the tests: the photos of the test data.
void UseTestDataFolders() {
  SetLayerDataResolver([](const std::string&, const std::string&, const std::string& name) {
    auto p = test::TestDataFile("photos/" + name);
    return std::filesystem::exists(p) ? p : std::filesystem::path();
  });
}

// A stack of the base layer and one layer of the type, with the type's
// file rows pointed at a real photo.
void RenderOneType(int type, int mode, const CISImageEx& painted, CQuickBitmap& out) {
  CLayerMaster m;
  m.ResetToDefault();
  CLayer* l = m.AddLayer(type);
  ASSERT_NE(l, nullptr);
  if (type == 22) l->SetParamLabel(0, "coffee.png");
  if (type == 34) l->SetParamLabel(1, "chelsea.png");
  if (type == 33) l->SetParamLabel(0, "Hello");
  l->m_nBlendMode = mode;
  l->m_nOpacity = 80;
  out.Free();
  out.SetHighPrecision(true);
  out.Create(static_cast<int>(painted.m_nWidth), static_cast<int>(painted.m_nHeight));
  m.Render(&painted, nullptr, nullptr, out, 0.5, 1);
}

TEST(LayerTypes, TableDeclaresEveryTypeOnce) {
  const auto& t = GetLayerTypes();
  ASSERT_EQ(static_cast<int>(t.size()), kLayerTypeCount);
  CLayerMaster m;
  for (int id = 0; id < kLayerTypeCount; ++id) {
    EXPECT_EQ(t[id].id, id);
    auto l = m.CreateLayer(id);
    ASSERT_NE(l, nullptr) << id;
    EXPECT_EQ(l->m_nTypeId, id);
    EXPECT_EQ(l->m_strName, t[id].name);
    EXPECT_EQ(l->m_strKey, t[id].key);
    ASSERT_EQ(l->GetParams().GetCount(), static_cast<int>(t[id].knobs.size())) << id;
    for (int k = 0; k < l->GetParams().GetCount(); ++k) {
      EXPECT_EQ(l->GetParamLabel(k), t[id].knobs[k].label);
      double lo, hi;
      l->GetParams().GetRange(k, lo, hi);
      EXPECT_LE(lo, hi) << t[id].name << " knob " << k;
    }
  }
  EXPECT_EQ(m.CreateLayer(35), nullptr);
  EXPECT_EQ(m.CreateLayer(-1), nullptr);
}

// Each type in each blend mode on a small fixture: no crash, size kept,
// every stored value a real channel value.
TEST(LayerTypes, SweepEveryTypeAndBlendModeOnFixture) {
  UseTestDataFolders();
  CISImageEx painted;
  test::MakePainted(painted, 23, 17);
  for (int type = 0; type < kLayerTypeCount; ++type) {
    for (int mode = 0; mode < kBlendModeCount; ++mode) {
      CQuickBitmap out;
      RenderOneType(type, mode, painted, out);
      ASSERT_EQ(out.GetWidth(), 23);
      ASSERT_EQ(out.GetHeight(), 17);
      const uint8_t* f = out.GetFractionData();
      for (size_t i = 0; i < out.PixelCount() * 3; ++i) ASSERT_LT(f[i], 100) << type << " " << mode;
    }
  }
}

// Each type on a real photo: no crash, no NaN in the values read back.
TEST(LayerTypes, SweepEveryTypeOnRealPhoto) {
  UseTestDataFolders();
  CISImageEx photo;
  ASSERT_EQ(photo.LoadFile(test::TestDataFile("photos/astronaut.png")), 0u);
  if (photo.m_nBits != 24) photo.ConvertToRGB();
  for (int type = 0; type < kLayerTypeCount; ++type) {
    CQuickBitmap out;
    RenderOneType(type, type % 26, photo, out);
    for (int y = 0; y < out.GetHeight(); y += 7)
      for (int x = 0; x < out.GetWidth(); x += 7) {
        double r, g, b;
        out.GetPixelRGB(x, y, r, g, b);
        ASSERT_TRUE(std::isfinite(r + g + b)) << type;
      }
  }
}

// Odd sizes that reach the edge cases of the geometric types.
TEST(LayerTypes, TinyAndOddImagesAreSafe) {
  UseTestDataFolders();
  CLayerMaster m;
  const int sizes[][2] = {{1, 1}, {1, 7}, {7, 1}, {2, 2}, {3, 3}, {5, 4}};
  for (const auto& s : sizes)
    for (int type = 0; type < kLayerTypeCount; ++type) {
      auto l = m.CreateLayer(type);
      CQuickBitmap q;
      test::MakeGradient(q, s[0], s[1]);
      l->Process(q, 1.0);
      EXPECT_EQ(q.GetWidth(), s[0]);
    }
}

void Solid(CQuickBitmap& q, int w, int h, int r, int g, int b) {
  q.Free();
  q.SetHighPrecision(true);
  q.Create(w, h);
  q.Fill(RGB(r, g, b), 255);
}
void At(const CQuickBitmap& q, int x, int y, double& r, double& g, double& b) { q.GetPixelRGB(x, y, r, g, b); }

TEST(ToneLayers, WorkedNumbers) {
  {  // Brightness/Contrast: both at 0 change nothing; contrast -100 maps to 0.5.
    CLayerBrContrast l;
    EXPECT_NEAR(CLayerBrContrast::Transfer(0.8, 0, -1), 0.5, 1e-12);
    EXPECT_NEAR(CLayerBrContrast::Transfer(0.3, 0, 0.95), std::pow(0.6, 10) / 2, 1e-12);
    l.SetParamValue(2, 0);
    l.SetParamValue(1, -100);
    CQuickBitmap q;
    Solid(q, 2, 2, 10, 100, 240);
    l.Process(q, 1);
    double r, g, b;
    At(q, 1, 1, r, g, b);
    EXPECT_NEAR(r, 127.5, 0.011);
    EXPECT_NEAR(b, 127.5, 0.011);
    EXPECT_EQ(l.Reset(3, 1), 1);
    EXPECT_EQ(l.GetParamValue(1), 0);
  }
  {  // Levels at the defaults reproduces the input; Reset Gamma touches Midtones only.
    CLayerLevels l;
    CQuickBitmap q;
    test::MakeGradient(q, 9, 5);
    CQuickBitmap keep;
    keep.CopyFrom(q);
    l.Process(q, 1);
    double r, g, b, r0, g0, b0;
    At(q, 4, 2, r, g, b);
    At(keep, 4, 2, r0, g0, b0);
    EXPECT_NEAR(r, r0, 0.011);
    l.SetParamValue(2, 30);
    l.SetParamValue(3, 2);
    l.Reset(8, 2);
    EXPECT_EQ(l.GetParamValue(3), 1);
    EXPECT_EQ(l.GetParamValue(2), 30);
  }
  {  // Invert with all switches off keeps the pixels.
    CLayerInvert l;
    CQuickBitmap q;
    Solid(q, 2, 2, 10, 20, 30);
    l.Process(q, 1);
    double r, g, b;
    At(q, 0, 0, r, g, b);
    EXPECT_EQ(r, 245);
    for (int i = 0; i < 3; ++i) l.SetParamValue(i, 0);
    l.Process(q, 1);
    At(q, 0, 0, r, g, b);
    EXPECT_EQ(g, 235);
  }
  {  // BW weights: defaults, after Reset, and the red corner.
    double a, b, c;
    PadWeights(0.38, 0.383, false, a, b, c);
    EXPECT_NEAR(a, 0.2773, 5e-5);
    EXPECT_NEAR(b, 0.6016, 5e-5);
    EXPECT_NEAR(c, 0.1211, 5e-5);
    PadWeights(0.38, 0.38, false, a, b, c);
    EXPECT_NEAR(a, 0.2734, 5e-5);
    EXPECT_NEAR(b, 0.6055, 5e-5);
    CLayerBW l;
    l.SetParamValue(2, 0);
    l.SetParamAux(2, 1);
    CQuickBitmap q;
    Solid(q, 1, 1, 200, 50, 10);
    l.Process(q, 1);
    double r, g, bb;
    At(q, 0, 0, r, g, bb);
    EXPECT_EQ(g, 200);  // Linear gives Y = R
    l.Reset(3, 1);
    EXPECT_EQ(l.GetParamAux(2), 0.38);
  }
  {  // Curves without a table does nothing.
    CLayerCurves l;
    l.FreeLUT();
    CQuickBitmap q;
    Solid(q, 1, 1, 1, 2, 3);
    EXPECT_EQ(l.Process(q, 1), 0);
  }
}

TEST(ColourLayers, WorkedNumbers) {
  {  // Saturation -100 turns every pixel grey with its own lightness.
    CLayerHueSat l;
    l.SetParamValue(1, -100);
    CQuickBitmap q;
    Solid(q, 1, 1, 200, 100, 50);
    l.Process(q, 1);
    double r, g, b;
    At(q, 0, 0, r, g, b);
    EXPECT_NEAR(r, 125, 0.011);
    EXPECT_NEAR(r, b, 1e-9);
    l.SetParamValue(3, 1);
    l.Process(q, 1);
    EXPECT_EQ(l.GetParamAux(0), 20);
    EXPECT_EQ(l.m_bRefillPanel, 1);
  }
  {  // Grey pixels stay grey under Hue Shift whatever the curve.
    CLayerCurvesHue l;
    std::memset(l.GetLUT(), 255, 256);
    CQuickBitmap q;
    Solid(q, 1, 1, 90, 90, 90);
    l.Process(q, 1);
    double r, g, b;
    At(q, 0, 0, r, g, b);
    EXPECT_NEAR(r, g, 1e-9);
    EXPECT_NEAR(g, b, 1e-9);
  }
  {  // A flat Color Equalizer curve keeps the colour (up to the conversion).
    CLayerCurvesEQ l;
    CQuickBitmap q;
    Solid(q, 1, 1, 200, 100, 50);
    l.Process(q, 1);
    double r, g, b;
    At(q, 0, 0, r, g, b);
    EXPECT_NEAR(r, 200, 2);
    EXPECT_NEAR(b, 50, 2);
  }
  {  // Match Colors: no file row returns 0; Strength 0 keeps the input.
    UseTestDataFolders();
    CLayerColorMatch l;
    CQuickBitmap q;
    Solid(q, 4, 4, 30, 90, 150);
    EXPECT_EQ(l.Process(q, 1), 0);
    l.SetParamLabel(1, "../../etc/passwd");
    EXPECT_EQ(l.Process(q, 1), 1);
    EXPECT_FALSE(l.IsReferenceLoaded());
    l.SetParamLabel(1, "chelsea.png");
    EXPECT_EQ(l.PrepareData(), 1);
    EXPECT_TRUE(l.IsReferenceLoaded());
    EXPECT_EQ(l.PrepareData(), 0);
    l.SetParamValue(0, 0);
    l.Process(q, 1);
    double r, g, b;
    At(q, 1, 1, r, g, b);
    EXPECT_EQ(r, 30);
  }
}

TEST(SimpleColourLayers, WorkedNumbers) {
  CLayerTint t;
  CQuickBitmap q;
    Solid(q, 2, 2, 128, 128, 128);
  t.Process(q, 1);
  double r, g, b;
  At(q, 0, 0, r, g, b);
  EXPECT_EQ(r, 158);
  EXPECT_EQ(g, 128);
  EXPECT_EQ(b, 98);
  CLayerVibrance v;
  v.SetParamValue(0, 5);
  Solid(q, 1, 1, 200, 100, 100);  // S = 0.5
  v.Process(q, 1);
  At(q, 0, 0, r, g, b);
  EXPECT_EQ(r, 200);
  EXPECT_NEAR(g, 0.26, 0.011);  // S raised by about 0.4987
  CLayerSolidColor s;
  s.SetParamValue(0, RGB(10, 20, 30));
  EXPECT_EQ(s.PrepareData(), 1);
  EXPECT_EQ(s.m_crSwatch, static_cast<int>(RGB(10, 20, 30)));
  s.m_x0 = 0.5, s.m_y0 = 0.5, s.m_x1 = 1.5, s.m_y1 = 1.5;
  Solid(q, 4, 4, 1, 1, 1);
  s.Process(q, 1);
  At(q, 3, 3, r, g, b);
  EXPECT_EQ(b, 30);
  At(q, 1, 1, r, g, b);
  EXPECT_EQ(b, 1);
}

TEST(LightLayers, WorkedNumbers) {
  int T[256];
  BuildToneTable(120, 95, T);
  EXPECT_EQ(T[180], 0);
  EXPECT_EQ(T[192], 11);
  EXPECT_EQ(T[255], 64);
  int dR, dG, dB;
  PadDistances(0.7, 0.66, dR, dG, dB);
  EXPECT_EQ(static_cast<int>(dR / 255.0 * 128), 99);
  EXPECT_EQ(static_cast<int>(dG / 255.0 * 128), 87);
  EXPECT_EQ(static_cast<int>(dB / 255.0 * 128), 58);
  double a, b, c;
  PadWeights(0.8, 0.8, true, a, b, c);
  EXPECT_NEAR(a, 0.1698, 5e-5);
  EXPECT_NEAR(b, 0.1396, 5e-5);
  EXPECT_NEAR(c, 0.6906, 5e-5);
  CLayerVignette v;
  v.SetParamValue(5, 1);
  EXPECT_EQ(v.PrepareData(), 1);
  EXPECT_EQ(v.PrepareData(), 0);
  EXPECT_EQ(v.m_bSource, 1);
  CQuickBitmap q;
    Solid(q, 40, 40, 0, 0, 0);
  v.SetParamValue(2, 0);
  v.Process(q, 1);
  double r, g, bb;
  At(q, 20, 20, r, g, bb);
  EXPECT_EQ(r, 255);  // white inside the light
  At(q, 0, 0, r, g, bb);
  EXPECT_EQ(r, 64);  // T[255] far outside
  CQuickBitmap small;
    Solid(small, 4, 40, 5, 5, 5);
  v.Process(small, 1);
  At(small, 1, 1, r, g, bb);
  EXPECT_EQ(r, 5);
  CLayerPolarizer p;
  p.SetParamValue(0, 0);
  Solid(q, 2, 2, 10, 200, 30);
  p.Process(q, 1);
  At(q, 0, 0, r, g, bb);
  EXPECT_EQ(g, 200);
  CLayerOrton o;
  o.Reset(3, 1);
  EXPECT_EQ(o.GetParamAux(2), 0.38);
}

TEST(FilterLayers, BlurScalesAndDynamicLightKeepsDarkestPixels) {
  CQuickBitmap q;
  test::MakeGradient(q, 40, 30);
  CLayerDynaLight d;
  d.SetParamValue(0, 0);
  d.Process(q, 1);
  // The darkest pixel of the gradient is not blackened at strength 0.
  double r, g, b;
  At(q, 0, 0, r, g, b);
  EXPECT_GT(r + g + b, 0);
  CQuickBitmap flat;
    Solid(flat, 8, 8, 50, 50, 50);
  d.Process(flat, 1);
  At(flat, 3, 3, r, g, b);
  EXPECT_EQ(r, 50);
  CLayerDenoise n;
  q.GetFractionData()[0] = 55;
  n.Process(q, 1);
  EXPECT_EQ(q.GetFractionData()[0], 0);
}

TEST(LibraryLayers, VividLightAndCodes) {
  EXPECT_EQ(CLayerMicroSharpen::VividLight(128, 128), 128);
  EXPECT_EQ(CLayerMicroSharpen::VividLight(200, 64), 146);
  EXPECT_EQ(CLayerMicroSharpen::VividLight(50, 200), 114);
  EXPECT_EQ(CLayerMicroSharpen::VividLight(77, 0), 0);
  EXPECT_EQ(CLayerMicroSharpen::VividLight(0, 255), 0);
  EXPECT_EQ(CLayerMicroSharpen::VividLight(1, 255), 255);
  EXPECT_EQ(CLayerNoise::DistributionCode(0), 2);
  EXPECT_EQ(CLayerNoise::DistributionCode(3), 5);
  EXPECT_EQ(CLayerNoise::DistributionCode(4), 0);
  CLayerMicroSharpen m;
  m.SetParamValue(3, 0);
  CQuickBitmap q;
  test::MakeGradient(q, 6, 6);
  q.GetFractionData()[4] = 42;
  m.Process(q, 1);
  EXPECT_EQ(q.GetFractionData()[4], 42);
}

TEST(LittlePlanet, CentreAndOnePixelWideStayDefined) {
  CLayerLittlePlanet l;
  for (int w : {1, 5, 299}) {
    CQuickBitmap q;
    test::MakeGradient(q, w, 9);
    l.Process(q, 1);
    EXPECT_EQ(q.GetWidth(), w);
  }
  l.SetParamValue(1, 100);  // zoom 100: d replaced by 1
  CQuickBitmap q;
  test::MakeGradient(q, 31, 21);
  l.Process(q, 1);
  EXPECT_EQ(CLayerLittlePlanet::SampleBicubic(q, 3, 4, 0), q.GetData()[(4 * 31 + 3) * 4]);
}

TEST(TextureLayer, StretchPlaceAndOpaqueTexelsKeepTheirValue) {
  UseTestDataFolders();
  CLayerTexture t;
  CQuickBitmap q;
    Solid(q, 30, 20, 0, 0, 0);
  EXPECT_EQ(t.Process(q, 1), 0);
  t.SetParamLabel(0, "/etc/passwd");
  EXPECT_EQ(t.Process(q, 1), 1);
  EXPECT_EQ(t.GetBufferWidth(), 1);
  t.SetParamLabel(0, "coffee.png");
  EXPECT_TRUE(t.LoadTexture(30, 20));
  EXPECT_FALSE(t.LoadTexture(30, 20));
  t.Process(q, 1);
  EXPECT_TRUE(t.GetListImage().HasImage());
  // Stretch off on the whole frame places the texture at a third, centred.
  t.SetParamValue(3, 0);
  t.Process(q, 1);
  EXPECT_NEAR(t.m_x0 + t.m_x1, 1.0, 0.05);
  EXPECT_LT(t.m_x1 - t.m_x0, 0.4);
  EXPECT_EQ(t.m_bWholeFrame, 0);
  t.SetParamValue(3, 1);
  t.Process(q, 1);
  EXPECT_EQ(t.m_x0, 0);
  EXPECT_EQ(t.m_x1, 1);
}

// A texture file with an alpha channel: half-transparent glass of one colour.
struct GlassTexture {
  GlassTexture() : dir(test::ScratchDir("texture_alpha")) {
    CISImageEx glass;
    EXPECT_EQ(glass.Create(8, 6, 32), 0u);
    for (int i = 0; i < 8 * 6; ++i) {
      uint8_t* p = glass.GetPixels() + 4 * i;
      p[0] = 200, p[1] = 100, p[2] = 50, p[3] = 128;
    }
    EXPECT_EQ(glass.SaveFile(dir / "glass.png", 7), 0u);
    const std::filesystem::path folder = dir;
    SetLayerDataResolver([folder](const std::string&, const std::string&, const std::string& name) {
      return std::filesystem::exists(folder / name) ? folder / name : std::filesystem::path();
    });
  }
  ~GlassTexture() { UseTestDataFolders(); }
  static uint8_t Alpha(const CQuickBitmap& q, int x, int y) {
    return q.GetData()[(static_cast<size_t>(q.GetHeight() - 1 - y) * q.GetWidth() + x) * 4 + 3];
  }
  std::filesystem::path dir;
};

TEST(TextureLayer, FourChannelFilesKeepTheirAlphaStretchedPlacedAndRaw) {
  GlassTexture glass;
  {  // Stretched: the texture's alpha mixes it over the image and is kept.
    CLayerTexture t;
    t.SetParamLabel(0, "glass.png");
    CQuickBitmap q;
    Solid(q, 12, 9, 20, 40, 60);
    ASSERT_EQ(t.Process(q, 1), 1);
    EXPECT_EQ(t.GetBufferBpp(), 4);
    double r, g, b;
    At(q, 5, 4, r, g, b);
    EXPECT_NEAR(r, 110, 1);  // half of 20, half of 200
    EXPECT_NEAR(b, 55, 1);
    EXPECT_EQ(GlassTexture::Alpha(q, 0, 0), 128);
    EXPECT_EQ(GlassTexture::Alpha(q, 11, 8), 128);
  }
  {  // Placed: transparent outside the rectangle, the texture's alpha inside.
    CLayerTexture t;
    t.SetParamLabel(0, "glass.png");
    CQuickBitmap q;
    Solid(q, 30, 30, 20, 40, 60);
    ASSERT_EQ(t.Process(q, 1), 1);
    t.SetParamValue(3, 0);  // Stretch switched off: placed at a third of the frame, centred
    Solid(q, 30, 30, 20, 40, 60);
    ASSERT_EQ(t.Process(q, 1), 1);
    EXPECT_EQ(GlassTexture::Alpha(q, 0, 0), 0);
    EXPECT_EQ(GlassTexture::Alpha(q, 15, 15), 128);
    double r, g, b;
    At(q, 15, 15, r, g, b);
    EXPECT_NEAR(r, 110, 1);
  }
  {  // In the stack the image below shows through, and a raw (PSD) pass keeps the alpha.
    CISImageEx painted;
    test::MakePainted(painted, 12, 9);
    for (int raw : {0, 1}) {
      SCOPED_TRACE(raw);
      CLayerMaster m;
      m.ResetToDefault();
      CLayer* t = m.AddLayer(22);
      ASSERT_NE(t, nullptr);
      t->SetParamLabel(0, "glass.png");
      CQuickBitmap dest;
      dest.Create(12, 9);
      if (!raw) {
        m.Render(&painted, nullptr, nullptr, dest, 1, 0);
        CQuickBitmap base;
        base.Create(12, 9);
        t->m_bVisible = 0;
        m.Render(&painted, nullptr, nullptr, base, 1, 0);
        for (int x : {0, 6, 11}) {
          double r, g, b, r0, g0, b0;
          At(dest, x, 4, r, g, b);
          At(base, x, 4, r0, g0, b0);
          EXPECT_NEAR(r, (r0 + 200) / 2, 2) << x;
          EXPECT_NEAR(b, (b0 + 50) / 2, 2) << x;
        }
      } else {
        CQuickBitmap input;
        input.Create(12, 9);
        dest.Fill(0, 0);
        m.ApplyLayer(1, t, &input, dest, 1, 1);
        EXPECT_EQ(GlassTexture::Alpha(dest, 3, 3), 128);
      }
    }
  }
}

TEST(InternalLayers, PlacedBufferAndMissingTemporaryImage) {
  CLayerMaster m;
  auto l = m.CreateLayer(3);
  CQuickBitmap q;
    Solid(q, 8, 8, 7, 7, 7);
  CISImageEx::DeleteTempImage("wyltemp_up.tmp");
  l->Process(q, 1);
  EXPECT_EQ(l->GetParamLabel(0), "Image was not calculated");
  CISImageEx up;
  test::MakePainted(up, 8, 8);
  up.StoreTempImage("wyltemp_up.tmp");
  l->m_x0 = l->m_y0 = 0.5;
  l->m_x1 = l->m_y1 = 1.5;
  l->Process(q, 1);
  double r, g, b;
  At(q, 1, 1, r, g, b);
  EXPECT_EQ(r, 7);
  At(q, 4, 4, r, g, b);
  EXPECT_NE(r + g + b, 21);
  CISImageEx::DeleteTempImage("wyltemp_up.tmp");
}

}  // namespace
}  // namespace wyl
