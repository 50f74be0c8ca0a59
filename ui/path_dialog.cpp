#include "ui/path_dialog.h"

#include <filesystem>

#include "files/folder_check.h"
#include "platform/gui/file_dialog.h"
#include "platform/gui/gui_defs.h"
#include "platform/gui/message_box.h"

namespace wyl::ui {

CPathDialog::CPathDialog(std::string caption, std::string title, std::string initial, Window* parent)
    : m_strCaption(std::move(caption)), m_strTitle(std::move(title)), m_strInitial(std::move(initial)),
      m_pParent(parent) {}

int CPathDialog::DoModal() {
  auto ask = m_fnAsk ? m_fnAsk : [this](const std::string& q) {
    return MessageBox(m_pParent, q, {}, MB_YESNO | MB_ICONQUESTION) == IDYES;
  };
  auto warn = m_fnWarn ? m_fnWarn : [this](const std::string& w) { MessageBox(m_pParent, w, {}, MB_ICONWARNING); };
  std::string start = m_strInitial.empty() ? std::filesystem::current_path().string() : m_strInitial;
  for (;;) {
    std::string chosen;
    bool ok;
    if (m_fnBrowse) {
      ok = m_fnBrowse(start, &chosen);
    } else {
      std::filesystem::path out;
      ok = FolderDialog::Browse(m_pParent, m_strCaption.empty() ? m_strTitle : m_strCaption, start, &out);
      chosen = out.string();
    }
    if (!ok) return -1;
    if (chosen.empty()) continue;  // a place without a folder: OK is not possible there
    const int code = files::CheckFolder(chosen, ask, warn);
    if (code == files::kFolderOk) {
      m_strPath = chosen;
      return IDOK;
    }
    start = chosen;  // refused: the picker opens again on what was typed
  }
}

int CPathDialog::MakeSurePathExists(const std::string& path) {
  return files::MakeSurePathExists(path, [](const std::string& w) { MessageBox(nullptr, w, {}, MB_ICONWARNING); });
}

}  // namespace wyl::ui
