// The main frame: the command update pass over menus and tool bars, command
// routing, status panes, docking panes made on first show, dropped files,
// popup menus.
#include <gtest/gtest.h>

#include "platform/gui/application.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/dc.h"
#include "platform/gui/main_frame.h"
#include "platform/gui/menu.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/support/golden.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

constexpr int kCmdOpen = 32771, kCmdGuide = 32772, kCmdStart = 32773, kCmdStop = 32774;
constexpr int kPanePresets = 100, kPaneLayers = 101;

class View : public Window {
 public:
  bool can_start = true;
  std::vector<int> commands;
  std::vector<std::filesystem::path> dropped;
  Point drop_point;

 protected:
  bool OnUpdateCommand(CommandUi& ui) override {
    switch (ui.id()) {
      case kCmdStart: ui.Enable(can_start); return true;
      case kCmdStop: ui.Enable(!can_start); return true;
      default: return false;
    }
  }
  bool OnCommand(int id, int, Window*) override {
    if (id != kCmdStart && id != kCmdStop) return false;
    commands.push_back(id);
    return true;
  }
  void OnDropFiles(const std::vector<std::filesystem::path>& files, Point pt) override {
    dropped = files;
    drop_point = pt;
  }
  void OnPaint(Dc& dc) override { dc.FillSolidRect(GetClientRect(), RGB(60, 60, 60)); }
};

class PaneContent : public Window {
 protected:
  void OnPaint(Dc& dc) override { dc.FillSolidRect(GetClientRect(), RGB(37, 37, 38)); }
};

class Frame : public MainFrame {
 public:
  bool guide = false;
  std::vector<int> commands;
  std::map<int, int> made;
  View view;

  bool Build() {
    if (!CreateFrame("Frame", Rect(0, 0, 800, 600))) return false;
    SetMenu({MenuItem::Popup("&File", {{kCmdOpen, "&Open...\tCtrl+O"}, MenuItem::Separator(),
                                       {kCmdStart, "&Start"}, {kCmdStop, "S&top"}}),
             MenuItem::Popup("&View", {{kCmdGuide, "&Guide"}})});
    AddToolBar(1, "Main", {{kCmdOpen, "Open"}, ToolItem::Separator(), {kCmdStart, "Start"},
                           {kCmdStop, "Stop"}, {kCmdGuide, "Guide", 0, true}});
    SetStatusPanes({{0, 0, true, "Ready"}, {59137, 80, false, ""}, {59138, 80, false, ""}});
    if (!view.Create(this, Rect(0, 0, 100, 100), 59648)) return false;
    SetView(&view);
    Panes().CreatePane(kPanePresets, "Presets", DockSide::Left, Size(200, 300));
    Panes().CreatePane(kPaneLayers, "Layers", DockSide::Left, Size(200, 300));
    return true;
  }

 protected:
  bool OnUpdateCommand(CommandUi& ui) override {
    if (ui.id() == kCmdGuide) {
      ui.SetCheck(guide ? 1 : 0);
      return true;
    }
    return false;
  }
  bool OnCommand(int id, int, Window*) override {
    commands.push_back(id);
    return true;
  }
  std::unique_ptr<Window> OnCreatePaneContent(int id, Window& host) override {
    made[id]++;
    auto w = std::make_unique<PaneContent>();
    w->Create(&host, host.GetClientRect(), id);
    return w;
  }
};

TEST(MainFrame, CommandUpdatePassEnablesDisablesAndChecksItems) {
  Frame f;
  ASSERT_TRUE(f.Build());
  f.UpdateCommandUi();
  EXPECT_TRUE(f.GetMenuItemState(kCmdStart).enabled);
  EXPECT_FALSE(f.GetMenuItemState(kCmdStop).enabled);
  EXPECT_FALSE(f.GetToolItemState(kCmdStop).enabled);
  EXPECT_FALSE(f.GetMenuItemState(kCmdGuide).checked);
  EXPECT_TRUE(f.GetMenuItemState(kCmdOpen).enabled);  // no rule: stays as built
  EXPECT_EQ(f.GetMenuItemState(kCmdOpen).text, "&Open...");

  // Opening a menu updates its items.
  f.view.can_start = false;
  f.guide = true;
  guitest::AboutToShowMenu(f, 0);
  EXPECT_FALSE(f.GetMenuItemState(kCmdStart).enabled);
  EXPECT_TRUE(f.GetMenuItemState(kCmdStop).enabled);
  EXPECT_FALSE(f.GetMenuItemState(kCmdGuide).checked);  // another menu
  // Idle processing updates everything, tool bars included.
  Application::Instance()->RunIdleNow();
  EXPECT_FALSE(f.GetToolItemState(kCmdStart).enabled);
  EXPECT_TRUE(f.GetToolItemState(kCmdStop).enabled);
  EXPECT_TRUE(f.GetMenuItemState(kCmdGuide).checked);
  EXPECT_TRUE(f.GetToolItemState(kCmdGuide).checked);
  EXPECT_FALSE(f.GetMenuItemState(12345).exists);
}

