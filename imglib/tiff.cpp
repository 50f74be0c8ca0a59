// TIFF through libtiff: pages, dimension query with resolution, reading at 1,
// 8, 24 and 32 bits (16-bit samples reduced to 8), and writing 1, 8, 24 and
// 32 bits with any compression the library offers.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <tiffio.h>

#include "imglib/codecs.h"
#include "imglib/pixel_ops.h"

namespace wyl::img {

namespace {

struct MemStream {
  const uint8_t* ro = nullptr;  // reading
  std::vector<uint8_t>* rw = nullptr;  // writing
  uint64_t size = 0;
  uint64_t pos = 0;
};

tmsize_t ReadProc(thandle_t h, void* buf, tmsize_t n) {
  auto* s = static_cast<MemStream*>(h);
  const uint8_t* base = s->ro ? s->ro : (s->rw ? s->rw->data() : nullptr);
  uint64_t size = s->ro ? s->size : (s->rw ? s->rw->size() : 0);
  if (n < 0 || s->pos >= size) return 0;
  uint64_t k = std::min<uint64_t>(uint64_t(n), size - s->pos);
  std::memcpy(buf, base + s->pos, k);
  s->pos += k;
  return tmsize_t(k);
}

tmsize_t WriteProc(thandle_t h, void* buf, tmsize_t n) {
  auto* s = static_cast<MemStream*>(h);
  if (!s->rw || n < 0) return -1;
  try {
    if (s->pos + uint64_t(n) > s->rw->size()) s->rw->resize(s->pos + uint64_t(n));
  } catch (const std::bad_alloc&) {
    return -1;
  }
  std::memcpy(s->rw->data() + s->pos, buf, size_t(n));
  s->pos += uint64_t(n);
  return n;
}

toff_t SeekProc(thandle_t h, toff_t off, int whence) {
  auto* s = static_cast<MemStream*>(h);
  uint64_t size = s->ro ? s->size : s->rw->size();
  int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(s->pos) : int64_t(size);
  int64_t p = base + int64_t(off);
  if (p < 0) return toff_t(-1);
  s->pos = uint64_t(p);
  return toff_t(p);
}

int CloseProc(thandle_t) { return 0; }
toff_t SizeProc(thandle_t h) {
  auto* s = static_cast<MemStream*>(h);
  return s->ro ? s->size : s->rw->size();
}
int MapProc(thandle_t, void**, toff_t*) { return 0; }
void UnmapProc(thandle_t, void*, toff_t) {}

int Quiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

TIFF* Open(MemStream& ms, const char* mode) {
  TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
  TIFFOpenOptionsSetMaxSingleMemAlloc(opts, tmsize_t(kMaxPixels) * 4 + 4096);
  TIFFOpenOptionsSetErrorHandlerExtR(opts, Quiet, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(opts, Quiet, nullptr);
  TIFF* t = TIFFClientOpenExt("memory", mode, &ms, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc, MapProc,
                              UnmapProc, opts);
  TIFFOpenOptionsFree(opts);
  return t;
}

struct Reader {
  MemStream ms;
  TIFF* t = nullptr;
  ~Reader() {
    if (t) TIFFClose(t);
  }
  bool Open(Source& src) {
    auto b = src.Bytes();
    if (b.size() < 8) return false;
    ms.ro = b.data();
    ms.size = b.size();
    t = img::Open(ms, "rm");
    return t != nullptr;
  }
};

}  // namespace

uint32_t GetTIFFPageCount(Source& src) {
  Reader r;
  if (!r.Open(src)) {
    SetLastError(kErrBadTIFF);
    return 0;
  }
  SetLastError(kErrNone);
  return TIFFNumberOfDirectories(r.t);
}

bool GetTIFFDims(Source& src, Dims& d, uint32_t page) {
  Reader r;
  if (!r.Open(src) || (page && !TIFFSetDirectory(r.t, tdir_t(page)))) {
    SetLastError(kErrBadTIFF);
    return false;
  }
  uint32_t w = 0, h = 0;
  uint16_t bps = 1, spp = 1, unit = RESUNIT_INCH;
  float xr = 0, yr = 0;
  TIFFGetField(r.t, TIFFTAG_IMAGEWIDTH, &w);
  TIFFGetField(r.t, TIFFTAG_IMAGELENGTH, &h);
  TIFFGetFieldDefaulted(r.t, TIFFTAG_BITSPERSAMPLE, &bps);
  TIFFGetFieldDefaulted(r.t, TIFFTAG_SAMPLESPERPIXEL, &spp);
  d.width = w;
  d.height = h;
  d.bits = uint32_t(bps) * spp;
  d.color_type = -1;
  d.res = {};
  if (TIFFGetField(r.t, TIFFTAG_XRESOLUTION, &xr) && TIFFGetField(r.t, TIFFTAG_YRESOLUTION, &yr)) {
    TIFFGetFieldDefaulted(r.t, TIFFTAG_RESOLUTIONUNIT, &unit);
    d.res.x = xr;
    d.res.y = yr;
    d.res.unit = unit;
  }
  SetLastError(kErrNone);
  return true;
}

uint8_t* ReadTIFF(Source& src, uint32_t& w, uint32_t& h, uint32_t bpp, uint32_t page, Palette* pal, uint32_t) {
  if (bpp != 1 && bpp != 8 && bpp != 24 && bpp != 32) {
    SetLastError(kErrBadParam);
    return nullptr;
  }
  Reader r;
  if (!r.Open(src) || (page && !TIFFSetDirectory(r.t, tdir_t(page)))) {
    SetLastError(kErrBadTIFF);
    return nullptr;
  }
  TIFF* t = r.t;
  uint32_t iw = 0, ih = 0;
  uint16_t bps = 1, spp = 1, photo = PHOTOMETRIC_MINISBLACK, planar = PLANARCONFIG_CONTIG;
  TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &iw);
  TIFFGetField(t, TIFFTAG_IMAGELENGTH, &ih);
  TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &bps);
  TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &spp);
  TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &photo);
  TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &planar);
  // Fax coding of a blank page is the best ratio any TIFF coding reaches.
  if (!SizeAcceptable(iw, ih) || !PlausibleForFile(uint64_t(iw) * ih, r.ms.size, 20000)) {
    SetLastError(kErrTooLarge);
    return nullptr;
  }
  Palette local;
  Palette& p = pal ? *pal : local;
  const bool grey = (photo == PHOTOMETRIC_MINISBLACK || photo == PHOTOMETRIC_MINISWHITE) && spp == 1;
  const bool mapped = photo == PHOTOMETRIC_PALETTE && spp == 1;
  const bool tiled = TIFFIsTiled(t);
  // Indexed deliveries straight from the scanlines of 1- to 8-bit grey or
  // palette files; everything else through the library's RGBA reader.
  if (bpp <= 8 && (grey || mapped) && bps <= 8 && !tiled && planar == PLANARCONFIG_CONTIG &&
      (bps == 1 || bps == 2 || bps == 4 || bps == 8)) {
    tmsize_t sl = TIFFScanlineSize(t);
    if (sl <= 0 || uint64_t(sl) < (uint64_t(iw) * bps + 7) / 8) {
      SetLastError(kErrBadTIFF);
      return nullptr;
    }
    std::vector<uint8_t> line(static_cast<size_t>(sl));
    const uint32_t out_row = bpp == 1 ? (iw + 7) / 8 : iw;
    uint8_t* out = AllocBlock(uint64_t(out_row) * ih);
    if (!out) return nullptr;
    p = Palette{};
    const uint32_t levels = 1u << bps;
    if (mapped) {
      uint16_t *rm, *gm, *bm;
      if (!TIFFGetField(t, TIFFTAG_COLORMAP, &rm, &gm, &bm)) {
        FreeBlock(out);
        SetLastError(kErrBadTIFF);
        return nullptr;
      }
      p.count = levels;
      for (uint32_t i = 0; i < levels; ++i) p.Set(i, uint8_t(rm[i] >> 8), uint8_t(gm[i] >> 8), uint8_t(bm[i] >> 8));
    } else {
      p.SetGreyRamp(levels);
      if (photo == PHOTOMETRIC_MINISWHITE)
        for (uint32_t i = 0; i < levels; ++i) {
          uint8_t v = uint8_t(255 - i * 255 / (levels - 1));
          p.Set(i, v, v, v);
        }
    }
    for (uint32_t y = 0; y < ih; ++y) {
      if (TIFFReadScanline(t, line.data(), y, 0) < 0) {
        FreeBlock(out);
        SetLastError(kErrBadTIFF);
        return nullptr;
      }
      uint8_t* o = out + size_t(y) * out_row;
      if (bpp == 1 && bps == 1) {
        // Deliver 1 = black, 0 = white.
        for (uint32_t i = 0; i < out_row; ++i) o[i] = photo == PHOTOMETRIC_MINISWHITE || (mapped && p.entry[0][2] > p.entry[1][2]) ? line[i] : uint8_t(~line[i]);
        if (iw & 7) o[out_row - 1] &= uint8_t(0xFF << (8 - (iw & 7)));
        continue;
      }
      for (uint32_t x = 0; x < iw; ++x) {
        uint32_t bit = x * bps;
        uint32_t v = (line[bit >> 3] >> (8 - bps - (bit & 7))) & (levels - 1);
        if (bpp == 8) {
          o[x] = uint8_t(v);
        } else {
          const uint8_t* e = p.entry[v];
          bool black = (299 * e[2] + 587 * e[1] + 114 * e[0]) < 128000;
          if (x == 0) std::memset(o, 0, out_row);
          if (black) o[x >> 3] |= uint8_t(0x80 >> (x & 7));
        }
      }
    }
    if (bpp == 1) {
      p = Palette{};
      p.count = 2;
      p.Set(0, 255, 255, 255);
    }
    w = iw;
    h = ih;
    SetLastError(kErrNone);
    return out;
  }
  // 8-bit RGB and RGBA strips straight from the scanlines: the library's RGBA
  // reader would premultiply unassociated alpha.
  uint16_t orient = ORIENTATION_TOPLEFT;
  TIFFGetFieldDefaulted(t, TIFFTAG_ORIENTATION, &orient);
  if ((bpp == 24 || bpp == 32) && photo == PHOTOMETRIC_RGB && bps == 8 && (spp == 3 || spp == 4) && !tiled &&
      planar == PLANARCONFIG_CONTIG && orient == ORIENTATION_TOPLEFT) {
    tmsize_t sl = TIFFScanlineSize(t);
    if (sl <= 0 || uint64_t(sl) < uint64_t(iw) * spp) {
      SetLastError(kErrBadTIFF);
      return nullptr;
    }
    std::vector<uint8_t> line(static_cast<size_t>(sl));
    const uint32_t ob = bpp / 8;
    uint8_t* out = AllocBlock(uint64_t(iw) * ih * ob);
    if (!out) return nullptr;
    for (uint32_t y = 0; y < ih; ++y) {
      if (TIFFReadScanline(t, line.data(), y, 0) < 0) {
        FreeBlock(out);
        SetLastError(kErrBadTIFF);
        return nullptr;
      }
      uint8_t* o = out + size_t(y) * iw * ob;
      for (uint32_t x = 0; x < iw; ++x) {
        o[x * ob] = line[x * spp];
        o[x * ob + 1] = line[x * spp + 1];
        o[x * ob + 2] = line[x * spp + 2];
        if (ob == 4) o[x * 4 + 3] = spp == 4 ? line[x * 4 + 3] : 255;
      }
    }
    w = iw;
    h = ih;
    SetLastError(kErrNone);
    return out;
  }
  // Grey and RGB files of 16-bit, 32-bit or floating-point samples, contiguous
  // or in separate planes, which the library's RGBA reader does not take.
  uint16_t fmt = SAMPLEFORMAT_UINT;
  TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLEFORMAT, &fmt);
  const bool wide = (fmt == SAMPLEFORMAT_IEEEFP && (bps == 32 || bps == 64)) ||
                    (fmt != SAMPLEFORMAT_IEEEFP && (bps == 16 || bps == 32));
  if (wide && !tiled && (photo == PHOTOMETRIC_MINISBLACK || photo == PHOTOMETRIC_MINISWHITE || photo == PHOTOMETRIC_RGB) &&
      spp >= 1 && spp <= 8 && bpp != 1) {
    const uint32_t colour = photo == PHOTOMETRIC_RGB ? 3 : 1;
    if (spp < colour) {
      SetLastError(kErrBadTIFF);
      return nullptr;
    }
    const bool sep = planar == PLANARCONFIG_SEPARATE;
    const uint32_t bytes = bps / 8;
    tmsize_t sl = TIFFScanlineSize(t);
    const uint64_t need = uint64_t(iw) * bytes * (sep ? 1 : spp);
    if (sl <= 0 || uint64_t(sl) < need) {
      SetLastError(kErrBadTIFF);
      return nullptr;
    }
    std::vector<double> vals;
    try {
      vals.resize(size_t(uint64_t(iw) * ih * (colour == 3 ? 4 : 1)));
    } catch (const std::bad_alloc&) {
      SetLastError(kErrOutOfMemory);
      return nullptr;
    }
    const uint32_t used = colour == 3 ? std::min<uint32_t>(spp, 4) : 1;
    std::vector<uint8_t> line(static_cast<size_t>(sl));
    auto sample = [&](const uint8_t* p) -> double {
      if (fmt == SAMPLEFORMAT_IEEEFP) {
        if (bps == 32) { float f; std::memcpy(&f, p, 4); return std::isfinite(f) ? f : 0.0; }
        double d; std::memcpy(&d, p, 8); return std::isfinite(d) ? d : 0.0;
      }
      if (bps == 16) { uint16_t v; std::memcpy(&v, p, 2); return v / 65535.0; }
      uint32_t v; std::memcpy(&v, p, 4); return v / 4294967295.0;
    };
    for (uint32_t c = 0; c < (sep ? used : 1); ++c)
      for (uint32_t y = 0; y < ih; ++y) {
        if (TIFFReadScanline(t, line.data(), y, uint16_t(c)) < 0) {
          SetLastError(kErrBadTIFF);
          return nullptr;
        }
        for (uint32_t x = 0; x < iw; ++x)
          for (uint32_t k = (sep ? c : 0); k < (sep ? c + 1 : used); ++k) {
            const uint8_t* p = line.data() + (sep ? size_t(x) * bytes : (size_t(x) * spp + k) * bytes);
            vals[(size_t(y) * iw + x) * (colour == 3 ? 4 : 1) + k] = sample(p);
          }
      }
    // Floating-point files hold 0..1 (or 0..255); other ranges are stretched.
    double lo = 0, hi = 1;
    if (fmt == SAMPLEFORMAT_IEEEFP) {
      double mn = 0, mx = 0;
      for (double v : vals) { mn = std::min(mn, v); mx = std::max(mx, v); }
      if (mn >= 0 && mx <= 1) hi = 1;
      else if (mn >= 0 && mx <= 255) hi = 255;
      else { lo = mn; hi = mx > mn ? mx : mn + 1; }
    }
    std::vector<uint8_t> rgba(size_t(iw) * ih * 4, 255);
    const size_t n = size_t(iw) * ih;
    for (size_t i = 0; i < n; ++i) {
      auto to8 = [&](double v) {
        double t = (v - lo) / (hi - lo) * 255.0 + 0.5;
        if (!std::isfinite(t)) t = v > lo ? 255.0 : 0.0;  // ranges too wide for doubles
        return uint8_t(std::clamp(t, 0.0, 255.0));
      };
      if (colour == 3) {
        for (uint32_t k = 0; k < used; ++k) rgba[i * 4 + k] = to8(vals[i * 4 + k]);
      } else {
        uint8_t g = to8(vals[i]);
        if (photo == PHOTOMETRIC_MINISWHITE) g = uint8_t(255 - g);
        rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = g;
      }
    }
    uint8_t* out = ConvertRGBADepth(rgba.data(), iw, ih, bpp, pal);
    if (!out) return nullptr;
    w = iw;
    h = ih;
    SetLastError(kErrNone);
    return out;
  }
  char emsg[1024] = "";
  if (!TIFFRGBAImageOK(t, emsg)) {
    SetLastError(kErrBadTIFF);
    return nullptr;
  }
  uint8_t* raster = AllocBlock(uint64_t(iw) * ih * 4);
  if (!raster) return nullptr;
  if (!TIFFReadRGBAImageOriented(t, iw, ih, reinterpret_cast<uint32_t*>(raster), ORIENTATION_TOPLEFT, 0)) {
    FreeBlock(raster);
    SetLastError(kErrBadTIFF);
    return nullptr;
  }
  // The raster holds ABGR words: bytes red, green, blue, alpha in memory on
  // little-endian machines.
  uint8_t* out;
  if (bpp == 32) {
    out = raster;
  } else if (bpp == 1) {
    out = ConvertRGBADepth(raster, iw, ih, 1, pal);
    FreeBlock(raster);
    if (out) {  // 1 = black, 0 = white, as for bilevel files
      const uint64_t n = uint64_t((iw + 7) / 8) * ih;
      for (uint64_t i = 0; i < n; ++i) out[i] = uint8_t(~out[i]);
      if (iw & 7)
        for (uint32_t y = 0; y < ih; ++y) out[size_t(y) * ((iw + 7) / 8) + (iw + 7) / 8 - 1] &= uint8_t(0xFF << (8 - (iw & 7)));
      p = Palette{};
      p.count = 2;
      p.Set(0, 255, 255, 255);
    }
  } else {
    out = ConvertRGBADepth(raster, iw, ih, bpp, pal);
    FreeBlock(raster);
  }
  if (!out) return nullptr;
  w = iw;
  h = ih;
  SetLastError(kErrNone);
  return out;
}

