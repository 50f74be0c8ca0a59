// Known folders: the program's own folder and the stock content beside it,
// the XDG user-dirs rule for the documents folder, and test overrides.
#include <gtest/gtest.h>

#include "platform/core/files_util.h"
#include "platform/core/known_folders.h"
#include "tests/support/test_data.h"

using namespace wyl;
namespace fs = std::filesystem;

TEST(KnownFolders, ProgramAndStockContent) {
  const fs::path exe = GetProgramPath();
  EXPECT_EQ(exe.filename(), "test_platform");
  EXPECT_EQ(GetProgramFolder(), exe.parent_path());
  // The build tree keeps the stock content where the install tree does.
  EXPECT_EQ(GetStockContentFolder(), (exe.parent_path() / ".." / "share" / "wylvora").lexically_normal());
  EXPECT_EQ(fs::weakly_canonical(GetStockContentFolder()), fs::weakly_canonical(test::BuildShareDir()));
}

TEST(KnownFolders, ParseUserDirsValue) {
  const fs::path home = "/home/anna";
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", "/home/anna/Dokumente"},
      {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_DOCUMENTS_DIR=\"/data/docs\"", "/data/docs"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\"\"\n", "/home/anna/My \"Docs\""},
      {"XDG_DOCUMENTS_DIR=\"$HOME\"\n", "/home/anna"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/a\"\nXDG_DOCUMENTS_DIR=\"$HOME/b\"\n", "/home/anna/b"},
      {"XDG_DOCUMENTS_DIR=\"relative/path\"\n", ""},
      {"XDG_DOCUMENTS_DIR=\"$HOME/unterminated\n", ""},
      {"XDG_DOCUMENTS_DIRX=\"/x\"\n", ""},
      {"XDG_DOCUMENTS_DIR=$HOME/unquoted\n", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseUserDirsValue(c.text, "XDG_DOCUMENTS_DIR", home), fs::path(c.expected)) << c.text;
  }
}

TEST(KnownFolders, DocumentsFollowTheUserDirsFileElseHome) {
  const auto dir = test::ScratchDir("known_docs");
  SetKnownFolderForTests(KnownFolder::kHome, dir / "home");
  SetKnownFolderForTests(KnownFolder::kConfig, dir / "config");
  EXPECT_EQ(GetDocumentsFolder(), dir / "home");  // no user-dirs file
  fs::create_directories(dir / "config");
  ASSERT_TRUE(AtomicSave(dir / "config" / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Documents/\"\n"));
  EXPECT_EQ(GetDocumentsFolder(), dir / "home" / "Documents");
  SetKnownFolderForTests(KnownFolder::kDocuments, dir / "elsewhere/");
  EXPECT_EQ(GetDocumentsFolder(), dir / "elsewhere");
  for (auto k : {KnownFolder::kHome, KnownFolder::kConfig, KnownFolder::kDocuments}) {
    SetKnownFolderForTests(k, {});
  }
  EXPECT_NE(GetDocumentsFolder(), dir / "elsewhere");
  // User data sits under the data home in a folder of the program's name.
  EXPECT_EQ(GetUserDataFolder().filename(), "wylvora");
}
