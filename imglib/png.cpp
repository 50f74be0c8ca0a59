// PNG through libpng: dimension query with resolution, reading at 1, 8, 24,
// 32 and 48 bits with palettes, transparency and text chunks, and writing
// every bit depth and colour type the image object asks for.
#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <png.h>
#include <zlib.h>

#include "imglib/codecs.h"
#include "imglib/pixel_ops.h"
#include "imglib/settings.h"
#include "platform/core/parallel.h"

namespace wyl::img {

namespace {

thread_local std::vector<std::pair<std::string, std::string>> t_png_text;

struct Reader {
  std::span<const uint8_t> bytes;
  size_t pos = 0;
};

void ReadFn(png_structp png, png_bytep out, png_size_t n) {
  auto* r = static_cast<Reader*>(png_get_io_ptr(png));
  if (n > r->bytes.size() - r->pos) png_error(png, "truncated");
  std::memcpy(out, r->bytes.data() + r->pos, n);
  r->pos += n;
}

void ErrorFn(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void WarnFn(png_structp, png_const_charp) {}

// libpng's own blocks (row buffers, zlib state, chunk data). A chunk longer
// than the chunk limit is only a warning to libpng, which would then ask for
// a buffer of the length the file claims (up to 2 GB for a few hundred
// bytes); refusing such requests makes it skip the chunk instead.
constexpr png_alloc_size_t kMaxLibpngBlock = 32u << 20;
png_voidp LimitedMalloc(png_structp, png_alloc_size_t n) { return n > kMaxLibpngBlock ? nullptr : std::malloc(n); }
void LimitedFree(png_structp, png_voidp p) { std::free(p); }

struct ReadCtx {
  png_structp png = nullptr;
  png_infop info = nullptr;
  Reader reader;
  ~ReadCtx() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  }
  bool Open(Source& src) {
    reader.bytes = src.Bytes();
    if (reader.bytes.size() < 8 || png_sig_cmp(reader.bytes.data(), 0, 8) != 0) return false;
    png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, ErrorFn, WarnFn, nullptr, LimitedMalloc,
                                   LimitedFree);
    if (!png) return false;
    info = png_create_info_struct(png);
    if (!info) return false;
    png_set_read_fn(png, &reader, ReadFn);
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_set_chunk_malloc_max(png, 16u << 20);
    png_set_chunk_cache_max(png, 1000);
    return true;
  }
};

}  // namespace

std::vector<std::pair<std::string, std::string>> GetPNGInputText() { return t_png_text; }

bool GetPNGDims(Source& src, Dims& d) {
  ReadCtx ctx;
  if (!ctx.Open(src)) {
    SetLastError(kErrBadPNG);
    return false;
  }
  if (setjmp(png_jmpbuf(ctx.png))) {
    SetLastError(kErrBadPNG);
    return false;
  }
  png_read_info(ctx.png, ctx.info);
  d.width = png_get_image_width(ctx.png, ctx.info);
  d.height = png_get_image_height(ctx.png, ctx.info);
  d.bits = png_get_bit_depth(ctx.png, ctx.info);
  d.color_type = png_get_color_type(ctx.png, ctx.info);
  d.res = {};
  png_uint_32 rx, ry;
  int unit;
  if (png_get_pHYs(ctx.png, ctx.info, &rx, &ry, &unit)) {
    d.res.x = rx;
    d.res.y = ry;
    d.res.unit = unit;
  }
  SetLastError(kErrNone);
  return true;
}

