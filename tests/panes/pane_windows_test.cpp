// The painting panes offscreen: the strips route their clicks, the Painter
// pane shows and edits the application's values, locks them during a run and
// shows the run display, the final pane's quick save, DPI and enhancer, and
// the advanced pane's run and pause states. Renderings are compared with
// golden images.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "document/wyl_doc.h"
#include "panes/windows/canvas_color_dlg.h"
#include "panes/windows/painter_panes.h"
#include "platform/core/archive.h"
#include "templates/template_files.h"
#include "platform/core/known_folders.h"
#include "platform/core/profile.h"
#include "platform/gui/application.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/controls.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/document/run_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/test_data.h"
#include "tests/ui/ui_test_host.h"
#include "ui/black_button.h"
#include "ui/black_double_panel.h"
#include "ui/black_edit.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;
using uitest::Host;

struct FakeFrame : PainterPaneHost {
  void ActivatePainterPane() override { ++activated; }
  void StartPainting() override { ++started; }
  void StopPainting() override { ++stopped; }
  void ShowTemplateText(const std::string& t) override { templateText = t; }
  int activated = 0, started = 0, stopped = 0;
  std::string templateText;
};

class PaneWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    root = test::ScratchDir("pane_windows_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    Profile::SetProfileRootForTests(root / "config");
    profile = std::make_unique<Profile>();
    doc.SetPainterSettings(&settings);
    settings.m_nMinZoom = 120, settings.m_nMaxZoom = 600, settings.m_nNumStrokes = 3000, settings.m_nResolution = 1;
    settings.m_bNonStop = 0;
    panes = std::make_unique<PainterPanes>(doc, *profile, frame, commands);
  }
  void TearDown() override {
    panes.reset();
    profile.reset();
    Profile::SetProfileRootForTests({});
  }
  // The Painter pane with its strip in a docking pane's place.
  std::unique_ptr<Window> ShowPainter() {
    auto w = panes->CreateContent(PainterPanes::kPainterPane, host, 52);
    EXPECT_TRUE(w);
    EXPECT_TRUE(guitest::ShowAndWait(host));
    uitest::Pump();
    return w;
  }
  Host host{{240, 900}};
  Host commands{{10, 10}};
  fs::path root;
  PainterSettings settings;
  CWYLDoc doc;
  FakeFrame frame;
  std::unique_ptr<Profile> profile;
  std::unique_ptr<PainterPanes> panes;
};

TEST_F(PaneWindows, ApplyStripSendsItsCommandsToThePaneAbove) {
  CRightPanelApply strip;
  ASSERT_TRUE(strip.CreateModeless(&host, true));
  strip.MoveWindow(Rect(0, 0, 240, 35));
  ASSERT_TRUE(guitest::ShowAndWait(host));
  // Unbound: clicks send nothing.
  ASSERT_TRUE(guitest::ClickControl(strip, 1328));
  uitest::Pump();
  EXPECT_TRUE(host.notes.empty());
  struct Pane : CRightPaneTop {} pane;
  pane.SetStrip(&strip);
  EXPECT_EQ(pane.BindStrip(&host, 1258, 1264), 1258);
  ASSERT_TRUE(guitest::ClickControl(strip, 1328));
  ASSERT_TRUE(guitest::ClickControl(strip, 1163));
  uitest::Pump();
  ASSERT_EQ(host.notes.size(), 2u);
  EXPECT_EQ(host.notes[0].id_or_code, 1258);
  EXPECT_EQ(host.notes[1].id_or_code, 1264);
  EXPECT_EQ(host.notes[1].code_or_pos, 0);
  EXPECT_EQ(host.notes[1].sender, &strip);
  // The keyboard triggers nothing.
  host.Clear();
  strip.GetControl(1328)->SetFocus();
  guitest::KeyClick(*strip.GetControl(1328), vk::kReturn);
  guitest::KeyClick(*strip.GetControl(1328), vk::kEscape);
  uitest::Pump();
  EXPECT_TRUE(host.notes.empty());
  EXPECT_TRUE(strip.IsWindowVisible());
  pane.EnableStrip(false);
  EXPECT_FALSE(strip.GetControl(1328)->IsWindowEnabled());
  EXPECT_FALSE(strip.GetControl(1163)->IsWindowEnabled());
  strip.SetApplyHighlight(true);
  EXPECT_TRUE(test::WindowMatchesGolden(strip, "pane_apply_strip_disabled"));
}

