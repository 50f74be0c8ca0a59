// libFuzzer target: the jpeg reader of the imaging layer at every depth it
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
    if (GetJPGDims(*s, d) && uint64_t(d.width) * d.height > (uint64_t(1) << 18)) {
      auto s2 = src();
      FreeBlock(ReadJPG(*s2, w, h, 24));
      return 0;
    }
  }
  for (uint32_t bpp : {8u, 24u, 32u}) { auto s = src(); FreeBlock(ReadJPG(*s, w, h, bpp)); }
  { auto s = src(); GetJPGDims(*s, d); }
  { auto s = src(); auto lock = LockSettings(); SetJPGDCTScaleFactors(1, 8); FreeBlock(ReadJPG(*s, w, h, 24)); SetJPGDCTScaleFactors(1, 1); }
  { auto s = src(); ReadJPGMarkers(*s); std::vector<uint8_t> out; auto d2 = OpenVectorDest(out); auto s2 = src(); CopyJPGWithNewMarkers(*s2, *d2, 64); }
  return 0;
}
