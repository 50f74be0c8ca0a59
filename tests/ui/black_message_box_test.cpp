// The dark message box: heading and body, the button sets with their labels
// and answers, Enter and Escape, the modal run through the program's hook.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/gui/message_box.h"
#include "tests/support/golden.h"
#include "tests/ui/ui_test_host.h"
#include "ui/black_button.h"
#include "ui/black_message_box.h"
#include "ui/black_static.h"

using namespace wyl;
using namespace wyl::ui;

TEST(BlackMessageBox, SplitsAtTheFirstNewlineOnly) {
  struct {
    const char* text;
    const char* heading;
    const char* body;
  } cases[] = {
      {"Cannot save\nThe disk is full.", "Cannot save", "The disk is full."},
      {"One\nTwo\nThree", "One", "Two\nThree"},
      {"\nLeading line", "Caption", "\nLeading line"},
      {"No newline", "Caption", "No newline"},
      {"Nothing to do yet\r\nNeed input image", "Nothing to do yet", "Need input image"},
      {"Two\r\nlines\r\nthree", "Two", "lines\r\nthree"},
      {"\r\nOnly a break", "Caption", "\r\nOnly a break"},
  };
  for (auto& c : cases) {
    std::string h, b;
    CBlackMessageBox::SplitText(c.text, "Caption", &h, &b);
    EXPECT_EQ(h, c.heading) << c.text;
    EXPECT_EQ(b, c.body) << c.text;
  }
}

namespace {

struct Shown {
  int id;
  std::string text;
  int x;
  int scheme;
};

// The visible buttons of a box from left to right.
std::vector<Shown> VisibleButtons(CBlackMessageBox& box) {
  std::vector<Shown> v;
  for (Window* w : box.GetBlackControls()) {
    auto* b = dynamic_cast<CBlackButton*>(w);
    if (b && b->IsWindowVisible())
      v.push_back({b->GetDlgCtrlID(), b->GetWindowText(), b->GetRectInParent().left, b->m_nScheme});
  }
  std::sort(v.begin(), v.end(), [](const Shown& a, const Shown& b) { return a.x < b.x; });
  return v;
}

}  // namespace

TEST(BlackMessageBox, ButtonSetsAnswersAndKeys) {
  struct Case {
    unsigned type;
    std::vector<std::pair<int, std::string>> buttons;  // left to right
    int escape;  // 0: Escape answers nothing
  } cases[] = {
      {MB_OK, {{IDOK, "OK"}}, IDOK},
      {MB_OKCANCEL, {{IDCANCEL, "&Cancel"}, {IDOK, "&Ok"}}, IDCANCEL},
      {MB_ABORTRETRYIGNORE, {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}}, 0},
      {MB_YESNOCANCEL, {{IDCANCEL, "&Cancel"}, {IDNO, "&No"}, {IDYES, "&Yes"}}, IDCANCEL},
      {MB_YESNO, {{IDNO, "&No"}, {IDYES, "&Yes"}}, 0},
      {MB_RETRYCANCEL, {{IDCANCEL, "&Cancel"}, {IDRETRY, "&Retry"}}, IDCANCEL},
      {6, {{IDOK, "OK"}}, IDOK},
      {15, {{IDOK, "OK"}}, IDOK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    CBlackMessageBox box(nullptr, "Heading\nBody", "Title", c.type | CBlackMessageBox::kSilent);
    ASSERT_TRUE(box.CreateModeless(nullptr, true));
    ASSERT_TRUE(guitest::ShowAndWait(box));
    const auto shown = VisibleButtons(box);
    ASSERT_EQ(shown.size(), c.buttons.size());
    for (size_t i = 0; i < shown.size(); ++i) {
      EXPECT_EQ(shown[i].id, c.buttons[i].first);
      EXPECT_EQ(shown[i].text, c.buttons[i].second);
    }
    // The middle button keeps the red scheme, the left one the default.
    for (auto& s : shown) {
      if (shown.size() >= 2 && &s == &shown[shown.size() - 2]) {
        EXPECT_EQ(s.scheme, 1);
      }
      if (shown.size() == 3 && &s == &shown[0]) {
        EXPECT_EQ(s.scheme, 0);
      }
    }
    // Each button answers its own id.
    for (auto& s : shown) {
      box.SendCommand(s.id, BN_CLICKED, box.GetControl(s.id));
      EXPECT_EQ(box.GetResult(), s.id);
      box.ShowWindow(true);
    }
    // Enter answers the right-hand button; Escape only what the box offers.
    box.SetFocus();
    guitest::KeyClick(box, vk::kReturn);
    EXPECT_EQ(box.GetResult(), c.buttons.back().first);
    box.ShowWindow(true);
    box.SendCommand(-5, BN_CLICKED, nullptr);  // a marker result
    guitest::KeyClick(box, vk::kEscape);
    EXPECT_EQ(box.GetResult(), c.escape ? c.escape : -5);
    EXPECT_EQ(box.GetEscapeAnswer(), c.escape);
    box.DestroyWindow();
  }
}