namespace {

bool WriteOnePage(TIFF* t, const TIFFPage& pg, uint32_t compression, const Resolution& res, uint32_t flags,
                  uint32_t page, uint32_t pages) {
  const uint32_t w = pg.w, h = pg.h, bpp = pg.bpp;
  uint16_t spp = bpp == 24 ? 3 : bpp == 32 ? 4 : 1;
  uint16_t bps = bpp == 1 ? 1 : 8;
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, w);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, h);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, bps);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, spp);
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  if (pages > 1) {
    TIFFSetField(t, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
    TIFFSetField(t, TIFFTAG_PAGENUMBER, uint16_t(page), uint16_t(pages));
  }
  std::vector<uint16_t> cmap;
  if (bpp == 1) {
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, (flags & kTIFFZeroIsBlack) ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_MINISWHITE);
  } else if (bpp == 8) {
    if (!pg.pal) return false;
    cmap.resize(768);
    for (int i = 0; i < 256; ++i) {
      cmap[size_t(i)] = uint16_t(pg.pal->entry[i][2] * 257);
      cmap[size_t(256 + i)] = uint16_t(pg.pal->entry[i][1] * 257);
      cmap[size_t(512 + i)] = uint16_t(pg.pal->entry[i][0] * 257);
    }
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
    TIFFSetField(t, TIFFTAG_COLORMAP, cmap.data(), cmap.data() + 256, cmap.data() + 512);
  } else {
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    if (bpp == 32) {
      uint16_t extra = EXTRASAMPLE_UNASSALPHA;
      TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
  }
  uint16_t comp = uint16_t(compression ? compression : COMPRESSION_NONE);
  if (!TIFFIsCODECConfigured(comp)) comp = COMPRESSION_NONE;
  // The fax codings take bilevel images only; JPEG no palettes or bilevel.
  if ((comp == COMPRESSION_CCITTRLE || comp == COMPRESSION_CCITTFAX3 || comp == COMPRESSION_CCITTFAX4) && bpp != 1)
    comp = COMPRESSION_NONE;
  if (comp == COMPRESSION_JPEG && bpp <= 8) comp = COMPRESSION_NONE;
  TIFFSetField(t, TIFFTAG_COMPRESSION, comp);
  if (comp == COMPRESSION_LZW || comp == COMPRESSION_ADOBE_DEFLATE) TIFFSetField(t, TIFFTAG_PREDICTOR, PREDICTOR_NONE);
  if (res.x > 0 && res.y > 0) {
    TIFFSetField(t, TIFFTAG_XRESOLUTION, float(res.x));
    TIFFSetField(t, TIFFTAG_YRESOLUTION, float(res.y));
    TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, uint16_t(res.unit >= 1 && res.unit <= 3 ? res.unit : 1));
  }
  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
  const size_t rb = bpp == 1 ? (w + 7) / 8 : size_t(w) * (bpp / 8);
  std::vector<uint8_t> line(rb);
  for (uint32_t y = 0; y < h; ++y) {
    std::memcpy(line.data(), pg.px + size_t(y) * pg.row_bytes, rb);
    if (TIFFWriteScanline(t, line.data(), y, 0) < 0) return false;
  }
  return TIFFWriteDirectory(t) != 0;
}

}  // namespace