TEST_F(PaneWindows, StartStripStartsAndStopsThroughThePainterPane) {
  CRightPanelStartDlg& strip = panes->PainterStrip();
  strip.SetRunning(1);  // before its window exists
  auto content = ShowPainter();
  EXPECT_FALSE(strip.GetControl(1187)->IsWindowEnabled());
  EXPECT_TRUE(strip.GetControl(1188)->IsWindowEnabled());
  ASSERT_TRUE(guitest::ClickControl(strip, 1188));
  uitest::Pump();
  EXPECT_EQ(frame.stopped, 1);
  EXPECT_EQ(settings.m_bIdle.load(), 1);
  strip.SetRunning(0);
  ASSERT_TRUE(guitest::ClickControl(strip, 1187));
  uitest::Pump();
  EXPECT_EQ(frame.activated, 1);
  EXPECT_EQ(frame.started, 1);
}

TEST_F(PaneWindows, PainterPaneShowsEditsAndCommitsTheValues) {
  auto content = ShowPainter();
  CRightPaneDlg& p = panes->Painter();
  EXPECT_EQ(p.GetControlText(1001), "120");
  EXPECT_EQ(p.GetControlText(1002), "600");
  EXPECT_EQ(p.GetControlText(1009), "3000");
  EXPECT_EQ(p.OutputSizeList().GetCount(), 6);
  EXPECT_EQ(p.OutputSizeList().GetLBText(p.OutputSizeList().GetCurSel()), "2400px Web, Social Media");
  EXPECT_EQ(p.PaletteCombo().GetLBText(3), "Color Match+");
  EXPECT_EQ(p.Presets().GetItemName(0), "No Template");
  // The output size list: "4000px Large Print" doubles the strokes.
  p.OutputSizeList().SetCurSel(3);
  p.SendCommand(1394, CBN_SELCHANGE, &p.OutputSizeList());
  EXPECT_EQ(p.GetControlText(1009), "6000");
  EXPECT_EQ(settings.m_nNumStrokes, 6000);
  EXPECT_EQ(settings.m_nResolution, 3);
  // Typing a new maximum size over the old one.
  auto* black = dynamic_cast<ui::CBlackEdit*>(p.GetControl(1002));
  ASSERT_NE(black, nullptr);
  Edit* edit = black->GetTextField();
  edit->SetFocus();
  edit->SetSel(0, -1);
  guitest::TypeText(*edit, "35");
  uitest::Pump();
  EXPECT_EQ(settings.m_nMaxZoom, 600);  // 3 and 35 are no sizes
  edit->SetSel(0, -1);
  guitest::TypeText(*edit, "800");
  uitest::Pump();
  EXPECT_EQ(settings.m_nMaxZoom, 800);
  // "Speed of Light" twice.
  settings.m_nQuality = 3;
  ASSERT_TRUE(guitest::ClickControl(p, 1015));
  EXPECT_EQ(settings.m_nQuality, 1);
  ASSERT_TRUE(guitest::ClickControl(p, 1015));
  EXPECT_EQ(settings.m_nQuality, 4);
  // An inverted range is repaired by the commit.
  p.SetControlText(1001, "900");
  p.CommitValues();
  EXPECT_EQ(settings.m_nMinZoom, 800);
  EXPECT_EQ(settings.m_nMaxZoom, 900);
  EXPECT_EQ(p.GetControlText(1002), "900");
  EXPECT_EQ(profile->GetProfileInt("Settings", "Resolution", -1), 3);
  // Enter and Escape in the pane close nothing.
  guitest::KeyClick(*edit, vk::kEscape);
  guitest::KeyClick(*edit, vk::kReturn);
  uitest::Pump();
  EXPECT_TRUE(p.IsWindowVisible());
}

// A brush preview sheet of `count` objects beside a copy of the run template.
fs::path TemplateWithSheet(const fs::path& dir, int count) {
  fs::create_directories(dir);
  const fs::path zef = dir / "Sheet.zef";
  fs::copy_file(test::RunTemplate(), zef, fs::copy_options::overwrite_existing);
  CISImageEx colour, alpha;
  colour.Create(500, 500, 24);
  alpha.Create(500, 500, 24);
  for (int y = 0; y < 500; ++y)
    for (int x = 0; x < 500; ++x) {
      const int n = (y / 50) * 10 + x / 50;
      uint8_t* c = colour.GetPixels() + size_t(y) * colour.GetRowBytes() + size_t(x) * 3;
      c[0] = uint8_t(60 + n * 17 % 150), c[1] = uint8_t(90 + n * 29 % 120), c[2] = uint8_t(200 - n * 11 % 120);
      uint8_t* m = alpha.GetPixels() + size_t(y) * alpha.GetRowBytes() + size_t(x) * 3;
      const int dx = x % 50 - 25, dy = y % 50 - 25;
      m[0] = m[1] = m[2] = n < count && dx * dx + dy * dy < 400 ? 255 : 0;
    }
  Archive ar = Archive::ForStoring();
  StoreObjectsPreview(ar, count, colour, alpha);
  EXPECT_TRUE(ar.SaveToFile(dir / "Sheet.preview"));
  return zef;
}

