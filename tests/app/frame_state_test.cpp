// The main frame's rules without a window: the update rule of every menu and
// toolbar command over the document's states, the stored placement, and the
// files the frame accepts.
#include "app/frame_state.h"
#include "app/overlay_confirm.h"
#include "files/user_diff_data.h"
#include "platform/core/known_folders.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/profile.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

FrameDocState Idle() {
  FrameDocState s;
  s.hasInput = s.hasWorkInput = s.hasTemplate = true;
  return s;
}
FrameDocState Running() {
  FrameDocState s = Idle();
  s.running = true;
  s.viewMode = 1;
  return s;
}
FrameDocState Paused() {
  FrameDocState s = Running();
  s.paused = true;
  return s;
}
FrameDocState NoInput() {
  FrameDocState s;
  s.hasTemplate = true;
  return s;
}
FrameDocState NoTemplate() {
  FrameDocState s;
  s.hasInput = s.hasWorkInput = true;
  return s;
}
FrameDocState Painted() {
  FrameDocState s = Idle();
  s.hasOutput = true;
  s.viewMode = 1;
  return s;
}

struct Expect {
  bool enabled, checked;
};
// One row per command; columns: idle, running, paused, no input, no template, painted.
struct Row {
  int id;
  const char* name;
  Expect idle, running, paused, noInput, noTemplate, painted;
};

constexpr Expect E{true, false}, D{false, false}, C{true, true};

const Row kRows[] = {
    {cmd::kOpen, "Open", E, D, D, E, E, E},
    {cmd::kSave, "Save", E, D, D, D, E, E},
    {cmd::kExit, "Exit", E, E, E, E, E, E},
    {cmd::kAbout, "About", E, E, E, E, E, E},
    {cmd::kImageBrowser, "Image Browser", E, D, D, E, E, E},
    {cmd::kFavorites, "Favorites", E, E, E, E, E, E},
    {cmd::kViewInput, "Input Image", C, D, D, D, C, E},
    {cmd::kViewOutputFit, "Output Fit", D, D, D, D, D, C},
    {cmd::kViewOutputZoom, "Zoom Output", D, D, D, D, D, E},
    {cmd::kViewOutputFull, "Full Size Output", D, D, D, D, D, E},
    {cmd::kView100, "100% View", E, E, E, D, E, E},
    {cmd::kRotateCw, "Rotate CW", E, D, D, D, E, E},
    {cmd::kRotateCcw, "Rotate CCW", E, D, D, D, E, E},
    {cmd::kCropInput, "Crop", E, D, D, D, E, E},
    {cmd::kCartoon, "Cartoon", E, D, D, D, E, E},
    {cmd::kPasteImage, "Paste Image", D, D, D, D, D, D},
    {cmd::kBrowserCollection, "Browser: Collection Tab", E, D, D, E, E, E},
    {cmd::kGetMoreStyles, "Get More Styles", E, E, E, E, E, E},
    {cmd::kShowRelatedImpressions, "Show Related Impressions", E, E, E, E, E, E},
    {cmd::kShowAllImpressions, "Show All Impressions", E, E, E, E, E, E},
    {cmd::kAddImpression, "Add Impression", D, D, D, D, D, D},
    {cmd::kDeleteImpression, "Delete Impression", D, D, D, D, D, D},
    {cmd::kStop, "Stop", D, E, E, D, D, D},
    {cmd::kStart, "Start", E, D, E, D, D, E},
    {cmd::kPause, "Pause", D, E, C, D, D, D},
    {cmd::kTutorial, "Tutorial", E, E, E, E, E, E},
    {cmd::kCheckUpdate, "Check for Update", E, E, E, E, E, E},
    {cmd::kOptions, "Options", E, D, D, E, E, E},
    {cmd::kToolbar, "Toolbar", C, C, C, C, C, C},
    {cmd::kResetLayout, "Reset Layout", E, E, E, E, E, E},
    {cmd::kReinstallStock, "Reinstall Stock", E, D, D, E, E, E},
    {cmd::kTemplateRemix, "Template Remix", E, D, D, E, E, E},
    {cmd::kDistributeTemplate, "Distribute Template", E, D, D, E, E, E},
    {cmd::kInstallTemplate, "Install Template", E, D, D, E, E, E},
    {cmd::kLevels, "Levels", E, D, D, E, E, E},
    {cmd::kBrightnessContrast, "Brightness/Contrast", E, D, D, E, E, E},
    {cmd::kHueSaturation, "Hue/Saturation", E, D, D, E, E, E},
    {cmd::kReduceColors, "Reduce Colors", E, D, D, E, E, E},
    {cmd::kResetAdjustments, "Reset All", E, D, D, E, E, E},
    {cmd::kOutputBakeResize, "Output Bake/Resize", D, D, D, D, D, E},
    {cmd::kEditInTamsor, "Edit in Tamsor", E, D, D, D, E, E},
    {cmd::kEditInVortrel, "Edit in Vortrel", E, D, D, D, E, E},
    {cmd::kWaitForTamsor, "Wait for Tamsor", D, D, D, D, D, D},
    {cmd::kWaitForVortrel, "Wait for Vortrel", D, D, D, D, D, D},
    {cmd::kSendToVortrel, "Send Output to Vortrel", D, D, D, D, D, E},
    {cmd::kCaricature, "Caricature", E, D, D, D, E, E},
    {cmd::kLensCorrection, "Lens Correction", E, D, D, D, E, E},
    {cmd::kViewCorrection, "View Correction", E, D, D, D, E, E},
    {cmd::kZOzodiHelper, "Z-Ozodi Helper", E, D, D, D, E, E},
    {cmd::kTemplateColorHelper, "Template (Color) Helper", E, D, D, E, E, E},
};

