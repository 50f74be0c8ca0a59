// The painting page: its tool buttons write the mouse-painting mode and turn
// off the 100 % view (all but "Auto Brush"), the brush tiles of a template's
// preview sheet can be banned or lowered in probability and the choices
// land in the document, the end-of-cycle slider names the pause points, and
// the page switches its tools with the run. Rendered offscreen and compared
// with a golden image.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "app/panel_painting.h"
#include "document/wyl_doc.h"
#include "platform/core/archive.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/testing/gui_test.h"
#include "templates/template_files.h"
#include "tests/support/golden.h"
#include "tests/support/test_data.h"
#include "tests/ui/ui_test_host.h"
#include "ui/black_slider.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;
using uitest::Host;
using uitest::Pump;

// A preview sheet of 10 x 10 tiles at 500 x 500: each used tile a tinted
// ellipse (the alpha) over a gradient (the colour).
fs::path WritePreview(const std::string& name, int count) {
  const fs::path dir = test::ScratchDir("panel_painting_" + name);
  CISImageEx colour, alpha;
  colour.Create(500, 500, 24);
  alpha.Create(500, 500, 24);
  for (int y = 0; y < 500; ++y)
    for (int x = 0; x < 500; ++x) {
      const int tx = x / 50, ty = y / 50, n = ty * 10 + tx;
      const double dx = (x % 50 - 24.5) / (14.0 + (n % 4) * 2.5), dy = (y % 50 - 24.5) / (21.0 - (n % 3) * 3.0);
      const double r = std::sqrt(dx * dx + dy * dy);
      const uint8_t a = n < count && r < 1.0 ? uint8_t(255 * (1.0 - r * r * 0.6)) : 0;
      uint8_t* c = colour.GetPixels() + size_t(y) * colour.GetRowBytes() + size_t(x) * 3;
      c[0] = uint8_t(40 + (n * 37) % 180);
      c[1] = uint8_t(60 + (n * 53) % 110 + y % 50);
      c[2] = uint8_t(90 + (n * 71) % 100 + x % 50);
      uint8_t* m = alpha.GetPixels() + size_t(y) * alpha.GetRowBytes() + size_t(x) * 3;
      m[0] = m[1] = m[2] = a;
    }
  Archive ar = Archive::ForStoring();
  StoreObjectsPreview(ar, count, colour, alpha);
  EXPECT_TRUE(ar.SaveToFile(dir / (name + ".preview")));
  return dir / (name + ".zef");
}

class PaintingPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc.SetPainterSettings(&settings);
    host = std::make_unique<Host>(Size{300, 720});
    panel = std::make_unique<CPanelPainting>(host.get());
    ASSERT_TRUE(panel->Build(*host));
    host->ShowNormal();
    Pump(40);
  }
  ui::CBlackSlider* Slider(int id) { return dynamic_cast<ui::CBlackSlider*>(panel->GetControl(id)); }
  void Press(int id) {
    Window* b = panel->GetControl(id);
    ASSERT_NE(b, nullptr);
    guitest::MouseClick(*b, b->GetClientRect().CenterPoint());
    Pump(30);
  }
  void ClickTile(int pos) {
    CBrushSelector& list = panel->List();
    const SelectorLayout L = list.ComputeLayout();
    guitest::MouseClick(list, list.GetCellRect(L, pos).CenterPoint());
    Pump(40);
  }
  PainterSettings settings;
  CWYLDoc doc;
  std::unique_ptr<Host> host;
  std::unique_ptr<CPanelPainting> panel;
};

TEST_F(PaintingPanelTest, WithoutADocumentTheToolsChangeNothingButTheListStillSelects) {
  panel->LoadBrushTiles(WritePreview("nodoc", 12).string());
  ASSERT_EQ(panel->List().GetCount(), 12);
  doc.Canvas().SetMouseBrushMode(4);
  doc.Set100PercentView(1);
  Press(CPanelPainting::kRepaintId);
  Press(CPanelPainting::kAreaAutoId);
  EXPECT_EQ(doc.Canvas().MouseBrushMode(), 4);
  EXPECT_EQ(doc.Is100PercentView(), 1);
  ClickTile(5);
  EXPECT_EQ(panel->List().GetCurSel(), 5);
  EXPECT_EQ(doc.m_nPanelBrush, 0);
}

