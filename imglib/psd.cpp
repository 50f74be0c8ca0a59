// PSD (Photoshop) read as its flattened picture: bitmap, grey, indexed, RGB,
// CMYK, multichannel and duotone modes at 1, 8 and 16 bits, raw or PackBits;
// written as a flattened RGB or indexed file.
#include <algorithm>
#include <cstring>
#include <vector>

#include "imglib/byte_reader.h"
#include "imglib/codecs.h"
#include "imglib/pixel_ops.h"

namespace wyl::img {

namespace {

struct PsdHeader {
  uint32_t channels = 0, h = 0, w = 0, depth = 0, mode = 0;
};

bool Parse(ByteReader& r, PsdHeader& h) {
  const uint8_t* sig = r.Take(4);
  if (!sig || std::memcmp(sig, "8BPS", 4) != 0) return false;
  if (r.U16BE() != 1) return false;
  r.Skip(6);
  h.channels = r.U16BE();
  h.h = r.U32BE();
  h.w = r.U32BE();
  h.depth = r.U16BE();
  h.mode = r.U16BE();
  if (!r.ok() || h.channels < 1 || h.channels > 56 || h.w == 0 || h.h == 0) return false;
  if (h.depth != 1 && h.depth != 8 && h.depth != 16) return false;
  return h.mode <= 4 || h.mode == 7 || h.mode == 8 || h.mode == 9;
}

uint32_t ColourChannels(uint32_t mode) {
  switch (mode) {
    case 3: case 9: return 3;
    case 4: return 4;
    default: return 1;
  }
}

}  // namespace

bool GetPSDDims(Source& src, Dims& d) {
  ByteReader r(src.Bytes());
  PsdHeader h;
  if (!Parse(r, h)) {
    SetLastError(kErrBadPSD);
    return false;
  }
  d = Dims{};
  d.width = h.w;
  d.height = h.h;
  d.bits = h.depth * std::min(h.channels, ColourChannels(h.mode));
  SetLastError(kErrNone);
  return true;
}

uint8_t* ReadPSD(Source& src, uint32_t& w, uint32_t& h, uint32_t bpp, Palette* pal, uint32_t) {
  ByteReader r(src.Bytes());
  PsdHeader hd;
  if (!Parse(r, hd)) {
    SetLastError(kErrBadPSD);
    return nullptr;
  }
  if (!SizeAcceptable(hd.w, hd.h) || (hd.mode == 0 && hd.depth != 1) || (hd.mode == 9)) {
    SetLastError(hd.mode == 9 ? kErrBadPSD : kErrTooLarge);
    return nullptr;
  }
  Palette p;
  const uint32_t cm_len = r.U32BE();
  const uint8_t* cm = r.Take(cm_len);
  if (!cm) {
    SetLastError(kErrBadPSD);
    return nullptr;
  }
  if (hd.mode == 2) {
    if (cm_len < 768) {
      SetLastError(kErrBadPSD);
      return nullptr;
    }
    for (int i = 0; i < 256; ++i) p.Set(uint32_t(i), cm[i], cm[256 + i], cm[512 + i]);
    p.count = 256;
  }
  const uint32_t res_len = r.U32BE();
  r.Skip(res_len);
  const uint32_t lm_len = r.U32BE();
  r.Skip(lm_len);
  const uint32_t comp = r.U16BE();
  if (!r.ok() || comp > 1) {
    SetLastError(kErrBadPSD);
    return nullptr;
  }
  const uint32_t need = std::min(hd.channels, hd.mode == 3 ? 4u : hd.mode == 4 ? 5u : ColourChannels(hd.mode) + 1);
  const uint64_t row = hd.depth == 1 ? (uint64_t(hd.w) + 7) / 8 : uint64_t(hd.w) * (hd.depth / 8);
  const uint64_t nrows = uint64_t(hd.channels) * hd.h;
  std::vector<uint16_t> counts;
  if (comp == 1) {
    if (nrows * 2 > r.left()) {
      SetLastError(kErrBadPSD);
      return nullptr;
    }
    counts.resize(size_t(nrows));
    // A PackBits row of n bytes takes at least 2 bytes per 128: rows that
    // claim less are damaged, and this bounds the picture by the file.
    const uint64_t min_count = 2 * ((row + 127) / 128);
    uint64_t total = 0;
    for (auto& c : counts) {
      c = r.U16BE();
      total += c;
      if (c < min_count) {
        SetLastError(kErrBadPSD);
        return nullptr;
      }
    }
    if (total > r.left()) {
      SetLastError(kErrBadPSD);
      return nullptr;
    }
  } else if (nrows * row > r.left()) {
    SetLastError(kErrBadPSD);
    return nullptr;
  }
  // Planes of 8-bit samples for the channels used.
  std::vector<std::vector<uint8_t>> planes(need);
  std::vector<uint8_t> line(static_cast<size_t>(row));
  try {
    for (auto& pl : planes) pl.resize(size_t(hd.w) * hd.h);
  } catch (const std::bad_alloc&) {
    SetLastError(kErrOutOfMemory);
    return nullptr;
  }
  for (uint32_t c = 0; c < need; ++c) {
    for (uint32_t y = 0; y < hd.h; ++y) {
      if (comp == 0) {
        std::memcpy(line.data(), r.Take(row), size_t(row));
      } else {
        const uint32_t n = counts[size_t(c) * hd.h + y];
        ByteReader pr({r.Take(n), r.ok() ? n : 0u});
        if (!r.ok()) {
          SetLastError(kErrBadPSD);
          return nullptr;
        }
        uint64_t k = 0;
        while (k < row && pr.left()) {
          int8_t l = int8_t(pr.U8());
          if (l >= 0) {
            uint64_t m = std::min<uint64_t>(uint64_t(l) + 1, row - k);
            const uint8_t* s = pr.Take(m);
            if (!s) break;
            std::memcpy(line.data() + k, s, size_t(m));
            k += m;
          } else if (l != -128) {
            uint8_t v = pr.U8();
            uint64_t m = std::min<uint64_t>(uint64_t(1 - l), row - k);
            std::memset(line.data() + k, v, size_t(m));
            k += m;
          }
        }
        if (k < row) std::memset(line.data() + k, 0, size_t(row - k));
      }
      uint8_t* o = planes[c].data() + size_t(y) * hd.w;
      for (uint32_t x = 0; x < hd.w; ++x)
        o[x] = hd.depth == 1 ? ((line[x >> 3] >> (7 - (x & 7))) & 1 ? 0 : 255) : hd.depth == 16 ? line[x * 2] : line[x];
    }
  }
  // Skip the planes not used (nothing to do: rows were read in order).
  uint8_t* out = nullptr;
  if (hd.mode == 2) {
    out = ConvertIndexedDepth(planes[0].data(), hd.w, hd.h, p, bpp);
  } else if (hd.mode == 0 || ((hd.mode == 1 || hd.mode == 8 || hd.mode == 7) && bpp <= 8)) {
    if (hd.mode == 0) {
      p = Palette{};
      p.count = 2;
      p.Set(1, 255, 255, 255);
      for (auto& v : planes[0]) v = v ? 1 : 0;
    } else {
      p.SetGreyRamp(256);
    }
    out = ConvertIndexedDepth(planes[0].data(), hd.w, hd.h, p, bpp);
  } else {
    std::vector<uint8_t> rgba;
    try {
      rgba.resize(size_t(hd.w) * hd.h * 4);
    } catch (const std::bad_alloc&) {
      SetLastError(kErrOutOfMemory);
      return nullptr;
    }
    const size_t n = size_t(hd.w) * hd.h;
    for (size_t i = 0; i < n; ++i) {
      uint8_t* o = rgba.data() + i * 4;
      if (hd.mode == 3 && need >= 3) {
        o[0] = planes[0][i];
        o[1] = planes[1][i];
        o[2] = planes[2][i];
        o[3] = need >= 4 ? planes[3][i] : 255;
      } else if (hd.mode == 4 && need >= 4) {
        // Photoshop stores CMYK inverted: 255 is no ink.
        const uint32_t k = planes[3][i];
        o[0] = uint8_t(planes[0][i] * k / 255);
        o[1] = uint8_t(planes[1][i] * k / 255);
        o[2] = uint8_t(planes[2][i] * k / 255);
        o[3] = need >= 5 ? planes[4][i] : 255;
      } else {
        o[0] = o[1] = o[2] = planes[0][i];
        o[3] = 255;
      }
    }
    // The merged picture's alpha is meaningful only as a fourth RGB channel.
    out = ConvertRGBADepth(rgba.data(), hd.w, hd.h, bpp, &p);
  }
  if (!out) return nullptr;
  if (pal) *pal = p;
  w = hd.w;
  h = hd.h;
  SetLastError(kErrNone);
  return out;
}

bool WritePSD(Dest& dst, const uint8_t* px, uint32_t w, uint32_t h, uint32_t bpp, uint32_t row_bytes,
              const Palette* pal, uint32_t) {
  if (!px || w == 0 || h == 0 || w > 30000 || h > 30000 || (bpp != 8 && bpp != 24) ||
      uint64_t(row_bytes) < uint64_t(w) * (bpp / 8) || (bpp == 8 && !pal)) {
    SetLastError(kErrBadParam);
    return false;
  }
  const uint32_t ch = bpp == 24 ? 3 : 1;
  ByteWriter bw;
  bw.Bytes("8BPS", 4);
  bw.U16BE(1);
  bw.Zeros(6);
  bw.U16BE(ch);
  bw.U32BE(h);
  bw.U32BE(w);
  bw.U16BE(8);
  bw.U16BE(bpp == 24 ? 3 : 2);
  if (bpp == 8) {
    bw.U32BE(768);
    for (int c = 2; c >= 0; --c)
      for (int i = 0; i < 256; ++i) bw.U8(pal->entry[i][c]);
  } else {
    bw.U32BE(0);
  }
  bw.U32BE(0);
  bw.U32BE(0);
  bw.U16BE(0);
  bw.out.reserve(bw.out.size() + size_t(w) * h * ch);
  for (uint32_t c = 0; c < ch; ++c)
    for (uint32_t y = 0; y < h; ++y) {
      const uint8_t* s = px + size_t(y) * row_bytes;
      for (uint32_t x = 0; x < w; ++x) bw.U8(s[x * ch + c]);
    }
  if (!dst.Write(bw.out.data(), bw.out.size())) return false;
  SetLastError(kErrNone);
  return true;
}

}  // namespace wyl::img
