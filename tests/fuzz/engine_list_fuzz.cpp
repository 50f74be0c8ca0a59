// libFuzzer target: see engine_list_driver.h for the readers and the input's form.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/engine_list_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  wyl::fuzz::ReadEngineInput(data, size);
  return 0;
}
