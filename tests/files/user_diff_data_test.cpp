// The stock-versus-user overlay over two scratch trees standing in for the
// documents folder and the stock content folder.
#include "files/user_diff_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/files_util.h"
#include "platform/core/known_folders.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

class UserDiffData : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = test::ScratchDir("user_diff_data");
    docs_ = root_ / "docs";
    stock_ = root_ / "stock";
    fs::create_directories(docs_);
    fs::create_directories(stock_ / "objectpacks");
    SetKnownFolderForTests(KnownFolder::kDocuments, docs_);
    SetKnownFolderForTests(KnownFolder::kStockContent, stock_);
  }
  void TearDown() override {
    SetKnownFolderForTests(KnownFolder::kDocuments, {});
    SetKnownFolderForTests(KnownFolder::kStockContent, {});
  }
  static void Touch(const fs::path& p, const std::string& text = "x") {
    fs::create_directories(p.parent_path());
    ASSERT_TRUE(WriteWholeFile(p, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size())));
  }
  fs::path root_, docs_, stock_;
};

TEST_F(UserDiffData, ConstructionCreatesTheUserTree) {
  CUserDiffData d(kUserDiffProduct, "objectpacks");
  EXPECT_TRUE(fs::is_directory(docs_ / "WYL" / "objectpacks"));
  EXPECT_EQ(d.GetUserDir(), (docs_ / "WYL" / "objectpacks").string());
  EXPECT_EQ(d.GetStockDir(), (stock_ / "objectpacks").string());
  d.SetRelativeFolder("Portraits", true);
  EXPECT_EQ(d.GetRelativeFolder(), "/Portraits");
  EXPECT_TRUE(fs::is_directory(docs_ / "WYL" / "objectpacks" / "Portraits"));
  EXPECT_EQ(d.GetStockDir(), (stock_ / "objectpacks" / "Portraits").string());
  EXPECT_EQ(d.GetStockRoot(), (stock_ / "objectpacks").string());
  d.SetRelativeFolder("", false);
  EXPECT_FALSE(d.HasRelativeFolder());
  EXPECT_EQ(d.GetUserDir(), (docs_ / "WYL" / "objectpacks").string());
}

TEST_F(UserDiffData, EmptySubFolderIgnoresTheRelativeFolderOnTheUserSide) {
  CUserDiffData d(kUserDiffProduct, "");
  d.SetRelativeFolder("/x", false);
  EXPECT_EQ(d.GetUserDir(), (docs_ / "WYL").string());
  EXPECT_EQ(d.GetStockDir(), stock_.string() + "//x");
  EXPECT_EQ(d.MakeUserFolder("Thumbnails"), (docs_ / "WYL" / "Thumbnails").string());
  EXPECT_TRUE(fs::is_directory(docs_ / "WYL" / "Thumbnails"));
}

TEST_F(UserDiffData, UserCopyWinsAndOriginFollowsBothTrees) {
  CUserDiffData d(kUserDiffProduct, "objectpacks");
  const fs::path stockFile = stock_ / "objectpacks" / "Oil.zef";
  const fs::path userFile = docs_ / "WYL" / "objectpacks" / "Oil.zef";
  EXPECT_EQ(d.GetFileOrigin("Oil.zef"), 0);
  EXPECT_EQ(d.GetFileOrigin(""), 0);
  EXPECT_EQ(d.ResolvePath("Oil.zef"), "");
  Touch(stockFile);
  EXPECT_EQ(d.GetFileOrigin("Oil.zef"), 2);
  EXPECT_EQ(d.ResolvePath("Oil.zef"), stockFile.string());
  Touch(userFile);
  EXPECT_EQ(d.GetFileOrigin("Oil.zef"), 3);
  EXPECT_EQ(d.ResolvePath("Oil.zef"), userFile.string());
  // A folder part of the name is dropped: only the current folders count.
  EXPECT_EQ(d.ResolvePath("Old/Oil.zef"), userFile.string());
  EXPECT_EQ(d.GetUserFilePath("Old/Oil.zef"), userFile.string());
  fs::remove(stockFile);
  EXPECT_EQ(d.GetFileOrigin("Oil.zef"), 1);
  fs::remove(userFile);
  EXPECT_EQ(d.GetFileOrigin("Oil.zef"), 0);
}

TEST_F(UserDiffData, StockNamesAreFoundWhateverTheirCase) {
  CUserDiffData d(kUserDiffProduct, "objectpacks");
  Touch(stock_ / "objectpacks" / "Quorrin.zef");
  EXPECT_EQ(d.ResolvePath("quorrin.ZEF"), (stock_ / "objectpacks" / "Quorrin.zef").string());
  EXPECT_EQ(d.GetFileOrigin("QUORRIN.zef"), 2);
}

TEST_F(UserDiffData, RelativePathKeepsItsFolderPartButNeverLeavesTheTree) {
  CUserDiffData d(kUserDiffProduct, "objectpacks");
  Touch(stock_ / "objectpacks" / "Old" / "x.zef");
  Touch(stock_ / "secret.txt");
  EXPECT_EQ(d.ResolveRelativePath("Old/x.zef"), (stock_ / "objectpacks" / "Old" / "x.zef").string());
  EXPECT_EQ(d.ResolvePath("Old/x.zef"), "");
  EXPECT_EQ(d.ResolveRelativePath("../secret.txt"), "");
  EXPECT_EQ(d.ResolveRelativePath((stock_ / "secret.txt").string()), "");
  EXPECT_EQ(d.ResolvePath(".."), "");
}