TEST(FrameCommandRules, EveryCommandOverTheDocumentStates) {
  const std::pair<const char*, FrameDocState> states[] = {{"idle", Idle()},          {"running", Running()},
                                                           {"paused", Paused()},      {"no input", NoInput()},
                                                           {"no template", NoTemplate()}, {"painted", Painted()}};
  for (const Row& r : kRows) {
    const Expect* ex[] = {&r.idle, &r.running, &r.paused, &r.noInput, &r.noTemplate, &r.painted};
    for (size_t i = 0; i < std::size(states); ++i) {
      FrameDocState s = states[i].second;
      s.toolbarVisible = true;
      const auto st = CommandRule(r.id, s);
      ASSERT_TRUE(st.has_value()) << r.name;
      EXPECT_EQ(st->enabled, ex[i]->enabled) << r.name << " " << states[i].first;
      EXPECT_EQ(st->checked, ex[i]->checked) << r.name << " " << states[i].first;
    }
  }
  // The pane switches (and Info, Quick Tool) work in every state and carry no check mark.
  std::vector<int> paneCommands = {cmd::kShowInfo, cmd::kShowQuickHelp};
  for (const PaneEntry& p : PaneTable()) paneCommands.push_back(p.command);
  for (int id : paneCommands)
    for (const auto& [name, state] : states) {
      const auto st = CommandRule(id, state);
      ASSERT_TRUE(st.has_value()) << id << " " << name;
      EXPECT_TRUE(st->enabled) << id << " " << name;
      EXPECT_FALSE(st->checked) << id << " " << name;
    }
  // Every command of the menu and the toolbar has a row or is a pane switch.
  for (int id : FrameCommandIds()) {
    bool listed = FindPaneByCommand(id) != nullptr || id == cmd::kShowInfo || id == cmd::kShowQuickHelp;
    for (const Row& r : kRows) listed = listed || r.id == id;
    EXPECT_TRUE(listed) << id;
    EXPECT_TRUE(CommandRule(id, Idle()).has_value()) << id;
  }
  EXPECT_FALSE(CommandRule(12345, Idle()).has_value());
  // A wait for a sibling's answer is offered while one may come, over an input and idle.
  for (FrameDocState w : {Idle(), Running(), NoInput()}) {
    w.tamsorPending = true;
    EXPECT_EQ(CommandRule(cmd::kWaitForTamsor, w)->enabled, !w.running && w.hasInput);
    EXPECT_FALSE(CommandRule(cmd::kWaitForVortrel, w)->enabled);
  }
  // Paste needs a picture on the clipboard and no run.
  for (FrameDocState c : {Idle(), Running(), NoInput()}) {
    c.clipboardImage = true;
    EXPECT_EQ(CommandRule(cmd::kPasteImage, c)->enabled, !c.running);
  }
  // Crop and the impressions browser show their check marks while on or open.
  FrameDocState cropping = Idle();
  cropping.cropMode = true;
  EXPECT_TRUE(CommandRule(cmd::kCropInput, cropping)->checked);
  FrameDocState browsing = Paused();
  browsing.impressionsOpen = true;
  EXPECT_TRUE(CommandRule(cmd::kShowRelatedImpressions, browsing)->checked);
  EXPECT_TRUE(CommandRule(cmd::kAddImpression, browsing)->enabled);
  EXPECT_TRUE(CommandRule(cmd::kDeleteImpression, browsing)->enabled);
  // The step tool also works on a painting whose input is gone.
  FrameDocState onlyOutput;
  onlyOutput.hasOutput = true;
  EXPECT_TRUE(CommandRule(cmd::kZOzodiHelper, onlyOutput)->enabled);
  EXPECT_FALSE(CommandRule(cmd::kCaricature, onlyOutput)->enabled);
  // The view modes check the mode shown.
  FrameDocState s = Painted();
  s.viewMode = 2;
  EXPECT_TRUE(CommandRule(cmd::kViewOutputFull, s)->checked);
  EXPECT_FALSE(CommandRule(cmd::kViewOutputFit, s)->checked);
  s.toolbarVisible = false;
  EXPECT_FALSE(CommandRule(cmd::kToolbar, s)->checked);
}

