// The program's start-up services: where messages of the settings-key wrapper
// and the engine's host services go, and the template type's registration
// in a private XDG data folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/program_start.h"
#include "effects_bridge/sa_reg_key.h"
#include "platform/core/files_util.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

TEST(ProgramStart, ARefusedSettingsKeyReachesTheMessageSink) {
  const fs::path root = test::ScratchDir("program_start_hooks");
  setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
  std::vector<std::string> seen;
  InstallProgramHooks([&](const std::string& t) { seen.push_back(t); });
  {
    CSARegKey key;
    EXPECT_EQ(key.CreateKey(RegRoot::kLocalMachine, "Software\\Elsewhere"), kRegAccessDenied);
  }
  RemoveProgramHooks();
  {
    CSARegKey key;
    key.CreateKey(RegRoot::kLocalMachine, "Software\\Elsewhere");  // no route: dropped
  }
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].rfind("Error opening writable key in the system Registry:\nHKEY_LOCAL_MACHINE\\Software\\Elsewhere\n", 0),
            0u)
      << seen[0];
}

TEST(ProgramStart, EngineQuestionsWithoutAWindowAreAnsweredSafely) {
  std::vector<std::string> seen;
  const EngineHostServices s = MakeConsoleHostServices([&](const std::string& t) { seen.push_back(t); });
  struct Case {
    unsigned type;
    int answer;
  };
  // OK box, Yes/No question, Yes/No with an icon flag above the kind bits.
  for (const Case c : {Case{0, 1}, Case{4, 7}, Case{0x34, 7}}) EXPECT_EQ(s.messageBox("Title\nBody", c.type), c.answer);
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(s.request(12, 3), 0);
  std::string chosen = "untouched";
  EXPECT_FALSE(s.saveFile("Save", "PNG|*.png||", "a.png", &chosen));
  EXPECT_EQ(chosen, "untouched");
}

TEST(ProgramStart, RegistersTemplateArchivesInTheUsersDataFolder) {
  const fs::path root = test::ScratchDir("program_start_types");
  setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
  setenv("XDG_DATA_DIRS", (root / "system").c_str(), 1);
  setenv("XDG_CONFIG_DIRS", (root / "etc").c_str(), 1);
  std::string error;
  ASSERT_EQ(RegisterProgramFileTypes(&error), 0) << error;
  std::string xml, desktop;
  ASSERT_TRUE(ReadWholeFile(root / "data" / "mime" / "packages" / "wylvora.xml", &xml));
  ASSERT_TRUE(ReadWholeFile(root / "data" / "applications" / "wylvora.desktop", &desktop));
  EXPECT_NE(xml.find("<mime-type type=\"application/x-wyl-document\">\n    <comment>WYL Template</comment>\n"
                     "    <glob pattern=\"*.wpk\"/>"),
            std::string::npos)
      << xml;
  EXPECT_NE(desktop.find("MimeType=application/x-wyl-document;\n"), std::string::npos) << desktop;
}

}  // namespace
}  // namespace wyl
