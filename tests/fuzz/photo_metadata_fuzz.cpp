// libFuzzer target: see photo_metadata_driver.h for the readers and the input's form.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/photo_metadata_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  wyl::fuzz::ReadPhotoMetadataInput(data, size);
  return 0;
}
