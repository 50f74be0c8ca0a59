// libFuzzer target: the png reader of the imaging layer at every depth it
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
    if (GetPNGDims(*s, d) && uint64_t(d.width) * d.height > (uint64_t(1) << 18)) {
      auto s2 = src();
      FreeBlock(ReadPNG(*s2, w, h, 24, &pal));
      return 0;
    }
  }
  for (uint32_t bpp : {1u, 8u, 24u, 32u, 48u}) { auto s = src(); FreeBlock(ReadPNG(*s, w, h, bpp, &pal)); }
  { auto s = src(); GetPNGDims(*s, d); }
  return 0;
}
