// libFuzzer target: the image object's readers of embedded pictures: packed
// DIBs (clipboard data) and the JPEG and PNG image records inside archives
// (templates and other files). The first byte picks the reader.
#include <cstddef>
#include <cstdint>
#include <new>

#include "imaging/is_image_ex.h"
#include "platform/core/archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t pick = data[0] % 3;
  const uint8_t* body = data + 1;
  const size_t n = size - 1;
  wyl::CISImageEx im;
  if (pick == 0) {
    im.CreateFromDIB(n ? body : nullptr, n, data[0] & 4);
    return 0;
  }
  try {
    wyl::Archive ar = wyl::Archive::BorrowForLoading(body, n);
    if (pick == 1) im.SerializeAsJPG(ar);
    else im.SerializeAsPNG(ar);
  } catch (const wyl::ArchiveError&) {
  } catch (const std::bad_alloc&) {
  }
  return 0;
}