TEST(FramePanes, TableTitlesAndHelpPages) {
  EXPECT_EQ(PaneTable().size(), 18u);
  int left = 0;
  for (const PaneEntry& p : PaneTable()) left += p.left ? 1 : 0;
  EXPECT_EQ(left, 16);
  const PaneEntry* final = FindPane(4013);
  ASSERT_NE(final, nullptr);
  EXPECT_EQ(PaneCaption(final->title), "Final Output");
  EXPECT_EQ(PaneTabCaption(final->title), "Final Otput");
  EXPECT_EQ(PaneTabCaption("Color Grade"), "Color Grade");
  EXPECT_EQ(FindPaneByCommand(cmd::kShowPresets)->id, 4010);
  EXPECT_EQ(QuickHelpPage("index.htm"), "index_full.htm");
  EXPECT_EQ(QuickHelpPage("Paint.HTM"), "paint.htm");
  EXPECT_EQ(QuickHelpPage("INDEX.htm"), "index.htm");  // the swap looks at the page as given
}

class FramePlacementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test::ScratchDir("frame_placement");
    Profile::SetProfileRootForTests(dir);
  }
  void TearDown() override { Profile::SetProfileRootForTests({}); }
  std::filesystem::path dir;
};

TEST_F(FramePlacementTest, WrittenAndReadBackAndBadValuesCountAsMissing) {
  {
    Profile p;
    FramePlacement none;
    none.Read(p);
    EXPECT_FALSE(none.HasRect());  // a first start opens maximised
    FramePlacement f;
    f.status = 1, f.left = 100, f.top = 50, f.right = 1300, f.bottom = 850, f.layout = "panes";
    f.Write(p);
  }
  Profile p;
  FramePlacement back;
  back.Read(p);
  ASSERT_TRUE(back.HasRect());
  EXPECT_EQ(back.left, 100);
  EXPECT_EQ(back.bottom, 850);
  EXPECT_EQ(back.layout, "panes");
  // Each of these stored values makes the placement count as missing.
  const std::pair<const char*, int> bad[] = {{"Left", -10}, {"Status", 7}, {"Right", 105}, {"Bottom", 9000000},
                                             {"Top", -500000}};
  for (const auto& [entry, value] : bad) {
    Profile q;
    FramePlacement good;
    good.status = 1, good.left = 100, good.top = 50, good.right = 1300, good.bottom = 850;
    good.Write(q);
    q.WriteProfileInt("Frame", entry, value);
    FramePlacement r;
    r.Read(q);
    EXPECT_FALSE(r.HasRect()) << entry << " " << value;
  }
}

