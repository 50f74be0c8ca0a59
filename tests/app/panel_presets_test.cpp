// The Presets pane: the folder scan of stock and user presets (the user copy
// winning, variations attached by their prefix, HD thumbnails, sorting),
// and the pane in the main frame offscreen: its cards with thumbnails read
// in the background, choosing a preset or a variation for the painting,
// entering a user folder and leaving it, starring, and the list switched off
// while a painting runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "app/frame_state.h"
#include "app/main_frame_wnd.h"
#include "app/panel_presets.h"
#include "templates/pack_dialogs/create_icon_help_dlg.h"
#include "app/preset_scan.h"
#include "document/wyl_doc.h"
#include "files/preset_records.h"
#include "files/user_diff_data.h"
#include "platform/core/archive.h"
#include "platform/core/known_folders.h"
#include "platform/core/profile.h"
#include "platform/gui/application.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/message_box.h"
#include "platform/gui/testing/gui_test.h"
#include "platform/core/files_util.h"
#include "templates/pack_dialogs/mix_zefs_dlg.h"
#include "templates/packs/template_archive.h"
#include "templates/template_files.h"
#include "tests/support/golden.h"
#include "tests/support/scratch_folders.h"
#include "tests/support/test_data.h"
#include "tests/document/run_fixture.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

