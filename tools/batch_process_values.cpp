// The multi-file batch dialog's values, its batch file and its checks.
#include "tools/batch_process_values.h"

#include <algorithm>
#include <system_error>

#include "document/batch/batch_output_names.h"
#include "platform/core/archive_file.h"
#include "platform/core/files_util.h"

namespace wyl {

void BatchProcessValues::ReadDefaults(const Profile& profile) {
  m_nOutputType = profile.GetProfileInt(kBatchSection, "OutputType", 0);
  m_nFormat = profile.GetProfileInt(kBatchSection, "Format", 0);
  m_bKeepFiles = profile.GetProfileInt(kBatchSection, "KeppFiles", 0);
  m_strPrefix = profile.GetProfileString(kBatchSection, "Prefix", "");
  m_strSuffix = profile.GetProfileString(kBatchSection, "Suffix", "_wyl");
  m_strPath = profile.GetProfileString(kBatchSection, "Path", "");
}

void BatchProcessValues::StoreForStart(Profile& profile) const {
  profile.WriteProfileInt(kBatchSection, "OutputType", m_nOutputType);
  profile.WriteProfileInt(kBatchSection, "Format", m_nFormat);
  profile.WriteProfileInt(kBatchSection, "KeppFiles", m_bKeepFiles);
  profile.WriteProfileString(kBatchSection, "Prefix", m_strPrefix);
  profile.WriteProfileString(kBatchSection, "Suffix", m_strSuffix);
  profile.WriteProfileString(kBatchSection, "Path", m_strPath);
  if (m_nOutputType == 2) profile.WriteProfileString(kBatchSection, "SubFolder", m_strPath);
}

std::string BatchProcessValues::PathForMode(int mode, const Profile& profile) {
  if (mode == 2) return profile.GetProfileString(kBatchSection, "SubFolder", "Processed\\");
  if (mode == 1) return profile.GetProfileString(kBatchSection, "TempOut", "");
  return kSameAsOriginal;
}

std::string BatchProcessValues::CheckStart(const CBatchList& list) const {
  if (list.GetCount() == 0) return "Error\nNo images from input folder loaded (Use Add Folder first)";
  if (m_nOutputType == 1) {
    if (m_strPath.empty() || m_strPath.front() != '/' || !CreateFolders(m_strPath))
      return "Error\nCan't create the path:\n" + m_strPath;
  }
  if (m_nOutputType == 2) {
    if (m_strPath.empty()) return "Error\nOutput Path cannot be empty";
    std::string sub = m_strPath;
    if (!sub.empty() && (sub.back() == '\\' || sub.back() == '/')) sub.pop_back();
    // One plain folder name: no separator, space or characters that a name
    // of the batch would not keep.
    if (sub.empty() || sub == "." || sub == ".." || sub.find_first_of(" #%;/\\") != std::string::npos)
      return "Error Sub-path\nSome of the characters in the sub path are invalid.";
  }
  return {};
}

void BatchProcessValues::Serialize(Archive& ar, CBatchList& list) {
  if (ar.IsStoring()) {
    ar << int32_t(m_nOutputType) << int32_t(m_nFormat) << m_strPrefix << int32_t(m_nOutputType) << m_strPrefix
       << m_strSuffix << m_strPath << int32_t(m_nStopAfter);
    list.Serialize(ar);
    return;
  }
  BatchProcessValues v = *this;
  v.m_nOutputType = ar.ReadInt32();
  v.m_nFormat = ar.ReadInt32();
  v.m_strPrefix = ar.ReadString();
  v.m_nOutputType = ar.ReadInt32();  // the same field again; the later one holds
  v.m_strPrefix = ar.ReadString();
  v.m_strSuffix = ar.ReadString();
  v.m_strPath = ar.ReadString();
  v.m_nStopAfter = ar.ReadInt32();
  if (v.m_nOutputType < 0 || v.m_nOutputType > 2)
    throw ArchiveError("the batch file has the unknown output mode " + std::to_string(v.m_nOutputType));
  if (v.m_nFormat < 0 || v.m_nFormat > 2)
    throw ArchiveError("the batch file has the unknown format " + std::to_string(v.m_nFormat));
  CBatchList read;
  read.Serialize(ar);
  if (ar.GetRemaining() != 0) throw ArchiveError("unexpected data after the batch list");
  *this = v;
  list = std::move(read);
}

bool BatchProcessValues::LoadBatchFile(const std::filesystem::path& file, CBatchList& list, std::string* error) {
  std::string why;
  if (!ReadArchiveFile(file, [&](Archive& ar) { Serialize(ar, list); }, &why)) {
    if (error) *error = "Batch file not loaded\n" + why;
    return false;
  }
  return true;
}

bool BatchProcessValues::SaveBatchFile(const std::filesystem::path& file, CBatchList& list, std::string* error) {
  std::string why;
  if (!WriteArchiveFile(file, [&](Archive& ar) { Serialize(ar, list); }, &why)) {
    if (error) *error = "Batch file not saved\n" + why;
    return false;
  }
  return true;
}

std::vector<BatchListRow> BatchListRows(const CBatchList& list) {
  std::vector<BatchListRow> rows;
  for (int i = 0; i < list.GetCount(); ++i) {
    const std::string path = list.GetPath(i);
    const size_t slash = path.rfind('/');
    rows.push_back({slash == std::string::npos ? "name" : path.substr(slash + 1), path, i, 100 + list.GetStatus(i)});
  }
  return rows;
}

std::string BatchCountText(const CBatchList& list) { return std::to_string(list.GetCount()) + " files in Batch"; }

int ToggledBatchStatus(int status) { return status == kBatchQueued ? kBatchDone : kBatchQueued; }

void TintBatchPreview(uint8_t* rgb, int32_t width, int32_t height) {
  if (!rgb || width <= 0 || height <= 0) return;
  static const int kTint[3] = {117, 137, 159};
  const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
  for (size_t i = 0; i < n; ++i, rgb += 3) {
    const int g = (rgb[0] + rgb[1] + rgb[2]) / 3;
    for (int c = 0; c < 3; ++c) rgb[c] = static_cast<uint8_t>((128 * g + 127 * kTint[c]) / 256);
  }
}

std::vector<std::string> ListBatchFolderImages(const std::filesystem::path& folder) {
  static const char* const kExt[] = {".jpg", ".jpeg", ".png", ".bmp", ".tif", ".tiff", ".psd", ".tga", ".gif"};
  std::vector<std::string> out;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string ext = it->path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (std::find(std::begin(kExt), std::end(kExt), ext) != std::end(kExt)) out.push_back(it->path().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace wyl
