// The pause side of a run: saves while paused (quick save and dialog), the
// quick-save base name, the double-size save, the stop points' beep and
// pause notice, the loop's status lines and the 100 % view.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cctype>
#include <fstream>

#include "tests/document/run_fixture.h"
#include "tests/support/doc_host.h"
#include "tests/document/doc_status_code.h"
#include "tests/document/doc_test_access.h"

namespace wyl {
namespace {

// The recorder of message 2049 that also keeps the main frame's other notices.
struct NoticeRecorder : test::WorkerRecorder {
  void OnBeep(unsigned type) override {
    std::lock_guard<std::mutex> l(lock);
    beeps.push_back(type);
  }
  void OnNotifyPause(int paused) override {
    std::lock_guard<std::mutex> l(lock);
    pauses.push_back(paused);
  }
  void OnQuickSaveName(const std::string& name) override {
    std::lock_guard<std::mutex> l(lock);
    names.push_back(name);
  }
  int Count(int code) {
    std::lock_guard<std::mutex> l(lock);
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.code == code; }));
  }
  std::vector<unsigned> beeps;
  std::vector<int> pauses;
  std::vector<std::string> names;
};

// A run of coffee.png paused as its underpaint begins; the worker holds with
// the pause banner up.
struct PausedRun {
  PausedRun() {
    test::UseReporter(*r.doc, notices);
    r.settings.m_nNumStrokes = 200;
    r.settings.m_nQuality = 1;
  }
  void StartPaused() {
    ASSERT_TRUE(r.Load("coffee.png"));
    ASSERT_TRUE(test::StartPausedAtUnderpaint(r));
  }
  // Waits until the worker has served the request (it clears the flag after the save).
  void WaitServed() {
    for (int i = 0; i < test::kRunWaitSeconds * 100 * test::kSlowFactor && r.doc->PaintRun().SaveWhilePausedRequest(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(r.doc->PaintRun().SaveWhilePausedRequest(), 0);
  }
  // Read only while the worker holds: it lands the stamps laid behind it
  // before it raises the pause banner, and a paused save puts back what it
  // changed before it clears its request.
  std::vector<uint32_t> Canvas() {
    const CWYLDoc::ImageSlot* s = r.doc->Canvas().GetImageSlot(1110);
    return {s->pixels(), s->pixels() + static_cast<size_t>(s->width) * s->height};
  }
  test::RunDoc r;
  NoticeRecorder notices;
  // The worker reports to `notices`, which goes before `r`.
  ~PausedRun() { test::StopAndJoin(*r.doc); }
};

// The saved picture against the full canvas with `darken` taken off each channel.
void ExpectCanvasPicture(const std::filesystem::path& file, const CWYLDoc::ImageSlot& s,
                         const std::vector<uint32_t>& canvas, int darken) {
  CISImageEx saved;
  ASSERT_EQ(saved.LoadFile(file), 0u) << file;
  ASSERT_EQ(static_cast<int32_t>(saved.m_nWidth), s.width);
  ASSERT_EQ(static_cast<int32_t>(saved.m_nHeight), s.height);
  int wrong = 0;
  for (int32_t y = 0; y < s.height; ++y)
    for (int32_t x = 0; x < s.width; ++x) {
      const uint8_t* p = saved.GetPixels() + static_cast<size_t>(y) * saved.GetRowBytes() + 3 * x;
      const uint32_t c = canvas[static_cast<size_t>(y) * s.width + x];
      const int expect[3] = {std::max(0, int((c >> 16) & 0xFF) - darken), std::max(0, int((c >> 8) & 0xFF) - darken),
                             std::max(0, int(c & 0xFF) - darken)};
      for (int k = 0; k < 3; ++k) wrong += p[k] != expect[k];
    }
  EXPECT_EQ(wrong, 0);
}

TEST(DocPausedSave, SavesTheFullCanvasAndGoesOnFromTheSameStroke) {
  PausedRun p;
  p.StartPaused();
  CWYLDoc* doc = p.r.doc.get();
  const std::filesystem::path dir = test::ScratchDir("paused_save");
  const int64_t held = doc->PaintRun().StrokesLaid();
  const std::vector<uint32_t> before = p.Canvas();
  const CWYLDoc::ImageSlot& slot = *doc->Canvas().GetImageSlot(1110);
  EXPECT_EQ(slot.width, 2 * doc->Canvas().WorkWidth());

  // The quick save: no dialog, the plain canvas leaves the colours as they are.
  const std::filesystem::path quick = dir / "quick_001.png";
  ASSERT_TRUE(doc->QuickSave(quick));
  p.WaitServed();
  ExpectCanvasPicture(quick, slot, before, 0);
  EXPECT_EQ(p.notices.Count(kWorkerQuickSaveName), 1);

  // A canvas texture goes onto the saved picture only; the canvas is restored.
  CISImageEx weave;
  ASSERT_EQ(weave.Create(7, 5, 24), 0u);
  std::memset(weave.GetPixels(), 205, static_cast<size_t>(weave.GetRowBytes()) * 5);
  const CISImageEx* texture = doc->PaintRun().CanvasTexture();
  const int32_t level = doc->PaintRun().CanvasLevel(), strength = doc->PaintRun().CanvasStrength();
  DocTestAccess::CanvasTexture(doc->PaintRun()) = &weave;
  DocTestAccess::CanvasLevel(doc->PaintRun()) = 255;
  DocTestAccess::CanvasStrength(doc->PaintRun()) = 100;
  // "Save (Paused)...": the dialog proposes the stroke count, twice the same.
  std::vector<CWYLDoc::SaveDialogRequest> asked;
  test::HostOf(*doc).saveDialog = [&](const CWYLDoc::SaveDialogRequest& q, std::filesystem::path& chosen) {
    asked.push_back(q);
    chosen = dir / ("dialog" + std::to_string(asked.size()) + ".png");
    return true;
  };
  for (int i = 0; i < 2; ++i) {
    doc->OnSavePaused();
    p.WaitServed();
  }
  DocTestAccess::CanvasTexture(doc->PaintRun()) = texture;
  DocTestAccess::CanvasLevel(doc->PaintRun()) = level;
  DocTestAccess::CanvasStrength(doc->PaintRun()) = strength;
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].title, "Save image (Paused)");
  const std::string proposed = "coffee_Stroke" + std::to_string(doc->PaintRun().TotalStrokes() - 1) + "_";
  EXPECT_EQ(asked[0].proposedName.rfind(proposed, 0), 0u) << asked[0].proposedName;
  EXPECT_EQ(asked[1].proposedName, asked[0].proposedName);
  ExpectCanvasPicture(dir / "dialog2.png", slot, before, 50);
  EXPECT_EQ(p.Canvas(), before);
  EXPECT_EQ(p.notices.Count(kWorkerQuickSaveName), 3);
  EXPECT_EQ(doc->PaintRun().StrokesLaid(), held);

