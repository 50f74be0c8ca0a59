// Processes and the system: process ids, ticks and local time, sleeping, the
// processor feature test, starting programs with an argument vector (never
// through a shell), opening a file or URL with the desktop's open verb, and
// loading shared libraries.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace wyl {

int GetProcessId();
// True while a process of that id exists (also when it belongs to another
// user); false for ids of 0 or below.
bool IsProcessAlive(int pid);
// True when the process's standard error goes to a terminal (a person is
// watching), false for a file, a pipe or a closed stream.
bool StandardErrorIsTerminal();

// Milliseconds since an arbitrary start (the boot), from a monotonic clock;
// the 32-bit form wraps after 49.7 days like the system's tick count.
uint32_t GetTickCount();
uint64_t GetTickCount64();
// Milliseconds of processor time the calling thread has used: a measure of
// its own work that a busy machine does not stretch.
uint64_t GetThreadCpuTimeMs();
void Sleep(uint32_t milliseconds);

// The local wall-clock time, field by field.
struct LocalTime {
  int year = 0;
  int month = 0;         // 1..12
  int day_of_week = 0;   // 0 = Sunday
  int day = 0;           // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int milliseconds = 0;
};
LocalTime GetLocalTime();

// AVX2 code may run when the processor has AVX2 (leaf 7, EBX bit 5; only
// asked when the highest leaf is at least 7), has AVX and OSXSAVE (leaf 1,
// ECX bits 28 and 27), and the system saves the SSE and AVX state (XCR0 bits
// 1 and 2). The decision from given register values, then the machine's.
bool Avx2Usable(uint32_t max_leaf, uint32_t leaf1_ecx, uint64_t xcr0, uint32_t leaf7_ebx);
bool DetectAvx2();

struct ProcessOptions {
  std::filesystem::path working_folder;  // empty: the current one
  std::filesystem::path output_file;     // empty: inherit; else stdout and stderr go here
  bool null_input = true;                // stdin from /dev/null
};

// Starts argv[0] (a path, or a name looked up in PATH) with the arguments
// argv[1..]; no shell is involved, so no argument is ever re-parsed. Returns
// the process id, or nullopt with *error set. The caller must wait for it
// with WaitProcess, or start it with StartDetachedProcess instead.
std::optional<int> StartProcess(const std::vector<std::string>& argv,
                                const ProcessOptions& options = {}, std::string* error = nullptr);
// Waits for a process started by StartProcess. timeout_ms < 0 waits for
// ever. True when it has ended: *exit_code is its exit status, or 128 + the
// signal that ended it. False when it still runs after the timeout.
bool WaitProcess(int pid, int timeout_ms, int* exit_code = nullptr);
// Starts and waits; the exit code, or nullopt when it could not start.
std::optional<int> RunProcess(const std::vector<std::string>& argv,
                              const ProcessOptions& options = {}, std::string* error = nullptr);
// Runs body in a forked copy of this process and waits for it, for work that
// may take the whole process down (a library that aborts on bad input).
// Only the calling thread exists in the copy: body must start no thread and
// take no lock another thread may hold. The copy's stderr is /dev/null and a
// crash or abort() ends it by its signal, whatever handlers this process set.
struct ChildRun {
  enum End { kExited, kKilledBySignal, kNotKnown } end = kNotKnown;
  int code = -1;  // body's result (0..127) when kExited
};
// kNotKnown: no copy could be made, or it ran past timeout_ms (then it is
// killed): the caller cannot tell whether body is safe.
ChildRun RunInChild(int (*body)(void*), void* arg, int timeout_ms);
// Starts a process that no one waits for; it is reaped in the background.
bool StartDetachedProcess(const std::vector<std::string>& argv, const ProcessOptions& options = {},
                          std::string* error = nullptr);

// Opens a file or folder (any path) or an http, https, mailto or file URL
// with the desktop's handler (xdg-open), without waiting. Other URL schemes
// and empty targets are refused; a relative path is made absolute first so
// it can never read as an option.
// The opener is xdg-open, or "gio open" where xdg-open is not installed.
bool ShellOpen(const std::string& target, std::string* error = nullptr);
// The same, but waits up to wait_ms for the opener: one that ends with a
// failure (no application for the file's type, a file it cannot read) makes
// this false with *error set; one still running then counts as launched.
bool ShellOpenChecked(const std::string& target, int wait_ms, std::string* error = nullptr);
// For tests: the program run in place of xdg-open (empty restores it).
void SetShellOpenProgramForTests(const std::filesystem::path& program);
// For tests: a whole opener command ({"gio", "open"}), the target appended.
void SetShellOpenCommandForTests(const std::vector<std::string>& command);

// The first executable file of that name in the folders of $PATH; empty when
// none (names holding a "/" are not looked up).
std::filesystem::path FindProgramInPath(const std::string& name);

// A loaded shared library; unloaded when the object goes.
class DynamicLibrary {
 public:
  DynamicLibrary() = default;
  explicit DynamicLibrary(const std::filesystem::path& path) { Open(path); }
  ~DynamicLibrary();
  DynamicLibrary(DynamicLibrary&& other) noexcept;
  DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;

  // Loads with every symbol resolved now and kept local to the library.
  bool Open(const std::filesystem::path& path);
  void Close();
  bool IsOpen() const { return handle_ != nullptr; }
  void* GetSymbol(const char* name) const;
  template <typename F>
  F GetFunction(const char* name) const {
    return reinterpret_cast<F>(GetSymbol(name));
  }
  const std::string& GetError() const { return error_; }

 private:
  void* handle_ = nullptr;
  mutable std::string error_;
};

}  // namespace wyl
