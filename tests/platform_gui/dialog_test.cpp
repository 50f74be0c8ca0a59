// Dialogs: the modal result, Enter and Escape, templates with ids and texts,
// and the control factory.
#include <gtest/gtest.h>

#include "platform/gui/application.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/controls.h"
#include "platform/gui/dc.h"
#include "platform/gui/dialog.h"
#include "platform/gui/resources.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

constexpr int kIdName = 1001, kIdEdit = 1002, kIdCheck = 1003, kIdSlider = 1004, kIdRadioA = 1005,
              kIdRadioB = 1006, kIdList = 1007;
constexpr int kRunTest = 2060;  // posted by OnInitDialog: the test's step inside the modal loop

DialogTemplate SampleTemplate() {
  DialogTemplate t;
  t.id = 273;
  t.caption = "Sample";
  t.size = Size(200, 120);
  t.controls = {
      {ControlKind::StaticText, kIdName, Rect(7, 7, 60, 17), "Name:"},
      {ControlKind::Edit, kIdEdit, Rect(65, 7, 190, 19), "first", ws::kClientEdge | ws::kTabStop},
      {ControlKind::CheckBox, kIdCheck, Rect(7, 25, 100, 35), "&Keep", ws::kTabStop},
      {ControlKind::Slider, kIdSlider, Rect(7, 40, 190, 55), ""},
      {ControlKind::RadioButton, kIdRadioA, Rect(7, 60, 60, 70), "A", ws::kGroup},
      {ControlKind::RadioButton, kIdRadioB, Rect(70, 60, 130, 70), "B"},
      {ControlKind::ListBox, kIdList, Rect(140, 60, 190, 80), ""},
      {ControlKind::PushButton, IDOK, Rect(90, 100, 140, 114), "OK", ws::kDefaultButton},
      {ControlKind::PushButton, IDCANCEL, Rect(145, 100, 195, 114), "Cancel"},
  };
  return t;
}

// Runs `step` inside the dialog's modal loop and records the handlers.
class ScriptedDialog : public Dialog {
 public:
  explicit ScriptedDialog(std::function<void(ScriptedDialog&)> step)
      : Dialog(SampleTemplate()), step_(std::move(step)) {}
  std::vector<std::string> calls;

 protected:
  bool OnInitDialog() override {
    Dialog::OnInitDialog();
    Post(kRunTest);
    return true;
  }
  intptr_t OnMessage(int m, intptr_t, intptr_t) override {
    if (m == kRunTest) step_(*this);
    return 0;
  }
  void OnOK() override {
    calls.push_back("OnOK");
    Dialog::OnOK();
  }
  void OnCancel() override {
    calls.push_back("OnCancel");
    Dialog::OnCancel();
  }

 private:
  std::function<void(ScriptedDialog&)> step_;
};

TEST(Dialog, ModalReturnsTheCodePassedToEndDialog) {
  ScriptedDialog d([](ScriptedDialog& self) { self.EndDialog(77); });
  EXPECT_EQ(d.DoModal(), 77);
  EXPECT_FALSE(d.IsCreated());  // the window goes when the modal loop ends
  EXPECT_TRUE(d.calls.empty());
}

TEST(Dialog, EnterAndEscapeReachOnOKAndOnCancel) {
  struct Case {
    int key;
    int target;  // 0: the dialog, else a control id that has the focus
    int code;
    const char* handler;
  };
  const Case cases[] = {
      {vk::kReturn, kIdEdit, IDOK, "OnOK"},
      {vk::kEscape, kIdEdit, IDCANCEL, "OnCancel"},
      {vk::kReturn, 0, IDOK, "OnOK"},
      {vk::kEscape, 0, IDCANCEL, "OnCancel"},
      {vk::kReturn, IDCANCEL, IDCANCEL, "OnCancel"},  // Enter presses the focused button
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << c.key << " on " << c.target);
    ScriptedDialog d([&](ScriptedDialog& self) {
      Window* target = c.target ? self.GetControl(c.target) : &self;
      ASSERT_NE(target, nullptr);
      target->SetFocus();
      guitest::KeyClick(*target, c.key);
      if (self.IsCreated() && self.IsModal() && self.calls.empty()) self.EndDialog(-5);
    });
    EXPECT_EQ(d.DoModal(), c.code);
    EXPECT_EQ(d.calls, std::vector<std::string>{c.handler});
  }
}