  doc->Continue();
  ASSERT_TRUE(p.r.WaitForEnd());
  EXPECT_EQ(doc->PaintRun().StrokesLaid(), test::PlannedTurns(*doc, doc->App().m_nDetails, 200));
  EXPECT_TRUE(p.notices.Messages().empty());
  EXPECT_TRUE(doc->Output().HasImage());
}

TEST(DocPausedSave, FailedOrCancelledSaveLosesNothing) {
  PausedRun p;
  p.StartPaused();
  CWYLDoc* doc = p.r.doc.get();
  const std::filesystem::path dir = test::ScratchDir("paused_save_fail");
  const std::vector<uint32_t> before = p.Canvas();
  // A file that may not be overwritten keeps its bytes.
  const std::filesystem::path locked = dir / "locked.png";
  { std::ofstream(locked) << "keep"; }
  ::chmod(locked.c_str(), 0444);
  const std::filesystem::path missing = dir / "no_such_folder" / "x.png";
  for (const std::filesystem::path& target : {locked, missing}) {
    p.notices.Clear();
    ASSERT_TRUE(doc->QuickSave(target));
    p.WaitServed();
    const std::vector<std::string> m = p.notices.Messages();
    ASSERT_EQ(m.size(), 1u) << target;
    EXPECT_FALSE(m[0].empty());
    EXPECT_EQ(p.notices.Count(kWorkerQuickSaveName), 0) << "a failed save keeps the pane's name";
  }
  EXPECT_FALSE(std::filesystem::exists(missing));
  {
    std::ifstream in(locked);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "keep");
  }
  // A cancelled dialog writes nothing and tells nothing.
  p.notices.Clear();
  test::HostOf(*doc).saveDialog = [](const CWYLDoc::SaveDialogRequest&, std::filesystem::path&) { return false; };
  doc->OnSavePaused();
  p.WaitServed();
  EXPECT_EQ(p.notices.Count(kWorkerQuickSaveName), 0);
  EXPECT_TRUE(p.notices.Messages().empty());
  EXPECT_EQ(p.Canvas(), before);
  doc->Continue();
  ASSERT_TRUE(p.r.WaitForEnd());
  EXPECT_TRUE(doc->Output().HasImage());
  ::chmod(locked.c_str(), 0644);
}