void Touch(const fs::path& p, const std::string& text = "x") {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

void WriteVariation(const fs::path& p, const std::string& name) {
  fs::create_directories(p.parent_path());
  Archive ar = Archive::ForStoring();
  ar.WriteInt32(898989);
  ar.WriteString(name);
  ASSERT_TRUE(ar.SaveToFile(p));
}

void WriteMeta(const fs::path& p, const std::string& text, int flags) {
  Archive ar = Archive::ForStoring();
  MetaFile m;
  m.description = text;
  m.flags = flags;
  m.hasFlags = true;
  StoreMetaFile(ar, m);
  ASSERT_TRUE(ar.SaveToFile(p));
}

class PresetScan : public test::ScratchContentFolders {
 protected:
  void SetUp() override {
    ScratchContentFolders::SetUp();
    Profile::SetProfileRootForTests(test::ScratchDir("preset_scan_profile"));
    profile = std::make_unique<Profile>("PresetScanTest");
    overlay.SetFolders("WYL", "objectpacks");
    overlay.CreateUserFolders();
  }
  void TearDown() override {
    profile.reset();
    Profile::SetProfileRootForTests({});
    ScratchContentFolders::TearDown();
  }
  fs::path Stock(const std::string& name) const { return stock / "objectpacks" / name; }
  fs::path UserFile(const std::string& name) const { return User("objectpacks") / name; }
  std::vector<std::string> Paths(const PresetScanResult& r) const {
    std::vector<std::string> v;
    for (auto& e : r.entries) v.push_back(e.path);
    return v;
  }
  CUserDiffData overlay;
  std::unique_ptr<Profile> profile;
};

TEST_F(PresetScan, UserCopiesWinAndVariationsFollowTheirPrefix) {
  Touch(Stock("b.zef"));
  Touch(Stock("a.zef"));
  Touch(Stock("ab.zef"));
  Touch(Stock("a.hdzef"));
  WriteVariation(Stock("a.001"), "Soft\nless contrast");
  WriteVariation(Stock("a.000"), "never");
  WriteVariation(UserFile("ab.002"), "Mine");
  Touch(UserFile("B.zef"));
  Touch(UserFile("a.zef"));
  WriteMeta(UserFile("a.meta"), "User text", 3);
  WriteMeta(Stock("a.meta"), "Stock text", 1);
  fs::create_directories(User("objectpacks") / "Portraits");
  fs::create_directories(User("objectpacks") / ".hidden");
  fs::create_directories(stock / "objectpacks" / "StockOnlyFolder");
  profile->WriteProfileString("Settings", "StarredPresets", "AB.ZEF");
  const PresetScanResult r = ScanPresetFolder(overlay, 0, *profile);
  // Equal names but for case keep their order: the user copy first.
  EXPECT_EQ(Paths(r), (std::vector<std::string>{"Portraits", "a.hdzef", "a.zef", "ab.zef", "B.zef", "b.zef"}));
  EXPECT_EQ(r.preset_count, 5);
  EXPECT_EQ(r.variation_count, 2);  // a.000 is no variation
  const PresetListEntry& a = r.entries[2];
  EXPECT_EQ(a.name, "A");
  EXPECT_EQ(a.info, "User text");
  EXPECT_EQ(a.flags, 3);
  ASSERT_EQ(a.variations.size(), 1u);
  EXPECT_EQ(a.variations[0], std::make_pair(std::string("a.001"), std::string("Soft\nless contrast")));
  EXPECT_EQ(r.entries[1].variations.size(), 1u);  // a.hdzef shares the prefix "a."
  EXPECT_EQ(r.entries[3].flags, 0x80);            // starred, without regard to case
  ASSERT_EQ(r.entries[3].variations.size(), 1u);
  EXPECT_EQ(r.entries[3].variations[0].first, "ab.002");
  EXPECT_EQ(r.entries[0].kind, PresetListEntry::kFolder);
  EXPECT_EQ(r.entries[0].thumbnail, overlay.GetStockRoot() + "/Folder.jpg");
}

TEST_F(PresetScan, ThumbnailsFallBackFromHdToPlainToTheDefault) {
  Touch(Stock("a.hdzef"));
  Touch(Stock("a.jpg"));
  Touch(Stock("c.hdzef"));
  Touch(Stock("c.hdjpg"));
  Touch(Stock("c.jpg"));
  Touch(Stock("d.zef"));
  const PresetScanResult r = ScanPresetFolder(overlay, 0, *profile);
  ASSERT_EQ(r.entries.size(), 3u);
  EXPECT_EQ(fs::path(r.entries[0].thumbnail).filename(), "a.jpg");
  EXPECT_EQ(fs::path(r.entries[1].thumbnail).filename(), "c.hdjpg");
  EXPECT_EQ(r.entries[2].thumbnail, overlay.GetStockRoot() + "/default.jpg");
}

TEST_F(PresetScan, InASubFolderOnlyTheUserFolderIsReadAfterTheUpEntry) {
  Touch(Stock("stock.zef"));
  Touch(UserFile("Portraits/face.zef"));
  fs::create_directories(User("objectpacks") / "Portraits" / "Deeper");
  overlay.SetRelativeFolder("Portraits", true);
  const PresetScanResult r = ScanPresetFolder(overlay, 0, *profile);
  EXPECT_EQ(Paths(r), (std::vector<std::string>{"..", "face.zef"}));
  EXPECT_EQ(r.scanned_folder, "/Portraits");
}

TEST_F(PresetScan, SortingByDatePutsTheNewestFirst) {
  Touch(Stock("old.zef"));
  Touch(Stock("new.zef"));
  const auto now = fs::file_time_type::clock::now();
  fs::last_write_time(Stock("old.zef"), now - std::chrono::hours(48));
  fs::last_write_time(Stock("new.zef"), now);
  EXPECT_EQ(Paths(ScanPresetFolder(overlay, 1, *profile)), (std::vector<std::string>{"new.zef", "old.zef"}));
  EXPECT_EQ(Paths(ScanPresetFolder(overlay, 0, *profile)), (std::vector<std::string>{"new.zef", "old.zef"}));
  EXPECT_EQ(NormalizePresetFileName("Quorrin"), "Quorrin.zef");
  EXPECT_EQ(NormalizePresetFileName("/a/b/Oil.003"), "Oil.003");
  EXPECT_EQ(PresetTitle("drybrush.zef"), "Drybrush");
}

TEST(PresetThumbnails, TheLoaderShrinksToTheListWidthOffTheUiThread) {
  const fs::path dir = test::ScratchDir("preset_thumbs");
  CISImageEx big;
  ASSERT_EQ(big.Create(300, 200, 24), 0u);
  ASSERT_EQ(big.SaveFile(dir / "big.jpg"), 0u);
  PresetThumbnailLoader loader;
  std::atomic<int> calls{0};
  const std::thread::id ui = std::this_thread::get_id();
  std::atomic<bool> other_thread{false};
  const int gen = loader.Start({{4, (dir / "big.jpg").string(), true}, {5, (dir / "missing.jpg").string(), true}},
                               [&] {
                                 ++calls;
                                 if (std::this_thread::get_id() != ui) other_thread = true;
                               });
  std::vector<PresetThumbnailLoader::Result> got;
  for (int i = 0; i < 500 && got.size() < 2; ++i) {
    auto more = loader.TakeResults();
    for (auto& r : more) got.push_back(std::move(r));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(got.size(), 2u);
  EXPECT_TRUE(other_thread);
  EXPECT_EQ(got[0].generation, gen);
  ASSERT_TRUE(got[0].picture);
  EXPECT_EQ(got[0].picture->m_nWidth, 54u);
  EXPECT_EQ(got[0].picture->m_nHeight, 36u);
  EXPECT_FALSE(got[1].picture);
}

// ---- The pane in the frame -------------------------------------------------------------------

class PresetsPaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = test::ScratchDir("presets_pane_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    Profile::SetProfileRootForTests(root / "config");
    SetKnownFolderForTests(KnownFolder::kDocuments, root / "docs");
    previous = SetMessageBoxHook([this](Window*, const std::string& text, const std::string&, unsigned) {
      boxes.push_back(text);
      return IDYES;
    });
    profile = std::make_unique<Profile>();
    // No template chosen before: the list starts without a choice.
    profile->WriteProfileString("Settings", "LastZef5", "");
    Start();
  }
  // A start of the program's window with the stored settings.
  void Start() {
    doc = std::make_unique<CWYLDoc>();
    doc->SetPainterSettings(&settings);
    doc->SetProfile(profile.get());
    frame = std::make_unique<CMainFrame>(*doc, *profile);
    ASSERT_TRUE(frame->Build());
    frame->ShowNormal();
    frame->MoveWindow(Rect(0, 0, 1280, 800));
    ASSERT_TRUE(guitest::ShowAndWait(*frame));
    frame->ShowSidePane(4010);
    Application::PumpFor(50);
    pane = dynamic_cast<CPanelPresets*>(frame->Panes().GetContent(4010));
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(Application::PumpingWait([&] { return !pane->ThumbnailsPending(); }, 10000, PumpMode::All));
    Application::PumpFor(30);
  }
  void TearDown() override {
    frame.reset();
    doc.reset();
    profile.reset();
    SetMessageBoxHook(previous);
    SetKnownFolderForTests(KnownFolder::kDocuments, {});
    Profile::SetProfileRootForTests({});
  }
  // The list position of a path, and a click on its row.
  int PositionOf(const std::string& path) {
    CPresetBrowserSelector& list = pane->List();
    for (int p = 0; p < list.GetCount(); ++p)
      if (list.GetItemPath(p) == path) return p;
    return -1;
  }
  void ClickRow(int pos, int x = 120) {
    CPresetBrowserSelector& list = pane->List();
    list.m_nSel = pos;
    list.EnsureSelVisible();
    const SelectorLayout L = list.ComputeLayout();
    const Rect cell = list.GetCellRect(L, pos);
    guitest::MouseClick(list, Point(x, (cell.top + cell.bottom) / 2));
    Application::PumpFor(60);
  }
  fs::path root;
  PainterSettings settings;
  std::unique_ptr<Profile> profile;
  std::unique_ptr<CWYLDoc> doc;
  std::unique_ptr<CMainFrame> frame;
  CPanelPresets* pane = nullptr;
  MessageBoxHook previous;
  std::vector<std::string> boxes;
};

TEST_F(PresetsPaneTest, ListsTheStockPresetsAsCardsWithTheirPictures) {
  CPresetBrowserSelector& list = pane->List();
  ASSERT_GE(list.GetCount(), 12);
  const int q = PositionOf("Quorrin.zef");
  ASSERT_GE(q, 0);
  EXPECT_EQ(list.GetItemName(q), "Quorrin");
  EXPECT_FALSE(list.GetItemInfo(q).empty());
  EXPECT_EQ(list.GetSubItemState(q), 10);  // its variation is folded under it
  EXPECT_EQ(list.Item(q)->note, "NEW");
  for (int i = 0; i < list.GetCount(); ++i) {
    EXPECT_TRUE(list.Item(i)->thumbnail.HasImage()) << list.GetItemPath(i);
    EXPECT_EQ(list.Item(i)->thumbnail.m_nWidth, 54u) << list.GetItemPath(i);
  }
  EXPECT_TRUE(pane->IsWindowEnabled());
  const Bitmap shot = pane->Render();
  shot.SavePng(test::ArtefactDir() / "app_presets_pane_full.png");
  EXPECT_TRUE(test::MatchesGolden(shot, "app_presets_pane"));
}

TEST_F(PresetsPaneTest, TheTemplateChosenLastIsChosenAgainAtTheNextStart) {
  struct Case {
    const char* stored;  // nullptr: never stored
    const char* chosen;  // "" when nothing is chosen
  } cases[] = {{"Dry Brush.zef", "Dry Brush.zef"},
               {nullptr, "Quorrin.zef"},
               {"Gone.zef", ""},
               {"../../outside.zef", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(none)");
    frame.reset();
    doc.reset();
    const fs::path config = root / "config" / (std::string("start_") + std::to_string(&c - cases));
    Profile::SetProfileRootForTests(config);
    profile = std::make_unique<Profile>();
    if (c.stored) profile->WriteProfileString("Settings", "LastZef5", c.stored);
    settings.m_sTemplatePath.clear(), settings.m_sVariationPath.clear(), settings.m_sPresetFileName.clear();
    Start();
    EXPECT_EQ(doc->App().m_sTemplatePath.filename().string(), c.chosen);
    EXPECT_EQ(pane->CurrentPreset(), c.chosen);
  }
  // Choosing another one stores it for the next start.
  ClickRow(PositionOf("Dry Brush.zef"));
  EXPECT_EQ(profile->GetProfileString("Settings", "LastZef5", ""), "Dry Brush.zef");
}

TEST_F(PresetsPaneTest, ChoosingAPresetOrAVariationSetsTheDocumentsTemplate) {
  const int d = PositionOf("Dry Brush.zef");
  ASSERT_GE(d, 0);
  ClickRow(d);
  EXPECT_EQ(doc->App().m_sTemplatePath.filename(), "Dry Brush.zef");
  EXPECT_EQ(doc->App().m_sPresetFileName, "Dry Brush.zef");
  EXPECT_EQ(pane->CurrentPreset(), "Dry Brush.zef");
  // A plain click keeps the variations folded; the variations button unfolds them.
  EXPECT_LT(PositionOf("Dry Brush.001"), 0);
  CPresetBrowserSelector& list = pane->List();
  int top = 0;
  ASSERT_TRUE(list.GetRowTop(d, top));
  const Rect button = list.GetVariationsButtonRect(top);
  guitest::MouseClick(list, Point((button.left + button.right) / 2, (button.top + button.bottom) / 2));
  Application::PumpFor(60);
  // Choosing a variation keeps the template and names the variation.
  const int v = PositionOf("Dry Brush.001");
  ASSERT_GT(v, d);
  ClickRow(v);
  EXPECT_EQ(doc->App().m_sTemplatePath.filename(), "Dry Brush.zef");
  EXPECT_EQ(doc->App().m_sVariationPath.filename(), "Dry Brush.001");
  EXPECT_EQ(doc->App().m_sPresetFileName, "Dry Brush.001");
}

TEST_F(PresetsPaneTest, AUserFolderIsEnteredAndLeftThroughItsUpEntry) {
  CUserDiffData user(kUserDiffProduct, "objectpacks");
  const fs::path folder = fs::path(user.GetUserDir()) / "Portraits";
  fs::create_directories(folder);
  fs::copy_file(user.GetStockDir() + "/Quorrin.zef", folder / "Face.zef");
  pane->ScanPresetFolder();
  const int f = PositionOf("Portraits");
  ASSERT_EQ(f, 0);  // folders come first
  ClickRow(f);
  EXPECT_EQ(pane->Overlay().GetRelativeFolder(), "/Portraits");
  CPresetBrowserSelector& list = pane->List();
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.GetItemPath(0), "..");
  EXPECT_EQ(list.GetItemPath(1), "Face.zef");
  EXPECT_EQ(list.GetCurSel(), -1);
  Application::PumpingWait([&] { return !pane->ThumbnailsPending(); }, 5000, PumpMode::All);
  Application::PumpFor(700);  // the folder entry's ignored-click time
  ClickRow(0);
  EXPECT_EQ(pane->Overlay().GetRelativeFolder(), "");
  EXPECT_EQ(list.GetCurSel(), 0);  // the folder entered before
  EXPECT_GE(list.GetCount(), 13);
}

TEST_F(PresetsPaneTest, StarringTogglesTheStoredListAndTheItemsMark) {
  CPresetBrowserSelector& list = pane->List();
  const int p = PositionOf("Pastel.zef");
  ASSERT_GE(p, 0);
  list.SetCurSel(p);
  pane->SendCommand(CPanelPresets::kCmdStar);
  EXPECT_TRUE(IsPresetStarred("pastel.zef", *profile));
  EXPECT_TRUE(list.Item(list.GetItemIndex(PositionOf("Pastel.zef")))->tag_flags & 0x80);
  list.SetCurSel(PositionOf("Pastel.zef"));
  pane->SendCommand(CPanelPresets::kCmdStar);
  EXPECT_FALSE(IsPresetStarred("Pastel.zef", *profile));
}

TEST_F(PresetsPaneTest, TheListIsSwitchedOffWhileAPaintingRuns) {
  pane->EnableStartStop(true);
  EXPECT_FALSE(pane->List().IsWindowEnabled());
  EXPECT_FALSE(pane->GetControl(CPanelPresets::kStartId)->IsWindowEnabled());
  EXPECT_TRUE(pane->GetControl(CPanelPresets::kStopId)->IsWindowEnabled());
  // The idle update follows the document again.
  Application::PumpFor(50);
  EXPECT_TRUE(pane->List().IsWindowEnabled());
  EXPECT_FALSE(pane->GetControl(CPanelPresets::kStopId)->IsWindowEnabled());
}

TEST_F(PresetsPaneTest, StartingARunRecordsItsPresetAmongTheRecentOnes) {
  profile->WriteProfileString("Settings", "RecentPresets", "Pastel.zef;Dry Brush.zef");
  const int d = PositionOf("Dry Brush.zef");
  ASSERT_GE(d, 0);
  ClickRow(d);
  ASSERT_EQ(doc->App().m_sTemplatePath.filename(), "Dry Brush.zef");
  settings.m_nNumStrokes = 300;
  settings.m_nResolution = 0;
  ASSERT_TRUE(frame->OpenImage(test::SmallPhoto("coffee.png")));
  guitest::MouseClick(*pane->GetControl(CPanelPresets::kStartId), Point(10, 8));
  ASSERT_TRUE(Application::PumpingWait([&] { return doc->IsPainting(); }, 5000, PumpMode::All));
  std::vector<std::string> recent;
  ReadRecentPresets(recent, *profile);
  EXPECT_EQ(recent, (std::vector<std::string>{"Dry Brush.zef", "Pastel.zef"}));
  // While it runs the list is off and Stop is on; Stop ends the run. (The
  // frame may show another pane on that side meanwhile: the pane is brought
  // back first, its state follows when it shows.)
  frame->ShowSidePane(4010);
  Application::PumpFor(50);
  EXPECT_FALSE(pane->List().IsWindowEnabled());
  EXPECT_TRUE(pane->GetControl(CPanelPresets::kStopId)->IsWindowEnabled());
  guitest::MouseClick(*pane->GetControl(CPanelPresets::kStopId), Point(10, 8));
  ASSERT_TRUE(Application::PumpingWait([&] { return !doc->IsPainting(); }, 10000, PumpMode::All));
  frame->ShowSidePane(4010);
  Application::PumpFor(50);
  EXPECT_TRUE(pane->List().IsWindowEnabled());
  // The keyword search lists the recent presets in their order.
  pane->List().m_strSearch = "#recent";
  pane->List().ApplySearch();
  ASSERT_EQ(pane->List().VisibleList().size(), 2u);
  EXPECT_EQ(pane->List().GetItemPath(0), "Dry Brush.zef");
  EXPECT_EQ(pane->List().GetItemPath(1), "Pastel.zef");
}

TEST_F(PresetsPaneTest, AFactoryPresetIsNotDeleted) {
  const int p = PositionOf("Gouache.zef");
  ASSERT_GE(p, 0);
  pane->List().SetCurSel(p);
  pane->SendCommand(CPanelPresets::kCmdDelete);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].rfind("Factory Preset\n", 0), 0u);
  EXPECT_GE(PositionOf("Gouache.zef"), 0);
}

