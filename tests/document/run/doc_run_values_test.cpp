// The colour grade and the Color pane adjustment, the run's input steps on
// real photos (art tone, Pellix randomizer, defocus mask, built-in outline,
// output-size input), the run's detail and value masks, and the run reset.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

#include "document/wyl_doc.h"
#include "imaging/quick_bitmap.h"
#include "tests/document/doc_test_access.h"
#include "tests/document/run_fixture.h"

namespace wyl {
namespace {

using test::RunDoc;

void Solid(CISImageEx& im, int32_t w, int32_t h, uint8_t r, uint8_t g, uint8_t b) {
  ASSERT_EQ(im.Create(w, h, 24), 0u);
  for (int32_t i = 0; i < w * h; ++i) {
    uint8_t* p = im.GetPixels() + 3 * i;
    p[0] = r, p[1] = g, p[2] = b;
  }
}

// --- colour grade -------------------------------------------------------------

TEST(ColorGrade, IdentityLeavesImageAndBitmapUntouched) {
  CWYLDoc d;
  CISImageEx im;
  Solid(im, 8, 4, 10, 120, 240);
  CQuickBitmap bmp;
  bmp.Create(8, 4);
  for (int i = 0; i < 8 * 4 * 4; ++i) bmp.GetData()[i] = static_cast<uint8_t>(i * 7);
  std::vector<uint8_t> bmpBefore(bmp.GetData(), bmp.GetData() + 8 * 4 * 4);
  d.m_bAdaptiveSaturation = 1;  // the colorize switch alone is no change
  d.m_gradeCurve[5] = 99;       // the tone map is off
  EXPECT_FALSE(d.Composer().HasLevelsAdjustment());
  d.Composer().ApplyColorAdjustments(&im, &bmp);
  EXPECT_EQ(im.GetPixels()[0], 10);
  EXPECT_EQ(im.GetPixels()[1], 120);
  EXPECT_EQ(im.GetPixels()[2], 240);
  EXPECT_EQ(0, std::memcmp(bmp.GetData(), bmpBefore.data(), bmpBefore.size()));
}

TEST(ColorGrade, LevelsFollowEachTargetsChannelOrder) {
  CWYLDoc d;
  d.m_nLevelPoints[0] = 60;  // red input black
  EXPECT_TRUE(d.Composer().HasLevelsAdjustment());
  CISImageEx im;
  Solid(im, 2, 2, 60, 60, 60);
  CQuickBitmap bmp;
  bmp.Create(2, 2);
  for (int i = 0; i < 16; ++i) bmp.GetData()[i] = 60;
  d.Composer().ApplyColorAdjustments(&im, &bmp);
  // The image is red first, the bitmap blue first: only red goes to black.
  EXPECT_EQ(im.GetPixels()[0], 0);
  EXPECT_EQ(im.GetPixels()[1], 60);
  EXPECT_EQ(bmp.GetData()[2], 0);
  EXPECT_EQ(bmp.GetData()[0], 60);
  EXPECT_EQ(bmp.GetData()[3], 60);  // alpha untouched
}

TEST(ColorGrade, BrightnessAloneAndToneMapEachApply) {
  CWYLDoc d;
  CISImageEx im;
  Solid(im, 2, 2, 100, 100, 100);
  d.m_nBrightness = 60;
  d.Composer().ApplyColorAdjustments(&im, nullptr);
  EXPECT_GT(im.GetPixels()[0], 100);
  d.m_nBrightness = 0;
  d.m_bGradeCurve = 1;
  const uint8_t v = im.GetPixels()[0];
  d.m_gradeCurve[v] = 7;
  d.Composer().ApplyColorAdjustments(&im, nullptr);
  EXPECT_EQ(im.GetPixels()[0], 7);
}

TEST(ColorPaneAdjustment, PigmentBrillianceAndNoInput) {
  CWYLDoc d;
  d.BuildPostColorSteps();
  d.m_postColorSteps.GetEntry(6)->value = 150;  // k = 192, d = 126
  CISImageEx im;
  Solid(im, 1, 1, 100, 50, 50);
  d.Composer().ApplyColorPaneAdjustment(&im, &d.m_postColorSteps, 1);
  EXPECT_EQ(im.GetPixels()[0], 100) << "without an input nothing changes";
  Solid(d.InputImage(), 4, 4, 0, 0, 0);
  d.Composer().ApplyColorPaneAdjustment(&im, &d.m_postColorSteps, 1);
  EXPECT_EQ(im.GetPixels()[0], (100 * 510 - 192 * 100) / 126);
  EXPECT_EQ(im.GetPixels()[1], 0);
}

TEST(ColorGrade, ProcessedInputIsGradedOnce) {
  CISImageEx::DeleteTempImage("wyltemp_procinp.tmp");
  CISImageEx::DeleteTempImage("wyltemp_cropinp.tmp");
  CWYLDoc d;
  Solid(d.InputImage(), 6, 4, 100, 100, 100);
  Solid(d.Output(), 12, 8, 0, 0, 0);
  d.m_nBrightness = 80;
  d.Composer().PrepareProcessedInput();
  CISImageEx first;
  ASSERT_EQ(first.LoadTempImage("wyltemp_procinp.tmp"), 1u);
  EXPECT_EQ(first.m_nWidth, 12u);
  EXPECT_GT(first.GetPixels()[0], 100);
  d.Composer().PrepareProcessedInput();
  CISImageEx second;
  ASSERT_EQ(second.LoadTempImage("wyltemp_procinp.tmp"), 1u);
  EXPECT_EQ(second.GetPixels()[0], first.GetPixels()[0]);
  CISImageEx::DeleteTempImage("wyltemp_procinp.tmp");
}

// --- the run's input steps on a real photo -----------------------------------

using test::MeanAbsDiff;
using test::Prepared;

TEST(RunInputSteps, ArtToneMovesTheColoursTowardsTheTemplateReference) {
  Prepared plain("coffee.png"), toned("coffee.png");
  plain.Run([](CWYLDoc&) {});
  CISImageEx blue;
  Solid(blue, 64, 64, 20, 60, 220);
  toned.Run([&](CWYLDoc& d) {
    d.m_colorMatch.SetReference(blue);
    d.m_colorMatch.m_nForceColor = 2;
    d.m_colorMatch.m_nCMStrength = 100;
  });
  auto meanBlueMinusRed = [](const std::vector<uint8_t>& p) {
    double s = 0;
    for (size_t i = 0; i + 2 < p.size(); i += 3) s += p[i + 2] - p[i];
    return s / static_cast<double>(p.size() / 3);
  };
  EXPECT_GT(meanBlueMinusRed(toned.Pixels()), meanBlueMinusRed(plain.Pixels()) + 20);
}

TEST(RunInputSteps, PellixPaletteRecoloursWithItsOwnColours) {
  Prepared plain("chelsea.png"), pellix("chelsea.png");
  plain.Run([](CWYLDoc&) {});
  pellix.Run([](CWYLDoc& d) {
    d.m_sPellixRandomizer = "Sea.pellix";
    d.m_nPellixUnderpaintStrength = 255;
  });
  const std::vector<uint8_t> a = plain.Pixels(), b = pellix.Pixels();
  EXPECT_GT(MeanAbsDiff(a, b), 10.0);
  // A name that leaves the palette folder is not looked up.
  Prepared escape("chelsea.png");
  escape.Run([](CWYLDoc& d) { d.m_sPellixRandomizer = "../pellix/Sea.pellix"; });
  EXPECT_EQ(MeanAbsDiff(a, escape.Pixels()), 0.0);
}

TEST(RunInputSteps, DefocusMaskBlursOnlyWhereTheMaskIsSet) {
  Prepared plain("astronaut.png"), defocus("astronaut.png");
  plain.Run([](CWYLDoc&) {});
  defocus.Run([](CWYLDoc& d) {
    d.PaintRun().SetDefocusMaskSize(40, 40);
    d.PaintRun().DefocusMask().assign(40 * 40, 0);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 20; ++x) d.PaintRun().DefocusMask()[y * 40 + x] = 255;
    d.PaintRun().SetDefocusAmount(4);
  });
  const CISImageEx& im = defocus.r.doc->PaintRun().RunInput();
  const int32_t W = static_cast<int32_t>(im.m_nWidth), H = static_cast<int32_t>(im.m_nHeight);
  const std::vector<uint8_t> a = plain.Pixels(), b = defocus.Pixels();
  auto edges = [&](const std::vector<uint8_t>& p, int32_t x0, int32_t x1) {
    double s = 0;
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = x0; x + 1 < x1; ++x) s += std::abs(p[(y * W + x) * 3] - p[(y * W + x + 1) * 3]);
    return s;
  };
  EXPECT_LT(edges(b, 0, W / 3), 0.6 * edges(a, 0, W / 3));
  for (int32_t y = 0; y < H; y += 7)
    for (int32_t x = 2 * W / 3; x < W; x += 5) ASSERT_NEAR(b[(y * W + x) * 3], a[(y * W + x) * 3], 1);
}

