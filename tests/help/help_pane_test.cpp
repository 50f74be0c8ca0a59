// The quick-help pane: which file a page name shows (home page, overlay
// copy, ".hdhtm" twin, fallback, names leaving the folder), what each link
// form does, and the pane offscreen: links switch pages and ask for the
// program's commands; the keyboard never closes it; its rendering is
// compared with a golden image.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "help/help_pane_page.h"
#include "help/help_topic.h"
#include "help/windows/help_pane_dlg.h"
#include "platform/gui/application.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/support/golden.h"
#include "tests/support/test_data.h"

namespace wyl::help {
namespace {

namespace fs = std::filesystem;

class HelpPane : public ::testing::Test {
 protected:
  void SetUp() override {
    program = test::ScratchDir("help_pane_program");
    user = test::ScratchDir("help_pane_user");
    fs::create_directories(program / "help");
    Write(program / "help" / "index_full.htm", "<h1>Wylvora Help</h1><p>Start with a photo.</p><a href=\"paint.htm\">Painter</a>");
    Write(program / "help" / "paint.htm", "<h1>Painter</h1><p>Choose a preset and press Start.</p>");
    Write(program / "help" / "canvas.htm", "<p>canvas plain</p>");
    Write(program / "help" / "canvas.hdhtm", "<p>canvas hd</p>");
    Write(user / "lights.htm", "<p>lights of the user</p>");
    Write(program / "help" / "lights.htm", "<p>lights stock</p>");
  }
  static void Write(const fs::path& p, const std::string& body) { std::ofstream(p) << "<html><body>" << body << "</body></html>"; }
  std::function<std::string(const std::string&)> Overlay() const {
    return [this](const std::string& name) {
      std::error_code ec;
      return fs::exists(user / name, ec) ? (user / name).string() : std::string();
    };
  }
  fs::path program, user;
};

TEST_F(HelpPane, PageNamesResolveToTheirFiles) {
  const struct {
    const char* page;
    fs::path expected;
  } cases[] = {
      {"index.htm", program / "help" / "index_full.htm"},
      {"paint.htm", program / "help" / "paint.htm"},
      {"canvas.htm", program / "help" / "canvas.hdhtm"},
      {"lights.htm", user / "lights.htm"},
      {"missing.htm", program / "help" / "index_full.htm"},
      {"../../secret.htm", program / "help" / "index_full.htm"},
      {"Manual", program / "help" / "index_full.htm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    EXPECT_EQ(ResolveHelpPanePage(c.page, program / "help", Overlay()), c.expected);
  }
}

TEST(HelpPaneLinks, EachFormHasItsAction) {
  const struct {
    const char* link;
    HelpPaneLink action;
  } cases[] = {{"http://a", HelpPaneLink::kExternal}, {"HTTPS://A", HelpPaneLink::kExternal},
               {"mailto:x@y", HelpPaneLink::kExternal}, {"command:32807", HelpPaneLink::kCommand},
               {"manual", HelpPaneLink::kManual},       {"Manual", HelpPaneLink::kPage},
               {"browser", HelpPaneLink::kBrowser},     {"save", HelpPaneLink::kSave},
               {"Continuous", HelpPaneLink::kContinuous}, {"print", HelpPaneLink::kIgnore},
               {"create", HelpPaneLink::kIgnore},       {"paint.htm", HelpPaneLink::kPage}};
  for (const auto& c : cases) {
    const std::string link = c.link;
    EXPECT_EQ(ClassifyHelpPaneLink(&link), c.action) << c.link;
  }
  EXPECT_EQ(ClassifyHelpPaneLink(nullptr), HelpPaneLink::kNone);
}

TEST_F(HelpPane, LinksSwitchPagesAndAskForCommands) {
  Window host;
  ASSERT_TRUE(host.Create(nullptr, Rect(0, 0, 240, 320), 0, "host", ws::kPopup));
  CHelpPaneDlg pane;
  pane.SetHelpFolder(program / "help");
  pane.m_fnInOverlay = Overlay();
  std::vector<int> commands;
  int nonStop = 0;
  pane.m_fnCommand = [&](int c) { commands.push_back(c); };
  pane.m_fnPaintNonStop = [&] { ++nonStop; };
  ASSERT_TRUE(pane.CreateModeless(&host, true));
  pane.MoveWindow(Rect(0, 0, 240, 320));
  ASSERT_TRUE(guitest::ShowAndWait(host));
  EXPECT_EQ(pane.Page().GetPagePath(), program / "help" / "index_full.htm");
  // The pane sets the page's margins once, when it makes the page window.
  EXPECT_EQ(pane.Page().GetSideMargin(), 11);
  EXPECT_EQ(pane.Page().GetTopMargin(), 10);
  pane.Page().ClickLink("paint.htm");
  EXPECT_EQ(pane.Page().GetPagePath(), program / "help" / "paint.htm");
  pane.ShowPage("lights.htm");
  EXPECT_EQ(pane.Page().GetPagePath(), user / "lights.htm");
  for (const char* l : {"manual", "browser", "save", "Continuous", "print", "command:1"}) pane.Page().ClickLink(l);
  EXPECT_EQ(commands, (std::vector<int>{32807, 32820, 57604}));
  EXPECT_EQ(nonStop, 1);
  EXPECT_EQ(pane.Page().GetPagePath(), user / "lights.htm");
  pane.Page().ClickLink("Manual");
  EXPECT_EQ(pane.Page().GetPagePath(), program / "help" / "index_full.htm");
  // Escape and Enter leave the pane open.
  pane.SetFocus();
  guitest::KeyClick(pane, vk::kEscape);
  guitest::KeyClick(pane, vk::kReturn);
  Application::PumpFor(30);
  EXPECT_TRUE(pane.IsWindowVisible());
  EXPECT_TRUE(test::WindowMatchesGolden(pane, "help_pane"));
}

TEST_F(HelpPane, ItsScrollBarAndTheWheelScrollThePage) {
  std::string body;
  for (int i = 0; i < 120; ++i) body += "<p>Step " + std::to_string(i) + " of the long page.</p>";
  Write(program / "help" / "long.htm", body);
  Window host;
  ASSERT_TRUE(host.Create(nullptr, Rect(0, 0, 240, 320), 0, "host", ws::kPopup));
  CHelpPaneDlg pane;
  pane.SetHelpFolder(program / "help");
  pane.m_fnInOverlay = Overlay();
  ASSERT_TRUE(pane.CreateModeless(&host, true));
  pane.MoveWindow(Rect(0, 0, 240, 320));
  ASSERT_TRUE(guitest::ShowAndWait(host));
  // The home page fits: no bar.
  EXPECT_FALSE(pane.ScrollBar().IsCreated() && pane.ScrollBar().IsWindowVisible());
  pane.ShowPage("long.htm");
  Application::PumpFor(20);
  ui::CBlackScrollBar& bar = pane.ScrollBar();
  ASSERT_TRUE(bar.IsCreated());
  EXPECT_TRUE(bar.IsWindowVisible());
  EXPECT_EQ(bar.GetRectInParent(), Rect(240 - 11, 1, 239, 319));
  const HtmlView::ScrollInfo info = pane.Page().GetVScrollInfo();
  EXPECT_EQ(bar.GetScrollMax(), info.max);
  EXPECT_EQ(bar.GetPage(), info.page);
  EXPECT_EQ(bar.GetScrollPos(), 0);

  // Wheel: a notch down scrolls three lines, two half notches as much, and a
  // turn outside the page scrolls nothing.
  const Point inside = pane.ClientToScreen(Point(60, 100));
  EXPECT_EQ(pane.HandleMouseWheel(0, -120, inside), 1);
  const int three_lines = pane.Page().GetVScrollInfo().pos;
  EXPECT_GT(three_lines, 0);
  EXPECT_EQ(bar.GetScrollPos(), three_lines);
  EXPECT_EQ(pane.HandleMouseWheel(0, -60, inside), 1);
  EXPECT_EQ(pane.Page().GetVScrollInfo().pos, three_lines);
  EXPECT_EQ(pane.HandleMouseWheel(0, -60, inside), 1);
  EXPECT_EQ(pane.Page().GetVScrollInfo().pos, 2 * three_lines);
  EXPECT_EQ(pane.HandleMouseWheel(0, 120, inside), 1);
  EXPECT_EQ(pane.Page().GetVScrollInfo().pos, three_lines);
  EXPECT_EQ(pane.HandleMouseWheel(0, -120, pane.ClientToScreen(Point(400, 100))), 0);
  EXPECT_EQ(pane.Page().GetVScrollInfo().pos, three_lines);

  // The bar: the thumb moves the page to its position, the other codes
  // scroll it and bring the bar along.
  pane.SendScroll(Orientation::Vertical, SB_THUMBTRACK, 200, &bar);
  EXPECT_EQ(pane.Page().GetVScrollInfo().pos, 200);
  pane.SendScroll(Orientation::Vertical, SB_PAGEDOWN, 0, &bar);
  EXPECT_EQ(pane.Page().GetVScrollInfo().pos, 200 + info.page);
  EXPECT_EQ(bar.GetScrollPos(), 200 + info.page);
  pane.SendScroll(Orientation::Vertical, SB_TOP, 0, &bar);
  EXPECT_EQ(bar.GetScrollPos(), 0);
  // A click on the bar's lower arrow scrolls a line.
  guitest::MouseClick(bar, Point(bar.GetClientRect().Width() / 2, bar.GetClientRect().Height() - 4));
  Application::PumpFor(20);
  EXPECT_GT(pane.Page().GetVScrollInfo().pos, 0);
  EXPECT_EQ(bar.GetScrollPos(), pane.Page().GetVScrollInfo().pos);
  EXPECT_TRUE(test::WindowMatchesGolden(pane, "help_pane_scrolled"));

  // A short page hides the bar; a pane made too small for it shows the bar
  // again along its new right edge, and growing it back hides it.
  pane.ShowPage("paint.htm");
  Application::PumpFor(20);
  EXPECT_FALSE(bar.IsWindowVisible());
  pane.MoveWindow(Rect(0, 0, 120, 40));
  ASSERT_TRUE(Application::PumpingWait([&] { return bar.IsWindowVisible(); }, 2000, PumpMode::All));
  EXPECT_EQ(bar.GetRectInParent(), Rect(120 - 11, 1, 119, 39));
  pane.MoveWindow(Rect(0, 0, 240, 320));
  ASSERT_TRUE(Application::PumpingWait([&] { return !bar.IsWindowVisible(); }, 2000, PumpMode::All));
}


// The installed home page, as the pane opens on it: the contents list in the
// dark page colours, the list's links in the link colour.
TEST(HelpPaneStock, OpensOnTheInstalledHomePage) {
  const fs::path home = GetHelpFolder() / "index_full.htm";
  ASSERT_TRUE(fs::exists(home)) << "the stock content is built with the program";
  Window host;
  ASSERT_TRUE(host.Create(nullptr, Rect(0, 0, 260, 360), 0, "host", ws::kPopup));
  CHelpPaneDlg pane;
  pane.m_fnInOverlay = [](const std::string&) { return std::string(); };
  ASSERT_TRUE(pane.CreateModeless(&host, true));
  pane.MoveWindow(Rect(0, 0, 260, 360));
  ASSERT_TRUE(guitest::ShowAndWait(host));
  Application::PumpFor(30);
  EXPECT_EQ(pane.Page().GetPagePath(), home);
  EXPECT_TRUE(test::WindowMatchesGolden(pane, "help_pane_home"));
}

}  // namespace
}  // namespace wyl::help
