// The template batch dialog's values, its batch file and its checks.
#include "tools/batch_template_values.h"

#include <algorithm>

#include "document/batch/batch_output_names.h"
#include "document/batch/batch_template_names.h"
#include "files/user_diff_data.h"
#include "platform/core/archive_file.h"
#include "platform/core/files_util.h"

namespace wyl {

namespace {
// A list longer than this is no list a person made.
constexpr int32_t kMaxEntries = 100000;
}  // namespace

std::vector<BatchTemplateItem> ListBatchTemplateItems(CUserDiffData& overlay) {
  std::vector<std::string> templates, variations;
  overlay.ListFiles("zef;hdzef", templates, true, "", true, true);
  overlay.ListFiles("999", variations, true, "", true, true);
  std::vector<BatchTemplateItem> items;
  for (const std::string& F : templates) {
    BatchTemplateItem it;
    it.path = F;
    const size_t dot = F.rfind('.');
    std::string title = dot == std::string::npos ? std::string() : F.substr(0, dot);
    if (!title.empty()) title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
    const size_t sep = title.find_first_of("/\\");
    if (sep != std::string::npos && sep > 0) {
      const size_t fsep = F.find_first_of("/\\");
      it.label = "[" + F.substr(0, fsep) + "] " + F.substr(fsep + 1);
    } else {
      it.label = title;
    }
    std::string lower = F.size() >= 5 ? F.substr(F.size() - 5) : F;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const bool hd = lower == "hdzef";
    if (F.size() > 3) it.thumbnail = overlay.ResolveRelativePath(F.substr(0, F.size() - 3) + "jpg");
    if (it.thumbnail.empty() && hd && F.size() > 5) it.thumbnail = overlay.ResolveRelativePath(F.substr(0, F.size() - 5) + "jpg");
    if (it.thumbnail.empty()) {
      const bool x = title.size() >= 2 && (title[0] == 'X' || title[0] == 'x') && title[1] == '_';
      std::string stock = overlay.GetStockDir();
      if (!stock.empty() && stock.back() != '/') stock += '/';
      it.thumbnail = stock + (hd ? (x ? "defaultx.hdjpg" : "default.hdjpg") : (x ? "defaultx.jpg" : "default.jpg"));
    }
    const std::string full = overlay.ResolveRelativePath(F);
    it.info = full.empty() ? std::string() : ReadTemplateMetaText(full);
    if (dot != std::string::npos && dot > 0) {
      const std::string S = F.substr(0, dot + 1);
      for (const std::string& V : variations)
        if (V.compare(0, S.size(), S) == 0) {
          const std::string vfull = overlay.ResolveRelativePath(V);
          it.variations.emplace_back(V, ReadVariationNameFromFile(vfull));
        }
    }
    items.push_back(std::move(it));
  }
  return items;
}

void BatchTemplateValues::ReadDefaults(const Profile& profile) {
  m_nFormat = profile.GetProfileInt(kBatchSection, "Format", 0);
  m_strOutputFolder = profile.GetProfileString(kBatchSection, "TempOut", "");
  m_strPrefix = profile.GetProfileString(kBatchSection, "Prefix", "");
  m_nNameType = profile.GetProfileInt(kBatchSection, "NameType", 0);
}

void BatchTemplateValues::UpdateExample(int selected, const Profile& profile) {
  const std::string entry =
      selected >= 0 && selected < static_cast<int>(m_entries.size()) ? m_entries[static_cast<size_t>(selected)] : "";
  std::string error;
  m_strExample = MakeTemplateBatchOutputName(m_strInputPath, entry, &error, profile);
  if (m_strExample.empty()) m_strExample = error.substr(error.find('\n') + 1);
}

bool BatchTemplateValues::AddEntry(const std::string& entry) {
  if (entry.empty() || std::find(m_entries.begin(), m_entries.end(), entry) != m_entries.end()) return false;
  m_entries.push_back(entry);
  return true;
}

void BatchTemplateValues::AddToBatch(int state, const std::string& path, const std::vector<std::string>& variations) {
  if (state == 100 || state == 0 || state == 20) {
    AddEntry(path);
  } else if (state == 10) {
    AddEntry(path);
    for (const std::string& v : variations) AddEntry(v);
  }
}

std::string BatchTemplateValues::CheckStart() const {
  if (m_strOutputFolder.empty()) return "Error\nSet output path";
  if (m_strOutputFolder.front() != '/' || !CreateFolders(m_strOutputFolder))
    return "Error\nCan't create the path:\n" + m_strOutputFolder;
  if (m_entries.empty()) return "Error\nYou have to add some templates into the list on right.";
  return {};
}

void BatchTemplateValues::Serialize(Archive& ar) {
  if (ar.IsStoring()) {
    ar << int32_t(m_nFormat) << m_strOutputFolder << m_strPrefix << int32_t(m_nNameType) << int32_t(m_bResize)
       << int32_t(m_nStopAfter) << int32_t(m_nResizeTo) << int32_t(m_entries.size());
    for (const std::string& e : m_entries) ar << e << e << int32_t{0} << int32_t{0};
    ar << uint8_t{0};
    return;
  }
  BatchTemplateValues v = *this;
  v.m_nFormat = ar.ReadInt32();
  v.m_strOutputFolder = ar.ReadString();
  v.m_strPrefix = ar.ReadString();
  v.m_nNameType = ar.ReadInt32();
  v.m_bResize = ar.ReadInt32();
  v.m_nStopAfter = ar.ReadInt32();
  v.m_nResizeTo = ar.ReadInt32();
  const int32_t n = ar.ReadInt32();
  if (n < 0 || n > kMaxEntries) throw ArchiveError("the template batch has " + std::to_string(n) + " entries");
  ar.RequireRemaining(static_cast<uint64_t>(n), 1 + 1 + 4 + 4);
  v.m_entries.clear();
  for (int32_t i = 0; i < n; ++i) {
    std::string e = ar.ReadString();
    ar.ReadString();
    ar.ReadInt32();
    ar.ReadInt32();
    for (unsigned char c : e)
      if (c < 0x20 || c == 0x7F) throw ArchiveError("entry " + std::to_string(i + 1) + " holds a control character");
    v.AddEntry(e);
  }
  ar.ReadByte();
  *this = std::move(v);
}

bool BatchTemplateValues::LoadBatchFile(const std::filesystem::path& file, std::string* error) {
  std::string why;
  if (!ReadArchiveFile(file, [&](Archive& ar) { Serialize(ar); }, &why)) {
    if (error) *error = "Batch file not loaded\n" + why;
    return false;
  }
  return true;
}

bool BatchTemplateValues::SaveBatchFile(const std::filesystem::path& file, std::string* error) {
  std::string why;
  if (!WriteArchiveFile(file, [&](Archive& ar) { Serialize(ar); }, &why)) {
    if (error) *error = "Batch file not saved\n" + why;
    return false;
  }
  return true;
}

}  // namespace wyl
