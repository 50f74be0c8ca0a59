#include "platform/core/wakeup_channel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/core/known_folders.h"
#include "platform/core/text.h"

namespace wyl {

namespace fs = std::filesystem;

namespace {

// Frame: 4-byte little-endian length, then that many bytes of UTF-8. The
// limit allows kMaxWakeupPathChars units at three bytes each.
constexpr uint32_t kMaxFrameBytes = kMaxWakeupPathChars * 3;
constexpr int kIoTimeoutMs = 2000;

std::mutex& FolderMutex() {
  static std::mutex m;
  return m;
}
fs::path& FolderOverride() {
  static fs::path p;
  return p;
}

fs::path SocketFolder() {
  {
    std::lock_guard lock(FolderMutex());
    if (!FolderOverride().empty()) return FolderOverride();
  }
  return GetKnownFolder(KnownFolder::kRuntime) / ("wylvora-" + std::to_string(::getuid()));
}

// Makes the folder (0700) or checks the existing one: a real folder of this
// user that no one else can enter.
bool EnsurePrivateFolder(const fs::path& dir, std::string* error) {
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    if (error) *error = "cannot create " + dir.string() + ": " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) {
    if (error) *error = dir.string() + " is not a folder of this user";
    return false;
  }
  if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0) {
    if (error) *error = dir.string() + " is open to other users";
    return false;
  }
  return true;
}

bool MakeAddress(const fs::path& path, sockaddr_un* addr, std::string* error) {
  std::memset(addr, 0, sizeof *addr);
  addr->sun_family = AF_UNIX;
  const std::string s = path.string();
  if (s.size() >= sizeof addr->sun_path) {
    if (error) *error = "socket path too long: " + s;
    return false;
  }
  std::memcpy(addr->sun_path, s.c_str(), s.size() + 1);
  return true;
}

// Waits for fd to be ready for `events` within the I/O timeout.
bool WaitReady(int fd, short events) {
  pollfd p{fd, events, 0};
  for (;;) {
    int r = ::poll(&p, 1, kIoTimeoutMs);
    if (r < 0 && errno == EINTR) continue;
    return r > 0 && (p.revents & events);
  }
}

bool ReadExact(int fd, void* dst, size_t n) {
  auto* p = static_cast<uint8_t*>(dst);
  while (n > 0) {
    if (!WaitReady(fd, POLLIN)) return false;
    ssize_t r = ::recv(fd, p, n, 0);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    p += r;
    n -= static_cast<size_t>(r);
  }
  return true;
}

bool WriteExact(int fd, const void* src, size_t n) {
  auto* p = static_cast<const uint8_t*>(src);
  while (n > 0) {
    if (!WaitReady(fd, POLLOUT)) return false;
    ssize_t w = ::send(fd, p, n, MSG_NOSIGNAL);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

// Strict UTF-8: the round trip through UTF-16 gives the same bytes only when
// no sequence was replaced.
bool IsValidUtf8(const std::string& s) { return Utf16ToUtf8(Utf8ToUtf16(s)) == s; }

bool IsAcceptablePath(const std::string& s) {
  if (s.size() > kMaxFrameBytes) return false;
  if (s.find('\0') != std::string::npos) return false;
  if (!IsValidUtf8(s)) return false;
  return Utf8ToUtf16(s).size() <= kMaxWakeupPathChars;
}

}  // namespace

fs::path GetWakeupSocketPath() { return SocketFolder() / kWakeupMessageName; }

void SetWakeupFolderForTests(const fs::path& folder) {
  std::lock_guard lock(FolderMutex());
  FolderOverride() = folder;
}

WakeupListener::~WakeupListener() { Stop(); }

bool WakeupListener::Start(Callback callback, std::string* error) {
  Stop();
  fs::path dir = SocketFolder();
  if (!EnsurePrivateFolder(dir, error)) return false;
  socket_path_ = dir / kWakeupMessageName;
  sockaddr_un addr{};
  if (!MakeAddress(socket_path_, &addr, error)) return false;

  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    if (error) *error = std::string("cannot create a socket: ") + std::strerror(errno);
    return false;
  }
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    if (errno != EADDRINUSE) {
      if (error) *error = "cannot bind " + socket_path_.string() + ": " + std::strerror(errno);
      ::close(fd);
      return false;
    }
    // The name exists: a live listener answers a connect; a socket file
    // left by a process that ended does not, and is replaced.
    int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    bool alive = probe >= 0 && ::connect(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    if (probe >= 0) ::close(probe);
    struct stat st {};
    if (alive || ::lstat(socket_path_.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) {
      if (error) *error = alive ? "another process is listening" : socket_path_.string() + " is not a socket";
      ::close(fd);
      return false;
    }
    ::unlink(socket_path_.c_str());
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
      if (error) *error = "cannot bind " + socket_path_.string() + ": " + std::strerror(errno);
      ::close(fd);
      return false;
    }
  }
  if (::listen(fd, 8) != 0 || ::pipe2(stop_pipe_, O_CLOEXEC) != 0) {
    if (error) *error = std::string("cannot listen: ") + std::strerror(errno);
    ::close(fd);
    ::unlink(socket_path_.c_str());
    return false;
  }
  listen_fd_ = fd;
  callback_ = std::move(callback);
  thread_ = std::thread([this] { Run(); });
  return true;
}

