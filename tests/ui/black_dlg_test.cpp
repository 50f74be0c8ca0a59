// The dark dialog base: which template controls become dark ones, the layout
// of caption and bottom band, the painted frame and close box, the dimming
// overlay, child panes, and the access operations by id.
#include <gtest/gtest.h>

#include "platform/gui/bitmap.h"
#include "tests/support/golden.h"
#include "tests/ui/ui_test_host.h"
#include "ui/black_button.h"
#include "ui/black_dlg.h"
#include "ui/black_edit.h"
#include "ui/black_palette.h"
#include "ui/black_slider.h"

using namespace wyl;
using namespace wyl::ui;

namespace {

DialogTemplate SampleTemplate(uint32_t style = 0) {
  DialogTemplate t;
  t.id = 500;
  t.caption = "Sample";
  t.size = {200, 120};
  t.style = style;
  t.controls = {
      {ControlKind::CheckBox, 1001, {7, 7, 100, 17}, "Check"},
      {ControlKind::Edit, 1002, {7, 22, 60, 34}, "12", ws::kClientEdge},
      {ControlKind::Edit, 1003, {70, 22, 120, 34}, "plain"},
      {ControlKind::Slider, 1004, {7, 40, 190, 52}, ""},
      {ControlKind::ListBox, 1005, {130, 7, 190, 36}, ""},
      {ControlKind::PushButton, 1006, {7, 60, 60, 74}, "Inside"},
      {ControlKind::PushButton, 1007, {7, 100, 50, 114}, "Excluded"},
      {ControlKind::PushButton, IDOK, {90, 100, 140, 114}, "OK", ws::kDefaultButton},
      {ControlKind::PushButton, IDCANCEL, {145, 100, 195, 114}, "Cancel"},
      {ControlKind::PushButton, 1008, {7, 80, 50, 90}, "Flat", ws::kFlat},
  };
  return t;
}

class SampleDlg : public CBlackDlg {
 public:
  explicit SampleDlg(uint32_t style = 0) : CBlackDlg(SampleTemplate(style), nullptr) { ExcludeControl(1007); }
  int cancels = 0;
  Rect before[12];

 protected:
  void OnCancel() override {
    ++cancels;
    CBlackDlg::OnCancel();
  }
};

}  // namespace

TEST(BlackDlg, SwapsButtonsClientEdgeEditsAndSliders) {
  SampleDlg d;
  ASSERT_TRUE(d.CreateModeless(nullptr, true));
  EXPECT_NE(d.FindBlackControl(1001), nullptr);
  EXPECT_NE(dynamic_cast<CBlackEdit*>(d.GetControl(1002)), nullptr);
  EXPECT_EQ(dynamic_cast<CBlackEdit*>(d.GetControl(1003)), nullptr);  // no client edge
  EXPECT_NE(dynamic_cast<CBlackSlider*>(d.GetControl(1004)), nullptr);
  EXPECT_EQ(d.FindBlackControl(1005), nullptr);  // list boxes stay
  EXPECT_EQ(d.FindBlackControl(1007), nullptr);  // excluded
  EXPECT_EQ(d.FindBlackControl(1008), nullptr);  // flat
  EXPECT_NE(d.GetControl(1007), nullptr);
  auto* cancel = dynamic_cast<CBlackButton*>(d.GetControl(IDCANCEL));
  auto* ok = dynamic_cast<CBlackButton*>(d.GetControl(IDOK));
  ASSERT_TRUE(cancel && ok);
  EXPECT_EQ(cancel->m_nScheme, 1);
  EXPECT_EQ(ok->m_nScheme, 0);
  EXPECT_TRUE(ok->m_bBottomBand);
  EXPECT_FALSE(dynamic_cast<CBlackButton*>(d.GetControl(1006))->m_bBottomBand);
  d.DestroyWindow();
}

TEST(BlackDlg, ChildrenMoveBelowTheCaptionAndIntoTheBand) {
  SampleDlg d;
  ASSERT_TRUE(d.CreateModeless(nullptr, true));
  const Rect client = d.GetClientRect();
  for (int id : {1001, 1006}) {
    const Rect want = d.MapDialogRect(SampleTemplate().controls[id == 1001 ? 0 : 5].rect);
    EXPECT_EQ(d.GetControl(id)->GetRectInParent().top, want.top + 30) << id;
  }
  for (int id : {IDOK, IDCANCEL}) {
    const Rect r = d.GetControl(id)->GetRectInParent();
    EXPECT_EQ(r.top, client.bottom - r.Height() / 2 - 19) << id;
  }
  // Excluded: moved down 30 like the rest, not into the band.
  const Rect ex = d.MapDialogRect(SampleTemplate().controls[6].rect);
  EXPECT_EQ(d.GetControl(1007)->GetRectInParent().top, ex.top + 30);
  d.DestroyWindow();
}

