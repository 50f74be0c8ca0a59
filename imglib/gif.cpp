// GIF through giflib: the first frame of a file (animated files give their
// first picture) as 8-bit indices with its colour table, and writing one
// 8-bit frame.
#include <algorithm>
#include <cstring>
#include <vector>

#include <gif_lib.h>

#include "imglib/codecs.h"

namespace wyl::img {

namespace {

struct In {
  std::span<const uint8_t> b;
  size_t pos = 0;
};

int InputFn(GifFileType* g, GifByteType* buf, int n) {
  auto* in = static_cast<In*>(g->UserData);
  if (n < 0) return 0;
  size_t k = std::min<size_t>(size_t(n), in->b.size() - in->pos);
  std::memcpy(buf, in->b.data() + in->pos, k);
  in->pos += k;
  return int(k);
}

struct GifReader {
  In in;
  GifFileType* g = nullptr;
  ~GifReader() {
    if (g) DGifCloseFile(g, nullptr);
  }
  bool Open(Source& src) {
    in.b = src.Bytes();
    if (in.b.size() < 13 || std::memcmp(in.b.data(), "GIF", 3) != 0) return false;
    int err = 0;
    g = DGifOpen(&in, InputFn, &err);
    return g != nullptr;
  }
};

}  // namespace

bool GetGIFDims(Source& src, Dims& d) {
  GifReader r;
  if (!r.Open(src)) {
    SetLastError(kErrBadGIF);
    return false;
  }
  d.width = uint32_t(r.g->SWidth);
  d.height = uint32_t(r.g->SHeight);
  d.bits = r.g->SColorMap ? uint32_t(r.g->SColorMap->BitsPerPixel) : 8;
  d.color_type = -1;
  d.res = {};
  SetLastError(kErrNone);
  return true;
}

uint8_t* ReadGIF(Source& src, uint32_t& w, uint32_t& h, Palette* pal, uint32_t) {
  GifReader r;
  if (!r.Open(src)) {
    SetLastError(kErrBadGIF);
    return nullptr;
  }
  GifFileType* g = r.g;
  GifRecordType rec;
  int transparent = -1;
  do {
    if (DGifGetRecordType(g, &rec) == GIF_ERROR) break;
    if (rec == EXTENSION_RECORD_TYPE) {
      int code;
      GifByteType* ext;
      if (DGifGetExtension(g, &code, &ext) == GIF_ERROR) break;
      if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4 && (ext[1] & 1)) transparent = ext[4];
      while (ext) {
        if (DGifGetExtensionNext(g, &ext) == GIF_ERROR) {
          SetLastError(kErrBadGIF);
          return nullptr;
        }
      }
    } else if (rec == IMAGE_DESC_RECORD_TYPE) {
      if (DGifGetImageDesc(g) == GIF_ERROR) break;
      const GifImageDesc& d = g->Image;
      // LZW codes at most a few thousand pixels per code.
      if (d.Width <= 0 || d.Height <= 0 || !SizeAcceptable(uint32_t(d.Width), uint32_t(d.Height)) ||
          !PlausibleForFile(uint64_t(d.Width) * uint64_t(d.Height), r.in.b.size(), 3000)) {
        SetLastError(kErrTooLarge);
        return nullptr;
      }
      // The picture is placed on the logical screen when it fits there.
      uint32_t sw = uint32_t(g->SWidth), sh = uint32_t(g->SHeight);
      bool on_screen = SizeAcceptable(sw, sh) && PlausibleForFile(uint64_t(sw) * sh, r.in.b.size(), 3000) && d.Left >= 0 && d.Top >= 0 &&
                       uint64_t(d.Left) + uint64_t(d.Width) <= sw && uint64_t(d.Top) + uint64_t(d.Height) <= sh;
      if (!on_screen) {
        sw = uint32_t(d.Width);
        sh = uint32_t(d.Height);
      }
      const ColorMapObject* cm = d.ColorMap ? d.ColorMap : g->SColorMap;
      uint8_t fill = uint8_t(transparent >= 0 ? transparent : g->SBackGroundColor);
      uint8_t* out = AllocBlock(uint64_t(sw) * sh);
      if (!out) return nullptr;
      std::memset(out, fill, size_t(sw) * sh);
      const uint32_t ox = on_screen ? uint32_t(d.Left) : 0, oy = on_screen ? uint32_t(d.Top) : 0;
      std::vector<GifPixelType> line(size_t(d.Width));
      auto read_row = [&](uint32_t y) {
        if (DGifGetLine(g, line.data(), d.Width) == GIF_ERROR) return false;
        std::memcpy(out + size_t(oy + y) * sw + ox, line.data(), line.size());
        return true;
      };
      bool ok = true;
      if (d.Interlace) {
        static const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
        for (int p = 0; p < 4 && ok; ++p)
          for (int y = start[p]; y < d.Height && ok; y += step[p]) ok = read_row(uint32_t(y));
      } else {
        for (int y = 0; y < d.Height && ok; ++y) ok = read_row(uint32_t(y));
      }
      if (!ok) {
        FreeBlock(out);
        SetLastError(kErrBadGIF);
        return nullptr;
      }
      Palette p;
      p.count = 256;
      if (cm && cm->Colors && cm->ColorCount > 0) {
        for (int i = 0; i < std::min(cm->ColorCount, 256); ++i)
          p.Set(uint32_t(i), cm->Colors[i].Red, cm->Colors[i].Green, cm->Colors[i].Blue);
        p.count = uint32_t(std::min(cm->ColorCount, 256));
      } else {
        p.SetGreyRamp(256);
      }
      if (pal) *pal = p;
      w = sw;
      h = sh;
      SetLastError(kErrNone);
      return out;
    }
  } while (rec != TERMINATE_RECORD_TYPE);
  SetLastError(kErrBadGIF);
  return nullptr;
}

