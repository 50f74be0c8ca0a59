// libFuzzer target: see batch_list_driver.h for the reader and the input's form.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/batch_list_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  wyl::fuzz::ReadBatchListInput(data, size);
  return 0;
}
