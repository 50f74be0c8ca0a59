// The painting run end to end on real photographs: message 2049 in order,
// the output size, a painting that resembles its photo without copying it,
// the saved file and its proposed name; stop in every stage, pause and
// continue, reproducibility with one and with all threads, and the errors
// that end a run cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <mutex>
#include <thread>

#include <unistd.h>

#include "platform/core/pumping_wait.h"
#include "tests/document/run_fixture.h"
#include "tests/support/doc_host.h"
#include "tests/document/doc_status_code.h"
#include "tests/document/doc_test_access.h"

namespace wyl {
namespace {

using test::RunDoc;

const char* const kPhotos[] = {"coffee.png", "astronaut.png", "chelsea.png", "rocket.jpg"};

TEST(DocRun, PaintsEveryTestPhotoAndSavesIt) {
  for (const char* photo : kPhotos) {
    SCOPED_TRACE(photo);
    RunDoc r;
    // The stock first-start style when the stock content is there (the
    // finish tops up what its few strokes leave bare), else the fixture's
    // template.
    const std::filesystem::path stock = test::BuildShareDir() / "objectpacks" / "Quorrin.zef";
    std::string selectError;
    if (std::filesystem::exists(stock)) {
      ASSERT_TRUE(StatusCode(r.doc->SelectTemplateForRun(stock, 0), &selectError)) << selectError;
      r.settings.m_nNumStrokes = 400;
    }
    // Exp-Real at the top of its range: the strokes take the picture's colour.
    r.settings.m_nArtsy = 8;
    ASSERT_TRUE(r.Load(photo));
    ASSERT_TRUE(r.PaintToEnd());
    // Started first, progress in between, rising, stopped last; no message.
    const std::vector<int> codes = r.recorder.Codes();
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(codes.front(), kWorkerStarted);
    EXPECT_EQ(codes.back(), kWorkerStopped);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), kWorkerStarted), 1);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), kWorkerStopped), 1);
    EXPECT_GT(std::count(codes.begin(), codes.end(), kWorkerBars), 1);
    // No message, but that the style's light effect is left out: this
    // program has no effect engine.
    for (const std::string& m : r.recorder.Messages())
      EXPECT_EQ(m, "Effect missing\nThe effect engine is not available to this run; painting goes on without: "
                   "addon_full_light.vevev");
    int last = -1;
    for (auto& e : r.recorder.entries)
      if (e.code == kWorkerBars) {
        EXPECT_GT(e.value, last);
        last = e.value;
      }
    EXPECT_EQ(last, 1000);
    EXPECT_EQ(r.settings.m_bIdle.load(), 1);
    EXPECT_EQ(r.doc->PaintRun().RunStage(), CWYLDoc::kStageIdle);
    // The output has the computed size: twice the working size.
    CWYLDoc& d = *r.doc;
    const int32_t ow = 2 * CWYLDoc::WorkingSide(static_cast<int32_t>(d.InputImage().m_nWidth), 0);
    const int32_t oh = 2 * CWYLDoc::WorkingSide(static_cast<int32_t>(d.InputImage().m_nHeight), 0);
    ASSERT_TRUE(d.Output().HasImage());
    EXPECT_EQ(d.Output().m_nWidth, static_cast<uint32_t>(ow));
    EXPECT_EQ(d.Output().m_nHeight, static_cast<uint32_t>(oh));
    EXPECT_EQ(d.OutputWidth(), ow);
    EXPECT_EQ(d.OutputHeight(), oh);
    // It resembles the photo far better than flat grey, and is not a copy.
    CISImageEx reference, grey;
    ASSERT_EQ(reference.ScaleBilinearFrom(d.InputFileImage(), ow, oh), 0u);
    ASSERT_EQ(grey.Create(ow, oh, 24), 0u);
    std::fill(grey.GetPixels(), grey.GetPixels() + static_cast<size_t>(grey.GetRowBytes()) * oh, 128);
    const double painted = test::MeanAbsDiff(d.Output(), reference), flat = test::MeanAbsDiff(grey, reference);
    EXPECT_LT(painted, 0.6 * flat) << "painted " << painted << " flat " << flat;
    EXPECT_GT(painted, 2.0);
    // Saved under the proposed name; the file reads back at the output size.
    const std::string stem = std::filesystem::path(photo).stem().string();
    const std::string preset = std::filesystem::path(r.settings.m_sPresetFileName).stem().string();
    EXPECT_EQ(d.MakeProposedName("_WYL"), stem + "_WYL_" + preset);
    const std::filesystem::path out = test::ScratchDir("doc_run_out") / (d.MakeProposedName("_WYL") + ".jpg");
    std::string error;
    ASSERT_EQ(StatusCode(d.WriteOutputFile(out, 0), &error), 1) << error;
    CISImageEx back;
    ASSERT_EQ(back.LoadFile(out), 0u);
    EXPECT_EQ(back.m_nWidth, static_cast<uint32_t>(ow));
    EXPECT_EQ(back.m_nHeight, static_cast<uint32_t>(oh));
  }
}

