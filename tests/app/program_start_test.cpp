// The program's start-up services: where messages of the settings-key wrapper
// and the engine's host services go, the template type's registration in a
// private XDG data folder, and the program's temporary folder from start to
// end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/program_start.h"
#include "effects_bridge/sa_reg_key.h"
#include "platform/core/files_util.h"
#include "platform/core/process.h"
#include "platform/core/profile.h"
#include "tests/document/run_fixture.h"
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

// The folder names "WYL_<n>" under `base`.
std::vector<std::string> TempFolders(const fs::path& base) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(base))
    if (e.path().filename().string().rfind("WYL_", 0) == 0) names.push_back(e.path().filename().string());
  return names;
}

TEST(ProgramStart, TheProgramClearsStaleTempFoldersAndRemovesItsOwnAtTheEnd) {
  const fs::path root = test::ScratchDir("program_start_run");
  const fs::path tmp = root / "tmp";
  ASSERT_TRUE(CreateFolders(tmp));
  // A folder left by a process that has ended, and a file named like one.
  const std::optional<int> gone = StartProcess({"/bin/true"});
  ASSERT_TRUE(gone.has_value());
  ASSERT_TRUE(WaitProcess(*gone, 10000));
  const fs::path stale = tmp / ("WYL_" + std::to_string(*gone));
  ASSERT_TRUE(CreateFolders(stale));
  ASSERT_TRUE(AtomicSave(stale / "wyltempinp.tmp", std::string("x")));
  ASSERT_TRUE(AtomicSave(tmp / "WYL_1", std::string("not a folder")));

  ProcessOptions options;
  options.output_file = root / "out.txt";
  std::string error;
  const std::string env = "TMPDIR=" + tmp.string();
  const std::optional<int> rc =
      RunProcess({"/usr/bin/env", env, "XDG_DATA_HOME=" + (root / "data").string(),
                  "XDG_CONFIG_HOME=" + (root / "config").string(), "XDG_DATA_DIRS=" + (root / "system").string(),
                  WYL_PROGRAM_FILE},
                 options, &error);
  ASSERT_TRUE(rc.has_value()) << error;
  std::string out;
  ReadWholeFile(root / "out.txt", &out);
  EXPECT_EQ(*rc, 0) << out;
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::is_regular_file(tmp / "WYL_1"));
  EXPECT_EQ(TempFolders(tmp), std::vector<std::string>{"WYL_1"});
  EXPECT_TRUE(fs::exists(root / "data" / "applications" / "wylvora.desktop"));
}

// The start reads the stored settings and writes its two start values; the
// end writes the save type and folder back as they were read.
TEST(ProgramStart, TheStartResetsTheBrowserRowAndNamesTheProgramFolder) {
  const fs::path root = test::ScratchDir("program_start_settings");
  Profile::SetProfileRootForTests(root / "config");
  {
    Profile before;
    before.WriteProfileInt("browser", "offset", 12);
    before.WriteProfileInt("Settings", "savetype", 1);
    before.WriteProfileString("Settings", "savepath", "/data/paintings");
  }
  ProcessOptions options;
  options.output_file = root / "out.txt";
  std::string error;
  const std::optional<int> rc =
      RunProcess({"/usr/bin/env", "XDG_CONFIG_HOME=" + (root / "config").string(),
                  "XDG_DATA_HOME=" + (root / "data").string(), "TMPDIR=" + root.string(), WYL_PROGRAM_FILE},
                 options, &error);
  ASSERT_TRUE(rc.has_value()) << error;
  EXPECT_EQ(*rc, 0);
  Profile after;
  EXPECT_EQ(after.GetProfileInt("browser", "offset", -1), 0);
  EXPECT_EQ(fs::path(after.GetProfileString("Settings", "path")), fs::path(WYL_PROGRAM_FILE).parent_path());
  EXPECT_EQ(after.GetProfileInt("Settings", "savetype", -1), 1);
  EXPECT_EQ(after.GetProfileString("Settings", "savepath"), "/data/paintings");
  Profile::SetProfileRootForTests({});
}

// A painting from the command line follows the stored settings as the
// program's start reads them: two paintings whose stores differ only in
// "Crisp" differ, and only a little (the boost sharpens, it does not repaint).
TEST(ProgramStart, AHeadlessPaintingFollowsTheStoredCrispSetting) {
  const fs::path root = test::ScratchDir("program_start_crisp");
  const fs::path templ = test::GeneratedTemplate(root);
  Profile::SetProfileRootForTests(root / "config");
  CISImageEx outputs[2];
  for (int crisp = 0; crisp < 2; ++crisp) {
    {
      Profile store;
      store.WriteProfileInt("Settings", "Crisp", crisp);
      store.WriteProfileInt("Settings", "CrispLevel", 100);
    }
    const fs::path out = root / ("painted" + std::to_string(crisp) + ".png");
    ProcessOptions options;
    options.output_file = root / "out.txt";
    std::string error;
    const std::optional<int> rc = RunProcess(
        {"/usr/bin/env", "XDG_CONFIG_HOME=" + (root / "config").string(), "TMPDIR=" + root.string(), WYL_PROGRAM_FILE,
         "--paint", test::TestDataFile("photos/coffee.png").string(), "--template", templ.string(), "--out",
         out.string(), "--strokes", "200", "--palette", "match"},
        options, &error);
    ASSERT_TRUE(rc.has_value()) << error;
    std::string printed;
    ReadWholeFile(root / "out.txt", &printed);
    ASSERT_EQ(*rc, 0) << printed;
    ASSERT_EQ(outputs[crisp].LoadFile(out), 0u);
  }
  Profile::SetProfileRootForTests({});
  EXPECT_FALSE(test::SamePixels(outputs[0], outputs[1]));
  EXPECT_LT(test::MeanAbsDiff(outputs[0], outputs[1]), 12.0) << "sharpened, not repainted";
}

}  // namespace
}  // namespace wyl
