// The per-process temporary folder: private, never a planted link, and the
// purge of folders that ended processes left (links never followed).
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/core/files_util.h"
#include "platform/core/temp_folder.h"
#include "tests/support/test_data.h"

using namespace wyl;
namespace fs = std::filesystem;

namespace {

// The id of a process that has ended (and been reaped).
int DeadPid() {
  pid_t pid = fork();
  if (pid == 0) _exit(0);
  int status = 0;
  waitpid(pid, &status, 0);
  return pid;
}

class TempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = test::ScratchDir(std::string("temp_") +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    RemoveTempFolder();
    SetTempBaseForTests(base_);
  }
  void TearDown() override {
    RemoveTempFolder();
    SetTempBaseForTests({});
  }
  fs::path base_;
};

}  // namespace

TEST_F(TempFolderTest, CreatedPrivateAndKept) {
  const fs::path t = GetTempFolder();
  EXPECT_EQ(t, base_ / ("WYL_" + std::to_string(getpid())) / "");
  EXPECT_TRUE(t.string().ends_with("/"));
  struct stat st {};
  ASSERT_EQ(lstat(t.parent_path().c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(st.st_uid, getuid());
  EXPECT_EQ(GetTempFolder(), t);
  ASSERT_TRUE(AtomicSave(t / "wyltemp_up.tmp", "x"));
  EXPECT_EQ(GetSystemTempPath(), base_ / "");
  RemoveTempFolder();
  EXPECT_FALSE(fs::exists(t.parent_path()));
}

TEST_F(TempFolderTest, PlantedLinkIsNotUsed) {
  const fs::path target = base_ / "attacker";
  fs::create_directories(target);
  fs::create_directory_symlink(target, base_ / ("WYL_" + std::to_string(getpid())));
  const fs::path t = GetTempFolder();
  struct stat st {};
  ASSERT_EQ(lstat(t.parent_path().c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));  // a real folder, not the link
  EXPECT_TRUE(t.parent_path().filename().string().starts_with("WYL_" + std::to_string(getpid()) + "_"));
  ASSERT_TRUE(AtomicSave(t / "f", "x"));
  EXPECT_TRUE(fs::is_empty(target));
  RemoveTempFolder();
  EXPECT_TRUE(fs::is_directory(target));
}

TEST_F(TempFolderTest, PurgeRemovesOnlyFoldersOfEndedProcesses) {
  const int dead = DeadPid();
  const int dead2 = DeadPid();
  const fs::path stale = base_ / ("WYL_" + std::to_string(dead));
  fs::create_directories(stale / "sub");
  ASSERT_TRUE(AtomicSave(stale / "sub" / "wyltemp.jpg", "x"));
  // A link inside the stale folder points at something that must survive.
  const fs::path precious = base_ / "precious";
  fs::create_directories(precious);
  ASSERT_TRUE(AtomicSave(precious / "keep.txt", "x"));
  fs::create_directory_symlink(precious, stale / "sub" / "link");
  // A link planted with the name of a stale folder is not followed.
  const fs::path planted = base_ / ("WYL_" + std::to_string(dead2));
  fs::create_directory_symlink(precious, planted);

  const fs::path own = GetTempFolder().parent_path();
  const fs::path live = base_ / ("WYL_" + std::to_string(getppid()));
  const fs::path zero = base_ / "WYL_0";
  const fs::path letters = base_ / "WYL_abc";
  for (const auto& p : {live, zero, letters}) fs::create_directories(p);
  ASSERT_TRUE(AtomicSave(base_ / ("WYL_" + std::to_string(dead) + ".txt"), "a file"));

  EXPECT_EQ(PurgeStaleTempFolders(), 1);
  EXPECT_FALSE(fs::exists(fs::symlink_status(stale)));
  EXPECT_TRUE(fs::exists(precious / "keep.txt"));
  EXPECT_TRUE(fs::is_symlink(planted));
  for (const auto& p : {own, live, zero, letters}) EXPECT_TRUE(fs::is_directory(p)) << p;
  EXPECT_TRUE(fs::exists(base_ / ("WYL_" + std::to_string(dead) + ".txt")));
}
