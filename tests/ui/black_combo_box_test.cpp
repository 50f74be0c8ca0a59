// The dark combo box: its frame, face and button at every state, the list
// that drops down and chooses, keys and wheel, and what the owner hears.
#include <gtest/gtest.h>

#include "tests/support/golden.h"
#include "tests/ui/ui_test_host.h"
#include "ui/black_combo_box.h"
#include "ui/black_dlg.h"
#include "ui/black_palette.h"

using namespace wyl;
using namespace wyl::ui;
using wyl::uitest::Host;

namespace {

struct ComboFixture : ::testing::Test {
  Host host{{220, 60}};
  CBlackComboBox c;
  void SetUp() override {
    ASSERT_TRUE(c.Create(&host, Rect(10, 10, 160, 32), 1040));
    for (const char* s : {"Normal", "Multiply", "Screen", "Overlay"}) c.AddString(s);
    c.SetCurSel(0);
    ASSERT_TRUE(guitest::ShowAndWait(host));
    host.SetFocus();
    uitest::Pump(10);
  }
  std::vector<int> Codes() const {
    std::vector<int> v;
    for (auto& n : host.notes)
      if (n.kind == uitest::Note::Command && n.id_or_code == 1040) v.push_back(n.code_or_pos);
    return v;
  }
};

}  // namespace

TEST_F(ComboFixture, StatesPaintTheirFrameAndButton) {
  const int W = 150, H = 22;
  const int bx = W - 1 - CBlackComboBox::kButtonWidth + 2 + 4;  // inside the button
  Bitmap b = c.Render();
  EXPECT_EQ(c.GetLastState(), CBlackComboBox::kStateNormal);
  EXPECT_EQ(b.GetColor(0, 10), kHeavy);
  EXPECT_EQ(b.GetColor(bx, 4), kLine);
  std::vector<Bitmap> looks{b};
  guitest::MouseMove(host, {1, 1});
  guitest::MouseMove(host, {40, 20});
  uitest::Pump(20);
  b = c.Render();
  EXPECT_EQ(c.GetLastState(), CBlackComboBox::kStateHot);
  EXPECT_EQ(b.GetColor(0, 10), RGB(0, 0, 0));
  EXPECT_EQ(b.GetColor(bx, 4), kActive);
  looks.push_back(b);
  guitest::MouseMove(host, {200, 50});
  uitest::Pump(30);
  EXPECT_EQ(c.Render().GetColor(bx, 4), kLine);  // the hover look leaves with the pointer
  c.SetFocus();
  uitest::Pump(10);
  EXPECT_EQ(c.Render().GetColor(bx, 4), kActive);  // focus keeps the blue button
  c.ShowDropDown(true);
  b = c.Render();
  EXPECT_EQ(c.GetLastState(), CBlackComboBox::kStatePressed);
  EXPECT_EQ(b.GetColor(bx, 4), kActiveHot);
  looks.push_back(b);
  c.ShowDropDown(false);
  c.EnableWindow(false);
  b = c.Render();
  EXPECT_EQ(b.GetColor(0, 10), kLine);
  EXPECT_EQ(b.GetColor(20, 4), kBack);
  looks.push_back(b);
  EXPECT_TRUE(test::MatchesGolden(uitest::Strip(looks, true), "black_combo_states"));
  (void)H;
}

TEST_F(ComboFixture, DroppedListChoosesAndTellsTheOwner) {
  guitest::MouseClick(host, {40, 20});
  uitest::Pump();
  ASSERT_TRUE(c.GetDroppedState());
  ASSERT_NE(c.GetPopup(), nullptr);
  Window& popup = *c.GetPopup();
  EXPECT_EQ(popup.GetWindowRect().top, c.GetWindowRect().bottom);
  guitest::MouseClick(popup, {20, 1 + 16 * 2 + 8});  // "Screen"
  ASSERT_TRUE(uitest::PumpUntil([&] { return !c.GetDroppedState(); }));
  EXPECT_EQ(c.GetCurSel(), 2);
  EXPECT_EQ(Codes(), (std::vector<int>{CBN_DROPDOWN, CBN_SELCHANGE}));
  // Escape in the list closes it without a choice.
  host.Clear();
  c.ShowDropDown(true);
  guitest::KeyClick(*c.GetPopup(), vk::kDown);
  guitest::KeyClick(*c.GetPopup(), vk::kEscape);
  ASSERT_TRUE(uitest::PumpUntil([&] { return !c.GetDroppedState(); }));
  EXPECT_EQ(c.GetCurSel(), 2);
  EXPECT_EQ(Codes(), (std::vector<int>{CBN_DROPDOWN}));
}

