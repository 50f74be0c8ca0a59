// Windowless scroll bars (vertical and horizontal), the help box that hosts
// one, section headers with their collapse buttons, and the slider button
// with its thumbwheel popup.
#include <gtest/gtest.h>

#include "platform/gui/application.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/controls.h"
#include "platform/gui/dc.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/support/golden.h"
#include "tests/ui/ui_test_host.h"
#include "ui/black_dlg.h"
#include "ui/drawn_scroll_bar.h"
#include "ui/h_scroll_strip.h"
#include "ui/head_static.h"
#include "ui/slider_control.h"

using namespace wyl;
using namespace wyl::ui;
using wyl::uitest::Host;

TEST(InlineScrollBar, ThumbRangeJumpDragAndWheel) {
  CInlineScrollBar s;
  s.m_nWidth = 16;
  s.SetSizes(200, 150);
  Bitmap b(40, 220);
  Dc dc(b);
  s.Draw(dc, 0, 40);
  EXPECT_TRUE(s.m_rcThumb.IsRectEmpty());
  EXPECT_FALSE(s.OnLButtonDown({30, 10}));
  s.OnMouseWheel(-120, 10);
  EXPECT_EQ(s.m_nOffset, 0);

  s.SetSizes(200, 300);
  EXPECT_EQ(s.ThumbHeight(), 100);
  s.SetSizes(200, 500);
  EXPECT_EQ(s.ThumbHeight(), 16);
  s.SetSizes(200, 300);
  s.Draw(dc, 0, 40);
  EXPECT_EQ(s.m_rcThumb, Rect(24, 0, 40, 100));
  // A press below the thumb centres it on the pointer.
  EXPECT_TRUE(s.OnLButtonDown({30, 150}));
  EXPECT_EQ(s.m_nOffset, -100);
  s.OnLButtonUp({30, 150});
  s.Draw(dc, 0, 40);
  EXPECT_EQ(s.m_rcThumb.top, 100);
  // A drag keeps the grab point under the pointer.
  EXPECT_TRUE(s.OnLButtonDown({30, 120}));
  EXPECT_TRUE(s.OnMouseMove({30, 70}));
  EXPECT_EQ(s.m_nOffset, -50);
  s.OnLButtonUp({30, 70});
  EXPECT_EQ(s.OnMouseWheel(120, 30), -20);
  EXPECT_EQ(s.OnMouseWheel(120, 30), 0);
  s.m_nOffset = -100;
  s.SetSizes(200, 250);  // the content shrank: the offset follows
  EXPECT_EQ(s.m_nOffset, -50);
}

TEST(HScrollStrip, ExtentThumbAndFallThrough) {
  CHScrollStrip s;
  s.m_nHeight = 16;
  Bitmap b(220, 40);
  Dc dc(b);
  s.SetExtent(200, 150);
  s.Draw(dc, 0, 40);
  EXPECT_FALSE(s.OnButtonDown({50, 30}));  // nothing to scroll: the host handles it
  EXPECT_EQ(b.GetColor(50, 30), RGB(240, 240, 240));
  s.SetExtent(200, 400);
  s.Draw(dc, 0, 40);
  EXPECT_EQ(s.m_rcThumb.Width(), 16);  // 200 - 200 would be 0: the minimum
  s.SetExtent(200, 300);
  s.Draw(dc, 0, 40);
  EXPECT_EQ(s.m_rcThumb.Width(), 100);
  EXPECT_TRUE(s.OnButtonDown({199, 30}));
  EXPECT_EQ(s.m_nOffset, -100);
  s.OnButtonUp();
  s.SetExtent(200, 250);
  EXPECT_EQ(s.m_nOffset, -50);
  EXPECT_FALSE(s.OnMouseMove({50, 5}));
  EXPECT_TRUE(s.OnMouseMove({50, 30}));
}

namespace {

DialogTemplate SectionTemplate() {
  DialogTemplate t;
  t.id = 900;
  t.style = ws::kChild;
  t.size = {160, 160};
  t.controls = {
      {ControlKind::StaticText, 1001, {5, 5, 155, 15}, "Section", ws::kCenter},
      {ControlKind::CheckBox, 1002, {5, 20, 100, 30}, "Inside one"},
      {ControlKind::CheckBox, 1003, {5, 35, 100, 45}, "Inside two"},
      {ControlKind::StaticText, 1004, {5, 60, 155, 70}, "Next", 0},
      {ControlKind::CheckBox, 1005, {5, 75, 100, 85}, "Below"},
  };
  return t;
}

class SectionDlg : public CBlackDlg {
 public:
  SectionDlg() : CBlackDlg(SectionTemplate(), nullptr) {
    Attach(1001, head);
    Attach(1004, next);
  }
  CHeadStatic head, next;
};

}  // namespace

