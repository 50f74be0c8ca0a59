// libFuzzer target: see abr_file_driver.h for the readers and the input's form.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/abr_file_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  wyl::fuzz::ReadBrushFileInput(data, size);
  return 0;
}
