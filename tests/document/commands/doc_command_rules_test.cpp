// The document's command map: every command's update rule over the states a
// document goes through, the states read from a real document, and the
// run-control commands with the profile values they keep.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/core/profile.h"
#include "tests/document/run_fixture.h"
#include "tests/support/doc_host.h"
#include "tests/document/doc_status_code.h"
#include "tests/document/doc_test_access.h"

namespace wyl {
namespace {

using S = CWYLDoc::CommandState;

// The document states, one column each.
enum Column { kNothing, kInput, kDone, kRunning, kRunStarting, kPaused, kPausedDetail, kPausedKept, kMasks,
              kKept, kOptions, kOutputOnly, kColumns };

std::array<S, kColumns> States() {
  std::array<S, kColumns> c{};
  S input;
  input.input = input.workInput = input.path = true;
  c[kNothing] = S{};
  c[kInput] = input;
  S done = input;
  done.output = true;
  c[kDone] = done;
  S running = input;
  running.idle = false, running.strokesStarted = true;
  c[kRunning] = running;
  S starting = input;  // a later run before its first stroke, over the last painting
  starting.idle = false, starting.output = true;
  c[kRunStarting] = starting;
  S paused = running;
  paused.paused = true, paused.output = true;
  c[kPaused] = paused;
  S pausedDetail = paused;
  pausedDetail.detailLayer = true;
  c[kPausedDetail] = pausedDetail;
  S pausedKept = pausedDetail;
  pausedKept.underpaintLayer = pausedKept.kept = true;
  c[kPausedKept] = pausedKept;
  S masks = input;
  masks.defocusMask = masks.detailMask = masks.portraitMask = true;
  c[kMasks] = masks;
  S kept = done;
  kept.kept = kept.underpaintLayer = kept.detailLayer = true;
  c[kKept] = kept;
  S options = done;
  options.nonStop = options.clearCanvas = options.keepTransparency = options.autoReset = options.onScreenGuide =
      options.tamsorPending = options.vortrelPending = options.inputAlpha = true;
  c[kOptions] = options;
  S outputOnly;
  outputOnly.output = true;
  c[kOutputOnly] = outputOnly;
  return c;
}

// Per id: enabled in each column, then the check mark ("-": the item has none).
struct Row {
  int id;
  const char* enabled;
  const char* checked;
};

constexpr const char* kIdle = "111000001111";
constexpr const char* kIdleInput = "011000001110";
constexpr const char* kIdleOutput = "001000000111";
constexpr const char* kAlways = "111111111111";
constexpr const char* kOnlyOptions = "000000000010";

const Row kRows[] = {
    // columns:  Nothing Input Done Running Starting Paused PausedDetail PausedKept Masks Kept Options OutputOnly
    {57603, kIdle, "-"}, {57604, kIdle, "-"}, {32784, kIdle, "-"},
    {32791, "011111111110", "-"}, {32792, "011111111110", "-"},
    {32808, kAlways, "-"}, {32824, kAlways, "-"}, {32827, kAlways, "-"}, {32847, kAlways, "-"},
    {32861, kAlways, "-"}, {32978, kAlways, "-"}, {33009, kAlways, "-"},
    {32837, "100000000001", "-"},
    {32839, "000111110000", "-"},
    {32840, "011001111110", "-"},
    {32841, kIdle, "000000001000"}, {32842, kIdle, "000000001000"}, {32848, kIdle, "000000001000"},
    {32843, kIdleOutput, "-"}, {32844, kIdleOutput, "-"}, {32846, kIdleOutput, "-"},
    // Both read or replace the painting the run rewrites at its finish:
    // held back during a run as well.
    {32845, kIdleOutput, "-"}, {32883, kIdleOutput, "-"},
    {32854, kIdle, "-"}, {32855, kIdle, "-"}, {32857, kIdle, "-"},
    {32856, kIdleInput, "-"},
    {32859, "000001110000", "-"},
    {32860, "000101110000", "000001110000"},
    {32863, kIdleInput, "-"}, {32864, kIdleInput, "-"}, {32865, kIdleInput, "-"}, {32867, kIdleInput, "-"},
    {32868, kIdleInput, "-"}, {32869, kIdleInput, "-"}, {32870, kIdleInput, "-"},
    {32875, kIdle, "-"}, {32876, kIdle, "-"}, {32877, kIdle, "-"},
    {32880, kIdleOutput, "-"},
    {32929, kIdle, "-"}, {32932, kIdle, "-"},
    {32930, kAlways, kOnlyOptions}, {32931, kIdle, kOnlyOptions},
    {32935, "000000000100", "-"}, {32936, "000000000100", "-"},
    {32937, kIdle, kOnlyOptions},
    {32938, "000000010100", "-"}, {32939, "000000010100", "-"},
    {32940, "000000000100", "-"},
    {32941, "000000100000", "-"}, {32942, "000000010000", "-"},
    {32943, kAlways, kOnlyOptions},
    {32947, kIdleOutput, "-"},
    {32949, kAlways, kOnlyOptions},
    {32950, kIdleInput, "-"}, {32951, kOnlyOptions, "-"},
    {32953, kIdleOutput, "-"},
    {32959, kIdle, "-"},
    {32961, kIdleInput, "-"}, {32962, kOnlyOptions, "-"},
    {32965, kIdleOutput, "-"},
    {32966, kIdle, "-"},
    {32967, kIdleInput, "-"},
    {32975, kIdle, "-"}, {32976, kIdleInput, "-"},
    {32977, kIdleOutput, "-"},
    {32992, kIdleInput, "-"},
    {32995, "011000001111", "-"},
    {33001, kIdleInput, "-"},
    {33002, kOnlyOptions, "-"},
    {33003, kIdle, "-"}, {33004, kIdleInput, "-"}, {33006, kIdle, "-"},
};

TEST(DocCommandMap, EveryCommandFollowsItsRuleOverTheDocumentStates) {
  const std::array<S, kColumns> states = States();
  std::set<int> seen;
  for (const Row& row : kRows) {
    seen.insert(row.id);
    const DocCommandEntry* entry = FindDocumentCommand(row.id);
    ASSERT_NE(entry, nullptr) << row.id;
    EXPECT_EQ(entry->hasRule, std::string(row.enabled) != kAlways || std::string(row.checked) != "-") << row.id;
    for (int c = 0; c < kColumns; ++c) {
      const CWYLDoc::CommandUpdate u = CWYLDoc::CommandUpdateRule(row.id, states[c]);
      EXPECT_EQ(u.enabled, row.enabled[c] == '1') << "id " << row.id << ", column " << c;
      const bool hasCheck = std::string(row.checked) != "-";
      EXPECT_EQ(u.hasCheck, hasCheck) << "id " << row.id << ", column " << c;
      if (hasCheck) {
        EXPECT_EQ(u.checked, row.checked[c] == '1') << "id " << row.id << ", column " << c;
      }
    }
  }
  // The map has no command without its row here.
  for (const DocCommandEntry& e : DocumentCommandTable()) EXPECT_TRUE(seen.count(e.id)) << e.id << " " << e.text;
}

// A settings store of its own under a scratch folder.
struct ScratchProfile {
  explicit ScratchProfile(const std::string& name) : root(test::ScratchDir(name)) {
    Profile::SetProfileRootForTests(root / "config");
    profile = std::make_unique<Profile>("commands test");
  }
  ~ScratchProfile() { Profile::SetProfileRootForTests({}); }
  std::filesystem::path root;
  std::unique_ptr<Profile> profile;
};

TEST(DocCommandMap, TheStateIsReadFromTheDocument) {
  CWYLDoc d;
  S s = d.GetCommandState();
  EXPECT_TRUE(s.idle);
  EXPECT_FALSE(s.input || s.output || s.kept || s.detailLayer || s.underpaintLayer || s.defocusMask ||
               s.detailMask || s.portraitMask || s.autoReset || s.onScreenGuide || s.tamsorPending ||
               s.vortrelPending || s.inputAlpha);
  EXPECT_TRUE(s.keepTransparency);  // on by default
  ASSERT_TRUE(d.LoadInput(test::SmallPhoto("rocket.jpg")));
  d.PaintRun().DefocusMask().assign(16, 1);
  d.PaintRun().DetailMask().assign(16, 1);
  d.PaintRun().PortraitMask().assign(16, 1);
  DocTestAccess::TransparencyLayersKept(d.PaintRun()) = 1;
  DocTestAccess::UnderpaintLayer32(d.PaintRun()).assign(16, 0);
  d.Canvas().TransparencyMap().assign(16, 0);
  d.PaintRun().SetKeepTransparencyLayers(0);
  d.Commands().SetAutoResetAfterSave32(1);
  d.Commands().SetOnScreenGuideFlag(1);
  d.Commands().SetTamsorPending(1);
  d.Commands().SetVortrelPending(1);
  DocTestAccess::InputAlpha(d).Create(8, 8);
  s = d.GetCommandState();
  EXPECT_TRUE(s.input && s.workInput && s.path && !s.output);
  EXPECT_TRUE(s.defocusMask && s.detailMask && s.portraitMask);
  EXPECT_TRUE(s.kept && s.underpaintLayer && s.detailLayer);
  EXPECT_FALSE(s.keepTransparency);
  EXPECT_TRUE(s.autoReset && s.onScreenGuide && s.tamsorPending && s.vortrelPending && s.inputAlpha);
  EXPECT_TRUE(d.UpdateCommand(32841).checked);
  EXPECT_TRUE(d.UpdateCommand(32935).enabled);
  // A new picture forgets the masks of the previous one.
  ASSERT_TRUE(d.LoadInput(test::SmallPhoto("coffee.png")));
  s = d.GetCommandState();
  EXPECT_FALSE(s.defocusMask || s.detailMask || s.portraitMask);
}

TEST(DocCommandMap, ProfileValuesAndTheGeneralBrushOfANewDocument) {
  ScratchProfile sp("doc_cmd_profile");
  CWYLDoc d;
  d.SetProfile(sp.profile.get());
  d.Commands().LoadProfileValues();
  EXPECT_EQ(d.Commands().AutoResetAfterSave32(), 0);
  EXPECT_EQ(d.PaintRun().KeepTransparencyLayers(), 1);
  EXPECT_EQ(d.VideoDetailCycleSkip(), 5);
  EXPECT_EQ(d.VideoDetailCycleSkipClick(), 20);
  EXPECT_EQ(d.VideoUnderCycleSkipClick(), 3);
  EXPECT_EQ(d.Panes().Brush().GetDiameter(), 128);
  EXPECT_EQ(d.Panes().Brush().GetOpacity(), 50);
  EXPECT_EQ(d.Panes().Brush().GetSoftness(), 30);
  sp.profile->WriteProfileInt("Document", "autoreset", 1);
  sp.profile->WriteProfileInt("Document", "keeptransp", 0);
  sp.profile->WriteProfileInt("Settings", "VideoDetailCycleSkip", 7);
  sp.profile->WriteProfileInt("Settings", "VideoDetailCycleSkipClick", 9);
  sp.profile->WriteProfileInt("Settings", "VideoUnderCycleSkipClick", 11);
  d.Commands().LoadProfileValues();
  EXPECT_EQ(d.Commands().AutoResetAfterSave32(), 1);
  EXPECT_EQ(d.PaintRun().KeepTransparencyLayers(), 0);
  EXPECT_EQ(d.VideoDetailCycleSkip(), 7);
  EXPECT_EQ(d.VideoDetailCycleSkipClick(), 9);
  EXPECT_EQ(d.VideoUnderCycleSkipClick(), 11);
}

TEST(DocCommandMap, OnScreenGuideIsRememberedAndGuidePagesOpenAsAsked) {
  ScratchProfile sp("doc_cmd_guide");
  CWYLDoc d;
  d.SetProfile(sp.profile.get());
  RecordingHost& host = test::HostOf(d);
  d.Commands().LoadProfileValues();
  EXPECT_FALSE(d.UpdateCommand(32949).checked);
  EXPECT_TRUE(d.OnCommand(32949));
  EXPECT_TRUE(d.UpdateCommand(32949).checked);
  EXPECT_EQ(sp.profile->GetProfileInt("Guide", "Onscreen", -1), 1);
  EXPECT_EQ(host.CallsOf("RedrawViews"), std::vector<std::string>{"RedrawViews 1"});
  // A later session starts with the guide as it was left.
  CWYLDoc next;
  next.SetProfile(sp.profile.get());
  next.Commands().LoadProfileValues();
  EXPECT_EQ(next.Commands().OnScreenGuideShown(), 1);
  EXPECT_TRUE(d.OnCommand(32949));
  EXPECT_EQ(d.Commands().OnScreenGuideShown(), 0);
  EXPECT_EQ(sp.profile->GetProfileInt("Guide", "Onscreen", -1), 0);

  // The history guide only while flashback is on; the error guide always.
  host.ClearCalls();
  d.Flashback().SetFlashback(0);
  d.Commands().ShowHistoryGuide();
  EXPECT_TRUE(host.CallsOf("GuideDialog").empty());
  d.Flashback().SetFlashback(1);
  d.Commands().ShowHistoryGuide();
  d.Commands().ShowErrorGuide();
  const std::vector<std::string> want = {"GuideDialog guide_flashb.htm", "ShowQuickHelp index.htm",
                                         "GuideDialog guide_error.htm"};
  EXPECT_EQ(host.Calls(), want);
}

TEST(DocCommandMap, OptionCommandsToggleTellThePanesAndKeepTheirValue) {
  ScratchProfile sp("doc_cmd_options");
  // The settings outlive the document, whose close still writes to them.
  PainterSettings settings;
  CWYLDoc d;
  d.SetProfile(sp.profile.get());
  RecordingHost& host = test::HostOf(d);
  d.SetPainterSettings(&settings);
  settings.m_bClearCanvas = 1;
  EXPECT_TRUE(d.OnCommand(32931));
  EXPECT_EQ(settings.m_bClearCanvas, 0);
  EXPECT_EQ(host.CallsOf("SyncClearCanvasOption"), std::vector<std::string>{"SyncClearCanvasOption 0"});
  EXPECT_FALSE(d.UpdateCommand(32931).checked);
  EXPECT_TRUE(d.OnCommand(32930));
  EXPECT_EQ(settings.m_bNonStop.load(), 1);
  EXPECT_EQ(host.CallsOf("SetPaintNonStop").size(), 1u);
  EXPECT_TRUE(d.OnCommand(32929));
  EXPECT_TRUE(d.OnCommand(32932));
  EXPECT_EQ(host.CallsOf("AddToFavoriteSheet"),
            (std::vector<std::string>{"AddToFavoriteSheet 0", "AddToFavoriteSheet 1"}));
  // Auto-Reset: the switch, its profile value and the message of each side.
  EXPECT_TRUE(d.OnCommand(32943));
  EXPECT_TRUE(d.UpdateCommand(32943).checked);
  EXPECT_EQ(sp.profile->GetProfileInt("Document", "autoreset", 0), 1);
  EXPECT_TRUE(d.OnCommand(32943));
  EXPECT_EQ(sp.profile->GetProfileInt("Document", "autoreset", 1), 0);
  const std::vector<std::string> boxes = host.CallsOf("MessageBox");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].rfind("MessageBox Non-Cumulative Transparency Layer\nThe Transparency Layer will be reset", 0), 0u);
  EXPECT_EQ(boxes[1].rfind("MessageBox Cumulative Transparency Layer\nUsing Layers: Save 32-Bit in Pause", 0), 0u);
  // A disabled command does nothing: no input, so no rotation.
  EXPECT_FALSE(d.OnCommand(32867));
}