TEST(MainFrame, CommandsReachTheViewFirstThenTheFrame) {
  Frame f;
  ASSERT_TRUE(f.Build());
  EXPECT_TRUE(f.RouteCommand(kCmdStart));
  EXPECT_TRUE(f.RouteCommand(kCmdOpen));
  EXPECT_EQ(f.view.commands, std::vector<int>{kCmdStart});
  EXPECT_EQ(f.commands, std::vector<int>{kCmdOpen});
}

TEST(MainFrame, StatusPanesHoldTheirTexts) {
  Frame f;
  ASSERT_TRUE(f.Build());
  EXPECT_EQ(f.GetPaneText(0), "Ready");
  f.SetPaneText(59137, "Painting");
  EXPECT_EQ(f.GetPaneText(59137), "Painting");
  EXPECT_EQ(f.GetPaneText(4242), "");
}

TEST(DockingPanes, ContentIsMadeOnFirstShowAndNotBefore) {
  Frame f;
  ASSERT_TRUE(f.Build());
  ASSERT_TRUE(guitest::ShowAndWait(f));
  EXPECT_TRUE(f.made.empty());
  EXPECT_FALSE(f.Panes().IsPaneCreated(kPanePresets));
  EXPECT_EQ(f.Panes().GetContent(kPanePresets), nullptr);

  f.Panes().ShowPane(kPanePresets);
  Application::ProcessEvents();
  EXPECT_EQ(f.made[kPanePresets], 1);
  EXPECT_EQ(f.made.count(kPaneLayers), 0u);
  Window* content = f.Panes().GetContent(kPanePresets);
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(content->GetParent(), f.Panes().GetHost(kPanePresets));
  EXPECT_TRUE(f.Panes().IsPaneVisible(kPanePresets));

  f.Panes().ClosePane(kPanePresets);
  EXPECT_FALSE(f.Panes().IsPaneVisible(kPanePresets));
  f.Panes().ShowPane(kPanePresets);
  Application::ProcessEvents();
  EXPECT_EQ(f.made[kPanePresets], 1);  // made once
  EXPECT_EQ(f.Panes().GetContent(kPanePresets), content);

  // Attached as a tab behind the open pane, the other pane stays unmade until shown.
  f.Panes().AttachPane(kPaneLayers, kPanePresets);
  Application::ProcessEvents();
  f.Panes().ActivatePane(kPaneLayers);
  Application::ProcessEvents();
  EXPECT_EQ(f.made[kPaneLayers], 1);
  f.Render().SavePng(test::ArtefactDir() / "main_frame.png");
}

TEST(MainFrame, DroppedFilesReachOnDropFiles) {
  Frame f;
  ASSERT_TRUE(f.Build());
  ASSERT_TRUE(guitest::ShowAndWait(f));
  f.view.DragAcceptFiles(true);
  std::vector<std::filesystem::path> files = {"/tmp/a photo.jpg", "/tmp/b.png"};
  Point at = f.view.GetRectInParent().CenterPoint();
  Point in_view = f.view.ScreenToClient(f.ClientToScreen(at));
  EXPECT_TRUE(guitest::DropFiles(f, at, files));
  EXPECT_EQ(f.view.dropped, files);
  EXPECT_EQ(f.view.drop_point, in_view);
  // A window that does not accept files gets none.
  f.view.DragAcceptFiles(false);
  f.view.dropped.clear();
  EXPECT_FALSE(guitest::DropFiles(f, at, files));
  EXPECT_TRUE(f.view.dropped.empty());
}

TEST(Menu, PopupReturnsTheChosenIdAfterTheUpdatePass) {
  Frame f;
  ASSERT_TRUE(f.Build());
  ASSERT_TRUE(guitest::ShowAndWait(f));
  Menu m({{kCmdStart, "Start"}, {kCmdStop, "Stop"}, MenuItem::Separator(), {kCmdGuide, "Guide"}});
  guitest::ChooseFromNextPopup(kCmdGuide);
  EXPECT_EQ(m.TrackPopup(&f.view, f.ClientToScreen(Point(50, 50)), true), kCmdGuide);
  EXPECT_EQ(f.commands, std::vector<int>{kCmdGuide});  // sent through the view's route
  guitest::ChooseFromNextPopup(0);
  EXPECT_EQ(m.TrackPopup(&f.view, f.ClientToScreen(Point(50, 50))), 0);
}

}  // namespace
}  // namespace wyl

namespace wyl {
namespace {

TEST(MainFrame, BarThemeColoursTheBars) {
  Frame f;
  ASSERT_TRUE(f.Build());
  BarTheme theme;
  theme.status_background = RGB(0, 122, 204);
  theme.bar_background = RGB(45, 45, 48);
  f.SetBarTheme(theme);
  ASSERT_TRUE(guitest::ShowAndWait(f));
  Bitmap img = f.Render();
  img.SavePng(test::ArtefactDir() / "main_frame_dark_bars.png");
  Rect rc = f.GetClientRect();
  EXPECT_EQ(img.GetColor(rc.right - 40, rc.bottom - 6), RGB(0, 122, 204));  // status bar
  EXPECT_EQ(img.GetColor(rc.right - 5, 5), RGB(45, 45, 48));                 // menu bar
}

// A strip the program paints itself, as its own tool bar host does.
class Strip : public Window {
 public:
  std::vector<Point> clicks;

