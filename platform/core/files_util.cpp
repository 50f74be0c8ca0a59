#include "platform/core/files_util.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <random>

#include "platform/core/text.h"

namespace wyl {

namespace {

void SetError(std::string* error, const std::string& what, const fs::path& path, int err) {
  if (!error) return;
  *error = what + " " + path.string();
  if (err) *error += ": " + std::string(std::strerror(err));
}

bool WriteAll(int fd, const uint8_t* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

template <typename Container>
bool ReadAllInto(const fs::path& path, Container* out, std::string* error) {
  out->clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    SetError(error, "cannot open", path, errno);
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    SetError(error, "not a regular file:", path, 0);
    ::close(fd);
    return false;
  }
  out->reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    ssize_t r = ::read(fd, buf, sizeof buf);
    if (r < 0) {
      if (errno == EINTR) continue;
      SetError(error, "cannot read", path, errno);
      ::close(fd);
      out->clear();
      return false;
    }
    if (r == 0) break;
    out->insert(out->end(), buf, buf + r);
  }
  ::close(fd);
  return true;
}

// A name for a temporary file beside the target that no other writer (thread
// or process) picks at the same time.
std::string TempNameFor(const fs::path& target) {
  static std::atomic<unsigned> counter{0};
  thread_local std::mt19937 rng{std::random_device{}()};
  return "." + target.filename().string() + ".tmp" + std::to_string(::getpid()) + "_" +
         std::to_string(counter.fetch_add(1)) + "_" + std::to_string(rng() & 0xFFFFFF);
}

void SyncFolder(const fs::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

bool ReadWholeFile(const fs::path& path, std::vector<uint8_t>* bytes, std::string* error) {
  return ReadAllInto(path, bytes, error);
}

bool ReadWholeFile(const fs::path& path, std::string* text, std::string* error) {
  return ReadAllInto(path, text, error);
}

bool AtomicSave(const fs::path& path_in, std::span<const uint8_t> bytes, std::string* error) {
  fs::path path = path_in;
  std::error_code ec;
  // Saving through a link replaces the file it points to, not the link.
  if (fs::is_symlink(fs::symlink_status(path, ec))) {
    fs::path target = fs::weakly_canonical(path, ec);
    if (!ec) path = target;
  }
  fs::path folder = path.parent_path();
  mode_t mode = 0666;  // narrowed by the umask at creation
  bool keep_mode = false;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      SetError(error, "is a folder:", path, 0);
      return false;
    }
    mode = st.st_mode & 07777;
    keep_mode = true;
  }
  fs::path temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = folder / TempNameFor(path);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    SetError(error, "cannot create a temporary file in", folder.empty() ? fs::path(".") : folder,
             errno);
    return false;
  }
  bool ok = WriteAll(fd, bytes.data(), bytes.size());
  int err = ok ? 0 : errno;
  if (ok && keep_mode) ::fchmod(fd, mode);
  if (ok && ::fsync(fd) != 0) { ok = false; err = errno; }
  if (::close(fd) != 0 && ok) { ok = false; err = errno; }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) { ok = false; err = errno; }
  if (!ok) {
    ::unlink(temp.c_str());
    SetError(error, "cannot write", path, err);
    return false;
  }
  SyncFolder(folder);
  return true;
}

bool CanSaveTo(const fs::path& path, std::string* error) {
  const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) {
    SetError(error, "the folder does not exist:", folder, 0);
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    SetError(error, "not a folder:", folder, 0);
    return false;
  }
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    SetError(error, "is a folder:", path, 0);
    return false;
  }
  // Permission bits do not tell everything (read-only mounts, access lists,
  // quotas on the entry count): a real file made the way AtomicSave makes
  // its temporary file does.
  int fd = -1;
  fs::path probe;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    probe = folder / TempNameFor(path);
    fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    SetError(error, "cannot create a file in", folder, errno);
    return false;
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

bool AtomicSave(const fs::path& path, std::string_view text, std::string* error) {
  return AtomicSave(path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()),
                                                   text.size()),
                    error);
}

bool WriteWholeFile(const fs::path& path, std::span<const uint8_t> bytes, std::string* error) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    SetError(error, "cannot create", path, errno);
    return false;
  }
  bool ok = WriteAll(fd, bytes.data(), bytes.size());
  int err = errno;
  if (::close(fd) != 0) ok = false;
  if (!ok) SetError(error, "cannot write", path, err);
  return ok;
}

