// A dialog with one control of each kind of the kit, rendered as a whole (the
// kit's look in one picture), and the progress bar's lengths and stripes.
#include <gtest/gtest.h>

#include "tests/support/golden.h"
#include "tests/ui/ui_test_host.h"
#include "ui/black_button.h"
#include "ui/black_combo_box.h"
#include "ui/black_tab_ctrl.h"
#include "ui/black_dlg.h"
#include "ui/black_edit.h"
#include "ui/black_list_box.h"
#include "ui/black_palette.h"
#include "ui/black_scroll_bar.h"
#include "ui/black_slider.h"
#include "ui/black_static.h"
#include "ui/mac_progress_ctrl.h"

using namespace wyl;
using namespace wyl::ui;

namespace {

class KitSampleDlg : public CBlackDlg {
 public:
  KitSampleDlg() : CBlackDlg(Template(), nullptr) {
    Attach(1105, m_list);
    Attach(1106, m_scroll);
    Attach(1107, m_progress);
    Attach(1112, m_combo);
    Attach(1113, m_tabs);
    Attach(1114, m_edit_combo);
  }
  static DialogTemplate Template() {
    CBlackStatic::Register();
    DialogTemplate t;
    t.id = 600;
    t.caption = "Canvas Settings";
    t.size = {250, 205};
    t.controls = {
        {ControlKind::Custom, 1100, {7, 4, 90, 12}, "Texture strength", 0, CBlackStatic::kClassName},
        {ControlKind::Slider, 1101, {7, 14, 150, 26}, ""},
        {ControlKind::Edit, 1102, {156, 14, 186, 25}, "", ws::kClientEdge},
        {ControlKind::Slider, 1103, {7, 32, 150, 42}, ""},
        {ControlKind::Slider, 1104, {7, 48, 90, 58}, ""},
        {ControlKind::ListBox, 1105, {156, 32, 243, 82}, ""},
        {ControlKind::ScrollBar, 1106, {7, 64, 150, 71}, ""},
        {ControlKind::ProgressBar, 1107, {7, 76, 150, 82}, ""},
        {ControlKind::CheckBox, 1108, {7, 88, 110, 97}, "Keep the canvas colour"},
        {ControlKind::RadioButton, 1109, {120, 88, 175, 97}, "Linen", ws::kGroup},
        {ControlKind::RadioButton, 1110, {180, 88, 240, 97}, "Burlap"},
        {ControlKind::PushButton, 1111, {7, 104, 80, 117}, "Load Texture..."},
        {ControlKind::ComboBox, 1112, {156, 104, 243, 116}, ""},
        {ControlKind::TabControl, 1113, {7, 121, 243, 150}, ""},
        {ControlKind::ComboBox, 1114, {96, 46, 150, 58}, "", ws::kDropDown},
        {ControlKind::PushButton, IDOK, {140, 150, 190, 164}, "OK", ws::kDefaultButton},
        {ControlKind::PushButton, IDCANCEL, {194, 150, 244, 164}, "Cancel"},
    };
    return t;
  }
  CBlackListBox m_list;
  CBlackScrollBar m_scroll;
  CMacProgressCtrl m_progress;
  CBlackComboBox m_combo;
  CBlackTabCtrl m_tabs;
  CBlackComboBox m_edit_combo;