TEST_F(PaneWindows, TheCanvasSwatchOpensTheCanvasColorDialogAndKeepsItsChoice) {
  auto content = ShowPainter();
  CRightPaneDlg& p = panes->Painter();
  std::string error;
  ASSERT_TRUE(p.SelectPreset(TemplateWithSheet(root / "sheet12", 12), 0, &error)) << error;
  uitest::Pump();
  ui::CColorStatic& swatch = p.CanvasSwatch();
  ASSERT_TRUE(swatch.IsCreated());
  EXPECT_EQ(swatch.m_nBrush, 0);
  // The dialog: no brush yet, the grid off until "Fill With Brush"; tile 5 chosen with the mouse.
  guitest::DriveNextModalDialog([&](Dialog& d) {
    auto& dlg = dynamic_cast<CCanvasColor&>(d);
    EXPECT_EQ(dlg.Grid().GetCount(), 12);
    EXPECT_FALSE(dlg.Grid().IsWindowEnabled());
    EXPECT_EQ(dlg.Grid().GetCurSel(), -1);
    EXPECT_TRUE(guitest::ClickControl(dlg, CCanvasColor::kFillWithBrushId));
    uitest::Pump();
    EXPECT_TRUE(dlg.Grid().IsWindowEnabled());
    CBrushSelector& grid = dlg.Grid();
    const SelectorLayout L = grid.ComputeLayout();
    guitest::MouseClick(grid, grid.GetCellRect(L, 4).CenterPoint());
    uitest::Pump(40);
    EXPECT_EQ(dlg.m_nBrush, 5);
    grid.FinishSelectionGrowth();
    EXPECT_TRUE(test::WindowMatchesGolden(dlg, "canvas_color_dlg"));
    guitest::ClickControl(dlg, IDOK);
  });
  guitest::MouseClick(swatch, swatch.GetClientRect().CenterPoint());
  uitest::Pump(40);
  EXPECT_EQ(doc.m_nCanvasBrush, 5);
  EXPECT_EQ(doc.m_bCanvasChanged, 1);
  EXPECT_EQ(swatch.m_nBrush, 5);
  EXPECT_FALSE(swatch.GetBrushImage().IsEmpty());
  EXPECT_EQ(swatch.m_bPressed, 0);
  // Cancel leaves the choice as it was.
  guitest::DriveNextModalDialog([](Dialog& d) {
    auto& dlg = dynamic_cast<CCanvasColor&>(d);
    EXPECT_EQ(dlg.Grid().GetCurSel(), 4);
    EXPECT_TRUE(guitest::ClickControl(dlg, CCanvasColor::kFillWithBrushId));
    guitest::ClickControl(dlg, IDCANCEL);
  });
  guitest::MouseClick(swatch, swatch.GetClientRect().CenterPoint());
  uitest::Pump(40);
  EXPECT_EQ(doc.m_nCanvasBrush, 5);
  // A run locks the swatch; a new template starts on its own canvas again.
  p.OnRunningChanged(1);
  settings.m_bIdle = 0;
  guitest::MouseClick(swatch, swatch.GetClientRect().CenterPoint());
  uitest::Pump(40);
  settings.m_bIdle = 1;
  p.OnRunningChanged(0);
  ASSERT_TRUE(p.SelectPreset(test::RunTemplate(), 0, &error)) << error;
  EXPECT_EQ(doc.m_nCanvasBrush, 0);
  EXPECT_EQ(doc.m_bCanvasChanged, 0);
  EXPECT_EQ(swatch.m_nBrush, 0);
}

