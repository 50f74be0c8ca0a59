// The batch output names: the naming rules of the multi-file and the
// modulation batch, names that never overwrite an existing file, settings
// that would leave the output folder refused, and the settings variants.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/files_util.h"
#include "platform/core/profile.h"
#include "tests/support/test_data.h"
#include "document/batch/batch_output_names.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

class BatchOutputNames : public ::testing::Test {
 protected:
  void SetUp() override {
    root = test::ScratchDir("batch_names");
    photos = (root / "Photos").string();
    ASSERT_TRUE(CreateFolders(photos));
    cat = photos + "/cat.jpg";
    ASSERT_TRUE(WriteWholeFile(cat, std::vector<uint8_t>{1}));
  }
  fs::path root;
  std::string photos, cat;
};

TEST_F(BatchOutputNames, MultiFileNamingRules) {
  struct Case {
    const char* what;
    std::string input;
    int format, mode;
    std::string prefix, suffix, path, expected;
  } cases[] = {
      {"own folder gets _pr", cat, 0, 0, "", "", "", photos + "/cat_pr.jpg"},
      {"same path as the input gets _wyl", cat, 0, 1, "", "", photos + "/", photos + "/cat_wyl.jpg"},
      {"another extension is another file", cat, 1, 1, "", "", photos + "/", photos + "/cat.png"},
      {"sub-folder, made when missing", cat, 0, 2, "", "", "/Processed/", photos + "/Processed/cat.jpg"},
      {"stored sub-folder with a backslash", cat, 0, 2, "", "", "Processed\\", photos + "/Processed/cat.jpg"},
      {"nested sub-folder", cat, 2, 2, "", "", "a/b", photos + "/a/b/cat.tif"},
      {"only the last extension goes", photos + "/my.cat.jpg", 0, 0, "", "", "", photos + "/my.cat_pr.jpg"},
      {"prefix and suffix as typed", cat, 0, 0, "p #1 ", "_s", "", photos + "/p #1 cat_s.jpg"},
      {"unknown format is JPEG", cat, 7, 0, "", "x", "", photos + "/catx.jpg"},
      {"unknown folder mode is the input's folder", cat, 0, 5, "", "", "/elsewhere", photos + "/cat_pr.jpg"},
      {"name without a dot", photos + "/README", 1, 0, "", "", "", photos + "/README_pr.png"},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_EQ(MakeBatchOutputName(c.input, c.format, c.mode, c.prefix, c.suffix, c.path, &err),
              c.expected)
        << c.what << ": " << err;
  }
  EXPECT_TRUE(FolderExists(photos + "/Processed"));
  EXPECT_TRUE(FolderExists(photos + "/a/b"));
}

TEST_F(BatchOutputNames, ModulationNamingRules) {
  const std::string out = (root / "Out").string();
  ASSERT_TRUE(CreateFolders(out));
  struct Case {
    const char* what;
    std::string input, templ;
    int format;
    std::string prefix, suffix;
    int value;
    std::string expected;
  } cases[] = {
      {"spaces become _", cat, "/T/Oil Soft.001", 0, "", "", 0, out + "/cat_Oil_Soft_000.jpg"},
      {"three digits at least", cat, "/T/Oil Soft.001", 1, "", "", 100, out + "/cat_Oil_Soft_100.png"},
      {"dots of the title go", photos + "/my.cat.jpg", "/T/Oil.zef", 2, "", "", 7, out + "/mycat_Oil_007.tif"},
      {"the listed characters go from prefix and suffix too", cat, "/T/Oil.zef", 0, "a#b%;c/\\\"'><.?:,&*@|[]=d",
       " e!", 5, out + "/abcdcat_Oil_e!_005.jpg"},
      {"control characters go", cat, "/T/Oil.zef", 0, "x\ty\n", "", 5, out + "/xycat_Oil_005.jpg"},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_EQ(MakeModulationOutputName(c.input, c.templ, c.format, c.prefix, c.suffix, out + "/",
                                       c.value, &err),
              c.expected)
        << c.what << ": " << err;
  }
}

