// The folders the editor's file questions open in: what is offered for a
// remembered folder, one that is gone, or none; what a choice leaves.
#include <gtest/gtest.h>

#include "platform/core/profile.h"
#include "templates/dialog_folders.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

TEST(DialogFolders, OfferedFolderFallsBackToWhatStillExists) {
  const fs::path root = test::ScratchDir("dialog_folders_offered");
  fs::create_directories(root / "maps" / "old");
  struct Case {
    const char* what;
    std::string kept;
    fs::path offered;
  } cases[] = {
      {"nothing kept", "", {}},
      {"an existing folder", (root / "maps" / "old").string(), root / "maps" / "old"},
      {"a trailing separator", (root / "maps").string() + "/", root / "maps"},
      {"gone: its parent", (root / "maps" / "gone").string(), root / "maps"},
      {"gone deeply: the nearest parent", (root / "a" / "b" / "c").string(), root},
      {"a relative name", "maps/old", {}},
      {"a file, not a folder: its folder", (root / "maps" / "note.txt").string(), root / "maps"},
      {"nothing of it left but the root", "/wyl-no-such-top/folder", {}},
  };
  Profile profile("wyl dialog folders test");
  for (const Case& c : cases) {
    profile.WriteProfileString("Inpath", "load3", c.kept);
    EXPECT_EQ(OpeningFolder(kMapLoadFolder, profile), c.offered) << c.what;
  }
  // Each memory is its own value.
  profile.WriteProfileString("Load", "exportplist", (root / "maps").string());
  EXPECT_EQ(OpeningFolder(kExportFolder, profile), root / "maps");
}

TEST(DialogFolders, AChoiceKeepsItsFolder) {
  Profile profile("wyl dialog folders test");
  profile.WriteProfileString("Load", "exportplist", "/kept");
  RememberFolderOf(kExportFolder, "/out/prints/Rose.jpg", profile);
  EXPECT_EQ(profile.GetProfileString("Load", "exportplist"), "/out/prints");
  RememberFolderOf(kExportFolder, "Rose.jpg", profile);  // no folder: kept
  EXPECT_EQ(profile.GetProfileString("Load", "exportplist"), "/out/prints");
  RememberFolderOf(kMapLoadFolder, "/maps/sheet_c.jpg", profile);
  EXPECT_EQ(profile.GetProfileString("Inpath", "load3"), "/maps");
  EXPECT_EQ(profile.GetProfileString("Load", "exportplist"), "/out/prints");
}

}  // namespace
}  // namespace wyl
