// "Auto-Backup..." of the main frame opens the backup settings on the
// document's switch and settings store; OK keeps the switch, Cancel nothing.
#include <gtest/gtest.h>

#include "document/commands/doc_command_set.h"
#include "templates/windows/backup_dlg.h"
#include "tests/app/frame_fixture.h"

namespace wyl {
namespace {

class FrameBackupTest : public test::FrameFixture {
 protected:
  FrameBackupTest() : FrameFixture("framebackup_") {}
};

TEST_F(FrameBackupTest, AutoBackupOpensTheBackupSettingsOnTheDocumentsSwitch) {
  const auto item = Item(doccmd::kAutoBackup);  // in the Tools menu, while no painting runs
  EXPECT_TRUE(item.exists);
  EXPECT_EQ(item.text, "Auto-Backup...");
  EXPECT_TRUE(item.enabled);
  doc->DocProfile().WriteProfileString("Backup", "Folder", (root / "series.wyl").string());
  settings.m_bDoBackup = 0;
  auto run = [&](int end) {
    int opened = 0;
    guitest::DriveNextModalDialog([&, end](Dialog& d) {
      opened += dynamic_cast<CBackupDlg*>(&d) != nullptr;
      guitest::ClickControl(d, CBackupDlg::kDoBackup);
      Application::PumpFor(5);
      guitest::ClickControl(d, end);
    });
    const bool done = frame->RouteCommand(doccmd::kAutoBackup);
    EXPECT_EQ(opened, 1);
    return done;
  };
  run(IDCANCEL);
  EXPECT_EQ(settings.m_bDoBackup, 0);
  EXPECT_TRUE(run(IDOK));
  EXPECT_EQ(settings.m_bDoBackup, 1);
  EXPECT_EQ(doc->DocProfile().GetProfileString("Backup", "Folder"), (root / "series.wyl").string());
}

}  // namespace
}  // namespace wyl
