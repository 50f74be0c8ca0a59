// The dark tab control: tab looks, the page frame, and TCN_SELCHANGE for
// clicks and for changes by the program.
#include <gtest/gtest.h>

#include "tests/support/golden.h"
#include "tests/ui/ui_test_host.h"
#include "ui/black_palette.h"
#include "ui/black_tab_ctrl.h"

using namespace wyl;
using namespace wyl::ui;

namespace {
class TabHost : public uitest::Host {
 public:
  TabHost() : Host({300, 120}) {}
  std::vector<int> tab_codes;

 protected:
  bool OnNotify(int id, int code, Window*) override {
    if (id == 1050) tab_codes.push_back(code);
    return true;
  }
};
}  // namespace

TEST(BlackTabCtrl, SelectedTabJoinsThePageAndOthersAreDarker) {
  TabHost host;
  CBlackTabCtrl tabs;
  ASSERT_TRUE(tabs.Create(&host, Rect(10, 10, 290, 110), 1050));
  for (const char* t : {"Input", "Output", "Levels"}) tabs.InsertItem(-1, t);
  tabs.SetCurSel(1);
  ASSERT_TRUE(guitest::ShowAndWait(host));
  host.SetFocus();
  uitest::Pump(10);
  Bitmap b = tabs.Render();
  const Rect r0 = tabs.GetItemRect(0), r1 = tabs.GetItemRect(1);
  EXPECT_EQ(b.GetColor(r0.left + 3, r0.top + 3), kBand);
  EXPECT_EQ(b.GetColor(r1.left + 3, r1.top + 3), kBack);
  // No page line under the selected tab, a line under the others.
  EXPECT_EQ(b.GetColor((r1.left + r1.right) / 2, r1.bottom - 1), kBack);
  EXPECT_EQ(b.GetColor((r0.left + r0.right) / 2, r0.bottom - 1), kLine);
  EXPECT_TRUE(test::MatchesGolden(b, "black_tab_ctrl"));
}

TEST(BlackTabCtrl, ClicksAndTheProgramBothNotify) {
  TabHost host;
  CBlackTabCtrl tabs;
  ASSERT_TRUE(tabs.Create(&host, Rect(10, 10, 290, 110), 1050));
  for (const char* t : {"Input", "Output", "Levels"}) tabs.InsertItem(-1, t);
  ASSERT_TRUE(guitest::ShowAndWait(host));
  EXPECT_EQ(tabs.GetCurSel(), 0);
  EXPECT_EQ(tabs.SetCurSel(2), 0);
  EXPECT_EQ(host.tab_codes, (std::vector<int>{TCN_SELCHANGE}));
  host.tab_codes.clear();
  const Rect r1 = tabs.GetItemRect(1);
  guitest::MouseClick(host, {10 + r1.left + 5, 10 + r1.top + 5});
  EXPECT_EQ(tabs.GetCurSel(), 1);
  EXPECT_EQ(host.tab_codes, (std::vector<int>{TCN_SELCHANGING, TCN_SELCHANGE}));
  host.tab_codes.clear();
  guitest::MouseClick(host, {10 + r1.left + 5, 10 + r1.top + 5});  // the selected tab again
  EXPECT_TRUE(host.tab_codes.empty());
  guitest::KeyClick(tabs, vk::kRight);
  EXPECT_EQ(tabs.GetCurSel(), 2);
}

TEST(BlackTabCtrl, TabsThatDoNotFitScrollUnderTheArrowsAndTear) {
  TabHost host;
  CBlackTabCtrl tabs;
  ASSERT_TRUE(tabs.Create(&host, Rect(10, 10, 210, 80), 1050));  // 200 wide
  for (const char* t : {"Relief", "Canvas", "Colour", "Lighting", "Paper"}) tabs.InsertItem(-1, t);
  tabs.SetCurSel(0);
  ASSERT_TRUE(guitest::ShowAndWait(host));
  const Rect spin = tabs.GetSpinRect();
  ASSERT_FALSE(spin.IsRectEmpty());
  EXPECT_EQ(spin, Rect(170, 7, 198, 20));
  std::vector<Bitmap> looks{tabs.Render()};
  // A tab running under the arrows cannot be clicked there.
  EXPECT_EQ(tabs.HitTest(Point(spin.left + 2, 10)), -1);
  const int before = tabs.GetItemRect(1).left;
  guitest::MouseClick(host, {10 + spin.right - 4, 10 + 12});  // the right arrow
  uitest::Pump();
  EXPECT_EQ(tabs.GetFirstVisibleTab(), 1);
  EXPECT_EQ(tabs.GetItemRect(1).left, 2);
  EXPECT_LT(tabs.GetItemRect(1).left, before);
  EXPECT_EQ(tabs.GetCurSel(), 0);  // scrolling does not select
  looks.push_back(tabs.Render());  // the selected tab is out of view: no gap in the page line
  guitest::MouseClick(host, {10 + spin.left + 4, 10 + 12});  // back
  uitest::Pump();
  EXPECT_EQ(tabs.GetFirstVisibleTab(), 0);
  for (int i = 0; i < 10; ++i) tabs.ScrollTabs(1);
  EXPECT_LT(tabs.GetItemRect(4).right, spin.left - 4 + tabs.GetItemRect(4).Width());
  EXPECT_TRUE(test::MatchesGolden(uitest::Strip(looks, true), "black_tab_ctrl_scroll"));
}
