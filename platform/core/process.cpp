#include "platform/core/process.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>
#include <thread>

extern char** environ;

namespace wyl {

namespace fs = std::filesystem;

int GetProcessId() { return static_cast<int>(::getpid()); }

bool IsProcessAlive(int pid) {
  if (pid <= 0) return false;
  if (::kill(pid, 0) == 0) return true;
  return errno == EPERM;  // exists, but not ours to signal
}

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

uint64_t GetTickCount64() {
  timespec ts {};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

uint64_t GetThreadCpuTimeMs() {
  timespec ts {};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

uint32_t GetTickCount() { return static_cast<uint32_t>(GetTickCount64()); }

void Sleep(uint32_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

LocalTime GetLocalTime() {
  timespec ts {};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  tm t {};
  ::localtime_r(&ts.tv_sec, &t);
  LocalTime lt;
  lt.year = t.tm_year + 1900;
  lt.month = t.tm_mon + 1;
  lt.day_of_week = t.tm_wday;
  lt.day = t.tm_mday;
  lt.hour = t.tm_hour;
  lt.minute = t.tm_min;
  lt.second = t.tm_sec;
  lt.milliseconds = static_cast<int>(ts.tv_nsec / 1000000);
  return lt;
}

bool Avx2Usable(uint32_t max_leaf, uint32_t leaf1_ecx, uint64_t xcr0, uint32_t leaf7_ebx) {
  const bool osxsave = (leaf1_ecx >> 27) & 1;
  const bool avx = (leaf1_ecx >> 28) & 1;
  const bool os_saves_avx = osxsave && avx && (xcr0 & 0x6) == 0x6;
  const bool avx2 = max_leaf >= 7 && ((leaf7_ebx >> 5) & 1);
  return os_saves_avx && avx2;
}

bool DetectAvx2() {
#if defined(__x86_64__) || defined(__i386__)
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (!__get_cpuid(0, &a, &b, &c, &d)) return false;
  const uint32_t max_leaf = a;
  if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
  const uint32_t ecx1 = c;
  uint64_t xcr0 = 0;
  if (((ecx1 >> 27) & 1) && ((ecx1 >> 28) & 1)) {
    // XGETBV(0); only valid when OSXSAVE is set, which was just checked.
    uint32_t lo = 0, hi = 0;
    __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
    xcr0 = (static_cast<uint64_t>(hi) << 32) | lo;
  }
  uint32_t ebx7 = 0;
  if (max_leaf >= 7) {
    __cpuid_count(7, 0, a, b, c, d);
    ebx7 = b;
  }
  return Avx2Usable(max_leaf, ecx1, xcr0, ebx7);
#else
  return false;
#endif
}

namespace {

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

}  // namespace

std::optional<int> StartProcess(const std::vector<std::string>& argv, const ProcessOptions& options,
                                std::string* error) {
  if (argv.empty() || argv[0].empty()) {
    SetError(error, "no program to start");
    return std::nullopt;
  }
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  // The child starts with no blocked signals and default handlers, whatever
  // this process (or its libraries) set up.
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  if (options.null_input) {
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  }
  std::string out = options.output_file.string();
  if (!out.empty()) {
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  }
  std::string wd = options.working_folder.string();
  if (!wd.empty()) posix_spawn_file_actions_addchdir_np(&actions, wd.c_str());

  pid_t pid = -1;
  const bool has_slash = argv[0].find('/') != std::string::npos;
  int rc = has_slash ? ::posix_spawn(&pid, args[0], &actions, &attr, args.data(), environ)
                     : ::posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    SetError(error, "cannot start " + argv[0] + ": " + std::strerror(rc));
    return std::nullopt;
  }
  return static_cast<int>(pid);
}

bool WaitProcess(int pid, int timeout_ms, int* exit_code) {
  if (pid <= 0) return false;
  const uint64_t start = GetTickCount64();
  uint32_t pause = 1;
  for (;;) {
    int status = 0;
    pid_t r = ::waitpid(pid, &status, timeout_ms < 0 ? 0 : WNOHANG);
    if (r == pid) {
      if (exit_code) {
        *exit_code = WIFEXITED(status) ? WEXITSTATUS(status)
                     : WIFSIGNALED(status) ? 128 + WTERMSIG(status)
                                           : -1;
      }
      return true;
    }
    if (r < 0) {
      if (errno == EINTR) continue;
      if (exit_code) *exit_code = -1;
      return true;  // not our child (or already reaped): nothing to wait for
    }
    if (timeout_ms >= 0 && GetTickCount64() - start >= static_cast<uint64_t>(timeout_ms)) {
      return false;
    }
    Sleep(pause);
    pause = std::min<uint32_t>(pause * 2, 20);
  }
}

std::optional<int> RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options,
                              std::string* error) {
  std::optional<int> pid = StartProcess(argv, options, error);
  if (!pid) return std::nullopt;
  int code = -1;
  WaitProcess(*pid, -1, &code);
  return code;
}

ChildRun RunInChild(int (*body)(void*), void* arg, int timeout_ms) {
  ChildRun run;
  const pid_t pid = ::fork();
  if (pid < 0) return run;
  if (pid == 0) {
    for (int sig : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) ::signal(sig, SIG_DFL);
    const int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null_fd >= 0) ::dup2(null_fd, STDERR_FILENO);
    ::_exit(body(arg) & 0x7f);
  }
  int code = -1;
  if (!WaitProcess(static_cast<int>(pid), timeout_ms, &code)) {
    ::kill(pid, SIGKILL);
    WaitProcess(static_cast<int>(pid), -1, nullptr);
    return run;
  }
  if (code >= 0 && code < 128) {
    run.end = ChildRun::kExited;
    run.code = code;
  } else if (code > 128) {
    run.end = ChildRun::kKilledBySignal;
  }
  return run;
}

bool StartDetachedProcess(const std::vector<std::string>& argv, const ProcessOptions& options,
                          std::string* error) {
  std::optional<int> pid = StartProcess(argv, options, error);
  if (!pid) return false;
  // Reap it when it ends so that it leaves no zombie behind.
  std::thread([p = *pid] { WaitProcess(p, -1, nullptr); }).detach();
  return true;
}

namespace {

std::mutex& ShellMutex() {
  static std::mutex m;
  return m;
}
// The launcher set by a test: a program given the target as its one
// argument, or a command whose last argument the target becomes.
std::vector<std::string>& ShellCommand() {
  static std::vector<std::string> c;
  return c;
}

bool HasScheme(const std::string& t, const char* scheme) {
  size_t n = std::strlen(scheme);
  if (t.size() <= n) return false;
  for (size_t i = 0; i < n; ++i) {
    char c = t[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c != scheme[i]) return false;
  }
  return true;
}

// The argument the launcher gets: a checked URL, or an absolute path (so it
// can never read as an option). Empty with *error set when refused.
std::string ShellOpenArgument(const std::string& target, std::string* error) {
  if (target.empty()) {
    SetError(error, "nothing to open");
    return {};
  }
  const bool url_like = target.find("://") != std::string::npos ||
                        HasScheme(target, "mailto:");
  if (url_like) {
    if (!HasScheme(target, "http://") && !HasScheme(target, "https://") &&
        !HasScheme(target, "mailto:") && !HasScheme(target, "file://")) {
      SetError(error, "refused to open an address of this kind: " + target);
      return {};
    }
    return target;
  }
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(target), ec);
  if (ec) {
    SetError(error, "cannot make the path absolute: " + target);
    return {};
  }
  return p.lexically_normal().string();
}

// The desktop's open verb: xdg-open where it is installed, else GLib's
// "gio open" (which honours the same shared-mime-info and mimeapps.list).
std::vector<std::string> ShellLauncher(std::string* error) {
  {
    std::lock_guard lock(ShellMutex());
    if (!ShellCommand().empty()) return ShellCommand();
  }
  if (fs::path p = FindProgramInPath("xdg-open"); !p.empty()) return {p.string()};
  if (fs::path p = FindProgramInPath("gio"); !p.empty()) return {p.string(), "open"};
  SetError(error, "no desktop opener found (xdg-open or gio)");
  return {};
}

}  // namespace