TEST(FramePlacementResolve, PulledBackInsideTheScreen) {
  FramePlacement f;
  f.status = 1, f.left = 5000, f.top = 4000, f.right = 5800, f.bottom = 4600;
  const Rect r = f.Resolve(Rect(0, 0, 1920, 1080), Size(32, 32));
  EXPECT_EQ(r.left, 1920 - 32);
  EXPECT_EQ(r.top, 1080 - 32);
  EXPECT_EQ(r.Width(), 800);
  EXPECT_EQ(r.Height(), 600);
  f.left = 10, f.top = 20, f.right = 810, f.bottom = 620;
  const Rect in = f.Resolve(Rect(0, 30, 1920, 1080));
  EXPECT_EQ(in.left, 10);
  EXPECT_EQ(in.top, 50);  // workspace coordinates: the work area's top is added
}

TEST(FrameFiles, DropClassificationAndHandedOverPaths) {
  EXPECT_TRUE(IsDropImage("/a/b/PHOTO.JPG"));
  EXPECT_FALSE(IsDropImage("/a/b/photo.jpeg"));  // only four-character endings
  EXPECT_TRUE(IsDropImage("/a/raw.NEF"));
  EXPECT_FALSE(IsDropImage("/a/notes.txt"));
  EXPECT_TRUE(IsEnvironmentImage("/a/sky.HDR"));
  EXPECT_TRUE(IsEnvironmentImage("/a/sky.hdri"));
  EXPECT_TRUE(IsTemplatePack("/a/pack.WPK"));

  const std::filesystem::path dir = test::ScratchDir("frame_files");
  const std::filesystem::path photo = dir / "p.png", text = dir / "t.txt";
  std::ofstream(photo) << "x";
  std::ofstream(text) << "x";
  std::string why;
  EXPECT_TRUE(IsAcceptableOpenPath(photo, &why)) << why;
  EXPECT_FALSE(IsAcceptableOpenPath(text, &why));
  EXPECT_FALSE(IsAcceptableOpenPath(dir, &why));                 // a folder
  EXPECT_FALSE(IsAcceptableOpenPath(dir / "gone.png", &why));    // missing
  EXPECT_FALSE(IsAcceptableOpenPath("relative/p.png", &why));    // not absolute
  std::filesystem::create_directory(dir / "d.jpg");
  EXPECT_FALSE(IsAcceptableOpenPath(dir / "d.jpg", &why));       // a folder with an image's name
  EXPECT_EQ(TemplateDisplayName("/x/y/Quorrin.zef"), "Quorrin");
}

}  // namespace
}  // namespace wyl


