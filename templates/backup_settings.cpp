#include "templates/backup_settings.h"

#include "platform/core/profile.h"

namespace wyl {

void BackupSettings::Load(const Profile& p, int32_t appFlag) {
  m_strBaseName = p.GetProfileString(kSection, "Folder", "");
  m_bRemember = p.GetProfileInt(kSection, "Remember", 1);
  m_nKeepLast = p.GetProfileInt(kSection, "Maxnum", 100);
  m_nCurNum = p.GetProfileInt(kSection, "CurNum", 1);
  m_bDoBackup = appFlag;
}

void BackupSettings::NewBaseName(Profile& p, const std::string& path) {
  m_strBaseName = path;
  p.WriteProfileInt(kSection, "CurNum", 1);
  p.WriteProfileInt(kSection, "FirstNum", 1);
  m_nCurNum = p.GetProfileInt(kSection, "CurNum", 1);
}

bool BackupSettings::Store(Profile& p, int32_t* appFlag, std::string* error) const {
  if (m_strBaseName.empty()) {
    if (error) *error = "Error!\nNo Base name defined.";
    return false;
  }
  p.WriteProfileString(kSection, "Folder", m_strBaseName);
  p.WriteProfileInt(kSection, "Remember", m_bRemember);
  p.WriteProfileInt(kSection, "Maxnum", m_nKeepLast);
  if (appFlag) *appFlag = m_bDoBackup;
  if (m_bRemember) p.WriteProfileInt(kSection, "DoBackup", m_bDoBackup);
  return true;
}

}  // namespace wyl
