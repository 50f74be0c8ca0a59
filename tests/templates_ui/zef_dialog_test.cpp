// The template file dialog: rows of both folders with their origins and
// thumbnails, completion while typing, a row chosen with the mouse, wheel
// and keys, folder navigation, the overwrite question in save mode, and its
// golden rendering.
#include <gtest/gtest.h>

#include "files/user_diff_data.h"
#include "platform/core/archive.h"
#include "platform/core/files_util.h"
#include "platform/core/known_folders.h"
#include "platform/gui/application.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/testing/gui_test.h"
#include "templates/template_files.h"
#include "templates/windows/zef_dialog.h"
#include "tests/support/golden.h"
#include "tests/support/test_data.h"
#include "ui/black_edit.h"
#include "ui/black_message_box.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

void Pump(int ms = 30) { Application::PumpFor(ms); }

class ZefDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::InstallDarkMessageBox("Wylvora");
    root = test::ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    SetKnownFolderForTests(KnownFolder::kDocuments, root / "docs");
    SetKnownFolderForTests(KnownFolder::kStockContent, root / "stock");
    overlay.SetFolders("WYL", "objectpacks");
    stock = overlay.GetStockDir();
    user = overlay.GetUserDir();
    CreateFolders(stock);
    CreateFolders(user);
    Touch(stock / "Portrait.zef");
    Meta(stock / "Portrait.zef", "Soft portrait & skin|warm");
    Picture(stock / "Portrait.jpg", 0xFFC08040);
    Touch(user / "PORTRAIT.zef");
    Touch(user / "Mine.zef");
    Meta(user / "Mine.zef", "My own oil");
    Picture(user / "Mine.jpg", 0xFF4080C0);
    Touch(stock / "Landscape.zef");
    Meta(stock / "Landscape.zef", "Wide & open|sky");
    Touch(stock / "Other.hdzef");
    CreateFolders(user / "Old");
    Touch(user / "Old" / "Archived.zef");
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
  static void Picture(const fs::path& p, uint32_t argb) {
    Bitmap b;
    b.Create(106, 68);
    b.Fill(argb);
    for (int x = 0; x < 106; ++x) b.SetPixel(x, x * 68 / 106, 0xFFFFFFFF);
    ASSERT_TRUE(b.SavePng(p));
  }
  void Open(CZEFDialog& d) {
    ASSERT_TRUE(d.CreateModeless(nullptr, true));
    ASSERT_TRUE(guitest::ShowAndWait(d));
    Pump();
  }
  fs::path root, stock, user;
  CUserDiffData overlay;
};

Window* Field(CZEFDialog& d) {
  auto* e = dynamic_cast<ui::CBlackEdit*>(d.FindBlackControl(CZEFDialog::kName));
  return e ? static_cast<Window*>(e->GetTextField()) : d.GetControl(CZEFDialog::kName);
}

Point RowPoint(CZEFDialog& d, int row) {
  const Rect r = d.List().RowRect(row);
  return Point(r.left + 80, (r.top + r.bottom) / 2);
}

int RowOf(CZEFDialog& d, const std::string& path) {
  const auto& rows = d.Chooser().Rows();
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].pathText == path) return int(i);
  return -1;
}

TEST_F(ZefDialogTest, OpenModeListsCompletesAndReturnsTheChosenName) {
  CZEFDialog d(nullptr, overlay, overlay.GetStockRoot());
  d.SetCaptions("Import Templates and Presets", "Import");
  d.AddFileType("Standard Template (*.zef)", ".zef");
  d.AddFileType("HD Template (*.hdzef)", ".hdzef");
  d.SetOpenMode();
  Open(d);
  EXPECT_EQ(d.GetWindowText(), "Import Templates and Presets");
  EXPECT_EQ(d.GetControlText(IDOK), "Import");
  EXPECT_FALSE(d.IsNameValid());  // an empty name in open mode
  const auto& rows = d.Chooser().Rows();
  ASSERT_EQ(rows.size(), 4u);  // \Old, Landscape, Mine, Portrait
  EXPECT_EQ(rows[0].pathText, "Old");
  const int portrait = RowOf(d, "Portrait");
  ASSERT_GE(portrait, 0);
  EXPECT_EQ(rows[size_t(portrait)].infoText, "Factory");
  EXPECT_EQ(rows[size_t(portrait)].note, "Modified");
  EXPECT_EQ(rows[size_t(portrait)].itemText, "");  // the user copy's description counts: it has none
  EXPECT_EQ(rows[size_t(RowOf(d, "Landscape"))].itemText, "Wide & open");
  EXPECT_EQ(rows[size_t(RowOf(d, "Mine"))].note, "User");
  EXPECT_TRUE(test::WindowMatchesGolden(d, "zef_dialog_open"));

  // Typing "po" completes to the listed row, the tail selected.
  Window* edit = Field(d);
  guitest::MouseClick(*edit, Point(5, 5));
  guitest::TypeText(*edit, "po");
  Pump(5);
  EXPECT_EQ(d.GetControlText(CZEFDialog::kName), "Portrait");
  EXPECT_TRUE(d.IsNameValid());
  EXPECT_EQ(d.List().GetCurSel(), portrait);
  // Delete takes the tail away and no new completion happens.
  guitest::KeyClick(*edit, vk::kDelete);
  Pump(5);
  EXPECT_EQ(d.GetControlText(CZEFDialog::kName), "Po");
  EXPECT_FALSE(d.IsNameValid());

  // OK with a name that is not listed is refused and says so.
  std::string told;
  guitest::DriveNextModalDialog([&](Dialog& box) {
    if (auto* b = dynamic_cast<ui::CBlackMessageBox*>(&box)) told = b->GetControlText(ui::CBlackMessageBox::kHeadingId);
    box.EndDialog(IDOK);
  });
  guitest::ClickControl(d, IDOK);
  Pump();
  EXPECT_EQ(told, "File Does not Exist");
  EXPECT_TRUE(d.IsWindowVisible());

  // A click on a row chooses it; the arrow keys move on; OK returns the name.
  guitest::MouseClick(d.List(), RowPoint(d, RowOf(d, "Landscape")));
  Pump(5);
  EXPECT_EQ(d.GetControlText(CZEFDialog::kName), "Landscape");
  guitest::KeyClick(d.List(), vk::kDown);
  Pump(5);
  EXPECT_EQ(d.GetControlText(CZEFDialog::kName), "Mine");
  guitest::ClickControl(d, IDOK);
  Pump();
  EXPECT_EQ(d.GetResult(), IDOK);
  EXPECT_EQ(d.GetFileName(), "Mine.zef");
}

