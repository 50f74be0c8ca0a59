// The settings store: values of every kind survive a reload and another
// process, odd names and texts survive the file, a failed save never replaces
// a good file, and a damaged file is read as far as it makes sense.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/files_util.h"
#include "platform/core/profile.h"
#include "tests/support/test_data.h"

using namespace wyl;
namespace fs = std::filesystem;

namespace {

class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = test::ScratchDir(std::string("profile_") +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Profile::SetProfileRootForTests(root_);
  }
  void TearDown() override { Profile::SetProfileRootForTests({}); }
  fs::path FilePath() const { return root_ / "DIZe64ZIZ" / "Wylvora x64 PRO.ini"; }
  std::string FileText() const {
    std::string t;
    ReadWholeFile(FilePath(), &t);
    return t;
  }

  fs::path root_;
};

// Runs fn in a child process; its result is the child's exit code.
template <typename Fn>
int InChild(Fn fn) {
  fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) _exit(fn());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

}  // namespace

TEST_F(ProfileTest, ValuesOfEveryKindSurviveAReload) {
  const std::vector<uint8_t> blob = {0, 1, 0xFF, 0x7F, 0};
  {
    Profile p;
    EXPECT_EQ(p.GetFilePath(), FilePath());
    EXPECT_TRUE(p.WriteProfileInt("Settings", "savetype", 3));
    EXPECT_TRUE(p.WriteProfileInt("Settings", "negative", -1));
    EXPECT_TRUE(p.WriteProfileString("Settings", "savepath", "/home/u/Bilder/\xC3\xB6l"));
    EXPECT_TRUE(p.WriteProfileBinary("Frame", "Placement", blob));
    EXPECT_TRUE(p.WriteProfileBinary("Frame", "Empty", {}));
  }
  Profile q;
  EXPECT_EQ(q.GetProfileInt("Settings", "savetype", 0), 3);
  EXPECT_EQ(q.GetProfileInt("Settings", "negative", 0), -1);
  EXPECT_EQ(q.GetProfileString("Settings", "savepath"), "/home/u/Bilder/\xC3\xB6l");
  std::vector<uint8_t> got;
  EXPECT_TRUE(q.GetProfileBinary("Frame", "Placement", &got));
  EXPECT_EQ(got, blob);
  EXPECT_TRUE(q.GetProfileBinary("Frame", "Empty", &got));
  EXPECT_TRUE(got.empty());
  // The unsigned 32-bit form is what the file keeps.
  EXPECT_NE(FileText().find("negative=dword:4294967295"), std::string::npos);
}

TEST_F(ProfileTest, DefaultsForMissingValuesAndValuesOfAnotherKind) {
  Profile p;
  p.WriteProfileString("Settings", "text", "12");
  p.WriteProfileInt("Settings", "number", 12);
  EXPECT_EQ(p.GetProfileInt("Settings", "missing", 77), 77);
  EXPECT_EQ(p.GetProfileInt("Nowhere", "number", 77), 77);
  EXPECT_EQ(p.GetProfileInt("Settings", "text", 77), 77);
  EXPECT_EQ(p.GetProfileString("Settings", "number", "def"), "def");
  std::vector<uint8_t> out = {1};
  EXPECT_FALSE(p.GetProfileBinary("Settings", "text", &out));
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(p.GetValueKind("Settings", "number"), Profile::Kind::kInt);
  EXPECT_EQ(p.GetValueKind("Settings", "missing"), Profile::Kind::kNone);
}

TEST_F(ProfileTest, NamesCompareWithoutCaseAndKeepTheirFirstSpelling) {
  Profile p;
  p.WriteProfileInt("Settings", "PresSort", 1);
  p.WriteProfileInt("SETTINGS", "pressort", 2);
  EXPECT_EQ(p.GetProfileInt("settings", "PRESSORT", 0), 2);
  EXPECT_EQ(p.GetSectionNames(), std::vector<std::string>{"Settings"});
  EXPECT_EQ(p.GetEntryNames("Settings"), std::vector<std::string>{"PresSort"});
}

