#include "files/path_functions.h"

#include <sys/stat.h>

namespace wyl::files {

std::string AddTrailingBackslash(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

std::string RemoveTrailingBackslash(std::string path) {
  if (!path.empty() && path.back() == '/') path.pop_back();
  return path;
}

std::string GetFileNameFromPath(std::string path) {
  size_t p = path.rfind('/');
  return p == std::string::npos ? path : path.substr(p + 1);
}

std::string GetFolderFromPath(std::string path) {
  size_t p = path.rfind('/');
  if (p == std::string::npos) return path;
  return RemoveTrailingBackslash(path.substr(0, p));
}

std::string GetFileExtension(std::string path) {
  size_t p = path.rfind('.');
  return p == std::string::npos ? path : path.substr(p + 1);
}

std::string RemoveFileExtension(std::string path) {
  size_t p = path.rfind('.');
  return p == std::string::npos ? path : path.substr(0, p);
}

std::string ChangeFileExtension(std::string path, std::string ext) {
  if (path.empty()) return path;
  size_t n = ext.find_first_not_of('.');
  ext = n == std::string::npos ? std::string() : ext.substr(n);
  return RemoveFileExtension(std::move(path)) + "." + ext;
}

std::string CapitalizeFirstLetter(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 32);
  return text;
}

std::string SanitizeFileName(std::string text) {
  for (char& c : text) {
    switch (c) {
      case '<': case '>': case ':': case '"': case '/': case '\\': case '|': case '?': case '*':
        c = '_';
        break;
      default:
        break;
    }
  }
  return text;
}

int ParseNumericExtension(std::string ext) {
  size_t n = ext.find_first_not_of('.');
  ext = n == std::string::npos ? std::string() : ext.substr(n);
  if (ext.size() != 3 || ext[0] < '0' || ext[0] > '9') return -1;
  int v = 0;
  for (char c : ext) {
    if (c < '0' || c > '9') break;
    v = v * 10 + (c - '0');
  }
  return v;
}

bool FileExists(const std::string& path) {
  if (path.empty() || path.size() >= kMaxPathChars) return false;
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace wyl::files
