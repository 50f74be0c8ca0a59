// Windows metafiles. WMF files are played by libwmf into a true-colour image;
// EMF files are turned into SVG by libemf2svg and drawn by librsvg with cairo.
// Both are drawn on white at their own size (96 pixels per inch) scaled by
// the percentages asked. The writers make a metafile that holds one bitmap
// record (META_STRETCHDIB or EMR_STRETCHDIBITS) with the 24-bit picture.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

#include <cairo.h>
#include <emf2svg.h>
#include <librsvg/rsvg.h>
#include <libwmf/api.h>
#include <libwmf/gd.h>

// libwmf's headers define U8, U16 and U32 as types; the byte reader's
// members of those names come after them.
#undef U8
#undef U16
#undef U32
#include "imglib/byte_reader.h"
#include "imglib/codecs.h"

namespace wyl::img {

namespace {

// The largest side a metafile is drawn at.
constexpr uint32_t kMaxMetafileSide = 16384;

bool ScaledSize(double w, double h, int32_t xs, int32_t ys, uint32_t& ow, uint32_t& oh) {
  if (!(w > 0) || !(h > 0) || xs <= 0 || ys <= 0) return false;
  const double sw = std::ceil(w * xs / 100.0), sh = std::ceil(h * ys / 100.0);
  if (!(sw >= 1 && sh >= 1 && sw <= kMaxMetafileSide && sh <= kMaxMetafileSide)) return false;
  ow = uint32_t(sw);
  oh = uint32_t(sh);
  return SizeAcceptable(ow, oh);
}

// libwmf keeps state in globals of its gd copy: one playback at a time.
std::mutex& WmfMutex() {
  static std::mutex m;
  return m;
}

// libwmf draws text with the PostScript base fonts; they are mapped to the
// metric-compatible Liberation fonts (Times, Helvetica, Courier) and DejaVu.
#define WYL_LIB "/usr/share/fonts/truetype/liberation/"
wmfMapping kFontMap[] = {
    {const_cast<char*>("Times-Roman"), const_cast<char*>(WYL_LIB "LiberationSerif-Regular.ttf"), FT_ENCODING_NONE},
    {const_cast<char*>("Times-Italic"), const_cast<char*>(WYL_LIB "LiberationSerif-Italic.ttf"), FT_ENCODING_NONE},
    {const_cast<char*>("Times-Bold"), const_cast<char*>(WYL_LIB "LiberationSerif-Bold.ttf"), FT_ENCODING_NONE},
    {const_cast<char*>("Times-BoldItalic"), const_cast<char*>(WYL_LIB "LiberationSerif-BoldItalic.ttf"), FT_ENCODING_NONE},
    {const_cast<char*>("Helvetica"), const_cast<char*>(WYL_LIB "LiberationSans-Regular.ttf"), FT_ENCODING_NONE},
    {const_cast<char*>("Helvetica-Oblique"), const_cast<char*>(WYL_LIB "LiberationSans-Italic.ttf"), FT_ENCODING_NONE},
    {const_cast<char*>("Helvetica-Bold"), const_cast<char*>(WYL_LIB "LiberationSans-Bold.ttf"), FT_ENCODING_NONE},
    {const_cast<char*>("Helvetica-BoldOblique"), const_cast<char*>(WYL_LIB "LiberationSans-BoldItalic.ttf"), FT_ENCODING_NONE},
    {const_cast<char*>("Courier"), const_cast<char*>(WYL_LIB "LiberationMono-Regular.ttf"), FT_ENCODING_NONE},
    {const_cast<char*>("Courier-Oblique"), const_cast<char*>(WYL_LIB "LiberationMono-Italic.ttf"), FT_ENCODING_NONE},
    {const_cast<char*>("Courier-Bold"), const_cast<char*>(WYL_LIB "LiberationMono-Bold.ttf"), FT_ENCODING_NONE},
    {const_cast<char*>("Courier-BoldOblique"), const_cast<char*>(WYL_LIB "LiberationMono-BoldItalic.ttf"), FT_ENCODING_NONE},
    {const_cast<char*>("Symbol"), const_cast<char*>("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), FT_ENCODING_NONE},
    {nullptr, nullptr, FT_ENCODING_NONE}};
char kFontDir1[] = WYL_LIB;
char kFontDir2[] = "/usr/share/fonts/truetype/dejavu/";
char* kFontDirs[] = {kFontDir1, kFontDir2, nullptr};
#undef WYL_LIB

uint8_t* RenderWMF(std::span<const uint8_t> bytes, uint32_t& w, uint32_t& h, int32_t xs, int32_t ys) {
  std::lock_guard<std::mutex> lock(WmfMutex());
  wmfAPI* api = nullptr;
  wmfAPI_Options opts{};
  opts.function = wmf_gd_function;
  opts.fontdirs = kFontDirs;
  opts.font.ps = kFontMap;
  const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG |
                              WMF_OPT_FONTDIRS | WMF_OPT_FONTMAP;
  if (wmf_api_create(&api, flags, &opts) != wmf_E_None) {
    if (api) wmf_api_destroy(api);
    SetLastError(kErrBadMetafile);
    return nullptr;
  }
  std::vector<unsigned char> copy(bytes.begin(), bytes.end());
  wmfD_Rect bbox;
  unsigned int dw = 0, dh = 0;
  uint8_t* out = nullptr;
  uint32_t ow = 0, oh = 0;
  if (wmf_mem_open(api, copy.data(), long(copy.size())) == wmf_E_None && wmf_scan(api, 0, &bbox) == wmf_E_None &&
      wmf_display_size(api, &dw, &dh, 96, 96) == wmf_E_None && ScaledSize(dw, dh, xs, ys, ow, oh)) {
    wmf_gd_t* dev = WMF_GD_GetData(api);
    dev->type = wmf_gd_image;
    dev->bbox = bbox;
    dev->width = ow;
    dev->height = oh;
    if (wmf_play(api, 0, &bbox) == wmf_E_None && dev->gd_image) {
      const int* px = wmf_gd_image_pixels(dev->gd_image);
      out = px ? AllocBlock(uint64_t(ow) * oh * 3) : nullptr;
      if (out) {
        // gd true colour: 0xAARRGGBB with 7-bit alpha, 127 transparent.
        for (uint64_t i = 0, n = uint64_t(ow) * oh; i < n; ++i) {
          const uint32_t v = uint32_t(px[i]);
          const uint32_t a = 127 - ((v >> 24) & 0x7F);
          for (int c = 0; c < 3; ++c) {
            const uint32_t s = (v >> (16 - 8 * c)) & 0xFF;
            out[i * 3 + size_t(c)] = uint8_t((s * a + 255 * (127 - a) + 63) / 127);
          }
        }
      }
    }
  }
  wmf_api_destroy(api);
  if (!out) {
    SetLastError(kErrBadMetafile);
    return nullptr;
  }
  w = ow;
  h = oh;
  SetLastError(kErrNone);
  return out;
}

uint8_t* RenderSVG(const char* svg, size_t len, double fw, double fh, uint32_t& w, uint32_t& h, int32_t xs, int32_t ys) {
  GError* err = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg), gsize(len), &err);
  if (!handle) {
    if (err) g_error_free(err);
    SetLastError(kErrBadMetafile);
    return nullptr;
  }
  gdouble iw = 0, ih = 0;
  if (!(fw > 0 && fh > 0) && rsvg_handle_get_intrinsic_size_in_pixels(handle, &iw, &ih)) {
    fw = iw;
    fh = ih;
  }
  uint32_t ow, oh;
  uint8_t* out = nullptr;
  if (ScaledSize(fw, fh, xs, ys, ow, oh)) {
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(ow), int(oh));
    cairo_t* cr = cairo_create(surf);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    RsvgRectangle vp{0, 0, double(ow), double(oh)};
    if (rsvg_handle_render_document(handle, cr, &vp, &err)) {
      cairo_surface_flush(surf);
      const uint8_t* data = cairo_image_surface_get_data(surf);
      const int stride = cairo_image_surface_get_stride(surf);
      out = AllocBlock(uint64_t(ow) * oh * 3);
      for (uint32_t y = 0; out && y < oh; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        for (uint32_t x = 0; x < ow; ++x) {
          out[(size_t(y) * ow + x) * 3] = uint8_t(row[x] >> 16);
          out[(size_t(y) * ow + x) * 3 + 1] = uint8_t(row[x] >> 8);
          out[(size_t(y) * ow + x) * 3 + 2] = uint8_t(row[x]);
        }
      }
    }
    if (err) g_error_free(err);
    cairo_destroy(cr);
    cairo_surface_destroy(surf);
  }
  g_object_unref(handle);
  if (!out) {
    SetLastError(kErrBadMetafile);
    return nullptr;
  }
  w = ow;
  h = oh;
  SetLastError(kErrNone);
  return out;
}

uint8_t* RenderEMF(std::span<const uint8_t> bytes, uint32_t& w, uint32_t& h, int32_t xs, int32_t ys) {
  ByteReader r(bytes);
  if (r.U32LE() != 1) {
    SetLastError(kErrBadMetafile);
    return nullptr;
  }
  r.U32LE();
  const int32_t bl = int32_t(r.U32LE()), bt = int32_t(r.U32LE()), br = int32_t(r.U32LE()), bb = int32_t(r.U32LE());
  if (!r.ok()) {
    SetLastError(kErrBadMetafile);
    return nullptr;
  }
  const double fw = double(int64_t(br) - bl + 1), fh = double(int64_t(bb) - bt + 1);
  std::vector<char> copy(bytes.begin(), bytes.end());
  generatorOptions opts{};
  opts.nameSpace = const_cast<char*>("");
  opts.verbose = false;
  opts.emfplus = true;
  opts.svgDelimiter = true;
  opts.imgWidth = fw > 0 ? fw : 0;
  opts.imgHeight = fh > 0 ? fh : 0;
  char* svg = nullptr;
  size_t svg_len = 0;
  const int ok = emf2svg(copy.data(), copy.size(), &svg, &svg_len, &opts);
  if (!ok || !svg) {
    std::free(svg);
    SetLastError(kErrBadMetafile);
    return nullptr;
  }
  uint8_t* out = RenderSVG(svg, svg_len, fw, fh, w, h, xs, ys);
  std::free(svg);
  return out;
}

}  // namespace