TEST_F(ProfileTest, AwkwardNamesAndTextsSurviveTheFile) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a=b", "x=y"},
      {"[bracket]", "[not a section]"},
      {" lead and trail ", " padded "},
      {";comment-like", "; not a comment"},
      {"#hash", "#"},
      {"new\nline", "two\nlines\r\n"},
      {"quote\"s", "say \"hi\" \\ back\\slash"},
      {"tab\there", "ctrl \x01\x1F\x7F"},
      {"\xE6\xB2\xB9\xE7\x94\xBB", "\xF0\x9F\x8E\xA8"},
      {"", "unnamed value"},
      {"empty", ""},
  };
  {
    Profile p;
    for (const auto& [name, text] : cases) EXPECT_TRUE(p.WriteProfileString("Odd\\Sub [1]", name, text));
  }
  Profile q;
  for (const auto& [name, text] : cases) {
    EXPECT_EQ(q.GetProfileString("Odd\\Sub [1]", name, "MISSING"), text) << name;
  }
  EXPECT_EQ(q.GetEntryNames("Odd\\Sub [1]").size(), cases.size());
}

TEST_F(ProfileTest, AnotherProcessReadsWhatWasWritten) {
  {
    Profile p;
    p.WriteProfileInt("Settings", "m_nSharpen", 140);
    p.WriteProfileString("Settings", "LastZef5", "Quorrin.zef");
  }
  int code = InChild([] {
    Profile c;
    bool ok = c.GetProfileInt("Settings", "m_nSharpen", 0) == 140 &&
              c.GetProfileString("Settings", "LastZef5") == "Quorrin.zef";
    return ok && c.WriteProfileInt("Settings", "fromchild", 5) ? 0 : 1;
  });
  EXPECT_EQ(code, 0);
  Profile q;
  EXPECT_EQ(q.GetProfileInt("Settings", "fromchild", 0), 5);
}

TEST_F(ProfileTest, TwoWritersKeepEachOthersValues) {
  Profile a;
  Profile b;  // loaded before a writes: it must not undo a's value
  a.WriteProfileInt("Settings", "fromA", 1);
  b.WriteProfileInt("Settings", "fromB", 2);
  Profile c;
  EXPECT_EQ(c.GetProfileInt("Settings", "fromA", 0), 1);
  EXPECT_EQ(c.GetProfileInt("Settings", "fromB", 0), 2);
  EXPECT_EQ(b.GetProfileInt("Settings", "fromA", 0), 1);  // b sees it after its save
}

TEST_F(ProfileTest, BatchSavesOnceAtTheEnd) {
  Profile p;
  {
    ProfileBatch batch(p);
    for (int i = 0; i < 50; ++i) p.WriteProfileInt("Backup", "v" + std::to_string(i), i);
    EXPECT_FALSE(fs::exists(FilePath()));
    EXPECT_EQ(p.GetProfileInt("Backup", "v49", 0), 49);  // visible in memory at once
  }
  Profile q;
  EXPECT_EQ(q.GetProfileInt("Backup", "v49", 0), 49);
}

TEST_F(ProfileTest, DeletingASectionTakesItsSubsectionsOnly) {
  Profile p;
  p.WriteProfileInt("Vortrel", "a", 1);
  p.WriteProfileInt("Vortrel\\Panel", "b", 2);
  p.WriteProfileInt("Vortrel\\Panel\\Deep", "c", 3);
  p.WriteProfileInt("VortrelX", "d", 4);
  EXPECT_EQ(p.GetSubsectionNames(""), (std::vector<std::string>{"Vortrel", "VortrelX"}));
  EXPECT_EQ(p.GetSubsectionNames("vortrel"), std::vector<std::string>{"Panel"});
  p.DeleteProfileValue("VortrelX", "missing");
  EXPECT_TRUE(p.DeleteProfileSection("vortrel"));
  Profile q;
  EXPECT_EQ(q.GetSectionNames(), std::vector<std::string>{"VortrelX"});
  q.DeleteProfileValue("VortrelX", "d");
  EXPECT_EQ(q.GetProfileInt("VortrelX", "d", -7), -7);
}

