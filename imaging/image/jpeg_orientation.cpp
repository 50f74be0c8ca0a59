// The Exif orientation reader.
#include "imaging/jpeg_orientation.h"

#include <cstring>

namespace wyl {

CJpegOrientation::CJpegOrientation() : m_pBuffer(new uint8_t[65536]) {}

CJpegOrientation::~CJpegOrientation() {
  if (m_pFile) std::fclose(m_pFile);
  delete[] m_pBuffer;
}

uint8_t CJpegOrientation::ReadByte() {
  int c = m_pFile ? std::fgetc(m_pFile) : EOF;
  if (c == EOF) {
    m_nError = 1;
    return 0;
  }
  return uint8_t(c);
}

uint16_t CJpegOrientation::ReadWord() {
  uint16_t hi = ReadByte();
  return uint16_t((hi << 8) | ReadByte());
}

int CJpegOrientation::ReadOrientation(const std::filesystem::path& path) {
  m_nError = 0;
  if (m_pFile) {
    std::fclose(m_pFile);
    m_pFile = nullptr;
  }
  m_pFile = std::fopen(path.c_str(), "rb");
  if (!m_pFile) {
    m_nError = 1;
    return 0;
  }
  uint8_t* b = m_pBuffer;
  for (int i = 0; i < 4; ++i) b[i] = ReadByte();
  if (b[0] != 255 || b[1] != 216 || b[2] != 255 || b[3] != 225) return 0;
  const uint32_t L = ReadWord();
  if (L <= 7) return 0;
  for (int i = 0; i < 6; ++i) b[i] = ReadByte();
  if (std::memcmp(b, "Exif\0\0", 6) != 0) return 0;
  const uint32_t n_block = L - 8;  // at most 65527: fits the buffer
  for (uint32_t i = 0; i < n_block; ++i) b[i] = ReadByte();
  if (n_block < 12) return 0;
  bool le;
  uint32_t t;
  if (b[0] == 'I' && b[1] == 'I') {
    if (b[2] != 42 || b[3] != 0 || b[6] != 0 || b[7] != 0) return 0;
    le = true;
    t = b[4] | (b[5] << 8);
  } else if (b[0] == 'M' && b[1] == 'M') {
    if (b[2] != 0 || b[3] != 42 || b[4] != 0 || b[5] != 0) return 0;
    le = false;
    t = (b[6] << 8) | b[7];
  } else {
    return 0;
  }
  auto u16 = [&](uint32_t at) -> uint32_t { return le ? b[at] | (b[at + 1] << 8) : (b[at] << 8) | b[at + 1]; };
  if (int64_t(t) > int64_t(L) - 10) return 0;
  const uint32_t n = u16(t);
  if (n == 0 || int64_t(t) + 2 > int64_t(L) - 20) return 0;
  uint32_t j = t + 2;
  for (uint32_t k = 0; k < n; ++k) {
    // Both the tag and the value (j + 8, j + 9) lie inside the block: the
    // loop stops before an entry would start after L - 20.
    if (u16(j) == 274) {
      std::fclose(m_pFile);
      m_pFile = nullptr;
      const uint32_t v = u16(j + 8);
      if ((v >> 8) != 0 || v > 8) return 0;
      return int(v);
    }
    if (k + 1 >= n || int64_t(j) + 12 > int64_t(L) - 20) return 0;
    j += 12;
  }
  return 0;
}

}  // namespace wyl
