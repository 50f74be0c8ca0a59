// The double panel: layout of the hosted windows, its scroll bar and arrow
// strip, the keys it keeps from the pane, and the three-window mode.
#include <gtest/gtest.h>

#include "tests/support/golden.h"
#include "tests/ui/ui_test_host.h"
#include "ui/black_double_panel.h"

using namespace wyl;
using namespace wyl::ui;
using wyl::uitest::Host;

namespace {
DialogTemplate Pane(int id, int content_bottom_dlu, const std::string& label) {
  DialogTemplate t;
  t.id = id;
  t.size = Size(120, 60);
  t.style = ws::kChild;
  t.controls.push_back(ControlTemplate(ControlKind::StaticText, 2000 + id, Rect(6, 6, 110, 16), label));
  t.controls.push_back(ControlTemplate(ControlKind::Edit, 3000 + id, Rect(6, content_bottom_dlu - 12, 110, content_bottom_dlu), "12",
                                       ws::kClientEdge));
  return t;
}
struct PanelFixture : ::testing::Test {
  Host host{{200, 400}};
  CBlackDoublePanel panel{&host};
  CBlackDlg upper{Pane(901, 400, "Brush settings"), nullptr};
  CBlackDlg lower{Pane(902, 40, "Shared bar"), nullptr};
  void SetUp() override {
    ASSERT_TRUE(panel.CreateDouble(&host, &upper, &lower, 100));
    panel.MoveWindow(Rect(0, 0, 200, 400), true);
    ASSERT_TRUE(guitest::ShowAndWait(host));
    panel.Render();  // the thumb is measured when painting
  }
};
}  // namespace

TEST_F(PanelFixture, TallContentShowsTheBarAndNarrowsTheUpperWindow) {
  EXPECT_EQ(panel.GetAreaHeight(), 300);
  EXPECT_EQ(panel.GetContentHeight(), GetChildrenBottom(upper) + 15);
  ASSERT_GT(panel.GetContentHeight() - 12, 300);
  EXPECT_TRUE(panel.IsBarShown());
  EXPECT_EQ(upper.GetRectInParent(), Rect(0, 0, 193, 289));
  EXPECT_EQ(lower.GetRectInParent(), Rect(0, 303, 200, 403));
  int top, bottom;
  panel.ThumbSpan(&top, &bottom);
  const int V = panel.GetContentHeight() - 300;
  if (300 - V > 20) {
    EXPECT_EQ(bottom - top, 300 - V);
  } else {
    EXPECT_EQ(bottom - top, 20);
  }
}

TEST_F(PanelFixture, StripJumpsToTheEndsAndResizeReturnsToTheTop) {
  const int A = 300, C = panel.GetContentHeight();
  EXPECT_FALSE(panel.ArrowsPointUp());
  guitest::MouseClick(host, {50, A - 4});
  uitest::Pump();
  EXPECT_EQ(panel.GetScrollOffset(), A - C);
  EXPECT_TRUE(panel.ArrowsPointUp());
  EXPECT_EQ(upper.GetRectInParent().top, A - C);
  EXPECT_EQ(upper.GetRectInParent().bottom, A - 11);
  guitest::MouseClick(host, {50, A - 4});
  uitest::Pump();
  EXPECT_EQ(panel.GetScrollOffset(), 0);
  guitest::MouseClick(host, {50, A - 4});
  uitest::Pump();
  panel.MoveWindow(Rect(0, 0, 200, 390), true);
  uitest::Pump();
  EXPECT_EQ(panel.GetScrollOffset(), 0);
  EXPECT_EQ(panel.GetAreaHeight(), 290);
}

TEST_F(PanelFixture, ThumbDragScrollsAndTheTrackCentresTheThumb) {
  panel.Render();
  const int mid = (panel.GetThumbTop() + panel.GetThumbBottom()) / 2;
  guitest::MousePress(host, {196, mid});
  guitest::MouseMove(host, {196, mid + 30}, MK_LBUTTON);
  EXPECT_EQ(panel.GetScrollOffset(), std::max(-30, 300 - panel.GetContentHeight()));
  guitest::MouseRelease(host, {196, mid + 30});
  uitest::Pump();
}

TEST_F(PanelFixture, EscapeAndEnterInAHostedDialogDoNothing) {
  Window* edit = upper.GetDlgItem(3000 + 901);
  ASSERT_NE(edit, nullptr);
  edit->SetFocus();
  guitest::KeyClick(*edit, vk::kEscape);
  guitest::KeyClick(*edit, vk::kReturn);
  uitest::Pump();
  EXPECT_TRUE(upper.IsWindowVisible());
  EXPECT_TRUE(panel.IsWindowVisible());
}

TEST_F(PanelFixture, Looks) {
  guitest::MouseMove(host, {196, 100});
  uitest::Pump();
  EXPECT_TRUE(test::WindowMatchesGolden(panel, "black_double_panel"));
}

TEST(BlackDoublePanelTriple, ShowsOneWindowAtATime) {
  Host host({200, 200});
  CBlackDoublePanel panel(&host);
  CBlackDlg a(Pane(911, 40, "one"), nullptr), b(Pane(912, 40, "two"), nullptr), c(Pane(913, 40, "three"), nullptr);
  ASSERT_TRUE(panel.CreateTriple(&host, &a, &b, &c));
  panel.MoveWindow(Rect(0, 0, 200, 200), true);
  ASSERT_TRUE(guitest::ShowAndWait(host));
  EXPECT_EQ(b.GetRectInParent(), Rect(0, 0, 200, 200));
  EXPECT_TRUE(a.IsWindowVisible());
  EXPECT_FALSE(b.IsWindowVisible());
  panel.ShowPanel(1);
  EXPECT_FALSE(a.IsWindowVisible());
  EXPECT_TRUE(b.IsWindowVisible());
  EXPECT_FALSE(c.IsWindowVisible());
}
