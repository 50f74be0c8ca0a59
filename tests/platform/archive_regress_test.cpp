// Replays every input the archive fuzzer ever found troublesome
// (tests/data/regress/archive/) through the same read script: each must end
// with ArchiveError or cleanly, never crash or raise anything else.
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/files_util.h"
#include "tests/fuzz/archive_read_script.h"
#include "tests/support/test_data.h"

TEST(ArchiveRegress, KeptFuzzInputsAreRefusedCleanly) {
  const auto dir = wyl::test::RegressDir("archive");
  if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no kept inputs in " << dir;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file() || entry.path().filename() == "README") continue;
    SCOPED_TRACE(entry.path().string());
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(wyl::ReadWholeFile(entry.path(), &bytes));
    EXPECT_NO_THROW(wyl::fuzz::RunArchiveReadScript(bytes.data(), bytes.size()));
  }
}
