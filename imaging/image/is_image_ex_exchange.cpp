// CISImageEx pixel exchange with the other layouts of the program: grey
// planes, RGB buffers, bottom-up BGRA bitmaps, packed DIBs and RGBA buffers of
// another size; and the document's resampling into an image slot.
#include <algorithm>
#include <cstring>
#include <vector>

#include "imaging/2pass_scale.h"
#include "imaging/is_image_ex.h"

namespace wyl {

uint32_t CISImageEx::CreateFromGray(const uint8_t* plane, int32_t w, int32_t h, bool invert) {
  Free();
  if (!plane || w < 1 || h < 1) return kISNoMemory;
  uint32_t s = Create(uint32_t(w), uint32_t(h), 24);
  if (s) return s;
  uint8_t* o = GetPixels();
  const uint8_t x = invert ? 255 : 0;
  for (uint64_t i = 0, n = uint64_t(w) * h; i < n; ++i) o[i * 3] = o[i * 3 + 1] = o[i * 3 + 2] = uint8_t(plane[i] ^ x);
  return kISOk;
}

void CISImageEx::CopyGrayToRGB(const uint8_t* plane, int32_t w, int32_t h) {
  if (w < 1 || h < 1 || Create(uint32_t(w), uint32_t(h), 24) != kISOk || !plane) return;
  uint8_t* o = GetPixels();
  for (uint64_t i = 0, n = uint64_t(w) * h; i < n; ++i) o[i * 3] = o[i * 3 + 1] = o[i * 3 + 2] = plane[i];
}

uint32_t CISImageEx::CreateGrayFromFirstChannel(const uint8_t* plane, int32_t w, int32_t h) {
  Free();
  if (!plane || w < 1 || h < 1) return kISNoMemory;
  uint32_t s = Create(uint32_t(w), uint32_t(h), 24);
  if (s) return s;
  uint8_t* o = GetPixels();
  for (uint64_t i = 0, n = uint64_t(w) * h; i < n; ++i) o[i * 3] = o[i * 3 + 1] = o[i * 3 + 2] = plane[i * 3];
  return kISOk;
}

uint32_t CISImageEx::CreateTintedFromFirstChannel(const uint8_t* plane, int32_t w, int32_t h, int32_t r, int32_t g,
                                                  int32_t b) {
  Free();
  if (!plane || w < 1 || h < 1) return kISNoMemory;
  uint32_t s = Create(uint32_t(w), uint32_t(h), 24);
  if (s) return s;
  uint8_t* o = GetPixels();
  auto mix = [](int v, int c) { int m = (v + c) / 2; return uint8_t(std::clamp(m, 0, 255)); };
  for (uint64_t i = 0, n = uint64_t(w) * h; i < n; ++i) {
    const int v = plane[i * 3];
    o[i * 3] = mix(v, r);
    o[i * 3 + 1] = mix(v, g);
    o[i * 3 + 2] = mix(v, b);
  }
  return kISOk;
}

uint32_t CISImageEx::CreateFromRGB(const uint8_t* rgb, int32_t w, int32_t h) {
  Free();
  if (!rgb || w < 1 || h < 1) return kISNoMemory;
  uint32_t s = Create(uint32_t(w), uint32_t(h), 24);
  if (s) return s;
  std::memcpy(GetPixels(), rgb, size_t(uint64_t(w) * h * 3));
  return kISOk;
}

uint32_t CISImageEx::CreateFromBGRA(const uint8_t* bgra, int32_t w, int32_t h) {
  Free();
  if (!bgra || w < 1 || h < 1) return kISNoMemory;
  uint32_t s = Create(uint32_t(w), uint32_t(h), 24);
  if (s) return s;
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* src = bgra + size_t(h - 1 - y) * size_t(w) * 4;
    uint8_t* o = GetPixels() + size_t(y) * size_t(w) * 3;
    for (int32_t x = 0; x < w; ++x) {
      o[x * 3] = src[x * 4 + 2];
      o[x * 3 + 1] = src[x * 4 + 1];
      o[x * 3 + 2] = src[x * 4];
    }
  }
  return kISOk;
}