TEST(DocRun, ProposedNamesAndOutputSizes) {
  CWYLDoc d;
  d.App().m_sPresetFileName = "Oil Portrait.zef";
  struct Case {
    const char* path;
    const char* title;
    const char* expect;
  } cases[] = {
      {"/pics/lake.png", "", "lake_WYL_Oil_Portrait"},
      {"/pics/a.b.c.jpg", "", "a.b.c_WYL_Oil_Portrait"},
      {"/pics/noextension", "", "noextension"},
      {"", "my lake.png", "my_WYL_Oil_Portrait"},
  };
  for (const Case& c : cases) {
    d.SetInputPath(c.path);
    DocTestAccess::DocTitle(d) = c.title;
    EXPECT_EQ(d.MakeProposedName("_WYL"), c.expect) << c.path << c.title;
  }
  d.SetInputPath("/pics/lake.png");
  EXPECT_EQ(d.MakeProposedName("_Input", false), "lake_Input");
  // Input 1001 x 750 at resolution 2: output 4000 x 3000.
  EXPECT_EQ(2 * CWYLDoc::WorkingSide(1001, 2), 4000);
  EXPECT_EQ(2 * CWYLDoc::WorkingSide(750, 2), 3000);
  EXPECT_EQ(2 * CWYLDoc::WorkingSide(800, 0), 1600);
}

