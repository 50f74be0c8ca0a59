#include "panes/pane_preset_folder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "files/path_functions.h"
#include "imaging/is_image_ex.h"
#include "platform/core/files_util.h"
#include "platform/core/text.h"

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

std::string PanePresetFolder::OverwriteQuestion(const std::string& name) const {
  return m_kind.overwriteQuestion + name + "' ?";
}

PanePresetDeleteQuestion PanePresetFolder::DeleteQuestion(const std::string& fileName) {
  const std::string shown = files::CapitalizeFirstLetter(PresetTitle(fileName));
  switch (m_overlay.GetFileOrigin(files::GetFileNameFromPath(fileName))) {
    case CUserDiffData::kUserOnly:
      return {"Confirm Delete\nDo you want to delete the User file: '" + shown + "' ?", true};
    case CUserDiffData::kUserOverridesStock:
      return {"Confirm Revert to Factory\nDo you want to revert the file: '" + shown +
                  "' to original factory settings?",
              true};
    case CUserDiffData::kStockOnly:
      return {"Factory File\n'" + shown +
                  "' is a Factory installed file.\nFactory files cannot be removed but they can be changed "
                  "(overwritten) with user modified data.",
              false};
    default:
      return {};
  }
}

bool PanePresetFolder::LoadSampleAndMask(CISImageEx& sample, CISImageEx& mask) const {
  if (sample.LoadFile(SamplePath()) != 0 || !sample.HasImage() || (sample.m_nBits != 24 && sample.ConvertToRGB() != 0))
    return false;
  const std::string maskPath = MaskPath();
  if (maskPath.empty() || mask.LoadFile(maskPath) != 0 || !mask.HasImage()) {
    mask.Create(sample.m_nWidth, sample.m_nHeight, 24);
    if (mask.HasImage()) std::fill_n(mask.GetPixels(), size_t(mask.GetRowBytes()) * mask.m_nHeight, uint8_t(0));
  } else if (mask.m_nWidth != sample.m_nWidth || mask.m_nHeight != sample.m_nHeight) {
    mask.Resize(sample.m_nWidth, sample.m_nHeight, 0);
  }
  return true;
}

bool PanePresetFolder::WriteThumbnail(const std::string& name, const CISImageEx& picture) {
  constexpr int kJpeg = 0;
  const std::filesystem::path thumb = UserThumbnailPath(name);
  std::filesystem::path part = thumb;
  part += ".part";
  std::error_code ec;
  if (picture.SaveFile(part, kJpeg) != 0) {
    std::filesystem::remove(part, ec);
    return false;
  }
  std::filesystem::rename(part, thumb, ec);
  if (ec) std::filesystem::remove(part, ec);
  return !ec;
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

bool PanePresetFolder::IsUsableName(const std::string& name) {
  if (name.empty() || name[0] == '.') return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    return c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 32;
  });
}

size_t PanePresetFolder::PositionOf(const std::vector<std::string>& fileNames, const std::string& selectName) {
  const std::string want = ToLowerAscii(files::GetFileNameFromPath(selectName));
  if (want.empty()) return 0;
  for (size_t i = 0; i < fileNames.size(); ++i)
    if (ToLowerAscii(fileNames[i]) == want) return i;
  return 0;
}

namespace {
bool IsFile(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}
}  // namespace

int PanePresetRunLoad::ByName(const PanePresetKind& kind, const std::string& name, bool forgetSelection,
                              const Read& read) {
  loadedFile.clear();
  if (name.empty()) {
    loadedPreset.clear();
    return 0;
  }
  if (forgetSelection) selectedPreset.clear(), selectedFile.clear();
  loadedPreset = PanePresetFolder(kind).ResolvePreset(name);
  if (!IsFile(loadedPreset) || !read(loadedPreset)) {
    loadedPreset.clear();
    return 0;
  }
  selectedPreset = loadedPreset;
  return 1;
}

int PanePresetRunLoad::File(const std::string& path, const Read& read) {
  loadedPreset.clear();
  if (!IsFile(path) || !read(path)) {
    loadedFile.clear();
    return 0;
  }
  loadedFile = path;
  selectedPreset.clear();
  selectedFile = path;
  return 1;
}

}  // namespace wyl
