// The template editor's variation commands over a user and a stock folder:
// list choice, add (with the parts it copies), save, update and delete with
// the factory protection, answered by a scripted set of prompts.
#include <gtest/gtest.h>

#include <deque>

#include "files/user_diff_data.h"
#include "platform/core/files_util.h"
#include "platform/core/known_folders.h"
#include "templates/template_files.h"
#include "templates/variation_commands.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

// Answers from a script and records every text shown.
struct Script : VariationPrompts {
  std::deque<bool> answers;
  std::string chooseName, chooseDescription;
  bool cancel = false;
  std::vector<std::string> shown;
  std::string offeredName;
  void Tell(const std::string& t) override { shown.push_back(t); }
  bool Ask(const std::string& t) override {
    shown.push_back(t);
    if (answers.empty()) return false;
    const bool a = answers.front();
    answers.pop_front();
    return a;
  }
  bool ChooseVariation(const fs::path&, const std::string& title, const std::string& variationFileName,
                       std::string& name, std::string& description) override {
    shown.push_back("choose " + title);
    offeredName = variationFileName;
    if (cancel) return false;
    name = chooseName;
    description = chooseDescription;
    return true;
  }
  bool Showed(const std::string& start) const {
    for (const auto& t : shown)
      if (t.rfind(start, 0) == 0) return true;
    return false;
  }
};

class VariationCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    root = test::ScratchDir("variation_commands");
    SetKnownFolderForTests(KnownFolder::kDocuments, root / "docs");
    SetKnownFolderForTests(KnownFolder::kStockContent, root / "stock");
    overlay.SetFolders("WYL", "objectpacks");
    preview.SetFolders("WYL", "Preview");
    CreateFolders(overlay.GetUserDir());
    CreateFolders(preview.GetUserDir());
    stock = overlay.GetStockDir();
    user = overlay.GetUserDir();
    CreateFolders(stock);
    ASSERT_TRUE(AtomicSave(fs::path(stock) / "Oil.zef", std::string("container")));
    Variation(fs::path(stock) / "Oil.000", "Main", 1);
    Variation(fs::path(stock) / "Oil.001", "Stock one", 11);
    s.mainTemplatePath = fs::path(stock) / "Oil.zef";
    s.layerPartBase = s.outlinePartBase = fs::path(stock) / "Oil";
    s.BuildVariationPartPaths();
  }
  void TearDown() override {
    SetKnownFolderForTests(KnownFolder::kDocuments, {});
    SetKnownFolderForTests(KnownFolder::kStockContent, {});
  }
  static void Variation(const fs::path& p, const std::string& description, int cycles) {
    CMakeZefModel m;
    m.m_sVariationDescription = description;
    m.m_nCycles = cycles;
    ASSERT_TRUE(m.SaveVariationFile(p));
  }
  fs::path root;
  std::string stock, user;
  CUserDiffData overlay, preview;
  TemplateEditorSession s;
  Script prompts;
};

TEST_F(VariationCommands, ListChoiceLoadsTheItemOrTheMainVariation) {
  ASSERT_TRUE(ChooseListedVariation(s, overlay, "Oil.001"));
  EXPECT_EQ(s.settings.m_nCycles, 11);
  EXPECT_EQ(s.variationPath, fs::path(stock) / "Oil.001");
  EXPECT_EQ(s.currentVariationNumber, "001");
  EXPECT_EQ(s.layerPartPath, fs::path(stock) / "Oil.001.lyr");
  EXPECT_TRUE(s.CanSaveVariation());
  ASSERT_TRUE(ChooseListedVariation(s, overlay, "Oil.zef"));
  EXPECT_EQ(s.settings.m_nCycles, 1);
  EXPECT_TRUE(s.variationPath.empty());
  EXPECT_EQ(s.currentVariationNumber, "000");
  EXPECT_FALSE(s.CanSaveVariation());
  // Another name, or a variation that is not there: nothing changes.
  EXPECT_FALSE(ChooseListedVariation(s, overlay, "Oil.jpg"));
  EXPECT_FALSE(ChooseListedVariation(s, overlay, "Oil.004"));
  EXPECT_EQ(s.currentVariationNumber, "000");
}

