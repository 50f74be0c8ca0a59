// The working values of a run: the settings area with its zero rules, the
// knob panel's values by key, the clamps and palette modes, the cycle plan,
// the search tries, and the brush pack with the sheet cutter.
#include <gtest/gtest.h>

#include <cmath>

#include "document/wyl_doc.h"
#include "tests/document/doc_test_access.h"
#include "imaging/quick_bitmap.h"
#include "templates/style_template.h"
#include "painting/avx2_switch.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

TEST(RunWorkingValues, SettingsAreaZeroRulesAndFields) {
  CWYLDoc d;
  uint8_t area[86] = {};
  area[0] = 2;
  area[3] = 4;
  area[15] = 33;
  area[43] = 'a';
  area[45] = 'b';  // zero bytes in the name are skipped
  area[74] = 100;
  area[83] = 0x12, area[84] = 0x34, area[85] = 0x56;
  d.PaintRun().ReadSettingsArea(area, sizeof area);
  const auto& v = d.PaintRun().Run();
  EXPECT_EQ(v.paintingType, 2);
  EXPECT_EQ(v.cycleType, 4);
  EXPECT_EQ(v.nArtsyOffset, 33);
  // Byte 11 at 0: transparency 220 and overlay 10.
  EXPECT_EQ(v.nSmudgeTransp, 220);
  EXPECT_EQ(v.nSmudgeOverlay, 10);
  struct {
    int32_t value, expect;
    const char* name;
  } zeros[] = {{v.nSmudgeTranspMask, 220, "16"}, {v.nMaxDetail, 255, "22"},  {v.segmentSteps, 100, "24"},
               {v.simplifyAmount, 100, "25"},    {v.segmentLength, 100, "26"}, {v.simplifyLength, 100, "27"},
               {v.nSmudgeFidelity, 6, "28"},     {v.nSmudgeSmooth, 100, "29"}, {v.nSmudgeTime, 100, "30"},
               {v.nLevelsMax, 255, "34"},        {v.nSaturation, 100, "35"}};
  for (const auto& z : zeros) EXPECT_EQ(z.value, z.expect) << "byte " << z.name;
  EXPECT_EQ(d.PaintRun().OversketchName(), "ab");
  EXPECT_EQ(d.Canvas().OversketchOffset(), 100 - 128);
  EXPECT_EQ(v.cBGColor, 0x123456u);
  // A short area reads as zeros past its end; set bytes keep their values.
  uint8_t shortArea[12] = {};
  shortArea[11] = 90;
  d.PaintRun().ReadSettingsArea(shortArea, sizeof shortArea);
  EXPECT_EQ(d.PaintRun().Run().nSmudgeTransp, 90);
  EXPECT_EQ(d.PaintRun().Run().nSmudgeOverlay, 0);
  EXPECT_EQ(d.PaintRun().Run().nMaxDetail, 255);
  EXPECT_EQ(d.PaintRun().Run().cBGColor, 0u);
}

void AddKnob(CKnobPanel& k, const char* key, double value, int type = 1) {
  k.AddParam(key, key, key, -1000, 1000, type, 0, 0, 0);
  k.SetValue(key, value);
}

TEST(RunWorkingValues, KnobPanelCopiesByKeyAndClampsFollow) {
  CWYLDoc d;
  d.PaintRun().Run().nLevelsMax = 200;
  AddKnob(d.m_knobPanel, "m_nOpacityMin", 200);
  AddKnob(d.m_knobPanel, "m_nOpacityMax", 50);
  AddKnob(d.m_knobPanel, "nSaturation", 140);
  AddKnob(d.m_knobPanel, "nMinDetail", 30);
  d.m_knobPanel.SetBypass(1, "nMinDetail");  // a skipped item leaves the value
  AddKnob(d.m_knobPanel, "bDisableRotate", 1, 2);
  AddKnob(d.m_knobPanel, "bDisableSize", 0, 2);
  AddKnob(d.m_knobPanel, "m_dStretchHue", -50);
  AddKnob(d.m_knobPanel, "m_bTensorUse", 1, 2);
  CKnobPanel none;
  d.m_knobPanel.CopyValuesFrom(none);  // active
  d.PaintRun().Run().nMinDetail = 7;
  d.PaintRun().TakeKnobPanelValues();
  d.PaintRun().CompleteWorkingValues();
  EXPECT_EQ(d.m_nOpacityMin, 50);
  EXPECT_EQ(d.m_nOpacityMax, 200);
  EXPECT_EQ(d.PaintRun().Run().nSaturation, 140);
  EXPECT_EQ(d.PaintRun().Run().nLevelsMax, 200);  // no item: the template's value stays
  EXPECT_EQ(d.PaintRun().Run().nMinDetail, 7);
  EXPECT_EQ(d.PaintRun().Run().brushLock, 0);  // the later key wins the one lock byte
  EXPECT_NEAR(d.m_hueStretch.m_dFactor, 1 / 1.5, 1e-9);
  EXPECT_EQ(d.m_brushEngine.m_bTensorUse, 1);
  struct {
    double knob, factor;
  } stretch[] = {{0.4, 1.0}, {50, 1.5}};
  for (const auto& s : stretch) {
    d.m_knobPanel.SetValue("m_dStretchHue", s.knob);
    d.PaintRun().TakeKnobPanelValues();
    EXPECT_NEAR(d.m_hueStretch.m_dFactor, s.factor, 1e-9) << s.knob;
  }
  // An inactive panel changes nothing.
  CWYLDoc e;
  AddKnob(e.m_knobPanel, "m_nOpacityMin", 10);
  e.PaintRun().TakeKnobPanelValues();
  EXPECT_EQ(e.m_nOpacityMin, 255);
}

