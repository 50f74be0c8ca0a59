// Output composition on small fixtures: nothing applied gives the untouched
// painting; the relief light takes its height from the paint thickness; the
// canvas texture takes its level from red and its relief from blue under the
// tenuity modes; layers render through the layer stack; the signature lands
// in its corner; the fixed order decides what the light sees; every Remove
// brings the unprocessed painting back exactly.
#include <gtest/gtest.h>

#include <cstring>

#include "document/wyl_doc.h"
#include "platform/core/parallel.h"
#include "tests/document/doc_test_access.h"
#include "tests/document/run_fixture.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

constexpr int32_t kW = 48, kH = 32;

uint8_t* Px(CISImageEx& im, int32_t x, int32_t y) { return im.GetPixels() + (static_cast<size_t>(y) * im.m_nWidth + x) * 3; }

// A painted-looking fixture: a colour ramp, its canvas colour, and a paint
// thickness of 0 with a raised square (rows and columns 12..23) of 200.
struct ComposeDoc {
  ComposeDoc() {
    EXPECT_EQ(painting.Create(kW, kH, 24), 0u);
    for (int32_t y = 0; y < kH; ++y)
      for (int32_t x = 0; x < kW; ++x) {
        uint8_t* p = Px(painting, x, y);
        p[0] = static_cast<uint8_t>(90 + 2 * x);
        p[1] = static_cast<uint8_t>(80 + 3 * y);
        p[2] = static_cast<uint8_t>(140);
      }
    EXPECT_EQ(doc.Composer().UnprocessedOutput().Copy(painting), 0u);
    EXPECT_EQ(doc.Output().Copy(painting), 0u);
    EXPECT_EQ(doc.Composer().FinalCanvasRGB().Copy(painting), 0u);
    EXPECT_EQ(doc.Composer().FinalThickness().Create(kW, kH, 8), 0u);
    for (int32_t y = 0; y < kH; ++y)
      for (int32_t x = 0; x < kW; ++x)
        doc.Composer().FinalThickness().GetPixels()[static_cast<size_t>(y) * kW + x] =
            (x >= 12 && x < 24 && y >= 12 && y < 24) ? 200 : 0;
    auto light = std::make_unique<CReliefLightSource>();
    light->m_nType = CReliefLightSource::Distant;
    light->m_dAngle = 0.0;
    light->m_dElevation = 1.0;
    light->m_dIntensity = 1.0;
    pane.AddLight(std::move(light));
    pane.m_coef.m_dSpecular = 0.0;
    doc.Composer().SetPaneReliefLight(&pane);
  }
  bool Unprocessed() { return test::SamePixels(doc.Output(), painting); }
  CISImageEx painting;
  CReliefLight pane;
  CWYLDoc doc;
};

TEST(ComposeOutput, NothingAppliedGivesTheUnprocessedPainting) {
  ComposeDoc c;
  std::memset(c.doc.Output().GetPixels(), 7, kW * kH * 3);
  c.doc.ComposeOutput();
  EXPECT_TRUE(c.Unprocessed());
  EXPECT_TRUE(test::SamePixels(c.doc.Composer().PreLayers(), c.painting));
  // No output: nothing happens.
  CWYLDoc empty;
  empty.ComposeOutput();
  EXPECT_FALSE(empty.Output().HasImage());
}

TEST(ComposeOutput, ReliefLightRisesFromThePaintThickness) {
  ComposeDoc c;
  // A flat grey painting shows the shading alone.
  for (CISImageEx* im : {&c.painting, &c.doc.Composer().UnprocessedOutput(), &c.doc.Output(), &c.doc.Composer().FinalCanvasRGB()})
    std::memset(im->GetPixels(), 128, kW * kH * 3);
  c.pane.m_nDepthPercent = 100;
  c.doc.ApplyLightToPainting();
  ASSERT_EQ(c.doc.m_bAppliedMaterial, 1);
  CISImageEx& out = c.doc.Output();
  // The square's two vertical edges face the light differently; flat paint
  // inside and outside the square is lit alike.
  const int left = Px(out, 12, 18)[0], right = Px(out, 23, 18)[0];
  EXPECT_GT(std::abs(left - right), 20) << left << " " << right;
  EXPECT_EQ(Px(out, 4, 4)[0], Px(out, 40, 28)[0]);
  EXPECT_EQ(Px(out, 17, 17)[0], Px(out, 4, 4)[0]);
  EXPECT_NEAR(c.doc.Composer().ReliefLight().m_dStrength, 1.0 * 400 / 100 + 1, 1e-9);
  // Without the height map the flat grey canvas gives no relief at all.
  c.doc.Composer().SetUseHeightMap(0);
  c.doc.ComposeOutput();
  EXPECT_EQ(Px(out, 12, 18)[0], Px(out, 23, 18)[0]);
  // The double-precision serial shading shows the same relief.
  c.doc.Composer().SetUseHeightMap(1);
  DocTestAccess::ParallelRelief(c.doc) = 0;
  c.doc.ComposeOutput();
  EXPECT_GT(std::abs(Px(out, 12, 18)[0] - Px(out, 23, 18)[0]), 20);
  EXPECT_EQ(Px(out, 4, 4)[0], Px(out, 40, 28)[0]);
  c.doc.RemoveLightFromPainting();
  EXPECT_TRUE(c.Unprocessed());
}

