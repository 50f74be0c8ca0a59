// The guide, help and web commands: the update check's messages and the
// download page it opens, and the on-screen guide switch.
#include "help/windows/help_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "help/web_addresses.h"
#include "platform/core/process.h"
#include "platform/core/profile.h"
#include "platform/gui/application.h"
#include "platform/gui/message_box.h"
#include "tests/platform/local_http_server.h"
#include "tests/support/test_data.h"

namespace wyl::help {
namespace {

namespace fs = std::filesystem;

class HelpCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test::ScratchDir("help_commands");
    // A settings store of this test's own (the suite's tests run side by side).
    Profile::SetProfileRootForTests(dir_ / "config");
    // The opener records what it is asked to open.
    opener_ = dir_ / "opener.sh";
    std::ofstream(opener_) << "#!/bin/sh\necho \"$1\" >> '" << (dir_ / "opened.txt").string() << "'\n";
    fs::permissions(opener_, fs::perms::owner_all);
    SetShellOpenProgramForTests(opener_);
    previous_ = SetMessageBoxHook([this](Window*, const std::string& text, const std::string& caption, unsigned) {
      shown_.push_back(caption + "|" + text);
      return IDOK;
    });
  }
  void TearDown() override {
    SetMessageBoxHook(previous_);
    SetShellOpenProgramForTests({});
  }
  std::string Opened() {
    for (int i = 0; i < 200 && !fs::exists(dir_ / "opened.txt"); ++i) Application::PumpFor(10);
    std::ifstream f(dir_ / "opened.txt");
    std::string line;
    std::getline(f, line);
    return line;
  }
  fs::path dir_, opener_;
  MessageBoxHook previous_;
  std::vector<std::string> shown_;
};

TEST_F(HelpCommandsTest, UpdateCheckShowsItsMessageAndOpensTheDownloadPage) {
  test::LocalHttpServer server([](const std::string& path) {
    if (path == "/newer") return test::TextReply("9.0.1\nhttps://example.org/get\n");
    if (path == "/same") return test::TextReply("9.0.0\n");
    test::HttpReply r;
    r.silent = true;
    return r;
  });
  UpdateCheckSettings s;
  s.default_download_page = "https://example.org/default";
  s.timeout_ms = 400;
  s.version_text_url = server.Url("/same");
  EXPECT_EQ(HelpCommands::RunUpdateCheck(nullptr, s).status, UpdateStatus::kUpToDate);
  s.version_text_url = server.Url("/silent");
  EXPECT_EQ(HelpCommands::RunUpdateCheck(nullptr, s).status, UpdateStatus::kCouldNotCheck);
  EXPECT_FALSE(fs::exists(dir_ / "opened.txt"));
  s.version_text_url = server.Url("/newer");
  EXPECT_EQ(HelpCommands::RunUpdateCheck(nullptr, s).status, UpdateStatus::kNewer);
  EXPECT_EQ(Opened(), "https://example.org/get");
  ASSERT_EQ(shown_.size(), 3u);
  EXPECT_EQ(shown_[0], "Check for Update|You have the latest version (v9.0.0).");
  EXPECT_EQ(shown_[1],
            "Check for Update|Could not reach the update server.\nPlease check your internet connection and try again.");
  EXPECT_EQ(shown_[2].rfind("Check for Update|A new version is available!\n\nYou have:\tv9.0.0\nLatest:\t\tv9.0.1", 0),
            0u);
}

TEST_F(HelpCommandsTest, OnScreenGuideTwiceReturnsTheSetting) {
  const bool first = HelpCommands::IsOnScreenGuideShown();
  bool seen = first;
  HelpCommands::SetGuideChangedHook([&](bool shown) { seen = shown; });
  EXPECT_TRUE(HelpCommands::OnCommand(helpcmd::kOnScreenGuide, nullptr));
  EXPECT_EQ(HelpCommands::IsOnScreenGuideShown(), !first);
  EXPECT_EQ(seen, !first);
  CommandUi ui(helpcmd::kOnScreenGuide);
  EXPECT_TRUE(HelpCommands::OnUpdate(ui));
  HelpCommands::OnCommand(helpcmd::kOnScreenGuide, nullptr);
  EXPECT_EQ(HelpCommands::IsOnScreenGuideShown(), first);
  EXPECT_EQ(Profile::App().GetProfileInt("Guide", "Onscreen", 0) != 0, first);
  HelpCommands::SetGuideChangedHook({});
}

TEST_F(HelpCommandsTest, WebCommandsOpenTheirSetting) {
  Profile::App().WriteProfileString("Web", "PluginsPage", "https://example.org/plugins");
  EXPECT_TRUE(HelpCommands::OnCommand(helpcmd::kPluginsPage, nullptr));
  EXPECT_EQ(Opened(), "https://example.org/plugins");
  Profile::App().WriteProfileString("Web", "PluginsPage", "file:///etc/passwd");  // not a web address: default
  EXPECT_EQ(WebAddresses::Load(Profile::App()).plugins_page, WebAddresses{}.plugins_page);
  EXPECT_FALSE(HelpCommands::Handles(12345));
}

}  // namespace
}  // namespace wyl::help
