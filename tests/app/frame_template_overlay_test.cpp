// The main frame's template overlay for the document: companions of a
// template resolve to the user's copy first, user copies are written in the
// user folder of the template's own folder, and a template opened from
// elsewhere keeps its own companions.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/known_folders.h"
#include "tests/app/frame_fixture.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

class FrameTemplateOverlayTest : public test::FrameFixture {
 protected:
  FrameTemplateOverlayTest() : FrameFixture("frameoverlay_") {}
  void BeforeFrame() override {
    stock = root / "stock";
    docs = root / "docs";
    fs::create_directories(stock / "objectpacks" / "Oils");
    fs::create_directories(docs / "WYL" / "objectpacks" / "Oils");
    SetKnownFolderForTests(KnownFolder::kStockContent, stock);
    SetKnownFolderForTests(KnownFolder::kDocuments, docs);
  }
  void TearDown() override {
    FrameFixture::TearDown();
    SetKnownFolderForTests(KnownFolder::kStockContent, {});
    SetKnownFolderForTests(KnownFolder::kDocuments, {});
  }
  static void Put(const fs::path& p) { std::ofstream(p) << "x"; }
  fs::path stock, docs;
};

TEST_F(FrameTemplateOverlayTest, CompanionsResolveToTheUsersCopyFirstAndUserCopiesStayInTheUserFolder) {
  const fs::path stockOils = stock / "objectpacks" / "Oils", userOils = docs / "WYL" / "objectpacks" / "Oils";
  Put(stockOils / "Rich.zef");
  Put(stockOils / "Rich.pnl");
  Put(stockOils / "Rich.lyr");
  Put(userOils / "Rich.pnl");
  settings.m_sTemplatePath = stockOils / "Rich.zef";
  DocumentHost& host = doc->Host();
  EXPECT_EQ(host.ResolveTemplatePath(stockOils / "Rich.pnl"), userOils / "Rich.pnl");
  EXPECT_EQ(host.ResolveTemplatePath(stockOils / "Rich.lyr"), stockOils / "Rich.lyr");
  EXPECT_EQ(host.ResolveTemplatePath("Rich.pnl"), userOils / "Rich.pnl");  // in the current template's folder
  EXPECT_EQ(host.ResolveTemplatePath(stockOils / "Missing.pnl"), std::nullopt);
  // A new variation of the stock template goes to the user's Oils folder.
  EXPECT_EQ(host.UserTemplateFilePath("Rich.001"), userOils / "Rich.001");
  for (const char* bad : {"", "..", "../Rich.001", "sub/Rich.001"})
    EXPECT_EQ(host.UserTemplateFilePath(bad), std::nullopt) << bad;
  // A template from elsewhere: its own folder, never a stock file of the same name.
  const fs::path elsewhere = root / "mine";
  fs::create_directories(elsewhere);
  Put(elsewhere / "Rich.zef");
  settings.m_sTemplatePath = elsewhere / "Rich.zef";
  EXPECT_EQ(host.ResolveTemplatePath(elsewhere / "Rich.pnl"), std::nullopt);
  EXPECT_EQ(host.UserTemplateFilePath("Rich.001"), std::nullopt);
}

}  // namespace
}  // namespace wyl