TEST_F(PaintingPanelTest, ToolButtonsSetTheModeTheTileLookAndTheHundredPercentView) {
  panel->SetDocument(&doc);
  panel->LoadBrushTiles(WritePreview("tools", 20).string());
  EXPECT_EQ(doc.Canvas().MouseBrushMode(), 1);  // a load returns to Area Auto Brush
  EXPECT_EQ(panel->List().GetCurSel(), -1);
  ClickTile(3);
  EXPECT_EQ(doc.m_nPanelBrush, 3);
  EXPECT_EQ(doc.Canvas().SelectedBrush(), 3);

  doc.Set100PercentView(1);
  Press(CPanelPainting::kAutoId);
  EXPECT_EQ(doc.Canvas().MouseBrushMode(), 0);
  EXPECT_EQ(doc.Is100PercentView(), 1);  // Auto Brush leaves the view
  EXPECT_EQ(panel->List().GetCurSel(), -1);
  const int modes[] = {1, 2, 3, 6};
  const int ids[] = {CPanelPainting::kAreaAutoId, CPanelPainting::kRepaintId, CPanelPainting::kSelectedOnlyId,
                     CPanelPainting::kFineAreaId};
  for (int i = 0; i < 4; ++i) {
    doc.Set100PercentView(1);
    Press(ids[i]);
    EXPECT_EQ(doc.Canvas().MouseBrushMode(), modes[i]);
    EXPECT_EQ(doc.Is100PercentView(), 0) << ids[i];
  }
  // Repaint and the reveal brushes show grey tiles and keep the chosen brush.
  Press(CPanelPainting::kRepaintId);
  EXPECT_EQ(panel->List().GetTileLook(), 3);
  EXPECT_EQ(panel->List().GetCurSel(), 3);
  Press(CPanelPainting::kSelectedOnlyId);
  EXPECT_EQ(panel->List().GetTileLook(), 0);
  EXPECT_EQ(panel->List().GetCurSel(), 3);
}

TEST_F(PaintingPanelTest, BansAndProbabilitiesLandInTheDocumentAndShowTheSaveButton) {
  panel->SetDocument(&doc);
  panel->LoadBrushTiles(WritePreview("bans", 9).string());
  Window* save = panel->GetControl(CPanelPainting::kSaveId);
  ASSERT_NE(save, nullptr);
  EXPECT_FALSE(save->IsWindowVisible());
  ClickTile(2);
  Press(CPanelPainting::kBanId);
  EXPECT_EQ(doc.m_bBrushBanned[2], 1);
  EXPECT_FALSE(panel->List().IsItemEnabled(2));
  EXPECT_FALSE(Slider(CPanelPainting::kProbabilityId)->IsEnabledLook());
  EXPECT_TRUE(panel->ChangesPending());
  EXPECT_TRUE(save->IsWindowVisible());
  Press(CPanelPainting::kBanId);
  EXPECT_EQ(doc.m_bBrushBanned[2], 0);
  EXPECT_TRUE(Slider(CPanelPainting::kProbabilityId)->IsEnabledLook());

  // Lower the probability of brush 4 with the wheel on its slider (up steps down).
  ClickTile(4);
  ui::CBlackSlider* prob = Slider(CPanelPainting::kProbabilityId);
  EXPECT_EQ(prob->GetPos(), 10);
  guitest::Wheel(*prob, prob->GetClientRect().CenterPoint(), 120);
  guitest::Wheel(*prob, prob->GetClientRect().CenterPoint(), 120);
  Pump(30);
  const int pos = prob->GetPos();
  ASSERT_LT(pos, 10);
  EXPECT_EQ(doc.m_nBrushProbability[4], 10 - pos);
  EXPECT_EQ(panel->List().GetSubItemState(4), 10 - pos);
  // Choosing another brush and coming back shows its own probability.
  ClickTile(1);
  EXPECT_EQ(prob->GetPos(), 10);
  ClickTile(4);
  EXPECT_EQ(prob->GetPos(), pos);

  int saved = 0;
  panel->m_fnSaveToFavorites = [&](int flag) { saved = flag; };
  Press(CPanelPainting::kSaveId);
  EXPECT_EQ(saved, 1);
  EXPECT_FALSE(panel->ChangesPending());
  EXPECT_FALSE(save->IsWindowVisible());

  // Brush pressure.
  ui::CBlackSlider* pressure = Slider(CPanelPainting::kPressureId);
  guitest::Wheel(*pressure, pressure->GetClientRect().CenterPoint(), 120);
  Pump(30);
  EXPECT_EQ(doc.m_nPanelOpacity, pressure->GetPos());
  EXPECT_LT(doc.m_nPanelOpacity, 255);
}

TEST_F(PaintingPanelTest, ChoicesOfTheFirstHundredBrushesAreRestoredFromTheDocument) {
  panel->SetDocument(&doc);
  panel->LoadBrushTiles(WritePreview("restore", 100).string());
  ASSERT_EQ(panel->List().GetCount(), 100);
  doc.m_bBrushBanned.fill(0);
  doc.m_bBrushBanned[7] = 1;
  doc.m_bBrushBanned[99] = 1;
  doc.m_nBrushProbability[8] = 6;
  doc.m_nPanelBrush = 8;
  doc.m_nPanelOpacity = 100;
  panel->RestoreBrushChoices();
  EXPECT_FALSE(panel->List().IsItemEnabled(7));
  EXPECT_FALSE(panel->List().IsItemEnabled(99));
  EXPECT_TRUE(panel->List().IsItemEnabled(8));
  EXPECT_EQ(panel->List().GetSubItemState(8), 6);
  EXPECT_EQ(panel->List().GetCurSel(), 8);
  EXPECT_EQ(Slider(CPanelPainting::kProbabilityId)->GetPos(), 4);
  EXPECT_EQ(Slider(CPanelPainting::kPressureId)->GetPos(), 100);
  // A reload hides the save button and starts at brush 0.
  Press(CPanelPainting::kBanId);
  EXPECT_TRUE(panel->ChangesPending());
  panel->LoadBrushTiles(WritePreview("restore2", 30).string());
  EXPECT_FALSE(panel->ChangesPending());
  EXPECT_EQ(doc.m_nPanelBrush, 0);
}