TEST(Dialog, TemplateCreatesControlsWithIdsTextsAndPlaces) {
  Dialog d(SampleTemplate());
  ASSERT_TRUE(d.CreateModeless(nullptr, false));
  struct Expect {
    int id;
    std::string text;
  };
  for (const Expect& e : {Expect{kIdName, "Name:"}, Expect{kIdEdit, "first"}, Expect{kIdCheck, "&Keep"},
                          Expect{IDOK, "OK"}, Expect{IDCANCEL, "Cancel"}}) {
    Window* c = d.GetDlgItem(e.id);
    ASSERT_NE(c, nullptr) << e.id;
    EXPECT_EQ(c->GetWindowText(), e.text) << e.id;
    EXPECT_EQ(c, d.GetControl(e.id));
  }
  EXPECT_NE(dynamic_cast<Edit*>(d.GetControl(kIdEdit)), nullptr);
  EXPECT_NE(dynamic_cast<CheckBox*>(d.GetControl(kIdCheck)), nullptr);
  EXPECT_NE(dynamic_cast<Slider*>(d.GetControl(kIdSlider)), nullptr);
  EXPECT_NE(dynamic_cast<ListBox*>(d.GetControl(kIdList)), nullptr);
  EXPECT_EQ(d.GetTemplateControls().size(), SampleTemplate().controls.size());
  // Places are dialog units of the template's font.
  Size base = d.GetBaseUnits();
  ASSERT_GT(base.cx, 0);
  ASSERT_GT(base.cy, 0);
  EXPECT_EQ(d.GetControl(IDOK)->GetRectInParent(), d.MapDialogRect(Rect(90, 100, 140, 114)));
  EXPECT_EQ(d.GetClientRect().GetSize(), d.MapDialogRect(Rect(0, 0, 200, 120)).GetSize());
  EXPECT_TRUE(static_cast<Button*>(d.GetControl(IDOK))->IsDefault());
  d.Render().SavePng(test::ArtefactDir() / "dialog_template.png");
}

TEST(Dialog, TemplateRegisteredByNumberIsFound) {
  Resources::RegisterDialog(SampleTemplate());
  Dialog d(273);
  ASSERT_TRUE(d.CreateModeless(nullptr, false));
  EXPECT_EQ(d.GetWindowText(), "Sample");
  EXPECT_NE(d.GetDlgItem(kIdEdit), nullptr);
}

TEST(Dialog, RadioButtonsOfAGroupClearEachOther) {
  Dialog d(SampleTemplate());
  ASSERT_TRUE(d.CreateModeless(nullptr, true));
  ASSERT_TRUE(guitest::ShowAndWait(d));
  auto* a = static_cast<RadioButton*>(d.GetControl(kIdRadioA));
  auto* b = static_cast<RadioButton*>(d.GetControl(kIdRadioB));
  a->Click();
  EXPECT_EQ(a->GetCheck(), 1);
  b->Click();
  EXPECT_EQ(a->GetCheck(), 0);
  EXPECT_EQ(b->GetCheck(), 1);
}

// A button the factory hands out in place of the standard one.
class SwatchButton : public Button {
 public:
  SwatchButton() { SetOwnerDraw(true); }

 protected:
  void OnPaint(Dc& dc) override { dc.FillSolidRect(GetClientRect(), RGB(30, 30, 30)); }
};

class SwappingDialog : public Dialog {
 public:
  SwappingDialog() : Dialog(SampleTemplate()) {}
  std::vector<int> asked;

 protected:
  std::unique_ptr<Window> CreateControl(const ControlTemplate& t) override {
    asked.push_back(t.id);
    if (t.kind == ControlKind::PushButton) return std::make_unique<SwatchButton>();
    if (t.id == kIdList) return nullptr;  // left out
    return Dialog::CreateControl(t);
  }
};

