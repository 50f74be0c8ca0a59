// Windows metafiles: WMF and EMF rendering, and writing a metafile that holds
// one bitmap record.
#include "imglib/codecs.h"

namespace wyl::img {

uint8_t* ReadMetafile(const std::filesystem::path&, uint32_t&, uint32_t&, int32_t, int32_t, uint32_t, uint32_t) {
  SetLastError(kErrBadMetafile);
  return nullptr;
}

bool WriteRGBToMetafile(Dest&, const uint8_t*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {
  SetLastError(kErrBadMetafile);
  return false;
}

}  // namespace wyl::img
