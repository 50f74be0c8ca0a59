// The save-variation dialog: the next free number, the two-line description
// and its preview, choosing an existing variation with the mouse and the
// replace question, the variation being edited preselected, a typed name
// that would leave the folder refused, and its golden rendering.
#include <gtest/gtest.h>

#include "files/user_diff_data.h"
#include "platform/core/files_util.h"
#include "platform/core/known_folders.h"
#include "platform/gui/application.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/testing/gui_test.h"
#include "templates/make_zef_model.h"
#include "templates/save_variation_choice.h"
#include "templates/windows/save_variation_dlg.h"
#include "tests/support/golden.h"
#include "tests/support/test_data.h"
#include "ui/black_edit.h"
#include "ui/black_message_box.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

void Pump(int ms = 30) { Application::PumpFor(ms); }

class SaveVariationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = test::ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    SetKnownFolderForTests(KnownFolder::kDocuments, root / "docs");
    SetKnownFolderForTests(KnownFolder::kStockContent, root / "stock");
    overlay.SetFolders("WYL", "objectpacks");
    stock = overlay.GetStockDir();
    user = overlay.GetUserDir();
    CreateFolders(stock);
    CreateFolders(user);
    ASSERT_TRUE(AtomicSave(stock / "Portrait.zef", std::string("x")));
    Bitmap b;
    b.Create(120, 90);
    b.Fill(0xFF6A8CB0);
    ASSERT_TRUE(b.SavePng(stock / "Portrait.jpg"));
  }
  void TearDown() override {
    SetKnownFolderForTests(KnownFolder::kDocuments, {});
    SetKnownFolderForTests(KnownFolder::kStockContent, {});
  }
  void Variation(const fs::path& p, const std::string& description) {
    CMakeZefModel m;
    m.m_sVariationDescription = description;
    std::string error;
    ASSERT_TRUE(m.SaveVariationFile(p, &error)) << error;
  }
  void Open(CSaveVariationDlg& d, const std::string& current = {}) {
    d.m_sTemplatePath = stock / "Portrait.zef";
    d.m_sDescription = "Portrait";
    d.m_sVariationFile = current;
    ASSERT_TRUE(d.CreateModeless(nullptr, true));
    ASSERT_TRUE(guitest::ShowAndWait(d));
    Pump();
  }
  static void ClickRow(CSaveVariationDlg& d, int row) {
    Window* list = d.GetControl(CSaveVariationDlg::kList);
    auto* lb = dynamic_cast<ui::CBlackListBox*>(list);
    ASSERT_NE(lb, nullptr);
    guitest::MouseClick(*list, Point(20, row * lb->GetItemHeight() + lb->GetItemHeight() / 2));
    Pump(5);
  }
  static void Answer(int button) {
    guitest::DriveNextModalDialog([button](Dialog& box) { box.EndDialog(button); });
  }
  fs::path root, stock, user;
  CUserDiffData overlay;
};

std::string Shown(ui::CBlackDlg& d, int id) { return d.GetControlText(id); }

void TypeLine(CSaveVariationDlg& d, int id, const std::string& text) {
  auto* e = dynamic_cast<ui::CBlackEdit*>(d.FindBlackControl(id));
  ASSERT_NE(e, nullptr);
  Window* f = e->GetTextField();
  guitest::MouseClick(*f, Point(3, 3));
  guitest::KeyClick(*f, vk::kEnd);
  for (int i = 0; i < 30; ++i) guitest::KeyClick(*f, vk::kBack);
  guitest::TypeText(*f, text);
  Pump(5);
}

TEST_F(SaveVariationTest, ProposesTheNextNumberAndTheDescriptionAndPreviewFollowTyping) {
  Variation(stock / "Portrait.001", "Loose\nfewer strokes");
  Variation(user / "Portrait.003", "Tight");
  CSaveVariationDlg d(nullptr, overlay);
  Open(d);
  const SaveVariationChoice& c = d.Choice();
  EXPECT_EQ(c.proposedName, "Portrait.004");  // numbers freed in between are not reused
  EXPECT_EQ(c.rows, (std::vector<std::string>{"Portrait.001", "Portrait.003", "*NEW: Portrait.004"}));
  EXPECT_EQ(c.selected, 2);
  EXPECT_EQ(Shown(d, CSaveVariationDlg::kMainName), "Portrait");
  EXPECT_EQ(Shown(d, CSaveVariationDlg::kFileName), "Portrait.004");
  EXPECT_EQ(Shown(d, CSaveVariationDlg::kLine1), "Portrait");
  EXPECT_EQ(Shown(d, CSaveVariationDlg::kLine2), "(Variation 4)");
  EXPECT_EQ(Shown(d, IDOK), "Add Variation");
  EXPECT_TRUE(d.IsNameLocked());
  EXPECT_EQ(d.TemplatePreview().Path(), "Portrait.zef");
  EXPECT_EQ(d.HelpText(), "Missing Help file");
  EXPECT_TRUE(test::WindowMatchesGolden(d, "save_variation_dlg"));
  TypeLine(d, CSaveVariationDlg::kLine1, "Evening");
  EXPECT_EQ(d.VariationPreview().Name(), "Evening");  // at once
  EXPECT_EQ(d.VariationPreview().Path(), "Portrait.004");
  guitest::ClickControl(d, IDOK);
  Pump();
  EXPECT_EQ(d.GetResult(), IDOK);
  EXPECT_EQ(d.m_sVariationFile, "Portrait.004");
  EXPECT_EQ(d.m_sDescription, "Evening\n(Variation 4)");
}