TEST_F(PresetsPaneTest, CreateIconAndHelpOpensTheAssetDialogForAMainPresetOnly) {
  CPresetBrowserSelector& list = pane->List();
  bool opened = false;
  fs::path dialogPreset;
  std::string dialogName;
  auto expectNoDialog = [&] {
    guitest::DriveNextModalDialog([&](Dialog& d) {
      opened = true;
      d.EndDialog(IDCANCEL);
    });
  };
  // Nothing chosen, a folder, a variation: each is refused with its message.
  CUserDiffData user(kUserDiffProduct, "objectpacks");
  fs::create_directories(fs::path(user.GetUserDir()) / "Portraits");
  pane->ScanPresetFolder();
  const int d = PositionOf("Dry Brush.zef");
  ASSERT_GE(d, 0);
  list.ToggleSubItems(list.GetItemIndex(d));
  const struct {
    std::string path;
    std::string message;
  } refused[] = {
      {"", "Select a preset before creating its icon or help file."},
      {"Portraits", "Select a preset rather than a preset folder."},
      {"Dry Brush.001", "Create Icon and Help is available for the main preset, not a variation."},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.path);
    boxes.clear();
    list.m_nSel = c.path.empty() ? -1 : PositionOf(c.path);
    if (!c.path.empty()) {
      ASSERT_GE(list.m_nSel, 0);
    }
    expectNoDialog();
    pane->SendCommand(CPanelPresets::kCmdIconHelp);
    Application::PumpFor(20);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], c.message);
  }
  EXPECT_FALSE(opened);
  guitest::DriveNextModalDialog({});
  // A main preset: the dialog gets its resolved file and list name, and the
  // preset stays chosen after the rescan.
  boxes.clear();
  list.SetCurSel(PositionOf("Pastel.zef"));
  guitest::DriveNextModalDialog([&](Dialog& dlg) {
    if (auto* a = dynamic_cast<CCreateIconHelpDlg*>(&dlg)) {
      dialogPreset = a->Assets().presetPath;
      dialogName = a->Assets().displayName;
    }
    dlg.EndDialog(IDCANCEL);
  });
  pane->SendCommand(CPanelPresets::kCmdIconHelp);
  Application::PumpFor(30);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(dialogPreset, fs::path(user.GetStockDir()) / "Pastel.zef");
  EXPECT_EQ(dialogName, list.GetItemName(PositionOf("Pastel.zef")));
  ASSERT_GE(list.GetCurSel(), 0);
  EXPECT_EQ(list.GetItemPath(list.GetCurSel()), "Pastel.zef");
}