TEST(BlackDlg, FrameCaptionAndCloseBox) {
  SampleDlg d;
  ASSERT_TRUE(d.CreateModeless(nullptr, true));
  ASSERT_TRUE(guitest::ShowAndWait(d));
  Bitmap b = d.Render();
  const int w = b.Width();
  EXPECT_EQ(b.GetColor(w / 4, 10), kRaised);  // caption strip
  EXPECT_EQ(b.GetColor(w / 4, 20), kLine);    // its lower line
  EXPECT_EQ(b.GetColor(0, 60), kLine);        // border
  EXPECT_EQ(b.GetColor(w / 4, 60), kBack);
  EXPECT_EQ(d.GetCloseRect(), Rect(w - 20, 4, w - 5, 16));
  const Rect cr = d.GetCloseRect();
  const int cx = (cr.left + cr.right) / 2, cy = (cr.top + cr.bottom) / 2;
  EXPECT_EQ(b.GetColor(cx - 4, cy - 3), kTextDisabled);
  guitest::MouseMove(d, {cx, cy});
  uitest::Pump(20);
  EXPECT_TRUE(d.IsCloseHot());
  EXPECT_EQ(d.Render().GetColor(cx - 4, cy - 3), kWhite);
  // The close box cancels through the dialog's own cancel handling.
  guitest::MouseClick(d, {cx, cy});
  EXPECT_EQ(d.cancels, 1);
  EXPECT_EQ(d.GetResult(), IDCANCEL);
  d.DestroyWindow();
  // Switched off, the X keeps its place and still lights up under the
  // pointer, but a click there is no cancel (it drags the window instead).
  SampleDlg e;
  e.EnableCloseBox(false);
  ASSERT_TRUE(e.CreateModeless(nullptr, true));
  ASSERT_TRUE(guitest::ShowAndWait(e));
  EXPECT_EQ(e.Render().GetColor(cx - 4, cy - 3), kTextDisabled);
  guitest::MouseMove(e, {cx - 40, cy + 40});
  guitest::MouseMove(e, {cx, cy});
  uitest::Pump(20);
  EXPECT_EQ(e.Render().GetColor(cx - 4, cy - 3), kWhite);
  guitest::MouseClick(e, {cx, cy});
  uitest::Pump(20);
  EXPECT_EQ(e.cancels, 0);
  EXPECT_TRUE(e.IsWindowVisible());
  e.DestroyWindow();
}

TEST(BlackDlg, DimsWhileDisabled) {
  SampleDlg d;
  ASSERT_TRUE(d.CreateModeless(nullptr, true));
  ASSERT_TRUE(guitest::ShowAndWait(d));
  d.EnableWindow(false);
  ASSERT_TRUE(d.HasDimOverlay());
  EXPECT_TRUE(uitest::PumpUntil([&] { return d.GetDimAlpha() == 128; }));
  d.EnableWindow(false);  // twice: still one overlay
  EXPECT_TRUE(d.HasDimOverlay());
  const Colorref dimmed = d.Render().GetColor(50, 60);
  EXPECT_LT(GetRValue(dimmed), 37);
  d.EnableWindow(true);
  EXPECT_FALSE(d.HasDimOverlay());
  d.DestroyWindow();
}

TEST(BlackDlg, ChildPaneKeepsPositionsAndPaintsNoFrame) {
  SampleDlg d(ws::kChild);
  uitest::Host host({500, 300});
  ASSERT_TRUE(d.CreateModeless(&host, true));
  ASSERT_TRUE(guitest::ShowAndWait(host));
  EXPECT_TRUE(d.IsChildPaneDlg());
  const Rect want = d.MapDialogRect(SampleTemplate().controls[7].rect);
  EXPECT_EQ(d.GetControl(IDOK)->GetRectInParent(), want);
  EXPECT_FALSE(dynamic_cast<CBlackButton*>(d.GetControl(IDOK))->m_bBottomBand);
  EXPECT_EQ(d.Render().GetColor(20, 5), kBack);  // no caption strip
  d.EnableWindow(false);
  EXPECT_FALSE(d.HasDimOverlay());
  d.DestroyWindow();
}

TEST(BlackDlg, AccessOperationsById) {
  SampleDlg d;
  ASSERT_TRUE(d.CreateModeless(nullptr, true));
  EXPECT_TRUE(d.SetupSlider(1004, 0, 200, 150, 0));
  EXPECT_EQ(d.GetSliderPos(1004), 150);
  EXPECT_EQ(d.GetSliderPos(1005), -1);
  EXPECT_TRUE(d.LinkSliderAndEdit(1004, 1002, 1.0, 100));
  EXPECT_FALSE(d.LinkSliderAndEdit(1004, 1003, 1.0, 0));  // the plain edit was not swapped
  d.SetSliderPos(1004, 130);
  EXPECT_EQ(d.GetControlText(1002), "30");
  d.SetControlText(1003, "typed");
  EXPECT_EQ(d.GetControlText(1003), "typed");
  EXPECT_EQ(d.GetControlText(4242), "");
  EXPECT_EQ(d.GetControlIdFromHwnd(d.GetControl(1004)->GetHandle()), 1004);
  EXPECT_EQ(d.GetControlIdFromHwnd(nullptr), 0);
  EXPECT_TRUE(d.SetControlId(1006, 1106));
  EXPECT_NE(d.FindBlackControl(1106), nullptr);
  EXPECT_FALSE(d.EnableControl(1005, false));
  EXPECT_TRUE(d.EnableControl(1106, false));
  EXPECT_FALSE(d.GetControl(1106)->IsWindowEnabled());
  EXPECT_TRUE(d.SetButtonLook(IDOK, 2, true, false));
  EXPECT_EQ(dynamic_cast<CBlackButton*>(d.GetControl(IDOK))->m_nScheme, 2);
  d.DestroyWindow();
}

TEST(BlackDlg, RendersLikeAFinishedDialog) {
  SampleDlg d;
  ASSERT_TRUE(d.CreateModeless(nullptr, true));
  ASSERT_TRUE(guitest::ShowAndWait(d));
  d.SetFocus();
  d.SetupSlider(1004, 0, 100, 40, 0);
  uitest::Pump(20);
  EXPECT_TRUE(test::WindowMatchesGolden(d, "black_dlg_sample"));
  d.DestroyWindow();
}
