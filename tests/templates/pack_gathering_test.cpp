// Gathering a template's files for its archive through the stock-versus-user
// overlay, the help page parsing, and a stock template packed, installed on
// a fresh user folder and painted: the same picture as the original.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/core/archive.h"
#include "platform/core/files_util.h"
#include "templates/make_zef_model.h"
#include "templates/packs/archive_installer.h"
#include "templates/packs/pack_gathering.h"
#include "templates/packs/template_archive.h"
#include "tests/document/run_fixture.h"
#include "tests/support/scratch_folders.h"
#include "tests/document/doc_status_code.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

bool Put(const fs::path& p, const std::string& text = "x") {
  fs::create_directories(p.parent_path());
  return AtomicSave(p, std::string_view(text));
}

std::vector<std::string> Names(const std::vector<fs::path>& paths) {
  std::vector<std::string> out;
  for (const fs::path& p : paths) out.push_back(p.filename().string());
  return out;
}

using Strings = std::vector<std::string>;

class GatheringTest : public test::ScratchContentFolders {
 protected:
  fs::path Stock(const std::string& rel) const { return stock / rel; }
};

TEST_F(GatheringTest, StockTemplateWithAUserCompanion) {
  ASSERT_TRUE(Put(Stock("objectpacks/A.zef"), "stock zef"));
  ASSERT_TRUE(Put(Stock("objectpacks/A.ze2"), "stock ze2"));
  ASSERT_TRUE(Put(Stock("objectpacks/A.jpg")));
  ASSERT_TRUE(Put(Stock("objectpacks/A.mat")));
  ASSERT_TRUE(Put(User("objectpacks") / "A.ze2", "user ze2"));
  ASSERT_TRUE(Put(User("objectpacks") / "A.meta"));
  ASSERT_TRUE(Put(Stock("Preview/A.zef.jpg")));
  TemplatePack p;
  ASSERT_TRUE(GatherTemplatePack("A.zef", "", &p));
  EXPECT_EQ(p.templatePath, Stock("objectpacks/A.zef"));
  // Template first, companions in their order, the user copy winning.
  EXPECT_EQ(Names(p.templateFiles), (Strings{"A.zef", "A.ze2", "A.jpg", "A.meta", "A.mat"}));
  EXPECT_EQ(p.templateFiles[1], User("objectpacks") / "A.ze2");
  EXPECT_EQ(p.iconPath, Stock("objectpacks/A.jpg"));
  EXPECT_EQ(Names(p.previews), (Strings{"A.zef.jpg"}));
  EXPECT_EQ(p.overlayIndex, 0);
  EXPECT_EQ(p.subFolder, "");
  EXPECT_FALSE(GatherTemplatePack("Missing.zef", "", &p));
}

TEST_F(GatheringTest, VariationsStopAfterElevenMisses) {
  ASSERT_TRUE(Put(User("objectpacks") / "A.zef"));
  for (const char* v : {"A.000", "A.001", "A.005", "A.017", "A.003.lyr", "A.003.oln"})
    ASSERT_TRUE(Put(User("objectpacks") / v));
  ASSERT_TRUE(Put(User("Preview") / "A.001.jpg"));
  TemplatePack p;
  ASSERT_TRUE(GatherTemplatePack("A.zef", "", &p));
  // 017 comes after eleven misses (006 to 016): not found.
  EXPECT_EQ(Names(p.templateFiles), (Strings{"A.zef", "A.000", "A.001", "A.003.lyr", "A.003.oln", "A.005"}));
  EXPECT_EQ(Names(p.variations), (Strings{"A.000", "A.001", "A.005"}));
  EXPECT_EQ(Names(p.previews), (Strings{"A.001.jpg"}));
}