TEST_F(ComboFixture, KeysAndWheelStepTheSelection) {
  c.SetFocus();
  guitest::KeyClick(c, vk::kDown);
  EXPECT_EQ(c.GetCurSel(), 1);
  guitest::KeyClick(c, vk::kEnd);
  EXPECT_EQ(c.GetCurSel(), 3);
  guitest::KeyClick(c, vk::kDown);  // at the end: no change, no notification
  EXPECT_EQ(Codes(), (std::vector<int>{CBN_SELCHANGE, CBN_SELCHANGE}));
  guitest::Wheel(host, {40, 20}, 120);
  EXPECT_EQ(c.GetCurSel(), 2);
  EXPECT_EQ(c.GetExchangeValue(), 2);
  // Focus changes stay inside the control.
  for (int code : Codes()) EXPECT_TRUE(code == CBN_SELCHANGE) << code;
}

namespace {

struct EditableComboFixture : ::testing::Test {
  Host host{{220, 60}};
  CBlackComboBox c;
  void SetUp() override {
    ASSERT_TRUE(c.Create(&host, Rect(10, 10, 160, 32), 1041, {}, ws::kChild | ws::kVisible | ws::kDropDown));
    for (const char* s : {"Oil", "Ink", "Inkwash", "Pastel"}) c.AddString(s);
    c.SetAutoComplete(true);
    ASSERT_TRUE(guitest::ShowAndWait(host));
    ASSERT_NE(c.GetEditCtrl(), nullptr);
    c.GetEditCtrl()->SetFocus();
    uitest::Pump(10);
  }
  int EditChanges() const {
    int n = 0;
    for (auto& note : host.notes)
      if (note.kind == uitest::Note::Command && note.id_or_code == 1041 && note.code_or_pos == CBN_EDITCHANGE) ++n;
    return n;
  }
};

}  // namespace

TEST_F(EditableComboFixture, TypingCompletesFromTheListAndKeepsTheTailSelected) {
  guitest::TypeText(*c.GetEditCtrl(), "Pa");
  uitest::Pump(10);
  EXPECT_EQ(c.GetWindowText(), "Pastel");
  EXPECT_EQ(c.GetCurSel(), 3);
  int start = 0, end = 0;
  c.GetEditCtrl()->GetSel(&start, &end);
  EXPECT_EQ(start, 2);
  EXPECT_EQ(end, 6);
  EXPECT_GE(EditChanges(), 2);
  // Backspace removes the completed tail instead of completing again.
  guitest::KeyClick(*c.GetEditCtrl(), vk::kBack);
  uitest::Pump(10);
  EXPECT_EQ(c.GetWindowText(), "Pa");
  // Typing on overwrites nothing that was typed: "Ink" completes to the first match.
  c.SetWindowText("");
  guitest::TypeText(*c.GetEditCtrl(), "In");
  uitest::Pump(10);
  EXPECT_EQ(c.GetWindowText(), "Ink");
  EXPECT_EQ(c.GetCurSel(), 1);
  // The list is searched without regard to case; the field then shows the item.
  c.SetWindowText("");
  guitest::TypeText(*c.GetEditCtrl(), "pa");
  uitest::Pump(10);
  EXPECT_EQ(c.GetWindowText(), "Pastel");
  EXPECT_EQ(c.GetCurSel(), 3);
  c.GetEditCtrl()->GetSel(&start, &end);
  EXPECT_EQ(start, 2);
  EXPECT_EQ(end, 6);
  EXPECT_EQ(c.SelectString("OI"), 0);
}

