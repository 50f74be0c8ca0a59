#include "templates/windows/backup_dlg.h"

#include <climits>

#include "platform/core/profile.h"
#include "platform/gui/file_dialog.h"
#include "platform/gui/message_box.h"

namespace wyl {

CBackupDlg::CBackupDlg(Window* parent, Profile& profile, int32_t* appFlag)
    : CBlackDlg(MakeTemplate(), parent), m_profile(profile), m_pAppFlag(appFlag) {
  m_values.Load(profile, appFlag ? *appFlag : 0);
}

DialogTemplate CBackupDlg::MakeTemplate() {
  DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Backup Process/Result";
  t.size = {290, 150};
  const uint32_t edit = ws::kClientEdge | ws::kTabStop;
  t.controls = {
      {ControlKind::CheckBox, kDoBackup, {10, 6, 280, 16}, "Backup Current State and Output for each Process Run",
       ws::kTabStop},
      {ControlKind::StaticText, -1, {10, 24, 56, 33}, "Base name"},
      {ControlKind::Edit, kBaseName, {58, 22, 258, 34}, "", edit},
      {ControlKind::PushButton, kBrowse, {262, 22, 280, 34}, "...", ws::kTabStop},
      {ControlKind::StaticText, -1, {10, 42, 56, 51}, "Keep Last"},
      {ControlKind::Edit, kKeepLast, {58, 40, 92, 52}, "", edit},
      {ControlKind::StaticText, -1, {96, 42, 280, 51}, "backups (for current base name)"},
      {ControlKind::StaticText, -1, {10, 60, 80, 69}, "Current Suffix Nr."},
      {ControlKind::Edit, kCurNum, {82, 58, 116, 70}, "", edit},
      {ControlKind::StaticText, -1, {120, 60, 280, 69}, "(New Base Name will reset it)"},
      {ControlKind::StaticText, -1, {10, 76, 280, 94}, "Each new Run will auto-increase the Suffix Nr. and save State and Output"},
      {ControlKind::CheckBox, kRemember, {10, 98, 280, 108},
       "Make Persisitent (Remember above settings on next program start)", ws::kTabStop},
      {ControlKind::PushButton, IDOK, {176, 130, 226, 144}, "OK", ws::kDefaultButton | ws::kTabStop},
      {ControlKind::PushButton, IDCANCEL, {230, 130, 280, 144}, "Cancel", ws::kTabStop},
  };
  return t;
}

bool CBackupDlg::OnInitDialog() {
  BindText(kBaseName, &m_values.m_strBaseName);
  BindSlider(kDoBackup, &m_values.m_bDoBackup, 0, 1);
  BindSlider(kRemember, &m_values.m_bRemember, 0, 1);
  BindInt(kKeepLast, &m_values.m_nKeepLast, 0, INT_MAX);
  BindInt(kCurNum, &m_values.m_nCurNum, 0, INT_MAX);
  CBlackDlg::OnInitDialog();
  SetEditReadOnly(kBaseName, true);
  SetEditReadOnly(kCurNum, true);
  UpdateControls();
  return true;
}

void CBackupDlg::UpdateControls() {
  const bool on = m_values.m_bDoBackup != 0;
  for (int id : {int(kBaseName), int(kBrowse), int(kCurNum), int(kKeepLast)}) EnableControl(id, on);
}

void CBackupDlg::OnOK() {
  if (!UpdateData(true)) return;
  std::string error;
  if (!m_values.Store(m_profile, m_pAppFlag, &error)) {
    MessageBox(this, error, "Backup Process/Result", MB_OK | MB_ICONWARNING);
    return;
  }
  EndDialog(IDOK);
}

bool CBackupDlg::OnCommand(int id, int code, Window* sender) {
  if (code == BN_CLICKED && id == kDoBackup) {
    UpdateData(true);
    UpdateControls();
    return true;
  }
  if (code == BN_CLICKED && id == kBrowse) {
    UpdateData(true);
    FileDialog fd(false, ".wyl", {}, FileDialog::kOverwritePrompt, "State (*.wyl) + Output (*.jpg)|*.wyl||", this);
    fd.SetTitle("Save Backup/Output state");
    if (fd.DoModal() == IDOK) {
      m_values.NewBaseName(m_profile, fd.GetPathName().string());
      UpdateData(false);
    }
    return true;
  }
  return CBlackDlg::OnCommand(id, code, sender);
}

}  // namespace wyl
