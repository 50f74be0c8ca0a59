// The program's start-up services: where messages of the settings-key wrapper
// and the engine's host services go, the template type's registration in a
// private XDG data folder, and the program's temporary folder from start to
// end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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
                  "XDG_RUNTIME_DIR=" + tmp.string(), "QT_QPA_PLATFORM=offscreen", WYL_PROGRAM_FILE, "--quit-after",
                  "1"},
                 options, &error);
  ASSERT_TRUE(rc.has_value()) << error;
  std::string out;
  ReadWholeFile(root / "out.txt", &out);
  // The start runs through, opens its window and ends as asked.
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
                  "XDG_DATA_HOME=" + (root / "data").string(), "TMPDIR=" + root.string(),
                  "XDG_RUNTIME_DIR=" + root.string(), "QT_QPA_PLATFORM=offscreen", WYL_PROGRAM_FILE,
                  "--quit-after", "1"},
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

// A style whose template has its own outline part paints the outline on
// the command line too, where no outline pane applies it.
TEST(ProgramStart, AHeadlessPaintingDrawsTheTemplatesOwnOutline) {
  const fs::path root = test::ScratchDir("program_start_outline");
  const fs::path plain = test::GeneratedTemplate(root);
  const fs::path outlined = test::OutlineTemplate(root, "Outlined", "_CUSTOM_");
  ASSERT_FALSE(outlined.empty());
  Profile::SetProfileRootForTests(root / "config");
  CISImageEx outputs[2];
  int i = 0;
  for (const fs::path& templ : {plain, outlined}) {
    const fs::path out = root / ("painted" + std::to_string(i) + ".png");
    ProcessOptions options;
    options.output_file = root / "out.txt";
    std::string error;
    const std::optional<int> rc = RunProcess(
        {"/usr/bin/env", "XDG_CONFIG_HOME=" + (root / "config").string(), "TMPDIR=" + root.string(), WYL_PROGRAM_FILE,
         "--paint", test::TestDataFile("photos/coffee.png").string(), "--template", templ.string(), "--out",
         out.string(), "--strokes", "200"},
        options, &error);
    ASSERT_TRUE(rc.has_value()) << error;
    std::string printed;
    ReadWholeFile(root / "out.txt", &printed);
    ASSERT_EQ(*rc, 0) << printed;
    EXPECT_EQ(printed.find("wylvora: Error"), std::string::npos) << printed;
    ASSERT_EQ(outputs[i++].LoadFile(out), 0u);
  }
  Profile::SetProfileRootForTests({});
  EXPECT_GT(test::MeanAbsDiff(outputs[0], outputs[1]), 0.5) << "the outline is in the painting";
}

// What a run of the program printed (standard output and error together)
// and its exit code. Its settings, desktop files and temporary folder stay
// under `root`.
struct Ran {
  int code = -1;
  std::string out;
};
Ran RunProgram(const fs::path& root, const std::vector<std::string>& args,
               const fs::path& program = WYL_PROGRAM_FILE) {
  std::vector<std::string> argv = {"/usr/bin/env",
                                   "XDG_CONFIG_HOME=" + (root / "config").string(),
                                   "XDG_DATA_HOME=" + (root / "data").string(),
                                   "XDG_DATA_DIRS=" + (root / "system").string(),
                                   "TMPDIR=" + root.string(),
                                   "XDG_RUNTIME_DIR=" + root.string(),
                                   "QT_QPA_PLATFORM=offscreen",
                                   program.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  ProcessOptions options;
  options.output_file = root / "out.txt";
  std::string error;
  const std::optional<int> rc = RunProcess(argv, options, &error);
  Ran r;
  if (!rc) {
    ADD_FAILURE() << error;
    return r;
  }
  r.code = *rc;
  ReadWholeFile(root / "out.txt", &r.out);
  return r;
}

// The content folder is missed for what it lacks, and only then.
TEST(ProgramStart, TheContentFolderIsMissedForWhatItLacks) {
  const fs::path root = test::ScratchDir("content_folder");
  const auto place = [&](const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "x";
  };
  const std::string start = "The program's content is missing\nThe folder " + root.string() + " does not hold ";
  const std::string end = ". Start the program from the folder it was installed in, or install it again.";
  EXPECT_EQ(MissingStockContent(root), start + "the stock styles, the effects and the icons" + end);
  place(root / "objectpacks" / "Oil.jpg");  // a picture is not a style
  place(root / "Vortrel" / "light.vevev");
  EXPECT_EQ(MissingStockContent(root), start + "the stock styles and the icons" + end);
  place(root / "objectpacks" / "Oil.zef");
  place(root / "resources" / "open.png");
  EXPECT_EQ(MissingStockContent(root), "");
  fs::remove(root / "Vortrel" / "light.vevev");
  EXPECT_EQ(MissingStockContent(root), start + "the effects" + end);
}

// A copy of the program away from its content paints nothing: it says which
// folder it missed, and saves no painting short of the style's effects.
TEST(ProgramCommandLine, AProgramAwayFromItsContentRefusesToPaintAndSaysWhy) {
  const fs::path root = test::ScratchDir("command_line_moved");
  const fs::path program = root / "moved" / "bin" / "wylvora";
  fs::create_directories(program.parent_path());
  std::error_code ec;
  fs::create_hard_link(WYL_PROGRAM_FILE, program, ec);
  if (ec) fs::copy_file(WYL_PROGRAM_FILE, program, fs::copy_options::overwrite_existing);
  const fs::path templ = test::GeneratedTemplate(root);
  const fs::path out = root / "out.png";
  const Ran r = RunProgram(root,
                           {"--paint", test::TestDataFile("photos/coffee.png").string(), "--template",
                            templ.string(), "--out", out.string()},
                           program);
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("wylvora: The program's content is missing: The folder " +
                       (root / "moved" / "share" / "wylvora").string() +
                       " does not hold the stock styles, the effects and the icons."),
            std::string::npos)
      << r.out;
  EXPECT_FALSE(fs::exists(out));
}

