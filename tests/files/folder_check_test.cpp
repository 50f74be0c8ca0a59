// The folder picker's checks: invalid names refused with their message,
// missing folders made only after a yes (or at once without a question),
// and one trailing "/" dropped.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/folder_check.h"

namespace fs = std::filesystem;
using namespace wyl::files;

namespace {

struct FolderCheck : ::testing::Test {
  fs::path root;
  void SetUp() override {
    root = fs::temp_directory_path() / ("wyl_folder_check_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
  }
  void TearDown() override { fs::remove_all(root); }
};

}  // namespace

TEST_F(FolderCheck, NamesAndPaths) {
  struct {
    std::string path;
    int code;
  } cases[] = {
      {"", kFolderInvalid},          {"photos/out", kFolderInvalid}, {"/a/name.", kFolderInvalid},
      {"/a/ name", kFolderInvalid},  {"/a/b*c", kFolderInvalid},     {"/a//b", kFolderInvalid},
      {"/a/b\\c", kFolderInvalid},   {"/", kFolderOk},               {"/a/good name/x.y", kFolderOk},
      {"/" + std::string(300, 'a'), kFolderInvalid},
  };
  for (auto& c : cases) EXPECT_EQ(ValidateFolderPath(c.path, false), c.code) << c.path;
}

TEST_F(FolderCheck, MissingFolderIsMadeOnlyAfterYes) {
  const std::string target = (root / "New" / "Sub").string();
  std::vector<std::string> asked, warned;
  auto warn = [&](const std::string& w) { warned.push_back(w); };
  EXPECT_EQ(CheckFolder(target, [&](const std::string& q) { asked.push_back(q); return false; }, warn),
            kFolderDeclined);
  EXPECT_FALSE(fs::exists(root / "New"));
  EXPECT_EQ(CheckFolder(target, [&](const std::string& q) { asked.push_back(q); return true; }, warn), kFolderOk);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1], "The folder:\n\n" + target + "\n\ndoes not exist. Do you want the folder to be created?");
  EXPECT_TRUE(fs::is_directory(root / "New" / "Sub"));
  EXPECT_TRUE(warned.empty());
  // An existing folder asks nothing.
  EXPECT_EQ(CheckFolder(target, [&](const std::string&) { ADD_FAILURE(); return false; }, warn), kFolderOk);
  EXPECT_EQ(CheckFolder("rel/x", {}, warn), kFolderInvalid);
  ASSERT_EQ(warned.size(), 1u);
  EXPECT_EQ(warned[0], "The folder:\n\nrel/x\n\nis invalid. Please reenter.");
}

TEST_F(FolderCheck, MakeSurePathExistsReportsWhatCannotBeMade) {
  EXPECT_EQ(MakeSurePathExists((root / "a" / "b").string() + "/"), kFolderOk);
  EXPECT_TRUE(fs::is_directory(root / "a" / "b"));
  // A file in the way cannot become a folder.
  { FILE* f = std::fopen((root / "file").c_str(), "w"); std::fclose(f); }
  std::string warned;
  EXPECT_EQ(MakeSurePathExists((root / "file" / "x").string(), [&](const std::string& w) { warned = w; }),
            kFolderCannotCreate);
  EXPECT_NE(warned.find("can not be created"), std::string::npos);
  EXPECT_EQ(MakeSurePathExists("/"), kFolderOk);
}
