// libFuzzer target for the template archive reader (see template_archive_driver.h).
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/template_archive_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  wyl::fuzz::RunTemplateArchiveRead(data, size);
  return 0;
}
