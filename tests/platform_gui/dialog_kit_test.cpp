// What the dialogs and panes of the program build on: keys of child panes,
// the pre-translate hook, data exchange, member and registered controls,
// typed access and the control theme.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/control_theme.h"
#include "platform/gui/controls.h"
#include "platform/gui/dc.h"
#include "platform/gui/dialog.h"
#include "platform/gui/message_box.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

constexpr int kIdEdit = 1101, kIdCount = 1102, kIdScale = 1103, kIdKeep = 1104, kIdModeA = 1105,
              kIdModeB = 1106, kIdModeC = 1107, kIdCombo = 1108, kIdName = 1109, kIdSlider = 1110,
              kIdLabel = 1111, kIdList = 1112, kIdCustom = 1113;

DialogTemplate KitTemplate(uint32_t style) {
  DialogTemplate t;
  t.id = 3901;
  t.caption = "Kit";
  t.size = Size(200, 140);
  t.style = style;
  t.controls = {
      {ControlKind::StaticText, kIdLabel, Rect(7, 7, 60, 17), "Label"},
      {ControlKind::Edit, kIdEdit, Rect(65, 7, 190, 19), "", ws::kClientEdge | ws::kTabStop},
      {ControlKind::Edit, kIdCount, Rect(7, 22, 60, 34), "", ws::kClientEdge},
      {ControlKind::Edit, kIdScale, Rect(65, 22, 120, 34), "", ws::kClientEdge},
      {ControlKind::CheckBox, kIdKeep, Rect(125, 22, 190, 34), "Keep"},
      {ControlKind::RadioButton, kIdModeA, Rect(7, 38, 50, 48), "A", ws::kGroup},
      {ControlKind::RadioButton, kIdModeB, Rect(55, 38, 100, 48), "B"},
      {ControlKind::RadioButton, kIdModeC, Rect(105, 38, 150, 48), "C"},
      {ControlKind::ComboBox, kIdCombo, Rect(7, 52, 100, 100), "", ws::kGroup},
      {ControlKind::Edit, kIdName, Rect(105, 52, 190, 64), "", ws::kClientEdge},
      {ControlKind::Slider, kIdSlider, Rect(7, 70, 190, 84), ""},
      {ControlKind::ListBox, kIdList, Rect(7, 88, 100, 118), ""},
      {ControlKind::PushButton, IDOK, Rect(90, 122, 140, 136), "OK", ws::kDefaultButton},
      {ControlKind::PushButton, IDCANCEL, Rect(145, 122, 195, 136), "Cancel"},
  };
  return t;
}

// Records the handlers a key can reach.
class KeyedDialog : public Dialog {
 public:
  explicit KeyedDialog(uint32_t style) : Dialog(KitTemplate(style)) {}
  std::vector<std::string> calls;
  std::vector<InputMessage> seen;
  std::function<bool(const InputMessage&)> eat;

 protected:
  void OnOK() override {
    calls.push_back("OnOK");
    Dialog::OnOK();
  }
  void OnCancel() override {
    calls.push_back("OnCancel");
    Dialog::OnCancel();
  }
  bool PreTranslateMessage(const InputMessage& m) override {
    seen.push_back(m);
    return eat && eat(m);
  }
};

// A window that holds a child-pane dialog the way a docking pane's host does.
struct PaneHost {
  Window host;
  KeyedDialog pane{ws::kChild};
  PaneHost() {
    host.Create(nullptr, Rect(0, 0, 420, 320), 0, "host", ws::kOverlapped | ws::kVisible);
    pane.CreateModeless(&host, true);
  }
};