 protected:
  void OnPaint(Dc& dc) override {
    const Rect c = GetClientRect();
    dc.FillSolidRect(c, RGB(30, 30, 30));
    for (int x = 4; x + 24 <= c.right; x += 30) dc.FillSolidRect(Rect(x, 4, x + 24, c.bottom - 4), RGB(0, 122, 204));
  }
  void OnLButtonDown(unsigned, Point pt) override { clicks.push_back(pt); }
};

TEST(MainFrame, AControlBarDocksUnderTheMenuAboveTheToolBars) {
  Frame f;
  ASSERT_TRUE(f.CreateFrame("Frame", Rect(0, 0, 640, 400)));
  f.SetMenu({MenuItem::Popup("&File", {{kCmdOpen, "&Open..."}})});
  ASSERT_TRUE(f.AddToolBar(1, "Main", {{kCmdOpen, "Open"}, {kCmdStart, "Start"}}));
  ASSERT_TRUE(f.view.Create(&f, Rect(0, 0, 100, 100), 59648));
  f.SetView(&f.view);
  Strip strip;
  ASSERT_TRUE(strip.Create(&f, Rect(0, 0, 10, 10), 510));
  Strip idle;
  EXPECT_FALSE(f.AddControlBar(7, idle, 30));    // not created
  EXPECT_FALSE(f.AddControlBar(1, strip, 30));   // the tool bar's id
  EXPECT_FALSE(f.AddControlBar(7, strip, 0));    // no height
  ASSERT_TRUE(f.AddControlBar(7, strip, 30));
  EXPECT_FALSE(f.AddControlBar(7, strip, 30));
  EXPECT_EQ(f.GetControlBar(7), &strip);
  EXPECT_EQ(f.GetControlBar(1), nullptr);
  // A tool bar added afterwards goes below the strip too.
  ASSERT_TRUE(f.AddToolBar(2, "More", {{kCmdStop, "Stop"}}));
  f.BringToTop();
  ASSERT_TRUE(guitest::ShowAndWait(f));
  Application::PumpFor(20);

  auto in_frame = [&](const Window& w) { return f.ScreenToClient(w.GetWindowRect()); };
  const Rect bar = in_frame(strip);
  const Rect view = in_frame(f.view);
  EXPECT_EQ(bar.Height(), 30);
  EXPECT_EQ(bar.left, 0);
  EXPECT_EQ(bar.right, f.GetClientRect().right);
  EXPECT_GT(bar.top, 0);  // under the menu
  EXPECT_GE(view.top, bar.bottom + 10);  // the tool bars lie between
  EXPECT_EQ(strip.GetParent(), &f);
  EXPECT_TRUE(f.IsToolBarVisible(7));
  guitest::MouseClick(strip, Point(10, 10));
  EXPECT_EQ(strip.clicks, std::vector<Point>{Point(10, 10)});
  EXPECT_TRUE(test::WindowMatchesGolden(f, "platform_main_frame_control_bar"));

  f.SetControlBarHeight(7, 40);
  Application::PumpFor(20);
  EXPECT_EQ(in_frame(strip).Height(), 40);
  EXPECT_GT(in_frame(f.view).top, view.top);
  f.ShowToolBar(7, false);
  Application::PumpFor(20);
  EXPECT_FALSE(f.IsToolBarVisible(7));
  EXPECT_LT(in_frame(f.view).top, view.top);
}

TEST(MainFrame, AControlBarCanDockAlongTheBottomAboveTheStatusBar) {
  Frame f;
  ASSERT_TRUE(f.CreateFrame("Frame", Rect(0, 0, 640, 400)));
  ASSERT_TRUE(f.AddToolBar(1, "Main", {{kCmdOpen, "Open"}}));
  ASSERT_TRUE(f.view.Create(&f, Rect(0, 0, 100, 100), 59648));
  f.SetView(&f.view);
  f.SetStatusPanes({{0, 0, true, "Ready"}});
  Strip low;
  ASSERT_TRUE(low.Create(&f, Rect(0, 0, 10, 10), 511));
  EXPECT_FALSE(f.AddControlBar(8, low, 24, DockSide::Left));  // only the top or the bottom
  ASSERT_TRUE(f.AddControlBar(8, low, 24, DockSide::Bottom));
  f.BringToTop();
  ASSERT_TRUE(guitest::ShowAndWait(f));
  Application::PumpFor(20);
  const Rect bar = f.ScreenToClient(low.GetWindowRect());
  const Rect view = f.ScreenToClient(f.view.GetWindowRect());
  EXPECT_EQ(bar.Height(), 24);
  EXPECT_EQ(bar.right, f.GetClientRect().right);
  EXPECT_GE(bar.top, view.bottom);                   // under the view
  EXPECT_LT(bar.bottom, f.GetClientRect().bottom);   // the status bar below it
  guitest::MouseClick(low, Point(12, 8));
  EXPECT_EQ(low.clicks, std::vector<Point>{Point(12, 8)});
}

}  // namespace
}  // namespace wyl
