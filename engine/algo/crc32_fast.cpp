// The CRC table is built by the compiler and stored initialised.
#include "engine/algo/crc32_fast.h"

#include <array>

namespace wyl::engine {
namespace {

constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> t{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (0xEDB88320u ^ (c >> 1)) : (c >> 1);
    t[n] = c;
  }
  return t;
}

constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();
static_assert(kCrcTable[1] == 0x77073096u && kCrcTable[255] == 0x2D02EF8Du);

}  // namespace

int32_t CCRC32fast::Update(const uint8_t* data, int length) const {
  if (!data || length <= 0) return 0;
  uint32_t reg = 0;
  for (int i = 0; i < length; ++i) reg = (reg >> 8) ^ kCrcTable[(reg ^ data[i]) & 0xFF];
  return static_cast<int32_t>(reg);
}

}  // namespace wyl::engine
