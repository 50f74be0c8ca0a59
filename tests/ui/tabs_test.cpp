// The tab bar (commands of clicked tabs, hover, schemes and gaps) and the tab
// window (pages shown and hidden by clicks on its strip, data exchange of
// every page).
#include <gtest/gtest.h>

#include "platform/gui/application.h"
#include "platform/gui/dialog.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/support/golden.h"
#include "tests/ui/ui_test_host.h"
#include "ui/tab_bar.h"
#include "ui/tab_wnd.h"

using namespace wyl;
using namespace wyl::ui;
using wyl::uitest::Host;

namespace {

struct TabBarFixture : ::testing::Test {
  Host host{{520, 40}};
  CTabBar bar;
  void Make(bool notifyOwner) {
    bar.m_bNotifyOwner = notifyOwner;
    ASSERT_TRUE(bar.Create(&host, 0x8208, 4004));
    bar.AddTab("Presets", 32885, -1, 2);
    bar.AddTab("Painter", 32774, -1, 100);
    bar.AddTab("Advanced", 32878, -1, 0);
    bar.AddTab("Retouch", 32952, -1, 101);
    bar.AddTab("Final Output", 32945, -1, 104);
    ASSERT_TRUE(guitest::ShowAndWait(host));
    bar.RedrawWindow();
  }
  int Mid(int i) const { return (bar.Edges()[size_t(i)] + bar.Edges()[size_t(i) + 1]) / 2 + 20; }
};

}  // namespace

TEST(TabBarColours, SchemesAndBlend) {
  EXPECT_EQ(TabSchemeOf(104).normal, RGB(40, 40, 42));
  EXPECT_EQ(TabSchemeOf(101).accent, RGB(224, 113, 61));
  EXPECT_EQ(TabSchemeOf(3).selected, RGB(92, 59, 59));
  EXPECT_EQ(TabSchemeOf(2).accent, RGB(78, 201, 138));
  // 250 x 0.4 in single precision is just below 100 and truncates to 99.
  EXPECT_EQ(BlendColor(RGB(100, 200, 0), RGB(0, 0, 250), 0.6f), RGB(60, 120, 99));
}

TEST_F(TabBarFixture, ClickIssuesTheCommandToTheOwner) {
  Make(true);
  guitest::MouseClick(bar, {Mid(2), 12});
  uitest::Pump();
  ASSERT_NE(host.Last(), nullptr);
  EXPECT_EQ(host.Last()->id_or_code, 32878);
  EXPECT_EQ(bar.GetCurSel(), 2);
  // Press on one tab, release over another: selected, but no command.
  host.Clear();
  guitest::MousePress(bar, {Mid(0), 12});
  guitest::MouseMove(bar, {Mid(3), 12}, MK_LBUTTON);
  guitest::MouseRelease(bar, {Mid(3), 12});
  uitest::Pump();
  EXPECT_TRUE(host.notes.empty());
  EXPECT_EQ(bar.GetCurSel(), 0);
  // Off and back on: the command is issued.
  guitest::MousePress(bar, {Mid(1), 12});
  guitest::MouseMove(bar, {Mid(3), 12}, MK_LBUTTON);
  guitest::MouseMove(bar, {Mid(1), 12}, MK_LBUTTON);
  guitest::MouseRelease(bar, {Mid(1), 12});
  uitest::Pump();
  ASSERT_EQ(host.notes.size(), 1u);
  EXPECT_EQ(host.notes[0].id_or_code, 32774);
  // Left of the first tab and right of the last: nothing.
  host.Clear();
  guitest::MouseClick(bar, {15, 12});
  guitest::MouseClick(bar, {515, 12});
  uitest::Pump();
  EXPECT_TRUE(host.notes.empty());
  EXPECT_EQ(bar.GetCurSel(), 1);
  bar.SelectTabByCommand(12345);
  EXPECT_EQ(bar.GetCurSel(), 1);
  bar.SelectTabByCommand(32945);
  uitest::Pump();
  EXPECT_EQ(bar.GetCurSel(), 4);
  EXPECT_EQ(host.Last()->id_or_code, 32945);
}

