// The batch list and its record.
#include "document/batch/batch_list.h"

#include "files/user_diff_data.h"
#include "platform/core/archive_file.h"
#include "platform/core/files_util.h"

namespace wyl {

namespace {

// A path from a list is used to open an input image and to name the
// painting saved from it: it must be a full path and hold no character
// that cannot stand in a file name or would hide part of the name.
bool IsUsablePath(const std::string& path) {
  if (path.empty() || path.front() != '/') return false;
  for (unsigned char c : path)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

// The least a stored entry takes: a string of one length byte, the status
// and the separator.
constexpr uint64_t kMinEntryBytes = 1 + 4 + 4;

}  // namespace

int CBatchList::Add(const std::string& path) {
  // A path the record would refuse on reading never enters the list.
  if (!IsUsablePath(path) || Find(path) >= 0) return 0;
  m_entries.push_back({path, kBatchQueued});
  return 1;
}

int CBatchList::Find(const std::string& path) const {
  for (size_t i = 0; i < m_entries.size(); ++i)
    if (m_entries[i].path == path) return static_cast<int>(i);
  return -1;
}

std::string CBatchList::GetPath(int index) const {
  if (index < 0 || index >= GetCount()) return {};
  return m_entries[static_cast<size_t>(index)].path;
}

int CBatchList::GetStatus(int index) const {
  if (index < 0 || index >= GetCount()) return 0;
  return m_entries[static_cast<size_t>(index)].status;
}

void CBatchList::SetStatus(int index, int status) {
  if (index < 0 || index >= GetCount()) return;
  m_entries[static_cast<size_t>(index)].status = status;
}

bool CBatchList::HasPending() const {
  for (const CBatchEntry& e : m_entries)
    if (e.status == kBatchQueued || e.status == kBatchInProgress) return true;
  return false;
}

void CBatchList::ResetChecks() {
  for (CBatchEntry& e : m_entries)
    if (e.status != kBatchSkipped) e.status = kBatchQueued;
}

void CBatchList::InvertChecks() {
  for (CBatchEntry& e : m_entries) {
    if (e.status == kBatchQueued)
      e.status = kBatchDone;
    else if (e.status == kBatchDone || e.status == kBatchInProgress)
      e.status = kBatchQueued;
  }
}

void CBatchList::RemoveAt(int index) {
  if (index < 0 || index >= GetCount()) return;
  m_entries.erase(m_entries.begin() + index);
}

void CBatchList::RemoveRange(int first, int last) {
  if (first < 0 || first >= GetCount() || first >= last) return;
  if (last > GetCount()) last = GetCount();
  m_entries.erase(m_entries.begin() + first, m_entries.begin() + last);
}

void CBatchList::Serialize(Archive& ar) {
  if (ar.IsStoring()) {
    ar << kBatchListMagic << static_cast<int32_t>(m_entries.size());
    for (const CBatchEntry& e : m_entries) ar << e.path << e.status << int32_t{255};
    ar << int32_t{255};
    return;
  }
  const int32_t magic = ar.ReadInt32();
  if (magic != kBatchListMagic) throw ArchiveError("this is not a batch list");
  const int32_t n = ar.ReadInt32();
  if (n < 0) throw ArchiveError("the batch list has a negative number of entries");
  // The count must fit in what is left before anything is allocated for it.
  ar.RequireRemaining(static_cast<uint64_t>(n), kMinEntryBytes);
  std::vector<CBatchEntry> entries;
  entries.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    CBatchEntry e;
    e.path = ar.ReadString();
    e.status = ar.ReadInt32();
    ar.ReadInt32();  // separator; its value carries no meaning
    if (!IsUsablePath(e.path))
      throw ArchiveError("entry " + std::to_string(i + 1) + " of the batch list is not a full path");
    if (e.status < kBatchQueued || e.status > kBatchSkipped)
      throw ArchiveError("entry " + std::to_string(i + 1) + " of the batch list has the unknown status " +
                         std::to_string(e.status));
    entries.push_back(std::move(e));
  }
  ar.ReadInt32();  // end mark
  m_entries = std::move(entries);
}

std::filesystem::path CBatchList::GetSaveFilePath() {
  CUserDiffData data(kUserDiffProduct, "Batch");
  return data.GetUserFilePath("batch.save");
}

bool CBatchList::Load(std::string* error) {
  return LoadFrom(GetSaveFilePath(), error);
}

bool CBatchList::LoadFrom(const std::filesystem::path& file, std::string* error) {
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return true;
  CBatchList read;
  std::string why;
  const bool ok = ReadArchiveFile(
      file,
      [&](Archive& ar) {
        read.Serialize(ar);
        // The file holds the record alone; anything after it means damage.
        if (ar.GetRemaining() != 0) throw ArchiveError("unexpected data after the batch list");
      },
      &why);
  if (!ok) {
    if (error) *error = "Batch list not loaded\n" + why;
    return false;
  }
  m_entries = std::move(read.m_entries);
  return true;
}

bool CBatchList::Save(std::string* error) const {
  return SaveTo(GetSaveFilePath(), error);
}

bool CBatchList::SaveTo(const std::filesystem::path& file, std::string* error) const {
  CreateFolders(file.parent_path());
  std::string why;
  const bool ok = WriteArchiveFile(
      file, [this](Archive& ar) { const_cast<CBatchList*>(this)->Serialize(ar); }, &why);
  if (!ok && error) *error = "Batch list not saved\n" + why;
  return ok;
}

}  // namespace wyl