TEST(DialogKeys, AChildPaneKeepsEnterAndEscapeAFramedDialogEndsOnThem) {
  struct Case {
    uint32_t style;
    int key;
    int focus;  // control id with the focus
    bool stays;
    const char* handler;
  };
  const Case cases[] = {
      {ws::kChild, vk::kEscape, kIdEdit, true, nullptr},
      {ws::kChild, vk::kReturn, kIdEdit, true, nullptr},
      {ws::kChild, vk::kEscape, kIdKeep, true, nullptr},
      {ws::kChild, vk::kReturn, kIdSlider, true, nullptr},
      {0, vk::kEscape, kIdEdit, false, "OnCancel"},
      {0, vk::kReturn, kIdEdit, false, "OnOK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style << " key " << c.key << " focus " << c.focus);
    Window host;
    ASSERT_TRUE(host.Create(nullptr, Rect(0, 0, 420, 320), 0, "host", ws::kOverlapped | ws::kVisible));
    KeyedDialog d(c.style);
    ASSERT_TRUE(d.CreateModeless(c.style & ws::kChild ? &host : nullptr, true));
    Window& top = c.style & ws::kChild ? host : static_cast<Window&>(d);
    ASSERT_TRUE(guitest::ShowAndWait(top));
    Window* target = d.GetControl(c.focus);
    ASSERT_NE(target, nullptr);
    target->SetFocus();
    guitest::KeyClick(*target, c.key);
    Application::ProcessEvents();
    EXPECT_EQ(d.IsWindowVisible(), c.stays);
    if (c.handler) EXPECT_EQ(d.calls, std::vector<std::string>{c.handler});
    else EXPECT_TRUE(d.calls.empty());
  }
}

TEST(DialogKeys, AChildPaneCanAskForTheDialogKeys) {
  PaneHost p;
  p.pane.SetDialogKeys(true);
  ASSERT_TRUE(guitest::ShowAndWait(p.host));
  Window* edit = p.pane.GetControl(kIdEdit);
  edit->SetFocus();
  guitest::KeyClick(*edit, vk::kEscape);
  EXPECT_EQ(p.pane.calls, std::vector<std::string>{"OnCancel"});
}

TEST(PreTranslate, TheDialogSeesKeysAndWheelOfItsControlsFirst) {
  PaneHost p;
  ASSERT_TRUE(guitest::ShowAndWait(p.host));
  auto* edit = p.pane.Control<Edit>(kIdEdit);
  auto* slider = p.pane.Control<Slider>(kIdSlider);
  ASSERT_NE(edit, nullptr);
  ASSERT_NE(slider, nullptr);
  slider->SetRange(0, 100);
  slider->SetPos(50);
  // Keys: the dialog eats 'Q' and lets the others through to the edit.
  p.pane.eat = [](const InputMessage& m) { return m.kind == InputMessage::Kind::KeyDown && m.vk == 'Q'; };
  edit->SetFocus();
  guitest::TypeText(*edit, "aq");
  EXPECT_EQ(edit->GetWindowText(), "a");
  ASSERT_FALSE(p.pane.seen.empty());
  const InputMessage& first = p.pane.seen.front();
  EXPECT_EQ(first.kind, InputMessage::Kind::KeyDown);
  EXPECT_EQ(first.vk, 'A');
  EXPECT_EQ(first.target, edit);
  // Wheel: seen with the window under the pointer as its target; eaten, the
  // slider never moves.
  p.pane.seen.clear();
  p.pane.eat = [](const InputMessage& m) { return m.kind == InputMessage::Kind::Wheel; };
  Rect sr = slider->GetRectInParent();
  guitest::Wheel(p.pane, sr.CenterPoint(), -120);
  ASSERT_EQ(p.pane.seen.size(), 1u);
  EXPECT_EQ(p.pane.seen[0].target, slider);
  EXPECT_EQ(p.pane.seen[0].delta, -120);
  EXPECT_EQ(p.pane.seen[0].screen_pt, p.pane.ClientToScreen(sr.CenterPoint()));
  EXPECT_EQ(slider->GetPos(), 50);
  // Not eaten, the turn reaches the slider.
  p.pane.eat = nullptr;
  guitest::Wheel(p.pane, sr.CenterPoint(), -120);
  EXPECT_NE(slider->GetPos(), 50);
}

// ---- Data exchange ------------------------------------------------------------------

struct Fields {
  int count = 7;
  double scale = 1.5;
  bool keep = true;
  int mode = 2;
  int combo = 1;
  std::string name = "brush";
  int slider = 30;
};

class BoundDialog : public Dialog {
 public:
  explicit BoundDialog(Fields* f) : Dialog(KitTemplate(0)) {
    BindInt(kIdCount, &f->count, 1, 100);
    BindDouble(kIdScale, &f->scale, 0.5, 2.5);
    BindBool(kIdKeep, &f->keep);
    BindRadio(kIdModeA, &f->mode);
    BindComboIndex(kIdCombo, &f->combo);
    BindText(kIdName, &f->name, 8);
    BindSlider(kIdSlider, &f->slider, 0, 50);
  }

 protected:
  bool OnInitDialog() override {
    Dialog::OnInitDialog();
    auto* s = Control<Slider>(kIdSlider);
    s->SetRange(0, 200);
    auto* c = Control<ComboBox>(kIdCombo);
    for (const char* t : {"one", "two", "three"}) c->AddString(t);
    UpdateData(false);  // the combo's rows and the slider's range exist now
    return true;
  }
};

// Captures message boxes instead of showing them.
struct BoxCatcher {
  std::vector<std::string> texts;
  MessageBoxHook previous;
  BoxCatcher() {
    previous = SetMessageBoxHook([this](Window*, const std::string& text, const std::string&, unsigned) {
      texts.push_back(text);
      return IDOK;
    });
  }
  ~BoxCatcher() { SetMessageBoxHook(previous); }
};

TEST(DataExchange, MembersGoIntoTheControlsAndComeBack) {
  Fields f;
  BoundDialog d(&f);
  ASSERT_TRUE(d.CreateModeless(nullptr, false));
  EXPECT_EQ(d.GetControl(kIdCount)->GetWindowText(), "7");
  EXPECT_EQ(d.GetControl(kIdScale)->GetWindowText(), "1.5");
  EXPECT_EQ(d.Control<CheckBox>(kIdKeep)->GetCheck(), 1);
  EXPECT_EQ(d.Control<RadioButton>(kIdModeC)->GetCheck(), 1);
  EXPECT_EQ(d.Control<RadioButton>(kIdModeA)->GetCheck(), 0);
  EXPECT_EQ(d.Control<ComboBox>(kIdCombo)->GetCurSel(), 1);
  EXPECT_EQ(d.GetControl(kIdName)->GetWindowText(), "brush");
  EXPECT_EQ(d.Control<Slider>(kIdSlider)->GetPos(), 30);
  // The user's changes come back into the members.
  d.GetControl(kIdCount)->SetWindowText(" 42 ");
  d.GetControl(kIdScale)->SetWindowText("2.25");
  d.Control<CheckBox>(kIdKeep)->SetCheck(0);
  d.Control<RadioButton>(kIdModeC)->SetCheck(0);
  d.Control<RadioButton>(kIdModeA)->SetCheck(1);
  d.Control<ComboBox>(kIdCombo)->SetCurSel(2);
  d.GetControl(kIdName)->SetWindowText("pinsel");
  d.Control<Slider>(kIdSlider)->SetPos(12);
  BoxCatcher boxes;
  ASSERT_TRUE(d.UpdateData(true));
  EXPECT_TRUE(boxes.texts.empty());
  EXPECT_EQ(f.count, 42);
  EXPECT_DOUBLE_EQ(f.scale, 2.25);
  EXPECT_FALSE(f.keep);
  EXPECT_EQ(f.mode, 0);
  EXPECT_EQ(f.combo, 2);
  EXPECT_EQ(f.name, "pinsel");
  EXPECT_EQ(f.slider, 12);
  // No radio checked is -1.
  d.Control<RadioButton>(kIdModeA)->SetCheck(0);
  ASSERT_TRUE(d.UpdateData(true));
  EXPECT_EQ(f.mode, -1);
}

TEST(DataExchange, TheFirstBadValueStopsTheExchangeWithItsRangeMessage) {
  struct Case {
    int id;
    std::string text;  // typed into the field (slider: its position)
    std::string message;
  };
  const Case cases[] = {
      {kIdCount, "0", "Please enter an integer between 1 and 100."},
      {kIdCount, "101", "Please enter an integer between 1 and 100."},
      {kIdCount, "12x", "Please enter an integer between 1 and 100."},
      {kIdCount, "", "Please enter an integer between 1 and 100."},
      {kIdCount, "99999999999999999999", "Please enter an integer between 1 and 100."},
      {kIdScale, "abc", "Please enter a number."},
      {kIdScale, "nan", "Please enter a number."},
      {kIdScale, "0.49", "Please enter a number between 0.5 and 2.5."},
      {kIdScale, "2.51", "Please enter a number between 0.5 and 2.5."},
      {kIdName, "a longer name", "Please enter no more than 8 characters."},
      {kIdSlider, "120", "Please enter an integer between 0 and 50."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << " '" << c.text << "'");
    Fields f;
    BoundDialog d(&f);
    ASSERT_TRUE(d.CreateModeless(nullptr, true));
    ASSERT_TRUE(guitest::ShowAndWait(d));
    // A good change before the bad field is taken; one after it is not read.
    d.GetControl(kIdCount)->SetWindowText("9");
    d.GetControl(kIdName)->SetWindowText("kept");
    if (c.id == kIdSlider) d.Control<Slider>(kIdSlider)->SetPos(std::stoi(c.text));
    else d.GetControl(c.id)->SetWindowText(c.text);
    d.Control<ComboBox>(kIdCombo)->SetCurSel(0);
    BoxCatcher boxes;
    EXPECT_FALSE(d.UpdateData(true));
    EXPECT_EQ(boxes.texts, std::vector<std::string>{c.message});
    EXPECT_EQ(d.GetDataErrorControl(), c.id);
    EXPECT_EQ(d.GetDataErrorText(), c.message);
    EXPECT_TRUE(d.GetControl(c.id)->HasFocus());
    if (c.id != kIdCount) EXPECT_EQ(f.count, 9);
    else EXPECT_EQ(f.count, 7);
    if (c.id == kIdCount || c.id == kIdScale) EXPECT_EQ(f.combo, 1);  // after the bad field
    if (c.id == kIdName) EXPECT_EQ(f.name, "brush");
  }
}

TEST(DataExchange, OKEndsOnlyWithGoodValues) {
  Fields f;
  BoundDialog d(&f);
  BoxCatcher boxes;
  ASSERT_TRUE(d.CreateModeless(nullptr, true));
  d.GetControl(kIdCount)->SetWindowText("500");
  d.SendCommand(IDOK, BN_CLICKED);
  EXPECT_TRUE(d.IsWindowVisible());
  EXPECT_EQ(boxes.texts.size(), 1u);
  d.GetControl(kIdCount)->SetWindowText("50");
  d.SendCommand(IDOK, BN_CLICKED);
  EXPECT_FALSE(d.IsWindowVisible());
  EXPECT_EQ(d.GetResult(), IDOK);
  EXPECT_EQ(f.count, 50);
}

// ---- Member and registered controls ------------------------------------------------------

class TintedEdit : public Edit {
 public:
  int created = 0;

 protected:
  bool OnCreate() override {
    ++created;
    return Edit::OnCreate();
  }
};

class MemberDialog : public Dialog {
 public:
  MemberDialog() : Dialog(KitTemplate(0)) { Attach(kIdEdit, m_edit); }
  TintedEdit m_edit;
};

TEST(MemberControls, AnAttachedMemberIsTheControlOfItsId) {
  MemberDialog d;
  ASSERT_TRUE(d.CreateModeless(nullptr, false));
  EXPECT_TRUE(d.m_edit.IsCreated());
  EXPECT_EQ(d.m_edit.created, 1);
  EXPECT_EQ(d.GetControl(kIdEdit), &d.m_edit);
  EXPECT_EQ(d.GetDlgItem(kIdEdit), &d.m_edit);
  EXPECT_EQ(d.Control<TintedEdit>(kIdEdit), &d.m_edit);
  EXPECT_EQ(d.Control<Edit>(kIdEdit), &d.m_edit);
  EXPECT_EQ(d.m_edit.GetRectInParent(), d.MapDialogRect(Rect(65, 7, 190, 19)));
  // Too late once the controls exist.
  TintedEdit late;
  EXPECT_FALSE(d.Attach(kIdName, late));
}

TEST(MemberControls, AMemberIsMadeAgainForEachModalRun) {
  struct Modal : MemberDialog {
    bool OnInitDialog() override {
      MemberDialog::OnInitDialog();
      m_edit.SetWindowText("run");
      EndDialog(IDOK);
      return true;
    }
  } d;
  EXPECT_EQ(d.DoModal(), IDOK);
  EXPECT_FALSE(d.m_edit.IsCreated());
  EXPECT_EQ(d.DoModal(), IDOK);
  EXPECT_EQ(d.m_edit.created, 2);
}

TEST(MemberControls, TypedAccessRefusesAnotherClass) {
  Dialog d(KitTemplate(0));
  ASSERT_TRUE(d.CreateModeless(nullptr, false));
  EXPECT_NE(d.Control<ComboBox>(kIdCombo), nullptr);
  EXPECT_EQ(d.Control<ListBox>(kIdCombo), nullptr);
  EXPECT_EQ(d.Control<Edit>(9999), nullptr);
}

class Swatch : public Window {
 public:
  explicit Swatch(Colorref c) : color(c) {}
  Colorref color;

 protected:
  void OnPaint(Dc& dc) override { dc.FillSolidRect(GetClientRect(), color); }
};

TEST(MemberControls, ACustomEntryMakesTheClassRegisteredForItsName) {
  ASSERT_TRUE(RegisterControlClass("WylSwatch", [](const ControlTemplate& t) {
    return std::make_unique<Swatch>(t.text == "red" ? RGB(200, 0, 0) : RGB(0, 0, 200));
  }));
  EXPECT_FALSE(RegisterControlClass("", [](const ControlTemplate&) { return std::unique_ptr<Window>(); }));
  DialogTemplate t = KitTemplate(0);
  t.controls.push_back({ControlKind::Custom, kIdCustom, Rect(110, 90, 150, 110), "red", 0, "wylswatch"});
  t.controls.push_back({ControlKind::Custom, kIdCustom + 1, Rect(155, 90, 195, 110), "", 0, "Unknown"});
  Dialog d(t);
  ASSERT_TRUE(d.CreateModeless(nullptr, false));
  auto* s = d.Control<Swatch>(kIdCustom);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->color, RGB(200, 0, 0));
  Bitmap img = d.Render();
  Rect r = s->GetRectInParent();
  EXPECT_EQ(img.GetColor(r.left + 3, r.top + 3), RGB(200, 0, 0));
  // An unregistered class is a plain window.
  EXPECT_NE(d.GetControl(kIdCustom + 1), nullptr);
  EXPECT_EQ(d.Control<Swatch>(kIdCustom + 1), nullptr);
  EXPECT_TRUE(UnregisterControlClass("WYLSWATCH"));
  EXPECT_FALSE(IsControlClassRegistered("WylSwatch"));
}