TEST(DocCommandMap, RunControlsMoveTheRunBetweenItsStates) {
  test::RunDoc r;
  r.settings.m_nNumStrokes = 600;
  r.settings.m_nQuality = 1;
  RecordingHost& host = test::HostOf(*r.doc);
  // No template: the start says so and nothing starts.
  const std::filesystem::path tpl = r.settings.m_sTemplatePath;
  r.settings.m_sTemplatePath.clear();
  std::string error;
  EXPECT_FALSE(StatusCode(r.doc->OnStartContinue(), &error));
  EXPECT_EQ(error, "Error\nSelect Template from Presets.");
  r.settings.m_sTemplatePath = tpl;
  // No input: Start/Continue is disabled, and the start sequence refuses.
  EXPECT_FALSE(r.doc->UpdateCommand(32840).enabled);
  EXPECT_FALSE(StatusCode(r.doc->OnStartContinue(), &error));
  EXPECT_EQ(error, "Input Image\nLoad input image first");
  // Pause while idle does nothing.
  r.doc->Commands().OnPause();
  EXPECT_EQ(r.settings.m_bPaused.load(), 0);
  ASSERT_TRUE(r.Load("rocket.jpg"));
  auto underway = std::make_shared<test::Latch>();
  CWYLDoc* doc = r.doc.get();
  bool pausedBeforeDisplay = true;
  host.onRunStage = [underway, doc, &pausedBeforeDisplay](int stage) {
    if (stage == CWYLDoc::kStageUnderpaint) {
      // Before the first display refresh a pause is ignored.
      doc->Panes().DisplayBitmap().Free();
      doc->Commands().OnPause();
      pausedBeforeDisplay = doc->App().m_bPaused.load() != 0;
      doc->Panes().DisplayBitmap().Create(4, 4);
      doc->Commands().OnPause();
      underway->Set();
    }
  };
  ASSERT_TRUE(r.doc->OnCommand(32840));
  ASSERT_TRUE(underway->WaitFor(std::chrono::seconds(test::kRunWaitSeconds)));
  EXPECT_FALSE(pausedBeforeDisplay);
  EXPECT_EQ(r.settings.m_bPaused.load(), 1);
  EXPECT_EQ(r.doc->Commands().PausedMirror(), 1);
  EXPECT_TRUE(r.doc->UpdateCommand(32860).checked);
  EXPECT_EQ(host.CallsOf("OnNotifyPause").back(), "OnNotifyPause 1");
  // Start/Continue while paused resumes.
  EXPECT_TRUE(r.doc->OnCommand(32840));
  EXPECT_EQ(r.settings.m_bPaused.load(), 0);
  EXPECT_EQ(host.CallsOf("OnNotifyPause").back(), "OnNotifyPause 0");
  // Start pressed in the Painter pane while the run goes stops it.
  EXPECT_FALSE(r.doc->StartPainting());
  EXPECT_EQ(r.settings.m_bIdle.load(), 1);
  ASSERT_TRUE(r.WaitForEnd());
  EXPECT_FALSE(r.doc->IsPainting());
  // Stop from idle with a Painter pane goes through the pane.
  host.ClearCalls();
  host.stopFromPainterPane = [] { return true; };
  r.doc->Commands().OnStop();
  EXPECT_EQ(host.CallsOf("StopFromPainterPane").size(), 1u);
}

}  // namespace
}  // namespace wyl