uint32_t CISImageEx::CreateRGBAFromBGRA(const uint8_t* bgra, int32_t w, int32_t h) {
  Free();
  if (!bgra || w < 1 || h < 1) return kISNoMemory;
  uint32_t s = Create(uint32_t(w), uint32_t(h), 32);
  if (s) return s;
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* src = bgra + size_t(h - 1 - y) * size_t(w) * 4;
    uint8_t* o = GetPixels() + size_t(y) * size_t(w) * 4;
    for (int32_t x = 0; x < w; ++x) {
      o[x * 4] = src[x * 4 + 2];
      o[x * 4 + 1] = src[x * 4 + 1];
      o[x * 4 + 2] = src[x * 4];
      o[x * 4 + 3] = src[x * 4 + 3];
    }
  }
  return kISOk;
}

uint32_t CISImageEx::CreateFromDIB(const uint8_t* dib, size_t size, uint8_t flag) {
  Free();
  if (!dib || size < 40) return img::kErrBadBMP;
  // A packed DIB is a BMP file without its 14-byte file header: give it one
  // and read it with the BMP reader, which checks every size.
  const uint32_t hsize = uint32_t(dib[0] | (dib[1] << 8) | (dib[2] << 16) | (uint32_t(dib[3]) << 24));
  if (hsize < 40 || hsize > size) return img::kErrBadBMP;
  const uint32_t bpp = uint32_t(dib[14] | (dib[15] << 8));
  const uint32_t comp = uint32_t(dib[16] | (dib[17] << 8));
  uint32_t colors = uint32_t(dib[32] | (dib[33] << 8) | (dib[34] << 16) | (uint32_t(dib[35]) << 24));
  if (bpp <= 8 && colors == 0) colors = 1u << bpp;
  if (colors > 256) return img::kErrBadBMP;
  const uint32_t masks = (hsize == 40 && (comp == 3 || comp == 6)) ? (comp == 6 ? 16 : 12) : 0;
  const uint64_t off = 14 + uint64_t(hsize) + masks + (bpp <= 8 ? colors * 4ull : 0);
  std::vector<uint8_t> file(14 + size);
  file[0] = 'B';
  file[1] = 'M';
  for (int i = 0; i < 4; ++i) file[size_t(2 + i)] = uint8_t((14 + size) >> (8 * i));
  for (int i = 0; i < 4; ++i) file[size_t(10 + i)] = uint8_t(off >> (8 * i));
  std::memcpy(file.data() + 14, dib, size);
  auto src = img::OpenMemorySource(file.data(), file.size());
  img::Dims d;
  if (!img::GetBMPDims(*src, d) || d.bits == 0) return img::GetLastError();
  const uint32_t want = d.bits == 32 ? 32 : d.bits > 8 ? 24 : d.bits >= 2 ? 8 : 1;
  src->Seek(0);
  uint32_t w = 0, h = 0;
  img::Palette pal;
  uint8_t* px = img::ReadBMP(*src, w, h, want, &pal);
  if (!px) return img::GetLastError();
  AttachLibraryBuffer(px, w, h, want, want <= 8 ? pal.count : 0, want <= 8 ? pal.entry : nullptr);
  // With the flag, the fourth byte of a plain 32-bit DIB is its alpha (the
  // BMP reader treats it as padding). The reader has checked that the rows fit.
  if (flag && bpp == 32 && comp == 0) {
    const int32_t sh = int32_t(uint32_t(dib[8] | (dib[9] << 8) | (dib[10] << 16) | (uint32_t(dib[11]) << 24)));
    const uint8_t* rows = dib + hsize;
    uint8_t* o = GetPixels();
    for (uint32_t y = 0; y < h; ++y) {
      const uint8_t* s = rows + size_t(sh < 0 ? y : h - 1 - y) * w * 4;
      for (uint32_t x = 0; x < w; ++x) o[(size_t(y) * w + x) * 4 + 3] = s[x * 4 + 3];
    }
  }
  return kISOk;
}