TEST(DocQuickSave, NameFollowsTitleAndTemplate) {
  CWYLDoc d;
  NoticeRecorder notices;
  test::UseReporter(d, notices);
  struct Case {
    const char* title;
    const char* templ;
    const char* expect;
  } cases[] = {
      {"portrait 2.jpg", "C:\\t\\Oil Soft.zef", "portrait"},  // cut at the blank: no "." left
      {"portrait.jpg", "C:\\t\\Oil Soft.zef", "portrait_WYL_Oil Soft"},
      {"portrait.jpg", "/home/u/templates/Oil Soft.zef", "portrait_WYL_Oil Soft"},
      {"portrait.jpg", "", "portrait_WYL_"},
      {"a.b.png", "/t/Dry.zef", "a.b_WYL_Dry"},
      {"lake#2.png", "/t/Dry.zef", "lake"},
  };
  for (const Case& c : cases) {
    DocTestAccess::DocTitle(d) = c.title;
    d.App().m_sTemplatePath = c.templ;
    EXPECT_EQ(d.PaintRun().UpdateQuickSaveName(), c.expect) << c.title << " " << c.templ;
  }
  ASSERT_EQ(notices.names.size(), std::size(cases));
  EXPECT_EQ(notices.names[1], "portrait_WYL_Oil Soft");
}

