// The backup dialog: values from the "Backup" section, the switch enabling
// its fields, the base name chosen with "..." restarting the numbering at
// once (also when the dialog is cancelled after), an empty base name
// refused, "Remember" deciding whether the switch is stored; golden look.
#include <gtest/gtest.h>

#include "platform/core/profile.h"
#include "platform/gui/application.h"
#include "platform/gui/testing/gui_test.h"
#include "templates/windows/backup_dlg.h"
#include "tests/support/golden.h"
#include "tests/support/test_data.h"
#include "ui/black_message_box.h"

namespace wyl {
namespace {

void Pump(int ms = 30) { Application::PumpFor(ms); }

struct BackupTest : ::testing::Test {
  void SetUp() override {
    dir = test::ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    Profile::SetProfileRootForTests(dir / "config");
    profile = std::make_unique<Profile>("wylbackuptest", "wyltests");
  }
  void TearDown() override {
    profile.reset();
    Profile::SetProfileRootForTests({});
  }
  void Open(CBackupDlg& d) {
    ASSERT_TRUE(d.CreateModeless(nullptr, true));
    ASSERT_TRUE(guitest::ShowAndWait(d));
    Pump();
  }
  bool Enabled(CBackupDlg& d, int id) {
    Window* w = d.FindBlackControl(id) ? d.FindBlackControl(id) : d.GetControl(id);
    return w && w->IsWindowEnabled();
  }
  std::filesystem::path dir;
  std::unique_ptr<Profile> profile;
};

TEST_F(BackupTest, ValuesSwitchBrowseAndOk) {
  profile->WriteProfileString("Backup", "Folder", "/old/series.wyl");
  profile->WriteProfileInt("Backup", "Maxnum", 7);
  profile->WriteProfileInt("Backup", "CurNum", 12);
  profile->WriteProfileInt("Backup", "FirstNum", 5);
  profile->WriteProfileInt("Backup", "Remember", 0);
  int32_t appFlag = 0;
  CBackupDlg d(nullptr, *profile, &appFlag);
  Open(d);
  EXPECT_EQ(d.GetControlText(CBackupDlg::kBaseName), "/old/series.wyl");
  EXPECT_EQ(d.GetControlText(CBackupDlg::kKeepLast), "7");
  EXPECT_EQ(d.GetControlText(CBackupDlg::kCurNum), "12");
  for (int id : {1001, 1239, 1011, 1009}) EXPECT_FALSE(Enabled(d, id)) << id;
  guitest::ClickControl(d, CBackupDlg::kDoBackup);
  Pump(5);
  for (int id : {1001, 1239, 1011, 1009}) EXPECT_TRUE(Enabled(d, id)) << id;
  EXPECT_TRUE(test::WindowMatchesGolden(d, "backup_dlg"));
  // "..." picks a new base name and restarts the numbering at once.
  guitest::AcceptNextFileDialog(dir / "new.wyl");
  guitest::ClickControl(d, CBackupDlg::kBrowse);
  Pump();
  EXPECT_EQ(d.GetControlText(CBackupDlg::kBaseName), (dir / "new.wyl").string());
  EXPECT_EQ(d.GetControlText(CBackupDlg::kCurNum), "1");
  EXPECT_EQ(profile->GetProfileInt("Backup", "CurNum", 0), 1);
  EXPECT_EQ(profile->GetProfileInt("Backup", "FirstNum", 0), 1);
  guitest::ClickControl(d, IDOK);
  Pump();
  EXPECT_EQ(d.GetResult(), IDOK);
  EXPECT_EQ(appFlag, 1);
  EXPECT_EQ(profile->GetProfileString("Backup", "Folder", ""), (dir / "new.wyl").string());
  EXPECT_EQ(profile->GetProfileInt("Backup", "Maxnum", 0), 7);
  EXPECT_EQ(profile->GetProfileInt("Backup", "DoBackup", -1), -1);  // not remembered
}

TEST_F(BackupTest, EmptyBaseNameIsRefusedAndCancelKeepsTheOldName) {
  int32_t appFlag = 1;
  {
    CBackupDlg d(nullptr, *profile, &appFlag);
    Open(d);
    EXPECT_TRUE(Enabled(d, CBackupDlg::kBrowse));  // the switch came from the application
    std::string heading;
    guitest::DriveNextModalDialog([&](Dialog& box) {
      if (auto* b = dynamic_cast<ui::CBlackMessageBox*>(&box)) heading = b->GetControlText(ui::CBlackMessageBox::kHeadingId);
      box.EndDialog(IDOK);
    });
    guitest::ClickControl(d, IDOK);
    Pump();
    EXPECT_EQ(heading, "Error!");
    EXPECT_TRUE(d.IsWindowVisible());
    guitest::ClickControl(d, IDCANCEL);
    Pump();
  }
  profile->WriteProfileString("Backup", "Folder", "/keep/this.wyl");
  profile->WriteProfileInt("Backup", "CurNum", 9);
  CBackupDlg d(nullptr, *profile, &appFlag);
  Open(d);
  guitest::AcceptNextFileDialog(dir / "other.wyl");
  guitest::ClickControl(d, CBackupDlg::kBrowse);
  Pump();
  guitest::ClickControl(d, IDCANCEL);
  Pump();
  EXPECT_EQ(profile->GetProfileString("Backup", "Folder", ""), "/keep/this.wyl");
  EXPECT_EQ(profile->GetProfileInt("Backup", "CurNum", 0), 1);  // reset already
  // Remembered: the switch is stored too.
  CBackupDlg r(nullptr, *profile, &appFlag);
  Open(r);
  guitest::ClickControl(r, IDOK);
  Pump();
  EXPECT_EQ(profile->GetProfileInt("Backup", "DoBackup", -1), 1);
}

}  // namespace
}  // namespace wyl
