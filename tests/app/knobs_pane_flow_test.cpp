// The knob panel as a user builds it in the program: the Parameters pane
// shown, a catalogue row dragged onto the knob panel window that covers the
// view, the value changed, the panel saved beside the preset and read back,
// and a variation created from it that the Painter pane lists and opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/frame_state.h"
#include "app/main_frame_wnd.h"
#include "document/settings/painter_profile.h"
#include "document/wyl_doc.h"
#include "files/user_diff_data.h"
#include "painting/windows/right_pane_knobs.h"
#include "platform/core/known_folders.h"
#include "platform/core/profile.h"
#include "platform/gui/application.h"
#include "platform/gui/dialog.h"
#include "platform/gui/message_box.h"
#include "platform/gui/testing/gui_test.h"
#include "templates/make_zef_model.h"
#include "templates/template_files.h"
#include "templates/windows/save_variation_dlg.h"
#include "templates/windows/zef_dialog.h"
#include "tests/document/run_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/test_data.h"
#include "platform/gui/bitmap.h"
#include "ui/black_edit.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

class KnobsFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = test::ScratchDir("knobs_flow");
    Profile::SetProfileRootForTests(root / "config");
    SetKnownFolderForTests(KnownFolder::kDocuments, root / "docs");
    profile = std::make_unique<Profile>();
    LoadPainterSettings(*profile, settings);
    previous = SetMessageBoxHook([this](Window*, const std::string& text, const std::string& caption, unsigned) {
      boxes.push_back(caption + "\n" + text);
      return IDOK;
    });
    // A copy of a stock preset with its companions, so that new variations
    // land in the scratch folder.
    const fs::path stock = GetStockContentFolder() / "objectpacks";
    ASSERT_TRUE(fs::exists(stock / "Classic Oil.zef")) << "the stock content is built with the program";
    fs::create_directories(root / "presets");
    for (const auto& e : fs::directory_iterator(stock)) {
      const std::string name = e.path().filename().string();
      if (name.rfind("Classic Oil.", 0) == 0 && name != "Classic Oil.pnl")
        fs::copy_file(e.path(), root / "presets" / name, fs::copy_options::overwrite_existing);
    }
    templatePath = root / "presets" / "Classic Oil.zef";
    doc = std::make_unique<CWYLDoc>();
    doc->SetPainterSettings(&settings);
    doc->SetProfile(profile.get());
    frame = std::make_unique<CMainFrame>(*doc, *profile);
    ASSERT_TRUE(frame->Build());
    frame->ShowNormal();
    frame->MoveWindow(Rect(0, 0, 1280, 860));
    ASSERT_TRUE(guitest::ShowAndWait(*frame));
    Application::PumpFor(50);
    std::string e;
    ASSERT_TRUE(frame->SelectTemplate(templatePath, &e)) << e;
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

  fs::path root, templatePath;
  PainterSettings settings;
  std::unique_ptr<Profile> profile;
  std::unique_ptr<CWYLDoc> doc;
  std::unique_ptr<CMainFrame> frame;
  std::vector<std::string> boxes;
  MessageBoxHook previous;
};

