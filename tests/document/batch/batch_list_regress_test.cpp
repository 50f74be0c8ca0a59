// The kept damaged batch lists go through the reader the fuzzer drives.
#include <gtest/gtest.h>

#include "tests/fuzz/batch_list_driver.h"
#include "tests/support/kept_inputs.h"

namespace wyl {
namespace {

TEST(BatchListRegress, KeptInputsAreRefusedOrReadBack) {
  if (!test::ReplayKeptInputs("batch_list", [](const uint8_t* data, size_t size) { fuzz::ReadBatchListInput(data, size); }))
    GTEST_SKIP() << "no kept inputs";
}

}  // namespace
}  // namespace wyl
