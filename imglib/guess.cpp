// Content detection: the guess code of a file from its first bytes.
#include <cstring>

#include "imglib/codecs.h"

namespace wyl::img {

bool LooksLikeWBMP(std::span<const uint8_t> b);
bool LooksLikePCD(std::span<const uint8_t> b);

namespace {

uint32_t U32LE(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }
uint16_t U16LE(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

bool LooksLikeTGA(std::span<const uint8_t> b) {
  if (b.size() < 18) return false;
  if (b.size() >= 26 && std::memcmp(b.data() + b.size() - 18, "TRUEVISION-XFILE.", 17) == 0) return true;
  const uint8_t cmap = b[1], type = b[2], depth = b[16], cbits = b[7];
  const uint16_t w = U16LE(b.data() + 12), h = U16LE(b.data() + 14);
  if (cmap > 1 || w == 0 || h == 0) return false;
  if (!(type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11)) return false;
  if ((type & 7) == 1 && (cmap != 1 || depth != 8)) return false;
  if ((type & 7) == 2 && !(depth == 15 || depth == 16 || depth == 24 || depth == 32)) return false;
  if ((type & 7) == 3 && depth != 8) return false;
  if (cmap == 1 && !(cbits == 15 || cbits == 16 || cbits == 24 || cbits == 32)) return false;
  if (b[17] & 0xC0) return false;
  return true;
}

}  // namespace

int32_t GuessFileType(Source& src) {
  auto b = src.Bytes();
  src.Seek(0);
  SetLastError(kErrNone);
  const size_t n = b.size();
  const uint8_t* p = b.data();
  if (n >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF) return kGuessJPG;
  if (n >= 8 && std::memcmp(p, "\x89PNG\r\n\x1a\n", 8) == 0) return kGuessPNG;
  if (n >= 6 && (std::memcmp(p, "GIF87a", 6) == 0 || std::memcmp(p, "GIF89a", 6) == 0)) return kGuessGIF;
  if (n >= 4 && (std::memcmp(p, "II*\0", 4) == 0 || std::memcmp(p, "MM\0*", 4) == 0)) return kGuessTIFF;
  if (n >= 4 && std::memcmp(p, "8BPS", 4) == 0) return kGuessPSD;
  if (n >= 18 && p[0] == 'B' && p[1] == 'M') {
    uint32_t hs = U32LE(p + 14);
    if (hs == 12 || (hs >= 40 && hs <= 256)) return kGuessBMP;
  }
  if (n >= 4 && U32LE(p) == 0x9AC6CDD7u) return kGuessWMF;  // placeable metafile
  if (n >= 18 && (U16LE(p) == 1 || U16LE(p) == 2) && U16LE(p + 2) == 9 && (U16LE(p + 4) == 0x300 || U16LE(p + 4) == 0x100))
    return kGuessWMF;
  if (n >= 44 && U32LE(p) == 1 && std::memcmp(p + 40, " EMF", 4) == 0) return kGuessEMF;
  if (LooksLikePCD(b)) return kGuessPCD;
  if (n >= 128 && p[0] == 0x0A && p[1] <= 5 && p[2] <= 1 && (p[3] == 1 || p[3] == 2 || p[3] == 4 || p[3] == 8))
    return kGuessPCX;
  if (LooksLikeWBMP(b)) return kGuessWBMP;
  if (LooksLikeTGA(b)) return kGuessTGA;
  return kGuessNone;
}

}  // namespace wyl::img
