// Whole-file helpers, the atomic save, case-insensitive lookup, wildcard
// listing and the link-safe folder removal.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/files_util.h"
#include "tests/support/test_data.h"

using namespace wyl;
namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& p) {
  std::string t;
  ReadWholeFile(p, &t);
  return t;
}

void Touch(const fs::path& p, const std::string& text = "x") { ASSERT_TRUE(AtomicSave(p, text)); }

std::vector<std::string> Names(const std::vector<fs::path>& paths) {
  std::vector<std::string> out;
  for (const auto& p : paths) out.push_back(p.filename().string());
  return out;
}

}  // namespace

TEST(FilesUtil, AtomicSaveReplacesAndKeepsPermissions) {
  const auto dir = test::ScratchDir("files_atomic");
  const fs::path f = dir / "doc.lyr";
  ASSERT_TRUE(AtomicSave(f, "first"));
  ::chmod(f.c_str(), 0640);
  ASSERT_TRUE(AtomicSave(f, "second"));
  EXPECT_EQ(Read(f), "second");
  struct stat st {};
  ASSERT_EQ(::stat(f.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // Through a link the file it points to is replaced, the link stays.
  fs::create_symlink(f, dir / "link.lyr");
  ASSERT_TRUE(AtomicSave(dir / "link.lyr", "third"));
  EXPECT_TRUE(fs::is_symlink(dir / "link.lyr"));
  EXPECT_EQ(Read(f), "third");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

TEST(FilesUtil, FailedAtomicSaveLeavesTheOldFile) {
  const auto dir = test::ScratchDir("files_atomic_fail");
  const fs::path f = dir / "keep.txt";
  ASSERT_TRUE(AtomicSave(f, "precious"));
  std::string error;
  EXPECT_FALSE(AtomicSave(dir / "no" / "such" / "folder.txt", "x", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(AtomicSave(dir, "x"));  // a folder as target
  // A write that breaks off part way (file size limit in a child).
  fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit lim{4, 4};
    setrlimit(RLIMIT_FSIZE, &lim);
    _exit(AtomicSave(f, std::string(5000, 'z')) ? 1 : 0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Read(f), "precious");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// The check before a long job that ends in a save: true only where a file can
// be made now, with the reason otherwise; it leaves nothing behind.
TEST(FilesUtil, CanSaveToTellsWhetherASaveCouldBeMade) {
  const auto dir = test::ScratchDir("files_can_save");
  ASSERT_TRUE(AtomicSave(dir / "a file", "x"));
  std::string error;
  EXPECT_TRUE(CanSaveTo(dir / "new.png", &error)) << error;
  EXPECT_TRUE(CanSaveTo(dir / "a file", &error)) << error;  // replaced by the save
  struct Case {
    fs::path path;
    std::string reason;
  };
  const Case cases[] = {
      {dir / "no such folder" / "x.png", "the folder does not exist: " + (dir / "no such folder").string()},
      {dir / "a file" / "x.png", "not a folder: " + (dir / "a file").string()},
      {dir, "is a folder: " + dir.string()},
      // No file can be made in /proc, not even by the superuser.
      {"/proc/x.png", "cannot create a file in /proc: "},
  };
  for (const Case& c : cases) {
    error.clear();
    EXPECT_FALSE(CanSaveTo(c.path, &error)) << c.path;
    EXPECT_EQ(error.rfind(c.reason, 0), 0u) << error;
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST(FilesUtil, ReadWholeFileRefusesFoldersAndMissingFiles) {
  const auto dir = test::ScratchDir("files_read");
  std::vector<uint8_t> bytes = {1};
  std::string error;
  EXPECT_FALSE(ReadWholeFile(dir / "missing", &bytes, &error));
  EXPECT_TRUE(bytes.empty());
  EXPECT_NE(error.find("missing"), std::string::npos);
  EXPECT_FALSE(ReadWholeFile(dir, &bytes));
  const std::vector<uint8_t> data = {0, 1, 2, 0, 255};
  ASSERT_TRUE(WriteWholeFile(dir / "b.bin", data));
  EXPECT_TRUE(ReadWholeFile(dir / "b.bin", &bytes));
  EXPECT_EQ(bytes, data);
}

TEST(FilesUtil, FindFileNoCase) {
  const auto dir = test::ScratchDir("files_nocase");
  Touch(dir / "Canvas1.BGP");
  Touch(dir / "a.txt");
  Touch(dir / "A.TXT");
  fs::create_directories(dir / "Templates" / "Oil");
  Touch(dir / "Templates" / "Oil" / "Portrait_M.JPG");
  EXPECT_EQ(FindFileNoCase(dir, "canvas1.bgp"), dir / "Canvas1.BGP");
  EXPECT_EQ(FindFileNoCase(dir, "A.TXT"), dir / "A.TXT");  // exact wins
  EXPECT_EQ(FindFileNoCase(dir, "a.Txt"), dir / "A.TXT");  // else the first in byte order
  EXPECT_TRUE(FindFileNoCase(dir, "canvas2.bgp").empty());
  EXPECT_TRUE(FindFileNoCase(dir, "..").empty());
  EXPECT_TRUE(FindFileNoCase(dir, "templates/oil").empty());  // one name only
  EXPECT_EQ(FindPathNoCase(dir, "templates/OIL/portrait_m.jpg"),
            dir / "Templates" / "Oil" / "Portrait_M.JPG");
  EXPECT_TRUE(FindPathNoCase(dir, "templates/../a.txt").empty());
  EXPECT_TRUE(FindPathNoCase(dir, "/etc/passwd").empty());
}

TEST(FilesUtil, MatchWildcard) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  const Case cases[] = {
      {"*", "anything", true},       {"*.*", "nodot", true},      {"*.jpg", "a.JPG", true},
      {"*.jpg", "a.jpeg", false},    {"WYL_*", "WYL_123", true},  {"WYL_*", "wyl_123", true},
      {"?.zef", "a.zef", true},      {"?.zef", "ab.zef", false},  {"a*b*c", "aXXbYYc", true},
      {"a*b*c", "aXXbYY", false},    {"*a", "", false},           {"", "", true},
      {"**x", "abx", true},          {"*.bgp", ".bgp", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchWildcard(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
  }
  // A hostile pattern finishes quickly (no exponential backtracking).
  EXPECT_FALSE(MatchWildcard("*a*a*a*a*a*a*a*a*a*a*b", std::string(5000, 'a')));
}

TEST(FilesUtil, ListFolderFiltersAndSorts) {
  const auto dir = test::ScratchDir("files_list");
  for (const char* n : {"b.jpg", "A.jpg", "c.PNG", "notes.txt"}) Touch(dir / n);
  fs::create_directories(dir / "Sub.jpg");
  EXPECT_EQ(Names(ListFolder(dir, "*.jpg")), (std::vector<std::string>{"A.jpg", "b.jpg"}));
  EXPECT_EQ(Names(ListFolder(dir, "*.png")), std::vector<std::string>{"c.PNG"});
  EXPECT_EQ(Names(ListFolder(dir, "*", ListKind::kFolders)), std::vector<std::string>{"Sub.jpg"});
  EXPECT_EQ(ListFolder(dir, "*.jpg", ListKind::kBoth).size(), 3u);
  EXPECT_TRUE(ListFolder(dir / "missing").empty());
}

TEST(FilesUtil, CopyDeleteAndCreate) {
  const auto dir = test::ScratchDir("files_copy");
  Touch(dir / "src.prs", "record");
  EXPECT_TRUE(CopyFileTo(dir / "src.prs", dir / "dst.prs"));
  EXPECT_EQ(Read(dir / "dst.prs"), "record");
  Touch(dir / "src.prs", "changed");
  EXPECT_FALSE(CopyFileTo(dir / "src.prs", dir / "dst.prs", /*overwrite=*/false));
  EXPECT_EQ(Read(dir / "dst.prs"), "record");
  EXPECT_FALSE(CopyFileTo(dir / "missing", dir / "dst.prs"));
  EXPECT_EQ(Read(dir / "dst.prs"), "record");
  EXPECT_TRUE(DeleteFile(dir / "dst.prs"));
  EXPECT_FALSE(DeleteFile(dir / "dst.prs"));
  EXPECT_TRUE(CreateFolders(dir / "a" / "b" / "c"));
  EXPECT_TRUE(FolderExists(dir / "a" / "b" / "c"));
  EXPECT_FALSE(DeleteFile(dir / "a"));  // not for folders
  EXPECT_TRUE(FileExists(dir / "src.prs"));
  EXPECT_FALSE(FileExists(dir / "a"));
}

TEST(FilesUtil, DeleteFolderRecursiveNeverFollowsLinks) {
  const auto dir = test::ScratchDir("files_delete");
  const fs::path outside = dir / "outside";
  fs::create_directories(outside / "deep");
  Touch(outside / "deep" / "keep.txt");
  const fs::path victim = dir / "victim";
  fs::create_directories(victim / "sub" / "subsub");
  Touch(victim / "sub" / "subsub" / "f");
  fs::create_directory_symlink(outside, victim / "sub" / "link_to_outside");
  fs::create_symlink(outside / "deep" / "keep.txt", victim / "file_link");
  EXPECT_TRUE(DeleteFolderRecursive(victim));
  EXPECT_FALSE(fs::exists(fs::symlink_status(victim)));
  EXPECT_TRUE(fs::exists(outside / "deep" / "keep.txt"));
  // A link given as the folder is left alone, and so is its target.
  fs::create_directory_symlink(outside, dir / "link_folder");
  EXPECT_FALSE(DeleteFolderRecursive(dir / "link_folder"));
  EXPECT_TRUE(fs::is_symlink(dir / "link_folder"));
  EXPECT_TRUE(fs::exists(outside / "deep" / "keep.txt"));
}
