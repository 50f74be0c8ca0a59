// Depth conversions, colour quantisation, channel and geometry operations of
// the imaging layer.
#include "imglib/pixel_ops.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace wyl::img {

void Palette::SetGreyRamp(uint32_t n) {
  n = std::clamp<uint32_t>(n, 2, 256);
  count = n;
  for (uint32_t i = 0; i < n; ++i) {
    auto v = static_cast<uint8_t>(i * 255 / (n - 1));
    Set(i, v, v, v);
  }
}

namespace {
bool Bad() {
  SetLastError(kErrBadParam);
  return false;
}
bool Ok() {
  SetLastError(kErrNone);
  return true;
}
inline int Luma(int r, int g, int b) { return (299 * r + 587 * g + 114 * b + 500) / 1000; }
inline bool GetBit(const uint8_t* row, uint32_t x) { return (row[x >> 3] >> (7 - (x & 7))) & 1; }
inline void PutBit(uint8_t* row, uint32_t x, bool v) {
  uint8_t m = uint8_t(0x80 >> (x & 7));
  if (v) row[x >> 3] |= m; else row[x >> 3] &= uint8_t(~m);
}
}  // namespace

bool Pack8BitBuffer(const uint8_t* in, uint32_t w, uint32_t h, uint32_t in_row, uint8_t* out, uint32_t out_row) {
  if (!in || !out || out_row < (w + 7) / 8) return Bad();
  for (uint32_t y = 0; y < h; ++y) {
    uint8_t* o = out + size_t(y) * out_row;
    std::memset(o, 0, (w + 7) / 8);
    const uint8_t* s = in + size_t(y) * in_row;
    for (uint32_t x = 0; x < w; ++x)
      if (s[x]) o[x >> 3] |= uint8_t(0x80 >> (x & 7));
  }
  return Ok();
}

bool UnpackBufferTo8Bit(const uint8_t* in, uint32_t w, uint8_t* out) {
  if (!in || !out) return Bad();
  for (uint32_t x = 0; x < w; ++x) out[x] = GetBit(in, x);
  return Ok();
}

bool GrayscaleTo1Bit(const uint8_t* grey, uint32_t w, uint32_t h, uint32_t g_row, uint8_t* out, uint32_t out_row,
                     uint32_t mode, uint32_t threshold) {
  if (!grey || !out || out_row < (w + 7) / 8) return Bad();
  if (mode == 8) {
    std::vector<int> cur(w + 2, 0), next(w + 2, 0);
    for (uint32_t y = 0; y < h; ++y) {
      const uint8_t* g = grey + size_t(y) * g_row;
      uint8_t* o = out + size_t(y) * out_row;
      std::memset(o, 0, (w + 7) / 8);
      std::fill(next.begin(), next.end(), 0);
      for (uint32_t x = 0; x < w; ++x) {
        int v = g[x] + cur[x + 1] / 16;
        int q = v >= 128 ? 255 : 0;
        if (q) o[x >> 3] |= uint8_t(0x80 >> (x & 7));
        int e = v - q;
        cur[x + 2] += e * 7;
        next[x] += e * 3;
        next[x + 1] += e * 5;
        next[x + 2] += e;
      }
      std::swap(cur, next);
    }
    return Ok();
  }
  for (uint32_t y = 0; y < h; ++y) {
    const uint8_t* g = grey + size_t(y) * g_row;
    uint8_t* o = out + size_t(y) * out_row;
    std::memset(o, 0, (w + 7) / 8);
    for (uint32_t x = 0; x < w; ++x)
      if (g[x] >= threshold) o[x >> 3] |= uint8_t(0x80 >> (x & 7));
  }
  return Ok();
}