TEST(RunInputSteps, BuiltInOutlineGoesIntoTheDetailInputOrTheWorkingInput) {
  Prepared plain("rocket.jpg");
  plain.Run([](CWYLDoc&) {});
  for (int cycleType : {0, 1}) {
    Prepared outlined("rocket.jpg");
    outlined.r.settings.m_nOutline = 4;
    outlined.Run([&](CWYLDoc& d) { d.PaintRun().Run().cycleType = cycleType; });
    CWYLDoc& d = *outlined.r.doc;
    if (cycleType == 0) {
      EXPECT_GT(MeanAbsDiff(plain.Pixels(), outlined.Pixels()), 0.5);
      EXPECT_FALSE(d.PaintRun().DetailInput().HasImage());
    } else {
      EXPECT_EQ(MeanAbsDiff(plain.Pixels(), outlined.Pixels()), 0.0);
      ASSERT_TRUE(d.PaintRun().DetailInput().HasImage());
      const CISImageEx& di = d.PaintRun().DetailInput();
      std::vector<uint8_t> p(di.GetPixels(), di.GetPixels() + static_cast<size_t>(di.m_nWidth) * di.m_nHeight * 3);
      EXPECT_GT(MeanAbsDiff(plain.Pixels(), p), 0.5);
    }
  }
}