// Stops the run when it reaches `stage`: the worker holds in the stage until
// the stop request arrives, so the stop lands inside it.
// The stage is reached quickly (also under ThreadSanitizer): the cheapest
// speed, the detail phase at once for the detail stop, a short budget for
// the finish stop.
void StopInStage(int stage) {
  RunDoc r;
  r.settings.m_nNumStrokes = stage == CWYLDoc::kStageFinish ? 40 : 3000;
  r.settings.m_nQuality = 1;
  if (stage == CWYLDoc::kStageDetail) r.settings.m_nDetails = 7;
  ASSERT_TRUE(r.Load("coffee.png"));
  auto reached = std::make_shared<test::Latch>();
  auto once = std::make_shared<std::atomic<bool>>(false);
  CWYLDoc* doc = r.doc.get();
  test::HostOf(*r.doc).onRunStage = [reached, once, doc, stage](int s) {
    if (s != stage || once->exchange(true)) return;
    reached->Set();
    for (int i = 0; i < test::kRunWaitSeconds * 100 && !doc->IsStopRequestedByUser(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  };
  std::string error;
  ASSERT_TRUE(StatusCode(r.doc->StartPainting(), &error)) << error;
  ASSERT_TRUE(reached->WaitFor(std::chrono::seconds(test::kRunWaitSeconds)));
  ASSERT_TRUE(r.doc->StopPainting(test::kStopGraceMs)) << "the run did not end after Stop";
  EXPECT_FALSE(r.doc->IsPainting());
  EXPECT_EQ(r.settings.m_bIdle.load(), 1);
  EXPECT_EQ(r.doc->PaintRun().RunStage(), CWYLDoc::kStageIdle);
  EXPECT_EQ(r.recorder.Codes().back(), kWorkerStopped);
  EXPECT_TRUE(r.recorder.Messages().empty());
  // The banner tells a stopped painting from a finished one.
  EXPECT_EQ(r.doc->PaintRun().PaintState(), 3);
  EXPECT_EQ(r.doc->PaintRun().GuideStep(), 19);
  if (stage != CWYLDoc::kStageFinish) {
    EXPECT_LT(r.doc->PaintRun().StrokesLaid(), 3000);
  }
  // A new run starts at once and paints to the end.
  test::HostOf(*r.doc).onRunStage = nullptr;
  r.recorder.Clear();
  r.settings.m_nNumStrokes = 200;
  r.settings.m_nDetails = 4;
  ASSERT_TRUE(r.PaintToEnd());
  EXPECT_EQ(r.doc->PaintRun().StrokesLaid(), test::PlannedTurns(*r.doc, 4, 200));
  EXPECT_EQ(r.recorder.Codes().front(), kWorkerStarted);
  EXPECT_EQ(r.recorder.Codes().back(), kWorkerStopped);
  EXPECT_TRUE(r.doc->Output().HasImage());
  EXPECT_EQ(r.doc->PaintRun().PaintState(), 2);
}

TEST(DocRunStop, DuringPreparation) { StopInStage(CWYLDoc::kStagePreparation); }
TEST(DocRunStop, DuringUnderpaint) { StopInStage(CWYLDoc::kStageUnderpaint); }
TEST(DocRunStop, DuringDetail) { StopInStage(CWYLDoc::kStageDetail); }
TEST(DocRunStop, DuringFinish) { StopInStage(CWYLDoc::kStageFinish); }

TEST(DocRunStop, PauseHoldsTheWorkerAndContinueGoesOn) {
  RunDoc r;
  r.settings.m_nNumStrokes = 1500;
  r.settings.m_nDetails = 6;
  r.settings.m_nQuality = 1;
  ASSERT_TRUE(r.Load("chelsea.png"));
  auto detail = std::make_shared<test::Latch>();
  auto once = std::make_shared<std::atomic<bool>>(false);
  CWYLDoc* doc = r.doc.get();
  test::HostOf(*r.doc).onRunStage = [detail, once, doc](int s) {
    if (s == CWYLDoc::kStageDetail && !once->exchange(true)) {
      doc->Pause();  // paused from the worker's side at a known stroke
      detail->Set();
    }
  };
  ASSERT_TRUE(r.doc->StartPainting());
  ASSERT_TRUE(detail->WaitFor(std::chrono::seconds(test::kRunWaitSeconds)));
  // The worker finishes its turn and then holds with the pause banner.
  ASSERT_TRUE(test::WaitForPauseBanner(*r.doc));
  const int64_t held = r.doc->PaintRun().StrokesLaid();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(r.doc->PaintRun().StrokesLaid(), held);
  EXPECT_TRUE(r.doc->IsPainting());
  EXPECT_EQ(r.settings.m_bIdle.load(), 0);
  // The detail phase begins when the counted strokes (from 1) reach the
  // underpaint share, or with the second cycle; the pause set then holds
  // after the next stroke.
  const CWYLDoc::CyclePlan plan = CPaintingRun::MakeCyclePlan(r.doc->PaintRun().Run().cycleType, r.doc->PaintRun().RunBrushCount(), 6, 1500);
  EXPECT_EQ(held, plan.mode == 0 ? plan.budget : plan.underpaintEnd);
  r.doc->Continue();
  ASSERT_TRUE(r.WaitForEnd());
  EXPECT_EQ(r.doc->PaintRun().StrokesLaid(), test::PlannedTurns(*r.doc, 6, 1500));
  EXPECT_TRUE(r.recorder.Messages().empty());
}

TEST(DocRun, SameSeedSamePaintingWithOneAndAllThreads) {
  auto paint = [](int multithreading, uint32_t seed, CISImageEx& out) {
    RunDoc r;
    r.settings.m_bMultithreading = multithreading;
    r.settings.m_nThreads = multithreading ? 0 : 1;
    r.settings.m_nRunSeed = seed;
    r.settings.m_nNumStrokes = 300;
    r.settings.m_nQuality = 2;
    ASSERT_TRUE(r.Load("astronaut.png"));
    ASSERT_TRUE(r.PaintToEnd());
    ASSERT_EQ(out.Copy(r.doc->Output()), 0u);
  };
  CISImageEx a, b, c, d;
  paint(0, 0, a);
  paint(0, 0, b);
  paint(1, 0, c);
  paint(1, 7, d);
  EXPECT_TRUE(test::SamePixels(a, b));
  EXPECT_TRUE(test::SamePixels(a, c));
  EXPECT_FALSE(test::SamePixels(a, d));
}

// An error ends the run through code 4 and then 7; the application is idle
// and nothing runs.
void ExpectCleanError(RunDoc& r, const std::string& messageStart) {
  ASSERT_TRUE(r.WaitForEnd());
  const std::vector<int> codes = r.recorder.Codes();
  ASSERT_GE(codes.size(), 3u);
  EXPECT_EQ(codes.front(), kWorkerStarted);
  EXPECT_EQ(codes[codes.size() - 2], kWorkerMessageText);
  EXPECT_EQ(codes.back(), kWorkerStopped);
  ASSERT_EQ(r.recorder.Messages().size(), 1u);
  EXPECT_EQ(r.recorder.Messages()[0].rfind(messageStart, 0), 0u) << r.recorder.Messages()[0];
  EXPECT_EQ(r.settings.m_bIdle.load(), 1);
  EXPECT_FALSE(r.doc->IsPainting());
  EXPECT_EQ(r.doc->PaintRun().RunStage(), CWYLDoc::kStageIdle);
}

TEST(DocRunErrors, EndTheRunCleanly) {
  const std::filesystem::path scratch = test::ScratchDir("doc_run_errors");
  {
    RunDoc r;  // a template that is not there
    r.settings.m_sTemplatePath = scratch / "missing.zef";
    ASSERT_TRUE(r.Load("coffee.png"));
    ASSERT_TRUE(r.doc->StartPainting());
    ExpectCleanError(r, "Error\nCan't load the Template File");
  }
  {
    RunDoc r;  // a damaged template
    const std::filesystem::path bad = scratch / "damaged.zef";
    std::ofstream(bad, std::ios::binary) << "ZEF\x15 not a template at all";
    r.settings.m_sTemplatePath = bad;
    ASSERT_TRUE(r.Load("coffee.png"));
    ASSERT_TRUE(r.doc->StartPainting());
    ExpectCleanError(r, "Error!\nWrong template file Format.");
  }
  {
    RunDoc r;  // memory runs out in the underpaint
    ASSERT_TRUE(r.Load("coffee.png"));
    test::HostOf(*r.doc).onRunStage = [](int s) {
      if (s == CWYLDoc::kStageUnderpaint) throw std::bad_alloc();
    };
    ASSERT_TRUE(r.doc->StartPainting());
    ExpectCleanError(r, "Error\nOut of memory");
  }
  {
    RunDoc r;  // the finish cannot write its file: its folder went away during the run
    ASSERT_TRUE(r.Load("coffee.png"));
    r.settings.m_nNumStrokes = 50;
    const std::filesystem::path folder = scratch / "goes away";
    ASSERT_TRUE(std::filesystem::create_directories(folder));
    r.doc->SetRunOutputPath(folder / "out.png");
    test::HostOf(*r.doc).onRunStage = [folder](int s) {
      if (s == CWYLDoc::kStageFinish) std::filesystem::remove_all(folder);
    };
    ASSERT_TRUE(r.doc->StartPainting());
    ExpectCleanError(r, "Error\nThe painting could not be written");
    // The painting itself is there; a save elsewhere works.
    std::string error;
    EXPECT_EQ(StatusCode(r.doc->WriteOutputFile(scratch / "out.png", 0), &error), 1) << error;
  }
  {
    RunDoc r;  // no template chosen, no input: refused before any run
    r.settings.m_sTemplatePath.clear();
    std::string error;
    EXPECT_FALSE(StatusCode(r.doc->StartPainting(), &error));
    EXPECT_EQ(error, "Error\nSelect Template from Presets.");
    EXPECT_TRUE(r.recorder.Codes().empty());
    EXPECT_FALSE(StatusCode(r.doc->LoadInput(scratch / "not-a-picture.png"), &error));
    EXPECT_FALSE(r.doc->HasInput());
  }
}

// A run that saves at its end is refused before it starts when its file
// cannot be written: nothing is painted, nothing reported, nothing written.
TEST(DocRunErrors, AnOutputThatCannotBeWrittenIsRefusedBeforeTheRun) {
  const std::filesystem::path scratch = test::ScratchDir("doc_run_output_check");
  std::ofstream(scratch / "a file") << "x";
  std::filesystem::create_directory(scratch / "a folder.png");
  struct Case {
    std::filesystem::path out;
    std::string start;  // of the error
  };
  const Case cases[] = {
      {scratch / "no such folder" / "out.png", "Error\nThe painting can't be saved to "},
      {scratch / "a file" / "out.png", "Error\nThe painting can't be saved to "},
      {scratch / "a folder.png", "Error\nThe painting can't be saved to "},
      {scratch / "out.xyzzy", "Error\nUnknown picture type: .xyzzy"},
  };
  RunDoc r;
  ASSERT_TRUE(r.Load("coffee.png"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out.string());
    r.doc->SetRunOutputPath(c.out);
    std::string error;
    EXPECT_FALSE(StatusCode(r.doc->StartPainting(), &error));
    EXPECT_EQ(error.rfind(c.start, 0), 0u) << error;
    if (c.start.find("saved to") != std::string::npos) {
      EXPECT_NE(error.find(c.out.string()), std::string::npos) << error;
    }
    EXPECT_FALSE(r.doc->IsPainting());
    EXPECT_EQ(r.settings.m_bIdle.load(), 1);
  }
  EXPECT_TRUE(r.recorder.Codes().empty());
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(scratch)) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"a file", "a folder.png"})) << "the check leaves no probe file behind";
}