namespace {

// Nearest palette entry for each 5-bit-per-channel cell, filled on demand.
class InverseMap {
 public:
  InverseMap(const Palette& pal, uint32_t n) : pal_(pal), n_(std::clamp<uint32_t>(n, 1, 256)) {
    cache_.fill(-1);
  }
  uint8_t Nearest(int r, int g, int b) {
    int key = ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
    int& c = cache_[static_cast<size_t>(key)];
    if (c < 0) c = Search((r & ~7) | 4, (g & ~7) | 4, (b & ~7) | 4);
    return static_cast<uint8_t>(c);
  }

 private:
  int Search(int r, int g, int b) const {
    int best = 0;
    long bd = 1L << 40;
    for (uint32_t i = 0; i < n_; ++i) {
      long dr = r - pal_.entry[i][2], dg = g - pal_.entry[i][1], db = b - pal_.entry[i][0];
      long d = dr * dr + dg * dg + db * db;
      if (d < bd) { bd = d; best = static_cast<int>(i); }
    }
    return best;
  }
  const Palette& pal_;
  uint32_t n_;
  std::array<int, 32768> cache_;
};

void MapToPalette(const uint8_t* rgb, uint32_t w, uint32_t h, uint32_t row, uint32_t bytes_pp, uint8_t* out,
                  uint32_t out_row, const Palette& pal, uint32_t n, bool dither) {
  auto map = std::make_unique<InverseMap>(pal, n);
  if (!dither) {
    for (uint32_t y = 0; y < h; ++y) {
      const uint8_t* s = rgb + size_t(y) * row;
      uint8_t* o = out + size_t(y) * out_row;
      for (uint32_t x = 0; x < w; ++x, s += bytes_pp) o[x] = map->Nearest(s[0], s[1], s[2]);
    }
    return;
  }
  std::vector<int> cur(size_t(w + 2) * 3, 0), next(size_t(w + 2) * 3, 0);
  for (uint32_t y = 0; y < h; ++y) {
    const uint8_t* s = rgb + size_t(y) * row;
    uint8_t* o = out + size_t(y) * out_row;
    std::fill(next.begin(), next.end(), 0);
    for (uint32_t x = 0; x < w; ++x, s += bytes_pp) {
      int v[3];
      for (int c = 0; c < 3; ++c) v[c] = std::clamp(s[c] + cur[(x + 1) * 3 + c] / 16, 0, 255);
      uint8_t idx = map->Nearest(v[0], v[1], v[2]);
      o[x] = idx;
      const uint8_t* p = pal.entry[idx];
      int e[3] = {v[0] - p[2], v[1] - p[1], v[2] - p[0]};
      for (int c = 0; c < 3; ++c) {
        cur[(x + 2) * 3 + c] += e[c] * 7;
        next[x * 3 + c] += e[c] * 3;
        next[(x + 1) * 3 + c] += e[c] * 5;
        next[(x + 2) * 3 + c] += e[c];
      }
    }
    std::swap(cur, next);
  }
}

// Median cut over a 5-bit-per-channel histogram.
void MedianCut(const uint8_t* rgb, uint32_t w, uint32_t h, uint32_t row, uint32_t bytes_pp, uint32_t n,
               Palette& pal) {
  // Counts and colour sums per 5-bit cell: the boxes are cut on the cells,
  // and each palette entry is the true mean of its pixels.
  std::vector<uint32_t> hist(32768, 0);
  std::vector<uint64_t> sums(3 * 32768, 0);
  for (uint32_t y = 0; y < h; ++y) {
    const uint8_t* s = rgb + size_t(y) * row;
    for (uint32_t x = 0; x < w; ++x, s += bytes_pp) {
      const uint32_t cell = ((s[0] >> 3) << 10) | ((s[1] >> 3) << 5) | (s[2] >> 3);
      ++hist[cell];
      sums[3 * cell] += s[0];
      sums[3 * cell + 1] += s[1];
      sums[3 * cell + 2] += s[2];
    }
  }
  std::vector<uint16_t> cells;
  for (uint32_t i = 0; i < 32768; ++i)
    if (hist[i]) cells.push_back(static_cast<uint16_t>(i));
  struct Box { size_t begin, end; };
  std::vector<Box> boxes{{0, cells.size()}};
  auto comp = [](uint16_t c, int ch) { return (c >> (10 - 5 * ch)) & 31; };
  while (boxes.size() < n) {
    // Split the box with the widest channel range that has more than one cell.
    int best = -1, best_range = -1, best_ch = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
      if (boxes[i].end - boxes[i].begin < 2) continue;
      for (int ch = 0; ch < 3; ++ch) {
        int lo = 31, hi = 0;
        for (size_t k = boxes[i].begin; k < boxes[i].end; ++k) {
          int v = comp(cells[k], ch);
          lo = std::min(lo, v);
          hi = std::max(hi, v);
        }
        if (hi - lo > best_range) { best_range = hi - lo; best = static_cast<int>(i); best_ch = ch; }
      }
    }
    if (best < 0) break;
    Box b = boxes[static_cast<size_t>(best)];
    std::sort(cells.begin() + static_cast<long>(b.begin), cells.begin() + static_cast<long>(b.end),
              [&](uint16_t a, uint16_t c) { return comp(a, best_ch) < comp(c, best_ch); });
    uint64_t total = 0;
    for (size_t k = b.begin; k < b.end; ++k) total += hist[cells[k]];
    uint64_t acc = 0;
    size_t mid = b.begin + 1;
    for (size_t k = b.begin; k < b.end - 1; ++k) {
      acc += hist[cells[k]];
      mid = k + 1;
      if (acc * 2 >= total) break;
    }
    boxes[static_cast<size_t>(best)] = {b.begin, mid};
    boxes.push_back({mid, b.end});
  }
  pal = Palette{};
  pal.count = static_cast<uint32_t>(std::max<size_t>(boxes.size(), 1));
  for (size_t i = 0; i < boxes.size(); ++i) {
    uint64_t sr = 0, sg = 0, sb = 0, t = 0;
    for (size_t k = boxes[i].begin; k < boxes[i].end; ++k) {
      const uint32_t cell = cells[k];
      sr += sums[3 * cell];
      sg += sums[3 * cell + 1];
      sb += sums[3 * cell + 2];
      t += hist[cell];
    }
    // Rounded to the nearest level.
    if (t) pal.Set(static_cast<uint32_t>(i), uint8_t((sr + t / 2) / t), uint8_t((sg + t / 2) / t), uint8_t((sb + t / 2) / t));
  }
}

}  // namespace

