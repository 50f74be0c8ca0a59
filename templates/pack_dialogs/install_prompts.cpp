#include "templates/pack_dialogs/install_prompts.h"

#include "platform/gui/file_dialog.h"
#include "platform/gui/gui_defs.h"
#include "platform/gui/message_box.h"
#include "templates/pack_dialogs/install_template_dlg.h"

namespace wyl {

InstallPrompts MakeInstallPrompts(Window* owner) {
  InstallPrompts p;
  p.chooseArchive = [owner]() -> std::optional<std::filesystem::path> {
    FileDialog dlg(true, "*.wpk", {}, FileDialog::kFileMustExist, "WYL Archive file (*.wpk)|*.wpk||", owner);
    dlg.SetTitle("Open WPK file");
    if (dlg.DoModal() != IDOK) return std::nullopt;
    return dlg.GetPathName();
  };
  p.confirm = [owner](const InstallOffer& offer, std::string* subFolder) {
    CInstallTemplateDlg dlg(owner);
    dlg.SetOffer(offer);
    dlg.m_sSubFolder = *subFolder;
    if (dlg.DoModal() != IDOK) return false;
    *subFolder = dlg.m_sSubFolder;
    return true;
  };
  p.askYesNo = [owner](const std::string& q) { return MessageBox(owner, q, {}, MB_YESNO | MB_ICONQUESTION) == IDYES; };
  p.tell = [owner](const std::string& m) { MessageBox(owner, m, {}, MB_OK); };
  return p;
}

int InstallTemplateArchiveWithWindows(Window* owner, const std::filesystem::path& archive) {
  return InstallTemplateArchive(archive, MakeInstallPrompts(owner)).result;
}

}  // namespace wyl