TEST_F(VariationCommands, AddWritesToTheUserFolderAndTakesTheLayerPartAlong) {
  ASSERT_TRUE(AtomicSave(fs::path(stock) / "Oil.000.lyr", std::string("layers")));
  s.settings.m_nCycles = 4;
  prompts.chooseName = "Oil.002";
  prompts.chooseDescription = "Loose\nFewer strokes";
  ASSERT_TRUE(AddVariation(s, overlay, prompts));
  EXPECT_TRUE(prompts.Showed("choose Oil"));
  const fs::path target = fs::path(user) / "Oil.002";
  EXPECT_TRUE(FileExists(target));
  EXPECT_FALSE(FileExists(fs::path(stock) / "Oil.002"));
  EXPECT_EQ(ReadVariationDescription(target), "Loose\nFewer strokes");
  EXPECT_EQ(s.variationPath, target);
  EXPECT_EQ(s.currentVariationNumber, "002");
  EXPECT_TRUE(s.templatesChanged);
  std::string part;
  ASSERT_TRUE(ReadWholeFile(fs::path(user) / "Oil.002.lyr", &part));
  EXPECT_EQ(part, "layers");
  EXPECT_FALSE(FileExists(fs::path(user) / "Oil.002.oln"));  // no outline part to take
  // The list shows both variations and selects the new one.
  ASSERT_EQ(s.list.items.size(), 3u);
  EXPECT_EQ(s.list.items[2].name, "Loose");
  EXPECT_EQ(s.list.selectedValue, 2);
}

TEST_F(VariationCommands, AddAndSaveRefuseWhatIsNotASavedMainTemplate) {
  TemplateEditorSession fresh;
  EXPECT_FALSE(AddVariation(fresh, overlay, prompts));
  EXPECT_TRUE(prompts.Showed("Template not yet Created\n"));
  EXPECT_FALSE(SaveVariation(fresh, overlay, prompts));
  s.mainTemplatePath = fs::path(stock) / "Warm000.zek";
  EXPECT_FALSE(AddVariation(s, overlay, prompts));
  EXPECT_TRUE(prompts.Showed("Not exactly correct file...\n"));
  s.mainTemplatePath = fs::path(stock) / "Oil.zef";
  EXPECT_FALSE(SaveVariation(s, overlay, prompts));  // editing the main variation
  EXPECT_TRUE(prompts.Showed("You are not editing Variation\n"));
  prompts.cancel = true;
  EXPECT_FALSE(AddVariation(s, overlay, prompts));
  EXPECT_TRUE(ListFolder(user, "Oil.*").empty());
}

TEST_F(VariationCommands, SaveWritesTheChosenNameAndKeepsTheEditedPath) {
  ASSERT_TRUE(ChooseListedVariation(s, overlay, "Oil.001"));
  s.settings.m_nCycles = 7;
  prompts.chooseName = "Oil.003";
  prompts.chooseDescription = "Copy\n";
  ASSERT_TRUE(SaveVariation(s, overlay, prompts));
  EXPECT_EQ(prompts.offeredName, "Oil.001");
  EXPECT_TRUE(FileExists(fs::path(user) / "Oil.003"));
  EXPECT_EQ(s.variationPath, fs::path(stock) / "Oil.001");
  EXPECT_EQ(s.lastSavedVariation, "Oil.003");
}

TEST_F(VariationCommands, UpdateKeepsTheVariationsOwnTextAndNeverTouchesStock) {
  s.settings.m_nCycles = 9;
  s.settings.m_sVariationDescription = "editor text";
  TemplateListItem item{"Stock one", "", "Oil.001", 1, true, {}};
  prompts.answers = {false};
  EXPECT_FALSE(OverwriteVariation(s, overlay, prompts, item));
  EXPECT_FALSE(FileExists(fs::path(user) / "Oil.001"));
  prompts.answers = {true};
  ASSERT_TRUE(OverwriteVariation(s, overlay, prompts, item));
  EXPECT_TRUE(prompts.Showed("Overwrite variation Stock one?\n"));
  EXPECT_EQ(ReadVariationDescription(fs::path(user) / "Oil.001"), "Stock one");
  CMakeZefModel back;
  ASSERT_EQ(back.LoadVariationFile(fs::path(stock) / "Oil.001"), 1);
  EXPECT_EQ(back.m_nCycles, 11);  // the factory file as it was
  ASSERT_EQ(back.LoadVariationFile(fs::path(user) / "Oil.001"), 1);
  EXPECT_EQ(back.m_nCycles, 9);
  // The main item is not a variation.
  TemplateListItem main{"Oil", "", "Oil.zef", 0, false, {}};
  EXPECT_FALSE(OverwriteVariation(s, overlay, prompts, main));
  EXPECT_TRUE(prompts.Showed("Not a variation\n"));
}

