// libFuzzer target for the whole-template load: a container with its
// companions and variations read as one (see template_load_driver.h).
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/template_load_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  wyl::fuzz::RunWholeTemplateLoad(data, size);
  return 0;
}