uint8_t* ReadMetafile(const std::filesystem::path& path, uint32_t& w, uint32_t& h, int32_t xscale, int32_t yscale,
                      uint32_t, uint32_t) {
  auto src = OpenFileSource(path);
  if (!src) return nullptr;
  auto bytes = src->Bytes();
  const int32_t kind = GuessFileType(*src);
  if (kind == kGuessWMF) return RenderWMF(bytes, w, h, xscale, yscale);
  if (kind == kGuessEMF) return RenderEMF(bytes, w, h, xscale, yscale);
  SetLastError(kErrBadMetafile);
  return nullptr;
}

namespace {

// A bottom-up 24-bit DIB: BITMAPINFOHEADER and rows padded to 4 bytes.
std::vector<uint8_t> MakeDIB(const uint8_t* px, uint32_t w, uint32_t h, uint32_t row_bytes, uint32_t& header_size) {
  ByteWriter b;
  const uint32_t stride = ((w * 24 + 31) / 32) * 4;
  b.U32LE(40);
  b.U32LE(w);
  b.U32LE(h);
  b.U16LE(1);
  b.U16LE(24);
  b.U32LE(0);
  b.U32LE(stride * h);
  b.U32LE(3780);
  b.U32LE(3780);
  b.U32LE(0);
  b.U32LE(0);
  header_size = uint32_t(b.out.size());
  for (uint32_t y = 0; y < h; ++y) {
    const uint8_t* s = px + size_t(h - 1 - y) * row_bytes;
    for (uint32_t x = 0; x < w; ++x) {
      b.U8(s[x * 3 + 2]);
      b.U8(s[x * 3 + 1]);
      b.U8(s[x * 3]);
    }
    b.Zeros(stride - w * 3);
  }
  return b.out;
}

}  // namespace

