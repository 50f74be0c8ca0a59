// The wake-up channel: a second process hands a path to the listening one;
// only checked paths reach the callback; a second listener is refused.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/sync.h"
#include "platform/core/wakeup_channel.h"

using namespace wyl;
namespace fs = std::filesystem;

namespace {

class WakeupChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A short base: socket addresses hold at most 107 bytes.
    char base[] = "/tmp/wyl-wakeup-test-XXXXXX";
    ASSERT_NE(mkdtemp(base), nullptr);
    base_ = base;
    folder_ = base_ / "sock";
    SetWakeupFolderForTests(folder_);
  }
  void TearDown() override {
    SetWakeupFolderForTests({});
    std::error_code ec;
    fs::remove_all(base_, ec);
  }

  // Starts a listener that collects what arrives.
  void Listen(WakeupListener& l) {
    std::string error;
    ASSERT_TRUE(l.Start(
        [this](const std::string& p) {
          std::lock_guard lock(mutex_);
          received_.push_back(p);
          arrived_.Set();
        },
        &error))
        << error;
  }
  std::vector<std::string> Received() {
    std::lock_guard lock(mutex_);
    return received_;
  }

  fs::path base_;
  fs::path folder_;
  std::mutex mutex_;
  std::vector<std::string> received_;
  Event arrived_;
};

// Sends raw bytes as a misbehaving client would.
bool SendRaw(const std::string& bytes) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::string p = GetWakeupSocketPath().string();
  std::memcpy(addr.sun_path, p.c_str(), p.size() + 1);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return false;
  }
  bool ok = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  shutdown(fd, SHUT_WR);
  char answer = 0;
  recv(fd, &answer, 1, 0);
  close(fd);
  return ok && answer == 1;
}

std::string Frame(const std::string& payload, uint32_t declared) {
  std::string f(4, '\0');
  for (int i = 0; i < 4; ++i) f[i] = static_cast<char>(declared >> (8 * i));
  return f + payload;
}

}  // namespace

TEST_F(WakeupChannelTest, SecondProcessDeliversAPath) {
  WakeupListener listener;
  Listen(listener);
  struct stat st {};
  ASSERT_EQ(lstat(folder_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(GetWakeupSocketPath(), folder_ / "corvantiWYL_Wakeup");

  const std::string path = "/home/anna/Bilder/\xC3\x96lbild 1.wpk";
  fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) _exit(SendWakeupPath(path) ? 0 : 1);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  ASSERT_TRUE(arrived_.Wait(kWaitInfinite));
  EXPECT_EQ(Received(), std::vector<std::string>{path});
}

TEST_F(WakeupChannelTest, OnlyCheckedPathsReachTheCallback) {
  WakeupListener listener;
  Listen(listener);
  const std::string longest = std::string(kMaxWakeupPathChars, 'a');
  EXPECT_TRUE(SendWakeupPath(longest));
  EXPECT_FALSE(SendWakeupPath(longest + "a"));          // refused by the sender
  EXPECT_FALSE(SendRaw(Frame(longest + "a", 257)));     // and by the receiver
  EXPECT_FALSE(SendRaw(Frame("/tmp/\xC3", 6)));         // broken UTF-8
  EXPECT_FALSE(SendRaw(Frame(std::string("/a\0b", 4), 4)));  // NUL inside
  EXPECT_FALSE(SendRaw(Frame("short", 1000000)));       // length beyond the data
  EXPECT_FALSE(SendRaw("\x01"));                        // truncated header
  EXPECT_TRUE(SendWakeupPath(""));                      // a bare wake-up
  EXPECT_TRUE(SendWakeupPath("/last"));
  // Deliveries are in order on the listener's thread; wait for the last.
  for (int i = 0; i < 1000; ++i) {
    if (Received().size() >= 3) break;
    arrived_.Wait(10);
  }
  EXPECT_EQ(Received(), (std::vector<std::string>{longest, "", "/last"}));
}

TEST_F(WakeupChannelTest, SecondListenerIsRefusedAndStaleSocketReplaced) {
  {
    WakeupListener first;
    Listen(first);
    WakeupListener second;
    std::string error;
    EXPECT_FALSE(second.Start([](const std::string&) {}, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(first.IsListening());
  }
  EXPECT_FALSE(SendWakeupPath("/nobody/listens"));
  // A socket file left behind by a process that ended.
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::string p = GetWakeupSocketPath().string();
  std::memcpy(addr.sun_path, p.c_str(), p.size() + 1);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  close(fd);
  WakeupListener again;
  Listen(again);
  EXPECT_TRUE(SendWakeupPath("/after/stale"));
}

TEST_F(WakeupChannelTest, FolderThatIsALinkIsRefused) {
  const fs::path target = folder_.parent_path() / "elsewhere";
  fs::create_directories(target);
  fs::create_directory_symlink(target, folder_);
  WakeupListener l;
  std::string error;
  EXPECT_FALSE(l.Start([](const std::string&) {}, &error));
  EXPECT_TRUE(fs::is_empty(target));
}
