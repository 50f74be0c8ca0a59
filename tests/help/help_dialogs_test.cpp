// The dialogs of help offscreen: the guide and its links, the news dialog
// against a local server (newer, up to date, no answer, not HTTP, a failed
// response, a hostile page), the canvas size settings, the HTML page window's
// links and the online guide with its offline copies.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "help/help_topic.h"
#include "help/windows/canvas_settings_dlg.h"
#include "help/windows/check_updates_dlg.h"
#include "help/windows/guide_dlg.h"
#include "help/windows/online_guide.h"
#include "help/windows/wyl_qhtm_wnd.h"
#include "platform/core/known_folders.h"
#include "platform/core/process.h"
#include "platform/core/profile.h"
#include "platform/gui/application.h"
#include "platform/gui/controls.h"
#include "platform/gui/testing/gui_test.h"
#include "tests/platform/local_http_server.h"
#include "tests/support/golden.h"
#include "tests/support/test_data.h"

namespace wyl::help {
namespace {

namespace fs = std::filesystem;

fs::path StockHelp() { return test::FixtureDir().parent_path().parent_path() / "content" / "help"; }
bool PumpUntil(const std::function<bool()>& done, int ms = 8000) {
  return Application::PumpingWait(done, ms, PumpMode::All);
}
std::string ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

class HelpDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    SetHelpFolderForTests(StockHelp());
    SetShellOpenProgramForTests("/bin/true");
  }
  void TearDown() override {
    SetHelpFolderForTests({});
    SetShellOpenProgramForTests({});
  }
};