// A texture whose red and blue differ: red 200 almost everywhere (the level),
// blue varying by column (the relief).
std::filesystem::path WriteTexture(const std::filesystem::path& dir, const char* name = "weave.jpg") {
  CISImageEx t;
  EXPECT_EQ(t.Create(16, 16, 24), 0u);
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < 16; ++x) {
      uint8_t* p = Px(t, x, y);
      p[0] = 200;
      p[1] = 120;
      p[2] = static_cast<uint8_t>(150 + 6 * x);
    }
  t.m_nJPGQuality = 100;
  const std::filesystem::path path = dir / name;
  EXPECT_EQ(t.SaveFile(path, CISImageEx::GetFileTypeFromExtension(path)), 0u);
  return path;
}

TEST(ComposeOutput, CanvasTextureLevelFromRedReliefFromBlueByTenuityMode) {
  // JPEG, PNG and BMP textures are read by their contents.
  for (const char* name : {"weave.jpg", "weave.png", "weave.bmp"}) {
  SCOPED_TRACE(name);
  ComposeDoc c;
  const std::filesystem::path tex = WriteTexture(test::ScratchDir("compose_texture"), name);
  CISImageEx decoded;
  ASSERT_EQ(decoded.LoadFile(tex), 0u);
  if (std::string(name) != "weave.jpg") {
    EXPECT_EQ(Px(decoded, 5, 0)[2], 150 + 6 * 5) << "stored losslessly";
  }
  int level = 0;
  {
    int hist[256] = {};
    for (uint32_t i = 0; i < 16 * 16; ++i) ++hist[decoded.GetPixels()[3 * i]];
    for (int v = 1; v < 256; ++v)
      if (hist[v] > hist[level]) level = v;
  }
  std::array<uint8_t, 256> curve{};
  for (int i = 0; i < 256; ++i) curve[static_cast<size_t>(i)] = static_cast<uint8_t>(255 - i);
  for (int mode : {0, 1, 2, 3}) {
    SCOPED_TRACE(mode);
    c.doc.Composer().SetCanvasTextureLive(tex);
    c.doc.Composer().SetCanvasModeLive(mode);
    c.doc.Composer().SetCanvasStrengthLive(80);
    c.doc.Composer().SetCanvasCurveLive(curve);
    c.doc.ApplyCanvasToPainting();
    EXPECT_EQ(c.doc.Composer().CanvasTextureLevel(), level);
    for (int32_t y = 0; y < kH; ++y)
      for (int32_t x = 0; x < kW; ++x) {
        const uint8_t* s = Px(c.painting, x, y);
        const int R = s[0], G = s[1], B = s[2];
        int F = static_cast<int>((level - Px(decoded, x % 16, y % 16)[2]) * 80 / 100.0);
        if (mode == 0) F = static_cast<int>(F * std::min({R, G, B}) / 255.0);
        if (mode == 1) F = static_cast<int>(F * (255 - std::max({R, G, B})) / 255.0);
        if (mode == 3) F = static_cast<int>(F * curve[static_cast<size_t>((R + G + B) / 3)] / 255.0);
        const uint8_t* o = Px(c.doc.Output(), x, y);
        ASSERT_EQ(o[0], std::clamp(R - F, 0, 255)) << x << "," << y;
        ASSERT_EQ(o[2], std::clamp(B - F, 0, 255)) << x << "," << y;
      }
  }
  c.doc.RemoveCanvasFromPainting();
  EXPECT_TRUE(c.Unprocessed());
  // A missing texture counts as no canvas.
  c.doc.Composer().SetCanvasTextureLive(test::ScratchDir("compose_texture") / "none.jpg");
  c.doc.ApplyCanvasToPainting();
  EXPECT_TRUE(c.Unprocessed());
  }
}