// The input loader names the file and why it could not be read; a file that
// reads only in part loads with a notice. A failed load keeps the input.
TEST(DocRunErrors, LoadInputNamesTheFileAndTheReason) {
  const std::filesystem::path scratch = test::ScratchDir("doc_load_reasons");
  CISImageEx pic;
  ASSERT_EQ(pic.Create(64, 48, 24), 0u);
  for (uint32_t i = 0; i < 64u * 48u * 3u; ++i) pic.GetPixels()[i] = static_cast<uint8_t>(i * 7);
  ASSERT_EQ(pic.SaveFile(scratch / "whole.jpg", 0), 0u);
  std::vector<uint8_t> jpeg;
  {
    std::ifstream in(scratch / "whole.jpg", std::ios::binary);
    jpeg.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GT(jpeg.size(), 400u);
  auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(scratch / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return scratch / name;
  };
  const std::filesystem::path cut = write("cut.jpg", {jpeg.begin(), jpeg.begin() + jpeg.size() * 6 / 10});
  std::vector<uint8_t> garbled(jpeg.begin(), jpeg.begin() + 20);  // the JPEG signature, then noise
  for (int i = 0; i < 300; ++i) garbled.push_back(static_cast<uint8_t>(i * 37 + 11));
  const std::filesystem::path bad = write("garbled.jpg", garbled);
  const std::filesystem::path text = write("notes.png", {'j', 'u', 's', 't', ' ', 't', 'e', 'x', 't'});
  struct Case {
    std::filesystem::path path;
    std::string reason;
  };
  std::vector<Case> cases = {
      {scratch / "missing.png", "the file does not exist"},
      {scratch, "it is a folder, not a file"},
      {text, "it is not a picture of a type the program reads"},
      {bad, "the file is damaged"},
  };
  if (::geteuid() != 0) {  // the superuser reads files whatever their permissions
    const std::filesystem::path locked = write("locked.jpg", jpeg);
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    cases.push_back({locked, "the file cannot be opened (Permission denied)"});
  }
  RunDoc r;
  ASSERT_TRUE(r.doc->LoadInput(scratch / "whole.jpg"));
  for (const Case& c : cases) {
    std::string error, notice = "stale";
    EXPECT_FALSE(StatusCode(r.doc->LoadInput(c.path), &error, &notice));
    EXPECT_EQ(error.rfind("Error\nCan't read the picture " + c.path.string() + ": " + c.reason, 0), 0u) << error;
    EXPECT_TRUE(notice.empty());
    EXPECT_TRUE(r.doc->HasInput());
    EXPECT_EQ(r.doc->InputPath(), scratch / "whole.jpg");
  }
  std::string error, notice;
  ASSERT_TRUE(StatusCode(r.doc->LoadInput(cut), &error, &notice)) << error;
  EXPECT_EQ(notice.rfind("Damaged picture\nThe picture " + cut.string() + " is damaged", 0), 0u) << notice;
  EXPECT_EQ(r.doc->InputPath(), cut);
  ASSERT_TRUE(StatusCode(r.doc->LoadInput(scratch / "whole.jpg"), &error, &notice));
  EXPECT_TRUE(notice.empty());
}

TEST(DocRunStart, StartChecksGiveTheirMessagesWordForWord) {
  {
    RunDoc r;  // a template but no input
    std::string error;
    EXPECT_FALSE(StatusCode(r.doc->StartPainting(), &error));
    EXPECT_EQ(error, "Input Image\nLoad input image first");
    r.settings.m_sTemplatePath.clear();  // the template is checked first
    EXPECT_FALSE(StatusCode(r.doc->StartPainting(), &error));
    EXPECT_EQ(error, "Error\nSelect Template from Presets.");
    EXPECT_TRUE(r.recorder.Codes().empty());
  }
  {
    RunDoc r;  // Start pressed while a run goes stops that run, without a message
    r.settings.m_nNumStrokes = 100000;
    ASSERT_TRUE(r.Load("coffee.png"));
    auto reached = std::make_shared<test::Latch>();
    test::HostOf(*r.doc).onRunStage = [reached](int s) {
      if (s == CWYLDoc::kStageUnderpaint) reached->Set();
    };
    ASSERT_TRUE(r.doc->StartPainting());
    ASSERT_TRUE(reached->WaitFor(std::chrono::seconds(120)));
    std::string error;
    EXPECT_FALSE(StatusCode(r.doc->StartPainting(), &error));
    EXPECT_TRUE(error.empty()) << error;
    ASSERT_TRUE(r.WaitForEnd());
    EXPECT_EQ(r.settings.m_bIdle.load(), 1);
    EXPECT_EQ(r.recorder.Codes().back(), kWorkerStopped);
    EXPECT_TRUE(r.recorder.Messages().empty());
  }
}

TEST(DocRunErrors, WriteOutputFileReportsFailures) {
  RunDoc r;
  std::string error;
  const std::filesystem::path scratch = test::ScratchDir("doc_run_write");
  EXPECT_EQ(StatusCode(r.doc->WriteOutputFile(scratch / "nothing.png", 0), &error), 0);
  EXPECT_EQ(error, "Oops\nNothing to really save yet...");
  ASSERT_TRUE(r.Load("rocket.jpg"));
  EXPECT_EQ(StatusCode(r.doc->WriteOutputFile(scratch / "odd.xyzzy", 0), &error), 0);
  EXPECT_EQ(StatusCode(r.doc->WriteOutputFile(scratch / "missing" / "a.png", 0), &error), 0);
  EXPECT_FALSE(std::filesystem::exists(scratch / "missing"));
  // Without an output the input at twice the working size is written.
  EXPECT_EQ(StatusCode(r.doc->WriteOutputFile(scratch / "input.png", 0), &error), 1) << error;
}

}  // namespace
}  // namespace wyl