TEST_F(ZefDialogTest, FoldersWheelAndTypeChange) {
  for (int i = 0; i < 12; ++i) Touch(user / ("Extra" + std::to_string(10 + i) + ".zef"));
  CZEFDialog d(nullptr, overlay, overlay.GetStockRoot());
  d.AddFileType("Standard Template (*.zef)", ".zef");
  d.AddFileType("HD Template (*.hdzef)", ".hdzef");
  d.SetOpenMode();
  Open(d);
  ASSERT_GT(int(d.Chooser().Rows().size()), d.List().VisibleRows());
  guitest::Wheel(d.List(), RowPoint(d, 0), -240);
  Pump(5);
  EXPECT_EQ(d.List().GetTopRow(), 2);
  guitest::Wheel(d.List(), RowPoint(d, 2), 360);
  Pump(5);
  EXPECT_EQ(d.List().GetTopRow(), 0);
  // A click on a folder goes into it; ".." comes back to the root.
  guitest::MouseClick(d.List(), RowPoint(d, 0));
  Pump();
  EXPECT_EQ(fs::path(overlay.GetRelativeFolder()).filename(), "Old");
  ASSERT_EQ(d.Chooser().Rows().size(), 2u);
  EXPECT_EQ(d.Chooser().Rows()[0].pathText, "..");
  EXPECT_EQ(d.Chooser().Rows()[1].pathText, "Archived");
  guitest::MouseClick(d.List(), RowPoint(d, 0));
  Pump();
  EXPECT_EQ(overlay.GetRelativeFolder(), "");
  // Another type lists its own files and clears the name.
  guitest::KeyClick(d.List(), vk::kEnd);  // the last row, scrolled into view
  Pump(5);
  EXPECT_EQ(d.GetControlText(CZEFDialog::kName), "Portrait");
  EXPECT_GT(d.List().GetTopRow(), 0);
  if (Window* type = d.GetControl(CZEFDialog::kType)) {
    type->SetFocus();
    Pump(5);
    guitest::Wheel(*type, Point(10, 5), -120);
  }
  Pump();
  ASSERT_EQ(d.Chooser().Rows().size(), 2u);  // \Old and Other
  EXPECT_EQ(d.Chooser().Rows()[1].pathText, "Other");
  EXPECT_EQ(d.GetControlText(CZEFDialog::kName), "");
  d.DestroyWindow();
}

TEST_F(ZefDialogTest, SaveModeAsksBeforeOverwritingAndNeverCompletes) {
  CZEFDialog d(nullptr, overlay, overlay.GetStockRoot());
  d.SetCaptions("Save Preset", "Save");
  d.AddFileType("Zef File (*.zef)", ".zef");
  d.SetSaveMode();
  d.m_sFileName = "/some/where/Portrait.zef";  // a preset path becomes its bare name
  Open(d);
  EXPECT_EQ(d.GetControlText(CZEFDialog::kName), "Portrait");
  EXPECT_TRUE(test::WindowMatchesGolden(d, "zef_dialog_save"));
  std::string asked;
  guitest::DriveNextModalDialog([&](Dialog& box) {
    if (auto* b = dynamic_cast<ui::CBlackMessageBox*>(&box)) asked = b->GetControlText(ui::CBlackMessageBox::kHeadingId);
    box.EndDialog(IDNO);
  });
  guitest::ClickControl(d, IDOK);
  Pump();
  EXPECT_EQ(asked, "Confirm Overwrite?");
  EXPECT_TRUE(d.IsWindowVisible());
  Window* edit = Field(d);
  guitest::MouseClick(*edit, Point(5, 5));
  guitest::KeyClick(*edit, vk::kEnd);
  for (int i = 0; i < 10; ++i) guitest::KeyClick(*edit, vk::kBack);
  guitest::TypeText(*edit, "La");
  Pump(5);
  EXPECT_EQ(d.GetControlText(CZEFDialog::kName), "La");  // no completion in save mode
  guitest::ClickControl(d, IDOK);
  Pump();
  EXPECT_EQ(d.GetResult(), IDOK);
  EXPECT_EQ(d.GetFileName(), "La.zef");
}

}  // namespace
}  // namespace wyl
