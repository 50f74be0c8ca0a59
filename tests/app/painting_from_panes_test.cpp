// Painting from the window as a user does: a photo, a stock preset chosen in
// the Presets pane and shown in the Painter pane, the output size from its list, Start on its strip, the
// view growing the painting, and the painting saved under the proposed name;
// Stop halfway with the wait window; pause, a quick save while paused and
// continue; and the same picture as the command-line painter. Screenshots of
// the window before, during and after a painting are left as artefacts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/frame_state.h"
#include "app/main_frame_wnd.h"
#include "app/panel_full_screen.h"
#include "app/panel_painting.h"
#include "app/panel_quick_tool.h"
#include "browsers/windows/favorite_sheet.h"
#include "app/panel_presets.h"
#include "document/settings/painter_profile.h"
#include "document/wyl_doc.h"
#include "panes/windows/right_pane_grade.h"
#include "templates/windows/make_zef_dlg.h"
#include "imaging/is_image_ex.h"
#include "platform/core/known_folders.h"
#include "platform/core/process.h"
#include "platform/core/profile.h"
#include "platform/gui/application.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/message_box.h"
#include "platform/gui/metrics.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/document/run_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/test_data.h"
#include "ui/black_combo_box.h"
#include "ui/black_edit.h"
#include "ui/palette_combo.h"
#include "tests/document/doc_status_code.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

void SaveShot(const Bitmap& b, const std::string& name) { b.SavePng(test::ArtefactDir() / (name + ".png")); }

// The stock preset the tests paint with (the build makes the stock content).
fs::path StockPreset() { return GetStockContentFolder() / "objectpacks" / "Classic Oil.zef"; }

class PanesPaintingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = test::ScratchDir("panes_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    Profile::SetProfileRootForTests(root / "config");
    SetKnownFolderForTests(KnownFolder::kDocuments, root / "docs");
    profile = std::make_unique<Profile>();
    // The stored settings as a start of the program reads them; a test run
    // never paints on non-stop nor waits at the dry reveal.
    LoadPainterSettings(*profile, settings);
    // A first start: no template was chosen before.
    profile->WriteProfileString("Settings", "LastZef5", "");
    settings.m_bNonStop = 0;
    settings.m_bDryReveal = 0;
    settings.m_nResolution = 0;
    previous = SetMessageBoxHook([this](Window*, const std::string& text, const std::string& caption, unsigned) {
      boxes.push_back(caption + "\n" + text);
      return IDOK;
    });
    doc = std::make_unique<CWYLDoc>();
    doc->SetPainterSettings(&settings);
    doc->SetProfile(profile.get());
    frame = std::make_unique<CMainFrame>(*doc, *profile);
    ASSERT_TRUE(frame->Build());
    frame->ShowNormal();
    frame->MoveWindow(Rect(0, 0, 1280, 860));
    ASSERT_TRUE(guitest::ShowAndWait(*frame));
    Application::PumpFor(50);
    ASSERT_TRUE(fs::exists(StockPreset())) << "the stock content is built with the program";
  }
  void TearDown() override {
    if (doc) test::StopAndJoin(*doc);
    frame.reset();
    doc.reset();
    profile.reset();
    SetMessageBoxHook(previous);
    SetKnownFolderForTests(KnownFolder::kDocuments, {});
    Profile::SetProfileRootForTests({});
  }
  CRightPaneDlg& Painter() { return frame->SidePanes()->Painter(); }
  CRightPanelStartDlg& Strip() { return frame->SidePanes()->PainterStrip(); }

  // A click on the row of a stock preset in the Presets pane.
  void ChooseInPresetsPane(const std::string& file) {
    ASSERT_TRUE(frame->RouteCommand(cmd::kShowPresets));
    Application::PumpFor(50);
    auto* presets = dynamic_cast<CPanelPresets*>(frame->Panes().GetContent(4010));
    ASSERT_NE(presets, nullptr);
    ASSERT_TRUE(Application::PumpingWait([&] { return !presets->ThumbnailsPending(); }, 10000, PumpMode::All));
    CPresetBrowserSelector& list = presets->List();
    int pos = -1;
    for (int p = 0; p < list.GetCount(); ++p)
      if (list.GetItemPath(p) == file) pos = p;
    ASSERT_GE(pos, 0) << file;
    list.m_nSel = pos;
    list.EnsureSelVisible();
    const SelectorLayout L = list.ComputeLayout();
    const Rect cell = list.GetCellRect(L, pos);
    guitest::MouseClick(list, Point(120, (cell.top + cell.bottom) / 2));
    Application::PumpFor(60);
    ASSERT_EQ(doc->App().m_sTemplatePath.filename(), file);
  }
  // The user's steps up to Start: the photo, the preset, the Painter pane, the size.
  void SetUpPainting(int strokes) {
    ASSERT_TRUE(frame->OpenImage(test::SmallPhoto("coffee.png")));
    ChooseInPresetsPane(StockPreset().filename().string());
    // The Painter pane's first showing hands over to the Presets pane; the second stays.
    ASSERT_TRUE(frame->RouteCommand(cmd::kShowPainter));
    Application::PumpFor(30);
    ASSERT_TRUE(frame->RouteCommand(cmd::kShowPainter));
    Application::PumpFor(30);
    ASSERT_TRUE(frame->Panes().IsPaneVisible(4001));
    ASSERT_TRUE(Painter().IsWindowVisible());
    ASSERT_EQ(doc->App().m_sTemplatePath, StockPreset());
    EXPECT_EQ(frame->GetPaneText(CMainFrame::kPaneTemplateName), "Classic Oil");
    EXPECT_EQ(Painter().Presets().GetItemName(0), "Classic Oil");
    // The stock preset's palettes with their pictures, then the three fixed entries.
    ui::CPaletteCombo& palettes = Painter().PaletteCombo();
    EXPECT_GE(palettes.GetCount(), 4);
    EXPECT_EQ(palettes.GetLBText(palettes.GetCount() - 2), "Color Match");
    palettes.ShowDropDown(true);
    Application::PumpFor(20);
    if (Window* list = palettes.GetPopup()) SaveShot(list->Render(), "app_panes_palette_list");
    palettes.ShowDropDown(false);
    // The output size: the first entry of the list.
    ui::CBlackComboBox& sizes = Painter().OutputSizeList();
    sizes.SetCurSel(0);
    Painter().SendCommand(1394, CBN_SELCHANGE, &sizes);
    EXPECT_EQ(settings.m_nResolution, 0);
    // The strokes typed into their edit.
    auto* box = dynamic_cast<ui::CBlackEdit*>(Painter().GetControl(1009));
    ASSERT_NE(box, nullptr);
    Edit* edit = box->GetTextField();
    edit->SetFocus();
    edit->SetSel(0, -1);
    guitest::TypeText(*edit, std::to_string(strokes));
    Application::PumpFor(20);
    EXPECT_EQ(settings.m_nNumStrokes, strokes);
    Application::Instance()->RunIdleNow();
  }
  void PressStart() {
    ASSERT_TRUE(Strip().GetControl(1187)->IsWindowEnabled());
    ASSERT_TRUE(guitest::ClickControl(Strip(), 1187));
    ASSERT_TRUE(Application::PumpingWait([&] { return Painter().IsRunningShown() != 0; }, 60000, PumpMode::All));
  }
  void WaitForUnderpaint() {
    ASSERT_TRUE(Application::PumpingWait(
        [&] { return doc->PaintRun().RunStage() >= CWYLDoc::kStageUnderpaint && frame->View().SnapshotWidth() > 0; },
        test::kRunWaitSeconds * 1000, PumpMode::All));
  }

  fs::path root;
  PainterSettings settings;
  std::unique_ptr<Profile> profile;
  std::unique_ptr<CWYLDoc> doc;
  std::unique_ptr<CMainFrame> frame;
  std::vector<std::string> boxes;
  MessageBoxHook previous;
};