bool WriteRGBToMetafile(Dest& dst, const uint8_t* px, uint32_t w, uint32_t h, uint32_t row_bytes, uint32_t kind,
                        uint32_t) {
  if (!px || w == 0 || h == 0 || row_bytes < uint64_t(w) * 3 || kind > 1 || uint64_t(w) * h * 3 > (1u << 30) ||
      (kind == 0 && (w > 32767 || h > 32767))) {
    SetLastError(kErrBadParam);
    return false;
  }
  uint32_t bih = 0;
  std::vector<uint8_t> dib = MakeDIB(px, w, h, row_bytes, bih);
  ByteWriter b;
  if (kind == 0) {
    // Placeable header (96 units per inch), then the standard header and
    // three records: window origin, window extent, the bitmap.
    const uint16_t words[10] = {0xCDD7, 0x9AC6, 0, 0, 0, uint16_t(w), uint16_t(h), 96, 0, 0};
    uint16_t sum = 0;
    for (uint16_t v : words) {
      b.U16LE(v);
      sum ^= v;
    }
    b.U16LE(sum);
    const uint32_t dib_words = uint32_t((dib.size() + 1) / 2);
    const uint32_t stretch = 3 + 2 + 1 + 8 + dib_words;  // size, function, rop, usage + 8 shorts, DIB
    const uint32_t total = 9 + 5 + 5 + stretch + 3;
    b.U16LE(1);
    b.U16LE(9);
    b.U16LE(0x300);
    b.U32LE(total);
    b.U16LE(0);
    b.U32LE(stretch);
    b.U16LE(0);
    b.U32LE(5); b.U16LE(0x020B); b.U16LE(0); b.U16LE(0);                      // SETWINDOWORG y, x
    b.U32LE(5); b.U16LE(0x020C); b.U16LE(h); b.U16LE(w);                      // SETWINDOWEXT y, x
    b.U32LE(stretch);
    b.U16LE(0x0F43);                                                          // STRETCHDIB
    b.U32LE(0x00CC0020);                                                      // SRCCOPY
    b.U16LE(0);                                                               // DIB_RGB_COLORS
    b.U16LE(h); b.U16LE(w); b.U16LE(0); b.U16LE(0);                           // source height, width, y, x
    b.U16LE(h); b.U16LE(w); b.U16LE(0); b.U16LE(0);                           // destination height, width, y, x
    b.Bytes(dib.data(), dib.size());
    if (dib.size() & 1) b.U8(0);
    b.U32LE(3);
    b.U16LE(0);                                                               // EOF
  } else {
    const uint32_t header = 88, eof = 20;
    const uint32_t stretch = 80 + uint32_t(dib.size());
    const uint32_t total = header + stretch + eof;
    const uint32_t mmw = uint32_t(std::lround(w * 2540.0 / 96)), mmh = uint32_t(std::lround(h * 2540.0 / 96));
    b.U32LE(1); b.U32LE(header);
    b.U32LE(0); b.U32LE(0); b.U32LE(w - 1); b.U32LE(h - 1);                   // bounds (device units)
    b.U32LE(0); b.U32LE(0); b.U32LE(mmw); b.U32LE(mmh);                       // frame (0.01 mm)
    b.U32LE(0x464D4520); b.U32LE(0x10000); b.U32LE(total); b.U32LE(3);
    b.U16LE(1); b.U16LE(0); b.U32LE(0); b.U32LE(0); b.U32LE(0);              // handles, reserved, description, palette
    b.U32LE(1920); b.U32LE(1080); b.U32LE(508); b.U32LE(286);                 // a 96 dpi reference device
    b.U32LE(0x51); b.U32LE(stretch);                                          // EMR_STRETCHDIBITS
    b.U32LE(0); b.U32LE(0); b.U32LE(w - 1); b.U32LE(h - 1);
    b.U32LE(0); b.U32LE(0); b.U32LE(0); b.U32LE(0); b.U32LE(w); b.U32LE(h);   // dest x, y, src x, y, cx, cy
    b.U32LE(80); b.U32LE(bih); b.U32LE(80 + bih); b.U32LE(uint32_t(dib.size()) - bih);
    b.U32LE(0); b.U32LE(0x00CC0020); b.U32LE(w); b.U32LE(h);
    b.Bytes(dib.data(), dib.size());
    b.U32LE(14); b.U32LE(eof); b.U32LE(0); b.U32LE(16); b.U32LE(eof);      // EMR_EOF
  }
  if (!dst.Write(b.out.data(), b.out.size())) return false;
  SetLastError(kErrNone);
  return true;
}

}  // namespace wyl::img
