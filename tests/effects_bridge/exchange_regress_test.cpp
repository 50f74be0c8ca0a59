// The exchange file reader driven as its fuzzer drives it: a written file
// reads back through the driver, its cuts are refused leaving the list as
// it was, and every input the fuzzer kept (tests/data/regress/exchange/) is
// refused cleanly or read, never a crash.
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/files_util.h"
#include "tests/fuzz/exchange_file_driver.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

TEST(ExchangeRegress, WrittenFileReadsThroughTheDriverAndItsCutsAreRefused) {
  CShellReg reg;
  reg.AddKeyValue("image", "/tmp/in.png");
  reg.AddKeyNumber("width", 640);
  reg.AddKeyValue("answer", "");
  const std::vector<uint8_t> bytes = reg.FormatExchangeFile();
  EXPECT_TRUE(fuzz::ReadExchangeBytes(bytes.data(), bytes.size()));
  for (size_t cut : {size_t{0}, size_t{4}, size_t{10}, bytes.size() / 2, bytes.size() - 1}) {
    SCOPED_TRACE(cut);
    EXPECT_FALSE(fuzz::ReadExchangeBytes(bytes.data(), cut));
  }
  const std::filesystem::path seeds = test::ArtefactDir() / "fuzz-seeds" / "exchange";
  std::filesystem::create_directories(seeds);
  EXPECT_TRUE(WriteWholeFile(seeds / "seed.bin", bytes));
}

TEST(ExchangeRegress, KeptFuzzInputsAreRefusedCleanlyOrRead) {
  const auto dir = test::RegressDir("exchange");
  if (!std::filesystem::is_directory(dir)) return;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    SCOPED_TRACE(entry.path().string());
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(entry.path(), &bytes));
    EXPECT_NO_THROW(fuzz::ReadExchangeBytes(bytes.data(), bytes.size()));
  }
}

}  // namespace
}  // namespace wyl
