// The steps of the stroke cycles besides the strokes: the detail-field
// taper, the full-size masks, the size graph, and on real photos the mask
// and wetness reaching the paint layer, the labels of the size box, the
// softened underpaint, the dry reveal with its pause and its skip, the video frames at
// the refreshes and mouse-assisted painting while paused.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "tests/document/run_fixture.h"
#include "tests/support/doc_host.h"
#include "tests/document/doc_test_access.h"

namespace wyl {
namespace {

TEST(DocCycleSteps, TaperByTheDetailField) {
  CWYLDoc doc;
  doc.m_nDetailFieldThresh = 100;
  DocTestAccess::DetailFieldMap(doc).assign(4, 0);
  DocTestAccess::DetailFieldW(doc) = 4;
  DocTestAccess::DetailFieldH(doc) = 1;
  struct Case {
    uint8_t field;
    int32_t expected;
  };
  // e + 31 keeps, e - 31 drops, e gives half, between them a smooth step.
  const Case cases[] = {{131, 200}, {255, 200}, {69, 0}, {0, 0}, {100, 100}, {115, 168}};
  for (const Case& c : cases) {
    DocTestAccess::DetailFieldMap(doc)[1] = c.field;
    DocTestAccess::DetailCycle(doc.PaintRun()) = 0;
    EXPECT_EQ(doc.PaintRun().TaperByValueMask(1, 0, 200), 200) << "outside the detail phase";
    DocTestAccess::DetailCycle(doc.PaintRun()) = 1;
    EXPECT_NEAR(doc.PaintRun().TaperByValueMask(1, 0, 200), c.expected, 1) << int(c.field);
  }
}

TEST(DocCycleSteps, MaskScaledToTheFullCanvas) {
  CWYLDoc doc;
  DocTestAccess::WorkWidth(doc) = 3;
  DocTestAccess::WorkHeight(doc) = 2;
  const uint8_t flat[6] = {90, 90, 90, 90, 90, 90};
  const std::vector<uint8_t> full = doc.PaintRun().ResampleMaskToFull(flat, 3, 2);
  ASSERT_EQ(full.size(), 24u);
  for (uint8_t b : full) EXPECT_EQ(b, 90);
  // Left column black, right column white: the left edge stays black.
  const uint8_t split[6] = {0, 128, 255, 0, 128, 255};
  const std::vector<uint8_t> s = doc.PaintRun().ResampleMaskToFull(split, 3, 2);
  EXPECT_EQ(s[0], 0);
  EXPECT_EQ(s[5], 255);
  EXPECT_TRUE(doc.PaintRun().ResampleMaskToFull(nullptr, 3, 2).empty());
  EXPECT_TRUE(doc.PaintRun().ResampleMaskToFull(flat, 0, 2).empty());
}

TEST(DocCycleSteps, SizeGraphPositions) {
  PainterSettings a;
  CWYLDoc doc;
  doc.SetPainterSettings(&a);
  a.m_bSizeGraph = 1;
  for (int i = 0; i < 256; ++i) a.m_pSizeGraph[i] = static_cast<uint8_t>(i);
  a.m_nResolution = 0;
  struct Case {
    int tied;
    int64_t T, E;
    int index;  // graph entry read
  };
  // Untied: the graph spans 10000 strokes. Tied: the underpaint end sits at
  // the middle and the detail part spans 2 x 2500 strokes at Resolution 0.
  const Case cases[] = {{0, 0, 0, 0},        {0, 5000, 0, 127},   {0, 20000, 0, 255}, {1, 500, 1000, 63},
                        {1, 1000, 1000, 127}, {1, 3500, 1000, 191}, {1, 9000, 1000, 255}};
  for (const Case& c : cases) {
    a.m_bSizeGraphTied = c.tied;
    a.m_nMaxZoom = 1;  // anything else: the call reports a change
    a.m_nMinZoom = 1;
    EXPECT_TRUE(doc.PaintRun().ApplySizeGraph(c.T, 1, c.E, 1000, 250));
    EXPECT_EQ(a.m_nMaxZoom, static_cast<int32_t>((c.index * 0.50279329 + 10.1) / 100 * 1000)) << c.T;
    if (c.tied) {
      EXPECT_EQ(a.m_nMinZoom, static_cast<int32_t>(a.m_nMaxZoom * 0.25));
    }
  }
  a.m_bSizeGraph = 0;
  EXPECT_FALSE(doc.PaintRun().ApplySizeGraph(100, 1, 10, 1000, 250));
}

// A reporter that passes every message on and lets a test look at the
// document on the worker, inside the synchronous message.
struct Probe : DocumentHost {
  explicit Probe(test::WorkerRecorder& n) : next(n) {}
  void OnWorkerMessage(int code, int value, const std::string& text) override {
    next.OnWorkerMessage(code, value, text);
    if (look) look(code);
  }
  test::WorkerRecorder& next;
  std::function<void(int code)> look;
};

double MeanDifference(const CISImageEx& a, const CISImageEx& b, bool leftHalf) {
  double sum = 0;
  size_t n = 0;
  const uint32_t w = std::min(a.m_nWidth, b.m_nWidth), h = std::min(a.m_nHeight, b.m_nHeight);
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = leftHalf ? 0 : w / 2; x < (leftHalf ? w / 2 : w); ++x)
      for (int c = 0; c < 3; ++c, ++n)
        sum += std::abs(int(a.GetPixels()[y * a.GetRowBytes() + 3 * x + c]) -
                        int(b.GetPixels()[y * b.GetRowBytes() + 3 * x + c]));
  return n ? sum / n : 0;
}

// The mask the paint-layer renderers receive: where it is 0 the painting
// keeps the canvas, where it is 255 the strokes land.
TEST(DocCycleStepsRun, CombinedMaskHoldsThePaintBack) {
  test::RunDoc r;
  r.settings.m_nNumStrokes = 300;
  r.settings.m_nDetails = 1;  // underpaint all the way: the mask stays
  ASSERT_TRUE(r.Load("coffee.png"));
  CWYLDoc* doc = r.doc.get();
  uint32_t canvas = 0;
  test::HostOf(*doc).onRunStage = [doc, &canvas](int stage) {
    if (stage != CWYLDoc::kStageUnderpaint) return;
    const int32_t W = doc->Canvas().WorkWidth(), H = doc->Canvas().WorkHeight();
    doc->PaintRun().RunCombinedMask().assign(static_cast<size_t>(4) * W * H, 255);
    for (int32_t y = 0; y < 2 * H; ++y)
      std::fill_n(doc->PaintRun().RunCombinedMask().begin() + static_cast<size_t>(y) * 2 * W, W, uint8_t{0});
    // The run's own detail mask, which takes over at the end of the
    // underpaint, holds back the same half.
    doc->PaintRun().RunDetailMask().assign(static_cast<size_t>(W) * H, 255);
    for (int32_t y = 0; y < H; ++y)
      std::fill_n(doc->PaintRun().RunDetailMask().begin() + static_cast<size_t>(y) * W, W / 2, uint8_t{0});
    canvas = doc->Canvas().GetImageSlot(1110)->pixels()[0];
  };
  // On the worker, late in the strokes: how far each half of the full
  // canvas moved from the canvas it started as.
  int64_t changed[2] = {0, 0};
  Probe probe(r.recorder);
  probe.look = [&, doc](int code) {
    if (code != kWorkerRepaint || doc->PaintRun().RunStage() != CWYLDoc::kStageUnderpaint ||
        doc->PaintRun().StrokesLaid() < 200 || doc->Canvas().IsImageSlotEmpty(1110))
      return;
    // The paint layer's stamps may still run behind the worker: wait for them
    // as every other reader of the layer does.
    doc->Canvas().FinishLayerStamps();
    const auto* s = doc->Canvas().GetImageSlot(1110);
    changed[0] = changed[1] = 0;
    for (int32_t y = 0; y < s->height; ++y)
      for (int32_t x = 0; x < s->width; ++x)
        if ((s->pixels()[static_cast<size_t>(y) * s->width + x] & 0xFFFFFF) != (canvas & 0xFFFFFF))
          ++changed[x < s->width / 2 ? 0 : 1];
  };
  test::UseReporter(*doc, probe);
  ASSERT_TRUE(r.PaintToEnd());
  test::UseReporter(*doc, r.recorder);
  EXPECT_GT(changed[1], 1000);
  EXPECT_LT(changed[0] * 20, changed[1]) << "left " << changed[0] << " right " << changed[1];
}

// Without an outline effect the built-in pencil outline draws its lines into
// the picture the detail strokes take their colours from. Strength 4 only
// darkens (strength 5 also brightens everything off the lines by half).
TEST(DocCycleStepsRun, BuiltInOutlineDarkensTheDetailInput) {
  double mean[2] = {0, 0};
  for (int outline = 0; outline < 2; ++outline) {
    test::RunDoc r;
    r.settings.m_nOutline = outline ? 4 : 0;
    ASSERT_TRUE(r.Load("astronaut.png"));
    CWYLDoc* doc = r.doc.get();
    double* m = &mean[outline];
    PainterSettings* a = &r.settings;
    bool effect = false;
    test::HostOf(*doc).onRunStage = [doc, m, a, &effect](int stage) {
      if (stage != CWYLDoc::kStageUnderpaint) return;
      effect = !doc->m_sOutlineVEVEV.empty();
      // The picture of the detail strokes: the detail input when the run
      // keeps one, else the working input.
      const CISImageEx& im = doc->PaintRun().DetailInput().HasImage() ? doc->PaintRun().DetailInput() : doc->PaintRun().RunInput();
      double sum = 0;
      for (uint32_t y = 0; y < im.m_nHeight; ++y)
        for (uint32_t x = 0; x < im.m_nWidth * 3; ++x) sum += im.GetPixels()[y * im.GetRowBytes() + x];
      *m = sum / (3.0 * im.m_nWidth * im.m_nHeight);
      a->m_bIdle = 1;  // the stop request
    };
    ASSERT_TRUE(r.doc->StartPainting());
    ASSERT_TRUE(r.WaitForEnd());
    if (effect) GTEST_SKIP() << "the template names its own outline effect";
  }
  EXPECT_LT(mean[1], mean[0] - 1) << mean[0] << " " << mean[1];
}

// Wetness fades every full-scale stroke along its tip: a wet run paints
// another picture than a dry one from the same seed.
TEST(DocCycleStepsRun, WetnessReachesThePaintLayer) {
  CISImageEx outputs[2];
  for (int wet = 0; wet < 2; ++wet) {
    test::RunDoc r;
    r.settings.m_nNumStrokes = 200;
    r.settings.m_nWetDry = wet ? 7 : 0;
    ASSERT_TRUE(r.Load("chelsea.png"));
    ASSERT_TRUE(r.PaintToEnd());
    outputs[wet].Copy(r.doc->Output());
  }
  ASSERT_TRUE(outputs[0].HasImage() && outputs[1].HasImage());
  EXPECT_GT(MeanDifference(outputs[0], outputs[1], true) + MeanDifference(outputs[0], outputs[1], false), 0.5);
}

// The size box follows the run: its start notice, then the stage labels
// in the order of the phases, each level within 0..5.
TEST(DocCycleStepsRun, SizeBoxLabelsFollowThePhases) {
  test::RunDoc r;
  r.settings.m_nNumStrokes = 400;
  r.settings.m_nDetails = 3;
  ASSERT_TRUE(r.Load("astronaut.png"));
  std::vector<std::pair<int32_t, std::string>> shown;
  test::HostOf(*r.doc).showBrushSize = [&shown](int32_t level, const std::string& label) { shown.emplace_back(level, label); };
  ASSERT_TRUE(r.PaintToEnd());
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown.front().second, "Starting...Be Patient!");
  const int mode = CPaintingRun::MakeCyclePlan(r.doc->PaintRun().Run().cycleType, r.doc->PaintRun().RunBrushCount(), 3, 400).mode;
  bool sawDetail = false;
  for (size_t i = 1; i < shown.size(); ++i) {
    EXPECT_GE(shown[i].first, 0);
    EXPECT_LE(shown[i].first, 5);
    const std::string& t = shown[i].second;
    if (mode == 0) {
      EXPECT_TRUE(t == "Underpainting" || t.rfind("Detail Brush ", 0) == 0) << t;
    } else {
      EXPECT_TRUE(t == "Underpainting" || t == "Medium Detail" || t == "Detail Brushes") << t;
      if (t == "Detail Brushes") sawDetail = true;
      if (sawDetail) {
        EXPECT_NE(t, "Underpainting") << "phases only move forward";
      }
    }
  }
  if (mode != 0) {
    EXPECT_TRUE(sawDetail);
  }
}