bool WriteTIFFPages(Dest& dst, const std::vector<TIFFPage>& pages, uint32_t compression, const Resolution& res) {
  for (const auto& pg : pages) {
    if (!pg.px || pg.w == 0 || pg.h == 0 || (pg.bpp != 1 && pg.bpp != 8 && pg.bpp != 24 && pg.bpp != 32) ||
        uint64_t(pg.row_bytes) * 8 < uint64_t(pg.w) * pg.bpp) {
      SetLastError(kErrBadParam);
      return false;
    }
  }
  std::vector<uint8_t> buf;
  MemStream ms;
  ms.rw = &buf;
  TIFF* t = Open(ms, "w");
  if (!t) {
    SetLastError(kErrTIFFMisc);
    return false;
  }
  bool ok = true;
  for (size_t i = 0; i < pages.size() && ok; ++i)
    ok = WriteOnePage(t, pages[i], compression, res, pages[i].bpp == 1 ? 0 : 0, uint32_t(i), uint32_t(pages.size()));
  TIFFClose(t);
  if (!ok) {
    SetLastError(kErrTIFFMisc);
    return false;
  }
  if (!dst.Write(buf.data(), buf.size())) return false;
  SetLastError(kErrNone);
  return true;
}

bool WriteTIFF(Dest& dst, const uint8_t* px, uint32_t w, uint32_t h, uint32_t bpp, uint32_t row_bytes,
               const Palette* pal, uint32_t compression, const Resolution& res, uint32_t flags) {
  if (!px || w == 0 || h == 0 || (bpp != 1 && bpp != 8 && bpp != 24 && bpp != 32) ||
      uint64_t(row_bytes) * 8 < uint64_t(w) * bpp || (bpp == 8 && !pal)) {
    SetLastError(kErrBadParam);
    return false;
  }
  std::vector<uint8_t> buf;
  MemStream ms;
  ms.rw = &buf;
  TIFF* t = Open(ms, "w");
  if (!t) {
    SetLastError(kErrTIFFMisc);
    return false;
  }
  bool ok = WriteOnePage(t, TIFFPage{px, w, h, bpp, row_bytes, pal}, compression, res, flags, 0, 1);
  TIFFClose(t);
  if (!ok) {
    SetLastError(kErrTIFFMisc);
    return false;
  }
  if (!dst.Write(buf.data(), buf.size())) return false;
  SetLastError(kErrNone);
  return true;
}

}  // namespace wyl::img
