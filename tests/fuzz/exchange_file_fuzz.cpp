// libFuzzer target for the exchange file reader of the effects bridge.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/exchange_file_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  wyl::fuzz::ReadExchangeBytes(data, size);
  return 0;
}