// ---- Control theme -------------------------------------------------------------------------

TEST(ControlTheme, StandardControlsBelowTheRootAreDark) {
  const ControlTheme theme = DarkControlTheme();
  Dialog d(KitTemplate(0));
  ASSERT_TRUE(d.CreateModeless(nullptr, false));
  auto* list = d.Control<ListBox>(kIdList);
  list->AddString("first");
  list->AddString("second");
  list->SetCurSel(1);
  ApplyControlTheme(d, theme);
  EXPECT_TRUE(HasControlTheme(d));
  // A list created after the theme was applied follows it too.
  ListBox later;
  ASSERT_TRUE(later.Create(&d, Rect(160, 145, 290, 192), 4000));
  d.Control<Edit>(kIdEdit)->SetWindowText("");
  Bitmap img = d.Render();
  auto at = [&](Window* w, int dx, int dy) {
    Rect r = w->GetRectInParent();
    return img.GetColor(r.left + dx, r.top + dy);
  };
  EXPECT_EQ(img.GetColor(2, 2), theme.background);
  Window* edit = d.GetControl(kIdEdit);
  EXPECT_EQ(at(edit, edit->GetClientRect().Width() / 2, edit->GetClientRect().Height() / 2), theme.field);
  EXPECT_EQ(at(edit, 0, edit->GetClientRect().Height() / 2), theme.border);
  EXPECT_EQ(at(&later, later.GetClientRect().Width() - 6, later.GetClientRect().Height() - 4), theme.field);
  Rect row = list->GetItemRect(1);
  Rect lr = list->GetRectInParent();
  EXPECT_EQ(img.GetColor(lr.left + row.right - 4, lr.top + row.top + row.Height() / 2), theme.selection);
  img.SavePng(test::ArtefactDir() / "control_theme.png");
  ClearControlTheme(d);
  EXPECT_FALSE(HasControlTheme(d));
  EXPECT_NE(d.Render().GetColor(2, 2), theme.background);
}

}  // namespace
}  // namespace wyl