namespace wyl {
namespace {

class OverlayConfirm : public ::testing::Test {
 protected:
  void SetUp() override {
    stock = test::ScratchDir("stock");
    docs = test::ScratchDir("docs");
    SetKnownFolderForTests(KnownFolder::kStockContent, stock);
    SetKnownFolderForTests(KnownFolder::kDocuments, docs);
    std::filesystem::create_directories(stock / "Vortrel");
    std::filesystem::create_directories(docs / "WYL" / "Vortrel");
  }
  void TearDown() override {
    SetKnownFolderForTests(KnownFolder::kStockContent, {});
    SetKnownFolderForTests(KnownFolder::kDocuments, {});
  }
  void Put(const std::filesystem::path& p) { std::ofstream(p) << "x"; }
  std::filesystem::path stock, docs;
};

TEST_F(OverlayConfirm, TheQuestionFollowsWhereTheFileLives) {
  Put(stock / "Vortrel" / "oil portrait.vevev");
  Put(stock / "Vortrel" / "wood.vevev");
  Put(docs / "WYL" / "Vortrel" / "wood.vevev");
  Put(docs / "WYL" / "Vortrel" / "mine_v2.vevev");
  CUserDiffData data("WYL", "Vortrel");
  std::vector<std::pair<std::string, unsigned>> asked;
  auto box = [&](const std::string& text, unsigned flags) {
    asked.push_back({text, flags});
    return 6;
  };
  EXPECT_EQ(ConfirmDeleteOrReset(data, "mine_v2.vevev", false, box), 6);
  EXPECT_EQ(ConfirmDeleteOrReset(data, "wood.vevev", false, box), 6);
  EXPECT_EQ(ConfirmDeleteOrReset(data, "oil portrait.vevev", false, box), 7);
  EXPECT_EQ(ConfirmDeleteOrReset(data, "gone.vevev", false, box), 7);
  EXPECT_EQ(ConfirmDeleteOrReset(data, "gone.vevev", true, box), 6);
  ASSERT_EQ(asked.size(), 4u);  // nothing asked for the missing file
  EXPECT_EQ(asked[0].first, "Confirm Delete\nDo you want to delete the User file: 'Mine_v2' ?");
  EXPECT_EQ(asked[0].second, 4u);
  EXPECT_EQ(asked[1].first, "Confirm Revert to Factory\nDo you want to revert the file: 'Wood' to original factory settings?");
  EXPECT_EQ(asked[2].first.rfind("Factory File\n'Oil portrait' is a Factory installed file.\n", 0), 0u) << asked[2].first;
  EXPECT_EQ(asked[2].second, 0u);
  EXPECT_EQ(asked[3].first, "Confirm Delete\nDo you want to delete 'Gone' ?");
}

TEST_F(OverlayConfirm, ResetRemovesOnlyTheOverrides) {
  Put(stock / "Vortrel" / "Oil.vevev");
  Put(stock / "Vortrel" / "Wood.vevev");
  std::filesystem::create_directories(stock / "Vortrel" / "Sub");
  Put(docs / "WYL" / "Vortrel" / "Oil.vevev");
  Put(docs / "WYL" / "Vortrel" / "Mine.vevev");
  std::filesystem::create_directories(docs / "WYL" / "Vortrel" / "Sub");
  CUserDiffData data("WYL", "Vortrel");
  std::vector<std::string> failed;
  EXPECT_TRUE(RemoveUserOverrides(data, &failed));
  EXPECT_FALSE(std::filesystem::exists(docs / "WYL" / "Vortrel" / "Oil.vevev"));
  EXPECT_TRUE(std::filesystem::exists(docs / "WYL" / "Vortrel" / "Mine.vevev"));
  EXPECT_TRUE(std::filesystem::is_directory(docs / "WYL" / "Vortrel" / "Sub"));
  EXPECT_TRUE(std::filesystem::exists(stock / "Vortrel" / "Oil.vevev"));
}

}  // namespace
}  // namespace wyl

TEST(WheelThrottle, OnlyTheFirstOfCloseNotchesPasses) {
  wyl::WheelThrottle wheel;
  EXPECT_TRUE(wheel.Pass(1000));
  EXPECT_FALSE(wheel.Pass(1030));   // 30 ms after the last
  EXPECT_FALSE(wheel.Pass(1070));   // 40 ms after the (unpassed) last: the stamp moved on
  EXPECT_FALSE(wheel.Pass(1120));   // exactly 50 ms is not more than 50
  EXPECT_TRUE(wheel.Pass(1171));
  EXPECT_TRUE(wheel.Pass(5));       // the tick count wrapped round
}
