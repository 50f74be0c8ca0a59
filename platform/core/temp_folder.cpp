#include "platform/core/temp_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/core/files_util.h"
#include "platform/core/known_folders.h"
#include "platform/core/process.h"

namespace wyl {

namespace fs = std::filesystem;

namespace {

std::mutex& TempMutex() {
  static std::mutex m;
  return m;
}
fs::path& TempBaseOverride() {
  static fs::path p;
  return p;
}
fs::path& CachedFolder() {  // without trailing separator; empty until made
  static fs::path p;
  return p;
}

fs::path BaseLocked() {
  if (!TempBaseOverride().empty()) return TempBaseOverride();
  return GetKnownFolder(KnownFolder::kSystemTemp);
}

// A real folder (not a link) owned by this user that no one else can enter.
bool IsPrivateFolder(const fs::path& p, bool fix_mode) {
  struct stat st {};
  if (::lstat(p.c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return false;
  if ((st.st_mode & 077) != 0) {
    if (!fix_mode || ::chmod(p.c_str(), 0700) != 0) return false;
  }
  return true;
}

fs::path MakeFolderLocked() {
  fs::path base = BaseLocked();
  std::string name = "WYL_" + std::to_string(GetProcessId());
  fs::path dir = base / name;
  if (::mkdir(dir.c_str(), 0700) == 0 || (errno == EEXIST && IsPrivateFolder(dir, true))) {
    // mkdir's mode is narrowed by the umask; make sure it is exactly 0700.
    ::chmod(dir.c_str(), 0700);
    if (IsPrivateFolder(dir, false)) return dir;
  }
  // The name is taken by something that is not ours to use: a fresh folder
  // whose name still starts with our process id, so the purge rule holds.
  std::string templ = (base / (name + "_XXXXXX")).string();
  if (::mkdtemp(templ.data()) != nullptr) return fs::path(templ);
  return dir;  // nothing better: callers' writes will fail and say so
}

// The decimal number right after "WYL_" (0 when there is none).
unsigned long ParsePid(const std::string& name) {
  unsigned long n = 0;
  for (size_t i = 4; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
    n = n * 10 + static_cast<unsigned long>(name[i] - '0');
    if (n > 0xFFFFFFFFul) return 0;
  }
  return n;
}

}  // namespace

fs::path GetSystemTempPath() {
  std::lock_guard lock(TempMutex());
  return BaseLocked() / "";
}

fs::path GetTempFolder() {
  std::lock_guard lock(TempMutex());
  if (CachedFolder().empty()) CachedFolder() = MakeFolderLocked();
  return CachedFolder() / "";
}

void RemoveTempFolder() {
  std::lock_guard lock(TempMutex());
  if (CachedFolder().empty()) return;
  if (IsPrivateFolder(CachedFolder(), false)) DeleteFolderRecursive(CachedFolder());
  CachedFolder().clear();
}

int PurgeStaleTempFolders() {
  fs::path base;
  {
    std::lock_guard lock(TempMutex());
    base = BaseLocked();
  }
  int dfd = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return 0;
  DIR* dir = ::fdopendir(dfd);
  if (!dir) {
    ::close(dfd);
    return 0;
  }
  const unsigned long self = GetProcessId();
  int removed = 0;
  while (dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    if (name.size() < 5 || name.compare(0, 4, "WYL_") != 0) continue;
    unsigned long pid = ParsePid(name);
    if (pid == 0 || pid == self) continue;
    struct stat st {};
    // lstat: a link named like a stale folder is neither followed nor removed.
    if (::fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) continue;
    if (IsProcessAlive(static_cast<int>(pid))) continue;
    if (DeleteFolderRecursive(base / name)) ++removed;
  }
  ::closedir(dir);
  return removed;
}

void SetTempBaseForTests(const fs::path& base) {
  std::lock_guard lock(TempMutex());
  TempBaseOverride() = base;
}

}  // namespace wyl
