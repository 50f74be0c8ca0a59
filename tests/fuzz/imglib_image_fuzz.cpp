// libFuzzer target: the image object's detection and reading from memory
// (type 27) with the default flags and with RGBA wanted.
#include <cstddef>
#include <cstdint>

#include "imaging/is_image_ex.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  wyl::CISImageEx a;
  a.LoadFromMemory(size ? data : nullptr, size, 27, 0);
  wyl::CISImageEx b;
  b.m_bWantRGBA = 1;
  b.m_bForceRGB = 0;
  b.LoadFromMemory(size ? data : nullptr, size, 27, 1);
  return 0;
}