TEST(RunInputSteps, OutputSizeInputIsStoredAndKeptOnlyWhenNeeded) {
  for (int reveal : {0, 1}) {
    Prepared p("coffee.png");
    p.Run([&](CWYLDoc& d) {
      d.m_nDryRevealVortrel = reveal;
      d.m_nBrightness = reveal ? 70 : 0;  // the grade reaches both sizes
    });
    CWYLDoc& d = *p.r.doc;
    const uint32_t W = d.PaintRun().RunInput().m_nWidth, H = d.PaintRun().RunInput().m_nHeight;
    CISImageEx stored;
    ASSERT_EQ(stored.LoadTempImage("wyltemp_cropinp.tmp"), 1u);
    EXPECT_EQ(stored.m_nWidth, 2 * W);
    EXPECT_EQ(stored.m_nHeight, 2 * H);
    EXPECT_EQ(d.PaintRun().RunInputFull().HasImage(), reveal == 1);
    if (reveal) {
      CISImageEx small;
      ASSERT_EQ(small.ScaleBilinearFrom(d.PaintRun().RunInputFull(), static_cast<int32_t>(W), static_cast<int32_t>(H)), 0u);
      std::vector<uint8_t> s(small.GetPixels(), small.GetPixels() + static_cast<size_t>(W) * H * 3);
      EXPECT_LT(MeanAbsDiff(s, p.Pixels()), 6.0);
    }
  }
}

// --- the run's masks ------------------------------------------------------------