TEST_F(UserDiffData, PreferredVariantSearchesTheUserTreeFirst) {
  CUserDiffData d(kUserDiffProduct, "objectpacks");
  Touch(docs_ / "WYL" / "objectpacks" / "Oil.zef");
  Touch(stock_ / "objectpacks" / "Oil.hdzef");
  EXPECT_EQ(d.ResolvePreferredVariant("Oil", ".hdzef", ".zef"), (docs_ / "WYL" / "objectpacks" / "Oil.zef").string());
  EXPECT_EQ(d.ResolvePreferredVariant("Oil", ".hdzef", ""), (stock_ / "objectpacks" / "Oil.hdzef").string());
  EXPECT_EQ(d.ResolvePreferredVariant("Gone", ".hdzef", ".zef"), "");
}

TEST_F(UserDiffData, EnsureUserCopyCopiesOnceAndNeverWritesTheStockFile) {
  CUserDiffData d(kUserDiffProduct, "Vortrel");
  fs::create_directories(stock_ / "Vortrel");
  Touch(stock_ / "Vortrel" / "canny.vevev", "stock");
  int copied = -1;
  std::string p = d.EnsureUserCopy("canny.vevev", &copied);
  EXPECT_EQ(copied, 1);
  EXPECT_EQ(p, (docs_ / "WYL" / "Vortrel" / "canny.vevev").string());
  std::string text;
  ASSERT_TRUE(ReadWholeFile(p, &text));
  EXPECT_EQ(text, "stock");
  Touch(p, "edited");
  EXPECT_EQ(d.EnsureUserCopy("canny.vevev", &copied), p);
  EXPECT_EQ(copied, 0);
  ASSERT_TRUE(ReadWholeFile(stock_ / "Vortrel" / "canny.vevev", &text));
  EXPECT_EQ(text, "stock");
  EXPECT_EQ(d.EnsureUserCopy("missing.vevev", &copied), "");
  EXPECT_EQ(copied, 0);
}

TEST_F(UserDiffData, ListFilesMergesDedupesHidesMarkersAndSorts) {
  CUserDiffData d(kUserDiffProduct, "objectpacks");
  const fs::path user = docs_ / "WYL" / "objectpacks";
  const fs::path stock = stock_ / "objectpacks";
  Touch(user / "Oil.ppg");
  Touch(stock / "Oil.ppg");
  Touch(user / "Zed.PPG");
  Touch(stock / "zed.ppg");
  Touch(user / "Gone_deleted_.ppg");
  Touch(stock / "Gone.ppg");
  Touch(stock / "apple.ppg");
  Touch(stock / "other.zef");
  Touch(user / "Old" / "Sub.ppg");
  Touch(user / "Old" / "Deep" / "Two.ppg");
  Touch(stock / "StockSub" / "No.ppg");

  std::vector<std::string> out{"kept"};
  d.ListFiles("*.ppg", out, true, "", true, true);
  EXPECT_EQ(out, (std::vector<std::string>{"kept", "Old/Sub.ppg", "apple.ppg", "Oil.ppg", "Zed.PPG", "zed.ppg"}));

  std::vector<std::string> same;
  d.ListFiles("ppg", same, true, "", true, true);
  EXPECT_EQ(std::vector<std::string>(out.begin() + 1, out.end()), same);

  for (const char* everything : {"*", "*.*"}) {
    std::vector<std::string> none;
    d.ListFiles(everything, none);
    EXPECT_TRUE(none.empty()) << everything;
  }
}

TEST_F(UserDiffData, NumberedModeListsTheVariationsOfOneTemplate) {
  CUserDiffData d(kUserDiffProduct, "objectpacks");
  const fs::path stock = stock_ / "objectpacks";
  for (const char* n : {"Oil.000", "Oil.001", "Oil.002", "Oil.zef", "Other.001", "Oil.1234"}) Touch(stock / n);
  std::vector<std::string> out;
  d.ListFiles("999", out, true, "Oil");
  // The last three characters decide: Oil.1234 reads 234.
  EXPECT_EQ(out, (std::vector<std::string>{"Oil.001", "Oil.002", "Oil.1234"}));
  std::vector<std::string> all;
  CUserDiffData::CollectFiles(stock.string(), "999", all, "", false, "");
  EXPECT_EQ(all, (std::vector<std::string>{"Oil.001", "Oil.002", "Oil.1234", "Other.001"}));
}

TEST_F(UserDiffData, CollectFilesMatchesNamesWithoutExtensionAndMissingFolders) {
  Touch(stock_ / "x" / "README");
  std::vector<std::string> out;
  CUserDiffData::CollectFiles((stock_ / "x").string(), "readme", out, "", false, "p/");
  EXPECT_EQ(out, (std::vector<std::string>{"p/README"}));
  CUserDiffData::CollectFiles((stock_ / "nowhere").string(), "zef", out, "", true, "");
  EXPECT_EQ(out.size(), 1u);
  std::vector<std::string> full;
  Touch(stock_ / "x" / "a.vevev");
  ListFolderFiles((stock_ / "x").string() + "/", "*.vevev", full);
  EXPECT_EQ(full, (std::vector<std::string>{(stock_ / "x" / "a.vevev").string()}));
}

}  // namespace
}  // namespace wyl
