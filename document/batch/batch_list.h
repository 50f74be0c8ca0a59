// The batch list: the ordered input images that the multi-file batch paints
// one after another, each with a status that survives a restart, and its
// record (the file "batch.save" in the user's "Batch" folder, and the tail of
// a multi-file batch file).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/archive.h"

namespace wyl {

// Entry statuses as the batch dialog shows them (checked = queued).
enum BatchStatus : int32_t {
  kBatchQueued = 0,
  kBatchDone = 1,  // also: unchecked by the user
  kBatchInProgress = 2,
  kBatchSkipped = 3,  // the file could not be found or read
};

inline constexpr int32_t kBatchListMagic = 112324;

struct CBatchEntry {
  std::string path;  // full path of the input image (UTF-8)
  int32_t status = kBatchQueued;
};

// Ordered entries in insertion order; no two entries have the same path,
// compared exactly (letter case included). Used on the UI thread only.
class CBatchList {
 public:
  // 1 when added (status queued, at the end), 0 when already listed or
  // not a full path free of control characters.
  int Add(const std::string& path);
  int Find(const std::string& path) const;  // -1 when absent
  int GetCount() const { return static_cast<int>(m_entries.size()); }
  std::string GetPath(int index) const;  // empty out of range
  int GetStatus(int index) const;        // 0 out of range
  void SetStatus(int index, int status);  // ignored out of range
  // True when an entry is queued or was interrupted while in progress.
  bool HasPending() const;
  void ResetChecks();   // every status but skipped becomes queued
  void InvertChecks();  // queued -> done; done, in progress -> queued
  void RemoveAt(int index);
  // Removes first <= index < last; nothing unless 0 <= first < count and
  // first < last; a last past the end removes through the end.
  void RemoveRange(int first, int last);
  void RemoveAll() { m_entries.clear(); }

  // Writes the record, or reads one. Reading checks the whole record before
  // it replaces the list: a record that is damaged or not a batch list
  // raises ArchiveError and leaves the list as it was.
  void Serialize(Archive& ar);

  // "batch.save" in the user's "Batch" folder.
  static std::filesystem::path GetSaveFilePath();
  // Reads "batch.save". A missing file leaves the list unchanged and is no
  // error. A file that cannot be read or is not a sound batch list is
  // refused: false with *error set, the list unchanged.
  bool Load(std::string* error = nullptr);
  bool LoadFrom(const std::filesystem::path& file, std::string* error = nullptr);
  // Writes "batch.save" atomically; false with *error when it cannot.
  bool Save(std::string* error = nullptr) const;
  bool SaveTo(const std::filesystem::path& file, std::string* error = nullptr) const;

  const std::vector<CBatchEntry>& Entries() const { return m_entries; }

 private:
  std::vector<CBatchEntry> m_entries;
};

}  // namespace wyl
