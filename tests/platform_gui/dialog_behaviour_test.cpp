// Dialog behaviour a user relies on: the owner's focus after a modal dialog,
// hidden template entries, which button Enter presses, data exchange of a
// slider that an edit drives, and modifier keys of the pointer driver.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/dialog.h"
#include "platform/gui/testing/gui_test.h"

namespace wyl {
namespace {

constexpr int kIdFirst = 1201, kIdSecond = 1202, kIdHidden = 1203, kIdCheck = 1204, kIdRadio = 1205,
              kIdSlider = 1206, kIdList = 1207, kIdNotes = 1208, kIdApply = 1209, kIdLevel = 1210,
              kIdLook = 1211, kIdToggle = 1212;

// A push button of the toolkit that a kit paints as a check box.
class CheckLookButton : public Button {
 public:
  bool IsPushButton() const override { return false; }
};

// A dialog that runs `step` inside its modal loop and records the commands
// that end or press something.
class StepDialog : public Dialog {
 public:
  StepDialog(DialogTemplate t, Window* parent) : Dialog(std::move(t), parent) {}
  std::function<void(StepDialog&)> step;
  std::vector<int> pressed;

 protected:
  bool OnInitDialog() override {
    Dialog::OnInitDialog();
    if (step) Post(kStep);
    return true;
  }
  intptr_t OnMessage(int m, intptr_t, intptr_t) override {
    if (m == kStep) step(*this);
    return 0;
  }
  bool OnCommand(int id, int code, Window* sender) override {
    if (code == BN_CLICKED) pressed.push_back(id);
    if (code == BN_CLICKED && id == kIdApply) {
      EndDialog(kIdApply);
      return true;
    }
    return Dialog::OnCommand(id, code, sender);
  }

