// Reading and writing one record file through an archive: the whole file is
// read first, the record's reader runs on it, and an archive error becomes a
// message naming the file. Writes go through the archive's atomic save.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "platform/core/archive.h"

namespace wyl {

// Runs read(archive) over the file's bytes. False with *error set when the
// file cannot be read or the reader raises ArchiveError; readers that build
// their result aside and assign it last leave their target unchanged then.
template <typename Read>
bool ReadArchiveFile(const std::filesystem::path& path, Read&& read, std::string* error = nullptr) {
  std::optional<Archive> ar = Archive::OpenForLoading(path, error);
  if (!ar) return false;
  try {
    std::forward<Read>(read)(*ar);
  } catch (const ArchiveError& e) {
    if (error) *error = path.string() + ": " + e.what();
    return false;
  }
  return true;
}

// Runs write(archive) into memory and saves the bytes atomically.
template <typename Write>
bool WriteArchiveFile(const std::filesystem::path& path, Write&& write, std::string* error = nullptr) {
  Archive ar = Archive::ForStoring();
  std::forward<Write>(write)(ar);
  return ar.SaveToFile(path, error);
}

}  // namespace wyl