TEST_F(HelpDialogs, GuideLinksSwitchTheSettingAndShowPages) {
  // A settings store of this test's own (the suite's tests run side by side).
  Profile::SetProfileRootForTests(test::ScratchDir("guide_profile"));
  CGuideDlg dlg;
  dlg.SetPage("guide_new.htm");
  dlg.m_sCheckCaption = "-";
  bool checked = false;
  std::vector<bool> told;  // what the program hears of the guide switch
  GuideHooks hooks;
  hooks.on_screen_guide = [&](bool shown) { told.push_back(shown); };
  SetGuideHooks(hooks);
  guitest::DriveNextModalDialog([&](Dialog&) {
    EXPECT_FALSE(dlg.GetControl(CGuideDlg::kCheckId)->IsWindowVisible());
    EXPECT_EQ(dlg.PageWindow().GetPagePath().filename(), "guide_new.htm");
    EXPECT_TRUE(test::WindowMatchesGolden(dlg, "help_guide_new"));
    dlg.PageWindow().ClickLink("guide_on");
    EXPECT_EQ(Profile::App().GetProfileInt("Guide", "Onscreen", -1), 1);
    dlg.PageWindow().ClickLink("guide_off");
    EXPECT_EQ(Profile::App().GetProfileInt("Guide", "Onscreen", -1), 0);
    EXPECT_EQ(dlg.PageWindow().GetPagePath().filename(), "guide_helo_off.htm");
    dlg.PageWindow().ClickLink("command:42");
    EXPECT_EQ(dlg.m_nCommand, 42);
    dlg.PageWindow().ClickLink("../../outside.htm");  // never leaves the help folder
    EXPECT_EQ(dlg.PageWindow().GetPagePath().filename(), "guide_helo_off.htm");
    dlg.PageWindow().ClickLink("StartPainting");  // closes 200 ms later
    checked = true;
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(checked);
  EXPECT_EQ(dlg.m_sResult, "startpainting");
  EXPECT_EQ(dlg.m_nCommand, 42);
  EXPECT_EQ(told, (std::vector<bool>{true, false}));
  SetGuideHooks({});
}

TEST_F(HelpDialogs, GuideCheckCaptionReplacesTheText) {
  CGuideDlg dlg;
  dlg.SetPage("guide_error.htm");
  dlg.m_sCheckCaption = "Never again";
  guitest::DriveNextModalDialog([&](Dialog& d) {
    EXPECT_EQ(dlg.GetControlText(CGuideDlg::kCheckId), "Never again");
    d.EndDialog(IDOK);
  });
  dlg.DoModal();
}

test::HttpReply NewsScript(const std::string& path) {
  const std::string page =
      "<html><body><h2>News</h2><p>Installed: #VERSIONNUM#, offered: #VS%s#VE</p>"
      "#MS1S#<p>A newer version is out.</p>#MS1E##MS2S#<p>You have the latest version.</p>#MS2E#"
      "<script>alert(1)</script><img src=\"file:///dev/zero\"><a href=\"javascript:x()\">x</a>"
      "<a href=\"https://example.org/\">site</a></body></html>";
  auto with = [&](const char* v) {
    std::string p = page;
    p.replace(p.find("%s"), 2, v);
    return test::TextReply(p);
  };
  if (path == "/same") return with("6.00");
  if (path == "/newer") return with("6.10");
  if (path == "/missing") return test::TextReply("gone", 404);
  if (path == "/garbage") {
    test::HttpReply r;
    r.raw = "no http here\r\n\r\n";
    return r;
  }
  test::HttpReply r;
  r.silent = true;
  return r;
}

struct NewsCase {
  const char* path;
  const char* status;
  bool retry_shown;
  const char* page_has;  // in the shown page's text
};

TEST_F(HelpDialogs, NewsDialogAgainstTheLocalServer) {
  test::LocalHttpServer server(NewsScript);
  const NewsCase cases[] = {
      {"/same", "HTTP Response Received", false, "You have the latest version."},
      {"/newer", "HTTP Response Received", false, "A newer version is out."},
      {"/missing", "Response Failed!", false, ""},
      {"/garbage", "Error, cannot connect to server", true, ""},
      {"/silent", "Error, cannot connect to server", true, ""},
  };
  for (const NewsCase& c : cases) {
    SCOPED_TRACE(c.path);
    CCheckUpdatesDlg dlg;
    dlg.m_sUrl = server.Url(c.path);
    dlg.m_nTimeoutMs = 600;
    ASSERT_TRUE(dlg.CreateModeless(nullptr));
    ASSERT_TRUE(PumpUntil([&] {
      const std::string s = dlg.GetStatusText();
      return s != "Static" && s != "Connecting..." && s != "Receiving...";
    }));
    EXPECT_EQ(dlg.GetStatusText(), c.status);
    EXPECT_EQ(dlg.GetControl(CCheckUpdatesDlg::kRetryId)->IsWindowVisible(), c.retry_shown);
    if (*c.page_has) {
      const std::string text = dlg.PageWindow().GetPlainText();
      EXPECT_NE(text.find(c.page_has), std::string::npos) << text;
      const std::string stored = ReadAll(dlg.m_sNewsPath);
      EXPECT_EQ(stored.find("script"), std::string::npos);
      EXPECT_EQ(stored.find("file:"), std::string::npos);
      EXPECT_EQ(stored.find("javascript"), std::string::npos);
      EXPECT_NE(stored.find("<a href=\"https://example.org/\">"), std::string::npos);
      EXPECT_NE(stored.find("<strong>"), std::string::npos);
      if (std::string(c.path) == "/same") {
        EXPECT_TRUE(test::WindowMatchesGolden(dlg, "help_news_up_to_date"));
      }
    } else if (c.retry_shown) {
      EXPECT_EQ(dlg.PageWindow().GetPagePath().filename(), "loadingerr.htm");
      if (std::string(c.path) == "/silent") {
        EXPECT_TRUE(test::WindowMatchesGolden(dlg, "help_news_error"));
      }
    }
    dlg.EndDialog(IDOK);
  }
}

struct RecordingCanvasDlg : CCanvasSettingsDlg {
  std::string error;
  void OnDataError(int id, const std::string& message) override { error = message; }
};

TEST_F(HelpDialogs, CanvasSettingsKeepsIntegersOnly) {
  RecordingCanvasDlg dlg;
  dlg.m_nWidth = 1200;
  dlg.m_nHeight = 800;
  guitest::DriveNextModalDialog([&](Dialog& d) {
    EXPECT_EQ(dlg.GetControlText(CCanvasSettingsDlg::kWidthId), "1200");
    EXPECT_EQ(dlg.PageWindow().GetPagePath().filename(), "size.htm");
    EXPECT_TRUE(test::WindowMatchesGolden(dlg, "help_canvas_settings"));
    dlg.PageWindow().ClickLink("https://example.org/");  // links open nothing
    dlg.SetControlText(CCanvasSettingsDlg::kWidthId, "wide");
    d.SendCommand(IDOK, BN_CLICKED);
    EXPECT_FALSE(dlg.error.empty());  // still open
    dlg.SetControlText(CCanvasSettingsDlg::kWidthId, "1024");
    d.SendCommand(IDOK, BN_CLICKED);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_nWidth, 1024);
  EXPECT_EQ(dlg.m_nHeight, 800);
}

class LinkHost : public Window {
 public:
  int scrolled = 0;
  std::vector<std::string> links;
  int answer = 0;
  CWylQhtmWnd page;

 protected:
  intptr_t OnMessage(int message, intptr_t w, intptr_t l) override {
    if (message == CWylQhtmWnd::kMsgScrolled) ++scrolled;
    return Window::OnMessage(message, w, l);
  }
  bool OnNotify(int id, int code, Window* sender) override {
    if (id == 102 && code == CWylQhtmWnd::kNotifyLink) {
      links.push_back(page.GetClickedLink() ? *page.GetClickedLink() : "<null>");
      page.SetLinkResult(answer);
      return true;
    }
    return false;
  }
};

TEST_F(HelpDialogs, PageWindowReportsLinksAndDrawsItsFrame) {
  LinkHost host;
  ASSERT_TRUE(host.Create(nullptr, Rect(20, 20, 340, 260), 0, "host", ws::kPopup));
  ASSERT_TRUE(host.page.Create(&host, Rect(10, 10, 310, 230), 102, "<body>Missing Help file</body>",
                               ws::kChild | ws::kVisible | ws::kBorder));
  ASSERT_TRUE(guitest::ShowAndWait(host));
  EXPECT_NE(host.page.GetPlainText().find("Missing Help file"), std::string::npos);
  EXPECT_FALSE(host.page.LoadPage(StockHelp() / "no_such_page.htm"));
  ASSERT_TRUE(host.page.LoadPage(StockHelp() / "index.htm"));
  host.answer = 1;
  host.page.ClickLink("https://example.org/");
  host.answer = 0;
  host.page.ClickLink("paint.htm");
  EXPECT_EQ(host.links, (std::vector<std::string>{"https://example.org/", "paint.htm"}));
  Application::PumpFor(30);
  EXPECT_TRUE(test::WindowMatchesGolden(host, "help_page_window"));
  // Scrolling by key or wheel tells the parent once each.
  ASSERT_FALSE(host.page.GetChildren().empty());
  Window& inner = *host.page.GetChildren().front();
  guitest::KeyClick(inner, vk::kDown);
  Application::PumpFor(30);
  EXPECT_EQ(host.scrolled, 1);
  guitest::Wheel(inner, Point(50, 50), -120);
  Application::PumpFor(30);
  EXPECT_EQ(host.scrolled, 2);
  // Margins: the page keeps its text; a hostile size is held in bounds.
  host.page.Send(CWylQhtmWnd::kMsgMargins, 11, 10);
  EXPECT_EQ(host.page.GetSideMargin(), 11);
  EXPECT_EQ(host.page.GetTopMargin(), 10);
  EXPECT_NE(host.page.GetPlainText().find("Wylvora"), std::string::npos);
  host.page.Send(CWylQhtmWnd::kMsgMargins, -5, 1 << 20);
  EXPECT_EQ(host.page.GetSideMargin(), 0);
  EXPECT_EQ(host.page.GetTopMargin(), 64);
}

TEST_F(HelpDialogs, PageWindowScrollsWithScrollCodesAndThePositionMessage) {
  const auto page = test::ScratchDir("help_page_scroll") / "long.htm";
  {
    std::ofstream f(page);
    for (int i = 0; i < 120; ++i) f << "<p>Paragraph " << i << "</p>";
  }
  LinkHost host;
  ASSERT_TRUE(host.Create(nullptr, Rect(20, 20, 340, 260), 0, "host", ws::kPopup));
  ASSERT_TRUE(host.page.Create(&host, Rect(10, 10, 310, 230), 102, "", ws::kChild | ws::kVisible | ws::kBorder));
  ASSERT_TRUE(guitest::ShowAndWait(host));
  ASSERT_TRUE(host.page.LoadPage(page));
  Application::ProcessEvents();
  const HtmlView::ScrollInfo start = host.page.GetVScrollInfo();
  ASSERT_GT(start.page, 0);
  ASSERT_LT(start.page, start.max);
  EXPECT_EQ(start.pos, 0);
  host.page.SendScroll(Orientation::Vertical, SB_LINEDOWN, 0, nullptr);
  const int line = host.page.GetVScrollInfo().pos;
  EXPECT_GT(line, 0);
  host.page.SendScroll(Orientation::Vertical, SB_PAGEDOWN, 0, nullptr);
  EXPECT_EQ(host.page.GetVScrollInfo().pos, line + start.page);
  host.page.SendScroll(Orientation::Vertical, SB_LINEUP, 0, nullptr);
  EXPECT_EQ(host.page.GetVScrollInfo().pos, start.page);
  host.page.SendScroll(Orientation::Vertical, SB_BOTTOM, 0, nullptr);
  EXPECT_EQ(host.page.GetVScrollInfo().pos, start.max - start.page + 1);
  host.page.Send(CWylQhtmWnd::kMsgScrollTo, 150);
  EXPECT_EQ(host.page.GetVScrollInfo().pos, 150);
  host.page.Send(CWylQhtmWnd::kMsgScrollTo, -40);  // held in the range
  EXPECT_EQ(host.page.GetVScrollInfo().pos, 0);
  Application::PumpFor(30);
  // One notice a scroll code; the position message is the parent's own.
  EXPECT_EQ(host.scrolled, 4);
}

TEST_F(HelpDialogs, InlineBrowserFallsBackToTheOfflineCopy) {
  std::string gone_url;
  {
    test::LocalHttpServer gone([](const std::string&) { return test::TextReply(""); });
    gone_url = "http://127.0.0.1:" + std::to_string(gone.Port()) + "/wyl/guide/index.htm";
  }
  Window view;
  ASSERT_TRUE(view.Create(nullptr, Rect(0, 0, 640, 400), 0, "view", ws::kPopup));
  Window canvas;
  ASSERT_TRUE(canvas.Create(&view, Rect(0, 0, 640, 400), 59648));
  CInlineBrowser b;
  b.m_sAddress = gone_url;
  b.m_nTimeoutMs = 500;
  bool closed = false;
  b.m_onClose = [&] { closed = true; };
  ASSERT_TRUE(b.CreateOver(&canvas));
  ASSERT_TRUE(guitest::ShowAndWait(view));
  ASSERT_TRUE(PumpUntil([&] { return !b.Browser().GetCurrentFile().empty(); }));
  EXPECT_FALSE(b.IsOnline());
  EXPECT_EQ(b.Browser().GetCurrentFile(), StockHelp() / "guide" / "index.htm");
  ASSERT_TRUE(PumpUntil([&] { return b.Browser().IsWindowVisible(); }));
  EXPECT_TRUE(test::WindowMatchesGolden(b, "help_inline_browser_offline"));
  b.MoveWindow(Rect(0, 0, 640, 80));
  Application::PumpFor(20);
  EXPECT_EQ(b.Browser().GetWindowRect().Height(), 70);
  guitest::ClickControl(b, IDCANCEL);
  EXPECT_TRUE(closed);
  b.CloseBrowser();
}

TEST_F(HelpDialogs, InlineBrowserShowsTheOnlinePageAsText) {
  test::LocalHttpServer server([](const std::string&) {
    return test::TextReply("<html><body><h1>Online guide</h1><script>bad()</script><p>Hello</p></body></html>");
  });
  Window view;
  ASSERT_TRUE(view.Create(nullptr, Rect(0, 0, 640, 400), 0, "view", ws::kPopup));
  Window canvas;
  ASSERT_TRUE(canvas.Create(&view, Rect(0, 0, 640, 400), 59648));
  CInlineBrowser b;
  b.m_sAddress = server.Url("/wyl/guide/index.htm");
  ASSERT_TRUE(b.CreateOver(&canvas));
  ASSERT_TRUE(PumpUntil([&] { return !b.Browser().GetCurrentFile().empty(); }));
  EXPECT_TRUE(b.IsOnline());
  const std::string text = b.Browser().GetPlainText();
  EXPECT_NE(text.find("Online guide"), std::string::npos);
  EXPECT_EQ(text.find("bad()"), std::string::npos);
  b.CloseBrowser();
}

TEST_F(HelpDialogs, HtmlGuideWritesAnErrorPageWithoutACopy) {
  std::string gone_url;
  {
    test::LocalHttpServer gone([](const std::string&) { return test::TextReply(""); });
    gone_url = "http://127.0.0.1:" + std::to_string(gone.Port()) + "/wyl/nowhere/none.htm";
  }
  CHtmlGuide g;
  g.m_sAddress = gone_url;
  g.m_bShowCheckBox = 0;
  g.m_nTimeoutMs = 500;
  ASSERT_TRUE(g.CreateModeless(nullptr));
  ASSERT_TRUE(PumpUntil([&] { return !g.Browser().GetCurrentFile().empty(); }));
  EXPECT_FALSE(g.GetDlgItem(CHtmlGuide::kCheckId)->IsWindowVisible());
  EXPECT_EQ(g.Browser().GetCurrentFile().filename(), "error.html");
  EXPECT_NE(g.Browser().GetPlainText().find("No internet connection and no offline copy exist:"), std::string::npos);
  g.EndDialog(IDOK);
}

}  // namespace
}  // namespace wyl::help