TEST_F(GatheringTest, HdTemplateInASubFolderWithPalettes) {
  const fs::path oils = User("objectpacks") / "Oils";
  ASSERT_TRUE(Put(oils / "A.hdzef"));
  ASSERT_TRUE(Put(oils / "A.hdze2"));
  ASSERT_TRUE(Put(oils / "A.hdjpg"));
  ASSERT_TRUE(Put(oils / "A.000"));
  ASSERT_TRUE(Put(oils / "Blue.zek"));
  ASSERT_TRUE(Put(oils / "Blue.grf"));
  ASSERT_TRUE(Put(oils / "Blue.jpg"));
  Archive ar = Archive::ForStoring();
  ar << "Wylvora ZEK" << int32_t(3) << "" << "Blue.zek" << "Gone.zek";
  fs::create_directories(oils);
  ASSERT_TRUE(ar.SaveToFile(oils / "A.hdpal"));
  ASSERT_TRUE(Put(User("Preview") / "Oils_A.hdzef.jpg"));
  ASSERT_TRUE(Put(User("Preview") / "Oils_A.000.jpg"));
  TemplatePack p;
  ASSERT_TRUE(GatherTemplatePack("A.hdzef", "/Oils", &p));
  EXPECT_EQ(p.overlayIndex, 1);
  EXPECT_EQ(p.subFolder, "Oils");
  EXPECT_EQ(p.subFolderPrefix, "Oils_");
  EXPECT_EQ(Names(p.templateFiles),
            (Strings{"A.hdzef", "A.hdze2", "A.hdpal", "A.hdjpg", "Blue.zek", "Blue.grf", "Blue.jpg", "A.000"}));
  EXPECT_EQ(Names(p.previews), (Strings{"Oils_A.hdzef.jpg", "Oils_A.000.jpg"}));
  // The archive's preview names lose the prefix.
  EXPECT_EQ(PreviewRecordName("Oils_A.000.jpg", p.subFolderPrefix), "PREV+A.000.jpg");
}

TEST_F(GatheringTest, HelpPageTitleTextAndPicture) {
  ASSERT_TRUE(Put(User("objectpacks") / "A.zef"));
  ASSERT_TRUE(Put(User("objectpacks") / "pics" / "x.jpg"));
  ASSERT_TRUE(Put(User("objectpacks") / "A.htm",
                  "<html><BODY class=a><p> Oil Study </p>\r\n<p><img width=3 SRC = 'pics\\x.jpg'></p>\r\n"
                  "<p><b>Inspired by:</b> caf\xE9</p></body></html>"));
  ASSERT_TRUE(Put(User("objectpacks") / "A_art.jpg"));
  TemplatePack p;
  ASSERT_TRUE(GatherTemplatePack("A.zef", "", &p));
  EXPECT_EQ(Names(p.helpFiles), (Strings{"A.htm", "A_art.jpg"}));
  EXPECT_EQ(p.helpTitle, "Oil Study");
  EXPECT_EQ(p.helpText, "<b>Inspired by:</b> caf\xC3\xA9");
  EXPECT_EQ(p.picturePath, User("objectpacks") / "pics" / "x.jpg");
}

// --- a stock template through its archive -------------------------------------

// Paints the small photo with `zef` (seeded, single-threaded, few strokes).
bool PaintWith(const fs::path& zef, CISImageEx& out) {
  test::RunDoc r;
  std::string error;
  if (!StatusCode(r.doc->SelectTemplateForRun(zef, 0), &error)) {
    ADD_FAILURE() << error;
    return false;
  }
  r.settings.m_bMultithreading = 0;
  r.settings.m_nThreads = 1;
  r.settings.m_nRunSeed = 3;
  r.settings.m_nNumStrokes = 300;
  if (!r.Load("coffee.png") || !r.PaintToEnd()) return false;
  // This program paints without the effect engine: a stock style's effect
  // is left out, and said so; nothing else may go wrong.
  for (const std::string& m : r.recorder.Messages()) EXPECT_EQ(m.rfind("Effect missing\n", 0), 0u) << m;
  return out.Copy(r.doc->Output()) == 0;
}

// A copy of the stock tree without the files of one template.
void CopyStockWithout(const fs::path& share, const fs::path& to, const std::string& stem) {
  for (auto it = fs::recursive_directory_iterator(share); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path rel = it->path().lexically_relative(share);
    if (it->is_directory()) {
      fs::create_directories(to / rel);
    } else if (!(rel.parent_path() == "objectpacks" && rel.filename().string().rfind(stem + ".", 0) == 0)) {
      fs::copy_file(it->path(), to / rel, fs::copy_options::overwrite_existing);
    }
  }
}

