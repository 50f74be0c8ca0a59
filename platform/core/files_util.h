// Whole-file reads and writes, the one atomic-save helper every save goes
// through, case-insensitive name lookup, wildcard listing, copies, deletion
// and folder creation. Functions report failure by their result (and an
// optional error text); none throws for an I/O failure.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wyl {

namespace fs = std::filesystem;

// Reads a whole regular file. False (and *error) when it cannot be read.
bool ReadWholeFile(const fs::path& path, std::vector<uint8_t>* bytes, std::string* error = nullptr);
bool ReadWholeFile(const fs::path& path, std::string* text, std::string* error = nullptr);

// Writes the bytes to a temporary file in the target's folder, flushes it to
// disk and renames it over the target. On any failure the temporary file is
// removed and the old target is untouched. An existing target keeps its
// permissions; a link as target has the file it points to replaced.
bool AtomicSave(const fs::path& path, std::span<const uint8_t> bytes, std::string* error = nullptr);
bool AtomicSave(const fs::path& path, std::string_view text, std::string* error = nullptr);
// Whether AtomicSave could write `path` now: its folder exists and a file can
// be made in it (a probe file is made and removed at once), and `path` is
// not a folder. Long work whose end is a save checks this first. False and
// *error (naming the folder and the reason) when not.
bool CanSaveTo(const fs::path& path, std::string* error = nullptr);

// Plain (non-atomic) whole-file write, for scratch files.
bool WriteWholeFile(const fs::path& path, std::span<const uint8_t> bytes, std::string* error = nullptr);

// The entry of `folder` whose name equals `name` without regard to ASCII
// case; an exact match wins over others. Empty when there is none.
fs::path FindFileNoCase(const fs::path& folder, std::string_view name);
// Resolves `rel` (a relative path, '/'-separated) under `root` component by
// component without regard to case. Empty when some component is missing or
// when `rel` tries to leave `root` ("..", absolute).
fs::path FindPathNoCase(const fs::path& root, const fs::path& rel);

// Wildcard match of a file name: '*' any run, '?' one character; ASCII case
// is ignored, as file-name patterns are on the system the content comes from.
bool MatchWildcard(std::string_view pattern, std::string_view name);

enum class ListKind { kFiles, kFolders, kBoth };
// Entries of `folder` (not recursive) whose names match `pattern`, sorted by
// name; "." and ".." never. Links count as what they point to.
std::vector<fs::path> ListFolder(const fs::path& folder, std::string_view pattern = "*",
                                 ListKind kind = ListKind::kFiles);

// Copies a file (through AtomicSave, so a failed copy leaves the target as it
// was). With overwrite false an existing target is a failure.
bool CopyFileTo(const fs::path& from, const fs::path& to, bool overwrite = true,
                std::string* error = nullptr);
bool DeleteFile(const fs::path& path);
// Removes a folder and everything below it without following links at any
// level: a link inside is removed as a link, never what it points to, and a
// link given as `folder` is left alone (false).
bool DeleteFolderRecursive(const fs::path& folder);
// Creates the folder and its parents; true when it exists as a folder after.
bool CreateFolders(const fs::path& folder);
bool FileExists(const fs::path& path);    // a regular file (links followed)
bool FolderExists(const fs::path& path);  // a folder (links followed)

}  // namespace wyl