namespace wyl {
namespace {

// A template whose insert names an effect, and one that reduces colours:
// the first reports the missing effect and paints on, the second paints a
// reduced photo.
TEST(DocRun, EffectInsertReportedAndColourReductionPaints) {
  const std::filesystem::path folder = test::ScratchDir("doc_run_fx");
  std::filesystem::path plain = test::GeneratedTemplate(test::ScratchDir("doc_run_fx_base"));
  ASSERT_FALSE(plain.empty());
  CStyleTemplate t;
  ASSERT_TRUE(t.Load(plain));
  t.m_settings.m_style.m_sVrelInsUnderpaintVEVEV = "Glow.vevev";
  t.m_settings.m_style.m_nVrelInsUnderpaint = 1;
  t.m_settings.nReduceColors = 12;
  std::string error;
  ASSERT_TRUE(t.Save(folder, "FxStudy", &error)) << error;
  RunDoc r;
  r.settings.m_sTemplatePath = folder / "FxStudy.zef";
  r.settings.m_nNumStrokes = 150;
  ASSERT_TRUE(r.Load("rocket.jpg"));
  ASSERT_TRUE(r.PaintToEnd());
  ASSERT_EQ(r.recorder.Messages().size(), 1u);
  EXPECT_NE(r.recorder.Messages()[0].find("Glow.vevev"), std::string::npos);
  EXPECT_EQ(r.recorder.Codes().back(), kWorkerStopped);
  EXPECT_EQ(r.doc->PaintRun().StrokesLaid(), test::PlannedTurns(*r.doc, r.settings.m_nDetails, 150));
  EXPECT_EQ(r.doc->PaintRun().RunReduceColors(), 12);
  EXPECT_TRUE(r.doc->Output().HasImage());
}

}  // namespace
}  // namespace wyl

