// The panel's in-place editors on their own: the numeric edit's corrections,
// Escape and Enter, multi-line editing, and the drop-down list's keys and
// reports, each driven offscreen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/windows/inplace_editors.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/support/golden.h"

namespace wyl::engine {
namespace {

struct Report {
  int message;
  intptr_t w;
  std::string text;
  intptr_t index;
};

class Opener : public Window {
 public:
  std::vector<Report> reports;
  int closed = 0;
  Edit other;  // somewhere for the focus to go

 protected:
  intptr_t OnMessage(int message, intptr_t w, intptr_t l) override {
    if (message == CInplaceEdit::kCommitMessage || message == CInplaceEdit::kChangeMessage)
      reports.push_back({message, w, reinterpret_cast<const char*>(l), 0});
    else if (message == CInPlaceComboBox::kListMessage)
      reports.push_back({message, w, {}, l});
    else if (message == CInplaceEdit::kClosedMessage)
      ++closed;
    return Window::OnMessage(message, w, l);
  }
};

struct EditorFixture : ::testing::Test {
  Opener host;
  void SetUp() override {
    ASSERT_TRUE(host.Create(nullptr, Rect(0, 0, 300, 300), 0, "host", ws::kOverlapped));
    ASSERT_TRUE(host.other.Create(&host, Rect(10, 250, 200, 270), 7, {}, ws::kChild | ws::kVisible));
    ASSERT_TRUE(guitest::ShowAndWait(host));
  }
  int Count(int message) const {
    int n = 0;
    for (const Report& r : host.reports) n += r.message == message;
    return n;
  }
  bool WaitClosed() {
    return Application::PumpingWait([&] { return host.closed > 0; }, 2000);
  }
};

TEST_F(EditorFixture, NumericTextIsCorrectedInPlace) {
  struct Case {
    const char* typed;
    int maximum;
    const char* shown;
  } cases[] = {{"x", 255, "0"}, {"", 255, "0"}, {"300", 255, "255"}, {"300", 0, "300"}, {"-4", 0, "0"}, {"042", 0, "0"}};
  for (const Case& c : cases) {
    CInplaceEdit edit;
    edit.m_nMaximum = c.maximum;
    ASSERT_TRUE(edit.Open(Rect(10, 10, 100, 30), &host, "12"));
    host.reports.clear();
    edit.GetEdit()->SetWindowText(c.typed);
    EXPECT_EQ(edit.GetEdit()->GetWindowText(), c.shown) << c.typed;
    ASSERT_EQ(Count(CInplaceEdit::kChangeMessage), 1) << c.typed;  // the corrected text, once
    EXPECT_EQ(host.reports.back().text, c.shown);
    int a = -1, b = -1;
    if (std::string(c.typed) != c.shown) {
      edit.GetEdit()->GetSel(&a, &b);
      EXPECT_EQ(b - a, int(std::string(c.shown).size())) << c.typed;  // all of it selected
    }
    edit.Cancel();
  }
}

TEST_F(EditorFixture, EscapeCancelsAndFocusLossOrEnterCommits) {
  {
    CInplaceEdit edit;
    edit.m_bNumeric = 0;
    edit.m_nOwnerId = 4;
    ASSERT_TRUE(edit.Open(Rect(10, 10, 100, 30), &host, "name"));
    EXPECT_EQ(edit.GetOpeningText(), "name");
    edit.GetEdit()->SetWindowText("changed");
    guitest::KeyClick(*edit.GetEdit(), vk::kEscape);
    ASSERT_TRUE(WaitClosed());
    EXPECT_EQ(Count(CInplaceEdit::kCommitMessage), 0);
  }
  host.closed = 0;
  host.reports.clear();
  {
    CInplaceEdit edit;
    edit.m_bNumeric = 0;
    edit.m_nOwnerId = 4;
    ASSERT_TRUE(edit.Open(Rect(10, 10, 100, 30), &host, "name"));
    edit.GetEdit()->SetWindowText("elsewhere");
    host.other.SetFocus();
    ASSERT_TRUE(WaitClosed());
    ASSERT_EQ(Count(CInplaceEdit::kCommitMessage), 1);
    EXPECT_EQ(host.reports.back().text, "elsewhere");
    EXPECT_EQ(host.reports.back().w, 4);
  }
  host.closed = 0;
  host.reports.clear();
  {
    CInplaceEdit edit;
    edit.m_bNumeric = 0;
    ASSERT_TRUE(edit.Open(Rect(10, 10, 100, 30), &host, "enter"));
    guitest::KeyClick(*edit.GetEdit(), vk::kReturn);
    ASSERT_TRUE(WaitClosed());
    EXPECT_EQ(Count(CInplaceEdit::kCommitMessage), 1);
  }
}

TEST_F(EditorFixture, EnterInAMultiLineEditBreaksTheLine) {
  CInplaceEdit edit;
  edit.m_bNumeric = 0;
  ASSERT_TRUE(edit.OpenMultiLine(Rect(10, 10, 200, 80), &host, "first"));
  EXPECT_TRUE(edit.IsMultiLine());
  edit.GetEdit()->SetSel(5, 5);
  guitest::KeyClick(*edit.GetEdit(), vk::kReturn);
  guitest::TypeText(*edit.GetEdit(), "second");
  Application::PumpFor(50);
  EXPECT_FALSE(edit.IsClosed());
  EXPECT_EQ(edit.GetEdit()->GetWindowText(), "first\nsecond");
  EXPECT_EQ(Count(CInplaceEdit::kCommitMessage), 0);
}

TEST_F(EditorFixture, TheListStepsByKeysAndReportsItsChoice) {
  const std::vector<std::string> items = {"One", "Two", "Three", "Four", "Five"};
  {
    CInPlaceComboBox list;
    ASSERT_TRUE(list.Open(&host, Rect(10, 10, 150, 30), items, 7));
    EXPECT_EQ(list.GetCurSel(), -1);
    EXPECT_EQ(list.GetLongestItem(), "Three");
    ASSERT_NE(list.GetList(), nullptr);
    guitest::KeyClick(*list.GetList(), vk::kReturn);
    ASSERT_TRUE(WaitClosed());
    ASSERT_EQ(Count(CInPlaceComboBox::kListMessage), 1);
    EXPECT_EQ(host.reports.back().index, -1);
  }
  host.closed = 0;
  host.reports.clear();
  {
    CInPlaceComboBox list;
    ASSERT_TRUE(list.Open(&host, Rect(10, 10, 150, 30), items, 1));
    guitest::KeyClick(*list.GetList(), vk::kDown);
    guitest::KeyClick(*list.GetList(), vk::kDown);
    EXPECT_EQ(list.GetCurSel(), 3);
    EXPECT_TRUE(wyl::test::MatchesGolden(list.GetList()->Render(), "engine_inplace_list"));
    EXPECT_TRUE(wyl::test::WindowMatchesGolden(list, "engine_inplace_list_face"));
    guitest::KeyClick(*list.GetList(), vk::kEnd);
    EXPECT_EQ(list.GetCurSel(), 4);
    guitest::KeyClick(*list.GetList(), vk::kEscape);
    ASSERT_TRUE(WaitClosed());
    EXPECT_EQ(Count(CInPlaceComboBox::kListMessage), 0);
  }
  host.closed = 0;
  host.reports.clear();
  {
    CInPlaceComboBox list;
    ASSERT_TRUE(list.Open(&host, Rect(10, 10, 150, 30), items, 0));
    guitest::KeyClick(*list.GetList(), vk::kDown);
    guitest::MousePress(*list.GetList(), Point(-40, 120));  // a press elsewhere reaches the holding list
    ASSERT_TRUE(WaitClosed());
    ASSERT_EQ(Count(CInPlaceComboBox::kListMessage), 1);
    EXPECT_EQ(host.reports.back().index, 1);
  }
}

}  // namespace
}  // namespace wyl::engine