TEST_F(SaveVariationTest, AnExistingRowAsksBeforeReplacingAndNoReturnsToTheProposal) {
  Variation(stock / "Portrait.001", "Loose\nfewer strokes");
  CSaveVariationDlg d(nullptr, overlay);
  Open(d);
  ClickRow(d, 0);
  EXPECT_EQ(Shown(d, IDOK), "Overwrite");
  EXPECT_EQ(Shown(d, CSaveVariationDlg::kLine1), "Loose");
  EXPECT_EQ(Shown(d, CSaveVariationDlg::kLine2), "fewer strokes");
  Answer(IDNO);
  guitest::ClickControl(d, IDOK);
  Pump();
  EXPECT_TRUE(d.IsWindowVisible());
  EXPECT_EQ(Shown(d, CSaveVariationDlg::kFileName), "Portrait.002");
  EXPECT_EQ(Shown(d, CSaveVariationDlg::kLine2), "(Variation 2)");
  // The "*NEW: " row gives the proposal and its caption back; the existing one with Yes is taken.
  ClickRow(d, 1);
  EXPECT_EQ(Shown(d, IDOK), "Add Variation");
  ClickRow(d, 0);
  Answer(IDYES);
  guitest::ClickControl(d, IDOK);
  Pump();
  EXPECT_EQ(d.GetResult(), IDOK);
  EXPECT_EQ(d.m_sVariationFile, "Portrait.001");
  EXPECT_EQ(d.m_sDescription, "Loose\nfewer strokes");
}

TEST_F(SaveVariationTest, TheVariationBeingEditedIsPreselectedAndSavedWithoutTheQuestion) {
  Variation(user / "Portrait.002", "Mine");
  // The program's help folder, "Help" in the stock content.
  CreateFolders(root / "stock" / "Help");
  ASSERT_TRUE(AtomicSave(root / "stock" / "Help" / "variations2.htm",
                         std::string("<body><b>Variations</b> keep &amp; share settings</body>")));
  CSaveVariationDlg d(nullptr, overlay);
  d.m_sHelpPage = "variations2.htm";
  Open(d, "Portrait.002");
  EXPECT_EQ(d.Choice().selected, 0);
  EXPECT_EQ(Shown(d, IDOK), "Overwrite");
  EXPECT_EQ(Shown(d, CSaveVariationDlg::kLine1), "Mine");
  EXPECT_EQ(Shown(d, CSaveVariationDlg::kLine2), "");  // no line break: line 1 only
  EXPECT_EQ(d.HelpText(), "Variations keep & share settings");
  guitest::ClickControl(d, IDOK);  // no question asked
  Pump();
  EXPECT_EQ(d.GetResult(), IDOK);
  EXPECT_EQ(d.m_sDescription, "Mine\n");
}

TEST_F(SaveVariationTest, ATypedNameMustStayABareVariationName) {
  CSaveVariationDlg d(nullptr, overlay);
  Open(d);
  EXPECT_EQ(d.Choice().proposedName, "Portrait.001");
  EXPECT_EQ(Shown(d, CSaveVariationDlg::kLine2), "(Variation 1)");
  guitest::ClickControl(d, CSaveVariationDlg::kEditName);
  Pump(5);
  EXPECT_FALSE(d.IsNameLocked());
  for (const char* bad : {"../Portrait.005", "Portrait.zef", "Portrait.1000", "sub/x.002"}) {
    TypeLine(d, CSaveVariationDlg::kFileName, bad);
    Answer(IDOK);
    guitest::ClickControl(d, IDOK);
    Pump();
    EXPECT_TRUE(d.IsWindowVisible()) << bad;
  }
  TypeLine(d, CSaveVariationDlg::kFileName, "Portrait.017");
  EXPECT_EQ(d.VariationPreview().Path(), "Portrait.017");
  guitest::ClickControl(d, IDOK);
  Pump();
  EXPECT_EQ(d.GetResult(), IDOK);
  EXPECT_EQ(d.m_sVariationFile, "Portrait.017");
  for (const char* ok : {"a.001", "Portrait.999"}) EXPECT_TRUE(SaveVariationChoice::IsAcceptableName(ok)) << ok;
  for (const char* no : {".001", "a.000", "a\\b.001", "..", "a.01"}) EXPECT_FALSE(SaveVariationChoice::IsAcceptableName(no)) << no;
}

}  // namespace
}  // namespace wyl
