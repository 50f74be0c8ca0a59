// libFuzzer target: the tiff reader of the imaging layer at every depth it
// delivers, and its dimension query.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "imglib/codecs.h"
#include "imglib/settings.h"

using namespace wyl::img;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto src = [&] { return OpenMemorySource(size ? data : nullptr, size); };
  uint32_t w = 0, h = 0;
  Palette pal;
  Dims d;
  // Large pictures (which the readers accept up to what the file can hold)
  // are read once; the depth conversions are exercised on small ones.
  {
    auto s = src();
    if (GetTIFFDims(*s, d, 0) && uint64_t(d.width) * d.height > (uint64_t(1) << 18)) {
      auto s2 = src();
      FreeBlock(ReadTIFF(*s2, w, h, 24, 0, &pal));
      return 0;
    }
  }
  for (uint32_t bpp : {1u, 8u, 24u, 32u}) for (uint32_t page : {0u, 1u}) { auto s = src(); FreeBlock(ReadTIFF(*s, w, h, bpp, page, &pal)); }
  { auto s = src(); GetTIFFDims(*s, d, 0); GetTIFFPageCount(*s); }
  return 0;
}
