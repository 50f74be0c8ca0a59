// Replays every input the template-loader fuzzer ever found troublesome
// (tests/data/regress/templates/) through the same driver: each must be
// refused cleanly or read, never crash.
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/files_util.h"
#include "tests/fuzz/template_read_driver.h"
#include "tests/support/test_data.h"

TEST(TemplateRegress, KeptFuzzInputsAreRefusedCleanly) {
  const auto dir = wyl::test::RegressDir("templates");
  if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no kept inputs in " << dir;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file() || entry.path().filename() == "README") continue;
    SCOPED_TRACE(entry.path().string());
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(wyl::ReadWholeFile(entry.path(), &bytes));
    EXPECT_NO_THROW(wyl::fuzz::RunTemplateReaders(bytes.data(), bytes.size()));
  }
}
