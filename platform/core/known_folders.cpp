#include "platform/core/known_folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <mutex>

#include "platform/core/files_util.h"

namespace wyl {

namespace fs = std::filesystem;

namespace {

constexpr size_t kKinds = 8;

std::mutex& OverrideMutex() {
  static std::mutex m;
  return m;
}
std::array<fs::path, kKinds>& Overrides() {
  static std::array<fs::path, kKinds> o;
  return o;
}

// An environment value that names an absolute folder, or empty.
fs::path AbsoluteEnv(const char* name) {
  const char* v = std::getenv(name);
  if (!v || !*v || v[0] != '/') return {};
  return fs::path(v).lexically_normal();
}

fs::path WithoutTrailingSlash(fs::path p) {
  p = p.lexically_normal();
  std::string s = p.string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return fs::path(s);
}

fs::path HomeFolder() {
  if (fs::path h = AbsoluteEnv("HOME"); !h.empty()) return WithoutTrailingSlash(h);
  if (passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') {
    return WithoutTrailingSlash(pw->pw_dir);
  }
  return "/";
}

fs::path ConfigFolder() {
  if (fs::path p = AbsoluteEnv("XDG_CONFIG_HOME"); !p.empty()) return WithoutTrailingSlash(p);
  return GetKnownFolder(KnownFolder::kHome) / ".config";
}

fs::path SystemTempFolder() {
  if (fs::path p = AbsoluteEnv("TMPDIR"); !p.empty()) return WithoutTrailingSlash(p);
  return "/tmp";
}

// XDG_RUNTIME_DIR is used only when it is a real folder of ours that no one
// else can enter; otherwise the system temp folder (where callers make a
// private folder of their own).
fs::path RuntimeFolder() {
  fs::path p = AbsoluteEnv("XDG_RUNTIME_DIR");
  struct stat st {};
  if (!p.empty() && ::lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
      st.st_uid == ::getuid() && (st.st_mode & 077) == 0) {
    return WithoutTrailingSlash(p);
  }
  return SystemTempFolder();
}

fs::path DocumentsFolder() {
  fs::path home = GetKnownFolder(KnownFolder::kHome);
  std::string text;
  if (ReadWholeFile(GetKnownFolder(KnownFolder::kConfig) / "user-dirs.dirs", &text)) {
    fs::path docs = ParseUserDirsValue(text, "XDG_DOCUMENTS_DIR", home);
    // A documents folder equal to the home folder means "not set" to the
    // desktop; it comes to the same answer.
    if (!docs.empty()) return WithoutTrailingSlash(docs);
  }
  return home;
}

fs::path UserDataFolder() {
  fs::path base = AbsoluteEnv("XDG_DATA_HOME");
  if (base.empty()) base = GetKnownFolder(KnownFolder::kHome) / ".local" / "share";
  return WithoutTrailingSlash(base) / "wylvora";
}

}  // namespace

fs::path GetProgramPath() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : p;
}

fs::path GetKnownFolder(KnownFolder which) {
  {
    std::lock_guard lock(OverrideMutex());
    const fs::path& o = Overrides()[static_cast<size_t>(which)];
    if (!o.empty()) return o;
  }
  switch (which) {
    case KnownFolder::kProgram: {
      fs::path exe = GetProgramPath();
      return exe.empty() ? fs::current_path() : exe.parent_path();
    }
    case KnownFolder::kStockContent:
      // The install tree and the build tree both put the content here.
      return (GetKnownFolder(KnownFolder::kProgram) / ".." / "share" / "wylvora").lexically_normal();
    case KnownFolder::kDocuments: return DocumentsFolder();
    case KnownFolder::kUserData: return UserDataFolder();
    case KnownFolder::kConfig: return ConfigFolder();
    case KnownFolder::kHome: return HomeFolder();
    case KnownFolder::kRuntime: return RuntimeFolder();
    case KnownFolder::kSystemTemp: return SystemTempFolder();
  }
  return "/";
}

void SetKnownFolderForTests(KnownFolder which, const fs::path& path) {
  std::lock_guard lock(OverrideMutex());
  Overrides()[static_cast<size_t>(which)] = path.empty() ? fs::path() : WithoutTrailingSlash(path);
}

fs::path ParseUserDirsValue(std::string_view text, std::string_view key, const fs::path& home) {
  fs::path result;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.empty() || line.front() == '#') continue;
    if (line.substr(0, key.size()) != key) continue;
    line.remove_prefix(key.size());
    if (line.empty() || line.front() != '=') continue;
    line.remove_prefix(1);
    if (line.size() < 2 || line.front() != '"') continue;
    // The quoted value, with backslash escapes.
    std::string value;
    bool closed = false;
    for (size_t i = 1; i < line.size(); ++i) {
      char c = line[i];
      if (c == '\\' && i + 1 < line.size()) {
        value.push_back(line[++i]);
      } else if (c == '"') {
        closed = true;
        break;
      } else {
        value.push_back(c);
      }
    }
    if (!closed) continue;
    if (value == "$HOME") {
      result = home;
    } else if (value.rfind("$HOME/", 0) == 0) {
      result = home / value.substr(6);
    } else if (!value.empty() && value.front() == '/') {
      result = value;
    }
  }
  return result.empty() ? result : result.lexically_normal();
}

}  // namespace wyl
