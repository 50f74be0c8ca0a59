#include "panes/pane_preset_folder.h"

#include "document/document_host.h"
#include "files/path_functions.h"
#include "platform/core/files_util.h"

namespace wyl {

PanePresetFolder::PanePresetFolder(const PanePresetKind& kind)
    : m_kind(kind), m_overlay(kUserDiffProduct, kind.subFolder) {}

PanePresetListing PanePresetFolder::List() {
  PanePresetListing out;
  m_overlay.ListFiles(m_kind.dataExtension, out.fileNames);
  for (size_t i = 0; i < out.fileNames.size(); ++i) {
    out.displayNames.push_back(files::CapitalizeFirstLetter(PresetTitle(out.fileNames[i])));
    if (out.displayNames.back() == "Default") out.defaultPosition = i;
  }
  return out;
}

std::string PanePresetFolder::ResolvePreset(const std::string& fileName) {
  return fileName.empty() ? std::string() : m_overlay.ResolvePath(fileName);
}

std::string PanePresetFolder::ThumbnailName(const std::string& fileName) const {
  return files::RemoveFileExtension(files::GetFileNameFromPath(fileName)) + m_kind.thumbnailExtension;
}

std::string PanePresetFolder::ThumbnailPath(const std::string& fileName) {
  std::string own = m_overlay.ResolvePath(ThumbnailName(fileName));
  return own.empty() ? SamplePath() : own;
}

std::string PanePresetFolder::SamplePath() const { return m_overlay.GetStockFilePath(m_kind.sampleImage); }

std::string PanePresetFolder::MaskPath() const {
  return *m_kind.maskImage ? m_overlay.GetStockFilePath(m_kind.maskImage) : std::string();
}

std::string PanePresetFolder::UserDataPath(const std::string& name) {
  return m_overlay.GetUserFilePath(name + "." + m_kind.dataExtension);
}

std::string PanePresetFolder::UserThumbnailPath(const std::string& name) {
  return m_overlay.GetUserFilePath(name + m_kind.thumbnailExtension);
}

bool PanePresetFolder::SaveNeedsQuestion(const std::string& name) {
  if (!m_kind.askWhenStockExists) return files::FileExists(UserDataPath(name));
  return m_overlay.GetFileOrigin(name + "." + m_kind.dataExtension) != CUserDiffData::kNowhere;
}

bool PanePresetFolder::AskAndDeleteUserCopies(DocumentHost& host, const std::string& fileName,
                                              const std::string& notOwnText, const std::string& question) {
  std::error_code ec;
  if (!std::filesystem::exists(UserDataPath(PresetTitle(fileName)), ec)) {
    host.MessageBox(notOwnText);
    return false;
  }
  if (!host.AskYesNo(question)) return false;
  DeleteUserCopies(fileName);
  return true;
}

void PanePresetFolder::DeleteUserCopies(const std::string& fileName) {
  for (const std::string& file : {ThumbnailName(fileName), files::GetFileNameFromPath(fileName)}) {
    const std::string user = m_overlay.GetUserFilePath(file);
    if (files::FileExists(user)) DeleteFile(user);
  }
}

std::string PanePresetFolder::PresetTitle(const std::string& path) {
  return files::RemoveFileExtension(files::GetFileNameFromPath(path));
}

}  // namespace wyl
