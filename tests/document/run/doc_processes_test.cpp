// The run's own processes: the simplify pre-pass variants, the segmentation
// pre-pass and the segmentation-brush painting, each through a whole run on
// a real photograph, and the processes on a small canvas where their rules
// show: serial and parallel give one result, lines that cross nothing leave
// the canvas, a stop ends them, the reveal steps and labels.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "tests/document/doc_test_access.h"
#include "tests/document/run_fixture.h"
#include "tests/support/doc_host.h"

namespace wyl {
namespace {

using test::RunDoc;

// A document with the run's slots at W x H (canvas 2W x 2H) from a photo.
struct SlotDoc {
  explicit SlotDoc(int32_t W = 96, int32_t H = 64) {
    doc->SetPainterSettings(&settings);
    settings.m_bIdle = 0;
    CISImageEx photo, small;
    EXPECT_EQ(photo.LoadFile(test::TestDataFile("photos/coffee.png")), 0u);
    EXPECT_EQ(small.ScaleBilinearFrom(photo, W, H), 0u);
    EXPECT_TRUE(doc->Canvas().PrepareStrokeSlots(W, H));
    auto* in = doc->Canvas().GetImageSlot(1100);
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x) {
        const uint8_t* p = small.GetPixels() + static_cast<size_t>(y) * small.GetRowBytes() + 3 * x;
        in->pixels()[static_cast<size_t>(y) * W + x] = (p[0] << 16) | (p[1] << 8) | p[2];
      }
    // The canvas: a flat mid grey, painted everywhere (alpha set).
    auto* c = doc->Canvas().GetImageSlot(1110);
    std::fill(c->pixels(), c->pixels() + static_cast<size_t>(c->width) * c->height, 0xFF808080u);
    test::HostOf(*doc).showOverlayText = [this](const std::string& t) { overlays.push_back(t); };
  }
  std::vector<uint32_t> Canvas() const {
    const auto* c = doc->Canvas().GetImageSlot(1110);
    return {c->pixels(), c->pixels() + static_cast<size_t>(c->width) * c->height};
  }
  PainterSettings settings;
  std::unique_ptr<CWYLDoc> doc = std::make_unique<CWYLDoc>();
  std::vector<std::string> overlays;
  SearchRandom rng{291};
};

TEST(DocProcesses, EveryProcessPaintingTypePaintsARealPhotoToTheEnd) {
  struct Case {
    int type;
    int simplifyPasses;  // canvas updates of the simplify process (-1: none ran)
  };
  for (const Case c : {Case{4, 4}, Case{5, 1}, Case{6, -1}, Case{7, -1}}) {
    SCOPED_TRACE(c.type);
    RunDoc r;
    r.settings.m_nPaintingTypeOverride = c.type + 1;
    ASSERT_TRUE(r.Load("chelsea.png"));
    ASSERT_TRUE(r.PaintToEnd());
    CWYLDoc& d = *r.doc;
    EXPECT_TRUE(r.recorder.Messages().empty()) << r.recorder.Messages().front();
    EXPECT_EQ(d.PaintRun().PrePass().paintType, c.type);
    ASSERT_TRUE(d.Output().HasImage());
    CISImageEx reference, grey;
    ASSERT_EQ(reference.ScaleBilinearFrom(d.InputFileImage(), d.Output().m_nWidth, d.Output().m_nHeight), 0u);
    ASSERT_EQ(grey.Create(d.Output().m_nWidth, d.Output().m_nHeight, 24), 0u);
    std::fill(grey.GetPixels(), grey.GetPixels() + static_cast<size_t>(grey.GetRowBytes()) * grey.m_nHeight, 128);
    EXPECT_LT(test::MeanAbsDiff(d.Output(), reference), 0.6 * test::MeanAbsDiff(grey, reference));
    EXPECT_EQ(d.PaintRun().SimplifyRunning(), 0);
    if (c.simplifyPasses >= 0) {
      EXPECT_EQ(d.PaintRun().SimplifyPasses(), c.simplifyPasses);
    }
    // Only the segmentation-brush painting ends the run without strokes.
    EXPECT_EQ(d.PaintRun().PaintedBySegmentationBrush(), c.type == 7 ? 1 : 0);
    if (c.type == 7) {
      EXPECT_EQ(d.PaintRun().StrokesLaid(), 0);
      EXPECT_EQ(d.PaintRun().GuideStep(), 19);
      EXPECT_TRUE(d.PaintRun().SoftRevealReady());
      EXPECT_EQ(CISImageEx::TempImageExists("wyltemp_dr.tmp") != 0, true);
    } else {
      EXPECT_GT(d.PaintRun().StrokesLaid(), 0);
    }
  }
}

TEST(DocProcesses, StopBeforeTheSegmentationBrushPaintsNothing) {
  SlotDoc s;
  s.settings.m_bIdle = 1;  // stop requested
  DocTestAccess::PrePass(s.doc->PaintRun()).paintType = 7;
  DocTestAccess::PrePassValuesSet(s.doc->PaintRun()) = 1;
  const auto before = s.Canvas();
  s.doc->PaintRun().RunPrePasses();
  EXPECT_EQ(s.doc->PaintRun().PaintedBySegmentationBrush(), 0);
  EXPECT_EQ(s.Canvas(), before);
}

TEST(DocProcesses, SimplifySerialAndParallelGiveOneCanvas) {
  for (bool variantB : {false, true}) {
    SCOPED_TRACE(variantB);
    std::vector<uint32_t> result[2];
    for (int parallel = 0; parallel < 2; ++parallel) {
      SlotDoc s;
      s.settings.m_bMultithreading = parallel;
      s.doc->PaintRun().RunSimplifyProcess(variantB, 30, "Preset", 0, s.rng, nullptr, 128, 6, 100.0f);
      result[parallel] = s.Canvas();
      EXPECT_EQ(s.doc->PaintRun().SimplifyPasses(), variantB ? 1 : 4);
      EXPECT_EQ(s.overlays.back(), "Starting Painting Process...");
      EXPECT_TRUE(s.doc->Canvas().IsImageSlotEmpty(2201));
      EXPECT_TRUE(s.doc->Canvas().IsImageSlotEmpty(2202));
    }
    EXPECT_EQ(result[0], result[1]);
    // The lines painted the photo's colours over the grey canvas.
    int changed = 0;
    for (uint32_t p : result[0]) changed += (p & 0xFFFFFF) != 0x808080;
    EXPECT_GT(changed, static_cast<int>(result[0].size() / 2));
  }
}

TEST(DocProcesses, SimplifyWithoutLinesKeepsTheCanvasAndStillUpdatesFourTimes) {
  SlotDoc s;
  const auto before = s.Canvas();
  s.doc->PaintRun().RunSimplifyProcessA(1, "Preset", 0, s.rng, nullptr, 128, 6, 100.0f);
  EXPECT_EQ(s.doc->PaintRun().SimplifyPasses(), 4);
  EXPECT_EQ(s.Canvas(), before);
  EXPECT_EQ(s.doc->PaintRun().GetStatusLine1(), "Preset");
}

TEST(DocProcesses, SimplifyStopsBetweenPasses) {
  SlotDoc s;
  test::HostOf(*s.doc).statusLine1 = [&](const std::string&) {};
  int passes = 0;
  test::HostOf(*s.doc).showOverlayText = [&](const std::string& t) { s.overlays.push_back(t); };
  // The stop request comes during the first pass.
  s.settings.m_bIdle = 1;
  s.doc->PaintRun().RunSimplifyProcessA(40, "Preset", 0, s.rng, nullptr, 128, 6, 100.0f);
  passes = s.doc->PaintRun().SimplifyPasses();
  EXPECT_EQ(passes, 1);
  EXPECT_EQ(s.overlays.back(), "Stopping...");
}

TEST(DocProcesses, SegmentationRevealStepsLabelsAndResult) {
  SlotDoc s;
  s.doc->PaintRun().RunSegmentationBrushProcess(2, 20, "Preset", 0, 0, s.rng, nullptr, 128, 255, 255, 0, 0, 0, 6, 100.0f, 0, 0,
                                     0, nullptr);
  // Ten per step: the first label shows 10 of 200.
  auto first = std::find_if(s.overlays.begin(), s.overlays.end(),
                            [](const std::string& t) { return t.rfind("Dry Reveal Brush", 0) == 0; });
  ASSERT_NE(first, s.overlays.end());
  EXPECT_EQ(*first, "Dry Reveal Brush 10/200");
  EXPECT_EQ(s.doc->PaintRun().GetStatusLine1(), "Preset");
  EXPECT_EQ(s.doc->PaintRun().SimplifyRunning(), 0);
  EXPECT_EQ(s.doc->PaintRun().BorderFound(), 0);
  // The averaged photo replaced the grey canvas.
  const auto after = s.Canvas();
  int grey = 0;
  for (uint32_t p : after) grey += (p & 0xFFFFFF) == 0x808080;
  EXPECT_LT(grey, static_cast<int>(after.size() / 20));
  for (int slot : {2201, 2202, 2203, 2210, 2213}) EXPECT_TRUE(s.doc->Canvas().IsImageSlotEmpty(slot)) << slot;
}

TEST(DocProcesses, SegmentationStepsZeroIsOneStepAtFullStrength) {
  SlotDoc a, b;
  a.doc->PaintRun().RunSegmentationBrushProcess(2, 0, "P", 0, 0, a.rng, nullptr, 128, 255, 255, 0, 0, 0, 6, 100.0f, 0, 0, 0,
                                     nullptr);
  b.doc->PaintRun().RunSegmentationBrushProcess(2, 1, "P", 0, 0, b.rng, nullptr, 128, 255, 255, 0, 0, 0, 6, 100.0f, 0, 0, 0,
                                     nullptr);
  EXPECT_EQ(a.Canvas(), b.Canvas());
}

TEST(DocProcesses, SegmentationSerialAndParallelGiveOneCanvas) {
  std::vector<uint32_t> result[2];
  for (int parallel = 0; parallel < 2; ++parallel) {
    SlotDoc s;
    s.settings.m_bMultithreading = parallel;
    s.doc->PaintRun().RunSegmentationBrushProcess(0, 6, "P", 0, 0, s.rng, nullptr, 128, 190, 220, 20, 20, 1, 6, 100.0f, 0, 0, 0,
                                       nullptr);
    result[parallel] = s.Canvas();
  }
  EXPECT_EQ(result[0], result[1]);
}

TEST(DocProcesses, BackgroundSegmentationChangesOnlyWhereTheBorderMaskIsLow) {
  // Without a portrait mask and without a border, nothing changes.
  SlotDoc s;
  const auto before = s.Canvas();
  s.doc->PaintRun().RunSegmentationBrushProcess(1, 4, "P", 0, 0, s.rng, nullptr, 128, 255, 0, 0, 0, 1, 1, 100.0f, 1, 0, 0,
                                     nullptr);
  EXPECT_EQ(s.Canvas(), before);
  // A canvas with a transparent frame: the border is found and the frame
  // takes the segmented source while the inside keeps the canvas.
  SlotDoc f;
  auto* c = f.doc->Canvas().GetImageSlot(1110);
  for (int32_t y = 0; y < c->height; ++y)
    for (int32_t x = 0; x < c->width; ++x)
      if (x < 10 || y < 10 || x >= c->width - 10 || y >= c->height - 10) c->pixels()[y * c->width + x] = 0x00808080u;
  f.doc->PaintRun().RunSegmentationBrushProcess(1, 4, "P", 1, 0, f.rng, nullptr, 128, 255, 0, 0, 0, 1, 1, 100.0f, 1, 0, 0,
                                     nullptr);
  EXPECT_EQ(f.doc->PaintRun().BorderFound(), 1);
  const auto after = f.Canvas();
  EXPECT_NE(after[0] & 0xFFFFFF, 0x808080u);
  EXPECT_EQ(after[static_cast<size_t>(c->height / 2) * c->width + c->width / 2] & 0xFFFFFF, 0x808080u);
}

TEST(DocProcesses, PausedDryRevealRefusesASaveAndTakesTuning) {
  SlotDoc s;
  RunDoc rec;  // only its recorder
  test::UseReporter(*s.doc, rec.recorder);
  s.settings.m_bPaused = 1;
  DocTestAccess::SaveWhilePausedRequest(s.doc->PaintRun()) = 1;
  s.doc->m_nDryRevealVortrel = 2;
  s.doc->m_nDryRevealVortrelStrength = 100;
  int offeredMode = -1, offeredStrength = -1;
  std::thread ui([&] {
    // The view shows the tuning panel only once the reveal waits.
    while (!s.doc->PaintRun().RevealTuning()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    offeredMode = s.doc->PaintRun().RevealEngineMode();
    offeredStrength = s.doc->PaintRun().RevealEngineStrength(0);
    s.doc->PaintRun().SetRevealEngineStrength(0, 150);
    s.doc->PaintRun().SetRevealOpacity(255);
    s.doc->PaintRun().SetRevealHardLight(0);
    s.doc->PaintRun().SetRevealDarken(0);
    s.doc->PaintRun().SetRevealLighten(0);
    s.doc->PaintRun().SetRevealTuningChanged(1);
    while (s.doc->PaintRun().RevealTuningChanged()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    s.settings.m_bPaused = 0;
  });
  s.doc->PaintRun().RunSegmentationBrushProcess(0, 4, "P", 0, 0, s.rng, nullptr, 128, 190, 220, 20, 20, 1, 6, 100.0f, 0, 0, 0,
                                     nullptr);
  ui.join();
  EXPECT_EQ(s.doc->PaintRun().SaveWhilePausedRequest(), 0);
  const auto messages = rec.recorder.Messages();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.front().rfind("Dry Reveal is not finished\n", 0), 0u);
  // The tuned opacity of the normal set was used.
  EXPECT_EQ(s.doc->PaintRun().LastRevealValues()[3], 255);
  EXPECT_EQ(s.doc->PaintRun().LastRevealValues()[0], 0);
  // The engine strength was offered to the panel and its tuned value taken.
  EXPECT_EQ(offeredMode, 2);
  EXPECT_EQ(offeredStrength, 100);
  EXPECT_EQ(s.doc->m_nDryRevealVortrelStrength, 150);
}

}  // namespace
}  // namespace wyl