TEST_F(PanesPaintingTest, EditInTemplateEditorOpensTheEditorOnTheChosenPreset) {
  ASSERT_TRUE(frame->OpenImage(test::SmallPhoto("coffee.png")));
  ChooseInPresetsPane(StockPreset().filename().string());
  ASSERT_TRUE(frame->RouteCommand(cmd::kShowPainter));
  Application::PumpFor(30);
  ASSERT_TRUE(frame->RouteCommand(cmd::kShowPainter));
  Application::PumpFor(30);
  fs::path start;
  bool shown = false;
  guitest::DriveNextModalDialog([&](Dialog& d) {
    if (auto* editor = dynamic_cast<CMakeZefDlg*>(&d)) {
      shown = true;
      start = editor->m_sStartTemplatePath;
    }
    d.EndDialog(IDCANCEL);
  });
  Painter().SendCommand(CRightPaneDlg::kEditInTemplateEditor);
  Application::PumpFor(30);
  EXPECT_TRUE(shown);
  EXPECT_EQ(start, StockPreset());
  EXPECT_EQ(doc->App().m_sTemplatePath, StockPreset());
}

TEST_F(PanesPaintingTest, EditInTemplateEditorFromThePresetsPaneChoosesWhatTheEditorSaved) {
  ASSERT_TRUE(frame->OpenImage(test::SmallPhoto("coffee.png")));
  ChooseInPresetsPane(StockPreset().filename().string());
  auto* presets = dynamic_cast<CPanelPresets*>(frame->Panes().GetContent(4010));
  ASSERT_NE(presets, nullptr);
  // Closed without saving: the editor had the chosen preset, nothing changes.
  fs::path start;
  guitest::DriveNextModalDialog([&](Dialog& d) {
    if (auto* editor = dynamic_cast<CMakeZefDlg*>(&d)) start = editor->m_sStartTemplatePath;
    d.EndDialog(IDCANCEL);
  });
  presets->SendCommand(CPanelPresets::kCmdEdit);
  Application::PumpFor(30);
  EXPECT_EQ(start, StockPreset());
  EXPECT_EQ(doc->App().m_sTemplatePath, StockPreset());
  // The editor wrote another template: that one is chosen.
  const fs::path other = StockPreset().parent_path() / "Dry Brush.zef";
  ASSERT_TRUE(fs::exists(other));
  guitest::DriveNextModalDialog([&](Dialog& d) {
    if (auto* editor = dynamic_cast<CMakeZefDlg*>(&d)) editor->m_sLastSaved = other;
    d.EndDialog(IDCANCEL);
  });
  presets->SendCommand(CPanelPresets::kCmdEdit);
  Application::PumpFor(30);
  EXPECT_EQ(doc->App().m_sTemplatePath, other);
  EXPECT_EQ(doc->App().m_sPresetFileName, "Dry Brush.zef");
  EXPECT_EQ(presets->List().GetItemPath(presets->List().GetCurSel()), "Dry Brush.zef");
}

TEST_F(PanesPaintingTest, PresetsGoToTheFavoriteSheetFromThePresetsPaneAndThePaintingPage) {
  ASSERT_TRUE(frame->OpenImage(test::SmallPhoto("coffee.png")));
  ChooseInPresetsPane(StockPreset().filename().string());
  auto* presets = dynamic_cast<CPanelPresets*>(frame->Panes().GetContent(4010));
  ASSERT_NE(presets, nullptr);
  ASSERT_FALSE(frame->IsFavoriteSheetOpen());
  // "Add to Favorite Sheet...": the sheet opens with the preset, no snapshot.
  presets->SendCommand(CPanelPresets::kCmdFavorite);
  Application::PumpFor(30);
  ASSERT_TRUE(frame->IsFavoriteSheetOpen());
  auto& page = frame->FavoriteSheet()->BoardWnd().Board().Page();
  const size_t count = page.size();
  ASSERT_GE(count, 1u);
  EXPECT_EQ(fs::path(page.back()->m_sTextOrPath), StockPreset());
  EXPECT_TRUE(page.back()->m_sSnapshotPath.empty());
  // "Save Changes To Favorites" of the painting page: with the settings beside it.
  ASSERT_NE(frame->QuickTool(), nullptr);
  frame->QuickTool()->Painting().SendCommand(CPanelPainting::kSaveId);
  Application::PumpFor(30);
  ASSERT_EQ(page.size(), count + 1);
  EXPECT_EQ(fs::path(page.back()->m_sTextOrPath), StockPreset());
  EXPECT_FALSE(page.back()->m_sSnapshotPath.empty());
  EXPECT_TRUE(fs::exists(page.back()->m_sSnapshotPath)) << page.back()->m_sSnapshotPath;
}