TEST_F(VariationCommands, DeleteByOriginRefusesResetsOrRemoves) {
  // A factory variation alone cannot be deleted.
  TemplateListItem one{"Stock one", "", "Oil.001", 1, true, {}};
  EXPECT_FALSE(DeleteVariation(s, overlay, preview, prompts, one));
  EXPECT_TRUE(prompts.Showed("Original Factory Variation!\n"));
  EXPECT_TRUE(FileExists(fs::path(stock) / "Oil.001"));
  // A user copy of it is reset: the copy goes, the stock one is loaded.
  Variation(fs::path(user) / "Oil.001", "Changed", 5);
  ASSERT_TRUE(ChooseListedVariation(s, overlay, "Oil.001"));
  EXPECT_EQ(s.settings.m_nCycles, 5);
  prompts.answers = {true};
  ASSERT_TRUE(DeleteVariation(s, overlay, preview, prompts, one));
  EXPECT_TRUE(prompts.Showed("Reset to Factory Settings?\n"));
  EXPECT_FALSE(FileExists(fs::path(user) / "Oil.001"));
  EXPECT_TRUE(FileExists(fs::path(stock) / "Oil.001"));
  EXPECT_EQ(s.settings.m_nCycles, 11);
  EXPECT_EQ(s.variationPath, fs::path(stock) / "Oil.001");
  // A user variation goes with its parts and preview picture, leaving a gap;
  // the main variation is loaded.
  Variation(fs::path(user) / "Oil.004", "Four", 4);
  Variation(fs::path(user) / "Oil.005", "Five", 5);
  ASSERT_TRUE(AtomicSave(fs::path(user) / "Oil.004.lyr", std::string("l")));
  ASSERT_TRUE(AtomicSave(fs::path(preview.GetUserDir()) / "Oil.004.jpg", std::string("j")));
  ASSERT_TRUE(ChooseListedVariation(s, overlay, "Oil.004"));
  TemplateListItem four{"Four", "", "Oil.004", 2, true, {}};
  prompts.answers = {false};
  EXPECT_FALSE(DeleteVariation(s, overlay, preview, prompts, four));
  EXPECT_TRUE(FileExists(fs::path(user) / "Oil.004"));
  prompts.answers = {true};
  ASSERT_TRUE(DeleteVariation(s, overlay, preview, prompts, four));
  EXPECT_TRUE(prompts.Showed("Delete User Variation Four? \n"));
  EXPECT_FALSE(FileExists(fs::path(user) / "Oil.004"));
  EXPECT_FALSE(FileExists(fs::path(user) / "Oil.004.lyr"));
  EXPECT_FALSE(FileExists(fs::path(preview.GetUserDir()) / "Oil.004.jpg"));
  EXPECT_TRUE(FileExists(fs::path(user) / "Oil.005"));
  EXPECT_TRUE(s.variationPath.empty());
  EXPECT_EQ(s.currentVariationNumber, "000");
  EXPECT_EQ(s.settings.m_nCycles, 1);
  EXPECT_EQ(s.list.selectedValue, 0);
}

TEST_F(VariationCommands, ResetDataStartsANewTemplateKeepingMapsAndCrossHatch) {
  ASSERT_TRUE(ChooseListedVariation(s, overlay, "Oil.001"));
  s.settings.m_nObjectCount = 44;
  s.settings.m_nCycles = 3;
  s.settings.m_nArtsy = 0;
  s.settings.nSmudgeOverlayMask = 5;
  s.settings.m_sHatchStyle = "pencil";
  s.settings.bBGColor = 1;
  std::string description = "mine";
  prompts.answers = {false};
  EXPECT_FALSE(ResetTemplateData(s, prompts, description));
  EXPECT_EQ(s.settings.m_nCycles, 3);
  prompts.answers = {true};
  ASSERT_TRUE(ResetTemplateData(s, prompts, description));
  EXPECT_TRUE(prompts.Showed("Seriously?\n"));
  EXPECT_EQ(description, "A clever description");
  EXPECT_EQ(s.settings.m_nCycles, 1);
  EXPECT_EQ(s.settings.m_nMinZoom, 300);
  EXPECT_EQ(s.settings.m_nMirrored, 1);
  EXPECT_EQ(s.settings.m_nArtsy, 4);  // the reset value, not the construction's 0
  EXPECT_EQ(s.settings.nSmudgeOverlayMask, 30);
  EXPECT_EQ(s.settings.m_nObjectCount, 44);
  EXPECT_EQ(s.settings.m_sHatchStyle, "pencil");
  EXPECT_EQ(s.settings.bBGColor, 1);
  EXPECT_TRUE(s.mainTemplatePath.empty());
  EXPECT_TRUE(s.variationPath.empty());
  EXPECT_EQ(s.currentVariationNumber, "000");
  EXPECT_FALSE(s.CanAddVariation());
  ASSERT_EQ(s.list.items.size(), 1u);
  EXPECT_EQ(s.list.items[0].name, "New Template");
}

}  // namespace
}  // namespace wyl
