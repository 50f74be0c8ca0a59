// The stroke loop's own steps: the repaint tool's colour, the size-graph
// notice, the dry reveal's kept coverage layers and display overlay, the
// loop block of the flashback states, the template change's input rebuild
// and the template's own layer stack in the post-processing.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <memory>

#include "document/wyl_doc.h"
#include "layers/layer_master.h"
#include "tests/document/doc_test_access.h"
#include "tests/document/run_fixture.h"
#include "tests/document/stroke_fixture.h"
#include "tests/support/doc_host.h"
#include "tests/document/doc_status_code.h"

namespace wyl {
namespace {

// The repaint tool paints the template's canvas colour (white without one)
// through the selected brush on the full canvas, and its low byte as grey
// on the working canvas; nothing of the brush's own grey shows.
TEST(DocRunLoop, RepaintToolPaintsTheCanvasColour) {
  struct Case {
    int32_t useCanvasColour;
    uint32_t canvasColour, full, working;
  };
  const Case cases[] = {{1, 0x00204080u, 0x00204080u, 0x00808080u}, {0, 0x00204080u, 0x00FFFFFFu, 0x00FFFFFFu}};
  for (const Case& c : cases) {
    CWYLDoc doc;
    ASSERT_TRUE(doc.Canvas().PrepareStrokeSlots(64, 64));
    test::MakeBrushSheet(doc);
    // A tip of full alpha and white colour: the brightness-weighted alpha
    // reaches 255 in its middle.
    ASSERT_TRUE(doc.Canvas().AllocImageSlot(2, 16, 16));
    test::FillSlot(doc, 2, 0xFFFFFFFFu);
    test::FillSlot(doc, 0, 0x00000000u);
    test::FillSlot(doc, 1110, 0x7F000000u);
    doc.PaintRun().RunErrorMap().assign(64 * 64, 0);
    doc.PaintRun().Run().bBGColor = c.useCanvasColour;
    doc.PaintRun().Run().cBGColor = c.canvasColour;
    DocTestAccess::RevealStrength(doc.PaintRun()) = 255;
    StrokeCandidate cand;
    cand.slot = 2;
    cand.x = cand.y = 32;
    cand.scale = 1;
    CWYLDoc::RunStrokeSettings turn;
    ASSERT_TRUE(doc.PaintRun().LayPointToolStroke(cand, turn, 2));
    const uint32_t full = doc.Canvas().GetImageSlot(1110)->pixels()[64 * 128 + 64];
    const uint32_t work = doc.Canvas().GetImageSlot(0)->pixels()[32 * 64 + 32];
    for (int shift : {0, 8, 16}) {
      EXPECT_NEAR(int((full >> shift) & 255), int((c.full >> shift) & 255), 2) << std::hex << full;
      EXPECT_NEAR(int((work >> shift) & 255), int((c.working >> shift) & 255), 2) << std::hex << work;
    }
    EXPECT_EQ(full >> 24, 0u) << "repainted paint has no thickness";
  }
}


int CountNonZero(const std::vector<uint8_t>& v) {
  return static_cast<int>(std::count_if(v.begin(), v.end(), [](uint8_t b) { return b != 0; }));
}

// 300 strokes with the underpaint ending at two thirds and the dry reveal on.
void WithDryReveal(test::RunDoc& r) {
  r.settings.m_nNumStrokes = 300;
  r.settings.m_nDetails = 3;
  r.settings.m_bDryReveal = 1;
}

bool CyclesOfAllBrushes(const CWYLDoc& d, int32_t details, int32_t strokes) {
  return CPaintingRun::MakeCyclePlan(d.PaintRun().Run().cycleType, d.PaintRun().RunBrushCount(), details, strokes).mode == 0;
}

// The dry reveal moves the underpaint's coverage into the underpaint layer
// and the live layer starts again for the detail strokes; the canvas
// overlay comes to the working size for the display, and the finish keeps
// the overlay with the layers.
TEST(DocRunLoopRun, DryRevealKeepsTheUnderpaintCoverage) {
  test::RunDoc r;
  WithDryReveal(r);
  ASSERT_TRUE(r.Load("rocket.jpg"));
  CWYLDoc* doc = r.doc.get();
  int liveAtDetail = -1, underAtDetail = -1, kept = -1;
  uint32_t overlayW = 0, overlayH = 0;
  test::HostOf(*doc).onRunStage = [&, doc](int stage) {
    const size_t full = static_cast<size_t>(4) * doc->Canvas().WorkWidth() * doc->Canvas().WorkHeight();
    if (stage == CWYLDoc::kStageUnderpaint) {
      doc->PaintRun().Run().nUseSmudge = 2;
      doc->m_bPauseDryReveal = 0;
      ASSERT_EQ(doc->Canvas().TransparencyMap().size(), full) << "the live layer exists while the strokes go";
      ASSERT_EQ(DocTestAccess::CanvasOverlay(doc->PaintRun()).Create(2 * doc->Canvas().WorkWidth(), 2 * doc->Canvas().WorkHeight(), 24), 0u);
    }
    if (stage == CWYLDoc::kStageDetail && liveAtDetail < 0) {
      liveAtDetail = CountNonZero(doc->Canvas().TransparencyMap());
      underAtDetail = CountNonZero(doc->PaintRun().UnderpaintLayer32());
      kept = doc->PaintRun().TransparencyLayersKept();
      overlayW = doc->PaintRun().CanvasOverlayWork().m_nWidth;
      overlayH = doc->PaintRun().CanvasOverlayWork().m_nHeight;
    }
  };
  ASSERT_TRUE(r.PaintToEnd());
  if (CyclesOfAllBrushes(*doc, 3, 300)) GTEST_SKIP() << "no detail entry in cycles of all brushes";
  ASSERT_GT(doc->PaintRun().DryRevealStroke(), 0);
  EXPECT_EQ(kept, 1);
  EXPECT_GT(underAtDetail, 1000) << "the underpaint strokes covered the canvas";
  // The dry reveal itself paints through the image brushes, which only
  // lower the live layer: it starts the detail strokes empty.
  EXPECT_EQ(liveAtDetail, 0);
  EXPECT_EQ(overlayW, static_cast<uint32_t>(doc->Canvas().WorkWidth()));
  EXPECT_EQ(overlayH, static_cast<uint32_t>(doc->Canvas().WorkHeight()));
  // At the finish the detail strokes' coverage is in the live layer and
  // the underpaint's stays where the dry reveal put it.
  EXPECT_EQ(doc->PaintRun().TransparencyLayersKept(), 1);
  EXPECT_GT(CountNonZero(doc->Canvas().TransparencyMap()), 0);
  EXPECT_EQ(CountNonZero(doc->PaintRun().UnderpaintLayer32()), underAtDetail);
  CISImageEx over;
  EXPECT_EQ(over.LoadTempImage("wyltempover.tmp"), 1u);
  EXPECT_TRUE(doc->RunError().empty()) << doc->RunError();
}

// Without a dry reveal the finish moves the coverage of every stroke into
// the underpaint layer; with the layers switched off none are kept.
TEST(DocRunLoopRun, FinishKeepsTheCoverageWithoutDryReveal) {
  for (int keep : {1, 0}) {
    test::RunDoc r;
    r.settings.m_nNumStrokes = 150;
    r.settings.m_bDryReveal = 0;
    r.doc->PaintRun().SetKeepTransparencyLayers(keep);
    ASSERT_TRUE(r.Load("chelsea.png"));
    ASSERT_TRUE(r.PaintToEnd());
    CWYLDoc& d = *r.doc;
    EXPECT_EQ(d.PaintRun().TransparencyLayersKept(), keep);
    if (keep) {
      EXPECT_GT(CountNonZero(d.PaintRun().UnderpaintLayer32()), 1000);
      EXPECT_EQ(CountNonZero(d.Canvas().TransparencyMap()), 0);
    } else {
      EXPECT_TRUE(d.PaintRun().UnderpaintLayer32().empty());
      EXPECT_TRUE(d.Canvas().TransparencyMap().empty());
    }
  }
}

// The loop block of a state: read from the file as it is written.
struct LoopBlockOnDisk {
  int32_t pending = -1, stage = -1;
};
LoopBlockOnDisk ReadLoopBlock(const std::filesystem::path& file) {
  LoopBlockOnDisk b;
  std::ifstream in(file, std::ios::binary);
  int32_t v[7] = {};
  if (!in.read(reinterpret_cast<char*>(v), sizeof v)) return b;
  b.pending = v[4];
  b.stage = v[6];
  return b;
}

// A state written in the underpaint keeps the dry reveal pending; restoring
// it after the dry reveal ran takes the run back into the underpaint, and
// the detail entry comes again with the dry reveal.
TEST(DocRunLoopRun, RestoredStateResumesBeforeTheDryReveal) {
  test::RunDoc r;
  WithDryReveal(r);
  ASSERT_TRUE(r.Load("coffee.png"));
  CWYLDoc& d = *r.doc;
  const std::filesystem::path temp = test::ScratchDir("run_loop_flb");
  test::HostOf(d).tempFolder = [&] { return temp; };
  d.Flashback().SetFlashback(1);
  d.Flashback().SetFlashbackLossless(1);
  d.Flashback().SetFlashbackInterval(10);
  d.Flashback().SetFlashbackMax(60);
  std::vector<std::pair<int, LoopBlockOnDisk>> written;  // (stage when written, block)
  test::HostOf(d).flashbackWritten = [&](int index) {
    written.emplace_back(d.PaintRun().RunStage(), ReadLoopBlock(d.Flashback().FlashbackFileName(index)));
  };
  int underpaintIndex = -1;
  std::vector<int64_t> revealAtEntry;
  test::HostOf(d).onRunStage = [&](int stage) {
    if (stage == CWYLDoc::kStageUnderpaint) {
      d.PaintRun().Run().nUseSmudge = 2;
      d.m_bPauseDryReveal = 0;
    }
    if (stage != CWYLDoc::kStageDetail) return;
    revealAtEntry.push_back(d.PaintRun().DryRevealStroke());
    // The first detail entry asks for a state of the underpaint back.
    if (revealAtEntry.size() == 1 && underpaintIndex < 0) {
      underpaintIndex = 2;
      d.Flashback().RequestFlashbackRestore(underpaintIndex);
    }
  };
  std::atomic<int> restored{-1};
  std::atomic<int> stageAfterRestore{-1};
  test::HostOf(d).flashbackRestored = [&](int index) {
    restored = index;
    stageAfterRestore = d.PaintRun().RunStage();
  };
  ASSERT_TRUE(r.PaintToEnd());
  if (CyclesOfAllBrushes(d, 3, 300)) GTEST_SKIP() << "no detail entry in cycles of all brushes";
  ASSERT_FALSE(written.empty());
  bool sawUnder = false, sawDetail = false;
  for (const auto& [stage, block] : written) {
    if (stage == CWYLDoc::kStageUnderpaint) {
      sawUnder = true;
      EXPECT_EQ(block.pending, 1) << "before the dry reveal";
      EXPECT_EQ(block.stage, 1);
    } else if (stage == CWYLDoc::kStageDetail) {
      sawDetail = true;
      EXPECT_EQ(block.pending, 0) << "after the dry reveal";
      EXPECT_EQ(block.stage, 4);
    }
  }
  EXPECT_TRUE(sawUnder);
  EXPECT_TRUE(sawDetail);
  ASSERT_EQ(restored.load(), underpaintIndex);
  EXPECT_EQ(stageAfterRestore.load(), CWYLDoc::kStageUnderpaint);
  // Two detail entries, each with its own dry reveal.
  ASSERT_EQ(revealAtEntry.size(), 2u);
  EXPECT_GT(revealAtEntry[0], 0);
  EXPECT_GT(revealAtEntry[1], 0);
  EXPECT_EQ(d.PaintRun().StrokesLaid(), test::PlannedTurns(d, 3, 300));
  EXPECT_TRUE(d.RunError().empty()) << d.RunError();
}

// A size graph that changes the brush sizes tells the painter pane through
// its own notice; the painter-values code 3 keeps to the run's start and end.
TEST(DocRunLoopRun, SizeGraphChangesGoToThePainterSizes) {
  size_t codeThree[2] = {0, 0};
  int notices[2] = {0, 0};
  for (int graph = 0; graph < 2; ++graph) {
    test::RunDoc r;
    r.settings.m_nNumStrokes = 200;
    r.settings.m_bSizeGraph = graph;
    r.settings.m_bSizeGraphTied = 0;
    for (int i = 0; i < 256; ++i) r.settings.m_pSizeGraph[i] = static_cast<uint8_t>(255 - i);
    ASSERT_TRUE(r.Load("chelsea.png"));
    int* n = &notices[graph];
    test::HostOf(*r.doc).refreshPainterSizes = [n] { ++*n; };
    ASSERT_TRUE(r.PaintToEnd());
    const std::vector<int> codes = r.recorder.Codes();
    codeThree[graph] = static_cast<size_t>(std::count(codes.begin(), codes.end(), kWorkerPainterValues));
  }
  EXPECT_EQ(notices[0], 0);
  EXPECT_GT(notices[1], 0);
  EXPECT_EQ(codeThree[1], codeThree[0]);
}

double MeanLevel(const CISImageEx& im) {
  double sum = 0;
  for (uint32_t y = 0; y < im.m_nHeight; ++y)
    for (uint32_t x = 0; x < im.m_nWidth * 3; ++x) sum += im.GetPixels()[y * im.GetRowBytes() + x];
  return sum / (3.0 * im.m_nWidth * im.m_nHeight);
}

// A changed Faithful/Impress value while paused makes the working input
// again with the run's outline drawn into the detail input by the built-in
// pencil outline (whatever the cycle type); the brushes stay, and a run
// with flashback states keeps the new input for a restore.
TEST(DocRunLoop, TemplateChangeRebuildsTheInputWithTheOutline) {
  for (int outline : {4, 0}) {
    test::RunDoc r;
    ASSERT_TRUE(r.Load("astronaut.png"));
    CWYLDoc& d = *r.doc;
    const std::filesystem::path temp = test::ScratchDir(outline ? "run_loop_change4" : "run_loop_change0");
    test::HostOf(d).tempFolder = [&] { return temp; };
    ASSERT_TRUE(d.Canvas().PrepareStrokeSlots(160, 120));
    ASSERT_TRUE(d.Canvas().AllocImageSlot(2, 8, 8));
    test::FillSlot(d, 2, 0xFF102030u);
    DocTestAccess::RunTemplatePath(d.PaintRun()) = r.settings.m_sTemplatePath;
    DocTestAccess::RunPaletteIndex(d.PaintRun()) = r.settings.m_nPaletteIndex;
    d.PaintRun().SetBrushHue(r.settings.m_nBrushHue);
    DocTestAccess::RunImpression(d.PaintRun()) = r.settings.m_sImpression;
    DocTestAccess::RunSureal(d.PaintRun()) = r.settings.m_nSureal;
    DocTestAccess::RunDynamic(d.PaintRun()) = 10;
    r.settings.m_nDynamic = 128;
    r.settings.m_nOutline = outline;
    d.PaintRun().Run().cycleType = 0;
    d.m_sOutlineVEVEV.clear();
    d.Flashback().SetFlashback(1);
    DocTestAccess::DetailInput(d.PaintRun()).Free();
    ASSERT_TRUE(d.PaintRun().ChangeTemplateWhilePainting());
    EXPECT_EQ(d.PaintRun().RunDynamic(), 128);
    EXPECT_EQ(d.PaintRun().TemplateChangeLabel(), "+" + r.settings.m_sTemplatePath.stem().string());
    EXPECT_EQ(d.Canvas().GetImageSlot(2)->pixels()[0], 0xFF102030u) << "the brushes stay";
    ASSERT_EQ(d.PaintRun().RunInput().m_nWidth, 160u);
    const uint32_t* in = d.Canvas().GetImageSlot(1100)->pixels();
    const uint8_t* rgb = d.PaintRun().RunInput().GetPixels();
    EXPECT_EQ(in[0], (uint32_t{rgb[0]} << 16) | (uint32_t{rgb[1]} << 8) | rgb[2]) << "slot 1100 holds the new input";
    EXPECT_TRUE(std::filesystem::exists(temp / "wyl_temp_in.flb"));
    if (outline) {
      ASSERT_TRUE(d.PaintRun().DetailInput().HasImage());
      EXPECT_EQ(d.PaintRun().DetailInput().m_nWidth, 160u);
      EXPECT_LT(MeanLevel(d.PaintRun().DetailInput()), MeanLevel(d.PaintRun().RunInput()) - 1) << "the pencil lines darken";
      EXPECT_TRUE(std::filesystem::exists(temp / "wyl_temp_in2.flb"));
    } else {
      EXPECT_FALSE(d.PaintRun().DetailInput().HasImage());
    }
    d.Flashback().DeleteRunTempFiles();
  }
}

// The template's own layer stack ("_CUSTOM_") is its layer companion: the
// finish loads it into the run's stack without any pane and composes the
// output through it (an inverting layer here).
TEST(DocRunLoopRun, TemplateLayerCompanionJoinsTheOutput) {
  test::RunDoc r;
  // A private copy of the template with its companions, so that the stock
  // folder stays untouched.
  const std::filesystem::path stock = r.settings.m_sTemplatePath;
  const std::filesystem::path folder = test::ScratchDir("run_loop_companion");
  const std::string stem = stock.stem().string();
  for (const auto& e : std::filesystem::directory_iterator(stock.parent_path()))
    if (e.is_regular_file() && e.path().filename().string().rfind(stem + ".", 0) == 0)
      std::filesystem::copy_file(e.path(), folder / e.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
  const std::filesystem::path copy = folder / stock.filename();
  std::string error;
  ASSERT_TRUE(StatusCode(r.doc->SelectTemplateForRun(copy, 0), &error)) << error;
  CLayerMaster layers;
  layers.ResetToDefault();
  layers.AddLayer(10);  // invert
  ASSERT_TRUE(layers.SavePreset(folder / (stem + ".000.lyr"), &error)) << error;
  r.settings.m_nNumStrokes = 150;
  ASSERT_TRUE(r.Load("rocket.jpg"));
  CWYLDoc& d = *r.doc;
  test::HostOf(d).onRunStage = [&d](int stage) {
    if (stage != CWYLDoc::kStageUnderpaint) return;
    d.m_bApplyLayer = 1;
    d.m_sLayerPreset = "_CUSTOM_";
  };
  ASSERT_TRUE(r.PaintToEnd());
  EXPECT_TRUE(r.recorder.Messages().empty());
  EXPECT_EQ(d.PaintRun().RunLayerCompanion(), folder / (stem + ".000.lyr"));
  ASSERT_EQ(d.m_bAppliedLayers, 1);
  ASSERT_TRUE(d.Composer().UnprocessedOutput().HasImage());
  const uint8_t* a = d.Output().GetPixels();
  const uint8_t* b = d.Composer().UnprocessedOutput().GetPixels();
  for (size_t i = 0; i < 3000; i += 7) ASSERT_NEAR(a[i], 255 - b[i], 1) << i;
}

}  // namespace
}  // namespace wyl