TEST_F(PaneWindows, EditInTemplateEditorOpensTheCurrentTemplateAndListsWhatItSaved) {
  auto content = ShowPainter();
  CRightPaneDlg& p = panes->Painter();
  EXPECT_EQ(p.Presets().m_nItemMenu, CRightPaneDlg::kPresetMenu);
  std::vector<fs::path> opened;
  fs::path writes;
  p.m_fnEditTemplate = [&](const fs::path& t, fs::path* saved) {
    opened.push_back(t);
    *saved = writes;
    return !writes.empty();
  };
  // Nothing chosen: nothing opens.
  p.SendCommand(CRightPaneDlg::kEditInTemplateEditor);
  EXPECT_TRUE(opened.empty());
  std::string error;
  ASSERT_TRUE(p.SelectPreset(test::RunTemplate(), 0, &error)) << error;
  // Closed without a save: the same template stays.
  p.SendCommand(CRightPaneDlg::kEditInTemplateEditor);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], test::RunTemplate());
  EXPECT_EQ(settings.m_sTemplatePath, test::RunTemplate());
  // Saved under another name: that one is chosen and listed.
  writes = TemplateWithSheet(root / "saved", 12);
  p.SendCommand(CRightPaneDlg::kEditInTemplateEditor);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(settings.m_sTemplatePath, writes);
  EXPECT_EQ(p.Presets().GetItemName(0), "Sheet");
  // Never while a painting runs.
  settings.m_bIdle = 0;
  p.SendCommand(CRightPaneDlg::kEditInTemplateEditor);
  EXPECT_EQ(opened.size(), 2u);
  settings.m_bIdle = 1;
}