namespace wyl {
namespace {

TEST(DocProcesses, WhichPrePassRunsAndThePortraitMaskComesBack) {
  struct Case {
    int type, segSplits, simplifySplits;
    bool segmentation;
    int simplifyPasses;  // 0: no simplify process
  };
  const Case cases[] = {
      {2, 3, 0, true, 0},   // a split count runs the segmentation on a normal type
      {6, 0, 0, true, 0},   // type 6 with split count 0
      {5, 0, 0, false, 1},  // type 5: variant B
      {4, 0, 0, false, 4},  // type 4: variant A
      {2, 0, 2, false, 4},  // a simplify split count alone
      {2, 0, 0, false, 0},  // a plain type: nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type * 100 + c.segSplits * 10 + c.simplifySplits);
    SlotDoc s;
    CWYLDoc& d = *s.doc;
    DocTestAccess::WorkWidth(d) = 96, DocTestAccess::WorkHeight(d) = 64;
    d.PaintRun().PortraitMask().assign(96 * 64, 0);
    for (size_t i = 0; i < d.PaintRun().PortraitMask().size(); ++i) d.PaintRun().PortraitMask()[i] = static_cast<uint8_t>(i % 251);
    const std::vector<uint8_t> mask = d.PaintRun().PortraitMask();
    DocTestAccess::PrePassValuesSet(d.PaintRun()) = 1;
    DocTestAccess::PrePass(d.PaintRun()).paintType = c.type;
    DocTestAccess::PrePass(d.PaintRun()).segmentationSplits = c.segSplits;
    DocTestAccess::PrePass(d.PaintRun()).simplifySplits = c.simplifySplits;
    DocTestAccess::PrePass(d.PaintRun()).segmentationStepsPercent = 25;
    d.PaintRun().RunPrePasses();
    const bool segmented =
        std::find(s.overlays.begin(), s.overlays.end(), "Preparing Segmentation Brush...") != s.overlays.end();
    EXPECT_EQ(segmented, c.segmentation);
    EXPECT_EQ(d.PaintRun().SimplifyPasses(), c.simplifyPasses);
    EXPECT_EQ(d.PaintRun().PortraitMask(), mask);
    EXPECT_EQ(d.PaintRun().PaintedBySegmentationBrush(), 0);
  }
}

TEST(DocProcesses, ControlShiftShowsTheOpacityInsteadOfThePainting) {
  SlotDoc s;
  s.doc->PaintRun().SetModifierKeys(3);  // Shift and Control
  s.doc->PaintRun().RunSegmentationBrushProcess(0, 2, "P", 0, 0, s.rng, nullptr, 128, 190, 220, 20, 20, 0, 6, 100.0f, 0, 0, 0,
                                     nullptr);
  for (uint32_t p : s.Canvas()) {
    ASSERT_EQ(p & 0xFF, (p >> 8) & 0xFF);
    ASSERT_EQ(p & 0xFF, 190u);  // the normal opacity, no border, no portrait mask
  }
}

}  // namespace
}  // namespace wyl