uint8_t* ReadPNG(Source& src, uint32_t& w, uint32_t& h, uint32_t bpp, Palette* pal, uint32_t) {
  if (bpp != 1 && bpp != 8 && bpp != 24 && bpp != 32 && bpp != 48) {
    SetLastError(kErrBadParam);
    return nullptr;
  }
  ReadCtx ctx;
  if (!ctx.Open(src)) {
    SetLastError(kErrBadPNG);
    return nullptr;
  }
  // Everything allocated after the jump point is a C block that the error
  // path frees: a jump skips C++ destructors.
  uint8_t* volatile out = nullptr;
  uint8_t* volatile work = nullptr;
  png_bytep* volatile rows = nullptr;
  if (setjmp(png_jmpbuf(ctx.png))) {
    FreeBlock(out);
    FreeBlock(work);
    std::free(rows);
    SetLastError(kErrBadPNG);
    return nullptr;
  }
  png_structp png = ctx.png;
  png_infop info = ctx.info;
  png_read_info(png, info);
  const uint32_t iw = png_get_image_width(png, info), ih = png_get_image_height(png, info);
  // Deflate codes at most about 1032 bytes per byte.
  if (!SizeAcceptable(iw, ih) ||
      !PlausibleForFile((uint64_t(iw) * png_get_channels(png, info) * png_get_bit_depth(png, info) + 7) / 8 * ih,
                        ctx.reader.bytes.size(), 1100)) {
    SetLastError(kErrTooLarge);
    return nullptr;
  }
  const int depth = png_get_bit_depth(png, info);
  const int ctype = png_get_color_type(png, info);
  Palette local;
  Palette& p = pal ? *pal : local;
  // Target of the libpng transforms: 1 and 8 bit deliveries of palette and
  // grey files keep indices; everything else becomes RGB(A) first.
  bool indexed = (ctype == PNG_COLOR_TYPE_PALETTE || ctype == PNG_COLOR_TYPE_GRAY);
  uint32_t work_bpp;  // bits per pixel of the rows libpng delivers
  if (bpp == 48) {
    if (depth != 16) {
      SetLastError(kErrBadDepth);
      return nullptr;
    }
    png_set_expand(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    png_set_swap(png);
    work_bpp = 48;
  } else if (bpp == 1 && depth == 1 && indexed) {
    work_bpp = 1;
  } else if (bpp <= 8 && indexed) {
    if (depth == 16) png_set_strip_16(png);
    if (depth < 8) png_set_packing(png);
    work_bpp = 8;
  } else {
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    work_bpp = 32;
  }
  const int passes = png_set_interlace_handling(png);
  (void)passes;
  png_read_update_info(png, info);
  const size_t rowb = png_get_rowbytes(png, info);
  const uint64_t need = work_bpp == 1 ? (uint64_t(iw) + 7) / 8 : uint64_t(iw) * work_bpp / 8;
  if (rowb != need) {
    SetLastError(kErrBadPNG);
    return nullptr;
  }
  work = AllocBlock(uint64_t(rowb) * ih);
  if (!work) return nullptr;
  // libpng keeps the padding bits of a packed row's last byte: clear them.
  std::memset(work, 0, size_t(rowb) * ih);
  rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * ih));
  if (!rows) {
    FreeBlock(work);
    SetLastError(kErrOutOfMemory);
    return nullptr;
  }
  for (uint32_t y = 0; y < ih; ++y) rows[y] = work + size_t(y) * rowb;
  png_read_image(png, rows);
  png_read_end(png, info);
  std::free(rows);
  rows = nullptr;
  t_png_text.clear();
  png_textp text;
  int ntext = 0;
  if (png_get_text(png, info, &text, &ntext) > 0)
    for (int i = 0; i < ntext; ++i)
      t_png_text.emplace_back(text[i].key ? text[i].key : "", text[i].text ? std::string(text[i].text, text[i].text_length) : "");
  // Palette of indexed deliveries.
  if (work_bpp <= 8) {
    p = Palette{};
    if (ctype == PNG_COLOR_TYPE_PALETTE) {
      png_colorp plte;
      int n = 0;
      if (png_get_PLTE(png, info, &plte, &n) && n > 0) {
        p.count = static_cast<uint32_t>(std::min(n, 256));
        for (uint32_t i = 0; i < p.count; ++i) p.Set(i, plte[i].red, plte[i].green, plte[i].blue);
      }
    } else {
      p.SetGreyRamp(depth >= 8 ? 256 : 1u << depth);
    }
  }
  w = iw;
  h = ih;
  if (work_bpp == bpp) {
    out = work;
    work = nullptr;
  } else if (work_bpp == 8) {
    // An index outside a short palette would read beyond it: clamp it.
    if (p.count == 0) p.SetGreyRamp(256);
    if (ctype == PNG_COLOR_TYPE_PALETTE)
      for (uint64_t i = 0, n = uint64_t(iw) * ih; i < n; ++i)
        if (work[i] >= p.count) work[i] = uint8_t(p.count - 1);
    out = ConvertIndexedDepth(work, iw, ih, p, bpp);
  } else {
    out = ConvertRGBADepth(work, iw, ih, bpp, pal);
  }
  FreeBlock(work);
  work = nullptr;
  if (!out) return nullptr;
  SetLastError(kErrNone);
  return out;
}

