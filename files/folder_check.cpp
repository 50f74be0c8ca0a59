#include "files/folder_check.h"

#include <cstdio>
#include <filesystem>

namespace wyl::files {

namespace {

bool ValidName(const std::string& n) {
  if (n.empty()) return false;
  auto edge = [](char c) { return c == '\t' || c == ' ' || c == '.'; };
  if (edge(n.front()) || edge(n.back())) return false;
  return n.find_first_of("\"*:<>?\\|") == std::string::npos;
}

std::string Format(const char* fmt, const std::string& path) {
  char buf[1024];
  std::snprintf(buf, sizeof buf, fmt, path.c_str());
  return buf;
}

}  // namespace

int ValidateFolderPath(const std::string& path, bool create) {
  if (path.empty() || path.size() > 259 || path[0] != '/') return kFolderInvalid;
  namespace fs = std::filesystem;
  std::error_code ec;
  if (path == "/") return kFolderOk;
  std::string prefix;
  size_t start = 1;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    const std::string name = path.substr(start, slash - start);
    if (name.empty() && slash == path.size()) break;  // one trailing "/"
    if (!ValidName(name)) return kFolderInvalid;
    prefix += "/" + name;
    if (create) {
      fs::create_directory(prefix, ec);
      if (!fs::is_directory(prefix, ec)) return kFolderCannotCreate;
    }
    start = slash + 1;
  }
  return kFolderOk;
}

int CheckFolder(const std::string& path, const std::function<bool(const std::string&)>& ask,
                const std::function<void(const std::string&)>& warn) {
  auto report = [&](int code) {
    if (!warn) return;
    if (code == kFolderInvalid) warn(Format("The folder:\n\n%s\n\nis invalid. Please reenter.", path));
    if (code == kFolderCannotCreate) warn(Format("The folder:\n\n%s\n\ncan not be created. Please double check.", path));
  };
  int code = ValidateFolderPath(path, false);
  if (code != kFolderOk) {
    report(code);
    return code;
  }
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return kFolderOk;
  if (ask && !ask(Format("The folder:\n\n%s\n\ndoes not exist. Do you want the folder to be created?", path)))
    return kFolderDeclined;
  code = ValidateFolderPath(path, true);
  report(code);
  return code;
}

int MakeSurePathExists(std::string path, const std::function<void(const std::string&)>& warn) {
  if (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path.empty()) path.push_back('/');
  return CheckFolder(path, {}, warn);
}

}  // namespace wyl::files
