// CBackupDlg: "Backup Process/Result" (dialog 245): switches the numbered
// auto-backup of every painting run on or off and sets its base name and
// how many backups are kept. The values are BackupSettings'.
#pragma once

#include <cstdint>

#include "templates/backup_settings.h"
#include "ui/black_dlg.h"

namespace wyl {

class Profile;

class CBackupDlg : public ui::CBlackDlg {
 public:
  enum { kTemplateId = 245, kDoBackup = 1006, kRemember = 1007, kBaseName = 1001, kBrowse = 1239,
         kKeepLast = 1009, kCurNum = 1011 };
  // `appFlag` is the application's backup switch (read now, written at OK).
  CBackupDlg(Window* parent, Profile& profile, int32_t* appFlag);
  static DialogTemplate MakeTemplate();

  BackupSettings m_values;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  bool OnCommand(int id, int code, Window* sender) override;

 private:
  void UpdateControls();
  Profile& m_profile;
  int32_t* m_pAppFlag;
};

}  // namespace wyl