TEST(RunWorkingValues, PaintingTypeAndPaletteModes) {
  struct Case {
    int32_t override, templateType, palette, artsyType, offset;
    int32_t type, mono, mixType, mixOffset;
  } cases[] = {
      {0, 1, 0, 1, 10, 1, 1, 1, 10},    // the template's monochrome type
      {3, 1, 0, 0, 0, 2, 0, 0, 0},      // the painter's override: type 2
      {0, 0, 101, 0, 10, 0, 0, 1, 64},  // Color Match+
      {0, 0, 100, 1, 10, 0, 0, 0, 127}, // Color Match
      {0, 0, 102, 0, 0, 0, 1, 0, 0},    // Monotone
      {0, 0, 0, 0, 191, 0, 0, 0, 191},  // the template's offset past the knob's 64
      {0, 0, 0, 0, 300, 0, 0, 0, 255},  // at most a byte
  };
  for (const Case& c : cases) {
    CWYLDoc d;
    d.App().m_nPaintingTypeOverride = c.override;
    DocTestAccess::RunPaletteChoice(d.PaintRun()) = c.palette;
    d.PaintRun().Run().paintingType = c.templateType;
    d.PaintRun().Run().nArtsyType = c.artsyType;
    d.PaintRun().Run().nArtsyOffset = c.offset;
    d.PaintRun().CompleteWorkingValues();
    EXPECT_EQ(d.PaintRun().PaintType(), c.type) << c.override << "/" << c.palette;
    EXPECT_EQ(d.PaintRun().Run().monochrome, c.mono) << c.palette;
    EXPECT_EQ(d.PaintRun().Run().mixType, c.mixType) << c.palette;
    EXPECT_EQ(d.PaintRun().Run().mixOffset, c.mixOffset) << c.palette;
  }
}

TEST(RunWorkingValues, CyclePlans) {
  struct Case {
    int32_t cycleType, brushes, details, strokes;
    int32_t mode, step, cycles;
    int64_t budget, underEnd, mediumEnd;
    int32_t detailFirst, detailEnd;
  } cases[] = {
      {1, 100, 4, 2000, 1, 1, 1, 2000, 1000, 1000, 50, 100},
      {1, 100, 1, 2000, 1, 1, 1, 2000, 2200, 2200, 50, 100},  // underpaint all the way
      {1, 100, 7, 2000, 1, 1, 1, 2000, 0, 0, 50, 100},        // detail at once
      {2, 100, 2, 1000, 2, 1, 1, 1000, 420, 840, 60, 100},
      {2, 61, 2, 1000, 1, 1, 1, 1000, 840, 840, 50, 61},      // too few for mode 2
      {1, 51, 4, 1000, 0, 1, 4, 250, 0, 0, 0, 51},            // too few for mode 1
      {3, 100, 4, 1000, 1, 1, 1, 1000, 500, 500, 0, 100},     // detail with all brushes
      {4, 100, 4, 1000, 1, 2, 1, 1000, 500, 500, 50, 100},    // paired tips
      {0, 36, 3, 1, 0, 1, 3, 2, 0, 0, 0, 36},                 // budget at least 2
  };
  for (const Case& c : cases) {
    const CWYLDoc::CyclePlan p = CPaintingRun::MakeCyclePlan(c.cycleType, c.brushes, c.details, c.strokes);
    SCOPED_TRACE(testing::Message() << c.cycleType << "/" << c.brushes << "/" << c.details);
    EXPECT_EQ(p.mode, c.mode);
    EXPECT_EQ(p.step, c.step);
    EXPECT_EQ(p.cycles, c.cycles);
    EXPECT_EQ(p.budget, c.budget);
    EXPECT_EQ(p.underpaintEnd, c.underEnd);
    EXPECT_EQ(p.mediumEnd, c.mediumEnd);
    EXPECT_EQ(p.detailFirst, c.detailFirst);
    EXPECT_EQ(p.detailEnd, c.detailEnd);
  }
  EXPECT_EQ(CPaintingRun::SearchTries(false, 0), 20);
  EXPECT_EQ(CPaintingRun::SearchTries(false, 2), 10);
  EXPECT_EQ(CPaintingRun::SearchTries(true, 6), 2);
  EXPECT_EQ(CPaintingRun::RefineTries(false, 6), 12);
  EXPECT_EQ(CPaintingRun::RefineTries(true, 0), 25);
}