bool RGBTo8BitDithered(const uint8_t* rgb, uint32_t w, uint32_t h, uint32_t row, uint8_t* out, uint32_t out_row,
                       uint32_t n, const Palette& pal, uint32_t dither) {
  if (!rgb || !out || n == 0 || n > 256) return Bad();
  MapToPalette(rgb, w, h, row, 3, out, out_row, pal, n, dither != 0);
  return Ok();
}

bool QuantizeRGBTo8Bit(const uint8_t* rgb, uint32_t w, uint32_t h, uint32_t row, uint8_t* out, uint32_t out_row,
                       uint32_t n, Palette& pal, uint32_t dither) {
  if (!rgb || !out || n < 2 || n > 256) return Bad();
  MedianCut(rgb, w, h, row, 3, n, pal);
  MapToPalette(rgb, w, h, row, 3, out, out_row, pal, pal.count, dither != 0);
  return Ok();
}

bool ImageToGrayScaleSingle(const uint8_t* src, uint32_t w, uint32_t h, uint32_t bytes_pp, uint32_t row,
                            uint8_t* out, uint32_t out_row) {
  if (!src || !out || bytes_pp < 3) return Bad();
  for (uint32_t y = 0; y < h; ++y) {
    const uint8_t* s = src + size_t(y) * row;
    uint8_t* o = out + size_t(y) * out_row;
    for (uint32_t x = 0; x < w; ++x, s += bytes_pp) o[x] = static_cast<uint8_t>(Luma(s[0], s[1], s[2]));
  }
  return Ok();
}

