// Slicing-by-8 CRC-32: table 0 is the byte table; table k entry i is
// (table k-1 entry i >> 8) ^ table 0 entry (table k-1 entry i & 0xFF).
#include "platform/core/crc32_hash.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace wyl {
namespace {

using Tables = std::array<std::array<uint32_t, 256>, 8>;

Tables MakeTables() {
  Tables t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    t[0][i] = c;
  }
  for (int k = 1; k < 8; ++k)
    for (int i = 0; i < 256; ++i) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
  return t;
}

const Tables& GetTables() {
  static const Tables t = MakeTables();
  return t;
}

uint32_t LoadLe32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

}  // namespace

void Crc32Hash::Update(const void* bytes, size_t count) {
  const Tables& t = GetTables();
  const uint8_t* p = static_cast<const uint8_t*>(bytes);
  uint32_t crc = ~m_nState;
  while (count >= 8) {
    uint32_t one = LoadLe32(p) ^ crc;
    uint32_t two = LoadLe32(p + 4);
    crc = t[7][one & 0xFF] ^ t[6][(one >> 8) & 0xFF] ^ t[5][(one >> 16) & 0xFF] ^ t[4][one >> 24] ^
          t[3][two & 0xFF] ^ t[2][(two >> 8) & 0xFF] ^ t[1][(two >> 16) & 0xFF] ^ t[0][two >> 24];
    p += 8;
    count -= 8;
  }
  while (count--) crc = (crc >> 8) ^ t[0][(crc ^ *p++) & 0xFF];
  m_nState = ~crc;
}

bool Crc32Hash::HashFile(const std::filesystem::path& path, uint8_t out[4]) {
  constexpr size_t kBlock = 65536;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::unique_ptr<uint8_t[]> buf(new (std::nothrow) uint8_t[kBlock]);
  if (!buf) {
    std::fclose(f);
    return false;
  }
  Reset();
  size_t n;
  while ((n = std::fread(buf.get(), 1, kBlock, f)) > 0) Update(buf.get(), n);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return false;
  out[0] = uint8_t(m_nState >> 24);
  out[1] = uint8_t(m_nState >> 16);
  out[2] = uint8_t(m_nState >> 8);
  out[3] = uint8_t(m_nState);
  return true;
}

}  // namespace wyl