TEST(HeadStatic, BarColoursAndCollapsingSections) {
  Host host({260, 300});
  SectionDlg d;
  ASSERT_TRUE(d.CreateModeless(&host, true));
  ASSERT_TRUE(guitest::ShowAndWait(host));
  EXPECT_EQ(d.head.BarColor(), RGB(110, 58, 58));  // centred in the template
  EXPECT_EQ(d.next.BarColor(), RGB(48, 82, 122));
  d.next.SetEnabled(0);
  EXPECT_TRUE(test::MatchesGolden(uitest::Strip({d.head.Render(), d.next.Render()}, true), "head_static"));

  d.head.AttachRoll(1003, 1, &d);
  CHeadStaticRoll* roll = d.head.GetRoll();
  ASSERT_NE(roll, nullptr);
  d.head.AttachRoll(1005, 1, &d);  // a second call keeps the first button
  EXPECT_EQ(d.head.GetRoll(), roll);
  EXPECT_EQ(roll->Inside().size(), 2u);
  ASSERT_GE(roll->Below().size(), 2u);
  Window* below = d.GetControl(1005);
  const int y0 = below->GetRectInParent().top;
  guitest::MouseClick(*roll, {3, 3});
  uitest::Pump();
  EXPECT_TRUE(roll->IsCollapsed());
  EXPECT_FALSE(d.GetControl(1002)->IsWindowVisible());
  EXPECT_LT(below->GetRectInParent().top, y0);
  guitest::MouseClick(*roll, {3, 3});
  uitest::Pump();
  EXPECT_FALSE(roll->IsCollapsed());
  EXPECT_TRUE(d.GetControl(1002)->IsWindowVisible());
  EXPECT_EQ(below->GetRectInParent().top, y0);
}

TEST(HelpStatic, WheelScrollsTenPixelsWithinTheText) {
  Host host({220, 120});
  CHelpStatic help;
  help.m_strText = std::string(60, 'x') + " a long help text that wraps over many lines of the little box, "
                   "and wraps again, and again, so that the box has to scroll to show all of it to the reader.";
  ASSERT_TRUE(help.Create(&host, Rect(10, 10, 160, 70), 1, {}, ws::kChild | ws::kVisible));
  ASSERT_TRUE(guitest::ShowAndWait(host));
  help.RedrawWindow();
  ASSERT_LT(help.m_Scroller.m_nRange, 0);
  guitest::Wheel(host, {50, 40}, -30);
  uitest::Pump();
  help.RedrawWindow();
  EXPECT_EQ(help.m_Scroller.m_nOffset, -10);
  for (int i = 0; i < 50; ++i) guitest::Wheel(host, {50, 40}, -120);
  uitest::Pump();
  help.RedrawWindow();
  EXPECT_EQ(help.m_Scroller.m_nOffset, help.m_Scroller.m_nRange);
  EXPECT_TRUE(test::WindowMatchesGolden(help, "help_static_scrolled"));
}

TEST(SliderControl, TextsAndPositions) {
  EXPECT_EQ(SliderButtonPosition(525, 50, 1000), 50);
  EXPECT_EQ(SliderButtonText(60, 50, 1000, true, 6, 1), "620");
  EXPECT_EQ(SliderButtonText(50, 0, 1, false, 6, 1), "0.500000");
  EXPECT_EQ(SliderButtonText(100, 0, 255, true, 6, 10), "260");  // nearest multiple of the step
  EXPECT_EQ(SliderButtonPosition(5000, 0, 100), 100);
  EXPECT_EQ(SliderButtonPosition(3, 3, 3), 0);
}

TEST(SliderControl, DragWritesTheBuddyAndEndsWith2025) {
  struct Owner : Host {
    Owner() : Host({200, 80}) {}
    int done = 0, doneId = 0;
    intptr_t OnMessage(int m, intptr_t w, intptr_t l) override {
      if (m == kMsgSliderDone) ++done, doneId = int(l);
      return Host::OnMessage(m, w, l);
    }
  } host;
  Edit edit;
  ASSERT_TRUE(edit.Create(&host, Rect(10, 10, 70, 30), 1015));
  CSliderControl button;
  ASSERT_TRUE(button.Create(&host, Rect(72, 10, 84, 30), 1016));
  button.AttachToBuddy(&edit, 50, 1000, true);
  edit.SetWindowText("525");
  ASSERT_TRUE(guitest::ShowAndWait(host));
  EXPECT_EQ(button.GetRectInParent().left, 72);
  guitest::MousePress(button, {5, 10});
  CSliderDlg* popup = button.GetPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(button.m_nPos, 50);
  EXPECT_EQ(popup->GetClientRect().Height(), 104);
  guitest::MouseMove(*popup, {8, 40}, MK_LBUTTON);
  EXPECT_EQ(edit.GetWindowText(), "620");
  guitest::MouseMove(*popup, {8, -500}, MK_LBUTTON);
  EXPECT_EQ(edit.GetWindowText(), "1000");
  EXPECT_TRUE(test::WindowMatchesGolden(*popup, "slider_popup"));
  guitest::MouseRelease(*popup, {8, -500});
  uitest::Pump();
  EXPECT_EQ(host.done, 1);
  EXPECT_EQ(host.doneId, 1016);
  EXPECT_EQ(button.GetPopup(), nullptr);
  // A disabled buddy darkens the button and blocks the popup.
  Bitmap on = button.Render();
  edit.EnableWindow(false);
  button.RedrawWindow();
  guitest::MousePress(button, {5, 10});
  EXPECT_EQ(button.GetPopup(), nullptr);
  guitest::MouseRelease(button, {5, 10});
  EXPECT_TRUE(test::MatchesGolden(uitest::Strip({on, button.Render()}), "slider_button"));
}