TEST_F(PanesPaintingTest, TheTemplateEditorCommandOpensTheEditor) {
  ASSERT_TRUE(frame->OpenImage(test::SmallPhoto("coffee.png")));
  bool shown = false;
  guitest::DriveNextModalDialog([&](Dialog& d) {
    shown = dynamic_cast<CMakeZefDlg*>(&d) != nullptr;
    d.EndDialog(IDCANCEL);
  });
  frame->SendCommand(32827);
  Application::PumpFor(30);
  EXPECT_TRUE(shown);
}

TEST_F(PanesPaintingTest, ATemplateSavedFromTheTemplateEditorCommandBecomesTheChosenPreset) {
  ASSERT_TRUE(frame->OpenImage(test::SmallPhoto("coffee.png")));
  ChooseInPresetsPane(StockPreset().filename().string());
  auto* presets = dynamic_cast<CPanelPresets*>(frame->Panes().GetContent(4010));
  ASSERT_NE(presets, nullptr);
  const fs::path other = StockPreset().parent_path() / "Dry Brush.zef";
  ASSERT_TRUE(fs::exists(other));
  guitest::DriveNextModalDialog([&](Dialog& d) {
    if (auto* editor = dynamic_cast<CMakeZefDlg*>(&d)) editor->m_sLastSaved = other;
    d.EndDialog(IDCANCEL);
  });
  frame->SendCommand(32827);
  Application::PumpFor(30);
  EXPECT_EQ(doc->App().m_sTemplatePath, other);
  EXPECT_EQ(doc->App().m_sPresetFileName, "Dry Brush.zef");
  EXPECT_EQ(presets->List().GetItemPath(presets->List().GetCurSel()), "Dry Brush.zef");
  // A bare file name is found in the template folders; an unknown one changes nothing.
  frame->OpenPresetInPainter(StockPreset().filename().string());
  EXPECT_EQ(doc->App().m_sTemplatePath, StockPreset());
  EXPECT_EQ(presets->List().GetItemPath(presets->List().GetCurSel()), StockPreset().filename().string());
  frame->OpenPresetInPainter("NoSuchTemplate.zef");
  EXPECT_EQ(doc->App().m_sTemplatePath, StockPreset());
}

TEST_F(PanesPaintingTest, ANewPhotoShowsTheGradeCurveStraightAgain) {
  ASSERT_TRUE(frame->OpenImage(test::SmallPhoto("coffee.png")));
  ASSERT_TRUE(frame->RouteCommand(cmd::kShowGrade));
  Application::PumpFor(30);
  ASSERT_NE(frame->Finishing(), nullptr);
  ui::CBlackProfile& curve = frame->Finishing()->Grade().Curve();
  ASSERT_TRUE(curve.IsCreated());
  curve.AddPoint(0.5, 0.9);
  curve.UpdateCurve();
  ASSERT_FALSE(CRightPaneGrade::IsStraightCurve(curve));
  ASSERT_TRUE(frame->OpenImage(test::SmallPhoto("coffee.png")));
  Application::PumpFor(30);
  EXPECT_TRUE(CRightPaneGrade::IsStraightCurve(curve));
}