TEST_F(PaintingPanelTest, RunStatesSwitchTheRevealBrushesAndNameThePausePoints) {
  panel->SetDocument(&doc);
  panel->LoadBrushTiles(WritePreview("run", 6).string());
  Press(CPanelPainting::kRepaintId);
  panel->EnableBrushTools(false);
  EXPECT_EQ(doc.Canvas().MouseBrushMode(), 1);
  EXPECT_FALSE(panel->GetControl(CPanelPainting::kSoftRevealId)->IsWindowEnabled());
  EXPECT_FALSE(panel->GetControl(CPanelPainting::kUnderpaintId)->IsWindowEnabled());
  EXPECT_FALSE(Slider(CPanelPainting::kPauseId)->IsEnabledLook());
  panel->EnableBrushTools(true);
  EXPECT_TRUE(panel->GetControl(CPanelPainting::kSoftRevealId)->IsWindowEnabled());
  Press(CPanelPainting::kSoftRevealId);
  EXPECT_EQ(doc.Canvas().MouseBrushMode(), 4);

  doc.m_nPauseStop = 1;
  panel->ShowPausePoints();
  ui::CBlackSlider* pause = Slider(CPanelPainting::kPauseId);
  EXPECT_TRUE(pause->IsEnabledLook());
  EXPECT_EQ(pause->GetPos(), 1);
  guitest::Wheel(*pause, pause->GetClientRect().CenterPoint(), 120);
  Pump(30);
  EXPECT_EQ(doc.m_nPauseStop, pause->GetPos());

  panel->DisableBrushTools();
  EXPECT_FALSE(panel->GetControl(CPanelPainting::kAreaAutoId)->IsWindowEnabled());
  EXPECT_FALSE(panel->GetControl(CPanelPainting::kBanId)->IsWindowEnabled());
  EXPECT_FALSE(panel->List().IsWindowEnabled());
  EXPECT_TRUE(panel->GetControl(CPanelPainting::kAutoId)->IsWindowEnabled());
  EXPECT_EQ(doc.Canvas().MouseBrushMode(), 1);
}

TEST_F(PaintingPanelTest, RendersTheToolsTilesAndSliders) {
  panel->SetDocument(&doc);
  panel->LoadBrushTiles(WritePreview("look", 14).string());
  ClickTile(4);
  Press(CPanelPainting::kBanId);
  ClickTile(1);
  doc.m_nBrushProbability.fill(0);
  doc.m_bBrushBanned.fill(0);
  doc.m_bBrushBanned[4] = 1;
  doc.m_nBrushProbability[1] = 4;
  doc.m_nBrushProbability[6] = 8;
  doc.m_nPanelBrush = 1;
  panel->RestoreBrushChoices();
  panel->ShowPausePoints();
  uitest::PumpUntil([&] { return !panel->List().IsSelectionGrowing(); }, 3000);
  Pump(20);
  const Bitmap shot = panel->Render();
  shot.SavePng(test::ArtefactDir() / "app_painting_panel_full.png");
  EXPECT_TRUE(test::MatchesGolden(shot, "app_painting_panel"));
}

}  // namespace
}  // namespace wyl

namespace wyl {
namespace {

TEST(PaintingPanelLayout, ATemplateNamedBeforeThePageExistsLoadsWhenItIsMadeAndTheBusyBarsKeepToTheBottom) {
  PainterSettings settings;
  CWYLDoc doc;
  doc.SetPainterSettings(&settings);
  Host host({300, 900});
  CPanelPainting panel(&host);
  panel.SetDocument(&doc);
  const std::string path = WritePreview("pending", 7).string();
  panel.LoadBrushTiles(path);
  EXPECT_EQ(panel.PendingTemplate(), path);
  ASSERT_TRUE(panel.Build(host));
  host.ShowNormal();
  Pump(40);
  EXPECT_TRUE(panel.PendingTemplate().empty());
  EXPECT_EQ(panel.List().GetCount(), 7);
  EXPECT_EQ(doc.Canvas().MouseBrushMode(), 1);
  // Tall: the bars sit 5 pixels above the bottom; short: never above their first place.
  const Rect tall = panel.Busy().GetRectInParent();
  EXPECT_EQ(tall.bottom, panel.GetClientRect().bottom - 5);
  panel.MoveWindow(Rect(0, 0, 300, 200));
  Pump(20);
  EXPECT_EQ(panel.Busy().GetRectInParent().top, panel.BusyTop());
  EXPECT_EQ(panel.Busy().GetRectInParent().Height(), tall.Height());
}

}  // namespace
}  // namespace wyl