 private:
  static constexpr int kStep = 2071;
  std::unique_ptr<Window> CreateControl(const ControlTemplate& t) override {
    if (t.id == kIdLook) return std::make_unique<CheckLookButton>();
    return Dialog::CreateControl(t);
  }
};

DialogTemplate ButtonsTemplate(bool ok_is_default) {
  DialogTemplate t;
  t.caption = "Buttons";
  t.size = Size(200, 130);
  t.controls = {
      {ControlKind::Edit, kIdFirst, Rect(7, 7, 190, 19), "", ws::kClientEdge | ws::kTabStop},
      {ControlKind::CheckBox, kIdCheck, Rect(7, 22, 100, 32), "Check", ws::kTabStop},
      {ControlKind::RadioButton, kIdRadio, Rect(105, 22, 190, 32), "Radio", ws::kGroup | ws::kTabStop},
      {ControlKind::Slider, kIdSlider, Rect(7, 36, 190, 50), "", ws::kTabStop},
      {ControlKind::ListBox, kIdList, Rect(7, 54, 90, 80), "", ws::kTabStop},
      {ControlKind::Edit, kIdNotes, Rect(95, 54, 190, 80), "",
       ws::kClientEdge | ws::kMultiLine | ws::kWantReturn | ws::kTabStop},
      {ControlKind::PushButton, kIdLook, Rect(7, 84, 90, 96), "Look", ws::kTabStop},
      {ControlKind::CheckBox, kIdToggle, Rect(95, 84, 190, 96), "Toggle", ws::kPushLike | ws::kTabStop},
      {ControlKind::PushButton, kIdApply, Rect(7, 110, 60, 124), "Apply",
       ws::kTabStop | (ok_is_default ? 0u : ws::kDefaultButton)},
      {ControlKind::PushButton, IDOK, Rect(90, 110, 140, 124), "OK",
       ws::kTabStop | (ok_is_default ? ws::kDefaultButton : 0u)},
      {ControlKind::PushButton, IDCANCEL, Rect(145, 110, 195, 124), "Cancel", ws::kTabStop},
  };
  return t;
}

TEST(DialogEnter, PressesTheDefaultButtonUnlessAPushButtonHasTheFocus) {
  struct Case {
    bool ok_is_default;
    int focus;
    int code;  // what DoModal returns; 0: the dialog stays open
  };
  const Case cases[] = {
      {true, kIdFirst, IDOK},         {true, kIdCheck, IDOK},      {true, kIdRadio, IDOK},
      {true, kIdSlider, IDOK},        {true, kIdList, IDOK},       {false, kIdFirst, kIdApply},
      {false, kIdCheck, kIdApply},    {false, kIdList, kIdApply},  {true, IDCANCEL, IDCANCEL},
      {false, IDOK, IDOK},            {true, kIdApply, kIdApply},  {true, kIdNotes, 0},
      {true, kIdLook, IDOK},          {false, kIdLook, kIdApply},  {true, kIdToggle, IDOK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ok default " << c.ok_is_default << " focus " << c.focus);
    StepDialog d(ButtonsTemplate(c.ok_is_default), nullptr);
    bool still_open = false;
    d.step = [&](StepDialog& self) {
      Window* target = self.GetControl(c.focus);
      ASSERT_NE(target, nullptr);
      target->SetFocus();
      Application::ProcessEvents();
      ASSERT_TRUE(target->HasFocus() || Window::GetFocus() == target);
      guitest::KeyClick(*target, vk::kReturn);
      Application::ProcessEvents();
      if (self.pressed.empty()) {
        still_open = true;
        self.EndDialog(0);
      }
    };
    EXPECT_EQ(d.DoModal(), c.code);
    EXPECT_EQ(still_open, c.code == 0);
    if (c.code != 0) {
      EXPECT_EQ(d.pressed, std::vector<int>{c.code});
    }
  }
}

TEST(DialogEnter, AMultiLineEditKeepsEnter) {
  StepDialog d(ButtonsTemplate(true), nullptr);
  std::string text;
  d.step = [&](StepDialog& self) {
    Window* notes = self.GetControl(kIdNotes);
    notes->SetFocus();
    guitest::TypeText(*notes, "a");
    guitest::KeyClick(*notes, vk::kReturn);
    guitest::TypeText(*notes, "b");
    text = notes->GetWindowText();
    if (self.pressed.empty()) self.EndDialog(0);
  };
  EXPECT_EQ(d.DoModal(), 0);
  EXPECT_EQ(text, "a\nb");
}

TEST(DialogModal, TheOwnersFocusComesBackWhenTheDialogCloses) {
  Window owner;
  ASSERT_TRUE(owner.Create(nullptr, Rect(0, 0, 300, 200), 0, "owner", ws::kOverlapped | ws::kVisible));
  Edit first, second;
  ASSERT_TRUE(first.Create(&owner, Rect(10, 10, 200, 34), kIdFirst, "", ws::kVisible | ws::kTabStop));
  ASSERT_TRUE(second.Create(&owner, Rect(10, 50, 200, 74), kIdSecond, "", ws::kVisible | ws::kTabStop));
  ASSERT_TRUE(guitest::ShowAndWait(owner));
  second.SetFocus();
  Application::ProcessEvents();
  ASSERT_EQ(Window::GetFocus(), &second);

  StepDialog d(ButtonsTemplate(true), &owner);
  bool owner_disabled = false;
  d.step = [&](StepDialog& self) {
    owner_disabled = !owner.IsWindowEnabled();
    self.EndDialog(IDCANCEL);
  };
  EXPECT_EQ(d.DoModal(), IDCANCEL);
  Application::ProcessEvents();
  EXPECT_TRUE(owner_disabled);
  EXPECT_TRUE(owner.IsWindowEnabled());
  EXPECT_EQ(Window::GetFocus(), &second);
}

TEST(DialogTemplateStyle, AHiddenEntryStaysHiddenUntilShown) {
  DialogTemplate t = ButtonsTemplate(true);
  t.controls.push_back({ControlKind::StaticText, kIdHidden, Rect(7, 84, 190, 94), "Later", ws::kHidden});
  t.controls.push_back({ControlKind::Edit, kIdSecond, Rect(7, 96, 190, 106), "", ws::kHidden | ws::kTabStop});
  bool hidden_while_open = false, second_hidden = false, shown_later = false;
  StepDialog d(t, nullptr);
  d.step = [&](StepDialog& self) {
    hidden_while_open = !self.GetControl(kIdHidden)->IsWindowVisible();
    second_hidden = !self.GetControl(kIdSecond)->IsWindowVisible();
    self.GetControl(kIdHidden)->ShowWindow(true);
    shown_later = self.GetControl(kIdHidden)->IsWindowVisible();
    self.EndDialog(IDOK);
  };
  EXPECT_EQ(d.DoModal(), IDOK);
  EXPECT_TRUE(hidden_while_open);
  EXPECT_TRUE(second_hidden);
  EXPECT_TRUE(shown_later);

  // Modeless too, and the window shown after creation.
  StepDialog m(t, nullptr);
  ASSERT_TRUE(m.CreateModeless(nullptr, true));
  ASSERT_TRUE(guitest::ShowAndWait(m));
  EXPECT_FALSE(m.GetControl(kIdHidden)->IsWindowVisible());
  EXPECT_TRUE(m.GetControl(kIdFirst)->IsWindowVisible());
}

// An edit that drives a slider: every change of its text moves the slider to
// the number it holds, as a dialog's value field does.
class LevelDialog : public Dialog {
 public:
  LevelDialog() : Dialog(Template()) {}
  int level = 40;
  std::string label = "Level";

  static DialogTemplate Template() {
    DialogTemplate t;
    t.caption = "Level";
    t.size = Size(160, 60);
    t.controls = {
        {ControlKind::Slider, kIdSlider, Rect(7, 7, 150, 21), ""},
        {ControlKind::Edit, kIdLevel, Rect(7, 25, 60, 37), "", ws::kClientEdge},
    };
    return t;
  }

 protected:
  bool OnInitDialog() override {
    BindSlider(kIdSlider, &level, 0, 100);
    BindText(kIdLevel, &label);
    return Dialog::OnInitDialog();
  }
  bool OnCommand(int id, int code, Window* sender) override {
    if (id == kIdLevel && code == EN_CHANGE) {
      if (auto* s = Control<Slider>(kIdSlider))
        s->SetPos(std::atoi(GetControl(kIdLevel)->GetWindowText().c_str()));
      return true;
    }
    return Dialog::OnCommand(id, code, sender);
  }
};

TEST(DialogExchange, ASliderThatAnEditDrivesShowsItsBoundValue) {
  LevelDialog d;
  ASSERT_TRUE(d.CreateModeless(nullptr, false));
  auto* slider = d.Control<Slider>(kIdSlider);
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->GetPos(), 40);
  d.level = 75;
  d.UpdateData(false);
  EXPECT_EQ(slider->GetPos(), 75);
  EXPECT_EQ(d.GetControl(kIdLevel)->GetWindowText(), "Level");
  // And back: the members read what the controls show.
  ASSERT_TRUE(d.UpdateData(true));
  EXPECT_EQ(d.level, 75);
}

// Records the keys of every pointer move.
class MoveProbe : public Window {
 public:
  std::vector<unsigned> keys;

 protected:
  void OnMouseMove(unsigned k, Point) override { keys.push_back(k); }
};

TEST(GuiTestDriver, MouseMoveCarriesTheModifierKeys) {
  MoveProbe w;
  ASSERT_TRUE(w.Create(nullptr, Rect(0, 0, 200, 150), 0, "probe", ws::kOverlapped | ws::kVisible));
  ASSERT_TRUE(guitest::ShowAndWait(w));
  const unsigned cases[] = {0u, MK_SHIFT, MK_CONTROL, MK_SHIFT | MK_CONTROL};
  int x = 20;
  for (unsigned k : cases) {
    SCOPED_TRACE(k);
    w.keys.clear();
    guitest::MouseMove(w, Point(x, 40), k);
    x += 15;
    ASSERT_FALSE(w.keys.empty());
    EXPECT_EQ(w.keys.back() & (MK_SHIFT | MK_CONTROL), k);
  }
}

}  // namespace
}  // namespace wyl