// The softened map: the underpaint measures against a blurred input kept
// beside the sharp one, which comes back at the detail entry.
TEST(DocCycleStepsRun, SoftenedUnderpaintAndSharpDetail) {
  test::RunDoc r;
  r.settings.m_nNumStrokes = 300;
  r.settings.m_nDetails = 3;
  ASSERT_TRUE(r.Load("coffee.png"));
  CWYLDoc* doc = r.doc.get();
  int32_t softAtStart = -1, softInDetail = -1;
  bool blurred = false;
  test::HostOf(*doc).onRunStage = [&, doc](int stage) {
    if (stage == CWYLDoc::kStageUnderpaint) doc->m_brushEngine.m_bLowFreqUnderpaint = 1;
    if (stage == CWYLDoc::kStageDetail) softInDetail = doc->PaintRun().SoftenedInput();
  };
  bool underpaint = false;
  Probe probe(r.recorder);
  probe.look = [&, doc](int code) {
    if (code != kWorkerRepaint || softAtStart >= 0 || doc->PaintRun().RunStage() != CWYLDoc::kStageUnderpaint) return;
    softAtStart = doc->PaintRun().SoftenedInput();
    const auto* sharp = doc->Canvas().GetImageSlot(2556);
    const auto* soft = doc->Canvas().GetImageSlot(1100);
    if (!sharp->pixels() || !soft->pixels()) return;
    // A blur lowers the sum of neighbour differences along the rows (by a
    // third at least on the small photo).
    int64_t dSharp = 0, dSoft = 0;
    const size_t n = static_cast<size_t>(soft->width) * soft->height;
    for (size_t i = 1; i < n; ++i) {
      dSharp += std::abs(int((sharp->pixels()[i] >> 8) & 255) - int((sharp->pixels()[i - 1] >> 8) & 255));
      dSoft += std::abs(int((soft->pixels()[i] >> 8) & 255) - int((soft->pixels()[i - 1] >> 8) & 255));
    }
    blurred = dSoft * 3 < dSharp * 2;
  };
  (void)underpaint;
  test::UseReporter(*doc, probe);
  ASSERT_TRUE(r.PaintToEnd());
  const int mode = CPaintingRun::MakeCyclePlan(r.doc->PaintRun().Run().cycleType, r.doc->PaintRun().RunBrushCount(), 3, 300).mode;
  if (mode == 0) GTEST_SKIP() << "the template paints cycles of all brushes";
  EXPECT_EQ(softAtStart, 1);
  EXPECT_TRUE(blurred);
  EXPECT_EQ(softInDetail, 0);
  EXPECT_TRUE(r.doc->Canvas().IsImageSlotEmpty(2556));
}