TEST(RunMasks, DetailMaskSourcesLimitsAndBorderFade) {
  struct Case {
    const char* name;
    bool autogen, user, protect, focus;
    int maxDetail;
  } cases[] = {{"none", false, false, false, false, 255},       {"quadtree", true, false, false, false, 255},
               {"user wins", true, true, false, false, 255},    {"portrait flat", false, false, true, false, 200},
               {"border fade", true, false, false, true, 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prepared p("chelsea.png");
    p.r.settings.m_bProtectPortrait = c.protect ? 1 : 0;
    p.Run(
        [&](CWYLDoc& d) {
          d.m_bVer7AutogenDetailMask = c.autogen;
          d.m_bDetailField = 0;
          d.PaintRun().Run().nMaxDetail = c.maxDetail;
          d.PaintRun().Run().nFocusRing = c.focus ? 300 : 0;
          if (c.user) {
            d.PaintRun().DetailMask().assign(10 * 10, 77);
            d.PaintRun().SetDetailMaskSize(10, 10);
          }
        },
        true);
    CWYLDoc& d = *p.r.doc;
    d.PaintRun().BuildRunDetailMask();
    const int32_t W = d.Canvas().WorkWidth(), H = d.Canvas().WorkHeight();
    const std::vector<uint8_t>& B = d.PaintRun().RunDetailMask();
    if (!c.autogen && !c.protect) {
      EXPECT_TRUE(B.empty());
      continue;
    }
    ASSERT_EQ(B.size(), static_cast<size_t>(W) * H);
    const std::set<uint8_t> values(B.begin(), B.end());
    if (c.user) EXPECT_EQ(values, std::set<uint8_t>{77});
    else if (c.protect) EXPECT_EQ(values, std::set<uint8_t>{200});
    else EXPECT_GT(values.size(), 10u);
    if (c.focus) {
      EXPECT_LT(B[0], 40);  // the strength is capped at 255: the corner fades out
    }
  }
}

TEST(RunMasks, SmartSizeMapIsSoftAndSpansTheFullRange) {
  Prepared p("rocket.jpg");
  p.Run([](CWYLDoc&) {}, true);
  const std::vector<uint8_t>& m = p.r.doc->Canvas().SmartSizeMap();
  ASSERT_FALSE(m.empty());
  const std::set<uint8_t> values(m.begin(), m.end());
  EXPECT_EQ(*values.rbegin(), 255);
  EXPECT_GT(values.size(), 60u);  // blurred, not the quadtree's few leaf values
}

TEST(RunMasks, PortraitMaskLimitsTheDetail) {
  Prepared p("astronaut.png");
  p.r.settings.m_bProtectPortrait = 1;
  p.Run([](CWYLDoc&) {}, true);
  CWYLDoc& d = *p.r.doc;
  const int32_t W = d.Canvas().WorkWidth(), H = d.Canvas().WorkHeight();
  d.PaintRun().PortraitMask().assign(static_cast<size_t>(W) * H, 255);
  for (int32_t x = 0; x < W; ++x) d.PaintRun().PortraitMask()[x] = 30;
  d.PaintRun().Run().nMinDetail = 50;
  d.PaintRun().BuildRunDetailMask();
  ASSERT_EQ(d.PaintRun().RunDetailMask().size(), static_cast<size_t>(W) * H);
  EXPECT_EQ(d.PaintRun().RunDetailMask()[0], 50);  // the portrait's 30 clamped to the detail minimum
  EXPECT_EQ(d.PaintRun().RunDetailMask()[static_cast<size_t>(H - 1) * W], 255);
}

TEST(RunMasks, ValueMapIsTheGreyOfTheInputAtTwiceTheSize) {
  Prepared p("coffee.png");
  p.Run([](CWYLDoc& d) { d.m_bValueMaskingEnable = 1; }, true);
  CWYLDoc& d = *p.r.doc;
  const int32_t W = d.Canvas().WorkWidth(), H = d.Canvas().WorkHeight();
  ASSERT_EQ(d.PaintRun().RunValueMap().size(), static_cast<size_t>(4) * W * H);
  const uint8_t* px = d.PaintRun().RunInput().GetPixels() + (static_cast<size_t>(H / 2) * W + W / 2) * 3;
  EXPECT_NEAR(d.PaintRun().RunValueMap()[static_cast<size_t>(H) * 2 * W + W], (px[0] + px[1] + px[2]) / 3, 12);
}

TEST(RunMasks, ValueMaskingChangesThePainting) {
  auto paint = [](bool valueMasking) {
    RunDoc r;
    r.settings.m_nNumStrokes = 150;
    EXPECT_TRUE(r.Load("coffee.png"));
    CKnobPanel& k = r.doc->m_knobPanel;
    if (valueMasking) {
      k.AddParam("Value Masking", "VM", "m_bValueMaskingEnable", 0, 1, 2, 0, 0, 1);
      k.AddParam("Value Cut", "VC", "m_dValueMaskingCutOff", 0, 1, 0, 0, 0, 0);
      k.SetValue("m_bValueMaskingEnable", 1);
      k.SetValue("m_dValueMaskingCutOff", 0.02);
      k.m_bActive = 1;
    }
    EXPECT_TRUE(r.PaintToEnd());
    const CISImageEx& o = r.doc->Output();
    return std::vector<uint8_t>(o.GetPixels(), o.GetPixels() + static_cast<size_t>(o.m_nWidth) * o.m_nHeight * 3);
  };
  const std::vector<uint8_t> plain = paint(false), masked = paint(true);
  ASSERT_EQ(plain.size(), masked.size());
  EXPECT_NE(plain, masked);
}

// --- run reset ------------------------------------------------------------------

TEST(RunReset, ClearsTheLastRunsImagesFlagsAndAppliedEffects) {
  for (bool batchOverInputs : {false, true}) {
    SCOPED_TRACE(batchOverInputs);
    CWYLDoc d;
    Solid(d.Panes().RetouchImage(), 4, 4, 1, 2, 3);
    Solid(d.Panes().Panorama(), 4, 4, 1, 2, 3);
    CISImageEx stored;
    Solid(stored, 4, 4, 9, 9, 9);
    stored.StoreTempImage("wyltempclr.tmp");
    d.m_bAppliedCanvas = d.m_bAppliedLayers = d.m_bAppliedColor = 1;
    d.SetBatchMode(batchOverInputs);
    d.m_bBatchKeepAdjustments = 0;
    d.PaintRun().SetRevealOpacity(3);
    DocTestAccess::StrokeCount(d.PaintRun()) = 500;
    d.PaintRun().ResetRunState();
    EXPECT_FALSE(d.Panes().RetouchImage().HasImage());
    EXPECT_FALSE(d.Panes().Panorama().HasImage());
    EXPECT_EQ(CISImageEx::TempImageExists("wyltempclr.tmp"), 0u);
    EXPECT_EQ(d.PaintRun().RevealOpacity(), 255);
    EXPECT_EQ(d.PaintRun().StrokeCount(), 1);
    // A batch over input files keeps the panes' effects for every file.
    EXPECT_EQ(d.m_bAppliedCanvas, batchOverInputs ? 1 : 0);
    EXPECT_EQ(d.m_bAppliedColor, batchOverInputs ? 1 : 0);
  }
}

}  // namespace
}  // namespace wyl
