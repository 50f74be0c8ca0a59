// The template file dialog's logic over a stock and a user folder: merged
// rows with origins, pictures and descriptions, variations, completion,
// navigation and the checks at OK.
#include <gtest/gtest.h>

#include "files/user_diff_data.h"
#include "platform/core/archive.h"
#include "platform/core/files_util.h"
#include "platform/core/known_folders.h"
#include "templates/make_zef_model.h"
#include "templates/template_file_chooser.h"
#include "templates/template_files.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

class FileChooser : public ::testing::Test {
 protected:
  void SetUp() override {
    root = test::ScratchDir("template_file_chooser");
    SetKnownFolderForTests(KnownFolder::kDocuments, root / "docs");
    SetKnownFolderForTests(KnownFolder::kStockContent, root / "stock");
    overlay.SetFolders("WYL", "objectpacks");
    stock = overlay.GetStockDir();
    user = overlay.GetUserDir();
    CreateFolders(stock);
    CreateFolders(user);
  }
  void TearDown() override {
    SetKnownFolderForTests(KnownFolder::kDocuments, {});
    SetKnownFolderForTests(KnownFolder::kStockContent, {});
  }
  static void Touch(const fs::path& p) { ASSERT_TRUE(AtomicSave(p, std::string("x"))); }
  static void Meta(const fs::path& templ, const std::string& description) {
    Archive ar = Archive::ForStoring();
    MetaFile m;
    m.description = description;
    StoreMetaFile(ar, m);
    ASSERT_TRUE(AtomicSave(MetaFilePath(templ), std::span<const uint8_t>(ar.TakeBuffer())));
  }
  fs::path root, stock, user;
  CUserDiffData overlay;
};

TEST_F(FileChooser, RowsMergeBothFoldersOnceWithTheirOrigins) {
  Touch(stock / "Portrait.zef");
  Meta(stock / "Portrait.zef", "Soft portrait|skin,warm");
  Touch(user / "PORTRAIT.zef");
  Touch(user / "Mine.zef");
  Touch(stock / "Other.hdzef");  // another type
  CreateFolders(user / "Old");
  CreateFolders(user / ".hidden");
  TemplateFileChooser c(overlay, root / "stock");
  c.m_sDefaultDescription = "No description";
  c.AddFileType("Standard Template (*.zef)", "*.zef");
  c.AddFileType("HD Template (*.hdzef)", ".hdzef");
  const auto& rows = c.FillList();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].kind, TemplateFileRow::kFolder);
  EXPECT_EQ(rows[0].pathText, "Old");
  EXPECT_EQ(rows[0].infoText, "[FOLDER]");
  EXPECT_EQ(rows[1].pathText, "Mine");
  EXPECT_EQ(rows[1].itemText, "No description");
  EXPECT_EQ(rows[1].infoText, "");
  EXPECT_EQ(rows[1].note, "User");
  EXPECT_EQ(rows[2].pathText, "Portrait");  // the stock name as written
  EXPECT_EQ(rows[2].infoText, "Factory");
  EXPECT_EQ(rows[2].note, "Modified");
  EXPECT_EQ(rows[2].origin, 1);
  // The description is the user copy's (none here), so the default; the
  // stock one cut at its bar shows once the copy is gone.
  DeleteFile(user / "PORTRAIT.zef");
  EXPECT_EQ(c.FillList()[2].itemText, "Soft portrait");
  EXPECT_EQ(c.Rows()[2].note, "");
  c.SelectType(1);
  ASSERT_EQ(c.FillList().size(), 2u);
  EXPECT_EQ(c.Rows()[1].pathText, "Other");
}

TEST_F(FileChooser, DeletionMarkersHideStockFilesAndAreNotListed) {
  for (const char* f : {"Oil.zef", "Ink.zef", "Wash.zef", "Wash_deleted_.zef"}) Touch(stock / f);
  Touch(user / "Oil_deleted_.zef");
  Touch(user / "Wash.zef");  // a stock marker never hides a user file
  TemplateFileChooser c(overlay, root / "stock");
  c.AddFileType("Standard", ".zef");
  c.FillList();
  std::vector<std::string> names;
  for (const auto& r : c.Rows()) names.push_back(r.pathText + "/" + r.note);
  EXPECT_EQ(names, (std::vector<std::string>{"Ink/", "Wash/User"}));
}

