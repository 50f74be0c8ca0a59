// CISImageEx in device-independent forms: the packed DIB, the 256-entry
// palette and the logical palette, and text drawn into the pixels through
// the imaging layer's FreeType text (imglib/text.h).
#include <cstring>
#include <new>
#include <vector>

#include "imaging/is_image_ex.h"
#include "imglib/errors.h"
#include "imglib/text.h"

namespace wyl {

namespace {
void Put16(uint8_t* p, uint32_t v) { p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); }
void Put32(uint8_t* p, uint32_t v) { for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i)); }
}  // namespace

std::unique_ptr<uint8_t[]> CISImageEx::CreatePackedDIB(size_t* size) const {
  if (size) *size = 0;
  if (!HasImage()) return nullptr;
  const uint32_t bits = m_nBits;
  if (bits != 1 && bits != 8 && bits != 24 && bits != 32) return nullptr;
  const uint32_t colors = bits == 1 ? 2 : bits == 8 ? std::min<uint32_t>(m_nColors ? m_nColors : 256, 256) : 0;
  const uint64_t stride = (uint64_t(m_nWidth) * bits + 31) / 32 * 4;
  const uint64_t n = 40 + uint64_t(colors) * 4 + stride * m_nHeight;
  if (n > (uint64_t(1) << 31)) return nullptr;
  std::unique_ptr<uint8_t[]> dib(new (std::nothrow) uint8_t[size_t(n)]);
  if (!dib) return nullptr;
  std::memset(dib.get(), 0, size_t(n));
  uint8_t* h = dib.get();
  Put32(h, 40);
  Put32(h + 4, m_nWidth);
  Put32(h + 8, m_nHeight);  // positive: rows bottom-up
  Put16(h + 12, 1);
  Put16(h + 14, bits);
  Put32(h + 20, uint32_t(stride * m_nHeight));
  Put32(h + 32, colors);
  // The palette as the file stores it: blue, green, red, 0.
  for (uint32_t i = 0; i < colors; ++i) {
    std::memcpy(h + 40 + i * 4, m_Palette[i], 3);
    h[40 + i * 4 + 3] = 0;
  }
  uint8_t* rows = h + 40 + colors * 4;
  const uint8_t* px = GetPixels();
  const size_t src_row = GetRowBytes();
  for (uint32_t y = 0; y < m_nHeight; ++y) {
    const uint8_t* s = px + size_t(y) * src_row;
    uint8_t* d = rows + size_t(m_nHeight - 1 - y) * stride;
    if (bits <= 8) {
      std::memcpy(d, s, src_row);
      continue;
    }
    const uint32_t bpp = bits / 8;
    for (uint32_t x = 0; x < m_nWidth; ++x, s += bpp, d += bpp) {
      d[0] = s[2]; d[1] = s[1]; d[2] = s[0];
      if (bpp == 4) d[3] = s[3];
    }
  }
  if (size) *size = size_t(n);
  return dib;
}

uint32_t CISImageEx::GetPalette256(uint8_t (*buffer)[4]) const {
  if (!HasImage()) return kISEmpty;
  if (!buffer) return kISNoMemory;
  if (m_nBits == 1 || m_nBits == 8) {
    std::memcpy(buffer, m_Palette, sizeof m_Palette);
    return kISOk;
  }
  if (m_nBits == 32) return kISBadDepth;
  if (m_nBits != 24) return kISOk;
  // An optimal palette of the pixels by median cut; the indices are dropped.
  std::vector<uint8_t> idx;
  try {
    idx.resize(size_t(m_nWidth) * m_nHeight);
  } catch (const std::bad_alloc&) {
    return kISNoMemory;
  }
  img::Palette pal;
  if (!img::QuantizeRGBTo8Bit(GetPixels(), m_nWidth, m_nHeight, GetRowBytes(), idx.data(), m_nWidth, 256, pal, 0))
    return img::GetLastError();
  std::memcpy(buffer, pal.entry, sizeof pal.entry);
  return kISOk;
}

uint32_t CISImageEx::CreateGDIPalette(LogicalPalette& out) const {
  if (!HasImage()) return kISEmpty;
  uint8_t table[256][4] = {};
  // A 32-bit image has no palette to give: the caller's palette stays.
  if (uint32_t s = GetPalette256(table)) return s;
  LogicalPalette p;
  for (int i = 0; i < 256; ++i) {
    p.entry[i][0] = table[i][2];
    p.entry[i][1] = table[i][1];
    p.entry[i][2] = table[i][0];
    p.entry[i][3] = 0;
  }
  out = p;
  return kISOk;
}

uint32_t CISImageEx::DrawText(const std::string& text, const std::string& face, int32_t size, int32_t x, int32_t y,
                              uint32_t c) {
  if (!HasImage()) return kISEmpty;
  if (text.empty() || face.empty() || size == 0) return kISOk;
  const img::TextRect r{x, y, int32_t(m_nWidth) - 1, int32_t(m_nHeight) - 1};
  uint8_t* px = GetPixels();
  const int32_t w = int32_t(m_nWidth), h = int32_t(m_nHeight), row = int32_t(GetRowBytes());
  bool ok = true;
  switch (m_nBits) {
    case 32: ok = img::DrawTextOnRGBA(px, w, h, row, text, face, size, r, 0, 0x44, c); break;
    case 24: ok = img::DrawTextOnRGB(px, w, h, row, text, face, size, r, 0, 0x44, c); break;
    case 8:
    case 1: {
      const int k = img::FindClosestColor(m_Palette, int(m_nBits == 1 ? 2 : (m_nColors ? m_nColors : 256)), int(c & 255),
                                          int((c >> 8) & 255), int((c >> 16) & 255));
      ok = m_nBits == 8 ? img::DrawTextOn8Bit(px, w, h, row, text, face, size, r, 0, 4, uint8_t(k))
                        : img::DrawTextOn1Bit(px, w, h, row, text, face, size, r, 0, 4, uint8_t(k));
      break;
    }
    default: return kISOk;
  }
  return ok ? kISOk : (img::GetLastError() ? img::GetLastError() : uint32_t(img::kErrFont));
}

}  // namespace wyl
