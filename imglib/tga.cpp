// TGA (Truevision Targa): colour-mapped, true-colour (15, 16, 24, 32 bits) and
// grey images, raw or run-length coded, either origin; written raw at 8
// (colour-mapped), 24 and 32 bits.
#include <algorithm>
#include <cstring>
#include <vector>

#include "imglib/byte_reader.h"
#include "imglib/codecs.h"
#include "imglib/pixel_ops.h"

namespace wyl::img {

namespace {

struct TgaHeader {
  uint32_t id_len = 0, cmap_type = 0, type = 0, cmap_first = 0, cmap_len = 0, cmap_bits = 0;
  uint32_t w = 0, h = 0, depth = 0, desc = 0;
};

bool Parse(ByteReader& r, TgaHeader& h) {
  h.id_len = r.U8();
  h.cmap_type = r.U8();
  h.type = r.U8();
  h.cmap_first = r.U16LE();
  h.cmap_len = r.U16LE();
  h.cmap_bits = r.U8();
  r.U16LE();
  r.U16LE();
  h.w = r.U16LE();
  h.h = r.U16LE();
  h.depth = r.U8();
  h.desc = r.U8();
  if (!r.ok() || h.cmap_type > 1) return false;
  const uint32_t base = h.type & 7;
  if (!(base == 1 || base == 2 || base == 3) || (h.type & ~8u) != base) return false;
  if (base == 1 && (h.cmap_type != 1 || h.depth != 8)) return false;
  if (base == 2 && !(h.depth == 15 || h.depth == 16 || h.depth == 24 || h.depth == 32)) return false;
  if (base == 3 && h.depth != 8) return false;
  if (h.cmap_type == 1 && !(h.cmap_bits == 15 || h.cmap_bits == 16 || h.cmap_bits == 24 || h.cmap_bits == 32)) return false;
  return h.w > 0 && h.h > 0;
}

void Pixel(const uint8_t* s, uint32_t bits, uint8_t* o) {
  if (bits == 15 || bits == 16) {
    uint32_t v = s[0] | (s[1] << 8);
    o[0] = uint8_t(((v >> 10) & 31) * 255 / 31);
    o[1] = uint8_t(((v >> 5) & 31) * 255 / 31);
    o[2] = uint8_t((v & 31) * 255 / 31);
    o[3] = 255;
  } else {
    o[0] = s[2];
    o[1] = s[1];
    o[2] = s[0];
    o[3] = bits == 32 ? s[3] : 255;
  }
}

}  // namespace

bool GetTGADims(Source& src, Dims& d) {
  ByteReader r(src.Bytes());
  TgaHeader h;
  if (!Parse(r, h)) {
    SetLastError(kErrBadTGA);
    return false;
  }
  d.width = h.w;
  d.height = h.h;
  d.bits = h.depth;
  d.color_type = -1;
  d.res = {};
  SetLastError(kErrNone);
  return true;
}

uint8_t* ReadTGA(Source& src, uint32_t& w, uint32_t& h, uint32_t bpp, Palette* pal, uint32_t) {
  auto bytes = src.Bytes();
  ByteReader r(bytes);
  TgaHeader hd;
  if (!Parse(r, hd)) {
    SetLastError(kErrBadTGA);
    return nullptr;
  }
  r.Skip(hd.id_len);
  Palette p;
  std::vector<uint8_t> cmap;  // RGBA per entry
  const uint32_t base = hd.type & 7;
  if (hd.cmap_type == 1) {
    const uint32_t eb = (hd.cmap_bits + 7) / 8;
    const uint8_t* e = r.Take(uint64_t(hd.cmap_len) * eb);
    if (!e) {
      SetLastError(kErrBadTGA);
      return nullptr;
    }
    cmap.assign(size_t(hd.cmap_len) * 4, 0);
    for (uint32_t i = 0; i < hd.cmap_len; ++i) Pixel(e + size_t(i) * eb, hd.cmap_bits, cmap.data() + size_t(i) * 4);
  }
  if (!r.ok()) {
    SetLastError(kErrBadTGA);
    return nullptr;
  }
  const uint32_t pb = (hd.depth + 7) / 8;
  const uint64_t n = uint64_t(hd.w) * hd.h;
  // Raw files must hold every pixel; coded ones at least one byte per 128.
  if ((!(hd.type & 8) && n * pb > r.left()) || ((hd.type & 8) && n > r.left() * 128)) {
    SetLastError(kErrBadTGA);
    return nullptr;
  }
  std::vector<uint8_t> raw;
  try {
    raw.resize(size_t(n * pb));
  } catch (const std::bad_alloc&) {
    SetLastError(kErrOutOfMemory);
    return nullptr;
  }
  if (hd.type & 8) {
    uint64_t i = 0;
    while (i < n) {
      uint8_t c = r.U8();
      uint32_t k = (c & 127) + 1;
      if (c & 128) {
        const uint8_t* v = r.Take(pb);
        if (!v) break;
        for (uint32_t j = 0; j < k && i < n; ++j, ++i) std::memcpy(raw.data() + i * pb, v, pb);
      } else {
        const uint8_t* v = r.Take(uint64_t(k) * pb);
        if (!v) break;
        uint64_t m = std::min<uint64_t>(k, n - i);
        std::memcpy(raw.data() + i * pb, v, size_t(m * pb));
        i += m;
      }
    }
    if (i < n) {
      SetLastError(kErrBadTGA);
      return nullptr;
    }
  } else {
    std::memcpy(raw.data(), r.Take(n * pb), size_t(n * pb));
  }
  const bool top = hd.desc & 0x20, right = hd.desc & 0x10;
  std::vector<uint8_t> idx, rgba;
  const bool indexed = base == 1 || base == 3;
  try {
    if (indexed) idx.resize(size_t(n));
    else rgba.resize(size_t(n) * 4);
  } catch (const std::bad_alloc&) {
    SetLastError(kErrOutOfMemory);
    return nullptr;
  }
  bool any_alpha = false;
  for (uint32_t y = 0; y < hd.h; ++y) {
    const uint32_t oy = top ? y : hd.h - 1 - y;
    for (uint32_t x = 0; x < hd.w; ++x) {
      const uint32_t ox = right ? hd.w - 1 - x : x;
      const uint8_t* s = raw.data() + (size_t(y) * hd.w + x) * pb;
      if (indexed) {
        idx[size_t(oy) * hd.w + ox] = s[0];
      } else {
        uint8_t* o = rgba.data() + (size_t(oy) * hd.w + ox) * 4;
        Pixel(s, hd.depth, o);
        any_alpha |= o[3] != 0;
      }
    }
  }
  // A 32-bit file whose alpha is zero everywhere carries no transparency.
  if (!indexed && hd.depth == 32 && !any_alpha)
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  if (base == 1) {
    // Indices count from the map's first entry; the map has at most 256 entries used.
    p.count = 256;
    for (uint32_t i = 0; i < 256; ++i) {
      int64_t k = int64_t(i) - int64_t(hd.cmap_first);
      if (k >= 0 && k < int64_t(hd.cmap_len)) p.Set(i, cmap[size_t(k) * 4], cmap[size_t(k) * 4 + 1], cmap[size_t(k) * 4 + 2]);
    }
    p.count = std::min<uint32_t>(256, hd.cmap_first + hd.cmap_len);
    if (p.count == 0) p.count = 1;
    for (auto& v : idx)
      if (v >= p.count) v = uint8_t(p.count - 1);
  } else if (base == 3) {
    p.SetGreyRamp(256);
  }
  uint8_t* out = indexed ? ConvertIndexedDepth(idx.data(), hd.w, hd.h, p, bpp) : ConvertRGBADepth(rgba.data(), hd.w, hd.h, bpp, &p);
  if (!out) return nullptr;
  if (pal) *pal = p;
  w = hd.w;
  h = hd.h;
  SetLastError(kErrNone);
  return out;
}

bool WriteTGA(Dest& dst, const uint8_t* px, uint32_t w, uint32_t h, uint32_t bpp, uint32_t row_bytes,
              const Palette* pal, const Resolution*, uint32_t) {
  if (!px || w == 0 || h == 0 || w > 65535 || h > 65535 || (bpp != 8 && bpp != 24 && bpp != 32) ||
      uint64_t(row_bytes) < uint64_t(w) * (bpp / 8) || (bpp == 8 && !pal)) {
    SetLastError(kErrBadParam);
    return false;
  }
  ByteWriter bw;
  bw.U8(0);
  bw.U8(bpp == 8 ? 1 : 0);
  bw.U8(bpp == 8 ? 1 : 2);
  bw.U16LE(0);
  bw.U16LE(bpp == 8 ? 256 : 0);
  bw.U8(bpp == 8 ? 24 : 0);
  bw.U16LE(0);
  bw.U16LE(0);
  bw.U16LE(w);
  bw.U16LE(h);
  bw.U8(bpp);
  bw.U8(0x20 | (bpp == 32 ? 8 : 0));  // top-left origin
  if (bpp == 8)
    for (int i = 0; i < 256; ++i) bw.Bytes(pal->entry[i], 3);
  const uint32_t pb = bpp / 8;
  bw.out.reserve(bw.out.size() + size_t(w) * h * pb);
  for (uint32_t y = 0; y < h; ++y) {
    const uint8_t* s = px + size_t(y) * row_bytes;
    for (uint32_t x = 0; x < w; ++x) {
      if (pb == 1) {
        bw.U8(s[x]);
      } else {
        bw.U8(s[x * pb + 2]);
        bw.U8(s[x * pb + 1]);
        bw.U8(s[x * pb]);
        if (pb == 4) bw.U8(s[x * 4 + 3]);
      }
    }
  }
  if (!dst.Write(bw.out.data(), bw.out.size())) return false;
  SetLastError(kErrNone);
  return true;
}

}  // namespace wyl::img