bool ColorCompare(Colorref a, Colorref b, uint32_t tolerance) {
  long dr = long(a & 0xFF) - long(b & 0xFF), dg = long((a >> 8) & 0xFF) - long((b >> 8) & 0xFF),
       db = long((a >> 16) & 0xFF) - long((b >> 16) & 0xFF);
  SetLastError(kErrNone);
  return uint64_t(dr * dr + dg * dg + db * db) <= tolerance;
}

bool EightBitToRGB(const uint8_t* src, uint32_t w, uint32_t h, uint32_t row, uint8_t* out, uint32_t out_row,
                   uint32_t colors, const Palette& pal) {
  if (!src || !out) return Bad();
  for (uint32_t y = 0; y < h; ++y) {
    const uint8_t* s = src + size_t(y) * row;
    uint8_t* o = out + size_t(y) * out_row;
    for (uint32_t x = 0; x < w; ++x) {
      const uint8_t* p = pal.entry[s[x]];  // 256 entries: any index is inside the table
      o[x * 3] = p[2];
      o[x * 3 + 1] = p[1];
      o[x * 3 + 2] = p[0];
    }
  }
  (void)colors;
  return Ok();
}

bool EightBitToRGBA(const uint8_t* src, uint32_t w, uint32_t h, uint32_t row, uint8_t* out, uint32_t out_row,
                    uint32_t colors, const Palette& pal, uint32_t) {
  if (!src || !out) return Bad();
  for (uint32_t y = 0; y < h; ++y) {
    const uint8_t* s = src + size_t(y) * row;
    uint8_t* o = out + size_t(y) * out_row;
    for (uint32_t x = 0; x < w; ++x) {
      const uint8_t* p = pal.entry[s[x]];
      o[x * 4] = p[2];
      o[x * 4 + 1] = p[1];
      o[x * 4 + 2] = p[0];
      o[x * 4 + 3] = 255;
    }
  }
  (void)colors;
  return Ok();
}

bool RGBToRGBA(const uint8_t* src, uint32_t w, uint32_t h, uint32_t row, uint8_t* out, uint32_t out_row,
               uint8_t alpha) {
  if (!src || !out) return Bad();
  for (uint32_t y = 0; y < h; ++y) {
    const uint8_t* s = src + size_t(y) * row;
    uint8_t* o = out + size_t(y) * out_row;
    for (uint32_t x = 0; x < w; ++x) {
      o[x * 4] = s[x * 3];
      o[x * 4 + 1] = s[x * 3 + 1];
      o[x * 4 + 2] = s[x * 3 + 2];
      o[x * 4 + 3] = alpha;
    }
  }
  return Ok();
}

bool SplitRGBAToRGBPlusA(const uint8_t* src, uint32_t w, uint32_t h, uint32_t row, uint8_t* rgb, uint32_t rgb_row,
                         uint8_t* a, uint32_t a_row) {
  if (!src || !rgb || !a) return Bad();
  for (uint32_t y = 0; y < h; ++y) {
    const uint8_t* s = src + size_t(y) * row;
    uint8_t* o = rgb + size_t(y) * rgb_row;
    uint8_t* oa = a + size_t(y) * a_row;
    for (uint32_t x = 0; x < w; ++x) {
      o[x * 3] = s[x * 4];
      o[x * 3 + 1] = s[x * 4 + 1];
      o[x * 3 + 2] = s[x * 4 + 2];
      oa[x] = s[x * 4 + 3];
    }
  }
  return Ok();
}

bool SplitImage(const uint8_t* src, uint32_t w, uint32_t h, uint32_t bytes_pp, uint32_t row, uint8_t* const planes[4],
                uint32_t plane_row) {
  if (!src || !planes || (bytes_pp != 3 && bytes_pp != 4)) return Bad();
  for (uint32_t c = 0; c < bytes_pp; ++c)
    if (!planes[c]) return Bad();
  for (uint32_t y = 0; y < h; ++y) {
    const uint8_t* s = src + size_t(y) * row;
    for (uint32_t x = 0; x < w; ++x)
      for (uint32_t c = 0; c < bytes_pp; ++c) planes[c][size_t(y) * plane_row + x] = s[x * bytes_pp + c];
  }
  return Ok();
}