TEST_F(PanesPaintingTest, PaintsAStockPresetFromThePainterPaneAndSavesIt) {
  settings.m_nRunSeed = 3;
  SetUpPainting(500);
  // The chosen preset's cell grows on a timer: shoot it grown, whatever the machine's pace.
  Painter().Presets().FinishSelectionGrowth();
  SaveShot(frame->Render(), "app_panes_before");
  EXPECT_TRUE(test::MatchesGolden(frame->Render(), "app_panes_before"));
  // A chosen preset shows its brushes on the quick-tool pane's painting page.
  ASSERT_NE(frame->QuickTool(), nullptr);
  EXPECT_EQ(frame->QuickTool()->CurrentPage(), QuickToolPages::kPaintingPage);
  EXPECT_GT(frame->QuickTool()->Painting().List().GetCount(), 0);
  PressStart();
  // While the worker paints: the pane shows the run, the strip only Stop.
  EXPECT_FALSE(Strip().GetControl(1187)->IsWindowEnabled());
  EXPECT_TRUE(Strip().GetControl(1188)->IsWindowEnabled());
  EXPECT_TRUE(Painter().BrushWindow().IsWindowVisible());
  EXPECT_FALSE(Painter().OutputSizeList().IsWindowEnabled());
  bool sawCanvas = false, sawProgress = false;
  ASSERT_TRUE(Application::PumpingWait(
      [&] {
        sawCanvas = sawCanvas || frame->View().SnapshotWidth() > 0;
        sawProgress = sawProgress || Painter().Display().Progress() > 0;
        if (sawCanvas && doc->IsPainting() && !fs::exists(test::ArtefactDir() / "app_panes_during.png"))
          SaveShot(frame->Render(), "app_panes_during");
        return !doc->IsPainting() && Painter().IsRunningShown() == 0;
      },
      test::kRunWaitSeconds * 1000, PumpMode::All));
  EXPECT_TRUE(sawCanvas);
  EXPECT_TRUE(sawProgress);
  ASSERT_TRUE(doc->Output().HasImage());
  // The end of the run brings the help back.
  EXPECT_EQ(frame->QuickTool()->CurrentPage(), QuickToolPages::kHelpPage);
  Application::PumpFor(50);
  Application::Instance()->RunIdleNow();
  EXPECT_TRUE(Strip().GetControl(1187)->IsWindowEnabled());
  EXPECT_TRUE(Painter().Presets().IsWindowVisible());
  EXPECT_TRUE(Painter().OutputSizeList().IsWindowEnabled());
  Painter().Presets().FinishSelectionGrowth();
  SaveShot(frame->Render(), "app_panes_after");
  // A seeded painting comes out the same every time.
  EXPECT_TRUE(test::MatchesGolden(frame->Render(), "app_panes_after"));
  // The final output pane opens its saves for the finished painting.
  ASSERT_TRUE(frame->RouteCommand(cmd::kShowFinal));
  Application::PumpFor(50);
  CRightPaneFinal& final = frame->SidePanes()->Final();
  EXPECT_TRUE(final.IsEnabled());
  EXPECT_TRUE(final.GetControl(1300)->IsWindowEnabled());
  EXPECT_NE(final.Names().nextName.find("coffee"), std::string::npos) << final.Names().nextName;
  SaveShot(frame->Render(), "app_panes_final");
  ASSERT_TRUE(frame->RouteCommand(cmd::kShowAdvanced));
  Application::PumpFor(50);
  EXPECT_TRUE(frame->SidePanes()->Advanced().IsWindowVisible());
  SaveShot(frame->Render(), "app_panes_advanced");
  // Saved under the name the program proposes.
  const std::string proposed = doc->MakeProposedName("_painted");
  ASSERT_FALSE(proposed.empty());
  // The user accepts the proposed name; the dialog adds the picture type's extension.
  guitest::AcceptNextFileDialog(root / fs::path(proposed).filename());
  ASSERT_TRUE(frame->RouteCommand(cmd::kSave));
  Application::PumpFor(50);
  const fs::path target = root / (fs::path(proposed).filename().string() + ".jpg");
  ASSERT_TRUE(fs::exists(target)) << target;
  EXPECT_NE(target.filename().string().find("coffee"), std::string::npos);
  CISImageEx saved;
  ASSERT_EQ(saved.LoadFile(target), 0u);
  EXPECT_EQ(saved.m_nWidth, doc->Output().m_nWidth);
  EXPECT_EQ(saved.m_nHeight, doc->Output().m_nHeight);
  // The final pane's Save Half and Save 2X buttons run the document's saves.
  ASSERT_TRUE(frame->RouteCommand(cmd::kShowFinal));
  Application::PumpFor(50);
  struct SizedSave {
    int button;
    const char* file;
    uint32_t width, height;
  } saves[] = {{1301, "half.png", doc->Output().m_nWidth / 2, doc->Output().m_nHeight / 2},
               {1302, "double.png", doc->Output().m_nWidth * 2, doc->Output().m_nHeight * 2}};
  for (const SizedSave& c : saves) {
    SCOPED_TRACE(c.file);
    guitest::AcceptNextFileDialog(root / c.file);
    ASSERT_TRUE(guitest::ClickControl(final, c.button));
    Application::PumpFor(80);
    CISImageEx sized;
    ASSERT_EQ(sized.LoadFile(root / c.file), 0u);
    EXPECT_EQ(sized.m_nWidth, c.width);
    EXPECT_EQ(sized.m_nHeight, c.height);
  }
}

TEST_F(PanesPaintingTest, StartWithoutAPresetIsRefusedAndEverythingStaysIdle) {
  ASSERT_TRUE(frame->OpenImage(test::SmallPhoto("coffee.png")));
  ASSERT_TRUE(frame->RouteCommand(cmd::kShowPainter));
  Application::PumpFor(30);
  ASSERT_TRUE(frame->RouteCommand(cmd::kShowPainter));
  Application::PumpFor(30);
  boxes.clear();
  ASSERT_TRUE(guitest::ClickControl(Strip(), 1187));
  Application::PumpFor(50);
  ASSERT_FALSE(boxes.empty());
  EXPECT_NE(boxes.back().find("Select Template from Presets."), std::string::npos) << boxes.back();
  EXPECT_FALSE(doc->IsPainting());
  EXPECT_EQ(Painter().IsRunningShown(), 0);
  EXPECT_TRUE(Strip().GetControl(1187)->IsWindowEnabled());
}

TEST_F(PanesPaintingTest, StopHalfwayShowsTheWaitWindowUntilTheWorkerEnds) {
  SetUpPainting(10000);
  PressStart();
  WaitForUnderpaint();
  ASSERT_TRUE(doc->IsPainting());
  ASSERT_TRUE(guitest::ClickControl(Strip(), 1188));
  Application::PumpFor(20);
  EXPECT_EQ(frame->StopWaitShownCount(), 1);
  EXPECT_FALSE(frame->IsStopWaitOpen());  // closed by itself
  EXPECT_FALSE(doc->IsPainting());
  ASSERT_TRUE(Application::PumpingWait([&] { return Painter().IsRunningShown() == 0; }, 10000, PumpMode::All));
  EXPECT_TRUE(Strip().GetControl(1187)->IsWindowEnabled());
  EXPECT_FALSE(Strip().GetControl(1188)->IsWindowEnabled());
  EXPECT_TRUE(Painter().Presets().IsWindowVisible());
  SaveShot(frame->Render(), "app_panes_stopped");
}

