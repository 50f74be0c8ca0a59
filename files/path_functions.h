// The program's own path and file-name functions: taking paths and names
// apart and putting them together, making a typed name safe as a file name,
// reading the number of a numbered variation file. They work on UTF-8 texts
// with "/" as the only separator; only FileExists touches the file system.
#pragma once

#include <string>

namespace wyl::files {

// Paths at least this long count as missing (the system's path limit).
inline constexpr size_t kMaxPathChars = 4096;

std::string AddTrailingBackslash(std::string path);     // "" stays ""; adds one "/" unless present
std::string RemoveTrailingBackslash(std::string path);  // removes one final "/"
std::string GetFileNameFromPath(std::string path);      // after the last "/", else whole
std::string GetFolderFromPath(std::string path);        // before the last "/", one trailing "/" dropped
// After the last "." anywhere in the text; a text without "." is its own
// extension; a text ending in "." gives "".
std::string GetFileExtension(std::string path);
std::string RemoveFileExtension(std::string path);  // before the last ".", else whole
// RemoveFileExtension + "." + ext without its leading dots; "" stays "".
std::string ChangeFileExtension(std::string path, std::string ext);
std::string CapitalizeFirstLetter(std::string text);  // first character upper-cased (ASCII)
// Each of < > : " / \ | ? * becomes "_".
std::string SanitizeFileName(std::string text);
// Leading dots dropped; exactly three characters starting with a digit give
// the value of their leading digits ("001" 1, "7ab" 7); otherwise -1.
int ParseNumericExtension(std::string ext);
// True when the path names a file or a folder; "" and over-long paths are missing.
bool FileExists(const std::string& path);

}  // namespace wyl::files