void CISImageEx::AddAlphaChannel(const uint8_t* plane, int32_t w, int32_t h) {
  if (!HasImage() || !plane || m_nBits != 24 || uint32_t(w) != m_nWidth || uint32_t(h) != m_nHeight) return;
  CISImageEx rgba;
  // The 24-bit picture stays when the 32-bit buffer cannot be made.
  if (rgba.Create(m_nWidth, m_nHeight, 32) != kISOk) return;
  const uint8_t* s = GetPixels();
  uint8_t* o = rgba.GetPixels();
  for (uint64_t i = 0, n = uint64_t(w) * h; i < n; ++i) {
    o[i * 4] = s[i * 3];
    o[i * 4 + 1] = s[i * 3 + 1];
    o[i * 4 + 2] = s[i * 3 + 2];
    o[i * 4 + 3] = plane[i];
  }
  rgba.CopyAttributes(*this);
  rgba.m_strFileName = m_strFileName;
  TakeOver(rgba);
}

uint32_t CISImageEx::FillFromRGBAAlignedEnd(const uint8_t* rgba, int32_t sw, int32_t sh) {
  if (!HasImage() || m_nBits != 32 || !rgba || sw < 0 || sh < 0) return kISEmpty;
  const int64_t dx = int64_t(sw) - m_nWidth, dy = int64_t(sh) - m_nHeight;
  for (uint32_t y = 0; y < m_nHeight; ++y) {
    uint8_t* o = GetPixels() + size_t(y) * GetRowBytes();
    for (uint32_t x = 0; x < m_nWidth; ++x) {
      const int64_t sx = x + dx, sy = y + dy;
      if (sx >= 0 && sy >= 0 && sx < sw && sy < sh) std::memcpy(o + size_t(x) * 4, rgba + (size_t(sy) * size_t(sw) + size_t(sx)) * 4, 4);
      else std::memset(o + size_t(x) * 4, 0, 4);
    }
  }
  return kISOk;
}

uint32_t CISImageEx::CopyRectFrom(const CISImageEx& o, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  if (!HasImage() || !o.HasImage() || m_nBits != 24 || o.m_nBits != 24) return kISEmpty;
  for (int64_t y = std::max(0, y0); y < y1 && y < m_nHeight && y < o.m_nHeight; ++y)
    for (int64_t x = std::max(0, x0); x < x1 && x < m_nWidth && x < o.m_nWidth; ++x)
      std::memcpy(GetPixels() + size_t(y) * GetRowBytes() + size_t(x) * 3, o.GetPixels() + size_t(y) * o.GetRowBytes() + size_t(x) * 3, 3);
  return kISOk;
}

uint32_t CISImageEx::CopyToBGRAWithAlpha(uint8_t* bgra, int32_t w, int32_t h, uint8_t a) const {
  if (!bgra || !HasImage() || uint32_t(w) != m_nWidth || uint32_t(h) != m_nHeight || m_nBits != 24) return kISNoMemory;
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* s = GetPixels() + size_t(y) * GetRowBytes();
    uint8_t* o = bgra + size_t(h - 1 - y) * size_t(w) * 4;
    for (int32_t x = 0; x < w; ++x) {
      o[x * 4] = s[x * 3 + 2];
      o[x * 4 + 1] = s[x * 3 + 1];
      o[x * 4 + 2] = s[x * 3];
      o[x * 4 + 3] = a;
    }
  }
  return kISOk;
}

uint32_t CISImageEx::CopyToBGRA(uint8_t* bgra, int32_t w, int32_t h) const { return CopyToBGRAWithAlpha(bgra, w, h, 255); }

void ResizeToDocBuffer(ImageSlot& slot, const CISImageEx& image) {
  if (!image.HasImage() || image.m_nBits != 24 || !slot.pixels || slot.width < 1 || slot.height < 1) return;
  const uint64_t n = uint64_t(image.m_nWidth) * image.m_nHeight;
  std::vector<uint32_t> packed(static_cast<size_t>(n));
  const uint8_t* p = image.GetPixels();
  for (uint64_t i = 0; i < n; ++i) packed[i] = uint32_t(p[i * 3]) * 65536u + uint32_t(p[i * 3 + 1]) * 256u + p[i * 3 + 2];
  C2PassScale<CBilinearFilter, CDataCOLORREF> scale;
  scale.Scale(packed.data(), image.m_nWidth, image.m_nHeight, slot.pixels, unsigned(slot.width), unsigned(slot.height));
}

}  // namespace wyl