namespace {
struct WriteCtx {
  Dest* dst;
  bool failed = false;
};
void WriteFn(png_structp png, png_bytep data, png_size_t n) {
  auto* c = static_cast<WriteCtx*>(png_get_io_ptr(png));
  if (!c->dst->Write(data, n)) {
    c->failed = true;
    png_error(png, "write");
  }
}
void FlushFn(png_structp) {}

// The image data of a large 8-bit picture, filtered and deflated in strips
// of rows on every core: each strip is a deflate stream of its own that ends
// on a byte boundary (a sync flush; the last one finishes the stream) and
// starts from the 32 KB of filtered rows before it as its dictionary, so the
// strips together are one zlib stream that compresses about as well as one
// compressor would. Every row takes the filter whose output has the smallest
// sum of magnitudes, as libpng picks it. The strips are cut by a fixed size,
// so the file is the same whatever number of threads wrote it.
class StripEncoder {
 public:
  StripEncoder(const uint8_t* px, uint32_t w, uint32_t h, uint32_t rowBytes, uint32_t channels)
      : m_px(px), m_h(h), m_rowBytes(rowBytes), m_line(size_t(w) * channels), m_bpp(channels) {
    m_rowsPerStrip = std::max<uint32_t>(1, static_cast<uint32_t>(kStripBytes / (m_line + 1)));
  }

  // Pictures smaller than a few strips go through libpng's own rows.
  static bool Worthwhile(uint32_t w, uint32_t h, uint32_t channels) {
    return uint64_t(w) * channels * h >= 4 * kStripBytes;
  }

  // The zlib stream of the image data; false when zlib failed.
  bool Encode(std::vector<uint8_t>& out) {
    const uint32_t strips = (m_h + m_rowsPerStrip - 1) / m_rowsPerStrip;
    std::vector<std::vector<uint8_t>> parts(strips);
    std::vector<uLong> sums(strips, 0);
    std::vector<uint8_t> failed(strips, 0);
    parallel_for(0, strips, [&](int64_t k) {
      if (!Deflate(static_cast<uint32_t>(k), strips, parts[size_t(k)], sums[size_t(k)])) failed[size_t(k)] = 1;
    });
    if (std::find(failed.begin(), failed.end(), 1) != failed.end()) return false;
    size_t total = 6;
    for (const auto& part : parts) total += part.size();
    out.clear();
    out.reserve(total);
    // The zlib header of a default-level stream with a 32 KB window.
    out.push_back(0x78);
    out.push_back(0x9C);
    uLong adler = adler32(0, nullptr, 0);
    for (uint32_t k = 0; k < strips; ++k) {
      out.insert(out.end(), parts[k].begin(), parts[k].end());
      const uint32_t r0 = k * m_rowsPerStrip, r1 = std::min(m_h, r0 + m_rowsPerStrip);
      adler = adler32_combine(adler, sums[k], static_cast<z_off_t>(size_t(r1 - r0) * (m_line + 1)));
    }
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(adler >> shift));
    return true;
  }

 private:
  static constexpr size_t kStripBytes = 256 * 1024;
  static constexpr size_t kWindow = 32 * 1024;