TEST(Dialog, FactoryOverrideReplacesAKindOfControl) {
  SwappingDialog d;
  ASSERT_TRUE(d.CreateModeless(nullptr, false));
  EXPECT_EQ(d.asked.size(), SampleTemplate().controls.size());
  auto* ok = dynamic_cast<SwatchButton*>(d.GetControl(IDOK));
  ASSERT_NE(ok, nullptr);
  EXPECT_NE(dynamic_cast<SwatchButton*>(d.GetControl(IDCANCEL)), nullptr);
  EXPECT_EQ(dynamic_cast<SwatchButton*>(d.GetControl(kIdCheck)), nullptr);
  EXPECT_NE(dynamic_cast<CheckBox*>(d.GetControl(kIdCheck)), nullptr);
  EXPECT_EQ(d.GetControl(kIdList), nullptr);
  // The replacement keeps the template's id, text and place, and paints itself.
  EXPECT_EQ(ok->GetDlgCtrlID(), IDOK);
  EXPECT_EQ(ok->GetWindowText(), "OK");
  Bitmap img = d.Render();
  Rect r = ok->GetRectInParent();
  EXPECT_EQ(img.GetColor(r.left + 2, r.top + 2), RGB(30, 30, 30));
  // A click on the replacement still reaches the dialog's OnCommand.
  struct Probe : SwappingDialog {
    int clicked = 0;
    bool OnCommand(int id, int code, Window* s) override {
      if (id == IDCANCEL && code == BN_CLICKED) ++clicked;
      return true;
    }
  } probe;
  ASSERT_TRUE(probe.CreateModeless(nullptr, true));
  ASSERT_TRUE(guitest::ShowAndWait(probe));
  Rect cr = probe.GetControl(IDCANCEL)->GetRectInParent();
  guitest::MouseClick(probe, cr.CenterPoint());
  EXPECT_EQ(probe.clicked, 1);
}

TEST(Dialog, ControlsNotifyTheirParent) {
  struct Log : Dialog {
    Log() : Dialog(SampleTemplate()) {}
    std::vector<std::pair<int, int>> commands;
    std::vector<std::pair<int, int>> scrolls;
    bool OnCommand(int id, int code, Window* s) override {
      commands.emplace_back(id, code);
      return true;
    }
    void OnScroll(Orientation, int code, int pos, Window* s) override {
      scrolls.emplace_back(s ? s->GetDlgCtrlID() : 0, code);
    }
  } d;
  ASSERT_TRUE(d.CreateModeless(nullptr, true));
  ASSERT_TRUE(guitest::ShowAndWait(d));
  d.commands.clear();
  auto* edit = static_cast<Edit*>(d.GetControl(kIdEdit));
  edit->SetWindowText("second");
  EXPECT_EQ(d.commands, (std::vector<std::pair<int, int>>{{kIdEdit, EN_CHANGE}}));
  d.commands.clear();
  static_cast<Button*>(d.GetControl(kIdCheck))->Click();
  EXPECT_EQ(d.commands, (std::vector<std::pair<int, int>>{{kIdCheck, BN_CLICKED}}));
  EXPECT_EQ(static_cast<Button*>(d.GetControl(kIdCheck))->GetCheck(), 1);
  auto* slider = static_cast<Slider*>(d.GetControl(kIdSlider));
  slider->SetRange(0, 10);
  slider->SetPos(3);
  EXPECT_TRUE(d.scrolls.empty());  // programmatic changes do not notify
  slider->SetFocus();
  guitest::KeyClick(*slider, vk::kRight);
  EXPECT_EQ(slider->GetPos(), 4);
  ASSERT_GE(d.scrolls.size(), 2u);
  EXPECT_EQ(d.scrolls[0], std::make_pair(kIdSlider, TB_LINEDOWN));
  EXPECT_EQ(d.scrolls.back(), std::make_pair(kIdSlider, TB_ENDTRACK));
}

}  // namespace
}  // namespace wyl

namespace wyl {
namespace {

// A frame-like window whose command handler runs a modal dialog.
class Owner : public Window {
 public:
  int posts_seen = 0;
  int seen_during_dialog = -1;

 protected:
  bool OnCommand(int id, int, Window*) override {
    if (id != 32800) return false;
    DialogTemplate t;
    t.size = Size(80, 40);
    struct Probe : Dialog {
      Owner* owner = nullptr;
      using Dialog::Dialog;
      bool OnInitDialog() override {
        Dialog::OnInitDialog();
        Post(kRunTest);
        return true;
      }
      intptr_t OnMessage(int, intptr_t, intptr_t) override {
        owner->Post(2071);
        Application::PumpingWait([&] { return owner->posts_seen > 0; }, 2000);
        owner->seen_during_dialog = owner->posts_seen;
        EndDialog(IDOK);
        return 0;
      }
    } d(t, this);
    d.owner = this;
    d.DoModal();
    return true;
  }
  intptr_t OnMessage(int m, intptr_t, intptr_t) override {
    if (m == 2071) ++posts_seen;
    return 0;
  }
};

TEST(Dialog, PostsReachAWindowWhoseHandlerRunsAModalDialog) {
  Owner owner;
  ASSERT_TRUE(owner.Create(nullptr, Rect(0, 0, 200, 100), 0, "owner", ws::kOverlapped | ws::kVisible));
  owner.SendCommand(32800);
  EXPECT_EQ(owner.seen_during_dialog, 1);
}

}  // namespace
}  // namespace wyl
