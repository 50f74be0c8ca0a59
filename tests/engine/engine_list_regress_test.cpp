// The engine's lists and the script node's source driven as the fuzzer
// drives them (tests/fuzz/engine_list_driver.h): well-formed inputs read
// through the driver, and every input the fuzzer kept
// (tests/data/regress/engine_lists/) is refused cleanly or read, never a
// crash.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/files_util.h"
#include "tests/fuzz/engine_list_driver.h"
#include "tests/support/kept_inputs.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Framed(uint8_t kind, const std::string& text) {
  std::vector<uint8_t> in(1 + text.size(), kind);
  std::copy(text.begin(), text.end(), in.begin() + 1);
  return in;
}

TEST(EngineListRegress, WellFormedInputsReadThroughTheDriver) {
  if (!fuzz::FuzzAppProfile()) GTEST_SKIP() << "the settings store was opened before this test";
  const fs::path dir = test::ScratchDir("engine_list_seeds");
  const std::vector<uint8_t> cases[] = {
      Framed(0, "[Settings]\nLastRunPrgs0=\"/usr/bin/gimp\"\nLastRunPrgs1=\"/opt/krita/bin/krita\"\n"),
      Framed(1, "Glow\nnothing\n"),
      Framed(2, "void main() { image img(INPUT); img.Red(0, 0) = 7; img.SetOutput(); }\n"),
  };
  for (size_t k = 0; k < std::size(cases); ++k) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(fuzz::ReadEngineInput(cases[k].data(), cases[k].size()));
    ASSERT_TRUE(AtomicSave(dir / ("seed-" + std::to_string(k) + ".bin"), std::span<const uint8_t>(cases[k])));
  }
  // An endless script stops at its limit; an empty list names no program.
  const std::vector<uint8_t> endless = Framed(2, "void main() { while (true) {} }\n");
  EXPECT_FALSE(fuzz::ReadEngineInput(endless.data(), endless.size()));
  const std::vector<uint8_t> empty = Framed(0, "[Settings]\n");
  EXPECT_FALSE(fuzz::ReadEngineInput(empty.data(), empty.size()));
}

TEST(EngineListRegress, KeptFuzzInputsAreRefusedCleanly) {
  if (!test::ReplayKeptInputs("engine_lists", [](const uint8_t* data, size_t size) { fuzz::ReadEngineInput(data, size); }))
    GTEST_SKIP() << "no kept inputs for engine_lists";
}

}  // namespace
}  // namespace wyl
