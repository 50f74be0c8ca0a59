// The knobs pane: the catalogue list and its group states, dragging a row
// onto the knob panel window, saving the panel beside the preset and
// loading it back, showing and hiding, the painting state, the layout.
#include <gtest/gtest.h>

#include <filesystem>

#include "imaging/is_image_ex.h"
#include "painting/knobs_pane_model.h"
#include "painting/param_catalogue.h"
#include "painting/windows/remote_wnd.h"
#include "painting/windows/right_pane_knobs.h"
#include "platform/gui/application.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/gui_defs.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/support/golden.h"

using namespace wyl;

namespace {

void Pump(int ms = 30) { Application::PumpFor(ms); }

TEST(KnobsPaneModel, PicturesStatesNamesAndLayout) {
  CKnobPanel cat;
  cat.AddDivider("First");
  cat.AddParam("A", "A", "GLOBMOD", 0, 100, static_cast<int>(KnobType::Slider), 0, 0, 0);
  cat.AddParam("B", "B", "b", 0, 1, static_cast<int>(KnobType::Switch), 0, 0, 0);
  cat.AddDivider("Second");
  cat.AddParam("C", "C", "c", 0, 10, static_cast<int>(KnobType::Effect), 0, 0, 0);
  EXPECT_EQ(KnobListStates(cat), (std::vector<int>{0, 2, 1, 0, 1}));
  EXPECT_EQ(KnobPictureFor(*cat.GetItem(1)), "knobmodulg");  // the key wins over the type
  EXPECT_EQ(KnobPictureFor(*cat.GetItem(2)), "knobswitch");
  EXPECT_EQ(KnobPictureFor(*cat.GetItem(4)), "knobvrelt");
  EXPECT_EQ(KnobPictureNames().size(), 16u);
  EXPECT_EQ(KnobPanelFileName("/p/Sea.zef"), "Sea.pnl");
  EXPECT_EQ(KnobPanelFileName("/p/x.hdzef"), "x.hdpnl");
  EXPECT_EQ(KnobPanelFileName("ab"), "");
  EXPECT_EQ(PresetDisplayName("/p/Sea.zef"), "Sea");
  const KnobsPaneLayout l = LayKnobsPane(240, 300, 9, 20, Point(6, 3), true);
  EXPECT_EQ(l.create.top, 275);
  EXPECT_EQ(l.save.top, 250);
  EXPECT_EQ(l.list.bottom, 250);
  EXPECT_EQ(l.save.Width(), 240 - 18);
}

struct PaneFixture : ::testing::Test {
  Window host;
  CKnobPanel catalogue, panel;
  CRightPaneKnobs pane;
  CRemoteWnd wnd{12};
  bool idle = true;
  int shown = 0, hidden = 0, redrawn = 0, variations = 0;
  std::string messageAtRedraw;
  std::filesystem::path dir;
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("knobs_pane_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    BuildParamCatalogue(catalogue);
    host.Create(nullptr, Rect(20, 20, 20 + 1000, 20 + 720), 0, "host", ws::kPopup);
    pane.m_fnIsIdle = [this] { return idle; };
    pane.m_fnShowKnobPanel = [this] { ++shown; };
    pane.m_fnHideKnobPanel = [this] { ++hidden; };
    pane.m_fnRedrawKnobPanel = [this] {
      ++redrawn;
      messageAtRedraw = panel.m_sMessage;
      wnd.Invalidate(false);
    };
    pane.m_fnCreateVariation = [this] { ++variations; };
    pane.m_fnUserFilePath = [this](const std::string& name) { return dir / name; };
    pane.m_modulesDir = dir / "no-modules";
    pane.SetDocument(&catalogue, &panel);
    ASSERT_TRUE(pane.CreatePane(&host));
    pane.MoveWindow(Rect(0, 0, 240, 720));
    wnd.m_pPanel = &panel;
    wnd.m_pCatalogue = &catalogue;
    ASSERT_TRUE(wnd.Create(Rect(240, 0, 1000, 720), &host));
    ASSERT_TRUE(guitest::ShowAndWait(host));
    Pump();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(PaneFixture, ListsTheCatalogueWithGroupStates) {
  ASSERT_EQ(pane.List().GetCount(), catalogue.GetCount());
  EXPECT_EQ(pane.List().GetSubItemState(0), 0);  // the catalogue starts with a group
  EXPECT_EQ(pane.List().GetSubItemState(catalogue.GetCount() - 1), 1);
  EXPECT_EQ(pane.List().Item(1)->path, catalogue.GetItem(1)->m_sKey);
  EXPECT_TRUE(test::WindowMatchesGolden(pane, "knobs_pane"));
}

TEST_F(PaneFixture, ShowAndHideOnceEachAndTheListFollowsPainting) {
  pane.OnShowPane();
  pane.OnShowPane();
  EXPECT_EQ(shown, 1);
  idle = false;
  pane.OnPaintingStateChanged(true);
  EXPECT_FALSE(pane.List().IsWindowEnabled());
  pane.OnCreateVariation();
  EXPECT_EQ(variations, 0);  // refused while a painting runs
  idle = true;
  pane.OnPaintingStateChanged(false);
  EXPECT_TRUE(pane.List().IsWindowEnabled());
  guitest::ClickControl(pane, CRightPaneKnobs::kCreateVariation);
  // The button's command may come a moment later on a busy machine.
  EXPECT_TRUE(Application::PumpingWait([&] { return variations == 1; }, 3000, PumpMode::All));
  EXPECT_EQ(variations, 1);
  pane.OnHidePane();
  pane.OnHidePane();
  EXPECT_EQ(hidden, 1);
}

TEST_F(PaneFixture, ShowingOpensThePanelWindowOverTheViewAndHidingClosesIt) {
  Window view;
  ASSERT_TRUE(view.Create(&host, Rect(240, 0, 1000, 720), 59648));
  pane.OnHidePane();
  pane.m_pView = &view;
  int applied = -100;
  pane.m_fnApplyChanged = [&](int id) { applied = id; };
  pane.ShowWindow(false);
  pane.ShowWindow(true);  // as a tab switch does
  Pump();
  ASSERT_NE(pane.PanelWindow(), nullptr);
  CRemoteWnd& remote = *pane.PanelWindow();
  EXPECT_EQ(remote.GetClientRect().Width(), 760);
  EXPECT_EQ(remote.m_pPanel, &panel);
  remote.DropKey("m_bBorder", {50, 50});
  Pump();
  CKnobItem* sw = panel.FindByKey("m_bBorder");
  ASSERT_TRUE(sw);
  guitest::MouseClick(remote, {sw->m_rcActive.left + 4, sw->m_rcActive.top + 4});
  Pump();
  EXPECT_EQ(applied, sw->m_nId);
  pane.ShowWindow(false);
  Pump();
  EXPECT_EQ(pane.PanelWindow(), nullptr);
  EXPECT_GE(hidden, 2);
}

TEST_F(PaneFixture, SavePanelToPresetWritesAPanelFileThatLoadsBack) {
  // Without a preset nothing is written.
  guitest::ClickControl(pane, CRightPaneKnobs::kSavePanel);
  Pump();
  EXPECT_EQ(redrawn, 0);
  wnd.DropKey("nSmudgeOverlay", {30, 30});
  wnd.DropKey("m_bBorder", {30, 120});
  panel.FindByKey("nSmudgeOverlay")->m_fValue = 77;
  pane.SetPreset((dir / "stock" / "Sea.zef").string(), "Sea");
  guitest::ClickControl(pane, CRightPaneKnobs::kSavePanel);
  // A loaded machine can take longer than one short pump to deliver the click.
  Application::PumpingWait([&] { return redrawn > 0; }, 2000, PumpMode::All);
  Pump();
  EXPECT_EQ(redrawn, 1);
  EXPECT_EQ(messageAtRedraw, "The Panel has been saved for the current preset:\r\nSea");
  EXPECT_TRUE(panel.m_sMessage.empty());  // shown once by the window
  ASSERT_TRUE(std::filesystem::exists(dir / "Sea.pnl"));
  CKnobPanel loaded;
  std::string err;
  ASSERT_EQ(loaded.LoadFile(dir / "Sea.pnl", &err), 1) << err;
  ASSERT_EQ(loaded.GetCount(), 2);
  EXPECT_EQ(loaded.GetItem(0)->m_sKey, "nSmudgeOverlay");
  EXPECT_EQ(loaded.GetItem(0)->m_fValue, 77.0f);
  EXPECT_EQ(loaded.GetItem(1)->m_nY, 120);
  // A truncated copy is refused and leaves the panel as it was.
  const auto size = std::filesystem::file_size(dir / "Sea.pnl");
  std::filesystem::resize_file(dir / "Sea.pnl", size / 2);
  EXPECT_EQ(loaded.LoadFile(dir / "Sea.pnl", &err), 0);
  EXPECT_EQ(loaded.GetCount(), 2);
}

TEST_F(PaneFixture, DraggingARowOntoTheWindowAddsTheParameter) {
  // Row 1 is the first parameter of the first group.
  const int row = 1;
  const std::string key = catalogue.GetItem(row)->m_sKey;
  Point start(-1, -1);
  for (int y = 0; y < 300 && start.y < 0; y += 2)
    if (pane.List().HitTest(Point(60, y)) == row) start = Point(60, y + 4);
  ASSERT_GE(start.y, 0);
  guitest::MousePress(pane.List(), start);
  for (int dx = 10; dx <= 60; dx += 10) guitest::MouseMove(pane.List(), {start.x + dx, start.y}, MK_LBUTTON);
  // Over the knob panel window, in list coordinates.
  const Point overWnd = pane.List().ScreenToClient(wnd.ClientToScreen(Point(200, 150)));
  guitest::MouseMove(pane.List(), overWnd, MK_LBUTTON);
  guitest::MouseRelease(pane.List(), overWnd);
  Pump(60);
  ASSERT_NE(panel.FindByKey(key), nullptr) << key;
}

}  // namespace

namespace {

TEST(KnobsPanePictures, APresentPictureIsScaledAMissingOneIsGrey) {
  const auto dir = std::filesystem::temp_directory_path() / ("knobs_pics_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  CISImageEx red;
  ASSERT_EQ(red.Create(160, 100, 24), 0u);
  for (uint32_t y = 0; y < 100; ++y) {
    uint8_t* row = red.GetPixels() + static_cast<size_t>(y) * red.GetRowBytes();
    for (int x = 0; x < 160; ++x) row[x * 3] = 0, row[x * 3 + 1] = 0, row[x * 3 + 2] = 200;
  }
  ASSERT_EQ(red.SaveFile(dir / "knobknob.png"), 0u);
  CRightPaneKnobs pane;
  pane.m_modulesDir = dir;
  CISImageEx a, b;
  pane.LoadModuleImage("knobknob", a, 80, 50);
  pane.LoadModuleImage("knobswitch", b, 80, 50);
  ASSERT_TRUE(a.HasImage());
  ASSERT_TRUE(b.HasImage());
  EXPECT_EQ(a.m_nWidth, 80u);
  EXPECT_EQ(a.m_nHeight, 50u);
  const uint8_t* mid = a.GetPixels() + 25 * a.GetRowBytes() + 40 * 3;
  EXPECT_GT(mid[2], 150);  // red stays red
  EXPECT_EQ(b.GetPixels()[0], 64);
  std::filesystem::remove_all(dir);
}

}  // namespace
