// libFuzzer target: see small_file_driver.h for the readers and the input's form.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/small_file_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  wyl::fuzz::ReadSmallFileInput(data, size);
  return 0;
}
