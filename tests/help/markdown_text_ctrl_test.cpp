// The markdown viewer, the help window and the "?" button, offscreen: every
// stock topic in the help window against its golden rendering, scrolling by
// wheel and keys, mouse selection and copying, the fallback page, placement.
#include <gtest/gtest.h>

#include <filesystem>

#include "help/help_topic.h"
#include "help/windows/help_window.h"
#include "help/windows/markdown_text_ctrl.h"
#include "platform/gui/application.h"
#include "platform/gui/clipboard.h"
#include "platform/gui/metrics.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/support/golden.h"
#include "tests/support/test_data.h"

namespace wyl::help {
namespace {

namespace fs = std::filesystem;

fs::path StockHelp() { return test::FixtureDir().parent_path().parent_path() / "content" / "help"; }

void Pump(int ms = 30) { Application::PumpFor(ms); }

class Top : public Window {
 public:
  explicit Top(Size s) {
    Create(nullptr, Rect(30, 30, 30 + s.cx, 30 + s.cy), 0, "top", ws::kPopup);
    SetBackgroundColor(RGB(37, 37, 38));
  }
};

const char* kSample =
    "# Brush angles\n\nStrokes follow the **direction field** of the photo; a *soft* start and "
    "`AngleJitter` change it.\n\n## Settings\n\n- First item that is long enough to wrap onto a second line "
    "of the view\n- Second item\n1. Numbered\n\n> A quoted tip.\n\n---\n\n| Name | Value | Effect |\n"
    "|:--|:-:|--:|\n| Jitter | 0.25 | more random |\n| Follow | 1 | along edges |\n\n```\nangle = base + jitter\n```\n"
    "### Small heading\nLast line.";

struct ViewFixture : ::testing::Test {
  Top top{{420, 300}};
  CMarkdownTextCtrl view;
  void SetUp() override {
    ASSERT_TRUE(view.Create(&top, Rect(0, 0, 420, 300), 1442));
    view.SetTextColor(RGB(212, 212, 212));
    view.SetBkColor(RGB(37, 37, 38));
    view.SetFontSize(15);
    ASSERT_TRUE(guitest::ShowAndWait(top));
    Pump();
  }
};

TEST_F(ViewFixture, SampleRendersAsItsGolden) {
  view.SetText(kSample);
  Pump();
  EXPECT_TRUE(view.IsScrollBarShown());
  EXPECT_TRUE(test::WindowMatchesGolden(top, "help_markdown_sample"));
}

TEST_F(ViewFixture, WheelAndKeysScrollWithinTheContent) {
  view.SetText(kSample);
  Pump();
  const int content = view.GetContentHeight();
  ASSERT_GT(content, 300);
  guitest::Wheel(view, Point(100, 100), -60);  // half a notch: kept for later
  EXPECT_EQ(view.GetScrollPosition(), 0);
  guitest::Wheel(view, Point(100, 100), -60);
  const int after_notch = view.GetScrollPosition();
  EXPECT_GT(after_notch, 0);
  guitest::KeyClick(view, vk::kEnd);
  EXPECT_EQ(view.GetScrollPosition(), content - 300);
  guitest::KeyClick(view, vk::kNext);
  EXPECT_EQ(view.GetScrollPosition(), content - 300);  // clamped
  guitest::KeyClick(view, vk::kHome);
  EXPECT_EQ(view.GetScrollPosition(), 0);
  guitest::KeyClick(view, vk::kDown);
  EXPECT_GT(view.GetScrollPosition(), 0);
  guitest::KeyClick(view, vk::kEnd);
  Pump();
  EXPECT_TRUE(test::WindowMatchesGolden(top, "help_markdown_scrolled"));
}

TEST_F(ViewFixture, ShortContentHidesTheBarAndIgnoresScrolling) {
  view.SetText("# Short\n\nOne line.");
  Pump();
  EXPECT_FALSE(view.IsScrollBarShown());
  guitest::Wheel(view, Point(50, 50), -360);
  EXPECT_EQ(view.GetScrollPosition(), 0);
  EXPECT_FALSE(view.HandleNavigationKey(vk::kNext));
}

TEST_F(ViewFixture, DragSelectsAndCopiesWrappedTextAsOneLine) {
  view.SetText("alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron pi rho sigma");
  Pump();
  ASSERT_GE(view.GetLines().size(), 2u);
  guitest::MousePress(view, Point(2, 12));
  guitest::MouseMove(view, Point(400, 60), MK_LBUTTON);
  guitest::MouseRelease(view, Point(400, 60));
  ASSERT_TRUE(view.HasSelection());
  EXPECT_EQ(view.GetSelectedText(),
            "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron pi rho sigma");
  Clipboard::SetText("before");
  guitest::KeyClick(view, 'C', MK_CONTROL);
  EXPECT_EQ(Clipboard::GetText(),
            "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron pi rho sigma");
}

TEST_F(ViewFixture, DoubleClickSelectsAWordAndTableRowsWhole) {
  view.SetText("first second third\n\n| A | B |\n|---|---|\n| one | two |");
  Pump();
  guitest::MouseDoubleClick(view, Point(60, 18));
  EXPECT_EQ(view.GetSelectedText(), "second");
  view.SelectAll();
  EXPECT_EQ(view.GetSelectedText(), "first second third\r\n\r\nA\tB\r\none\ttwo");
}

TEST_F(ViewFixture, ResizeClearsTheSelectionAndRewraps) {
  view.SetText(kSample);
  Pump();
  const size_t lines = view.GetLines().size();
  view.SelectAll();
  ASSERT_TRUE(view.HasSelection());
  view.MoveWindow(Rect(0, 0, 260, 300));
  Pump();
  EXPECT_FALSE(view.HasSelection());
  EXPECT_GT(view.GetLines().size(), lines);
}

TEST_F(ViewFixture, DraggingBelowTheTextScrollsUntilTheEnd) {
  view.SetText(kSample);
  Pump();
  guitest::MousePress(view, Point(30, 40));
  guitest::MouseMove(view, Point(30, 340), MK_LBUTTON);  // below the client area
  const int limit = view.GetContentHeight() - 300;
  ASSERT_TRUE(Application::PumpingWait([&] { return view.GetScrollPosition() == limit; }, 5000, PumpMode::All));
  guitest::MouseRelease(view, Point(30, 340));
  EXPECT_TRUE(view.HasSelection());
}

TEST_F(ViewFixture, ContextMenuSelectsAll) {
  view.SetText("one two\n\nthree");
  Pump();
  guitest::ChooseFromNextPopup(CMarkdownTextCtrl::kCmdSelectAll);
  guitest::MouseClick(view, Point(40, 40), MouseButton::Right);
  Pump();
  EXPECT_EQ(view.GetSelectedText(), "one two\r\n\r\nthree");
}

TEST_F(ViewFixture, FontSizesOutsideTheRangeAreIgnored) {
  for (int bad : {7, 73}) {
    view.SetFontSize(bad);
    EXPECT_EQ(view.GetFontSize(), 15);
  }
  view.SetFontSize(8);
  EXPECT_EQ(view.GetFontSize(), 8);
  view.SetFontSize(72);
  EXPECT_EQ(view.GetFontSize(), 72);
}

class HelpWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { SetHelpFolderForTests(StockHelp()); }
  void TearDown() override {
    DestroyHelpWindow();
    SetHelpFolderForTests({});
  }
};

// Every stock topic in the help window, each against its own golden.
TEST_F(HelpWindowTest, EveryStockTopicShows) {
  std::vector<std::string> topics;
  for (const auto& e : fs::directory_iterator(StockHelp()))
    if (e.path().extension() == ".md") topics.push_back(e.path().stem().string());
  std::sort(topics.begin(), topics.end());
  ASSERT_FALSE(topics.empty());
  const Rect anchor(40, 40, 40 + 560, 40 + 420);
  for (const std::string& t : topics) {
    SCOPED_TRACE(t);
    CHelpWindow* w = ShowHelpTopic(t, nullptr, &anchor);
    ASSERT_NE(w, nullptr);
    Pump(20);
    EXPECT_EQ(w->GetWindowText(), "Wylvora Help - " + t);
    EXPECT_EQ(w->View().GetText().find("is not available"), std::string::npos);
    EXPECT_GT(w->View().GetContentHeight(), 0);
    EXPECT_TRUE(test::WindowMatchesGolden(*w, "help_topic_" + t));
  }
}

TEST_F(HelpWindowTest, MissingTopicShowsTheFallbackAndTheWindowIsReused) {
  CHelpWindow* a = ShowHelpTopic("pellix");
  SetHelpFolderForTests("/opt/wylvora/share/Help");  // the same path on every machine
  CHelpWindow* b = ShowHelpTopic("no_such_topic");
  EXPECT_EQ(a, b);
  Pump();
  EXPECT_EQ(b->GetWindowText(), "Wylvora Help - no_such_topic");
  EXPECT_EQ(b->View().GetText().rfind("# Help topic \"no_such_topic\" is not available", 0), 0u);
  EXPECT_TRUE(test::WindowMatchesGolden(*b, "help_topic_missing"));
}

TEST_F(HelpWindowTest, EscapeClosesAndTheNextRequestMakesANewWindow) {
  CHelpWindow* w = ShowHelpTopic("pellix");
  ASSERT_TRUE(guitest::ShowAndWait(*w));
  guitest::KeyClick(w->View(), vk::kEscape);
  Pump();
  EXPECT_EQ(GetHelpWindow(), nullptr);
  CHelpWindow* again = ShowHelpTopic("sweep");
  EXPECT_NE(again, nullptr);
  EXPECT_EQ(GetHelpWindow(), again);
}

TEST_F(HelpWindowTest, PlacementBesideTheSourceOrOverTheAnchor) {
  const Rect work = Metrics::WorkArea();
  // Over an anchor, never smaller than the minimum.
  const Rect anchor(work.left + 50, work.top + 60, work.left + 150, work.top + 100);
  CHelpWindow* w = ShowHelpTopic("pellix", nullptr, &anchor);
  Pump();
  EXPECT_EQ(w->GetWindowRect().left, work.left + 50);
  EXPECT_EQ(w->GetWindowRect().Width(), CHelpWindow::kMinWidth);
  EXPECT_EQ(w->GetWindowRect().Height(), CHelpWindow::kMinHeight);
  // Beside the source, as tall as it.
  Top src({250, 300});
  src.MoveWindow(Rect(work.left + 20, work.top + 20, work.left + 270, work.top + 320));
  w = ShowHelpTopic("pellix", &src);
  Pump();
  EXPECT_EQ(w->GetWindowRect().left, work.left + 270 + 8);
  EXPECT_EQ(w->GetWindowRect().Height(), 300);
  // Near the right edge: on the left side of the source.
  src.MoveWindow(Rect(work.right - 260, work.top + 20, work.right - 10, work.top + 320));
  w = ShowHelpTopic("pellix", &src);
  Pump();
  EXPECT_EQ(w->GetWindowRect().right, work.right - 260 - 8);
}

TEST_F(HelpWindowTest, HelpButtonShowsItsTopicOverItsAnchor) {
  Top dlg({300, 200});
  Window anchor;
  ASSERT_TRUE(anchor.Create(&dlg, Rect(10, 40, 290, 190), 1500));
  CHelpButton button;
  ASSERT_TRUE(button.Create(&dlg, Rect(260, 8, 284, 32), 1501));
  button.m_sTopic = "sweep";
  button.m_nAnchorID = 1500;
  ASSERT_TRUE(guitest::ShowAndWait(dlg));
  Pump();
  EXPECT_EQ(button.GetClientRect().Width(), 18);
  guitest::MouseMove(button, Point(9, 9));
  Pump();
  EXPECT_TRUE(button.IsHovered());
  EXPECT_TRUE(test::WindowMatchesGolden(button, "help_button_hover"));
  guitest::MouseClick(button, Point(9, 9));
  Pump();
  CHelpWindow* w = GetHelpWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetTopic(), "sweep");
  EXPECT_EQ(w->GetWindowRect().top, anchor.GetWindowRect().top);
  // Without a topic a click does nothing.
  DestroyHelpWindow();
  button.m_sTopic.clear();
  guitest::MouseClick(button, Point(9, 9));
  Pump();
  EXPECT_EQ(GetHelpWindow(), nullptr);
}

}  // namespace
}  // namespace wyl::help