TEST_F(PanesPaintingTest, PauseQuickSaveWhilePausedAndContinue) {
  SetUpPainting(10000);
  // The final pane with its folder, made before the run.
  ASSERT_TRUE(frame->RouteCommand(cmd::kShowFinal));
  Application::PumpFor(30);
  CRightPaneFinal& final = frame->SidePanes()->Final();
  const fs::path folder = root / "quick";
  fs::create_directories(folder);
  final.m_fnChooseFolder = [&](const std::string&, std::string* chosen) {
    *chosen = folder.string();
    return true;
  };
  ASSERT_TRUE(frame->RouteCommand(cmd::kShowPainter));
  Application::PumpFor(30);
  PressStart();
  WaitForUnderpaint();
  ASSERT_TRUE(frame->RouteCommand(cmd::kPause));
  ASSERT_TRUE(Application::PumpingWait([&] { return settings.m_bPaused.load() != 0; }, 10000, PumpMode::All));
  Application::PumpFor(50);
  // A pause opens the palette of the Painter pane and the quick save.
  EXPECT_TRUE(Painter().PaletteCombo().IsWindowEnabled());
  EXPECT_FALSE(Painter().OutputSizeList().IsWindowEnabled());
  SaveShot(frame->Render(), "app_panes_paused");
  ASSERT_TRUE(frame->RouteCommand(cmd::kShowFinal));
  Application::PumpFor(30);
  EXPECT_TRUE(final.GetControl(1299)->IsWindowEnabled());
  EXPECT_FALSE(final.GetControl(1300)->IsWindowEnabled());
  ASSERT_FALSE(final.Names().nextName.empty());  // the base name came with the start
  ASSERT_TRUE(guitest::ClickControl(final, 1044));
  const fs::path first = final.Names().nextPath;
  ASSERT_FALSE(first.empty());
  ASSERT_TRUE(guitest::ClickControl(final, 1299));
  // The paused worker writes it and the next name moves on.
  ASSERT_TRUE(Application::PumpingWait([&] { return fs::exists(first) && final.Names().nextPath != first; },
                                       60000, PumpMode::All));
  CISImageEx saved;
  EXPECT_EQ(saved.LoadFile(first), 0u);
  EXPECT_TRUE(doc->IsPainting());
  // Continue: Start on the strip of the Painter pane goes on with the run.
  ASSERT_TRUE(frame->RouteCommand(cmd::kShowPainter));
  Application::PumpFor(20);
  ASSERT_TRUE(frame->RouteCommand(cmd::kStart));
  EXPECT_EQ(settings.m_bPaused.load(), 0);
  EXPECT_TRUE(doc->IsPainting());
  ASSERT_TRUE(guitest::ClickControl(Strip(), 1188));
  EXPECT_FALSE(doc->IsPainting());
}

TEST_F(PanesPaintingTest, TheWindowAndTheCommandLinePaintTheSamePicture) {
  settings.m_nRunSeed = 11;
  SetUpPainting(500);
  PressStart();
  ASSERT_TRUE(Application::PumpingWait([&] { return !doc->IsPainting() && doc->Output().HasImage(); },
                                       test::kRunWaitSeconds * 1000, PumpMode::All));
  const fs::path fromWindow = root / "window.png";
  std::string error;
  ASSERT_EQ(StatusCode(doc->WriteOutputFile(fromWindow, 0), &error), 1) << error;
  const fs::path fromCommand = root / "command.png";
  ProcessOptions options;
  options.output_file = root / "out.txt";
  fs::create_directories(root / "child-config");
  const std::optional<int> rc = RunProcess(
      {"/usr/bin/env", "XDG_CONFIG_HOME=" + (root / "child-config").string(), "TMPDIR=" + root.string(),
       WYL_PROGRAM_FILE, "--paint", test::SmallPhoto("coffee.png").string(), "--template", StockPreset().string(),
       "--out", fromCommand.string(), "--size", "0", "--strokes", "500", "--seed", "11", "--no-progress"},
      options, &error);
  ASSERT_TRUE(rc.has_value()) << error;
  std::string printed;
  std::ifstream(root / "out.txt") >> std::noskipws >> printed;
  ASSERT_EQ(*rc, 0) << printed;
  CISImageEx a, b;
  ASSERT_EQ(a.LoadFile(fromWindow), 0u);
  ASSERT_EQ(b.LoadFile(fromCommand), 0u);
  EXPECT_EQ(a.m_nWidth, b.m_nWidth);
  EXPECT_EQ(a.m_nHeight, b.m_nHeight);
  EXPECT_TRUE(test::SamePixels(a, b)) << "mean difference " << test::MeanAbsDiff(a, b);
}