fs::path FindProgramInPath(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos) return {};
  const char* path = std::getenv("PATH");
  std::string_view rest = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
  while (!rest.empty()) {
    size_t colon = rest.find(':');
    std::string_view dir = rest.substr(0, colon);
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    if (dir.empty() || dir.front() != '/') continue;  // only absolute folders
    fs::path candidate = fs::path(dir) / name;
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

bool ShellOpen(const std::string& target, std::string* error) {
  std::string arg = ShellOpenArgument(target, error);
  if (arg.empty()) return false;
  std::vector<std::string> argv = ShellLauncher(error);
  if (argv.empty()) return false;
  argv.push_back(arg);
  return StartDetachedProcess(argv, {}, error);
}

bool ShellOpenChecked(const std::string& target, int wait_ms, std::string* error) {
  std::string arg = ShellOpenArgument(target, error);
  if (arg.empty()) return false;
  std::vector<std::string> argv = ShellLauncher(error);
  if (argv.empty()) return false;
  argv.push_back(arg);
  std::optional<int> pid = StartProcess(argv, {}, error);
  if (!pid) return false;
  int code = 0;
  if (!WaitProcess(*pid, wait_ms, &code)) {
    // Still running (some openers stay until the application ends): taken
    // as launched, and reaped when it ends.
    std::thread([p = *pid] { WaitProcess(p, -1, nullptr); }).detach();
    return true;
  }
  if (code != 0) {
    SetError(error, "no application could open " + arg + " (the opener ended with code " +
                        std::to_string(code) + ")");
    return false;
  }
  return true;
}

void SetShellOpenProgramForTests(const fs::path& program) {
  std::lock_guard lock(ShellMutex());
  ShellCommand().clear();
  if (!program.empty()) ShellCommand().push_back(program.string());
}

void SetShellOpenCommandForTests(const std::vector<std::string>& command) {
  std::lock_guard lock(ShellMutex());
  ShellCommand() = command;
}

DynamicLibrary::~DynamicLibrary() { Close(); }

DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept
    : handle_(other.handle_), error_(std::move(other.error_)) {
  other.handle_ = nullptr;
}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = other.handle_;
    error_ = std::move(other.error_);
    other.handle_ = nullptr;
  }
  return *this;
}

bool DynamicLibrary::Open(const fs::path& path) {
  Close();
  error_.clear();
  handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* e = ::dlerror();
    error_ = e ? e : ("cannot load " + path.string());
    return false;
  }
  return true;
}

void DynamicLibrary::Close() {
  if (handle_) ::dlclose(handle_);
  handle_ = nullptr;
}

void* DynamicLibrary::GetSymbol(const char* name) const {
  if (!handle_) {
    error_ = "no library loaded";
    return nullptr;
  }
  ::dlerror();
  void* sym = ::dlsym(handle_, name);
  if (!sym) {
    const char* e = ::dlerror();
    error_ = e ? e : (std::string("no symbol ") + name);
  }
  return sym;
}

}  // namespace wyl