TEST_F(KnobsFlowTest, DragSaveLoadAndCreateAVariationThePainterPaneLists) {
  ASSERT_TRUE(frame->RouteCommand(cmd::kShowKnobs));
  Application::PumpFor(60);
  auto* pane = dynamic_cast<CRightPaneKnobs*>(frame->Panes().GetContent(CRightPaneKnobs::kPaneId));
  ASSERT_NE(pane, nullptr);
  ASSERT_TRUE(pane->IsShown());
  ASSERT_NE(pane->PanelWindow(), nullptr);
  CRemoteWnd& remote = *pane->PanelWindow();
  EXPECT_EQ(pane->List().GetCount(), doc->m_paramCatalogue.GetCount());

  // Drag the first parameter's row (the base stroke count) out of the list
  // onto the panel window.
  const int row = 1;
  const std::string key = doc->m_paramCatalogue.GetItem(row)->m_sKey;
  ASSERT_EQ(key, "m_nNumStrokes");
  CKnobSelector& list = pane->List();
  Point start(-1, -1);
  for (int y = 0; y < list.GetClientRect().Height() && start.y < 0; y += 2)
    if (list.HitTest(Point(60, y)) == row) start = Point(60, y + 4);
  ASSERT_GE(start.y, 0);
  guitest::MousePress(list, start);
  for (int dx = 10; dx <= 60; dx += 10) guitest::MouseMove(list, {start.x + dx, start.y}, MK_LBUTTON);
  const Point over = list.ScreenToClient(remote.ClientToScreen(Point(120, 100)));
  guitest::MouseMove(list, over, MK_LBUTTON);
  guitest::MouseRelease(list, over);
  Application::PumpFor(80);
  CKnobItem* knob = doc->m_knobPanel.FindByKey(key);
  ASSERT_NE(knob, nullptr);
  EXPECT_EQ(doc->m_knobPanel.GetCount(), 1);
  EXPECT_GE(knob->m_nX, 0);
  EXPECT_GE(knob->m_nY, 0);
  knob->m_fValue = 2500;  // the variation stores strokes in hundreds
  // A second knob, for a key of the template's own settings.
  remote.DropKey("m_nSureal", {120, 300});
  ASSERT_NE(doc->m_knobPanel.FindByKey("m_nSureal"), nullptr);
  doc->m_knobPanel.FindByKey("m_nSureal")->m_fValue = 201;

  Application::PumpFor(60);
  frame->Render().SavePng(test::ArtefactDir() / "app_knobs_pane.png");

  // Saved beside the preset in the user folder, and read back.
  guitest::ClickControl(*pane, CRightPaneKnobs::kSavePanel);
  Application::PumpFor(30);
  CUserDiffData overlay(kUserDiffProduct, "objectpacks");
  const fs::path pnl = overlay.GetUserFilePath("Classic Oil.pnl");
  ASSERT_TRUE(fs::exists(pnl)) << pnl;
  CKnobPanel loaded;
  std::string err;
  ASSERT_EQ(loaded.LoadFile(pnl, &err), 1) << err;
  ASSERT_NE(loaded.FindByKey(key), nullptr);
  EXPECT_EQ(loaded.FindByKey(key)->m_fValue, 2500.0f);
  EXPECT_EQ(loaded.GetCount(), 2);

  // Create Variation: the description dialog, then the new file beside the template.
  ASSERT_FALSE(fs::exists(VariationPath(templatePath, 3)));
  std::string proposed, seed;
  guitest::DriveNextModalDialog([&](Dialog& d) {
    auto& save = dynamic_cast<CSaveVariationDlg&>(d);
    proposed = save.GetControlText(CSaveVariationDlg::kFileName);
    seed = save.GetControlText(CSaveVariationDlg::kLine1);
    auto* line = dynamic_cast<ui::CBlackEdit*>(save.FindBlackControl(CSaveVariationDlg::kLine1));
    ASSERT_NE(line, nullptr);
    line->GetTextField()->SetWindowText("Knobbed");
    guitest::ClickControl(save, IDOK);
  });
  guitest::ClickControl(*pane, CRightPaneKnobs::kCreateVariation);
  Application::PumpFor(60);
  const fs::path v3 = VariationPath(templatePath, 3);
  ASSERT_TRUE(fs::exists(v3)) << (boxes.empty() ? std::string() : boxes.back());
  CMakeZefModel read;
  ASSERT_TRUE(read.LoadTemplateSettings(templatePath, v3, &err)) << err;
  ASSERT_NE(read.IntField(key), nullptr);
  EXPECT_EQ(*read.IntField(key), 2500);
  ASSERT_NE(read.IntField("m_nSureal"), nullptr);
  EXPECT_EQ(*read.IntField("m_nSureal"), 201);
  // The Save Variation dialog proposed the next number and the template's title.
  EXPECT_EQ(proposed, v3.filename().string());
  EXPECT_EQ(seed, "Classic Oil");
  EXPECT_EQ(read.m_sVariationDescription.substr(0, 8), "Knobbed\n");
  // The new variation is the current one, and the Painter pane lists it.
  EXPECT_EQ(doc->App().m_sVariationPath.filename(), v3.filename());
  ASSERT_TRUE(frame->RouteCommand(cmd::kShowPainter));
  Application::PumpFor(60);
  CRightPaneDlg& painter = frame->SidePanes()->Painter();
  bool listed = false;
  for (int i = 0; i < painter.Presets().GetCount(); ++i)
    if (fs::path(painter.Presets().GetItemPath(i)).filename() == v3.filename()) listed = true;
  EXPECT_TRUE(listed);
  // Leaving the pane closed the knob panel window.
  EXPECT_EQ(pane->PanelWindow(), nullptr);
}

}  // namespace
}  // namespace wyl