// A sheet of `count` cells, each a solid rectangle of w x h in one colour.
void CellSheet(CQuickBitmap& sheet, int cell, int count, int w, int h, int r, int g, int b) {
  sheet.Create(cell * 10, cell * 10);
  for (int y = 0; y < cell * 10; ++y)
    for (int x = 0; x < cell * 10; ++x) sheet.SetPixelRGBA(x, y, 40, 40, 40, 0);
  for (int i = 0; i < count; ++i) {
    const int x0 = (i % 10) * cell + (cell - w) / 2, y0 = (i / 10) * cell + (cell - h) / 2;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) sheet.SetPixelRGBA(x0 + x, y0 + y, r, g, b, 255);
  }
}

TEST(RunBrushPack, PackBrushesReplaceTheTemplatesAndCellsAreCropped) {
  const std::filesystem::path folder = test::ScratchDir("run_brush_pack");
  CStyleTemplate t;
  t.m_settings.m_nObjectCount = 40;
  t.m_settings.m_nMinZoom = 300;
  t.m_settings.m_nMaxZoom = 800;
  std::string error;
  {
    CQuickBitmap sheet;
    CellSheet(sheet, 48, 40, 32, 16, 20, 40, 230);
    ASSERT_TRUE(t.SetBrushSheet(sheet, 95, &error)) << error;
  }
  ASSERT_TRUE(t.Save(folder, "Packed", &error)) << error;
  CStyleTemplate pack;
  pack.m_settings.m_nObjectCount = 30;
  {
    CQuickBitmap sheet;
    CellSheet(sheet, 48, 30, 16, 32, 230, 30, 20);
    ASSERT_TRUE(pack.SetBrushSheet(sheet, 95, &error)) << error;
  }
  ASSERT_TRUE(pack.SaveAs(folder / "Packed.apb", &error)) << error;

  CWYLDoc d;
  std::vector<uint8_t> colour, alpha;
  EXPECT_EQ(d.LoadBrushPack(folder / "Packed.apb", colour, alpha), 30);
  EXPECT_EQ(d.LoadBrushPack(folder / "Packed.zef.missing", colour, alpha), 0);
  d.App().m_sTemplatePath = folder / "Packed.zef";
  ASSERT_TRUE(d.PaintRun().LoadRunTemplate(error)) << error;
  EXPECT_EQ(d.PaintRun().RunBrushCount(), 30);
  EXPECT_EQ(d.PaintRun().RunPackCount(), 30);
  // Rectangles on the JPEG blocks' edges keep their boxes (no ringing outside).
  auto near = [](int a, int b) { return std::abs(a - b) <= 2; };
  for (int slot : {2, 31}) {
    const auto* s = d.Canvas().GetImageSlot(slot);
    ASSERT_TRUE(s->pixels()) << slot;
    EXPECT_TRUE(near(s->width, 16) && near(s->height, 32)) << s->width << " x " << s->height;
    const uint32_t p = s->pixels()[(s->height / 2) * s->width + s->width / 2];
    EXPECT_GT((p >> 16) & 255, 180u);  // the pack's red
  }
  for (int slot : {302, 331}) {
    const auto* s = d.Canvas().GetImageSlot(slot);
    ASSERT_TRUE(s->pixels()) << slot;
    EXPECT_TRUE(near(s->width, 32) && near(s->height, 16)) << s->width << " x " << s->height;
    EXPECT_GT(s->pixels()[(s->height / 2) * s->width + s->width / 2] & 255, 180u);  // the template's blue
  }
  EXPECT_TRUE(d.Canvas().IsImageSlotEmpty(32));
  EXPECT_TRUE(d.Canvas().IsImageSlotEmpty(332));
}