TEST(ComposeOutput, CanvasInFlatAreasOverridesTheModes) {
  ComposeDoc c;
  const std::filesystem::path tex = WriteTexture(test::ScratchDir("compose_flat"));
  // A black painting: mode 0 ("thin light paint") would press no texture in.
  for (CISImageEx* im : {&c.painting, &c.doc.Composer().UnprocessedOutput(), &c.doc.Composer().FinalCanvasRGB()})
    std::memset(im->GetPixels(), 0, kW * kH * 3);
  std::memset(c.painting.GetPixels(), 60, kW * kH * 3);
  c.doc.Composer().UnprocessedOutput().Copy(c.painting);
  c.doc.Composer().FinalCanvasRGB().Copy(c.painting);
  // An input with one sharp edge: flat areas away from it.
  ASSERT_EQ(c.doc.InputImage().Create(kW, kH, 24), 0u);
  for (int32_t y = 0; y < kH; ++y)
    for (int32_t x = 0; x < kW; ++x) std::memset(Px(c.doc.InputImage(), x, y), x < kW / 2 ? 20 : 230, 3);
  c.doc.Composer().SetCanvasTextureLive(tex);
  c.doc.Composer().SetCanvasModeLive(1);  // thin dark paint: dark paint takes the texture
  c.doc.Composer().SetCanvasInFlatAreas(0);
  c.doc.ApplyCanvasToPainting();
  CISImageEx byMode;
  ASSERT_EQ(byMode.Copy(c.doc.Output()), 0u);
  c.doc.Composer().SetCanvasInFlatAreas(1);
  DocTestAccess::CanvasGamma(c.doc) = 100;
  c.doc.ApplyCanvasToPainting();
  // Far from the edge the texture goes in fully; at the edge hardly at all.
  const int far = Px(c.doc.Output(), 2, 5)[2], edge = Px(c.doc.Output(), kW / 2, 5)[2];
  EXPECT_LT(far, 60);
  EXPECT_GT(edge, far);
  EXPECT_FALSE(test::SamePixels(byMode, c.doc.Output()));
  EXPECT_NEAR(c.doc.Composer().GetTenuityFactor(2, 5, kW, kH, c.doc.Composer().CanvasCurve().data()), 1.0, 0.02);
  EXPECT_LT(c.doc.Composer().GetTenuityFactor(kW / 2, 5, kW, kH, c.doc.Composer().CanvasCurve().data()), 0.5);
}

TEST(ComposeOutput, LayersRenderThroughTheLayerStack) {
  ComposeDoc c;
  c.doc.Composer().Layers().ResetToDefault();
  ASSERT_NE(c.doc.Composer().Layers().AddLayer(10), nullptr);  // invert every channel
  c.doc.ApplyLayersToPainting();
  EXPECT_EQ(c.doc.Composer().Layers2().GetLayerCount(), 2);
  EXPECT_TRUE(test::SamePixels(c.doc.Composer().PreLayers(), c.painting));
  for (int32_t y = 0; y < kH; ++y)
    for (int32_t x = 0; x < kW; ++x)
      for (int k = 0; k < 3; ++k) ASSERT_NEAR(Px(c.doc.Output(), x, y)[k], 255 - Px(c.painting, x, y)[k], 1);
  // Editing the live stack afterwards does not change the applied result.
  c.doc.Composer().Layers().RemoveAll();
  c.doc.ComposeOutput();
  EXPECT_NEAR(Px(c.doc.Output(), 3, 3)[0], 255 - Px(c.painting, 3, 3)[0], 1);
  c.doc.RemoveLayersFromPainting();
  EXPECT_TRUE(c.Unprocessed());
}

void SetSignature(CWYLDoc& d) {
  d.Composer().SignatureBitmap().Create(6, 4);
  d.Composer().SignatureBitmap().Fill(255);
  d.Composer().SetSignatureColor(128, 128, 128);
  d.Composer().SetSignatureOpacity(100);
  d.Composer().SetSignatureBlend(0);
  d.Composer().SetSignatureMarginX(0.5);
  d.Composer().SetSignatureMarginY(0.25);
}

TEST(ComposeOutput, SignatureSitsInItsCornerAndLightOrderDecidesWhetherItIsLit) {
  ComposeDoc c;
  SetSignature(c.doc);
  // u = 48 / 6 = 8: left 4, top 32 - 2 - 4 = 26.
  c.doc.Composer().SetSignatureCorner(1);
  c.doc.ApplySignatureToPainting();
  auto isSigned = [&](int32_t x, int32_t y) {  // the signature's own grey
    const uint8_t* p = Px(c.doc.Output(), x, y);
    return p[0] == 128 && p[1] == 128 && p[2] == 128;
  };
  EXPECT_TRUE(isSigned(4, 26));
  EXPECT_TRUE(isSigned(9, 29));
  EXPECT_FALSE(isSigned(3, 26));
  EXPECT_FALSE(isSigned(10, 26));
  EXPECT_FALSE(isSigned(4, 25));
  // Right corner: 48 - 4 - 6 = 38.
  c.doc.Composer().SetSignatureCorner(2);
  c.doc.ComposeOutput();
  EXPECT_TRUE(isSigned(38, 26));
  EXPECT_TRUE(isSigned(43, 29));
  EXPECT_FALSE(isSigned(4, 26));
  // Light first (order 0): the signature stays its own colour. Light last
  // (order 2): the signature is lit too.
  c.pane.m_nEffectChainPos = 0;
  c.doc.ApplyLightToPainting();
  EXPECT_TRUE(isSigned(40, 27));
  c.pane.m_nEffectChainPos = 2;
  c.doc.ApplyLightToPainting();
  EXPECT_FALSE(isSigned(40, 27));
  c.doc.RemoveLightFromPainting();
  c.doc.RemoveSignatureFromPainting();
  EXPECT_TRUE(c.Unprocessed());
}