bool SetImageChannel(const uint8_t* plane, uint32_t w, uint32_t h, uint32_t plane_row, uint8_t* img,
                     uint32_t bytes_pp, uint32_t row, uint32_t channel) {
  if (!plane || !img || channel >= bytes_pp) return Bad();
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) img[size_t(y) * row + x * bytes_pp + channel] = plane[size_t(y) * plane_row + x];
  return Ok();
}

bool SwapRedBlue(uint8_t* px, uint32_t w, uint32_t h, uint32_t bytes_pp, uint32_t row) {
  if (!px || bytes_pp < 3) return Bad();
  for (uint32_t y = 0; y < h; ++y) {
    uint8_t* p = px + size_t(y) * row;
    for (uint32_t x = 0; x < w; ++x, p += bytes_pp) std::swap(p[0], p[2]);
  }
  return Ok();
}

bool InvertBuffer(uint8_t* p, uint64_t n) {
  if (!p) return Bad();
  for (uint64_t i = 0; i < n; ++i) p[i] = uint8_t(~p[i]);
  return Ok();
}

bool InvertImage(uint8_t* px, uint32_t w, uint32_t h, uint32_t bytes_pp, uint32_t row, bool invert_alpha) {
  if (!px || bytes_pp < 3) return Bad();
  for (uint32_t y = 0; y < h; ++y) {
    uint8_t* p = px + size_t(y) * row;
    for (uint32_t x = 0; x < w; ++x, p += bytes_pp) {
      p[0] = uint8_t(255 - p[0]);
      p[1] = uint8_t(255 - p[1]);
      p[2] = uint8_t(255 - p[2]);
      if (bytes_pp == 4 && invert_alpha) p[3] = uint8_t(255 - p[3]);
    }
  }
  return Ok();
}

uint8_t* ConvertIndexedDepth(const uint8_t* idx, uint32_t w, uint32_t h, Palette& pal, uint32_t bpp) {
  const uint64_t n = uint64_t(w) * h;
  uint8_t* out = nullptr;
  switch (bpp) {
    case 8:
      out = AllocBlock(n);
      if (out) std::memcpy(out, idx, n);
      break;
    case 24:
      out = AllocBlock(n * 3);
      if (out) EightBitToRGB(idx, w, h, w, out, w * 3, pal.count, pal);
      break;
    case 32:
      out = AllocBlock(n * 4);
      if (out) EightBitToRGBA(idx, w, h, w, out, w * 4, pal.count, pal, 0);
      break;
    case 1: {
      const uint32_t rb = (w + 7) / 8;
      out = AllocBlock(uint64_t(rb) * h);
      if (!out) break;
      // Two-colour palettes keep their indices; others threshold the grey.
      bool two = pal.count <= 2;
      for (uint32_t y = 0; y < h; ++y) {
        uint8_t* o = out + size_t(y) * rb;
        std::memset(o, 0, rb);
        for (uint32_t x = 0; x < w; ++x) {
          uint8_t i = idx[size_t(y) * w + x];
          bool bit = two ? (i & 1) : Luma(pal.entry[i][2], pal.entry[i][1], pal.entry[i][0]) >= 128;
          if (bit) o[x >> 3] |= uint8_t(0x80 >> (x & 7));
        }
      }
      if (!two) {
        pal = Palette{};
        pal.count = 2;
        pal.Set(1, 255, 255, 255);
      }
      break;
    }
    default:
      SetLastError(kErrBadParam);
      return nullptr;
  }
  if (out) SetLastError(kErrNone);
  return out;
}