namespace wyl {
namespace {

// Closing the program while the knob panel window covers the view.
TEST_F(KnobsFlowTest, TheFrameClosesWithThePanelWindowOpen) {
  ASSERT_TRUE(frame->RouteCommand(cmd::kShowKnobs));
  Application::PumpFor(60);
  auto* pane = dynamic_cast<CRightPaneKnobs*>(frame->Panes().GetContent(CRightPaneKnobs::kPaneId));
  ASSERT_NE(pane, nullptr);
  ASSERT_NE(pane->PanelWindow(), nullptr);
  pane->PanelWindow()->DropKey("m_nSureal", {40, 40});
  Application::PumpFor(30);
  frame.reset();
  Application::PumpFor(30);
  EXPECT_EQ(doc->m_knobPanel.FindByKey("m_nSureal") != nullptr, true);
}


// The randomizer palette element: a press opens the palette chooser of the
// stock and user "pellix" folders; "Assign" takes the chosen palette, and
// "Remove" takes it away again.
TEST_F(KnobsFlowTest, ThePaletteElementAssignsAndRemovesAPalette) {
  ASSERT_TRUE(frame->RouteCommand(cmd::kShowKnobs));
  Application::PumpFor(60);
  auto* pane = dynamic_cast<CRightPaneKnobs*>(frame->Panes().GetContent(CRightPaneKnobs::kPaneId));
  ASSERT_NE(pane, nullptr);
  ASSERT_NE(pane->PanelWindow(), nullptr);
  CRemoteWnd& remote = *pane->PanelWindow();
  remote.DropKey("m_sPellixRandomizer", {60, 60});
  Application::PumpFor(60);
  CKnobItem* palette = doc->m_knobPanel.FindByKey("m_sPellixRandomizer");
  ASSERT_NE(palette, nullptr);
  ASSERT_FALSE(palette->m_rcActive.IsRectEmpty());
  palette->m_sChoice.clear();
  const Point on = palette->m_rcActive.CenterPoint();
  std::string title, ok, cancel;
  std::vector<std::string> listed;
  guitest::DriveNextModalDialog([&](Dialog& d) {
    auto& z = dynamic_cast<CZEFDialog&>(d);
    title = z.GetWindowText();
    ok = z.GetControlText(IDOK);
    cancel = z.GetControlText(IDCANCEL);
    for (const auto& row : z.Chooser().Rows()) listed.push_back(row.pathText);
    for (size_t i = 0; i < listed.size(); ++i)
      if (listed[i] == "Sea") {
        const Rect r = z.List().RowRect(static_cast<int>(i));
        guitest::MouseClick(z.List(), Point(r.left + 80, (r.top + r.bottom) / 2));
      }
    guitest::ClickControl(z, IDOK);
  });
  guitest::MouseClick(remote, on);
  Application::PumpFor(60);
  EXPECT_EQ(title, "Import Pellix Palette");
  EXPECT_EQ(ok, "Assign");
  EXPECT_EQ(cancel, "Remove");
  EXPECT_NE(std::find(listed.begin(), listed.end(), "Sea"), listed.end());
  palette = doc->m_knobPanel.FindByKey("m_sPellixRandomizer");
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(palette->m_sChoice, "Sea.pellix");
  frame->Render().SavePng(test::ArtefactDir() / "app_knobs_palette.png");
  // "Remove" ends the chooser another way: the palette is gone.
  guitest::DriveNextModalDialog([](Dialog& d) { guitest::ClickControl(d, IDCANCEL); });
  guitest::MouseClick(remote, on);
  Application::PumpFor(60);
  EXPECT_TRUE(doc->m_knobPanel.FindByKey("m_sPellixRandomizer")->m_sChoice.empty());
  EXPECT_TRUE(boxes.empty()) << boxes.front();
}

}  // namespace
}  // namespace wyl