// The tablet mode from its menu command: a borderless window over the whole
// monitor with the preset list on the chosen preset, the brush page's sliders
// setting the painting's knobs, and Close or Escape ending it a moment later.
TEST_F(PanesPaintingTest, TheTabletModeCoversTheScreenAndItsSlidersSetTheKnobs) {
  ASSERT_TRUE(frame->OpenImage(test::SmallPhoto("coffee.png")));
  ChooseInPresetsPane(StockPreset().filename().string());
  frame->SendCommand(CMainFrame::kTabletModeCommand);
  Application::PumpFor(80);
  auto* editor = dynamic_cast<FullScreenEditor*>(doc->Panes().FullScreenWnd());
  ASSERT_NE(editor, nullptr);
  CTestFullScreenDlg& dlg = editor->Dialog();
  ASSERT_TRUE(dlg.IsWindowVisible());
  const Size screen = Metrics::ScreenSize();
  EXPECT_EQ(dlg.GetWindowRect().Width(), screen.cx);
  EXPECT_EQ(dlg.GetWindowRect().Height(), screen.cy);
  CTestMyWnd& w = dlg.Layout();
  ASSERT_TRUE(w.Presets().IsWindowVisible());
  ASSERT_GT(w.Presets().GetCount(), 0);
  const int sel = w.Presets().GetCurSel();
  ASSERT_GE(sel, 0);
  EXPECT_EQ(w.Presets().GetItemFileName(sel), "Classic Oil.zef");
  Application::PumpFor(50);
  SaveShot(dlg.Render(), "app_tablet_mode_presets");
  // A click on another row of the list chooses that preset.
  int other = -1;
  for (int p = 0; p < w.Presets().GetCount(); ++p)
    if (w.Presets().GetItemFileName(p) == "Dry Brush.zef") other = p;
  ASSERT_GE(other, 0);
  {
    const SelectorLayout L = w.Presets().ComputeLayout();
    const Rect cell = w.Presets().GetCellRect(L, other);
    guitest::MouseClick(w.Presets(), cell.CenterPoint());
    Application::PumpFor(60);
  }
  EXPECT_EQ(doc->App().m_sTemplatePath.filename(), "Dry Brush.zef");
  EXPECT_EQ(w.Presets().GetCurSel(), other);
  EXPECT_EQ(frame->GetPaneText(CMainFrame::kPaneTemplateName), "Dry Brush");

  // The brush page: the sliders show the knobs and set them.
  dlg.OnObjectFinished(fullscreen_id::kBrushPage);
  Application::PumpFor(30);
  SaveShot(dlg.Render(), "app_tablet_mode_brush");
  EXPECT_TRUE(test::MatchesGolden(dlg.Render(), "app_tablet_mode_brush"));
  for (const auto& [value, quality] : {std::pair{0, 1}, {42, 1}, {43, 2}, {255, 7}}) {
    w.SetObjectValue(fullscreen_id::kQuality, value);
    dlg.OnObjectFinished(fullscreen_id::kQuality);
    EXPECT_EQ(settings.m_nQuality, quality) << value;
  }
  w.SetObjectValue(fullscreen_id::kArtsy, 255);
  dlg.OnObjectFinished(fullscreen_id::kArtsy);
  EXPECT_EQ(settings.m_nArtsy, 8);
  settings.m_nMaxZoom = 500;
  settings.m_nMinZoom = 200;
  w.SetObjectValue(fullscreen_id::kMaxSize, 255);
  dlg.OnObjectFinished(fullscreen_id::kMaxSize);
  EXPECT_EQ(settings.m_nMaxZoom, 1000);
  EXPECT_EQ(settings.m_nMinZoom, 400);
  EXPECT_EQ(settings.m_bBrushSmartSize, 0);
  EXPECT_EQ(w.Layout().FindObject(fullscreen_id::kAutoSize)->m_sText, "Manual");
  // A click on the shown "Manual" switches the automatic size back on.
  {
    Application::PumpFor(30);
    Rect automatic;
    ASSERT_TRUE(w.GetObjectRect(automatic, fullscreen_id::kAutoSize));
    guitest::MouseClick(w, automatic.CenterPoint());
    Application::PumpFor(30);
    EXPECT_EQ(settings.m_bBrushSmartSize, 1);
    EXPECT_EQ(w.Layout().FindObject(fullscreen_id::kAutoSize)->m_sText, "Automatic");
  }

  // Close, clicked on the brush page: the window stays a moment, then the mode ends.
  ASSERT_TRUE(w.Layout().FindLayer(1)->m_bSeeThrough);
  Rect close;
  ASSERT_TRUE(w.GetObjectRect(close, fullscreen_id::kClose));
  guitest::MouseClick(w, close.CenterPoint());
  EXPECT_NE(doc->Panes().FullScreenWnd(), nullptr);
  ASSERT_TRUE(Application::PumpingWait([&] { return doc->Panes().FullScreenWnd() == nullptr; }, 2000, PumpMode::All));

  // Again, and Escape ends it.
  frame->SendCommand(CMainFrame::kTabletModeCommand);
  Application::PumpFor(50);
  auto* again = dynamic_cast<FullScreenEditor*>(doc->Panes().FullScreenWnd());
  ASSERT_NE(again, nullptr);
  guitest::KeyClick(again->Dialog().Layout(), vk::kEscape);
  ASSERT_TRUE(Application::PumpingWait([&] { return doc->Panes().FullScreenWnd() == nullptr; }, 2000, PumpMode::All));
  EXPECT_TRUE(boxes.empty()) << boxes.front();
}

// A painting started and stopped from the tablet mode's buttons: the busy
// bars run and the preset list is locked while it paints, the picture follows.
TEST_F(PanesPaintingTest, TheTabletModeStartsAndStopsThePaintingWithItsButtons) {
  SetUpPainting(10000);
  frame->SendCommand(CMainFrame::kTabletModeCommand);
  Application::PumpFor(50);
  auto* editor = dynamic_cast<FullScreenEditor*>(doc->Panes().FullScreenWnd());
  ASSERT_NE(editor, nullptr);
  CTestMyWnd& w = editor->Dialog().Layout();
  Rect start, stop;
  ASSERT_TRUE(w.GetObjectRect(start, fullscreen_id::kStart));
  ASSERT_TRUE(w.GetObjectRect(stop, fullscreen_id::kStop));
  guitest::MouseClick(w, start.CenterPoint());
  ASSERT_TRUE(Application::PumpingWait([&] { return doc->IsPainting(); }, 10000, PumpMode::All));
  WaitForUnderpaint();
  Application::PumpFor(100);
  EXPECT_TRUE(w.IsBusyTimerOn());
  EXPECT_FALSE(w.Presets().IsWindowEnabled());
  EXPECT_TRUE(w.m_picture.IsValid());
  SaveShot(editor->Dialog().Render(), "app_tablet_mode_running");
  guitest::MouseClick(w, stop.CenterPoint());
  ASSERT_TRUE(Application::PumpingWait([&] { return !doc->IsPainting() && Painter().IsRunningShown() == 0; }, 20000,
                                       PumpMode::All));
  Application::PumpFor(50);
  EXPECT_FALSE(w.IsBusyTimerOn());
  EXPECT_TRUE(w.Presets().IsWindowEnabled());
  SaveShot(editor->Dialog().Render(), "app_tablet_mode_stopped");
  guitest::KeyClick(w, vk::kEscape);
  ASSERT_TRUE(Application::PumpingWait([&] { return doc->Panes().FullScreenWnd() == nullptr; }, 2000, PumpMode::All));
}