TEST(RunBrushPack, EmptyCellGivesAClearPixelAndBadSheetsChangeNothing) {
  CWYLDoc d;
  CStyleTemplate t;
  std::string error;
  {
    CQuickBitmap sheet;
    CellSheet(sheet, 30, 1, 12, 12, 200, 200, 200);
    ASSERT_TRUE(t.SetBrushSheet(sheet, 95, &error)) << error;
  }
  ASSERT_TRUE(d.CutBrushSheet(t.m_colourMap, t.m_alphaMap, 2, false));
  const auto* empty = d.Canvas().GetImageSlot(3);
  ASSERT_TRUE(empty->pixels());
  EXPECT_EQ(empty->width, 1);
  EXPECT_EQ(empty->height, 1);
  EXPECT_EQ(empty->pixels()[0], 0u);
  const int32_t w = d.Canvas().GetImageSlot(2)->width;
  const std::vector<uint8_t> junk = {1, 2, 3, 4};
  EXPECT_FALSE(d.CutBrushSheet(junk, t.m_alphaMap, 2, false));
  EXPECT_EQ(d.Canvas().GetImageSlot(2)->width, w);
  // Monochrome cuts give grey tips.
  CStyleTemplate c;
  {
    CQuickBitmap sheet;
    CellSheet(sheet, 30, 1, 12, 12, 240, 20, 20);
    ASSERT_TRUE(c.SetBrushSheet(sheet, 95, &error)) << error;
  }
  ASSERT_TRUE(d.CutBrushSheet(c.m_colourMap, c.m_alphaMap, 1, true));
  const auto* s = d.Canvas().GetImageSlot(2);
  const uint32_t p = s->pixels()[(s->height / 2) * s->width + s->width / 2];
  EXPECT_EQ((p >> 16) & 255, (p >> 8) & 255);
  EXPECT_EQ((p >> 8) & 255, p & 255);
}

}  // namespace
}  // namespace wyl

namespace wyl {
namespace {

// Every opaque tip pixel earns the error there minus the distance of the
// tip's own colour from the picture, whatever blend the stroke is laid with:
// a large dark stroke reaching over an edge onto a nearly finished light
// side loses to a smaller one that stays on the dark side, and the
// eight-lane scorers give the scalar sums.
TEST(RunStrokeScore, StrokesCrossingAnEdgePayForTheOtherSide) {
  CWYLDoc d;
  constexpr int W = 96, H = 80;
  ASSERT_TRUE(d.Canvas().PrepareStrokeSlots(W, H));
  ASSERT_TRUE(d.Canvas().AllocImageSlot(2, 20, 20));
  auto* tip = d.Canvas().GetImageSlot(2);
  for (int i = 0; i < 20 * 20; ++i) tip->pixels()[i] = 0xFF202020u;
  auto* ref = d.Canvas().GetImageSlot(1100);
  auto* canvas = d.Canvas().GetImageSlot(0);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      ref->pixels()[y * W + x] = x < 48 ? 0x202020u : 0xF0F0F0u;
      canvas->pixels()[y * W + x] = 0xFFFFFFu;
    }
  std::vector<int32_t> D(static_cast<size_t>(W) * H);
  d.Canvas().ComputeDifferenceMap(D.data());
  auto scores = [&](int32_t x, float k) {
    return std::pair<int64_t, int64_t>{d.Canvas().ScoreStrokeFine(2, x, 40, 10, 10, k, 0.0f, 0, D.data(), 1100),
                                       d.Canvas().ScoreStrokeCoarse(2, x, 40, 10, 10, k, 0.0f, 0, D.data(), 1100)};
  };
  const bool avx2 = StrokeAvx2Enabled();
  SetStrokeAvx2Enabled(false);
  const auto inside = scores(22, 1.0f), across = scores(48, 2.0f);
  SetStrokeAvx2Enabled(true);
  const auto insideTwin = scores(22, 1.0f), acrossTwin = scores(48, 2.0f);
  SetStrokeAvx2Enabled(avx2);
  EXPECT_GT(inside.first, 0);
  EXPECT_GT(inside.first, across.first);
  EXPECT_GT(inside.second, across.second);
  if (StrokeAvx2Enabled() || avx2) {
    EXPECT_EQ(insideTwin, inside);
    EXPECT_EQ(acrossTwin, across);
  }
}

}  // namespace
}  // namespace wyl