TEST(BlackMessageBox, ShowsHeadingAndBody) {
  CBlackMessageBox box(nullptr, "Out of Memory\nThe painting needs more memory than is free.", "", MB_YESNOCANCEL | CBlackMessageBox::kSilent);
  ASSERT_TRUE(box.CreateModeless(nullptr, true));
  ASSERT_TRUE(guitest::ShowAndWait(box));
  EXPECT_EQ(box.GetControlText(CBlackMessageBox::kHeadingId), "Out of Memory");
  EXPECT_EQ(box.GetControlText(CBlackMessageBox::kBodyId), "The painting needs more memory than is free.");
  EXPECT_EQ(box.GetWindowText(), "wylvora");
  box.SetFocus();
  uitest::Pump(20);
  EXPECT_TRUE(test::WindowMatchesGolden(box, "black_message_box"));
  box.DestroyWindow();
}

// A body longer than the template's place grows the box, so that all of it
// shows above the buttons; a short one keeps the template's size.
TEST(BlackMessageBox, ALongBodyMakesTheBoxTaller) {
  const std::string path = "/home/painter/Pictures/Holidays 2026/The long walk along the coast/";
  const std::string longBody = "The painting can't be saved to " + path + "dawn over the harbour_WYL_Classic_Oil.png" +
                               ": the folder does not exist: " + path +
                               ". Choose another folder, or make this one and save again.";
  int shortHeight = 0;
  for (const std::string& body : {std::string("The disk is full."), longBody}) {
    SCOPED_TRACE(body);
    CBlackMessageBox box(nullptr, "Cannot save\n" + body, "", MB_OKCANCEL | CBlackMessageBox::kSilent);
    ASSERT_TRUE(box.CreateModeless(nullptr, true));
    ASSERT_TRUE(guitest::ShowAndWait(box));
    uitest::Pump(20);
    auto* text = dynamic_cast<CBlackStatic*>(box.GetControl(CBlackMessageBox::kBodyId));
    ASSERT_NE(text, nullptr);
    const Rect place = text->GetRectInParent();
    const int needed = text->TextHeight(body);
    EXPECT_GE(place.Height(), needed);
    // The body lies beside the buttons in their band; its text ends above them.
    for (const Shown& b : VisibleButtons(box)) {
      Window* w = box.GetControl(b.id);
      ASSERT_NE(w, nullptr);
      EXPECT_GE(w->GetRectInParent().top, place.top + needed) << b.text;
      EXPECT_LE(w->GetRectInParent().bottom, box.GetClientRect().bottom) << b.text;
    }
    if (body == longBody) {
      EXPECT_GT(box.GetWindowRect().Height(), shortHeight);
      EXPECT_TRUE(test::WindowMatchesGolden(box, "black_message_box_long"));
    } else {
      shortHeight = box.GetWindowRect().Height();
    }
    box.DestroyWindow();
  }
}

namespace {
// Presses a key in whatever dialog is active once the timer fires (the modal
// loop serves timers).
class KeyLater : public Window {
 public:
  int key = vk::kReturn;
  Window* target = nullptr;

 protected:
  void OnTimer(int id) override {
    KillTimer(id);
    if (Window* f = Window::GetFocus()) guitest::KeyClick(*f->GetTopLevel(), key);
  }
};
}  // namespace

TEST(BlackMessageBox, IsWhatTheProgramsMessageBoxesShow) {
  InstallDarkMessageBox("wylvora");
  KeyLater later;
  later.Create(nullptr, Rect(0, 0, 10, 10), 0, {}, ws::kPopup);
  later.key = vk::kReturn;
  later.SetTimer(1, 150);
  EXPECT_EQ(MessageBox(nullptr, "Replace\nThe file exists. Replace it?", "", MB_YESNO | CBlackMessageBox::kSilent), IDYES);
  later.key = vk::kEscape;
  later.SetTimer(1, 150);
  EXPECT_EQ(MessageBox(nullptr, "Stop\nStop the painting?", "", MB_OKCANCEL | CBlackMessageBox::kSilent), IDCANCEL);
  SetMessageBoxHook({});
}

TEST(BlackMessageBox, ABoxWithoutOwnerBelongsToTheActiveWindow) {
  InstallDarkMessageBox("wylvora");
  uitest::Host top({200, 120});
  ASSERT_TRUE(guitest::ShowAndWait(top));
  top.SetFocus();
  ASSERT_TRUE(uitest::PumpUntil([&] { return Window::GetActiveWindow() == &top; }, 2000));
  Window* parent = nullptr;
  guitest::DriveNextModalDialog([&](Dialog& d) {
    parent = d.GetParent();
    d.EndDialog(IDOK);
  });
  EXPECT_EQ(MessageBox(nullptr, "Saved\nThe painting was saved.", "", MB_OK | CBlackMessageBox::kSilent), IDOK);
  EXPECT_EQ(parent, &top);
  SetMessageBoxHook({});
}
