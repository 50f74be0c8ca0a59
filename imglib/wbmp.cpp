// WBMP (wireless bitmap, type 0): one bit per pixel, 1 white, rows padded
// to whole bytes, sizes as multi-byte integers.
#include <cstring>

#include "imglib/byte_reader.h"
#include "imglib/codecs.h"

namespace wyl::img {

namespace {

bool MultiByte(ByteReader& r, uint32_t& v) {
  v = 0;
  for (int i = 0; i < 5; ++i) {
    uint8_t b = r.U8();
    if (!r.ok()) return false;
    v = (v << 7) | (b & 0x7F);
    if (!(b & 0x80)) return true;
  }
  return false;
}

bool Parse(ByteReader& r, uint32_t& w, uint32_t& h) {
  uint32_t type;
  if (!MultiByte(r, type) || type != 0) return false;
  uint8_t fixed = r.U8();
  if (!r.ok() || (fixed & 0x9F) != 0) return false;
  return MultiByte(r, w) && MultiByte(r, h) && w > 0 && h > 0;
}

void PutMultiByte(ByteWriter& bw, uint32_t v) {
  uint8_t tmp[5];
  int n = 0;
  do {
    tmp[n++] = uint8_t(v & 0x7F);
    v >>= 7;
  } while (v);
  while (n--) bw.U8(tmp[n] | (n ? 0x80 : 0));
}

}  // namespace

// True when the bytes are exactly a WBMP file: there is no magic number, so
// the header must parse and the size must match the pixel rows.
bool LooksLikeWBMP(std::span<const uint8_t> b) {
  ByteReader r(b);
  uint32_t w, h;
  if (!Parse(r, w, h)) return false;
  return uint64_t((w + 7) / 8) * h == r.left();
}

bool GetWBMPDims(Source& src, Dims& d) {
  ByteReader r(src.Bytes());
  uint32_t w, h;
  if (!Parse(r, w, h)) {
    SetLastError(kErrBadWBMP);
    return false;
  }
  d = Dims{};
  d.width = w;
  d.height = h;
  d.bits = 1;
  SetLastError(kErrNone);
  return true;
}

uint8_t* ReadWBMP(Source& src, uint32_t& w, uint32_t& h, Palette* pal, uint32_t) {
  ByteReader r(src.Bytes());
  uint32_t iw, ih;
  if (!Parse(r, iw, ih)) {
    SetLastError(kErrBadWBMP);
    return nullptr;
  }
  if (!SizeAcceptable(iw, ih)) {
    SetLastError(kErrTooLarge);
    return nullptr;
  }
  const uint32_t rb = (iw + 7) / 8;
  const uint8_t* bits = r.Take(uint64_t(rb) * ih);
  if (!bits) {
    SetLastError(kErrBadWBMP);
    return nullptr;
  }
  uint8_t* out = AllocBlock(uint64_t(iw) * ih);
  if (!out) return nullptr;
  for (uint32_t y = 0; y < ih; ++y)
    for (uint32_t x = 0; x < iw; ++x) out[size_t(y) * iw + x] = (bits[size_t(y) * rb + (x >> 3)] >> (7 - (x & 7))) & 1;
  if (pal) {
    *pal = Palette{};
    pal->count = 2;
    pal->Set(1, 255, 255, 255);
  }
  w = iw;
  h = ih;
  SetLastError(kErrNone);
  return out;
}

bool WriteWBMP(Dest& dst, const uint8_t* px, uint32_t w, uint32_t h, uint32_t row_bytes, uint32_t) {
  if (!px || w == 0 || h == 0 || row_bytes < w) {
    SetLastError(kErrBadParam);
    return false;
  }
  ByteWriter bw;
  bw.U8(0);
  bw.U8(0);
  PutMultiByte(bw, w);
  PutMultiByte(bw, h);
  const uint32_t rb = (w + 7) / 8;
  for (uint32_t y = 0; y < h; ++y) {
    size_t at = bw.out.size();
    bw.Zeros(rb);
    const uint8_t* s = px + size_t(y) * row_bytes;
    for (uint32_t x = 0; x < w; ++x)
      if (s[x]) bw.out[at + (x >> 3)] |= uint8_t(0x80 >> (x & 7));
  }
  if (!dst.Write(bw.out.data(), bw.out.size())) return false;
  SetLastError(kErrNone);
  return true;
}

}  // namespace wyl::img