uint8_t* ConvertRGBADepth(const uint8_t* rgba, uint32_t w, uint32_t h, uint32_t bpp, Palette* pal) {
  const uint64_t n = uint64_t(w) * h;
  uint8_t* out = nullptr;
  switch (bpp) {
    case 32:
      out = AllocBlock(n * 4);
      if (out) std::memcpy(out, rgba, n * 4);
      break;
    case 24:
      out = AllocBlock(n * 3);
      if (out)
        for (uint64_t i = 0; i < n; ++i) {
          out[i * 3] = rgba[i * 4];
          out[i * 3 + 1] = rgba[i * 4 + 1];
          out[i * 3 + 2] = rgba[i * 4 + 2];
        }
      break;
    case 8: {
      out = AllocBlock(n);
      if (!out) break;
      Palette local;
      Palette& p = pal ? *pal : local;
      MedianCut(rgba, w, h, w * 4, 4, 256, p);
      MapToPalette(rgba, w, h, w * 4, 4, out, w, p, p.count, false);
      break;
    }
    case 1: {
      const uint32_t rb = (w + 7) / 8;
      out = AllocBlock(uint64_t(rb) * h);
      if (!out) break;
      for (uint32_t y = 0; y < h; ++y) {
        uint8_t* o = out + size_t(y) * rb;
        std::memset(o, 0, rb);
        for (uint32_t x = 0; x < w; ++x) {
          const uint8_t* s = rgba + (size_t(y) * w + x) * 4;
          if (Luma(s[0], s[1], s[2]) >= 128) o[x >> 3] |= uint8_t(0x80 >> (x & 7));
        }
      }
      if (pal) {
        *pal = Palette{};
        pal->count = 2;
        pal->Set(1, 255, 255, 255);
      }
      break;
    }
    default:
      SetLastError(kErrBadParam);
      return nullptr;
  }
  if (out) SetLastError(kErrNone);
  return out;
}

bool FlipHorizontal1Bit(uint8_t* px, uint32_t w, uint32_t h, uint32_t row) {
  if (!px) return Bad();
  for (uint32_t y = 0; y < h; ++y) {
    uint8_t* r = px + size_t(y) * row;
    for (uint32_t x = 0; x < w / 2; ++x) {
      bool a = GetBit(r, x), b = GetBit(r, w - 1 - x);
      PutBit(r, x, b);
      PutBit(r, w - 1 - x, a);
    }
  }
  return Ok();
}

bool HorizontalFlipImage(uint8_t* px, uint32_t w, uint32_t h, uint32_t bytes_pp, uint32_t row) {
  if (!px || bytes_pp == 0 || bytes_pp > 8) return Bad();
  for (uint32_t y = 0; y < h; ++y) {
    uint8_t* r = px + size_t(y) * row;
    for (uint32_t x = 0; x < w / 2; ++x)
      std::swap_ranges(r + size_t(x) * bytes_pp, r + size_t(x + 1) * bytes_pp, r + size_t(w - 1 - x) * bytes_pp);
  }
  return Ok();
}

bool VerticalFlipImage(uint8_t* px, uint32_t row, uint32_t h) {
  if (!px) return Bad();
  for (uint32_t y = 0; y < h / 2; ++y)
    std::swap_ranges(px + size_t(y) * row, px + size_t(y + 1) * row, px + size_t(h - 1 - y) * row);
  return Ok();
}

bool QuickRotateImage(const uint8_t* src, uint32_t w, uint32_t h, uint32_t row, uint8_t* dst, uint32_t dst_row,
                      uint32_t code, uint32_t bytes_pp) {
  if (!src || !dst || code > 2 || bytes_pp == 0 || bytes_pp > 8) return Bad();
  for (uint32_t y = 0; y < h; ++y) {
    const uint8_t* s = src + size_t(y) * row;
    for (uint32_t x = 0; x < w; ++x) {
      uint32_t dx, dy;
      if (code == 0) { dx = h - 1 - y; dy = x; }        // clockwise
      else if (code == 1) { dx = w - 1 - x; dy = h - 1 - y; }
      else { dx = y; dy = w - 1 - x; }
      std::memcpy(dst + size_t(dy) * dst_row + size_t(dx) * bytes_pp, s + size_t(x) * bytes_pp, bytes_pp);
    }
  }
  return Ok();
}