  // Row y filtered into out (the filter byte first). Each filter has its
  // own loop over the row, which the compiler vectorises; "none" is the row
  // itself.
  void FilterRow(uint32_t y, uint8_t* out, std::vector<uint8_t>& trial) const {
    const size_t n = m_line, b = std::min(m_bpp, m_line);
    trial.resize(5 * n);
    const uint8_t* x = m_px + size_t(y) * m_rowBytes;
    uint8_t* zero = trial.data() + 4 * n;
    if (y == 0) std::memset(zero, 0, n);
    const uint8_t* u = y > 0 ? m_px + size_t(y - 1) * m_rowBytes : zero;
    uint8_t *sub = trial.data(), *up = sub + n, *avg = up + n, *paeth = avg + n;
    for (size_t i = 0; i < b; ++i) {
      sub[i] = x[i];
      up[i] = static_cast<uint8_t>(x[i] - u[i]);
      avg[i] = static_cast<uint8_t>(x[i] - (u[i] >> 1));
      paeth[i] = static_cast<uint8_t>(x[i] - u[i]);  // with nothing to the left Paeth predicts the row above
    }
    for (size_t i = b; i < n; ++i) {
      sub[i] = static_cast<uint8_t>(x[i] - x[i - b]);
      up[i] = static_cast<uint8_t>(x[i] - u[i]);
      avg[i] = static_cast<uint8_t>(x[i] - ((x[i - b] + u[i]) >> 1));
    }
    for (size_t i = b; i < n; ++i) {
      const int a = x[i - b], above = u[i], c = u[i - b];
      const int pa = std::abs(above - c), pb = std::abs(a - c), pc = std::abs(a + above - 2 * c);
      const int pred = pa <= pb && pa <= pc ? a : pb <= pc ? above : c;
      paeth[i] = static_cast<uint8_t>(x[i] - pred);
    }
    const uint8_t* candidate[5] = {x, sub, up, avg, paeth};
    uint64_t best = ~uint64_t(0);
    int chosen = 0;
    for (int f = 0; f < 5; ++f) {
      uint64_t sum = 0;
      for (size_t i = 0; i < n; ++i) sum += static_cast<uint64_t>(std::abs(static_cast<int8_t>(candidate[f][i])));
      if (sum < best) best = sum, chosen = f;
    }
    out[0] = static_cast<uint8_t>(chosen);
    std::memcpy(out + 1, candidate[chosen], n);
  }

  bool Deflate(uint32_t k, uint32_t strips, std::vector<uint8_t>& part, uLong& sum) const {
    const size_t stride = m_line + 1;
    const uint32_t r0 = k * m_rowsPerStrip, r1 = std::min(m_h, r0 + m_rowsPerStrip);
    // The rows before the strip that hold its dictionary, and its own.
    const uint32_t back = static_cast<uint32_t>(std::min<size_t>(r0, (kWindow + stride - 1) / stride));
    std::vector<uint8_t> rows(size_t(r1 - r0 + back) * stride), trial;
    for (uint32_t y = r0 - back; y < r1; ++y) FilterRow(y, rows.data() + size_t(y - (r0 - back)) * stride, trial);
    const uint8_t* own = rows.data() + size_t(back) * stride;
    const size_t ownBytes = size_t(r1 - r0) * stride;
    sum = adler32(adler32(0, nullptr, 0), own, static_cast<uInt>(ownBytes));
    z_stream z{};
    if (deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_FILTERED) != Z_OK) return false;
    bool ok = true;
    if (back > 0) {
      const size_t dict = std::min(kWindow, size_t(back) * stride);
      ok = deflateSetDictionary(&z, own - dict, static_cast<uInt>(dict)) == Z_OK;
    }
    part.resize(deflateBound(&z, static_cast<uLong>(ownBytes)) + 16);
    z.next_in = const_cast<Bytef*>(own);
    z.avail_in = static_cast<uInt>(ownBytes);
    z.next_out = part.data();
    z.avail_out = static_cast<uInt>(part.size());
    const bool last = k + 1 == strips;
    if (ok) {
      const int rc = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
      ok = last ? rc == Z_STREAM_END : rc == Z_OK && z.avail_in == 0;
    }
    part.resize(part.size() - z.avail_out);
    deflateEnd(&z);
    return ok;
  }

  const uint8_t* m_px;
  uint32_t m_h, m_rowBytes;
  size_t m_line, m_bpp;
  uint32_t m_rowsPerStrip;
};

