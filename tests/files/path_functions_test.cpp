// The path and file-name functions on the cases the overlay and the dialogs rely on.
#include "files/path_functions.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_data.h"

namespace wyl::files {
namespace {

struct Case {
  std::string (*fn)(std::string);
  const char* in;
  const char* out;
};

TEST(PathFunctions, TakePathsApart) {
  const Case cases[] = {
      {GetFileExtension, "README", "README"},
      {GetFileExtension, "a.b.zef", "zef"},
      {GetFileExtension, "name.", ""},
      {GetFileExtension, "/my.folder/readme", "folder/readme"},
      {RemoveFileExtension, "a.b.zef", "a.b"},
      {RemoveFileExtension, "/my.folder/readme", "/my"},
      {RemoveFileExtension, "README", "README"},
      {GetFolderFromPath, "/a/b.zef", "/a"},
      {GetFolderFromPath, "/a/", "/a"},
      {GetFolderFromPath, "b.zef", "b.zef"},
      {GetFileNameFromPath, "/a/b.zef", "b.zef"},
      {GetFileNameFromPath, "b.zef", "b.zef"},
      {GetFileNameFromPath, "/a/", ""},
      {AddTrailingBackslash, "", ""},
      {AddTrailingBackslash, "/a", "/a/"},
      {AddTrailingBackslash, "/a/", "/a/"},
      {RemoveTrailingBackslash, "", ""},
      {RemoveTrailingBackslash, "/a//", "/a/"},
      {RemoveTrailingBackslash, "/a", "/a"},
      {CapitalizeFirstLetter, "oil paint", "Oil paint"},
      {CapitalizeFirstLetter, "", ""},
      {SanitizeFileName, "a/b:c?", "a_b_c_"},
      {SanitizeFileName, "<>\"\\|*", "______"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.fn(c.in), c.out) << c.in;
}

TEST(PathFunctions, ChangeFileExtensionDropsLeadingDots) {
  EXPECT_EQ(ChangeFileExtension("Oil.zef", "ppg"), "Oil.ppg");
  EXPECT_EQ(ChangeFileExtension("Oil.zef", "..ppg"), "Oil.ppg");
  EXPECT_EQ(ChangeFileExtension("Oil", ".jpg"), "Oil.jpg");
  EXPECT_EQ(ChangeFileExtension("Oil.zef", ""), "Oil.");
  EXPECT_EQ(ChangeFileExtension("", "jpg"), "");
}

TEST(PathFunctions, NumericExtensionReadsThreeCharacterSuffixes) {
  const std::pair<const char*, int> cases[] = {
      {".001", 1}, {"120", 120}, {"7ab", 7}, {"000", 0}, {"0001", -1}, {"zef", -1}, {"", -1}, {"..12", -1}};
  for (auto [in, v] : cases) EXPECT_EQ(ParseNumericExtension(in), v) << in;
}

TEST(PathFunctions, FileExistsCountsFoldersAndRefusesOverlongPaths) {
  auto dir = test::ScratchDir("path_functions_exists");
  EXPECT_TRUE(FileExists(dir.string()));
  EXPECT_FALSE(FileExists(""));
  EXPECT_FALSE(FileExists((dir / "missing").string()));
  EXPECT_FALSE(FileExists(dir.string() + std::string(kMaxPathChars, '/')));
}

}  // namespace
}  // namespace wyl::files