TEST_F(ProfileTest, AFailedSaveNeverReplacesTheGoodFile) {
  {
    Profile p;
    p.WriteProfileInt("Settings", "good", 1);
  }
  const std::string before = FileText();
  ASSERT_FALSE(before.empty());
  // The child may write only a few bytes per file, so its save breaks off
  // half way, as on a full disk.
  int code = InChild([] {
    signal(SIGXFSZ, SIG_IGN);
    rlimit lim{64, 64};
    setrlimit(RLIMIT_FSIZE, &lim);
    Profile c;
    std::vector<uint8_t> big(10000, 0xAB);
    bool saved = c.WriteProfileBinary("Settings", "big", big);
    return saved || c.GetLastError().empty() ? 1 : 0;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(FileText(), before);
  Profile q;
  EXPECT_EQ(q.GetProfileInt("Settings", "good", 0), 1);
  // No temporary file is left beside it.
  for (const auto& e : fs::directory_iterator(FilePath().parent_path())) {
    EXPECT_TRUE(e.path() == FilePath() || e.path().extension() == ".lock") << e.path();
  }
}

TEST_F(ProfileTest, DamagedFileIsReadAsFarAsItMakesSense) {
  const std::string text =
      "[S]\n"
      "ok=dword:5\n"
      "bad=dword:x\n"
      "big=dword:99999999999\n"
      "neg=dword:-2147483648\n"
      "oddhex=hex:abc\n"
      "badhex=hex:zz\n"
      "open=\"no end\n"
      "trail=\"x\" junk\n"
      "noequals\n"
      "badesc=\"\\x4\"\n"
      "[broken\n"
      "lost=dword:1\n"
      "[T]\r\n"
      "fine=\"yes\"\r\n"
      "bin=hex:00ff\n"
      "ok=dword:6";  // no final newline
  fs::create_directories(FilePath().parent_path());
  ASSERT_TRUE(AtomicSave(FilePath(), text));
  Profile p;
  EXPECT_EQ(p.GetProfileInt("S", "ok", 0), 5);
  EXPECT_EQ(p.GetProfileInt("S", "neg", 0), -2147483647 - 1);
  for (const char* name : {"bad", "big", "oddhex", "badhex", "open", "trail", "noequals", "badesc", "lost"}) {
    EXPECT_EQ(p.GetValueKind("S", name), Profile::Kind::kNone) << name;
  }
  EXPECT_EQ(p.GetProfileString("T", "fine"), "yes");
  EXPECT_EQ(p.GetProfileInt("T", "ok", 0), 6);
  std::vector<uint8_t> bin;
  EXPECT_TRUE(p.GetProfileBinary("T", "bin", &bin));
  EXPECT_EQ(bin, (std::vector<uint8_t>{0, 0xFF}));
  // The next save writes a sane file with what was readable.
  EXPECT_TRUE(p.WriteProfileInt("S", "new", 1));
  Profile q;
  EXPECT_EQ(q.GetProfileInt("S", "ok", 0), 5);
  EXPECT_EQ(q.GetProfileInt("S", "new", 0), 1);
}

TEST_F(ProfileTest, RandomBytesNeverCrashTheReader) {
  const unsigned seed = 20261216;
  std::mt19937 rng(seed);
  SCOPED_TRACE("seed " + std::to_string(seed));
  const std::string alphabet = "[]=\"\\\n\r;#:dwordhexx0123456789abcdef \x00\xff\x01";
  for (int round = 0; round < 200; ++round) {
    std::string text;
    const size_t n = rng() % 400;
    for (size_t i = 0; i < n; ++i) {
      text.push_back(round % 2 ? static_cast<char>(rng())
                               : alphabet[rng() % alphabet.size()]);
    }
    Profile::Sections s = Profile::ParseText(text);
    // Whatever was read formats to a text that reads back the same.
    Profile::Sections again = Profile::ParseText(Profile::FormatText(s));
    std::erase_if(s, [](const Profile::Section& x) { return x.entries.empty(); });
    ASSERT_EQ(s.size(), again.size());
    for (size_t i = 0; i < s.size(); ++i) {
      EXPECT_EQ(s[i].name, again[i].name);
      EXPECT_EQ(s[i].entries, again[i].entries);
    }
  }
}
