// PCX (ZSoft): 1-bit, 16-colour planar, 4- and 8-bit palette and 24-bit
// files, run-length coded; written at 8 bits with a 256-colour palette and at
// 24 bits as three planes.
#include <algorithm>
#include <cstring>
#include <vector>

#include "imglib/byte_reader.h"
#include "imglib/codecs.h"
#include "imglib/pixel_ops.h"

namespace wyl::img {

namespace {

struct PcxHeader {
  uint32_t bits = 0, planes = 0, bpl = 0, w = 0, h = 0, hdpi = 0, vdpi = 0;
  const uint8_t* ega = nullptr;
};

bool Parse(ByteReader& r, PcxHeader& h) {
  if (r.size() < 128 || r.U8() != 0x0A) return false;
  uint8_t version = r.U8();
  uint8_t enc = r.U8();
  h.bits = r.U8();
  uint32_t x0 = r.U16LE(), y0 = r.U16LE(), x1 = r.U16LE(), y1 = r.U16LE();
  h.hdpi = r.U16LE();
  h.vdpi = r.U16LE();
  h.ega = r.Take(48);
  r.U8();
  h.planes = r.U8();
  h.bpl = r.U16LE();
  if (!r.ok() || version > 5 || enc > 1 || x1 < x0 || y1 < y0) return false;
  h.w = x1 - x0 + 1;
  h.h = y1 - y0 + 1;
  if (!(h.bits == 1 || h.bits == 2 || h.bits == 4 || h.bits == 8) || h.planes < 1 || h.planes > 4) return false;
  return uint64_t(h.bpl) * 8 >= uint64_t(h.w) * h.bits && h.bpl > 0;
}

}  // namespace

bool GetPCXDims(Source& src, Dims& d) {
  ByteReader r(src.Bytes());
  PcxHeader h;
  if (!Parse(r, h)) {
    SetLastError(kErrBadPCX);
    return false;
  }
  d.width = h.w;
  d.height = h.h;
  d.bits = h.bits * h.planes;
  d.color_type = -1;
  d.res = {double(h.hdpi), double(h.vdpi), 2};
  SetLastError(kErrNone);
  return true;
}

uint8_t* ReadPCX(Source& src, uint32_t& w, uint32_t& h, uint32_t bpp, Palette* pal, uint32_t) {
  auto bytes = src.Bytes();
  ByteReader r(bytes);
  PcxHeader hd;
  if (!Parse(r, hd)) {
    SetLastError(kErrBadPCX);
    return nullptr;
  }
  if (!SizeAcceptable(hd.w, hd.h)) {
    SetLastError(kErrTooLarge);
    return nullptr;
  }
  const uint32_t depth = hd.bits * hd.planes;
  const bool rgb = hd.bits == 8 && hd.planes >= 3;
  if (!rgb && depth > 8) {
    SetLastError(kErrBadPCX);
    return nullptr;
  }
  const uint64_t line = uint64_t(hd.bpl) * hd.planes;
  // Each decoded byte needs at least one coded byte in two: refuse sizes the
  // file cannot hold before allocating.
  if (line * hd.h > (bytes.size() - 128) * 63) {
    SetLastError(kErrBadPCX);
    return nullptr;
  }
  std::vector<uint8_t> scan(static_cast<size_t>(line));
  std::vector<uint8_t> idx, rgba;
  try {
    if (rgb) rgba.assign(size_t(hd.w) * hd.h * 4, 255);
    else idx.assign(size_t(hd.w) * hd.h, 0);
  } catch (const std::bad_alloc&) {
    SetLastError(kErrOutOfMemory);
    return nullptr;
  }
  r.Seek(128);
  for (uint32_t y = 0; y < hd.h; ++y) {
    uint64_t n = 0;
    while (n < line) {
      uint8_t c = r.U8();
      uint32_t count = 1;
      if ((c & 0xC0) == 0xC0) {
        count = c & 0x3F;
        c = r.U8();
      }
      if (!r.ok()) {
        SetLastError(kErrBadPCX);
        return nullptr;
      }
      for (uint32_t i = 0; i < count && n < line; ++i) scan[size_t(n++)] = c;
    }
    if (rgb) {
      uint8_t* o = rgba.data() + size_t(y) * hd.w * 4;
      for (uint32_t p = 0; p < std::min<uint32_t>(hd.planes, 4); ++p)
        for (uint32_t x = 0; x < hd.w; ++x) o[x * 4 + p] = scan[size_t(p) * hd.bpl + x];
    } else {
      uint8_t* o = idx.data() + size_t(y) * hd.w;
      for (uint32_t x = 0; x < hd.w; ++x) {
        uint32_t v = 0;
        for (uint32_t p = 0; p < hd.planes; ++p) {
          uint32_t bit = x * hd.bits;
          uint32_t s = (scan[size_t(p) * hd.bpl + (bit >> 3)] >> (8 - hd.bits - (bit & 7))) & ((1u << hd.bits) - 1);
          v |= s << (p * hd.bits);
        }
        o[x] = uint8_t(v);
      }
    }
  }
  Palette p;
  if (!rgb) {
    if (depth == 8 && bytes.size() >= 769 && bytes[bytes.size() - 769] == 0x0C) {
      const uint8_t* e = bytes.data() + bytes.size() - 768;
      for (int i = 0; i < 256; ++i) p.Set(uint32_t(i), e[i * 3], e[i * 3 + 1], e[i * 3 + 2]);
      p.count = 256;
    } else if (depth == 1) {
      p.count = 2;
      p.Set(1, 255, 255, 255);
    } else if (depth <= 4) {
      p.count = 1u << depth;
      for (uint32_t i = 0; i < p.count; ++i) p.Set(i, hd.ega[i * 3], hd.ega[i * 3 + 1], hd.ega[i * 3 + 2]);
    } else {
      p.SetGreyRamp(256);
    }
  }
  uint8_t* out = rgb ? ConvertRGBADepth(rgba.data(), hd.w, hd.h, bpp, &p) : ConvertIndexedDepth(idx.data(), hd.w, hd.h, p, bpp);
  if (!out) return nullptr;
  if (pal) *pal = p;
  w = hd.w;
  h = hd.h;
  SetLastError(kErrNone);
  return out;
}

namespace {
void EncodeRow(ByteWriter& bw, const uint8_t* s, uint32_t n) {
  uint32_t x = 0;
  while (x < n) {
    uint32_t k = 1;
    while (x + k < n && k < 63 && s[x + k] == s[x]) ++k;
    if (k > 1 || (s[x] & 0xC0) == 0xC0) bw.U8(0xC0 | k);
    bw.U8(s[x]);
    x += k;
  }
}
}  // namespace

bool WritePCX(Dest& dst, const uint8_t* px, uint32_t w, uint32_t h, uint32_t bpp, uint32_t row_bytes,
              const Palette* pal, const Resolution& res, uint32_t) {
  if (!px || w == 0 || h == 0 || w > 65535 || h > 65535 || (bpp != 8 && bpp != 24) ||
      uint64_t(row_bytes) < uint64_t(w) * (bpp / 8) || (bpp == 8 && !pal)) {
    SetLastError(kErrBadParam);
    return false;
  }
  const uint32_t planes = bpp == 24 ? 3 : 1;
  const uint32_t bpl = (w + 1) & ~1u;
  ByteWriter bw;
  bw.U8(0x0A);
  bw.U8(5);
  bw.U8(1);
  bw.U8(8);
  bw.U16LE(0);
  bw.U16LE(0);
  bw.U16LE(w - 1);
  bw.U16LE(h - 1);
  bw.U16LE(uint32_t(std::clamp(res.x, 0.0, 65535.0)));
  bw.U16LE(uint32_t(std::clamp(res.y, 0.0, 65535.0)));
  bw.Zeros(48);
  bw.U8(0);
  bw.U8(planes);
  bw.U16LE(bpl);
  bw.U16LE(1);
  bw.Zeros(58);
  std::vector<uint8_t> plane(bpl, 0);
  for (uint32_t y = 0; y < h; ++y) {
    const uint8_t* s = px + size_t(y) * row_bytes;
    for (uint32_t p = 0; p < planes; ++p) {
      for (uint32_t x = 0; x < w; ++x) plane[x] = bpp == 24 ? s[x * 3 + p] : s[x];
      EncodeRow(bw, plane.data(), bpl);
    }
  }
  if (bpp == 8) {
    bw.U8(0x0C);
    for (int i = 0; i < 256; ++i) {
      bw.U8(pal->entry[i][2]);
      bw.U8(pal->entry[i][1]);
      bw.U8(pal->entry[i][0]);
    }
  }
  if (!dst.Write(bw.out.data(), bw.out.size())) return false;
  SetLastError(kErrNone);
  return true;
}

}  // namespace wyl::img