// The tablet mode while it paints: a finger held on the picture steers the
// painter to that place, and off the picture steers nothing; a pause lights
// Pause, shows the paused mark and fills the picture area's free margins.
TEST_F(PanesPaintingTest, TheTabletModeSteersWithATouchAndShowsAPause) {
  SetUpPainting(10000);
  frame->SendCommand(CMainFrame::kTabletModeCommand);
  Application::PumpFor(50);
  auto* editor = dynamic_cast<FullScreenEditor*>(doc->Panes().FullScreenWnd());
  ASSERT_NE(editor, nullptr);
  CTestFullScreenDlg& dlg = editor->Dialog();
  CTestMyWnd& w = dlg.Layout();
  Rect start, pause, stop, area;
  ASSERT_TRUE(w.GetObjectRect(start, fullscreen_id::kStart));
  ASSERT_TRUE(w.GetObjectRect(pause, fullscreen_id::kPause));
  ASSERT_TRUE(w.GetObjectRect(stop, fullscreen_id::kStop));
  ASSERT_TRUE(w.GetObjectRect(area, fullscreen_id::kPicture));
  // Only the end of a slider drag sets its value.
  dlg.OnObjectFinished(fullscreen_id::kBrushPage);
  const int quality = settings.m_nQuality;
  w.SetObjectValue(fullscreen_id::kQuality, quality == 7 ? 0 : 255);
  dlg.Send(fullscreen_id::kNotifyMessage, 2, fullscreen_id::kQuality);
  EXPECT_EQ(settings.m_nQuality, quality);
  dlg.Send(fullscreen_id::kNotifyMessage, 3, fullscreen_id::kQuality);
  EXPECT_EQ(settings.m_nQuality, quality == 7 ? 1 : 7);
  dlg.OnObjectFinished(fullscreen_id::kPresetsPage);
  guitest::MouseClick(w, start.CenterPoint());
  ASSERT_TRUE(Application::PumpingWait([&] { return doc->IsPainting(); }, 10000, PumpMode::All));
  WaitForUnderpaint();
  Application::PumpFor(100);
  const Rect drawn = w.DrawnPicture();
  ASSERT_FALSE(drawn.IsRectEmpty());
  // The run's automatic size shows on the brush page's size slider.
  w.SetObjectText(fullscreen_id::kAutoSize, "Manual");
  static_cast<DocumentHost&>(*frame).RefreshPainterSizes();
  EXPECT_EQ(w.Layout().FindObject(fullscreen_id::kAutoSize)->m_sText, "Automatic");
  EXPECT_EQ(w.GetObjectValue(fullscreen_id::kMaxSize), settings.m_nMaxZoom * 255 / 1000);
  CPaintingRun& run = doc->PaintRun();
  guitest::MousePress(w, drawn.CenterPoint());
  guitest::MouseMove(w, Point(drawn.left + drawn.Width() / 4, drawn.top + drawn.Height() / 4), MK_LBUTTON);
  EXPECT_NEAR(run.MouseX(), 0.25, 0.02);
  EXPECT_NEAR(run.MouseY(), 0.25, 0.02);
  guitest::MouseMove(w, Point(drawn.right + 3, drawn.bottom + 3), MK_LBUTTON);
  EXPECT_EQ(run.MouseX(), 0.0);
  EXPECT_EQ(run.MouseY(), 0.0);
  guitest::MouseMove(w, drawn.CenterPoint(), MK_LBUTTON);
  EXPECT_NEAR(run.MouseX(), 0.5, 0.02);
  guitest::MouseRelease(w, drawn.CenterPoint());
  EXPECT_EQ(run.MouseX(), 0.0);
  EXPECT_EQ(run.MouseY(), 0.0);

  guitest::MouseClick(w, pause.CenterPoint());
  ASSERT_TRUE(Application::PumpingWait([&] { return settings.m_bPaused.load() != 0; }, 10000, PumpMode::All));
  Application::PumpFor(50);
  EXPECT_FALSE(w.Layout().FindObject(fullscreen_id::kPausedMark)->m_bHidden);
  EXPECT_TRUE(w.Layout().FindObject(fullscreen_id::kPause)->m_bFrame);
  EXPECT_FALSE(w.Layout().FindObject(fullscreen_id::kStart)->m_bFrame);
  const Bitmap shot = dlg.Render();
  SaveShot(shot, "app_tablet_mode_paused");
  const Point margin = drawn.left - area.left > 2 ? Point(area.left + 1, area.CenterPoint().y)
                                                   : Point(area.CenterPoint().x, area.top + 1);
  EXPECT_EQ(shot.GetColor(margin.x, margin.y), RGB(255, 115, 115));
  guitest::MouseClick(w, stop.CenterPoint());
  ASSERT_TRUE(Application::PumpingWait([&] { return !doc->IsPainting() && Painter().IsRunningShown() == 0; }, 20000,
                                       PumpMode::All));
  Application::PumpFor(50);
  EXPECT_TRUE(w.Layout().FindObject(fullscreen_id::kPausedMark)->m_bHidden);
  guitest::KeyClick(w, vk::kEscape);
  ASSERT_TRUE(Application::PumpingWait([&] { return doc->Panes().FullScreenWnd() == nullptr; }, 2000, PumpMode::All));
}

