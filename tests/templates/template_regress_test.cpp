// Replays every input the template-loader fuzzer ever found troublesome
// (tests/data/regress/templates/) through the same driver: each must be
// refused cleanly or read, never crash.
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/files_util.h"
#include "tests/fuzz/template_read_driver.h"
#include "tests/support/kept_inputs.h"
#include "tests/support/test_data.h"

TEST(TemplateRegress, KeptFuzzInputsAreRefusedCleanly) {
  if (!wyl::test::ReplayKeptInputs("templates", [](const uint8_t* data, size_t size) { wyl::fuzz::RunTemplateReaders(data, size); }))
    GTEST_SKIP() << "no kept inputs for templates";
}