// The dry reveal at the detail entry: runs when switched on, marks its
// stroke, and with the template's pause it holds the run until Continue.
TEST(DocCycleStepsRun, DryRevealRunsAndPauses) {
  struct Case {
    int32_t on, pause;
  };
  for (const Case c : {Case{0, 0}, Case{1, 0}, Case{1, 1}}) {
    test::RunDoc r;
    r.settings.m_nNumStrokes = 300;
    r.settings.m_nDetails = 3;
    r.settings.m_bDryReveal = c.on;
    ASSERT_TRUE(r.Load("rocket.jpg"));
    CWYLDoc* doc = r.doc.get();
    auto paused = std::make_shared<test::Latch>();
    test::HostOf(*doc).onRunStage = [doc, c](int stage) {
      if (stage == CWYLDoc::kStageUnderpaint) {
        doc->PaintRun().Run().nUseSmudge = 2;
        doc->m_bPauseDryReveal = c.pause;
      }
    };
    ASSERT_TRUE(r.doc->StartPainting());
    if (c.pause) {
      bool held = false;
      for (int i = 0; i < test::kRunWaitSeconds * 100 * test::kSlowFactor && !r.doc->PaintThread().WaitForEnd(0); ++i) {
        if (r.settings.m_bPaused.load() && r.doc->PaintRun().PaintState() == 4) {
          held = true;
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      const int mode = CPaintingRun::MakeCyclePlan(r.doc->PaintRun().Run().cycleType, r.doc->PaintRun().RunBrushCount(), 3, 300).mode;
      if (mode != 0) {
        EXPECT_TRUE(held);
        const int64_t at = r.doc->PaintRun().StrokesLaid();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(r.doc->PaintRun().StrokesLaid(), at) << "paused";
      }
      r.doc->Continue();
    }
    ASSERT_TRUE(r.WaitForEnd());
    const int mode = CPaintingRun::MakeCyclePlan(r.doc->PaintRun().Run().cycleType, r.doc->PaintRun().RunBrushCount(), 3, 300).mode;
    if (mode == 0) GTEST_SKIP() << "no detail entry in cycles of all brushes";
    if (c.on) {
      EXPECT_GT(r.doc->PaintRun().DryRevealStroke(), 0);
    } else {
      EXPECT_EQ(r.doc->PaintRun().DryRevealStroke(), -1);
    }
    EXPECT_TRUE(r.doc->RunError().empty()) << r.doc->RunError();
  }
}

// The view's skip button asks the reveal to lay its layer at full strength
// at once: the reveal still runs (its layer is kept), but shows no step in
// between, and the request does not outlive it.
TEST(DocCycleStepsRun, SkippedDryRevealIsLaidAtOnce) {
  for (const bool skip : {false, true}) {
    test::RunDoc r;
    r.settings.m_nNumStrokes = 300;
    r.settings.m_nDetails = 3;
    r.settings.m_bDryReveal = 1;
    ASSERT_TRUE(r.Load("rocket.jpg"));
    CWYLDoc* doc = r.doc.get();
    test::HostOf(*doc).onRunStage = [doc, skip](int stage) {
      if (stage != CWYLDoc::kStageUnderpaint) return;
      doc->PaintRun().Run().nUseSmudge = 2;
      if (skip) doc->PaintRun().RequestSkipDryReveal();
    };
    std::atomic<int> revealSteps{0};
    Probe probe(r.recorder);
    probe.look = [&, doc](int code) {
      if (code == kWorkerRepaint && doc->PaintRun().PaintState() == 7) ++revealSteps;
    };
    test::UseReporter(*doc, probe);
    ASSERT_TRUE(r.PaintToEnd());
    const int mode = CPaintingRun::MakeCyclePlan(r.doc->PaintRun().Run().cycleType, r.doc->PaintRun().RunBrushCount(), 3, 300).mode;
    if (mode == 0) GTEST_SKIP() << "no detail entry in cycles of all brushes";
    EXPECT_GT(r.doc->PaintRun().DryRevealStroke(), 0) << skip;
    if (skip) {
      EXPECT_EQ(revealSteps.load(), 0);
    } else {
      EXPECT_GT(revealSteps.load(), 1);
    }
    EXPECT_FALSE(r.doc->PaintRun().SkipDryRevealRequested());
    EXPECT_TRUE(r.doc->RunError().empty()) << r.doc->RunError();
  }
}

TEST(DocCycleStepsRun, VideoFramesAtTheRefreshes) {
  test::RunDoc r;
  const auto folder = test::ScratchDir("doc_cycle_video");
  test::HostOf(*r.doc).tempFolder = [folder] { return folder; };
  r.doc->PaintRun().SetAppCaptureVideo(1);
  r.settings.m_nNumStrokes = 300;
  ASSERT_TRUE(r.Load("chelsea.png"));
  ASSERT_TRUE(r.PaintToEnd());
  // The canvas, the final frame and at least one frame from the strokes.
  EXPECT_GE(r.doc->PaintRun().CapturedFrames().size(), 3u);
}

// Mouse-assisted painting while paused: holding the button lays the
// selected brush at the point every turn without counting a stroke; the
// run goes on when the button is released and the pause ends.
TEST(DocCycleStepsRun, MouseToolsPaintWhilePaused) {
  for (int tool : {2, 3}) {
    test::RunDoc r;
    r.settings.m_nNumStrokes = 300;
    ASSERT_TRUE(r.Load("coffee.png"));
    CWYLDoc* doc = r.doc.get();
    auto paused = std::make_shared<test::Latch>();
    test::HostOf(*doc).onRunStage = [doc, paused, tool](int stage) {
      if (stage == CWYLDoc::kStageUnderpaint) {
        // The repaint tool paints the template's canvas colour, here one
        // that differs from the white canvas it starts on.
        if (tool == 2) {
          doc->PaintRun().Run().bBGColor = 1;
          doc->PaintRun().Run().cBGColor = 0x00C02010;
        }
        doc->Pause();
        paused->Set();
      }
    };
    // Read on the worker (the repaint is synchronous): the painting at the
    // mouse point and how many repaints came while the button was held.
    std::atomic<int> heldRepaints{0};
    std::atomic<uint32_t> before{0}, during{0};
    Probe probe(r.recorder);
    probe.look = [&, doc](int code) {
      if (code != kWorkerRepaint || doc->Canvas().IsImageSlotEmpty(1110)) return;
      doc->Canvas().FinishLayerStamps();  // the stamps laid behind the worker land first
      const auto* s = doc->Canvas().GetImageSlot(1110);
      const uint32_t p = s->pixels()[static_cast<size_t>(s->height / 2) * s->width + s->width / 2] & 0xFFFFFF;
      if (doc->PaintRun().ClickPainting()) {
        during = p;
        ++heldRepaints;
      } else {
        before = p;
      }
    };
    test::UseReporter(*doc, probe);
    const test::JoinWorkerAtExit joinWorker(*doc);
    ASSERT_TRUE(doc->StartPainting());
    ASSERT_TRUE(paused->WaitFor(std::chrono::seconds(test::kRunWaitSeconds)));
    ASSERT_TRUE(test::WaitForPauseBanner(*doc));
    const int64_t counted = doc->PaintRun().StrokesLaid();
    doc->Canvas().SetMouseBrushMode(tool);
    doc->Canvas().SetSelectedBrush(0);
    DocTestAccess::RevealStrength(doc->PaintRun()) = 255;
    doc->PaintRun().SetMouseX(0.5);
    doc->PaintRun().SetMouseY(0.5);
    doc->PaintRun().SetClickPainting(1);
    for (int i = 0; i < test::kRunWaitSeconds * 100 * test::kSlowFactor && heldRepaints.load() < 30; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    doc->PaintRun().SetClickPainting(0);
    doc->PaintRun().SetMouseX(0);
    doc->PaintRun().SetMouseY(0);
    EXPECT_GE(heldRepaints.load(), 30) << "tool " << tool;
    EXPECT_EQ(doc->PaintRun().StrokesLaid(), counted) << "strokes at the mouse are not counted";
    EXPECT_NE(before.load(), during.load()) << "the brush was laid at the point";
    doc->Continue();
    ASSERT_TRUE(r.WaitForEnd());
    EXPECT_GT(doc->PaintRun().StrokesLaid(), counted);
    EXPECT_TRUE(doc->RunError().empty()) << doc->RunError();
    test::UseReporter(*doc, r.recorder);
  }
}

}  // namespace
}  // namespace wyl
