// libFuzzer target: see painting_run_driver.h for the readers and the input's form.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/painting_run_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  wyl::fuzz::RunPaintingOfTemplateSet(data, size);
  return 0;
}