TEST_F(FileChooser, PicturesFallBackToTheirStandIns) {
  for (const char* f : {"Portrait.hdzef", "Portrait.jpg", "X_Study.zef", "x_Other.zef", "Lone.hdzef"}) Touch(stock / f);
  for (const char* f : {"defaultx.jpg", "default.jpg", "default.hdjpg"}) Touch(root / "stock" / f);
  TemplateFileChooser c(overlay, root / "stock");
  c.AddFileType("Standard", ".zef");
  c.AddFileType("HD", ".hdzef");
  c.FillList();
  ASSERT_EQ(c.Rows().size(), 2u);
  EXPECT_EQ(c.Rows()[0].picture, root / "stock" / "default.jpg");  // x_Other: lower-case x
  EXPECT_EQ(c.Rows()[1].picture, root / "stock" / "defaultx.jpg");
  c.SelectType(1);
  c.FillList();
  ASSERT_EQ(c.Rows().size(), 2u);
  EXPECT_EQ(c.Rows()[0].picture, root / "stock" / "default.hdjpg");
  EXPECT_EQ(c.Rows()[1].picture, stock / "Portrait.jpg");  // no Portrait.hdjpg
}

TEST_F(FileChooser, VariationsAreListedWholeWithTheirNumber) {
  CMakeZefModel m;
  m.m_sVariationDescription = "Warm\nmore orange";
  ASSERT_TRUE(m.SaveVariationFile(stock / "Portrait.001"));
  ASSERT_TRUE(m.SaveVariationFile(stock / "Portrait.000"));
  Touch(stock / "Portrait.002");  // not a variation record
  TemplateFileChooser c(overlay, root / "stock");
  c.AddFileType("Template Variations (*.0)", ".0");
  c.FillList();
  ASSERT_EQ(c.Rows().size(), 2u);
  EXPECT_EQ(c.Rows()[0].pathText, "Portrait.001");
  EXPECT_EQ(c.Rows()[0].itemText, "(1) Warm");
  EXPECT_EQ(c.Rows()[1].itemText, "Can't read description");
  c.Choose(c.Rows()[0]);
  EXPECT_EQ(c.GetFileName(), "Portrait.001");
}

TEST_F(FileChooser, CompletionNavigationAndTheChecksAtOk) {
  Touch(stock / "Portrait.zef");
  CreateFolders(user / "Old");
  Touch(user / "Old" / "Aged.zef");
  TemplateFileChooser c(overlay, root / "stock");
  c.AddFileType("Standard", ".zef");
  c.SetInitialName("/some/where/Portrait.zef");
  EXPECT_EQ(c.FileName(), "Portrait");
  c.FillList();
  EXPECT_EQ(c.Complete("po"), "Portrait");
  EXPECT_EQ(c.Complete("pz"), "");
  EXPECT_FALSE(c.IsListed("po"));
  std::vector<std::string> told;
  auto tell = [&](const std::string& t) { told.push_back(t); };
  int asked = 0;
  auto no = [&](const std::string& q) {
    ++asked;
    EXPECT_EQ(q, "Confirm Overwrite?\n'portrait.zef' already exist\n\nDo you want to replace it ? ");
    return false;
  };
  // Open mode: the name must be listed unless new names are allowed.
  EXPECT_TRUE(c.Accept(no, tell));
  c.FileName() = "Nothing";
  EXPECT_FALSE(c.Accept(no, tell));
  EXPECT_EQ(told.back(), "File Does not Exist\nYou typed a non existing file...");
  c.AllowNewName();
  EXPECT_TRUE(c.Accept(no, tell));
  c.FileName() = "";
  EXPECT_FALSE(c.Accept(no, tell));
  EXPECT_EQ(told.back(), "Nothing to load\nYou didn't select any file");
  c.FileName() = "..";
  EXPECT_FALSE(c.Accept(no, tell));
  EXPECT_EQ(c.FileName(), "");
  // Save mode: a listed name asks before it is replaced.
  c.SetSaveMode();
  c.FileName() = "portrait";
  EXPECT_FALSE(c.Accept(no, tell));
  EXPECT_EQ(asked, 1);
  c.FileName() = "";
  EXPECT_FALSE(c.Accept(no, tell));
  EXPECT_EQ(told.back(), "You need to specify file name or select a file to overwrite");
  // Into the sub-folder and back to the root.
  ASSERT_EQ(c.Rows()[0].kind, TemplateFileRow::kFolder);
  c.Choose(c.Rows()[0]);
  EXPECT_EQ(overlay.GetRelativeFolder(), "/Old");
  ASSERT_EQ(c.Rows().size(), 2u);
  EXPECT_EQ(c.Rows()[0].kind, TemplateFileRow::kFolderUp);
  EXPECT_EQ(c.Rows()[0].itemText, "/Old");
  EXPECT_EQ(c.Rows()[1].pathText, "Aged");
  c.Choose(c.Rows()[0]);
  EXPECT_FALSE(overlay.HasRelativeFolder());
  // Without file types nothing is listed and a name ends in a dot.
  TemplateFileChooser bare(overlay, root / "stock");
  EXPECT_TRUE(bare.FillList().size() == 1u && bare.Rows()[0].kind == TemplateFileRow::kFolder);
  bare.FileName() = "Oil";
  EXPECT_EQ(bare.GetFileName(), "Oil.");
}

}  // namespace
}  // namespace wyl