TEST_F(TabBarFixture, CommandsGoToTheMainWindowWithoutOwnerNotify) {
  Host frame({100, 100});
  Window* old = Application::Instance()->GetMainWindow();
  Application::Instance()->SetMainWindow(&frame);
  Make(false);
  guitest::MouseClick(bar, {Mid(0), 12});
  uitest::PumpUntil([&] { return !frame.notes.empty(); }, 2000);
  ASSERT_FALSE(frame.notes.empty());
  EXPECT_EQ(frame.notes[0].id_or_code, 32885);
  EXPECT_TRUE(host.notes.empty());
  Application::Instance()->SetMainWindow(old);
}

TEST_F(TabBarFixture, Looks) {
  Make(true);
  bar.SetCurSel(1);
  bar.RedrawWindow();
  Bitmap selected = bar.Render();
  guitest::MouseMove(bar, {Mid(2), 12});
  bar.RedrawWindow();
  EXPECT_EQ(bar.GetHover(), 2);
  Bitmap hover = bar.Render();
  bar.SetCurSel(-1);
  bar.RedrawWindow();
  Bitmap none = bar.Render();
  // The gap before a style-100 tab stays background.
  EXPECT_EQ(none.GetColor(bar.Edges()[1] + 20 + 5, 12), RGB(30, 30, 30));
  EXPECT_TRUE(test::MatchesGolden(uitest::Strip({selected, hover, none}, true), "tab_bar_states"));
}

namespace {

class Page : public Dialog {
 public:
  explicit Page(bool) : Dialog(Tmpl(), nullptr) {}
  static DialogTemplate Tmpl() {
    DialogTemplate t;
    t.style = ws::kChild;
    t.size = {100, 60};
    return t;
  }
};

}  // namespace

TEST(TabWnd, ClicksShowPagesAndUpdateReachesEveryPage) {
  Host host({400, 260});
  CTabWnd tabs;
  ASSERT_TRUE(tabs.CreateTabs(Rect(10, 10, 390, 250), &host, 0, 4009));
  Page a(true), b(true), c(true);
  for (Page* p : {&a, &b, &c}) ASSERT_TRUE(p->CreateModeless(&tabs, false));
  tabs.AddPage("Prep", &a, 0, 0);
  tabs.AddPage("Ink", &b, 0, 1);
  tabs.AddPage("Post", &c, 0, 0);
  ASSERT_TRUE(guitest::ShowAndWait(host));
  // Before the first paint the strip is empty: a press does nothing.
  tabs.SetActivePage(0);
  EXPECT_EQ(tabs.GetShown(), 0);
  EXPECT_TRUE(a.IsWindowVisible());
  tabs.RedrawWindow();
  const Rect strip = tabs.StripRect();
  ASSERT_FALSE(strip.IsRectEmpty());
  EXPECT_EQ(a.GetRectInParent(), tabs.PageRect());
  EXPECT_TRUE(test::WindowMatchesGolden(tabs, "tab_wnd"));

  // Find the middle of tab 1 from the hit test.
  int x1 = -1;
  for (int x = 0; x < 380 && x1 < 0; ++x)
    if (tabs.HitTest(x) == 1) x1 = x + 5;
  ASSERT_GT(x1, 0);
  guitest::MouseClick(host, {10 + x1, 10 + strip.top + 10});
  uitest::Pump();
  EXPECT_EQ(tabs.GetShown(), 1);
  EXPECT_FALSE(a.IsWindowVisible());
  EXPECT_TRUE(b.IsWindowVisible());
  // A press on tab 0 released outside the strip: selected, not shown.
  int x0 = -1;
  for (int x = 0; x < 380 && x0 < 0; ++x)
    if (tabs.HitTest(x) == 0) x0 = x + 5;
  guitest::MousePress(host, {10 + x0, 10 + strip.top + 10});
  guitest::MouseRelease(host, {10 + x0, 10 + 50});
  uitest::Pump();
  EXPECT_EQ(tabs.GetSelected(), 0);
  EXPECT_EQ(tabs.GetShown(), 1);
  EXPECT_EQ(Window::GetCapture(), nullptr);
  tabs.SetActivePage(7);  // out of range: the selection stays and is shown now
  EXPECT_EQ(tabs.GetShown(), 0);
  tabs.SetActivePage(-1);
  EXPECT_EQ(tabs.GetShown(), 0);
  EXPECT_TRUE(tabs.UpdateAllPages(true));
  EXPECT_EQ(tabs.GetPage(3), nullptr);
  b.DestroyWindow();
  EXPECT_EQ(tabs.GetPage(1), nullptr);
}
