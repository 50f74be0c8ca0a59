// BMP (Windows and OS/2 bitmaps): 1, 2, 4, 8, 16, 24 and 32 bits, RLE4, RLE8
// and bit fields; written at 1, 8 (optionally RLE8) and 24 bits.
#include <algorithm>
#include <cstring>
#include <vector>

#include "imglib/byte_reader.h"
#include "imglib/codecs.h"
#include "imglib/pixel_ops.h"

namespace wyl::img {

namespace {

struct BmpHeader {
  uint32_t off_bits = 0, hsize = 0;
  int64_t width = 0, height = 0;
  uint32_t bpp = 0, compression = 0, colors = 0, xppm = 0, yppm = 0;
  uint32_t masks[4] = {0, 0, 0, 0};
  bool top_down = false;
  uint64_t palette_at = 0;
  uint32_t palette_entry = 4;
};

bool ParseHeader(ByteReader& r, BmpHeader& h) {
  if (r.U8() != 'B' || r.U8() != 'M') return false;
  r.Skip(8);
  h.off_bits = r.U32LE();
  h.hsize = r.U32LE();
  if (!r.ok()) return false;
  if (h.hsize == 12) {
    h.width = r.U16LE();
    h.height = int16_t(r.U16LE());
    r.U16LE();
    h.bpp = r.U16LE();
    h.palette_entry = 3;
  } else if (h.hsize >= 40 && h.hsize <= 256) {
    h.width = int32_t(r.U32LE());
    h.height = int32_t(r.U32LE());
    r.U16LE();
    h.bpp = r.U16LE();
    h.compression = r.U32LE();
    r.U32LE();
    h.xppm = r.U32LE();
    h.yppm = r.U32LE();
    h.colors = r.U32LE();
    r.U32LE();
    if (h.hsize >= 52 || h.compression == 3 || h.compression == 6) {
      // Masks follow a 40-byte header for bit fields, or are part of a longer one.
      h.masks[0] = r.U32LE();
      h.masks[1] = r.U32LE();
      h.masks[2] = r.U32LE();
      if (h.hsize >= 56 || h.compression == 6) h.masks[3] = r.U32LE();
    }
  } else {
    return false;
  }
  if (!r.ok()) return false;
  if (h.height < 0) {
    h.top_down = true;
    h.height = -h.height;
  }
  h.palette_at = 14 + uint64_t(h.hsize);
  if (h.hsize == 40 && (h.compression == 3 || h.compression == 6)) h.palette_at += h.compression == 6 ? 16 : 12;
  return h.width > 0 && h.height > 0;
}

int Shift(uint32_t m) { int s = 0; if (!m) return 0; while (!(m & 1)) { m >>= 1; ++s; } return s; }
uint8_t Scale(uint32_t v, uint32_t m) {
  if (!m) return 0;
  uint32_t max = m >> Shift(m);
  return uint8_t(uint64_t(v) * 255 / max);
}

}  // namespace

bool GetBMPDims(Source& src, Dims& d) {
  ByteReader r(src.Bytes());
  BmpHeader h;
  if (!ParseHeader(r, h)) {
    SetLastError(kErrBadBMP);
    return false;
  }
  d.width = uint32_t(std::min<int64_t>(h.width, UINT32_MAX));
  d.height = uint32_t(std::min<int64_t>(h.height, UINT32_MAX));
  d.bits = h.bpp;
  d.color_type = -1;
  d.res = {};
  if (h.xppm && h.yppm) d.res = {double(h.xppm), double(h.yppm), 2};
  SetLastError(kErrNone);
  return true;
}

uint8_t* ReadBMP(Source& src, uint32_t& w, uint32_t& h, uint32_t bpp, Palette* pal, uint32_t) {
  ByteReader r(src.Bytes());
  BmpHeader hd;
  if (!ParseHeader(r, hd)) {
    SetLastError(kErrBadBMP);
    return nullptr;
  }
  if (!SizeAcceptable(uint64_t(hd.width), uint64_t(hd.height))) {
    SetLastError(kErrTooLarge);
    return nullptr;
  }
  const uint32_t iw = uint32_t(hd.width), ih = uint32_t(hd.height);
  const uint32_t b = hd.bpp;
  const bool indexed = b == 1 || b == 2 || b == 4 || b == 8;
  if (!indexed && b != 16 && b != 24 && b != 32) {
    SetLastError(kErrBadBMP);
    return nullptr;
  }
  const uint32_t comp = hd.compression;
  if (!(comp == 0 || (comp == 1 && b == 8) || (comp == 2 && b == 4) || ((comp == 3 || comp == 6) && (b == 16 || b == 32)))) {
    SetLastError(comp == 1 || comp == 2 ? kErrRLE : kErrBadBMP);
    return nullptr;
  }
  Palette p;
  if (indexed) {
    uint32_t n = hd.colors ? hd.colors : (1u << b);
    if (n > 256 || n > (1u << b)) n = 1u << b;
    if (!r.Seek(hd.palette_at)) {
      SetLastError(kErrBadBMP);
      return nullptr;
    }
    for (uint32_t i = 0; i < n; ++i) {
      const uint8_t* e = r.Take(hd.palette_entry);
      if (!e) {
        SetLastError(kErrBadBMP);
        return nullptr;
      }
      p.Set(i, e[2], e[1], e[0]);
    }
    p.count = n;
  }
  // Run-length files may skip rows with deltas; even so, refuse pictures far
  // larger than such a file could describe.
  if ((comp == 1 || comp == 2) && !PlausibleForFile(uint64_t(iw) * ih, r.size(), 4096)) {
    SetLastError(kErrTooLarge);
    return nullptr;
  }
  auto data = r.At(hd.off_bits, 0);
  if (!data || hd.off_bits < 14) {
    SetLastError(kErrBadBMP);
    return nullptr;
  }
  const uint64_t avail = r.size() - hd.off_bits;
  std::vector<uint8_t> idx;
  std::vector<uint8_t> rgba;
  try {
    if (indexed) idx.assign(size_t(iw) * ih, 0);
    else rgba.assign(size_t(iw) * ih * 4, 255);
  } catch (const std::bad_alloc&) {
    SetLastError(kErrOutOfMemory);
    return nullptr;
  }
  auto out_row = [&](uint32_t file_row) { return hd.top_down ? file_row : ih - 1 - file_row; };
  if (comp == 1 || comp == 2) {
    // Run-length coding: pairs of (count, value) with escapes 0 0 (end of
    // line), 0 1 (end of bitmap), 0 2 dx dy (delta) and 0 n (n literal pixels).
    ByteReader d({data, size_t(avail)});
    uint32_t x = 0, y = 0;
    auto put = [&](uint8_t v) {
      if (x < iw && y < ih) idx[size_t(out_row(y)) * iw + x] = v;
      ++x;
    };
    while (d.ok() && y < ih) {
      uint8_t n = d.U8(), v = d.U8();
      if (!d.ok()) break;
      if (n) {
        for (uint32_t i = 0; i < n; ++i) put(comp == 1 ? v : (i & 1 ? v & 15 : v >> 4));
      } else if (v == 0) {
        x = 0;
        ++y;
      } else if (v == 1) {
        break;
      } else if (v == 2) {
        x += d.U8();
        y += d.U8();
      } else {
        uint32_t bytes = comp == 1 ? v : (v + 1u) / 2;
        const uint8_t* lit = d.Take(bytes);
        if (!lit) break;
        for (uint32_t i = 0; i < v; ++i) put(comp == 1 ? lit[i] : (i & 1 ? lit[i / 2] & 15 : lit[i / 2] >> 4));
        if (bytes & 1) d.Skip(1);
      }
      if (x > iw + 255) break;  // runs far beyond a row mean a broken file
    }
  } else {
    const uint64_t stride = ((uint64_t(iw) * b + 31) / 32) * 4;
    // A file cut short inside the pixel rows is refused.
    if (stride * ih > avail) {
      SetLastError(kErrBadBMP);
      return nullptr;
    }
    uint32_t m[4] = {hd.masks[0], hd.masks[1], hd.masks[2], hd.masks[3]};
    if (comp == 0 && b == 16) { m[0] = 0x7C00; m[1] = 0x03E0; m[2] = 0x001F; m[3] = 0; }
    if (comp == 0 && b == 32) { m[0] = 0xFF0000; m[1] = 0xFF00; m[2] = 0xFF; m[3] = 0; }
    bool any_alpha = false;
    for (uint32_t fy = 0; fy < ih; ++fy) {
      const uint8_t* s = data + stride * fy;
      const uint32_t oy = out_row(fy);
      if (indexed) {
        uint8_t* o = idx.data() + size_t(oy) * iw;
        for (uint32_t x = 0; x < iw; ++x) {
          uint32_t bit = x * b;
          uint8_t v = uint8_t((s[bit >> 3] >> (8 - b - (bit & 7))) & ((1u << b) - 1));
          o[x] = v < p.count ? v : uint8_t(p.count ? p.count - 1 : 0);
        }
      } else if (b == 24) {
        uint8_t* o = rgba.data() + size_t(oy) * iw * 4;
        for (uint32_t x = 0; x < iw; ++x) {
          o[x * 4] = s[x * 3 + 2];
          o[x * 4 + 1] = s[x * 3 + 1];
          o[x * 4 + 2] = s[x * 3];
        }
      } else {
        uint8_t* o = rgba.data() + size_t(oy) * iw * 4;
        for (uint32_t x = 0; x < iw; ++x) {
          uint32_t v = b == 16 ? uint32_t(s[x * 2] | (s[x * 2 + 1] << 8))
                               : uint32_t(s[x * 4] | (s[x * 4 + 1] << 8) | (s[x * 4 + 2] << 16) | (uint32_t(s[x * 4 + 3]) << 24));
          for (int c = 0; c < 3; ++c) o[x * 4 + c] = Scale((v & m[c]) >> Shift(m[c]), m[c]);
          if (m[3]) {
            o[x * 4 + 3] = Scale((v & m[3]) >> Shift(m[3]), m[3]);
            any_alpha |= o[x * 4 + 3] != 0;
          }
        }
      }
    }
    // An alpha mask that is zero everywhere means the file has no alpha.
    if (m[3] && !any_alpha)
      for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  }
  uint8_t* out = indexed ? ConvertIndexedDepth(idx.data(), iw, ih, p, bpp) : ConvertRGBADepth(rgba.data(), iw, ih, bpp, &p);
  if (!out) return nullptr;
  if (pal) *pal = p;
  w = iw;
  h = ih;
  SetLastError(kErrNone);
  return out;
}

bool WriteBMP(Dest& dst, const uint8_t* px, uint32_t w, uint32_t h, uint32_t bpp, uint32_t row_bytes,
              uint32_t colors, const Palette* pal, const Resolution& res, uint32_t flags) {
  if (!px || w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF || (bpp != 1 && bpp != 8 && bpp != 24) ||
      uint64_t(row_bytes) * 8 < uint64_t(w) * bpp || (bpp <= 8 && !pal)) {
    SetLastError(kErrBadParam);
    return false;
  }
  const uint32_t ncol = bpp == 24 ? 0 : std::clamp<uint32_t>(colors, 1, 1u << bpp);
  const bool rle = bpp == 8 && (flags & 1);
  const uint64_t stride = ((uint64_t(w) * bpp + 31) / 32) * 4;
  ByteWriter bw;
  std::vector<uint8_t> pixels;
  if (rle) {
    for (uint32_t fy = 0; fy < h; ++fy) {
      const uint8_t* s = px + size_t(h - 1 - fy) * row_bytes;
      uint32_t x = 0;
      while (x < w) {
        uint32_t n = 1;
        while (x + n < w && n < 255 && s[x + n] == s[x]) ++n;
        if (n >= 2 || w - x < 3) {
          if (n < 2) n = 1;
          pixels.push_back(uint8_t(n));
          pixels.push_back(s[x]);
          x += n;
          continue;
        }
        uint32_t m = 0;
        while (x + m < w && m < 255 && !(x + m + 1 < w && s[x + m] == s[x + m + 1])) ++m;
        if (m < 3) {
          for (uint32_t i = 0; i < m; ++i) { pixels.push_back(1); pixels.push_back(s[x + i]); }
        } else {
          pixels.push_back(0);
          pixels.push_back(uint8_t(m));
          pixels.insert(pixels.end(), s + x, s + x + m);
          if (m & 1) pixels.push_back(0);
        }
        x += m;
      }
      pixels.push_back(0);
      pixels.push_back(fy + 1 == h ? 1 : 0);
    }
  } else {
    if (stride * h > (uint64_t(1) << 32) - 2048) {
      SetLastError(kErrBadParam);
      return false;
    }
    pixels.assign(size_t(stride * h), 0);
    for (uint32_t fy = 0; fy < h; ++fy) {
      const uint8_t* s = px + size_t(h - 1 - fy) * row_bytes;
      uint8_t* o = pixels.data() + stride * fy;
      if (bpp == 24) {
        for (uint32_t x = 0; x < w; ++x) {
          o[x * 3] = s[x * 3 + 2];
          o[x * 3 + 1] = s[x * 3 + 1];
          o[x * 3 + 2] = s[x * 3];
        }
      } else {
        std::memcpy(o, s, bpp == 1 ? (w + 7) / 8 : w);
      }
    }
  }
  const uint32_t off = 14 + 40 + ncol * 4;
  bw.U8('B');
  bw.U8('M');
  bw.U32LE(uint32_t(off + pixels.size()));
  bw.U32LE(0);
  bw.U32LE(off);
  bw.U32LE(40);
  bw.U32LE(w);
  bw.U32LE(h);
  bw.U16LE(1);
  bw.U16LE(bpp);
  bw.U32LE(rle ? 1 : 0);
  bw.U32LE(uint32_t(pixels.size()));
  bw.U32LE(uint32_t(std::clamp(res.x, 0.0, 4e9)));
  bw.U32LE(uint32_t(std::clamp(res.y, 0.0, 4e9)));
  bw.U32LE(ncol);
  bw.U32LE(0);
  for (uint32_t i = 0; i < ncol; ++i) bw.Bytes(pal->entry[i], 4);
  if (!dst.Write(bw.out.data(), bw.out.size()) || !dst.Write(pixels.data(), pixels.size())) return false;
  SetLastError(kErrNone);
  return true;
}

}  // namespace wyl::img