// The tablet mode's retouch page on a finished painting: the input photo
// brush paints the photo back where the finger goes; Reset drops the edits,
// Apply puts them on the painting and the retouch pane's Remove takes them off.
TEST_F(PanesPaintingTest, TheTabletModeRetouchPageRevealsThePhotoAndAppliesIt) {
  settings.m_nRunSeed = 3;
  SetUpPainting(500);
  PressStart();
  ASSERT_TRUE(Application::PumpingWait([&] { return !doc->IsPainting() && Painter().IsRunningShown() == 0; },
                                       test::kRunWaitSeconds * 1000, PumpMode::All));
  ASSERT_TRUE(doc->Output().HasImage());
  CISImageEx painted;
  ASSERT_EQ(painted.Copy(doc->Output()), 0u);
  frame->SendCommand(CMainFrame::kTabletModeCommand);
  Application::PumpFor(50);
  auto* editor = dynamic_cast<FullScreenEditor*>(doc->Panes().FullScreenWnd());
  ASSERT_NE(editor, nullptr);
  CTestFullScreenDlg& dlg = editor->Dialog();
  CTestMyWnd& w = dlg.Layout();
  auto click = [&](int id) {
    Rect r;
    ASSERT_TRUE(w.GetObjectRect(r, id)) << id;
    guitest::MouseClick(w, r.CenterPoint());
    Application::PumpFor(30);
  };
  auto stroke = [&] {
    const Rect drawn = w.DrawnPicture();
    ASSERT_FALSE(drawn.IsRectEmpty());
    const Point from(drawn.left + drawn.Width() / 3, drawn.CenterPoint().y);
    guitest::MousePress(w, from);
    EXPECT_NEAR(doc->PaintRun().MouseX(), 1.0 / 3, 0.02);
    for (int dx = 0; dx <= drawn.Width() / 3; dx += 4)
      guitest::MouseMove(w, Point(from.x + dx, from.y + dx / 4), MK_LBUTTON);
    guitest::MouseRelease(w, Point(from.x + drawn.Width() / 3, from.y));
    EXPECT_EQ(doc->PaintRun().MouseX(), 0.0);
    Application::PumpFor(30);
  };
  ASSERT_NO_FATAL_FAILURE(click(fullscreen_id::kRetouchPage));
  ASSERT_EQ(w.CurrentLayer()->m_nId, 2);
  EXPECT_TRUE(dlg.IsToolMode());
  EXPECT_EQ(doc->Panes().PaneMode(), 7);
  ASSERT_NO_FATAL_FAILURE(click(fullscreen_id::kInputTool));
  EXPECT_EQ(doc->Panes().RetouchTool(), 4);
  EXPECT_EQ(w.GetObjectValue(fullscreen_id::kInputTool), 1);
  EXPECT_EQ(w.GetObjectValue(fullscreen_id::kRevertTool), 0);
  // The picture the mode shows follows the strokes, and Reset takes them back.
  auto shown = [&] {
    const uint8_t* p = w.m_picture.GetData();
    return p ? std::vector<uint8_t>(p, p + w.m_picture.GetByteSize()) : std::vector<uint8_t>();
  };
  ASSERT_NO_FATAL_FAILURE(click(fullscreen_id::kResetRetouch));
  const std::vector<uint8_t> before = shown();
  ASSERT_FALSE(before.empty());
  ASSERT_NO_FATAL_FAILURE(stroke());
  EXPECT_NE(shown(), before);
  SaveShot(dlg.Render(), "app_tablet_mode_retouch");
  // Reset, then Apply: nothing to put on the painting.
  ASSERT_NO_FATAL_FAILURE(click(fullscreen_id::kResetRetouch));
  EXPECT_EQ(shown(), before);
  ASSERT_NO_FATAL_FAILURE(click(fullscreen_id::kApplyRetouch));
  EXPECT_EQ(w.CurrentLayer()->m_nId, 3);
  EXPECT_FALSE(dlg.IsToolMode());
  EXPECT_NE(doc->Panes().PaneMode(), 7);
  EXPECT_EQ(doc->Composer().RetouchApplied(), 1);
  EXPECT_NE(shown(), before);  // the painting again, with its canvas
  CISImageEx unedited;
  ASSERT_EQ(unedited.Copy(doc->Output()), 0u);
  // Again with a stroke that stays: the painting changes along it.
  ASSERT_NO_FATAL_FAILURE(click(fullscreen_id::kRetouchPage));
  EXPECT_EQ(w.GetObjectValue(fullscreen_id::kInputTool), 1);
  ASSERT_NO_FATAL_FAILURE(stroke());
  ASSERT_NO_FATAL_FAILURE(click(fullscreen_id::kApplyRetouch));
  EXPECT_FALSE(test::SamePixels(doc->Output(), unedited));
  doc->RemoveRetouchFromPainting();
  EXPECT_TRUE(test::SamePixels(doc->Output(), painted)) << test::MeanAbsDiff(doc->Output(), painted);
  guitest::KeyClick(w, vk::kEscape);
  ASSERT_TRUE(Application::PumpingWait([&] { return doc->Panes().FullScreenWnd() == nullptr; }, 2000, PumpMode::All));
  EXPECT_TRUE(boxes.empty()) << boxes.front();
}

// The tablet mode's preset list goes into a folder of the user's presets
// and back to the root with its ".." row, as the Presets pane does.
TEST_F(PanesPaintingTest, TheTabletModePresetListOpensAFolderAndComesBack) {
  const fs::path mine = root / "docs" / "WYL" / "objectpacks" / "Mine";
  fs::create_directories(mine);
  fs::copy_file(StockPreset(), mine / "Evening.zef");
  ASSERT_TRUE(frame->OpenImage(test::SmallPhoto("coffee.png")));
  ChooseInPresetsPane(StockPreset().filename().string());
  auto* presets = dynamic_cast<CPanelPresets*>(frame->Panes().GetContent(4010));
  ASSERT_NE(presets, nullptr);
  presets->ScanPresetFolder();  // the folder came after the pane's first listing
  ASSERT_TRUE(Application::PumpingWait([&] { return !presets->ThumbnailsPending(); }, 10000, PumpMode::All));
  frame->SendCommand(CMainFrame::kTabletModeCommand);
  Application::PumpFor(60);
  auto* editor = dynamic_cast<FullScreenEditor*>(doc->Panes().FullScreenWnd());
  ASSERT_NE(editor, nullptr);
  CTestMyWnd& w = editor->Dialog().Layout();
  CMultipleSelector& list = w.Presets();
  auto rowOf = [&](const std::string& file) {
    for (int p = 0; p < list.GetCount(); ++p)
      if (list.GetItemFileName(p) == file) return p;
    return -1;
  };
  auto clickRow = [&](int pos) {
    const SelectorLayout L = list.ComputeLayout();
    guitest::MouseClick(list, list.GetCellRect(L, pos).CenterPoint());
    Application::PumpFor(60);
  };
  const int folder = rowOf("Mine");
  ASSERT_GE(folder, 0);
  ASSERT_TRUE(list.IsFolderItem(folder));
  const int rootRows = list.GetCount();
  clickRow(folder);
  EXPECT_TRUE(presets->Overlay().HasRelativeFolder());
  ASSERT_GE(rowOf("Evening.zef"), 0);
  const int up = rowOf("..");
  ASSERT_GE(up, 0);
  EXPECT_NE(list.GetCurSel(), up);  // so that a click on ".." is a choice
  EXPECT_EQ(doc->App().m_sTemplatePath, StockPreset());  // a folder chooses no preset
  Application::PumpFor(Metrics::DoubleClickTime() + 50);  // ".." sits where "Mine" was: a new click, not a double one
  clickRow(up);
  EXPECT_FALSE(presets->Overlay().HasRelativeFolder());
  EXPECT_EQ(list.GetCount(), rootRows);
  EXPECT_GE(rowOf("Classic Oil.zef"), 0);
  guitest::KeyClick(w, vk::kEscape);
  ASSERT_TRUE(Application::PumpingWait([&] { return doc->Panes().FullScreenWnd() == nullptr; }, 2000, PumpMode::All));
  EXPECT_TRUE(boxes.empty()) << boxes.front();
}

}  // namespace
}  // namespace wyl
