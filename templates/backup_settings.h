// The values of the "Backup Process/Result" dialog: the auto-backup switch,
// whether it is remembered, the series' base name, how many backups are
// kept and the number the next one carries; read from and stored into the
// "Backup" section of the settings store (the numbered backup step itself
// reads the same values at the end of every run).
#pragma once

#include <cstdint>
#include <string>

namespace wyl {

class Profile;

struct BackupSettings {
  static constexpr const char* kSection = "Backup";
  int32_t m_bDoBackup = 0;
  int32_t m_bRemember = 1;
  std::string m_strBaseName;  // full path of the series' state file name (".wyl")
  int32_t m_nKeepLast = 100;
  int32_t m_nCurNum = 1;

  // "Folder", "Remember", "Maxnum" and "CurNum"; the switch from the
  // application's backup flag.
  void Load(const Profile& p, int32_t appFlag);
  // A new base name: the numbering restarts at 1 at once ("CurNum" and
  // "FirstNum"), whatever the dialog does after.
  void NewBaseName(Profile& p, const std::string& path);
  // OK: refuses an empty base name (*error holds the message, nothing is
  // stored); else stores "Folder", "Remember", "Maxnum", sets the
  // application's flag and, when remembered, "DoBackup".
  bool Store(Profile& p, int32_t* appFlag, std::string* error) const;
};

}  // namespace wyl
