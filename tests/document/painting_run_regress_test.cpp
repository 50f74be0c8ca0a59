// A template set loaded as a painting loads it and painted, driven as the
// fuzzer drives it (tests/fuzz/painting_run_driver.h): the driver's style and
// its variations paint to the end through the driver, and every input
// the fuzzer kept (tests/data/regress/painting_run/) is refused cleanly or
// painted, never a crash.
#include <algorithm>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/files_util.h"
#include "tests/fuzz/painting_run_driver.h"
#include "tests/support/kept_inputs.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

namespace fs = std::filesystem;

TEST(PaintingRunRegress, TheStyleAndItsVariationsPaintThroughTheDriver) {
  const fs::path dir = test::ScratchDir("painting_run_seeds");
  // Options: variation 0, 1 and 2; the template's colours, then the photo's.
  for (uint8_t options : {uint8_t{0}, uint8_t{1}, uint8_t{2 | 12}}) {
    SCOPED_TRACE(int(options));
    const std::vector<uint8_t> in{options};
    EXPECT_TRUE(fuzz::RunPaintingOfTemplateSet(in.data(), in.size()));
    ASSERT_TRUE(AtomicSave(dir / ("seed-" + std::to_string(options) + ".bin"), std::span<const uint8_t>(in)));
  }
  // A container replaced by a few bytes is refused before any painting.
  const fs::path base = fuzz::FuzzRunTemplate();
  const auto slots = fuzz::PaintingRunSlots(base);
  const auto zef = std::find(slots.begin(), slots.end(), base.filename().string());
  ASSERT_NE(zef, slots.end());
  const std::vector<uint8_t> broken{0, static_cast<uint8_t>(zef - slots.begin()), 3, 0, 'Z', 'E', 'F'};
  EXPECT_FALSE(fuzz::RunPaintingOfTemplateSet(broken.data(), broken.size()));
}

TEST(PaintingRunRegress, KeptFuzzInputsAreRefusedCleanly) {
  if (!test::ReplayKeptInputs("painting_run", [](const uint8_t* data, size_t size) { fuzz::RunPaintingOfTemplateSet(data, size); }))
    GTEST_SKIP() << "no kept inputs for painting_run";
}

}  // namespace
}  // namespace wyl