TEST(ComposeOutput, CanvasAppliedWithARetouchStartsFromTheRetouch) {
  ComposeDoc c;
  CISImageEx retouch;
  ASSERT_EQ(retouch.Create(kW, kH, 24), 0u);
  std::memset(retouch.GetPixels(), 100, kW * kH * 3);
  ASSERT_EQ(c.doc.Panes().RetouchImage().Copy(retouch), 0u);
  c.doc.ApplyRetouchToPainting();
  // No canvas applied and no real canvas: the retouch is the output.
  EXPECT_TRUE(test::SamePixels(c.doc.Output(), retouch));
  c.doc.Composer().SetCanvasTextureLive(WriteTexture(test::ScratchDir("compose_retouch")));
  c.doc.Composer().SetCanvasModeLive(2);
  c.doc.ApplyCanvasToPainting();
  EXPECT_LT(test::MeanAbsDiff(c.doc.Output(), retouch), 40.0);
  EXPECT_FALSE(test::SamePixels(c.doc.Output(), retouch));
  c.doc.RemoveCanvasFromPainting();
  c.doc.RemoveRetouchFromPainting();
  EXPECT_TRUE(c.Unprocessed());
  EXPECT_FALSE(c.doc.Panes().RetouchImage().HasImage());
}

TEST(ComposeOutput, OneThreadAndAllThreadsComposeTheSameBytes) {
  ComposeDoc c;
  c.doc.Composer().SetCanvasTextureLive(WriteTexture(test::ScratchDir("compose_threads")));
  c.doc.Composer().SetCanvasModeLive(0);
  c.doc.ApplyCanvasToPainting();
  c.doc.Composer().Layers().ResetToDefault();
  c.doc.Composer().Layers().AddLayer(12);  // blur
  c.doc.ApplyLayersToPainting();
  c.doc.ApplyLightToPainting();
  const int previous = GetParallelThreadLimit();
  SetParallelThreadLimit(1);
  c.doc.ComposeOutput();
  CISImageEx serial;
  ASSERT_EQ(serial.Copy(c.doc.Output()), 0u);
  SetParallelThreadLimit(0);
  c.doc.ComposeOutput();
  SetParallelThreadLimit(previous);
  EXPECT_TRUE(test::SamePixels(serial, c.doc.Output()));
  EXPECT_FALSE(test::SamePixels(serial, c.painting));
}

TEST(ComposeOutput, SignatureDragStopsAtTheEdgesAndTheDisplayFitsTheView) {
  ComposeDoc c;
  c.doc.Composer().SetSignatureMarginX(0.9);
  c.doc.Composer().SetSignatureMarginY(0.1);
  c.doc.Composer().SetSignatureCorner(1);
  c.doc.DragSignature(1000, 1000);
  EXPECT_EQ(c.doc.Composer().SignatureMarginX(), 1.0);
  EXPECT_EQ(c.doc.Composer().SignatureMarginY(), 0.0);
  c.doc.DragSignature(-3, 0);  // f = 6: int(6 * 1.0) - 3 = 3 -> 0.5
  EXPECT_DOUBLE_EQ(c.doc.Composer().SignatureMarginX(), 0.5);
  int32_t fw = 0, fh = 0;
  CWYLDoc::GetDisplayFitSize(1600, 1200, 800, 600, fw, fh);
  EXPECT_EQ(fw, 720);
  EXPECT_EQ(fh, 540);
  CWYLDoc::GetDisplayFitSize(1000, 2000, 800, 600, fw, fh);
  EXPECT_EQ(fw, 270);
  EXPECT_EQ(fh, 540);
  // A document without a view fits its display into 720 x 540.
  c.doc.UpdateOutputDisplayBitmap();
  EXPECT_EQ(c.doc.Panes().DisplayBitmap().GetWidth(), 720);
  EXPECT_EQ(c.doc.Panes().DisplayBitmap().GetHeight(), 480);
  EXPECT_EQ(c.doc.Panes().DisplayMode(), 1);
}

}  // namespace
}  // namespace wyl