TEST_F(PaneWindows, APaletteEntryNamingAFileKeepsTheListAndTheChoice) {
  SetKnownFolderForTests(KnownFolder::kDocuments, root / "docs");
  const fs::path dir = root / "palettes";
  const fs::path zef = TemplateWithSheet(dir, 12);
  // Palettes: the template's own, a reference to a file of the user's folder,
  // a reference whose name climbs out, and one to a file that is missing.
  std::vector<TemplatePalette> palettes(4);
  palettes[0].name = "Default";
  palettes[1].name = "Warm", palettes[1].containerName = "warm000.zek";
  palettes[2].name = "Outside", palettes[2].containerName = "../../warm000.zek";
  palettes[3].name = "Gone", palettes[3].containerName = "gone000.zek";
  {
    Archive ar = Archive::ForStoring();
    StorePaletteRecord(ar, palettes);
    ASSERT_TRUE(ar.SaveToFile(dir / "Sheet.ze2"));
    Archive list = Archive::ForStoring();
    StorePaletteList(list, palettes);
    ASSERT_TRUE(list.SaveToFile(dir / "Sheet.pal"));
  }
  const fs::path user = root / "docs" / "WYL" / "objectpacks";
  fs::create_directories(user);
  { std::ofstream(user / "warm000.zek") << "palette"; }
  EXPECT_EQ(CRightPaneDlg::ReadPaletteListEntry(dir / "Sheet.pal", 1), "warm000.zek");
  EXPECT_EQ(CRightPaneDlg::ReadPaletteListEntry(dir / "Sheet.pal", 9), "");
  EXPECT_EQ(CRightPaneDlg::ReadPaletteListEntry(dir / "missing.pal", 1), "");
  { std::ofstream(dir / "bad.pal") << "xx"; }
  EXPECT_EQ(CRightPaneDlg::ReadPaletteListEntry(dir / "bad.pal", 1), "");

  auto content = ShowPainter();
  CRightPaneDlg& p = panes->Painter();
  std::string error;
  ASSERT_TRUE(p.SelectPreset(zef, 0, &error)) << error;
  ASSERT_EQ(p.PaletteCombo().GetCount(), 7);
  struct Case {
    int entry;
    std::string palette;
  } cases[] = {{1, (user / "warm000.zek").string()}, {2, (user / "warm000.zek").string()}, {3, ""}, {0, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    Window* combo = p.GetControl(painter_id::kPalette);
    p.PaletteCombo().SetCurSel(c.entry);
    p.SendCommand(painter_id::kPalette, CBN_SELCHANGE, combo);
    EXPECT_EQ(p.CurrentPalettePath(), c.palette);
    EXPECT_EQ(p.PaletteCombo().GetCurSel(), c.entry);
    EXPECT_EQ(settings.m_nPaletteIndex, c.entry);
    EXPECT_EQ(p.PaletteCombo().GetCount(), 7);
  }
  SetKnownFolderForTests(KnownFolder::kDocuments, {});
}

TEST_F(PaneWindows, ASheetOfThreeObjectsCannotFillTheCanvas) {
  CCanvasColor dlg;
  dlg.m_strTemplatePath = TemplateWithSheet(root / "sheet3", 3).string();
  dlg.m_nBrush = 2;
  dlg.m_bFillWithBrush = 1;
  dlg.m_crColor = RGB(200, 180, 150);
  guitest::DriveNextModalDialog([](Dialog& d) {
    auto& c = dynamic_cast<CCanvasColor&>(d);
    EXPECT_TRUE(c.IsFillForbidden());
    EXPECT_EQ(c.Grid().GetCount(), 3);
    EXPECT_FALSE(c.Grid().IsWindowEnabled());
    EXPECT_TRUE(guitest::ClickControl(c, CCanvasColor::kFillWithBrushId));
    uitest::Pump();
    EXPECT_FALSE(c.Grid().IsWindowEnabled());
    EXPECT_EQ(c.m_bFillWithBrush, 0);
    guitest::ClickControl(c, IDOK);
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_nBrush, 0);
  EXPECT_FALSE(dlg.m_imgTile.HasImage());
  EXPECT_EQ(dlg.m_crColor, RGB(200, 180, 150));
}

TEST_F(PaneWindows, PainterPaneLooksFinished) {
  auto content = ShowPainter();
  CRightPaneDlg& p = panes->Painter();
  Bitmap idle = content->Render();
  idle.SavePng(test::ArtefactDir() / "pane_painter_idle.png");
  EXPECT_TRUE(test::MatchesGolden(idle, "pane_painter_idle"));
  p.OnRunningChanged(1);
  p.ShowBrushStage(2, "Underpainting");
  p.SetRunProgress(420, "Underpainting", "1200 strokes");
  uitest::Pump();
  Bitmap running = content->Render();
  running.SavePng(test::ArtefactDir() / "pane_painter_running.png");
  EXPECT_TRUE(test::MatchesGolden(running, "pane_painter_running"));
}

TEST_F(PaneWindows, ARunLocksThePainterPaneAndAPauseOpensPartOfIt) {
  auto content = ShowPainter();
  CRightPaneDlg& p = panes->Painter();
  settings.m_bIdle = 0;
  p.OnRunningChanged(1);
  EXPECT_FALSE(p.OutputSizeList().IsWindowEnabled());
  EXPECT_FALSE(p.PaletteCombo().IsWindowEnabled());
  EXPECT_FALSE(p.Presets().IsWindowVisible());
  EXPECT_TRUE(p.BrushWindow().IsWindowVisible());
  EXPECT_TRUE(p.Display().IsWindowVisible());
  EXPECT_TRUE(panes->PainterStrip().IsRunning());
  EXPECT_FALSE(panes->PainterStrip().GetControl(1187)->IsWindowEnabled());
  // The stage label: automatic sizing on adds " (AutoSize)".
  settings.m_bSizeGraph = 1;
  p.ShowBrushStage(3, "Medium Detail");
  EXPECT_EQ(p.BrushWindow().GetCaption(), "Medium Detail (AutoSize)");
  EXPECT_EQ(p.BrushWindow().m_bAutoShown, 0);
  settings.m_bSizeGraph = 0;
  p.ShowBrushStage(4, "Detail Brushes");
  EXPECT_EQ(p.BrushWindow().GetCaption(), "Detail Brushes");
  EXPECT_EQ(p.BrushWindow().m_bAutoShown, 0);  // the run started without it
  // Progress as the worker reports it.
  p.SetRunProgress(500, "Underpainting", "Strokes: 1500");
  EXPECT_EQ(p.Display().Progress(), 500);
  EXPECT_EQ(p.Display().Line2(), "Strokes: 1500");
  // A pause opens the palette, faithful and wobbly; the size list stays locked.
  p.OnPauseChanged(1);
  EXPECT_TRUE(p.PaletteCombo().IsWindowEnabled());
  EXPECT_FALSE(p.OutputSizeList().IsWindowEnabled());
  settings.m_bIdle = 1;
  p.OnRunningChanged(0);
  EXPECT_TRUE(p.OutputSizeList().IsWindowEnabled());
  EXPECT_TRUE(p.Presets().IsWindowVisible());
  EXPECT_FALSE(p.BrushWindow().IsWindowVisible());
}

TEST_F(PaneWindows, APresetChoiceLoadsTheTemplateIntoTheApplicationAndThePane) {
  auto content = ShowPainter();
  CRightPaneDlg& p = panes->Painter();
  std::string error;
  EXPECT_FALSE(p.SelectPreset(root / "missing.zef", 0, &error));
  EXPECT_EQ(p.Presets().GetItemName(0), "No Template");
  ASSERT_TRUE(p.SelectPreset(test::RunTemplate(), 0, &error)) << error;
  EXPECT_EQ(p.Presets().GetItemName(0), "RunOil");
  EXPECT_EQ(frame.templateText, "RunOil");
  EXPECT_EQ(p.GetControlText(1009), std::to_string(settings.m_nNumStrokes));
  EXPECT_EQ(p.GetControlText(1002), std::to_string(settings.m_nMaxZoom));
  // The template's own palettes and the three fixed entries; its size link from the settings block.
  EXPECT_EQ(p.PaletteCombo().GetLBText(p.PaletteCombo().GetCount() - 3), "Monotone");
  EXPECT_EQ(p.PaletteCombo().GetLBText(p.PaletteCombo().GetCount() - 1), "Color Match+");
  EXPECT_EQ(p.Values().paletteEntries, p.PaletteCombo().GetCount());
  EXPECT_EQ(p.Values().sizeLink, 1);
  // The run changes the speed: the slider follows.
  settings.m_nQuality = 1;
  EXPECT_EQ(p.OnDocumentEvent(6, 13, 0), 0);
  EXPECT_EQ(p.GetSliderPos(1192), 1);
  // The template and its two variations; choosing the second variation loads it.
  ASSERT_EQ(p.Presets().GetCount(), 3);
  EXPECT_EQ(p.Presets().GetItemName(1), "Glazed");
  EXPECT_EQ(p.Presets().m_strCaption, "Current Preset and Variations");
  uitest::Pump();
  // The chosen cell grows on a timer: render it grown, whatever the machine's pace.
  p.Presets().FinishSelectionGrowth();
  Bitmap shot = content->Render();
  shot.SavePng(test::ArtefactDir() / "pane_painter_preset.png");
  EXPECT_TRUE(test::MatchesGolden(shot.Copy(Rect(0, 0, 240, 110)), "pane_painter_preset"));
  p.Presets().SetCurSel(2);
  p.SendScroll(Orientation::Horizontal, SelectorGrid::kChosen, 2, &p.Presets());
  EXPECT_EQ(settings.m_sVariationName, "2");
  EXPECT_EQ(settings.m_sVariationPath.extension(), ".002");
  EXPECT_EQ(p.Presets().GetItemValue(p.Presets().m_nSel), 2);
}

TEST_F(PaneWindows, NonStopWheelAndThePresetHover) {
  auto content = ShowPainter();
  CRightPaneDlg& p = panes->Painter();
  p.SetNonStop();
  EXPECT_EQ(settings.m_bNonStop.load(), 1);
  auto* strokes = dynamic_cast<ui::CBlackEdit*>(p.GetControl(1009));
  ASSERT_NE(strokes, nullptr);
  EXPECT_TRUE(strokes->IsReadOnly());
  // A wheel turn over the speed slider moves it and no other.
  const int speed = p.GetSliderPos(1192), detail = p.GetSliderPos(1194);
  const Rect r = p.GetControl(1192)->GetWindowRect();
  EXPECT_TRUE(p.RouteWheel(0, -120, Point((r.left + r.right) / 2, (r.top + r.bottom) / 2)));
  EXPECT_NE(p.GetSliderPos(1192), speed);
  EXPECT_EQ(p.GetSliderPos(1194), detail);
  const Rect list = p.Presets().GetWindowRect();
  EXPECT_TRUE(p.IsCursorOverPresets(Point(list.left + 5, list.top + 5)));
  EXPECT_FALSE(p.IsCursorOverPresets(Point(r.left + 5, r.top + 5)));
}

TEST_F(PaneWindows, DamagedCompanionFilesOfATemplateAreLeftOut) {
  auto content = ShowPainter();
  CRightPaneDlg& p = panes->Painter();
  // A copy of the run template whose palette record, description and a variation are cut short.
  const fs::path from = test::RunTemplate().parent_path();
  const fs::path copy = root / "damaged";
  fs::create_directories(copy);
  for (const auto& e : fs::directory_iterator(from)) fs::copy_file(e.path(), copy / e.path().filename());
  for (const char* name : {"RunOil.ze2", "RunOil.meta", "RunOil.001"}) {
    if (!fs::exists(copy / name)) continue;
    fs::resize_file(copy / name, std::min<uintmax_t>(fs::file_size(copy / name), 7));
  }
  std::string error;
  ASSERT_TRUE(p.SelectPreset(copy / "RunOil.zef", 0, &error)) << error;
  EXPECT_EQ(p.PaletteCombo().GetCount(), 4);
  EXPECT_EQ(p.PaletteCombo().GetLBText(0), "<default>");
  EXPECT_EQ(p.Presets().GetItemInfo(0), "");
  ASSERT_EQ(p.Presets().GetCount(), 3);
  EXPECT_EQ(p.Presets().GetItemName(1), "Variation 1");  // no description to show
}

TEST_F(PaneWindows, TheBrushSizeWindowSetsTheMaximumSizeDuringARun) {
  auto content = ShowPainter();
  CRightPaneDlg& p = panes->Painter();
  settings.m_bSizeGraph = 1;
  settings.m_bIdle = 0;
  p.OnRunningChanged(1);
  // Dragging the size bar: automatic sizing goes off and the maximum follows the level.
  p.BrushWindow().SetSizeLevel(128);
  p.SendScroll(Orientation::Horizontal, 8, 128, &p.BrushWindow());
  EXPECT_EQ(settings.m_bSizeGraph, 0);
  EXPECT_EQ(p.GetControlText(1002), "498");
  EXPECT_EQ(settings.m_nMaxZoom, 498);
  // "Auto" brings back the switch of the run's start.
  p.BrushWindow().m_bAutoPressed = 1;
  p.SendScroll(Orientation::Horizontal, 5, 128, &p.BrushWindow());
  EXPECT_EQ(settings.m_bSizeGraph, 1);
  EXPECT_EQ(p.BrushWindow().m_bAutoPressed, 0);
  // The graph button only switches automatic sizing while a run goes.
  ASSERT_TRUE(guitest::ClickControl(p, 1241));
  EXPECT_EQ(settings.m_bSizeGraph, 0);
  settings.m_bIdle = 1;
  p.OnRunningChanged(0);
}

TEST_F(PaneWindows, FinalPaneQuickSavesAndTakesTheDpi) {
  ASSERT_TRUE(doc.LoadInput(test::SmallPhoto("coffee.png")));
  CRightPaneFinal& f = panes->Final();
  auto content = panes->CreateContent(PainterPanes::kFinalPane, host, 0);
  ASSERT_TRUE(content);
  ASSERT_TRUE(guitest::ShowAndWait(host));
  EXPECT_TRUE(f.IsActive());
  EXPECT_FALSE(f.IsEnabled());  // no painting yet
  EXPECT_FALSE(f.GetControl(1299)->IsWindowEnabled());
  EXPECT_TRUE(f.GetControl(1044)->IsWindowEnabled());
  f.SetBaseName("coffee_WYL_RunOil");
  EXPECT_EQ(f.GetControlText(1009), "coffee_WYL_RunOil.jpg");
  // The folder picker runs from "...".
  const fs::path out = root / "quick";
  fs::create_directories(out);
  f.m_fnChooseFolder = [&](const std::string&, std::string* chosen) {
    *chosen = out.string();
    return true;
  };
  ASSERT_TRUE(guitest::ClickControl(f, 1044));
  EXPECT_EQ(f.GetControlText(1001), out.string() + "/");
  EXPECT_EQ(profile->GetProfileString("Settings", "QuickSavepath", ""), out.string() + "/");
  EXPECT_EQ(f.Names().nextPath, out / "coffee_WYL_RunOil.jpg");
  // With a painting the saves open; DPI: typing 1200 passes through 120, 1200 is refused, 300 stored.
  ASSERT_EQ(doc.Output().Copy(doc.InputImage()), 0u);
  f.UpdateControls();
  EXPECT_TRUE(f.GetControl(1299)->IsWindowEnabled());
  EXPECT_TRUE(f.GetControl(1011)->IsWindowEnabled());
  auto* dpiBox = dynamic_cast<ui::CBlackEdit*>(f.GetControl(1011));
  ASSERT_NE(dpiBox, nullptr);
  Edit* dpi = dpiBox->GetTextField();
  dpi->SetFocus();
  dpi->SetSel(0, -1);
  guitest::TypeText(*dpi, "1200");
  uitest::Pump();
  EXPECT_EQ(profile->GetProfileInt("Settings", "CustomDPI", -1), 120);
  dpi->SetSel(0, -1);
  guitest::TypeText(*dpi, "300");
  uitest::Pump();
  EXPECT_EQ(profile->GetProfileInt("Settings", "CustomDPI", -1), 300);
  f.Render().SavePng(test::ArtefactDir() / "pane_final.png");
  EXPECT_TRUE(test::WindowMatchesGolden(f, "pane_final"));
}

TEST_F(PaneWindows, FinalPaneHandsThePaintingToTheEnhancerWithoutAShell) {
  ASSERT_TRUE(doc.LoadInput(test::SmallPhoto("coffee.png")));
  CRightPaneFinal& f = panes->Final();
  auto content = panes->CreateContent(PainterPanes::kFinalPane, host, 0);
  ASSERT_TRUE(content);
  std::vector<std::vector<std::string>> started;
  f.m_fnStartProgram = [&](const std::vector<std::string>& argv) {
    started.push_back(argv);
    return true;
  };
  std::vector<std::string> messages;
  struct Recorder : DocumentHost {
    std::vector<std::string>* out;
    void MessageBox(const std::string& t) override { out->push_back(t); }
  } rec;
  rec.out = &messages;
  doc.SetHost(&rec);
  // Not installed: the user is told, nothing starts.
  f.SendCommand(1305, BN_CLICKED, f.GetControl(1305));
  EXPECT_TRUE(started.empty());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("not found"), std::string::npos);
  // Installed: the painting is written to the exchange folder and the name is one argument.
  fs::create_directories(root / "enhancer");
  std::ofstream(root / "enhancer" / "wylvora-enhance") << "x";
  profile->WriteProfileString("Enhancer", "Path", (root / "enhancer").string());
  f.SendCommand(1305, BN_CLICKED, f.GetControl(1305));
  doc.SetHost(nullptr);
  ASSERT_EQ(started.size(), 1u);
  ASSERT_EQ(started[0].size(), 3u);
  EXPECT_EQ(started[0][0], (root / "enhancer" / "wylvora-enhance").string());
  EXPECT_EQ(started[0][1], "-u");
  EXPECT_EQ(started[0][2].find(' '), std::string::npos);
  EXPECT_NE(started[0][2].find("coffee"), std::string::npos);
}

TEST_F(PaneWindows, AdvancedPaneLocksDuringARun) {
  settings.m_nSharpen = 40;
  auto content = panes->CreateContent(PainterPanes::kAdvancedPane, host, 0);
  ASSERT_TRUE(content);
  ASSERT_TRUE(guitest::ShowAndWait(host));
  CRightPaneAdvDlg& a = panes->Advanced();
  EXPECT_EQ(a.GetSliderPos(1050), 40);
  a.SetRunning(1);
  for (int id : {1211, 1212, 1213, 1214, 1006, 1007, 1021, 1009, 1022, 1039})
    EXPECT_FALSE(a.GetControl(id)->IsWindowEnabled()) << id;
  a.SetRunning(0);
  EXPECT_TRUE(a.GetControl(1007)->IsWindowEnabled());
  // The sharpness reaches the application when a drag ends.
  a.SetSliderPos(1050, 90);
  a.SendScroll(Orientation::Horizontal, TB_THUMBTRACK, 90, a.GetControl(1050));
  EXPECT_EQ(settings.m_nSharpen, 40);
  a.SendScroll(Orientation::Horizontal, TB_ENDTRACK, 90, a.GetControl(1050));
  EXPECT_EQ(settings.m_nSharpen, 90);
  // Committed with the Painter pane's values: the canvas strength goes to the settings.
  a.SetControlText(1002, "80");
  a.StoreValues();
  EXPECT_EQ(settings.m_nCanvasStrength, 80);
  EXPECT_EQ(profile->GetProfileInt("Settings", "CanvasStrength", -1), 80);
  // A defocus mask in the document shows its button orange; without it, it is plain again.
  auto scheme = [&](int id) { return dynamic_cast<ui::CBlackButton*>(a.GetControl(id))->m_nScheme; };
  doc.PaintRun().DefocusMask() = {1, 2, 3};
  a.SetDocument(&doc);
  EXPECT_EQ(scheme(1211), 1);
  EXPECT_EQ(scheme(1212), 0);
  doc.PaintRun().DefocusMask().clear();
  a.SetDocument(&doc);
  EXPECT_EQ(scheme(1211), 0);
  a.Render().SavePng(test::ArtefactDir() / "pane_advanced.png");
  EXPECT_TRUE(test::WindowMatchesGolden(a, "pane_advanced"));
}

}  // namespace
}  // namespace wyl