namespace {
struct Out {
  Dest* d;
  bool failed = false;
};
int OutputFn(GifFileType* g, const GifByteType* buf, int n) {
  auto* o = static_cast<Out*>(g->UserData);
  if (n < 0 || !o->d->Write(buf, size_t(n))) {
    o->failed = true;
    return 0;
  }
  return n;
}
}  // namespace

bool WriteGIF(Dest& dst, const uint8_t* px, uint32_t w, uint32_t h, uint32_t row_bytes, uint32_t interlace,
              int32_t transparent, uint32_t bits, const Palette* pal, uint32_t) {
  if (!px || !pal || w == 0 || h == 0 || w > 65535 || h > 65535 || row_bytes < w || bits < 1 || bits > 8) {
    SetLastError(kErrBadParam);
    return false;
  }
  Out o{&dst};
  int err = 0;
  GifFileType* g = EGifOpen(&o, OutputFn, &err);
  if (!g) {
    SetLastError(kErrBadGIF);
    return false;
  }
  const int n = 1 << bits;
  std::vector<GifColorType> colors(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    colors[size_t(i)].Red = pal->entry[i][2];
    colors[size_t(i)].Green = pal->entry[i][1];
    colors[size_t(i)].Blue = pal->entry[i][0];
  }
  ColorMapObject* cm = GifMakeMapObject(n, colors.data());
  bool ok = cm && EGifPutScreenDesc(g, int(w), int(h), int(bits), 0, cm) != GIF_ERROR;
  if (ok && transparent >= 0 && transparent < n) {
    GifByteType gce[4] = {1, 0, 0, GifByteType(transparent)};
    ok = EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, 4, gce) != GIF_ERROR;
  }
  ok = ok && EGifPutImageDesc(g, 0, 0, int(w), int(h), interlace != 0, nullptr) != GIF_ERROR;
  std::vector<GifPixelType> line(w);
  auto put = [&](uint32_t y) {
    const uint8_t* s = px + size_t(y) * row_bytes;
    for (uint32_t x = 0; x < w; ++x) line[x] = GifPixelType(s[x] & (n - 1));
    return EGifPutLine(g, line.data(), int(w)) != GIF_ERROR;
  };
  if (ok && interlace) {
    static const uint32_t start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
    for (int p = 0; p < 4 && ok; ++p)
      for (uint32_t y = start[p]; y < h && ok; y += step[p]) ok = put(y);
  } else {
    for (uint32_t y = 0; y < h && ok; ++y) ok = put(y);
  }
  if (cm) GifFreeMapObject(cm);
  if (EGifCloseFile(g, &err) == GIF_ERROR) ok = false;
  if (!ok) {
    SetLastError(o.failed ? kErrFileWrite : kErrBadGIF);
    return false;
  }
  SetLastError(kErrNone);
  return true;
}

}  // namespace wyl::img