void WakeupListener::Stop() {
  if (listen_fd_ < 0) return;
  char b = 1;
  ssize_t ignored = ::write(stop_pipe_[1], &b, 1);
  (void)ignored;
  if (thread_.joinable()) thread_.join();
  ::close(listen_fd_);
  ::close(stop_pipe_[0]);
  ::close(stop_pipe_[1]);
  listen_fd_ = -1;
  stop_pipe_[0] = stop_pipe_[1] = -1;
  ::unlink(socket_path_.c_str());
}

void WakeupListener::Run() {
  for (;;) {
    pollfd fds[2] = {{listen_fd_, POLLIN, 0}, {stop_pipe_[0], POLLIN, 0}};
    int r = ::poll(fds, 2, -1);
    if (r < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents) return;
    if (!(fds[0].revents & POLLIN)) continue;
    int conn = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (conn < 0) continue;
    // Only this user's processes may hand over a path (the folder is
    // private already; this holds even if it were not).
    ucred cred{};
    socklen_t len = sizeof cred;
    bool ok = ::getsockopt(conn, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 &&
              cred.uid == ::getuid();
    uint8_t head[4];
    std::string path;
    if (ok) ok = ReadExact(conn, head, 4);
    if (ok) {
      uint32_t n = head[0] | (head[1] << 8) | (head[2] << 16) | (static_cast<uint32_t>(head[3]) << 24);
      ok = n <= kMaxFrameBytes;
      if (ok) {
        path.resize(n);
        ok = ReadExact(conn, path.data(), n);
      }
    }
    if (ok) ok = IsAcceptablePath(path);
    // A one-byte answer tells the sender whether its path was taken.
    uint8_t answer = ok ? 1 : 0;
    WriteExact(conn, &answer, 1);
    ::close(conn);
    if (ok && callback_) callback_(path);
  }
}

bool SendWakeupPath(const std::string& path, std::string* error) {
  if (!IsAcceptablePath(path)) {
    if (error) *error = "the path is too long or not valid text";
    return false;
  }
  sockaddr_un addr{};
  if (!MakeAddress(GetWakeupSocketPath(), &addr, error)) return false;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    if (error) *error = std::string("cannot create a socket: ") + std::strerror(errno);
    return false;
  }
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    if (error) *error = "no running process listens: " + std::string(std::strerror(errno));
    ::close(fd);
    return false;
  }
  const uint32_t n = static_cast<uint32_t>(path.size());
  const uint8_t head[4] = {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8),
                           static_cast<uint8_t>(n >> 16), static_cast<uint8_t>(n >> 24)};
  uint8_t answer = 0;
  bool ok = WriteExact(fd, head, 4) && WriteExact(fd, path.data(), path.size()) &&
            ReadExact(fd, &answer, 1) && answer == 1;
  ::close(fd);
  if (!ok && error) *error = "the running process did not take the path";
  return ok;
}

}  // namespace wyl