TEST(StockPack, PackedStockTemplateInstalledFreshPaintsTheSame) {
  const fs::path share = test::BuildShareDir();
  const std::string stem = "Pointillist";
  const fs::path zef = share / "objectpacks" / (stem + ".zef");
  if (!fs::exists(zef)) GTEST_SKIP() << "no stock content in " << share;
  (void)test::TestDataFile("photos/coffee.png");
  SetKnownFolderForTests(KnownFolder::kStockContent, share);
  SetKnownFolderForTests(KnownFolder::kDocuments, test::ScratchDir("pack_docs_original"));

  // Gathered: the template with every companion of its stock folder.
  TemplatePack pack;
  ASSERT_TRUE(GatherTemplatePack(stem + ".zef", "", &pack));
  std::set<std::string> stockFiles, packed;
  for (const auto& e : fs::directory_iterator(share / "objectpacks"))
    if (e.path().filename().string().rfind(stem + ".", 0) == 0) stockFiles.insert(e.path().filename().string());
  for (const auto& p : pack.templateFiles) packed.insert(p.filename().string());
  for (const auto& p : pack.helpFiles) packed.insert(p.filename().string());
  EXPECT_EQ(packed, stockFiles);
  EXPECT_EQ(pack.templateFiles.front(), zef);

  TemplateArchiveSources src;
  src.templateFiles = pack.templateFiles;
  src.previews = pack.previews;
  src.helpFiles = pack.helpFiles;
  src.effectFiles = pack.effectFiles;
  src.subFolderPrefix = pack.subFolderPrefix;
  const fs::path archive = test::ScratchDir("pack_archive") / "pointillist.wpk";
  std::string error;
  ASSERT_TRUE(WriteTemplateArchiveFile(archive, src, &error)) << error;

  CISImageEx original;
  ASSERT_TRUE(PaintWith(zef, original));

  // A fresh installation whose stock tree lacks the template.
  const fs::path stock = test::ScratchDir("pack_stock_without");
  CopyStockWithout(share, stock, stem);
  const fs::path docs = test::ScratchDir("pack_docs_fresh");
  SetKnownFolderForTests(KnownFolder::kStockContent, stock);
  SetKnownFolderForTests(KnownFolder::kDocuments, docs);
  InstallPrompts prompts;
  prompts.confirm = [](const InstallOffer&, std::string*) { return true; };
  const InstallOutcome o = InstallTemplateArchive(archive, prompts);
  ASSERT_EQ(o.result, 1) << o.message;
  const fs::path installed = docs / "WYL" / "objectpacks" / (stem + ".zef");
  ASSERT_TRUE(fs::exists(installed));
  ASSERT_FALSE(fs::exists(stock / "objectpacks" / (stem + ".zef")));

  CISImageEx again;
  ASSERT_TRUE(PaintWith(installed, again));
  EXPECT_TRUE(test::SamePixels(original, again)) << "mean difference " << test::MeanAbsDiff(original, again);

  SetKnownFolderForTests(KnownFolder::kStockContent, {});
  SetKnownFolderForTests(KnownFolder::kDocuments, {});
}

}  // namespace
}  // namespace wyl

namespace wyl {
namespace {

// The effect files a template's settings use: only the user's own, once each.
TEST_F(GatheringTest, EffectFilesOfTheUsersOwnOnly) {
  const fs::path share = test::BuildShareDir();
  if (!fs::exists(share / "objectpacks" / "Pastel.zef")) GTEST_SKIP() << "no stock content in " << share;
  fs::create_directories(stock / "objectpacks");
  for (const auto& e : fs::directory_iterator(share / "objectpacks"))
    if (e.path().filename().string().rfind("Pastel.", 0) == 0)
      fs::copy_file(e.path(), stock / "objectpacks" / e.path().filename());
  ASSERT_TRUE(Put(User("Vortrel") / "Mine.vevev"));
  ASSERT_TRUE(Put(Stock("Vortrel/Stocky.vevev")));
  ASSERT_TRUE(Put(User("Vortrel") / "Stocky.vevev"));  // a user copy of a stock effect
  for (int v : {1, 2}) {
    CMakeZefModel m;
    ASSERT_TRUE(m.LoadTemplateSettings(Stock("objectpacks/Pastel.zef"), Stock("objectpacks/Pastel.00" + std::to_string(v))));
    *m.EffectName("m_sRealVEVEV") = "Mine.vevev";
    *m.EffectName(v == 1 ? "m_sAddonAll" : "m_sVrelInsChangeInputVEVEV") = "Stocky.vevev";
    fs::create_directories(User("objectpacks"));
    std::string error;
    ASSERT_TRUE(m.SaveVariationFile(User("objectpacks") / ("Pastel.00" + std::to_string(v)), &error)) << error;
  }
  TemplatePack p;
  ASSERT_TRUE(GatherTemplatePack("Pastel.zef", "", &p));
  EXPECT_EQ(p.effectNames, (Strings{"Mine.vevev"}));
  ASSERT_EQ(p.effectFiles.size(), 1u);
  EXPECT_EQ(p.effectFiles[0], User("Vortrel") / "Mine.vevev");
}

}  // namespace
}  // namespace wyl