namespace wyl {
namespace {

TEST(DocProcesses, ATinyCanvasWithEveryFrameMaskStillRevealsSafely) {
  SlotDoc s(6, 4);
  s.settings.m_bBorder = 1;
  s.doc->PaintRun().RunSegmentationBrushProcess(0, 3, "P", 1, 0, s.rng, nullptr, 128, 190, 220, 20, 20, 1, 6, 100.0f, 0, 120, 1,
                                     nullptr);
  EXPECT_EQ(s.doc->PaintRun().SimplifyRunning(), 0);
  for (int slot : {2201, 2202, 2203}) EXPECT_TRUE(s.doc->Canvas().IsImageSlotEmpty(slot));
}

}  // namespace
}  // namespace wyl

namespace wyl {
namespace {

int ChangedPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int32_t w, int32_t x0, int32_t x1) {
  int n = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const int32_t x = static_cast<int32_t>(i % w);
    n += x >= x0 && x < x1 && a[i] != b[i];
  }
  return n;
}

TEST(DocProcesses, MaskRougheningTearsEdgesOnlyAndScalesWithTheFittedInput) {
  constexpr int32_t W = 192, H = 128;
  std::vector<uint8_t> step(static_cast<size_t>(W) * H);
  for (size_t i = 0; i < step.size(); ++i) step[i] = (i % W) < W / 2 ? 0 : 255;
  CWYLDoc doc;
  ASSERT_EQ(doc.InputImage().Create(96, 64, 24), 0u);  // the mask is at twice the fitted input
  // A flat mask has nothing to tear.
  std::vector<uint8_t> flat(step.size(), 200);
  doc.PaintRun().WarpMaskWithTurbulence(flat.data(), W, H, 250);
  EXPECT_TRUE(std::all_of(flat.begin(), flat.end(), [](uint8_t v) { return v == 200; }));
  // The edge moves by at most 150 / 255 x 16 x 2 pixels; far from it nothing changes.
  std::vector<uint8_t> warped = step;
  doc.PaintRun().WarpMaskWithTurbulence(warped.data(), W, H, 150);
  EXPECT_GT(ChangedPixels(step, warped, W, W / 2 - 20, W / 2 + 20), H / 4);
  EXPECT_EQ(ChangedPixels(step, warped, W, 0, W / 2 - 20) + ChangedPixels(step, warped, W, W / 2 + 20, W), 0);
  // Against a fitted input as wide as the mask the same amount tears less.
  ASSERT_EQ(doc.InputImage().Create(W, H, 24), 0u);
  std::vector<uint8_t> lessWarped = step;
  doc.PaintRun().WarpMaskWithTurbulence(lessWarped.data(), W, H, 150);
  EXPECT_LT(ChangedPixels(step, lessWarped, W, 0, W), ChangedPixels(step, warped, W, 0, W));
  // A cube cross keeps its masks as they are.
  doc.Panes().SetCubeCross(1);
  std::vector<uint8_t> cube = step;
  doc.PaintRun().WarpMaskWithTurbulence(cube.data(), W, H, 250);
  EXPECT_EQ(cube, step);
}