TEST_F(EditableComboFixture, TextThatBeginsNoItemStaysAsTyped) {
  guitest::TypeText(*c.GetEditCtrl(), "Wat");
  uitest::Pump(10);
  EXPECT_EQ(c.GetWindowText(), "Wat");
  EXPECT_EQ(c.GetCurSel(), -1);
  int start = 0, end = 0;
  c.GetEditCtrl()->GetSel(&start, &end);
  EXPECT_EQ(start, 3);
  EXPECT_EQ(end, 3);
  // Without completion the field keeps exactly what is typed.
  c.SetAutoComplete(false);
  c.SetWindowText("");
  guitest::TypeText(*c.GetEditCtrl(), "O");
  uitest::Pump(10);
  EXPECT_EQ(c.GetWindowText(), "O");
  // A choice from the list fills the field.
  c.SetCurSel(2);
  EXPECT_EQ(c.GetWindowText(), "Inkwash");
}

namespace {

// A dialog owning an editable dark combo next to a plain edit field.
class ComboOwnerDlg : public CBlackDlg {
 public:
  ComboOwnerDlg() : CBlackDlg(Template(), nullptr) {}
  CBlackComboBox combo;
  int oks = 0, cancels = 0;

 protected:
  static DialogTemplate Template() {
    DialogTemplate t;
    t.id = 510;
    t.caption = "Owner";
    t.size = {160, 60};
    t.controls = {{ControlKind::Edit, 1002, {7, 30, 80, 42}, "next", ws::kTabStop}};
    return t;
  }
  bool OnInitDialog() override {
    if (!CBlackDlg::OnInitDialog()) return false;
    combo.Create(this, Rect(10, 40, 150, 62), 1050, {}, ws::kChild | ws::kVisible | ws::kTabStop | ws::kDropDown);
    for (const char* s : {"Oil", "Ink"}) combo.AddString(s);
    combo.SetAutoComplete(true);
    return true;
  }
  void OnOK() override { ++oks; }
  void OnCancel() override { ++cancels; }
};

}  // namespace

TEST(EditableComboInADialog, TabEnterAndEscapeKeepTheirDialogMeaning) {
  ComboOwnerDlg d;
  ASSERT_TRUE(d.CreateModeless(nullptr, true));
  ASSERT_TRUE(guitest::ShowAndWait(d));
  auto* edit = d.combo.GetEditCtrl();
  ASSERT_NE(edit, nullptr);
  edit->SetFocus();
  uitest::Pump(10);
  guitest::TypeText(*edit, "O");
  uitest::Pump(10);
  EXPECT_EQ(d.combo.GetWindowText(), "Oil");
  // Down and Up step the choice from the field, which then shows it all
  // selected; the dialog does not move the focus on any of these keys.
  struct Step {
    int key;
    const char* text;
  };
  for (const Step& s : {Step{vk::kDown, "Ink"}, Step{vk::kDown, "Ink"}, Step{vk::kUp, "Oil"}}) {
    guitest::KeyClick(*edit, s.key);
    uitest::Pump(5);
    EXPECT_EQ(d.combo.GetWindowText(), s.text) << s.key;
    EXPECT_EQ(Window::GetFocus(), edit) << s.key;
  }
  int start = -1, end = -1;
  edit->GetSel(&start, &end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 3);
  guitest::KeyClick(*edit, vk::kReturn);
  uitest::Pump(10);
  EXPECT_EQ(d.oks, 1);
  EXPECT_EQ(d.combo.GetWindowText(), "Oil");  // Enter typed nothing into the field
  guitest::KeyClick(*edit, vk::kEscape);
  uitest::Pump(10);
  EXPECT_EQ(d.cancels, 1);
  guitest::KeyClick(*edit, vk::kTab);
  uitest::Pump(10);
  EXPECT_NE(Window::GetFocus(), edit);
  d.DestroyWindow();
}
