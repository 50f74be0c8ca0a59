// Processes and system services: argument vectors reach the program
// unchanged, exit codes and waits, the open verb's safe forms, the processor
// check's decision table and dynamic libraries.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "platform/core/files_util.h"
#include "platform/core/process.h"
#include "platform/core/sync.h"
#include "tests/support/test_data.h"

using namespace wyl;
namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& p) {
  std::string t;
  ReadWholeFile(p, &t);
  return t;
}

// Waits (up to a generous limit) for a file a detached process writes.
std::string WaitForFile(const fs::path& p) {
  for (int i = 0; i < 500 && !fs::exists(p); ++i) Sleep(10);
  Sleep(20);
  return Read(p);
}

}  // namespace

TEST(Process, IdsAndLiveness) {
  EXPECT_EQ(GetProcessId(), getpid());
  EXPECT_TRUE(IsProcessAlive(GetProcessId()));
  EXPECT_TRUE(IsProcessAlive(1));
  EXPECT_FALSE(IsProcessAlive(0));
  EXPECT_FALSE(IsProcessAlive(-1));
  auto pid = StartProcess({"true"});
  ASSERT_TRUE(pid);
  int code = -1;
  EXPECT_TRUE(WaitProcess(*pid, kWaitInfinite, &code));
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(IsProcessAlive(*pid));
}

TEST(Process, ArgumentsArriveUnchangedAndExitCodesComeBack) {
  const auto dir = test::ScratchDir("process_args");
  const std::string tricky = "a b; rm -rf / $(reboot) `x` \"q\" 'p' * \xC3\xB6";
  ProcessOptions opt;
  opt.output_file = dir / "out.txt";
  auto code = RunProcess({"printf", "%s|%s", tricky, ""}, opt);
  ASSERT_TRUE(code);
  EXPECT_EQ(*code, 0);
  EXPECT_EQ(Read(dir / "out.txt"), tricky + "|");

  EXPECT_EQ(RunProcess({"false"}), 1);
  EXPECT_EQ(RunProcess({"sh", "-c", "exit 42"}), 42);
  EXPECT_EQ(RunProcess({"sh", "-c", "kill -TERM $$"}), 128 + SIGTERM);

  opt.working_folder = dir;
  opt.output_file = dir / "pwd.txt";
  EXPECT_EQ(RunProcess({"pwd"}, opt), 0);
  EXPECT_EQ(fs::path(Read(dir / "pwd.txt").substr(0, Read(dir / "pwd.txt").size() - 1)), dir);

  std::string error;
  EXPECT_FALSE(RunProcess({"/no/such/program"}, {}, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(StartProcess({}, {}, &error));
}

// Standard error is a terminal only when it is one: a pseudo-terminal is,
// a file and /dev/null are not (each checked in a child that owns its fd 2).
TEST(Process, StandardErrorIsATerminalOnlyOnATerminal) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const std::string slave = ::ptsname(master);
  const std::string file = (test::ScratchDir("process_tty") / "err.txt").string();
  for (const auto& [target, terminal] : {std::pair{slave, true}, std::pair{file, false},
                                         std::pair{std::string("/dev/null"), false}}) {
    fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
      const int fd = ::open(target.c_str(), O_RDWR | O_CREAT | O_NOCTTY, 0600);
      if (fd < 0 || ::dup2(fd, STDERR_FILENO) < 0) _exit(3);
      _exit(StandardErrorIsTerminal() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), terminal ? 1 : 0) << target;
  }
  ::close(master);
}

TEST(Process, WaitWithTimeoutReturnsWhileTheProcessRuns) {
  auto pid = StartProcess({"sleep", "30"});
  ASSERT_TRUE(pid);
  EXPECT_FALSE(WaitProcess(*pid, 0));
  EXPECT_FALSE(WaitProcess(*pid, 30));
  kill(*pid, SIGKILL);
  int code = 0;
  EXPECT_TRUE(WaitProcess(*pid, kWaitInfinite, &code));
  EXPECT_EQ(code, 128 + SIGKILL);
}