TEST(DocProcesses, TheRevealsSoftBorderIsTornNotRuled) {
  // Control+Shift shows the reveal's opacity: along the top border the soft
  // border's fade must vary, where a ruled frame would give one value.
  SlotDoc s;
  s.doc->PaintRun().SetModifierKeys(3);
  s.doc->PaintRun().RunSegmentationBrushProcess(0, 2, "P", 0, 0, s.rng, nullptr, 128, 190, 220, 20, 20, 0, 6, 100.0f, 0, 150, 0,
                                     nullptr);
  const auto c = s.Canvas();
  const int32_t w = s.doc->Canvas().GetImageSlot(1110)->width;
  std::set<uint32_t> values;
  for (int32_t x = w / 4; x < 3 * w / 4; ++x) values.insert(c[static_cast<size_t>(14) * w + x] & 0xFF);
  EXPECT_GT(values.size(), 3u);
}

TEST(DocProcesses, TheDryRevealHandsTheDetailCyclesTheirFieldAndThePanesTheirThumbnails) {
  {
    // The Follow pane's drawn fields: the detail one steers the cycles to come.
    SlotDoc s;
    s.doc->Panes().SetCustomBrushFollow(1);
    s.doc->ResetFlowFields(0, 0);
    s.doc->ResetFlowFields(1, 32);
    s.doc->PaintRun().RunSegmentationBrushProcess(0, 2, "P", 0, 0, s.rng, nullptr, 128, 190, 220, 20, 20, 0, 6, 100.0f, 0, 0, 0,
                                       nullptr);
    const CBrushFlowField& f = s.doc->Canvas().FeatureField();
    ASSERT_TRUE(f.HasAngleMap());
    EXPECT_EQ(f.GetWidth(), s.doc->Panes().FollowFlowDetail().GetWidth());
    const uint8_t* a = f.GetAngleMap();
    EXPECT_TRUE(std::all_of(a, a + static_cast<size_t>(f.GetWidth()) * f.GetHeight(), [](uint8_t v) { return v == 32; }));
    // The layer thumbnails of the underpaint and of the dry reveal, in 50 x 30.
    for (const CISImageEx* t : {&s.doc->PaintRun().UnderpaintThumbnail(), &s.doc->PaintRun().DryRevealThumbnail()}) {
      ASSERT_TRUE(t->HasImage());
      EXPECT_LE(t->m_nWidth, 50u);
      EXPECT_EQ(t->m_nHeight, 30u);
    }
  }
  {
    // Without drawn fields the template's detail-cycle threshold takes over.
    SlotDoc s;
    s.doc->m_brushEngine.m_bTensorUse = 1;
    s.doc->m_brushEngine.m_bDetailCycleOverride = 1;
    s.doc->m_brushEngine.m_nDCThreshold = 77;
    s.doc->m_brushEngine.m_nDCThresholdAngle = 90;
    s.doc->PaintRun().RunSegmentationBrushProcess(0, 2, "P", 0, 0, s.rng, nullptr, 128, 190, 220, 20, 20, 0, 6, 100.0f, 0, 0, 0,
                                       nullptr);
    EXPECT_EQ(s.doc->Canvas().FeatureField().m_nThreshold, 77);
    EXPECT_NEAR(s.doc->Canvas().FeatureField().m_fDefaultAngle, 1.5708f, 1e-4f);  // 90 degrees in radians
  }
}

}  // namespace
}  // namespace wyl