 protected:
  bool OnInitDialog() override {
    CBlackDlg::OnInitDialog();
    SetupSlider(1101, 0, 100, 65, CBlackSlider::kPlain);
    AddSliderTick(1101, 50, true);
    LinkSliderAndEdit(1101, 1102, 1.0, 0);
    SetSliderPos(1101, 65);
    SetupSlider(1103, 0, 10, 6, CBlackSlider::kStepped);
    SetupSlider(1104, 0, 2, 1, CBlackSlider::kValueName);
    if (auto* s = dynamic_cast<CBlackSlider*>(GetControl(1104))) {
      s->AddValueName("Soft");
      s->AddValueName("Medium");
      s->AddValueName("Hard");
      s->SetPos(1);
    }
    for (const char* n : {"Linen", "Burlap", "Cotton", "Watercolour paper", "Board", "Plaster", "Silk"})
      m_list.AddString(n);
    m_list.SetCurSel(1);
    m_scroll.SetScrollInfo(0, 99, 20, 30);
    m_progress.SetRange(0, 100);
    m_progress.SetPos(40);
    for (const char* n : {"Normal", "Multiply", "Screen", "Overlay"}) m_combo.AddString(n);
    m_combo.SetCurSel(2);
    for (const char* n : {"Oil", "Ink", "Pastel"}) m_edit_combo.AddString(n);
    m_edit_combo.SetAutoComplete(true);
    m_edit_combo.SetCurSel(2);
    for (const char* n : {"Relief", "Canvas", "Colour"}) m_tabs.InsertItem(-1, n);
    if (auto* c = dynamic_cast<CBlackButton*>(GetControl(1108))) c->SetChecked(1);
    if (auto* r = dynamic_cast<CBlackButton*>(GetControl(1109))) r->SetChecked(1);
    return true;
  }
};

}  // namespace

TEST(KitSample, OneControlOfEachKindLooksFinished) {
  KitSampleDlg d;
  ASSERT_TRUE(d.CreateModeless(nullptr, true));
  ASSERT_TRUE(guitest::ShowAndWait(d));
  d.SetFocus();
  uitest::Pump(30);
  EXPECT_EQ(d.GetControlText(1102), "65");
  EXPECT_TRUE(test::WindowMatchesGolden(d, "kit_sample_dialog"));
  d.DestroyWindow();
}

TEST(MacProgressCtrl, BarLengthFollowsRangeAndPosition) {
  struct {
    int lower, upper, pos, width;
  } cases[] = {{0, 20, 5, 50}, {10, 30, 20, 100}, {5, 5, 5, 0}};
  for (auto c : cases) {
    uitest::Host host({220, 40});
    CMacProgressCtrl p;
    p.Create(&host, Rect(10, 10, 210, 22), 1);
    p.SetRange(c.lower, c.upper);
    p.SetPos(c.pos);
    Bitmap b = p.Render();
    if (c.width > 0) {
      EXPECT_EQ(b.GetColor(c.width - 1, 5), kActive);
    }
    EXPECT_EQ(b.GetColor(c.width, 5), kLine);
  }
  // Vertical: full at the upper limit, the trough alone at the lower one.
  uitest::Host host({40, 120});
  CMacProgressCtrl v;
  v.Create(&host, Rect(10, 10, 22, 110), 1, {}, ws::kChild | ws::kVisible | ws::kVertical);
  v.SetRange(0, 10);
  v.SetPos(10);
  EXPECT_EQ(v.Render().GetColor(5, 0), kActive);
  v.SetPos(0);
  EXPECT_EQ(v.Render().GetColor(5, 99), kLine);
}

TEST(MacProgressCtrl, StripesAdvanceWhileIndeterminate) {
  uitest::Host host({220, 40});
  CMacProgressCtrl p;
  p.Create(&host, Rect(10, 10, 210, 22), 1);
  ASSERT_TRUE(guitest::ShowAndWait(host));
  p.SetIndeterminate(true);
  EXPECT_TRUE(p.HasTimer(CMacProgressCtrl::kStripeTimer));
  const Bitmap first = p.Render();
  EXPECT_TRUE(uitest::PumpUntil([&] { return p.GetOffset() >= 3; }));
  p.SetIndeterminate(false);
  EXPECT_FALSE(p.HasTimer(CMacProgressCtrl::kStripeTimer));
  p.SetIndeterminate(true);
  EXPECT_EQ(p.GetOffset(), 0);
  EXPECT_NE(first.GetColor(0, 0), kLine);  // the stripes cover the trough
  p.SetIndeterminate(false);
}