namespace wyl {
namespace {

TEST(DocRunStop, ClosingTheDocumentEndsAPaintingFirst) {
  test::WorkerRecorder recorder;
  PainterSettings settings;
  {
    CWYLDoc doc;
    doc.SetPainterSettings(&settings);
    test::UseReporter(doc, recorder);
    settings.m_sTemplatePath = test::RunTemplate();
    settings.m_nNumStrokes = 100000;
    ASSERT_TRUE(doc.LoadInput(test::TestDataFile("photos/coffee.png")));
    auto underway = std::make_shared<test::Latch>();
    test::HostOf(doc).onRunStage = [underway](int s) {
      if (s == CWYLDoc::kStageUnderpaint) underway->Set();
    };
    ASSERT_TRUE(doc.StartPainting());
    ASSERT_TRUE(underway->WaitFor(std::chrono::seconds(test::kRunWaitSeconds)));
  }  // the worker ends before the members it uses go
  EXPECT_EQ(recorder.Codes().back(), kWorkerStopped);
  EXPECT_EQ(settings.m_bIdle.load(), 1);
}

}  // namespace
}  // namespace wyl

namespace wyl {
namespace {

// A stand-in for the UI thread: reports the worker "sends" wait until this
// thread serves them, which it does only inside a pumping wait.
struct UiStandIn {
  static inline std::thread::id ui;
  static inline std::mutex m;
  static inline std::condition_variable cv;
  static inline int pending = 0, served = 0;
  static bool IsUi() { return std::this_thread::get_id() == ui; }
  static bool PumpUntil(const std::function<bool()>& done, int timeout_ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!done()) {
      {
        std::lock_guard<std::mutex> l(m);
        served += pending;
        pending = 0;
      }
      cv.notify_all();
      if (timeout_ms >= 0 && std::chrono::steady_clock::now() >= end) return done();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
};

// Every report after the run is under way waits to be served by the UI (a
// bounded wait, so that a UI that never serves fails the test, not hangs it).
struct SendingRecorder : test::WorkerRecorder {
  std::atomic<bool> blocking{false};
  std::atomic<int> unserved{0};
  void OnWorkerMessage(int code, int value, const std::string& text) override {
    test::WorkerRecorder::OnWorkerMessage(code, value, text);
    if (!blocking.load()) return;
    std::unique_lock<std::mutex> l(UiStandIn::m);
    const int ticket = UiStandIn::served + ++UiStandIn::pending;
    if (!UiStandIn::cv.wait_for(l, std::chrono::seconds(20), [&] { return UiStandIn::served >= ticket; }))
      ++unserved;
  }
};

TEST(DocRunStop, ClosingTheDocumentServesAWorkerThatWaitsOnTheUi) {
  UiStandIn::ui = std::this_thread::get_id();
  PumpingWaitHooks hooks;
  hooks.is_pump_thread = &UiStandIn::IsUi;
  hooks.pump_until = &UiStandIn::PumpUntil;
  const PumpingWaitHooks previous = GetPumpingWaitHooks();
  SetPumpingWaitHooks(hooks);
  SendingRecorder recorder;
  PainterSettings settings;
  {
    CWYLDoc doc;
    doc.SetPainterSettings(&settings);
    test::UseReporter(doc, recorder);
    settings.m_sTemplatePath = test::RunTemplate();
    settings.m_nNumStrokes = 100000;
    ASSERT_TRUE(doc.LoadInput(test::TestDataFile("photos/coffee.png")));
    auto underway = std::make_shared<test::Latch>();
    test::HostOf(doc).onRunStage = [underway](int s) {
      if (s == CWYLDoc::kStageUnderpaint) underway->Set();
    };
    ASSERT_TRUE(doc.StartPainting());
    ASSERT_TRUE(underway->WaitFor(std::chrono::seconds(120)));
    recorder.blocking = true;
  }  // closing: the wait serves the reports the worker waits in
  SetPumpingWaitHooks(previous);
  EXPECT_EQ(recorder.unserved.load(), 0);
  EXPECT_EQ(recorder.Codes().back(), kWorkerStopped);
}

}  // namespace
}  // namespace wyl