// Work run in a copy of the process: its result comes back; an abort or a
// crash there ends only the copy, and a copy that hangs is killed.
TEST(Process, RunInChildReportsTheResultOrTheSignal) {
  struct Case {
    const char* name;
    int (*body)(void*);
    ChildRun::End end;
    int code;
  };
  static int value = 0;
  const Case cases[] = {
      {"result", [](void*) { return 42; }, ChildRun::kExited, 42},
      {"changes stay in the copy", [](void*) { return ++value; }, ChildRun::kExited, 1},
      {"abort", [](void*) -> int { std::abort(); }, ChildRun::kKilledBySignal, -1},
      {"hang", [](void*) -> int { for (;;) pause(); }, ChildRun::kNotKnown, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ChildRun run = RunInChild(c.body, nullptr, c.end == ChildRun::kNotKnown ? 50 : -1);
    EXPECT_EQ(run.end, c.end);
    EXPECT_EQ(run.code, c.code);
  }
  EXPECT_EQ(value, 0);
}

TEST(Process, ShellOpenPassesOneCheckedArgument) {
  const auto dir = test::ScratchDir("process_shellopen");
  const fs::path script = dir / "fake-open";
  ASSERT_TRUE(AtomicSave(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.out.tmp\"\n"
                                 "mv \"$0.out.tmp\" \"$0.out\"\n"));
  ::chmod(script.c_str(), 0755);
  SetShellOpenProgramForTests(script);
  const fs::path out = dir / "fake-open.out";
  struct Case {
    std::string target;
    std::string received;  // empty: refused
  };
  const Case cases[] = {
      {"https://example.org/a?b=c&d", "https://example.org/a?b=c&d"},
      {"HTTP://example.org", "HTTP://example.org"},
      {"mailto:someone@example.org", "mailto:someone@example.org"},
      {(dir / "my file.png").string(), (dir / "my file.png").string()},
      {"-help", (fs::current_path() / "-help").string()},
      {"ftp://example.org", ""},
      {"javascript://alert(1)", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    fs::remove(out);
    std::string error;
    bool ok = ShellOpen(c.target, &error);
    EXPECT_EQ(ok, !c.received.empty()) << error;
    if (ok) {
      EXPECT_EQ(WaitForFile(out), "1\n" + c.received + "\n");
    }
  }
  SetShellOpenProgramForTests({});
}

TEST(Process, Avx2DecisionTable) {
  constexpr uint32_t kOsxsave = 1u << 27, kAvx = 1u << 28, kAvx2 = 1u << 5;
  struct Case {
    uint32_t max_leaf, ecx1;
    uint64_t xcr0;
    uint32_t ebx7;
    bool usable;
  };
  const Case cases[] = {
      {13, kOsxsave | kAvx, 0x7, kAvx2, true},
      {7, kOsxsave | kAvx, 0x6, kAvx2, true},
      {13, kOsxsave | kAvx, 0x7, 0, false},      // AVX without AVX2
      {13, kOsxsave | kAvx, 0x3, kAvx2, false},  // system does not save AVX state
      {13, kOsxsave | kAvx, 0x5, kAvx2, false},
      {13, kAvx, 0x7, kAvx2, false},             // no OSXSAVE
      {13, kOsxsave, 0x7, kAvx2, false},         // no AVX
      {6, kOsxsave | kAvx, 0x7, kAvx2, false},   // leaf 7 not there
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Avx2Usable(c.max_leaf, c.ecx1, c.xcr0, c.ebx7), c.usable)
        << c.max_leaf << " " << c.ecx1 << " " << c.xcr0 << " " << c.ebx7;
  }
#if defined(__x86_64__)
  __builtin_cpu_init();
  EXPECT_EQ(DetectAvx2(), static_cast<bool>(__builtin_cpu_supports("avx2")));
#endif
}

TEST(Process, TicksAndLocalTime) {
  const uint64_t a = GetTickCount64();
  Sleep(2);
  EXPECT_GE(GetTickCount64(), a);
  LocalTime t = GetLocalTime();
  EXPECT_GE(t.year, 2024);
  EXPECT_TRUE(t.month >= 1 && t.month <= 12);
  EXPECT_TRUE(t.day >= 1 && t.day <= 31);
  EXPECT_TRUE(t.day_of_week >= 0 && t.day_of_week <= 6);
  EXPECT_TRUE(t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59);
  EXPECT_TRUE(t.milliseconds >= 0 && t.milliseconds <= 999);
}

TEST(DynamicLibrary, LoadFindAndRefuse) {
  DynamicLibrary m("libm.so.6");
  ASSERT_TRUE(m.IsOpen()) << m.GetError();
  auto cosine = m.GetFunction<double (*)(double)>("cos");
  ASSERT_NE(cosine, nullptr);
  EXPECT_EQ(cosine(0.0), 1.0);
  EXPECT_EQ(m.GetSymbol("no_such_symbol_here"), nullptr);
  EXPECT_FALSE(m.GetError().empty());
  DynamicLibrary moved = std::move(m);
  EXPECT_FALSE(m.IsOpen());
  EXPECT_TRUE(moved.IsOpen());

  DynamicLibrary missing;
  EXPECT_FALSE(missing.Open("/no/such/plugin.so"));
  EXPECT_FALSE(missing.GetError().empty());
  EXPECT_EQ(missing.GetSymbol("x"), nullptr);
}
