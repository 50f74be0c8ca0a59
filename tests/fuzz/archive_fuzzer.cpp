// libFuzzer target for the archive reader: every input must end in
// ArchiveError or a clean read, never a crash, a leak or undefined behaviour.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/archive_read_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  wyl::fuzz::RunArchiveReadScript(data, size);
  return 0;
}
