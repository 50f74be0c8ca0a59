// libFuzzer target for the template loader: the container and every
// companion record (see template_read_driver.h).
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/template_read_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  wyl::fuzz::RunTemplateReaders(data, size);
  return 0;
}