fs::path FindFileNoCase(const fs::path& folder, std::string_view name) {
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos) {
    return {};
  }
  std::error_code ec;
  fs::path exact = folder / std::string(name);
  if (fs::exists(fs::symlink_status(exact, ec))) return exact;
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return {};
  // Of several names differing only in case, the first in byte order wins so
  // that the answer does not depend on the order the folder lists them.
  std::string best;
  while (dirent* e = ::readdir(dir)) {
    std::string_view n = e->d_name;
    if (n == "." || n == "..") continue;
    if (EqualsNoCase(n, name) && (best.empty() || n < best)) best = n;
  }
  ::closedir(dir);
  if (best.empty()) return {};
  return folder / best;
}

fs::path FindPathNoCase(const fs::path& root, const fs::path& rel) {
  if (rel.is_absolute()) return {};
  fs::path cur = root;
  for (const fs::path& part : rel) {
    std::string s = part.string();
    if (s.empty() || s == ".") continue;
    if (s == "..") return {};
    cur = FindFileNoCase(cur, s);
    if (cur.empty()) return {};
  }
  return cur;
}

bool MatchWildcard(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*") pattern = "*";  // the system's "every file", dot or not
  // Iterative matcher with one backtrack point: linear in practice, never
  // exponential on hostile patterns.
  size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<fs::path> ListFolder(const fs::path& folder, std::string_view pattern, ListKind kind) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return {};
  while (dirent* e = ::readdir(dir)) {
    std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    if (!MatchWildcard(pattern, n)) continue;
    std::error_code ec;
    fs::file_status st = fs::status(folder / n, ec);
    bool is_dir = fs::is_directory(st);
    bool is_file = fs::is_regular_file(st);
    if ((kind == ListKind::kFiles && !is_file) || (kind == ListKind::kFolders && !is_dir) ||
        (kind == ListKind::kBoth && !is_file && !is_dir)) {
      continue;
    }
    names.push_back(std::move(n));
  }
  ::closedir(dir);
  // Case-insensitive order first, as the listings of the content's home
  // system come out; byte order breaks ties so the order is total.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    std::string la = ToLowerAscii(a), lb = ToLowerAscii(b);
    return la != lb ? la < lb : a < b;
  });
  std::vector<fs::path> out;
  out.reserve(names.size());
  for (auto& n : names) out.push_back(folder / n);
  return out;
}

bool CopyFileTo(const fs::path& from, const fs::path& to, bool overwrite, std::string* error) {
  std::error_code ec;
  if (!overwrite && fs::exists(fs::symlink_status(to, ec))) {
    SetError(error, "already exists:", to, 0);
    return false;
  }
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(from, &bytes, error)) return false;
  return AtomicSave(to, bytes, error);
}

bool DeleteFile(const fs::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  return ::unlink(path.c_str()) == 0;
}

namespace {

// Removes `name` below the open folder `parent`: a folder with everything in
// it, anything else (a link included) as a single entry. Every folder is
// opened relative to its parent with O_NOFOLLOW, so a folder swapped for a
// link while this runs is removed as a link, never entered.
bool RemoveTreeAt(int parent, const char* name, int depth) {
  int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOTDIR || errno == ELOOP) return ::unlinkat(parent, name, 0) == 0;
    return false;
  }
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    ::close(fd);
    return false;
  }
  bool ok = depth < 256;  // deeper trees are left as they are
  while (ok) {
    errno = 0;
    dirent* e = ::readdir(dir);
    if (!e) break;
    std::string_view n = e->d_name;
    if (n == "." || n == "..") continue;
    if (e->d_type == DT_DIR || e->d_type == DT_UNKNOWN) {
      if (!RemoveTreeAt(fd, e->d_name, depth + 1)) ok = false;
    } else if (::unlinkat(fd, e->d_name, 0) != 0) {
      ok = false;
    }
  }
  ::closedir(dir);
  return ::unlinkat(parent, name, AT_REMOVEDIR) == 0 && ok;
}

}  // namespace

bool DeleteFolderRecursive(const fs::path& folder) {
  fs::path norm = folder.lexically_normal();
  std::string s = norm.string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  norm = s;
  fs::path parent = norm.parent_path();
  std::string name = norm.filename().string();
  if (name.empty() || name == "." || name == "..") return false;
  int pfd = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (pfd < 0) return false;
  struct stat st {};
  bool ok = ::fstatat(pfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode) &&
            RemoveTreeAt(pfd, name.c_str(), 0);
  ::close(pfd);
  return ok;
}

bool CreateFolders(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  return fs::is_directory(folder, ec);
}

bool FileExists(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool FolderExists(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

}  // namespace wyl