// The libpng calls of a write. libpng reports errors by longjmp; the jump
// lands in this frame, which holds no C++ object whose life it could cut
// short (the caller owns the texts and frees the structures).
bool EncodePNG(png_structp png, png_infop info, WriteCtx* ctx, const uint8_t* px, uint32_t w, uint32_t h,
               uint32_t row_bytes, uint32_t bit_depth, uint32_t pal_count, const Palette* pal, uint32_t color_type,
               double gamma, const Resolution& res, png_text* text, int text_count, const std::vector<uint8_t>* idat) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, ctx, WriteFn, FlushFn);
  png_set_IHDR(png, info, w, h, static_cast<int>(bit_depth), static_cast<int>(color_type), PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (color_type == 3) {
    png_color plte[256];
    uint32_t n = std::clamp<uint32_t>(pal_count, 1, std::min<uint32_t>(256, 1u << bit_depth));
    for (uint32_t i = 0; i < n; ++i) {
      plte[i].red = pal->entry[i][2];
      plte[i].green = pal->entry[i][1];
      plte[i].blue = pal->entry[i][0];
    }
    png_set_PLTE(png, info, plte, static_cast<int>(n));
  }
  if (gamma > 0) png_set_gAMA(png, info, gamma);
  if (res.unit == 1 && res.x > 0 && res.y > 0)
    png_set_pHYs(png, info, static_cast<png_uint_32>(res.x), static_cast<png_uint_32>(res.y), PNG_RESOLUTION_METER);
  if (text_count > 0) png_set_text(png, info, text, text_count);
  png_set_compression_level(png, 6);
  png_write_info(png, info);
  if (idat) {
    // The image data deflated beforehand, in chunks of up to 1 MB.
    static constexpr png_byte kIDAT[5] = {'I', 'D', 'A', 'T', 0}, kIEND[5] = {'I', 'E', 'N', 'D', 0};
    for (size_t at = 0; at < idat->size(); at += size_t(1) << 20)
      png_write_chunk(png, kIDAT, idat->data() + at, std::min(idat->size() - at, size_t(1) << 20));
    png_write_chunk(png, kIEND, nullptr, 0);
    return true;
  }
  if (bit_depth == 16) png_set_swap(png);
  for (uint32_t y = 0; y < h; ++y) png_write_row(png, const_cast<png_bytep>(px + size_t(y) * row_bytes));
  png_write_end(png, info);
  return true;
}
}  // namespace

uint64_t WritePNG(Dest& dst, const uint8_t* px, uint32_t w, uint32_t h, uint32_t row_bytes, uint32_t bit_depth,
                  uint32_t pal_count, const Palette* pal, uint32_t color_type, double gamma,
                  const Resolution& res, uint32_t) {
  int channels = 0;
  switch (color_type) {
    case 0: channels = 1; break;
    case 2: channels = 3; break;
    case 3: channels = 1; break;
    case 4: channels = 2; break;
    case 6: channels = 4; break;
    default: SetLastError(kErrBadParam); return 0;
  }
  if (!px || w == 0 || h == 0 || w > kMaxSide || h > kMaxSide ||
      (bit_depth != 1 && bit_depth != 2 && bit_depth != 4 && bit_depth != 8 && bit_depth != 16) ||
      uint64_t(row_bytes) * 8 < uint64_t(w) * channels * bit_depth || (color_type == 3 && (!pal || bit_depth > 8)) ||
      ((color_type == 2 || color_type == 4 || color_type == 6) && bit_depth < 8)) {
    SetLastError(kErrBadParam);
    return 0;
  }
  // A large 8-bit picture without a palette is deflated on every core.
  std::vector<uint8_t> stream;
  const bool strips = bit_depth == 8 && color_type != 3 && StripEncoder::Worthwhile(w, h, channels) &&
                      StripEncoder(px, w, h, row_bytes, channels).Encode(stream);
  auto texts = SnapshotPNGOutputText();
  WriteCtx ctx{&dst};
  uint64_t start = dst.Written();
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, ErrorFn, WarnFn);
  if (!png) {
    SetLastError(kErrOutOfMemory);
    return 0;
  }
  std::vector<png_text> ptext(texts.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    ptext[i].compression = PNG_TEXT_COMPRESSION_NONE;
    ptext[i].key = const_cast<char*>(texts[i].first.c_str());
    ptext[i].text = const_cast<char*>(texts[i].second.c_str());
    ptext[i].text_length = texts[i].second.size();
  }
  png_infop info = png_create_info_struct(png);
  const bool ok = info && EncodePNG(png, info, &ctx, px, w, h, row_bytes, bit_depth, pal_count, pal, color_type,
                                    gamma, res, ptext.data(), static_cast<int>(ptext.size()), strips ? &stream : nullptr);
  png_destroy_write_struct(&png, &info);
  if (!ok) {
    SetLastError(ctx.failed ? (GetLastError() ? GetLastError() : kErrFileWrite) : kErrBadPNG);
    return 0;
  }
  SetLastError(kErrNone);
  return dst.Written() - start;
}

}  // namespace wyl::img