TEST_F(PresetsPaneTest, AnInstalledPackAndARemixShowAtOnce) {
  // A pack of one template into its own sub folder, opened as from the desktop.
  TemplateArchive a;
  a.header = TemplateArchiveHeaderFor("Oils");
  CUserDiffData stock(kUserDiffProduct, "objectpacks");
  std::vector<uint8_t> zef;
  ASSERT_TRUE(ReadWholeFile(fs::path(stock.GetStockDir()) / "Quorrin.zef", &zef));
  a.templateFiles = {{"Oil.zef", zef}};
  const fs::path archive = root / "oil.wpk";
  const std::vector<uint8_t> bytes = BuildTemplateArchive(a);
  ASSERT_TRUE(AtomicSave(archive, std::span<const uint8_t>(bytes)));
  ASSERT_LT(PositionOf("Oils"), 0);
  guitest::DriveNextModalDialog([](Dialog& dlg) { guitest::ClickControl(dlg, IDOK); });
  ASSERT_TRUE(frame->OpenPath(archive));
  Application::PumpFor(60);
  EXPECT_EQ(PositionOf("Oils"), 0);  // folders come first

  // A remix of two stock templates made in the remix window.
  ASSERT_LT(PositionOf("X_Mix.zef"), 0);
  guitest::DriveNextModalDialog([](Dialog& dlg) {
    auto* d = dynamic_cast<CMixZefsDlg*>(&dlg);
    ASSERT_NE(d, nullptr);
    TemplateRemix& r = d->Remix();
    auto row = [&](const std::string& n) {
      return int(std::find(r.m_listNames.begin(), r.m_listNames.end(), n) - r.m_listNames.begin());
    };
    EXPECT_TRUE(r.AddUnderpaint(row("Quorrin")));
    EXPECT_TRUE(r.AddDetail(row("Dry Brush")));
    d->SetControlText(CMixZefsDlg::kFileName, "Mix");
    guitest::ClickControl(dlg, IDOK);
    guitest::ClickControl(dlg, IDCANCEL);
  });
  frame->SendCommand(cmd::kTemplateRemix);
  Application::PumpFor(60);
  EXPECT_TRUE(fs::exists(fs::path(stock.GetUserDir()) / "X_Mix.zef"));
  EXPECT_GE(PositionOf("X_Mix.zef"), 0);
}

}  // namespace
}  // namespace wyl