// Asking for help prints the usage and does nothing else; a command line the
// program cannot serve says why, prints the usage and exits with 2.
TEST(ProgramCommandLine, HelpAndUnservedCommandLinesPrintTheUsage) {
  const fs::path root = test::ScratchDir("command_line_usage");
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string says;  // besides the usage
  };
  const Case cases[] = {
      {{"--help"}, 0, ""},
      {{"-h"}, 0, ""},
      {{"--paint", "a.png", "--help"}, 0, ""},
      {{"--quit-after"}, 2, "--quit-after needs a time in milliseconds"},
      {{"--quit-after", "10", "a.jpg", "b.jpg"}, 2, "only one file can be opened at the start"},
      {{"--bogus"}, 2, "unknown argument --bogus"},
      {{"--template", "T.zef"}, 2, "--template paints a photo: --paint INPUT is needed"},
      {{"--paint", "a.png", "--template", "T.zef"}, 2, "--paint, --template and --out are needed"},
      {{"--paint", "a.png", "--template", "T.zef", "--out", "o.png", "--size", "huge"}, 2,
       "--size needs smallest, largest, 0..6 or a pixel length"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    const Ran r = RunProgram(root, c.args);
    EXPECT_EQ(r.code, c.code) << r.out;
    EXPECT_NE(r.out.find("usage: wylvora [PHOTO]\n       wylvora --paint INPUT --template TEMPLATE.zef --out OUT"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find((fs::path(WYL_PROGRAM_FILE).parent_path().parent_path() / "share" / "wylvora" /
                          "objectpacks").string()),
              std::string::npos)
        << "the usage names the folder of the stock styles: " << r.out;
    if (!c.says.empty()) {
      EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    }
    if (c.code == 0) {
      EXPECT_EQ(r.out.find("wylvora: "), std::string::npos) << "help is not an error: " << r.out;
    }
  }
}

// The desktop files are written by the first start, not by every start: a
// user who removed them keeps them removed, and a program that moved (its
// path differs from the one stored) registers itself again.
TEST(ProgramCommandLine, TheFileTypesAreRegisteredOnce) {
  const fs::path root = test::ScratchDir("command_line_register_once");
  const fs::path desktop = root / "data" / "applications" / "wylvora.desktop";
  const std::vector<std::string> start = {"--quit-after", "1"};
  EXPECT_EQ(RunProgram(root, start).code, 0);
  ASSERT_TRUE(fs::exists(desktop));
  fs::remove(desktop);
  EXPECT_EQ(RunProgram(root, start).code, 0);
  EXPECT_FALSE(fs::exists(desktop)) << "the second start wrote the desktop files again";
  EXPECT_EQ(RunProgram(root, {"--help"}).code, 0);
  EXPECT_FALSE(fs::exists(desktop));
  Profile::SetProfileRootForTests(root / "config");
  {
    Profile store;
    EXPECT_EQ(fs::path(store.GetProfileString("Settings", "RegisteredProgram")), fs::path(WYL_PROGRAM_FILE));
    store.WriteProfileString("Settings", "RegisteredProgram", "/opt/elsewhere/wylvora");
  }
  Profile::SetProfileRootForTests({});
  EXPECT_EQ(RunProgram(root, start).code, 0);
  EXPECT_TRUE(fs::exists(desktop)) << "a moved program registers again";
}

// A painting from the command line: every file it cannot use is named with
// the reason, and an output that cannot be written is found before the
// painting starts (no progress was printed, nothing written).
TEST(ProgramCommandLine, APaintingNamesEachFileItCannotUse) {
  const fs::path root = test::ScratchDir("command_line_files");
  const fs::path templ = test::GeneratedTemplate(root);
  const std::string photo = test::TestDataFile("photos/coffee.png").string();
  std::ofstream(root / "notes.png") << "just text";
  const std::string out = (root / "out.png").string();
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const Case cases[] = {
      {{"--paint", (root / "missing.png").string(), "--template", templ.string(), "--out", out},
       "Can't read the picture " + (root / "missing.png").string() + ": the file does not exist."},
      {{"--paint", (root / "notes.png").string(), "--template", templ.string(), "--out", out},
       "Can't read the picture " + (root / "notes.png").string() + ": it is not a picture of a type the program reads."},
      {{"--paint", photo, "--template", (root / "none.zef").string(), "--out", out},
       "Can't load the Template File " + (root / "none.zef").string() + ": the file does not exist."},
      {{"--paint", photo, "--template", (root / "notes.png").string(), "--out", out},
       "Wrong template file Format: " + (root / "notes.png").string() + " is not a template (.zef) file."},
      {{"--paint", photo, "--template", templ.string(), "--out", (root / "no folder" / "out.png").string(),
        "--progress"},
       "The painting can't be saved to " + (root / "no folder" / "out.png").string() +
           ": the folder does not exist: " + (root / "no folder").string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    const Ran r = RunProgram(root, c.args);
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("\rpainting"), std::string::npos) << "found after the painting: " << r.out;
    EXPECT_FALSE(fs::exists(out));
  }
}

// A length in pixels is met by the nearest output size, and the program says
// which size it paints and which sizes there are; progress goes to a
// terminal only, unless asked for; the saved file is named at the end.
TEST(ProgramCommandLine, TheSizeUsedIsToldAndProgressFollowsTheTerminal) {
  const fs::path root = test::ScratchDir("command_line_size");
  const fs::path templ = test::GeneratedTemplate(root);
  const fs::path out = root / "painted.png";
  const std::vector<std::string> base = {"--paint",  test::TestDataFile("photos/coffee.png").string(),
                                         "--template", templ.string(),
                                         "--out",    out.string(),
                                         "--strokes", "60",
                                         "--palette", "match"};
  std::vector<std::string> args = base;
  args.insert(args.end(), {"--size", "1200"});
  Ran r = RunProgram(root, args);
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("--size 1200: the painting is 1600 x "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(", the output size nearest to it (the sizes of this photo's long side are 1600, 2400, 3200, "
                       "4000, 4800, 5600, 6400 pixels)"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("wylvora: saved " + out.string() + " (1600 x "), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("\rpainting"), std::string::npos) << "progress in a file: " << r.out;
  CISImageEx painted;
  ASSERT_EQ(painted.LoadFile(out), 0u);
  EXPECT_EQ(painted.m_nWidth, 1600u);
  // The exact size of a step, and a step by number, say nothing about the size.
  args = base;
  args.insert(args.end(), {"--size", "2400", "--progress"});
  r = RunProgram(root, args);
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(r.out.find("--size"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("painting 100.0 %"), std::string::npos) << "asked for progress: " << r.out;
}

// A JPEG cut short is painted as far as it goes, and the user is told the
// picture is damaged.
TEST(ProgramCommandLine, ADamagedPhotoIsPaintedWithANotice) {
  const fs::path root = test::ScratchDir("command_line_damaged");
  const fs::path templ = test::GeneratedTemplate(root);
  CISImageEx pic;
  ASSERT_EQ(pic.LoadFile(test::TestDataFile("photos/coffee.png")), 0u);
  ASSERT_EQ(pic.SaveFile(root / "whole.jpg", 0), 0u);
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(root / "whole.jpg", &bytes));
  ASSERT_TRUE(AtomicSave(root / "cut.jpg", std::string_view(bytes).substr(0, bytes.size() / 2)));
  const fs::path out = root / "painted.png";
  const Ran r = RunProgram(root, {"--paint", (root / "cut.jpg").string(), "--template", templ.string(), "--out",
                                  out.string(), "--strokes", "60", "--palette", "match"});
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("wylvora: Damaged picture: The picture " + (root / "cut.jpg").string() + " is damaged"),
            std::string::npos)
      << r.out;
  EXPECT_TRUE(fs::exists(out));
}

}  // namespace
}  // namespace wyl