TEST(DocQuickSave, IdleQuickSaveWritesTheOutputThenTheNextName) {
  CWYLDoc d;
  NoticeRecorder notices;
  test::UseReporter(d, notices);
  DocTestAccess::DocTitle(d) = "lake.png";
  d.App().m_sTemplatePath = "/t/Oil.zef";
  const std::filesystem::path dir = test::ScratchDir("quick_save_idle");
  EXPECT_FALSE(d.QuickSave(dir / "none.png"));  // no output yet
  ASSERT_EQ(d.Output().Create(12, 9, 24), 0u);
  std::memset(d.Output().GetPixels(), 90, static_cast<size_t>(d.Output().GetRowBytes()) * 9);
  ASSERT_TRUE(d.QuickSave(dir / "lake_WYL_Oil_001.png"));
  CISImageEx back;
  ASSERT_EQ(back.LoadFile(dir / "lake_WYL_Oil_001.png"), 0u);
  EXPECT_EQ(back.m_nWidth, 12u);
  ASSERT_EQ(notices.names.size(), 1u);
  EXPECT_EQ(notices.names[0], "lake_WYL_Oil");
  // A failed write says why and leaves the name where it was.
  std::string error;
  EXPECT_FALSE(StatusCode(d.QuickSave(dir / "missing" / "x.png"), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(notices.names.size(), 1u);
}

TEST(DocSaveDoubleSize, CommandAsksThenWritesTheEnlargedOutput) {
  CWYLDoc d;
  d.SetInputPath("/pics/lake.png");
  d.App().m_sPresetFileName = "Oil.zef";
  const std::filesystem::path dir = test::ScratchDir("save_double");
  ASSERT_EQ(d.Output().Create(21, 15, 24), 0u);
  std::memset(d.Output().GetPixels(), 120, static_cast<size_t>(d.Output().GetRowBytes()) * 15);
  std::vector<std::string> proposed;
  std::vector<std::string> messages;
  test::HostOf(d).messageBox = [&](const std::string& m) { messages.push_back(m); };
  std::filesystem::path answer;
  test::HostOf(d).saveDialog = [&](const CWYLDoc::SaveDialogRequest& q, std::filesystem::path& chosen) {
    proposed.push_back(q.proposedName);
    chosen = answer;
    return !answer.empty();
  };
  EXPECT_FALSE(d.OnSaveDoubleSize());  // cancelled
  answer = dir / "big.png";
  ASSERT_TRUE(d.OnSaveDoubleSize());
  ASSERT_EQ(proposed.size(), 2u);
  EXPECT_EQ(proposed[1], "lake_WYL_2X_Oil");
  CISImageEx back;
  ASSERT_EQ(back.LoadFile(answer), 0u);
  EXPECT_EQ(back.m_nWidth, 42u);
  EXPECT_EQ(back.m_nHeight, 30u);
  answer = dir / "missing" / "big.png";
  EXPECT_FALSE(d.OnSaveDoubleSize());
  EXPECT_EQ(messages.size(), 1u);
  // Not while a painting runs (the idle flag is down).
  d.App().m_bIdle = 0;
  answer = dir / "busy.png";
  EXPECT_FALSE(d.OnSaveDoubleSize());
  EXPECT_FALSE(std::filesystem::exists(answer));
  d.App().m_bIdle = 1;
}

// The two stop points: the pause one holds the worker with a beep and the
// panes' pause notice; the stop one ends the run with a beep and banner 2.
TEST(DocStopPoints, PauseAndStopPointsBeepAndTellThePanes) {
  for (int kind : {1, 2}) {
    SCOPED_TRACE(kind);
    test::RunDoc r;
    NoticeRecorder notices;
    test::UseReporter(*r.doc, notices);
    r.settings.m_nNumStrokes = 600;
    r.settings.m_nDetails = 5;
    r.settings.m_nQuality = 1;
    r.settings.m_bNonStop = 0;
    ASSERT_TRUE(r.Load("coffee.png"));
    CWYLDoc* doc = r.doc.get();
    const test::JoinWorkerAtExit joinWorker(*doc);
    test::HostOf(*r.doc).onRunStage = [doc, kind](int stage) {
      // The points count from the detail start; here it is the first stroke,
      // whatever the template's cycle mode.
      if (stage == CWYLDoc::kStageUnderpaint) {
        doc->m_nPauseStop = kind;
        DocTestAccess::PauseDistance(doc->PaintRun()) = 5;
        DocTestAccess::DetailStartStroke(doc->PaintRun()) = 1;
      }
    };
    ASSERT_TRUE(r.doc->StartPainting());
    if (kind == 1) {
      ASSERT_TRUE(test::WaitForPauseBanner(*doc));
      EXPECT_EQ(doc->PaintRun().StrokesLaid(), 6);  // the total (laid + 1) passed 1 + 5
      EXPECT_TRUE(r.settings.m_bPaused.load());
      doc->Continue();
    }
    ASSERT_TRUE(r.WaitForEnd());
    std::lock_guard<std::mutex> l(notices.lock);
    EXPECT_EQ(notices.beeps, std::vector<unsigned>{kBeepQuestion});
    EXPECT_EQ(notices.pauses, kind == 1 ? std::vector<int>{1} : std::vector<int>{});
    if (kind == 2) {
      EXPECT_EQ(doc->PaintRun().PaintState(), 2);
    }
  }
}

// The status lines of a short run in order, the pause's own pair, and the
// stroke number in the second line.
TEST(DocRunStatus, LinesFollowTheLoopAndThePause) {
  test::RunDoc r;
  r.settings.m_nNumStrokes = 300;
  r.settings.m_nDetails = 4;
  r.settings.m_nQuality = 1;
  ASSERT_TRUE(r.Load("coffee.png"));
  CWYLDoc* doc = r.doc.get();
  std::mutex m;
  std::vector<std::string> line1;
  std::vector<std::string> line2;
  test::HostOf(*doc).statusLine1 = [&](const std::string& t) {
    std::lock_guard<std::mutex> l(m);
    if (line1.empty() || line1.back() != t) line1.push_back(t);
  };
  test::HostOf(*doc).statusLine2 = [&](const std::string& t) {
    std::lock_guard<std::mutex> l(m);
    line2.push_back(t);
  };
  auto once = std::make_shared<std::atomic<bool>>(false);
  test::HostOf(*doc).onRunStage = [doc, once](int stage) {
    if (stage == CWYLDoc::kStageDetail && !once->exchange(true)) doc->Pause();
  };
  ASSERT_TRUE(doc->StartPainting());
  for (int i = 0; i < test::kRunWaitSeconds * 200 && doc->GetStatusLine2() != "(R-click)" && doc->IsPainting(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(doc->PaintRun().PaintState(), 4);
  EXPECT_EQ(doc->GetStatusLine1(), "Paused...");
  EXPECT_EQ(doc->GetStatusLine2(), "(R-click)");
  doc->Continue();
  ASSERT_TRUE(r.WaitForEnd());
  std::lock_guard<std::mutex> l(m);
  const std::string preset = doc->PaintRun().RunPresetName();
  ASSERT_FALSE(preset.empty());
  // The loop's lines appear in this order among the others.
  // "Detail" belongs to the runs with an underpaint phase (cycle modes 1 and 2).
  const CWYLDoc::CyclePlan plan = CPaintingRun::MakeCyclePlan(doc->PaintRun().Run().cycleType, doc->PaintRun().RunBrushCount(), 4, 300);
  std::vector<std::string> order = {preset, "U.Paint", "Paused...", preset};
  if (plan.mode != 0) order.insert(order.begin() + 2, "Detail");
  size_t at = 0;
  for (const std::string& t : line1)
    if (at < order.size() && t == order[at]) ++at;
  EXPECT_EQ(at, order.size()) << ::testing::PrintToString(line1);
  // The refreshes show the stroke number (counted from 1, shown less one).
  bool number = false;
  for (const std::string& t : line2) number = number || (!t.empty() && std::all_of(t.begin(), t.end(), ::isdigit));
  EXPECT_TRUE(number);
}

// The 100 % view: the display bitmap holds the full canvas, bottom-up, with
// the canvas relief; nothing changes while the canvas is being changed.
TEST(DocDisplay, FullCanvasRefreshShowsFullCanvasPixels) {
  CWYLDoc d;
  test::WorkerRecorder rec;
  test::UseReporter(d, rec);
  const int32_t W = 6, H = 4;
  ASSERT_TRUE(d.Canvas().AllocImageSlot(1110, W, H));
  uint32_t* px = d.Canvas().GetImageSlot(1110)->pixels();
  for (int32_t i = 0; i < W * H; ++i) px[i] = 0x30000000u | (uint32_t(10 * i) << 16) | (uint32_t(200 - 5 * i) << 8) | uint32_t(i + 100);
  CISImageEx weave;
  ASSERT_EQ(weave.Create(4, 3, 24), 0u);
  for (uint32_t y = 0; y < 3; ++y)
    for (uint32_t x = 0; x < 4; ++x) weave.GetPixels()[y * weave.GetRowBytes() + 3 * x] = uint8_t(240 - 10 * x - 20 * y);
  struct Case {
    bool texture, thick;
  } cases[] = {{false, false}, {true, false}, {true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texture * 2 + c.thick);
    DocTestAccess::CanvasTexture(d.PaintRun()) = c.texture ? &weave : nullptr;
    DocTestAccess::CanvasLevel(d.PaintRun()) = 250;
    DocTestAccess::CanvasStrength(d.PaintRun()) = 50;
    d.App().m_bCoverPaint = c.thick;
    DocTestAccess::TotalStrokes(d.PaintRun()) = 43;
    d.PaintRun().RefreshFullCanvasDisplay(1110, true);
    ASSERT_EQ(d.Panes().DisplayBitmap().Width(), W);
    ASSERT_EQ(d.Panes().DisplayBitmap().Height(), H);
    int wrong = 0;
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x) {
        const uint32_t p = px[y * W + x];
        int v[3] = {int(p & 0xFF), int((p >> 8) & 0xFF), int((p >> 16) & 0xFF)};  // blue, green, red
        if (c.texture) {
          int t = (250 - (240 - 10 * (x % 4) - 20 * (y % 3))) * 50 / 100;
          if (c.thick) t = static_cast<int>(std::min(v[0], v[2]) / 255.0 * t);
          for (int& k : v) k = std::max(0, k - t);
        }
        const uint8_t* b = d.Panes().DisplayBitmap().GetData() + (static_cast<size_t>(H - 1 - y) * W + x) * 4;
        for (int k = 0; k < 3; ++k) wrong += b[k] != v[k];
      }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(d.GetStatusLine2(), "42");
  }
  // While the canvas changes the refresh does nothing at all.
  rec.Clear();
  std::vector<uint8_t> shown(d.Panes().DisplayBitmap().GetData(), d.Panes().DisplayBitmap().GetData() + W * H * 4);
  px[0] = 0x00FFFFFF;
  DocTestAccess::CanvasChanging(d.PaintRun()) = 1;
  d.PaintRun().RefreshFullCanvasDisplay(1110, true);
  EXPECT_TRUE(std::equal(shown.begin(), shown.end(), d.Panes().DisplayBitmap().GetData()));
  EXPECT_TRUE(rec.Codes().empty());
}

// The loop shows the full canvas while the 100 % view is on and the working
// size again while paused.
TEST(DocDisplay, LoopUsesTheHundredPercentViewUnlessPaused) {
  test::RunDoc r;
  r.settings.m_nNumStrokes = 200;
  // The highest speed step refreshes the display after every stroke, so the
  // running view is seen whatever brushes the strokes take.
  r.settings.m_nQuality = 7;
  ASSERT_TRUE(r.Load("coffee.png"));
  CWYLDoc* doc = r.doc.get();
  doc->Set100PercentView(1);
  struct Look : DocumentHost {
    void OnWorkerMessage(int code, int, const std::string&) override {
      if (code != kWorkerRepaint || doc->PaintRun().RunStage() != CWYLDoc::kStageUnderpaint) return;
      const int w = doc->Panes().DisplayBitmap().Width();
      if (doc->PaintRun().PaintState() == 4) pausedWidth = w;
      else runningWidth = std::max(runningWidth, w);
    }
    CWYLDoc* doc = nullptr;
    int runningWidth = 0, pausedWidth = 0;
  } look;
  look.doc = doc;
  test::UseReporter(*doc, look);
  const test::JoinWorkerAtExit joinWorker(*doc);
  ASSERT_TRUE(doc->StartPainting());
  for (int i = 0; i < test::kRunWaitSeconds * 200 && doc->PaintRun().StrokesLaid() < 60; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  doc->Pause();
  EXPECT_TRUE(test::WaitForPauseBanner(*doc));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  doc->Continue();
  ASSERT_TRUE(r.WaitForEnd());
  EXPECT_EQ(look.runningWidth, 2 * doc->Canvas().WorkWidth());
  EXPECT_EQ(look.pausedWidth, doc->Canvas().WorkWidth());
}

}  // namespace
}  // namespace wyl