TEST_F(BatchOutputNames, ExistingFilesAreNeverNamed) {
  std::string err;
  ASSERT_TRUE(WriteWholeFile(photos + "/cat_pr.jpg", std::vector<uint8_t>{1}));
  EXPECT_EQ(MakeBatchOutputName(cat, 0, 0, "", "", "", &err), photos + "/cat_pr_2.jpg");
  ASSERT_TRUE(WriteWholeFile(photos + "/cat_pr_2.jpg", std::vector<uint8_t>{1}));
  EXPECT_EQ(MakeBatchOutputName(cat, 0, 0, "", "", "", &err), photos + "/cat_pr_3.jpg");
  // The input's own name and then its "_wyl" twin are both taken.
  ASSERT_TRUE(WriteWholeFile(photos + "/cat_wyl.jpg", std::vector<uint8_t>{1}));
  EXPECT_EQ(MakeBatchOutputName(cat, 0, 1, "", "", photos, &err), photos + "/cat_wyl_2.jpg");
  // A folder or a dangling link under the name counts as taken.
  ASSERT_TRUE(CreateFolders(photos + "/catF.jpg"));
  EXPECT_EQ(MakeBatchOutputName(cat, 0, 0, "", "F", "", &err), photos + "/catF_2.jpg");
  fs::create_symlink(root / "nowhere" / "x.jpg", photos + "/catL.jpg");
  EXPECT_EQ(MakeBatchOutputName(cat, 0, 0, "", "L", "", &err), photos + "/catL_2.jpg");
  ASSERT_TRUE(WriteWholeFile(photos + "/cat_a_000.jpg", std::vector<uint8_t>{1}));
  EXPECT_EQ(MakeModulationOutputName(cat, "/t/a", 0, "", "", photos, 0, &err),
            photos + "/cat_a_000_2.jpg");
}

TEST_F(BatchOutputNames, SettingsThatLeaveTheFolderAreRefused) {
  const fs::path outside = root / "outside";
  ASSERT_TRUE(CreateFolders(outside));
  fs::create_symlink(outside, photos + "/linked");
  struct Case {
    const char* what;
    std::string input;
    int mode;
    std::string prefix, suffix, path;
  } cases[] = {
      {"no output folder chosen", cat, 1, "", "", ""},
      {"relative output folder", cat, 1, "", "", "out"},
      {"sub-folder climbing out", cat, 2, "", "", "../escape"},
      {"sub-folder climbing out in the middle", cat, 2, "", "", "a/../../escape"},
      {"sub-folder of only dots", cat, 2, "", "", "./"},
      {"sub-folder through a link to elsewhere", cat, 2, "", "", "linked"},
      {"prefix climbing out", cat, 0, "../", "", ""},
      {"suffix making a folder", cat, 1, "", "/x", photos},
      {"prefix with a line break", cat, 0, "a\n", "", ""},
      {"input that is not a full path", "cat.jpg", 0, "", "", ""},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_EQ(MakeBatchOutputName(c.input, 0, c.mode, c.prefix, c.suffix, c.path, &err), "") << c.what;
    EXPECT_EQ(err.rfind("Error\n", 0), 0u) << c.what << ": " << err;
  }
  EXPECT_FALSE(fs::exists(root / "escape"));
  EXPECT_FALSE(fs::exists(photos + "/escape"));
  EXPECT_TRUE(ListFolder(outside, "*", ListKind::kBoth).empty());

  for (const std::string& folder : {std::string(), std::string("Out"), std::string("a\nb")}) {
    std::string err;
    EXPECT_EQ(MakeModulationOutputName(cat, "/t/a", 0, "", "", folder, 0, &err), "") << folder;
    EXPECT_FALSE(err.empty());
  }
}

TEST_F(BatchOutputNames, SettingsVariantsReadTheBatchSection) {
  Profile::SetProfileRootForTests(root / "config");
  {
    Profile profile("batch names test");
    std::string err;
    // Defaults: JPEG beside the input with "_pr".
    EXPECT_EQ(MakeBatchOutputNameFromSettings(cat, &err, profile), photos + "/cat_pr.jpg");
    profile.WriteProfileInt(kBatchSection, "Format", 1);
    profile.WriteProfileInt(kBatchSection, "OutputType", 2);
    profile.WriteProfileString(kBatchSection, "Prefix", "w_");
    profile.WriteProfileString(kBatchSection, "Suffix", "_v");
    profile.WriteProfileString(kBatchSection, "Path", "Processed\\");
    profile.WriteProfileString(kBatchSection, "TempOut", photos + "/");
    EXPECT_EQ(MakeBatchOutputNameFromSettings(cat, &err, profile),
              MakeBatchOutputName(cat, 1, 2, "w_", "_v", "Processed\\"));
    EXPECT_EQ(MakeBatchOutputNameFromSettings(cat, &err, profile), photos + "/Processed/w_cat_v.png");
    EXPECT_EQ(MakeModulationOutputNameFromSettings(cat, "/t/Oil.zef", 42, &err, profile),
              photos + "/w_cat_Oil_v_042.png");
  }
  Profile::SetProfileRootForTests({});
}

}  // namespace
}  // namespace wyl