bool QuickRotate1Bit(const uint8_t* src, uint32_t w, uint32_t h, uint32_t row, uint8_t* dst, uint32_t dst_row,
                     uint32_t code) {
  if (!src || !dst || code > 2) return Bad();
  const uint32_t dw = code == 1 ? w : h, dh = code == 1 ? h : w;
  for (uint32_t y = 0; y < dh; ++y) std::memset(dst + size_t(y) * dst_row, 0, (dw + 7) / 8);
  for (uint32_t y = 0; y < h; ++y) {
    const uint8_t* s = src + size_t(y) * row;
    for (uint32_t x = 0; x < w; ++x) {
      if (!GetBit(s, x)) continue;
      uint32_t dx, dy;
      if (code == 0) { dx = h - 1 - y; dy = x; }
      else if (code == 1) { dx = w - 1 - x; dy = h - 1 - y; }
      else { dx = y; dy = w - 1 - x; }
      PutBit(dst + size_t(dy) * dst_row, dx, true);
    }
  }
  return Ok();
}

bool QuickRotateImageInPlace(uint8_t* px, uint32_t w, uint32_t h, uint32_t code, uint32_t bytes_pp) {
  if (!px || code > 2 || bytes_pp == 0 || bytes_pp > 8) return Bad();
  const uint64_t n = uint64_t(w) * h * bytes_pp;
  std::vector<uint8_t> copy;
  try {
    copy.assign(px, px + n);
  } catch (const std::bad_alloc&) {
    SetLastError(kErrOutOfMemory);
    return false;
  }
  const uint32_t dw = code == 1 ? w : h;
  return QuickRotateImage(copy.data(), w, h, w * bytes_pp, px, dw * bytes_pp, code, bytes_pp);
}

bool CropImage(const uint8_t* src, uint32_t w, uint32_t h, uint32_t row, uint8_t* dst, uint32_t dst_row,
               const Rect& r, uint32_t bytes_pp) {
  if (!src || !dst || r.left < 0 || r.top < 0 || r.right <= r.left || r.bottom <= r.top ||
      uint32_t(r.right) > w || uint32_t(r.bottom) > h)
    return Bad();
  const size_t n = size_t(r.right - r.left) * bytes_pp;
  for (int32_t y = r.top; y < r.bottom; ++y)
    std::memcpy(dst + size_t(y - r.top) * dst_row, src + size_t(y) * row + size_t(r.left) * bytes_pp, n);
  return Ok();
}

bool Crop1Bit(const uint8_t* src, uint32_t w, uint32_t h, uint32_t row, uint8_t* dst, uint32_t dst_row, const Rect& r) {
  if (!src || !dst || r.left < 0 || r.top < 0 || r.right <= r.left || r.bottom <= r.top ||
      uint32_t(r.right) > w || uint32_t(r.bottom) > h)
    return Bad();
  const uint32_t cw = uint32_t(r.right - r.left);
  for (int32_t y = r.top; y < r.bottom; ++y) {
    uint8_t* o = dst + size_t(y - r.top) * dst_row;
    std::memset(o, 0, (cw + 7) / 8);
    const uint8_t* s = src + size_t(y) * row;
    for (uint32_t x = 0; x < cw; ++x)
      if (GetBit(s, x + uint32_t(r.left))) PutBit(o, x, true);
  }
  return Ok();
}

bool GetOneBitHistogram(const uint8_t* px, uint32_t w, uint32_t h, uint32_t row, uint64_t& zeros, uint64_t& ones) {
  if (!px) return Bad();
  zeros = ones = 0;
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) (GetBit(px + size_t(y) * row, x) ? ones : zeros)++;
  return Ok();
}

}  // namespace wyl::img
