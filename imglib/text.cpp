// Text into image buffers on FreeType and fontconfig. A text is laid out
// once into a coverage mask (lines, alignment, kerning, synthetic bold and
// oblique where the face has none), then the mask is composited into the
// caller's buffer. FreeType's library and faces are not thread-safe, so all
// glyph work runs under one lock; faces are cached by file and index.
#include "imglib/text.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <tuple>

#include "imglib/errors.h"
#include "platform/core/font_faces.h"
#include "platform/core/text.h"

namespace wyl::img {

namespace {

// Limits that keep a hostile size or text from allocating without bound.
constexpr int32_t kMaxPixelSize = 4096;
constexpr size_t kMaxTextBytes = 1 << 16;
constexpr uint64_t kMaxMaskPixels = 1ull << 26;

thread_local double t_opacity = 1.0;

struct LoadedFace {
  FT_Face face = nullptr;
  bool bold = false;    // the face itself is bold
  bool italic = false;  // the face itself is italic or oblique
};

struct Fonts {
  std::mutex lock;
  FT_Library library = nullptr;
  bool fcReady = false;
  std::map<std::pair<std::string, int>, LoadedFace> faces;
  std::map<std::tuple<std::string, bool, bool>, std::pair<std::string, int>> files;

  ~Fonts() {
    for (auto& [key, f] : faces)
      if (f.face) FT_Done_Face(f.face);
    if (library) FT_Done_FreeType(library);
  }
};

Fonts& TheFonts() {
  static Fonts fonts;
  return fonts;
}

std::string FamilyOf(const std::string& face) {
  const std::string key = ToLowerAscii(face);
  if (key.empty() || key == "default") return kFallbackFontFamily;
  if (const char* family = KnownFontFamily(face)) return family;
  return face;
}

// The font file and face index for a family and style (lock held).
std::pair<std::string, int> MatchFile(Fonts& f, const std::string& family, bool bold, bool italic) {
  auto key = std::make_tuple(ToLowerAscii(family), bold, italic);
  auto it = f.files.find(key);
  if (it != f.files.end()) return it->second;
  if (!f.fcReady) f.fcReady = FcInit() == FcTrue;
  std::pair<std::string, int> result{"", 0};
  if (f.fcReady) {
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(kFallbackFontFamily));
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    if (match) {
      FcChar8* file = nullptr;
      int index = 0;
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        result = {reinterpret_cast<const char*>(file), index};
      }
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
  }
  f.files.emplace(key, result);
  return result;
}

// The face for a font description (lock held); nullptr when none loads.
LoadedFace* LoadFace(Fonts& f, const TextFont& font) {
  if (!f.library && FT_Init_FreeType(&f.library) != 0) {
    f.library = nullptr;
    return nullptr;
  }
  const bool bold = font.weight >= 600;
  auto file = MatchFile(f, FamilyOf(font.face), bold, font.italic);
  if (file.first.empty()) return nullptr;
  auto it = f.faces.find(file);
  if (it == f.faces.end()) {
    LoadedFace lf;
    if (FT_New_Face(f.library, file.first.c_str(), file.second, &lf.face) != 0) lf.face = nullptr;
    if (lf.face) {
      lf.bold = (lf.face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
      lf.italic = (lf.face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
      FT_Select_Charmap(lf.face, FT_ENCODING_UNICODE);
    }
    it = f.faces.emplace(file, lf).first;
  }
  return it->second.face ? &it->second : nullptr;
}

// Sets the face's size for the font's height (lock held).
bool SetSize(FT_Face face, int32_t height) {
  int32_t px = height < 0 ? -height : 12;
  if (height > 0 && face->units_per_EM > 0) {
    const double cell = double(face->ascender - face->descender);
    px = cell > 0 ? int32_t(std::lround(height * double(face->units_per_EM) / cell)) : height;
  }
  px = std::clamp(px, 1, kMaxPixelSize);
  return FT_Set_Pixel_Sizes(face, 0, FT_UInt(px)) == 0;
}

std::u32string DecodeUtf8(const std::string& s) {
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = s[i];
    char32_t cp = 0xFFFD;
    size_t n = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c >> 5) == 6 && i + 1 < s.size()) {
      cp = ((c & 0x1F) << 6) | (s[i + 1] & 0x3F);
      n = 2;
    } else if ((c >> 4) == 14 && i + 2 < s.size()) {
      cp = ((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
      n = 3;
    } else if ((c >> 3) == 30 && i + 3 < s.size()) {
      cp = ((c & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F);
      n = 4;
    }
    out.push_back(cp);
    i += n;
  }
  return out;
}

// One glyph placed on its line: its index and pen position (26.6).
struct Placed {
  FT_UInt glyph;
  FT_Pos x;
};

struct Line {
  std::vector<Placed> glyphs;
  int32_t width = 0;  // pixels
};

struct Layout {
  std::vector<Line> lines;
  int32_t ascent = 0, descent = 0, lineHeight = 0;
  int32_t width = 0, height = 0;
};

// Advance of one glyph in 26.6, with the synthetic bold's extra width.
FT_Pos Advance(FT_Face face, FT_UInt glyph, bool embolden) {
  if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT) != 0) return 0;
  FT_Pos adv = face->glyph->advance.x;
  if (embolden) adv += FT_MulFix(face->units_per_EM, face->size->metrics.y_scale) / 24;
  return adv;
}

// Lays the text out in lines (lock held). maxWidth > 0 breaks words there.
void LayOut(FT_Face face, bool embolden, const std::u32string& text, uint32_t format, int32_t extra,
            int32_t maxWidth, Layout& out) {
  const FT_Size_Metrics& m = face->size->metrics;
  out.ascent = int32_t((m.ascender + 63) >> 6);
  out.descent = int32_t((-m.descender + 63) >> 6);
  out.lineHeight = std::max<int32_t>(1, out.ascent + out.descent);
  const bool single = (format & kTextSingleLine) != 0;
  const bool breakWords = !single && (format & kTextWordBreak) && maxWidth > 0;
  const bool kern = FT_HAS_KERNING(face);
  const FT_Pos extra26 = FT_Pos(extra) * 64;

  out.lines.clear();
  out.lines.emplace_back();
  FT_Pos pen = 0;
  FT_UInt prev = 0;
  size_t lastSpace = SIZE_MAX;  // index in the current line's glyphs after a space
  FT_Pos penAtSpace = 0;
  auto finishLine = [&](Line& line, FT_Pos end) { line.width = int32_t((end + 63) >> 6); };
  for (char32_t cp : text) {
    if (cp == U'\r') continue;
    if (cp == U'\n' && !single) {
      finishLine(out.lines.back(), pen);
      out.lines.emplace_back();
      pen = 0;
      prev = 0;
      lastSpace = SIZE_MAX;
      continue;
    }
    if (cp == U'\n' || cp == U'\t') cp = U' ';
    const FT_UInt g = FT_Get_Char_Index(face, cp);
    if (kern && prev && g) {
      FT_Vector k{};
      if (FT_Get_Kerning(face, prev, g, FT_KERNING_DEFAULT, &k) == 0) pen += k.x;
    }
    const FT_Pos adv = Advance(face, g, embolden) + extra26;
    Line* line = &out.lines.back();
    if (breakWords && cp != U' ' && ((pen + adv + 63) >> 6) > maxWidth && lastSpace != SIZE_MAX &&
        lastSpace < line->glyphs.size()) {
      // Move the word after the last space to a new line.
      Line next;
      const FT_Pos shift = line->glyphs[lastSpace].x;
      for (size_t i = lastSpace; i < line->glyphs.size(); ++i)
        next.glyphs.push_back({line->glyphs[i].glyph, line->glyphs[i].x - shift});
      line->glyphs.resize(lastSpace);
      finishLine(*line, penAtSpace);
      pen -= shift;
      out.lines.push_back(std::move(next));
      line = &out.lines.back();
      lastSpace = SIZE_MAX;
    }
    line->glyphs.push_back({g, pen});
    pen += adv;
    prev = g;
    if (cp == U' ') {
      lastSpace = line->glyphs.size();
      penAtSpace = line->glyphs.back().x;
    }
  }
  finishLine(out.lines.back(), pen);
  out.width = 0;
  for (const Line& l : out.lines) out.width = std::max(out.width, l.width);
  out.height = out.lineHeight * int32_t(out.lines.size());
}

// Renders a layout into a coverage mask of mw x mh whose text block's top
// left lands at (ox, oy); lines aligned by format (lock held).
void RenderLayout(FT_Face face, bool embolden, bool oblique, bool smooth, const Layout& lay, uint32_t format,
                  int32_t blockWidth, int32_t ox, int32_t oy, int32_t mw, int32_t mh, uint8_t* mask) {
  const FT_Render_Mode mode = smooth ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO;
  const FT_Int32 loadFlags = smooth ? FT_LOAD_DEFAULT : (FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME);
  for (size_t li = 0; li < lay.lines.size(); ++li) {
    const Line& line = lay.lines[li];
    int32_t lx = 0;
    if (format & kTextCenter)
      lx = (blockWidth - line.width) / 2;
    else if (format & kTextRight)
      lx = blockWidth - line.width;
    const int32_t baseline = oy + int32_t(li) * lay.lineHeight + lay.ascent;
    for (const Placed& p : line.glyphs) {
      if (FT_Load_Glyph(face, p.glyph, loadFlags) != 0) continue;
      FT_GlyphSlot slot = face->glyph;
      if (embolden) FT_GlyphSlot_Embolden(slot);
      if (oblique) FT_GlyphSlot_Oblique(slot);
      if (FT_Render_Glyph(slot, mode) != 0) continue;
      const FT_Bitmap& bm = slot->bitmap;
      const int32_t gx = ox + lx + int32_t(p.x >> 6) + slot->bitmap_left;
      const int32_t gy = baseline - slot->bitmap_top;
      for (uint32_t r = 0; r < bm.rows; ++r) {
        const int32_t y = gy + int32_t(r);
        if (y < 0 || y >= mh) continue;
        const unsigned char* src = bm.buffer + int64_t(r) * bm.pitch;
        uint8_t* dst = mask + int64_t(y) * mw;
        for (uint32_t c = 0; c < bm.width; ++c) {
          const int32_t x = gx + int32_t(c);
          if (x < 0 || x >= mw) continue;
          uint8_t v;
          if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
            v = (src[c >> 3] & (0x80 >> (c & 7))) ? 255 : 0;
          else
            v = src[c];
          dst[x] = std::max(dst[x], v);
        }
      }
    }
  }
}

// Renders `text` placed in `rect` by `format` into a mask covering the rect
// (clipped to the buffer of bw x bh); the mask's origin is (mx, my) in
// buffer coordinates. False when no font loads.
struct PlacedMask {
  int32_t mx = 0, my = 0, mw = 0, mh = 0;
  std::vector<uint8_t> cov;
};

bool RenderInRect(const std::string& text, const TextFont& font, bool smooth, const TextRect& rect,
                  uint32_t format, int32_t extra, int32_t bw, int32_t bh, PlacedMask& out) {
  out = PlacedMask{};
  if (text.size() > kMaxTextBytes) {
    SetLastError(kErrBadParam);
    return false;
  }
  // The visible part of the rectangle.
  const int32_t cl = std::max(0, rect.left), ct = std::max(0, rect.top);
  const int32_t cr = std::min(bw, rect.right), cb = std::min(bh, rect.bottom);
  Fonts& f = TheFonts();
  std::lock_guard<std::mutex> hold(f.lock);
  LoadedFace* lf = LoadFace(f, font);
  if (!lf || !SetSize(lf->face, font.height)) {
    SetLastError(kErrFont);
    return false;
  }
  const bool embolden = font.weight >= 600 && !lf->bold;
  const bool oblique = font.italic && !lf->italic;
  Layout lay;
  LayOut(lf->face, embolden, DecodeUtf8(text), format, extra, rect.right - rect.left, lay);
  SetLastError(kErrNone);
  if (cr <= cl || cb <= ct || lay.width <= 0) return true;
  const int32_t rw = rect.right - rect.left, rh = rect.bottom - rect.top;
  int32_t bx = rect.left, by = rect.top;
  if (format & kTextCenter)
    bx = rect.left + (rw - lay.width) / 2;
  else if (format & kTextRight)
    bx = rect.right - lay.width;
  if (format & kTextVCenter)
    by = rect.top + (rh - lay.height) / 2;
  else if (format & kTextBottom)
    by = rect.bottom - lay.height;
  out.mx = cl;
  out.my = ct;
  out.mw = cr - cl;
  out.mh = cb - ct;
  out.cov.assign(size_t(out.mw) * size_t(out.mh), 0);
  RenderLayout(lf->face, embolden, oblique, smooth, lay, format, lay.width, bx - cl, by - ct, out.mw, out.mh,
               out.cov.data());
  return true;
}

bool ValidBuffer(const uint8_t* px, int32_t w, int32_t h, int32_t rowBytes, int32_t minRow) {
  return px && w > 0 && h > 0 && rowBytes >= minRow;
}

// Blends the colour over 3 or 4 bytes a pixel by the mask and opacity.
void BlendColour(uint8_t* px, int32_t rowBytes, int32_t bpp, const PlacedMask& m, Colorref colour,
                 double opacity) {
  const int r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
  const int op = int(std::lround(std::clamp(opacity, 0.0, 1.0) * 256.0));
  for (int32_t y = 0; y < m.mh; ++y) {
    uint8_t* row = px + int64_t(m.my + y) * rowBytes + int64_t(m.mx) * bpp;
    const uint8_t* cov = m.cov.data() + int64_t(y) * m.mw;
    for (int32_t x = 0; x < m.mw; ++x) {
      const int a = (cov[x] * op) >> 8;  // 0..255
      if (a == 0) continue;
      uint8_t* p = row + int64_t(x) * bpp;
      p[0] = uint8_t((p[0] * (255 - a) + r * a + 127) / 255);
      p[1] = uint8_t((p[1] * (255 - a) + g * a + 127) / 255);
      p[2] = uint8_t((p[2] * (255 - a) + b * a + 127) / 255);
    }
  }
}

TextFont PlainFont(const std::string& face, int32_t size) {
  TextFont f;
  f.face = face;
  f.height = -std::max<int32_t>(1, size);
  return f;
}

bool DrawPlain(uint8_t* px, int32_t w, int32_t h, int32_t rowBytes, int32_t bpp, const std::string& text,
               const std::string& face, int32_t size, const TextRect& rect, int32_t extra, uint32_t flags,
               Colorref colour) {
  if (!ValidBuffer(px, w, h, rowBytes, w * bpp) || size <= 0) {
    SetLastError(kErrBadParam);
    return false;
  }
  PlacedMask m;
  if (!RenderInRect(text, PlainFont(face, size), (flags & kTextDrawSmooth) != 0, rect, kTextLeft, extra, w,
                    h, m))
    return false;
  BlendColour(px, rowBytes, bpp, m, colour, 1.0);
  return true;
}

}  // namespace

bool GetTextLineSize2(const std::string& text, const TextFont& font, const TextRect& bounds, uint32_t format,
                      int32_t extra, int32_t* width, int32_t* height) {
  if (width) *width = 0;
  if (height) *height = 0;
  if (text.size() > kMaxTextBytes) {
    SetLastError(kErrBadParam);
    return false;
  }
  Fonts& f = TheFonts();
  std::lock_guard<std::mutex> hold(f.lock);
  LoadedFace* lf = LoadFace(f, font);
  if (!lf || !SetSize(lf->face, font.height)) {
    SetLastError(kErrFont);
    return false;
  }
  Layout lay;
  LayOut(lf->face, font.weight >= 600 && !lf->bold, DecodeUtf8(text), format, extra,
         bounds.right - bounds.left, lay);
  if (!text.empty()) {
    if (width) *width = lay.width;
    if (height) *height = lay.height;
  }
  SetLastError(kErrNone);
  return true;
}

void SetTextTransparency(double opacity) { t_opacity = std::clamp(opacity, 0.0, 1.0); }

bool DrawSmoothTextOnRGB2(uint8_t* px, int32_t width, int32_t height, int32_t rowBytes, const std::string& text,
                          const TextFont& font, int32_t smooth, const TextRect& rect, uint32_t format,
                          int32_t extra, Colorref colour) {
  if (!ValidBuffer(px, width, height, rowBytes, width * 3)) {
    SetLastError(kErrBadParam);
    return false;
  }
  PlacedMask m;
  if (!RenderInRect(text, font, smooth != 0, rect, format, extra, width, height, m)) return false;
  BlendColour(px, rowBytes, 3, m, colour, t_opacity);
  return true;
}

bool DrawTextOnRGBA(uint8_t* px, int32_t width, int32_t height, int32_t rowBytes, const std::string& text,
                    const std::string& face, int32_t size, const TextRect& rect, int32_t extra, uint32_t flags,
                    Colorref colour) {
  return DrawPlain(px, width, height, rowBytes, 4, text, face, size, rect, extra, flags, colour);
}

bool DrawTextOnRGB(uint8_t* px, int32_t width, int32_t height, int32_t rowBytes, const std::string& text,
                   const std::string& face, int32_t size, const TextRect& rect, int32_t extra, uint32_t flags,
                   Colorref colour) {
  return DrawPlain(px, width, height, rowBytes, 3, text, face, size, rect, extra, flags, colour);
}

namespace {

// Index-coloured targets (8-bit and 1-bit) take the text as a hard mask:
// every pixel at least half covered is set through `setPixel(row, x)`.
template <typename SetPixel>
bool DrawIndexed(uint8_t* px, int32_t width, int32_t height, int32_t rowBytes, int32_t minRowBytes,
                 const std::string& text, const std::string& face, int32_t size, const TextRect& rect,
                 int32_t extra, uint32_t flags, SetPixel setPixel) {
  if (!ValidBuffer(px, width, height, rowBytes, minRowBytes) || size <= 0) {
    SetLastError(kErrBadParam);
    return false;
  }
  PlacedMask m;
  if (!RenderInRect(text, PlainFont(face, size), (flags & kTextDrawSmooth) != 0, rect, kTextLeft, extra, width,
                    height, m))
    return false;
  for (int32_t y = 0; y < m.mh; ++y) {
    uint8_t* row = px + int64_t(m.my + y) * rowBytes;
    const uint8_t* cov = m.cov.data() + int64_t(y) * m.mw;
    for (int32_t x = 0; x < m.mw; ++x)
      if (cov[x] >= 128) setPixel(row, m.mx + x);
  }
  return true;
}

}  // namespace

bool DrawTextOn8Bit(uint8_t* px, int32_t width, int32_t height, int32_t rowBytes, const std::string& text,
                    const std::string& face, int32_t size, const TextRect& rect, int32_t extra, uint32_t flags,
                    uint8_t index) {
  return DrawIndexed(px, width, height, rowBytes, width, text, face, size, rect, extra, flags,
                     [index](uint8_t* row, int32_t x) { row[x] = index; });
}

bool DrawTextOn1Bit(uint8_t* px, int32_t width, int32_t height, int32_t rowBytes, const std::string& text,
                    const std::string& face, int32_t size, const TextRect& rect, int32_t extra, uint32_t flags,
                    uint8_t index) {
  return DrawIndexed(px, width, height, rowBytes, (width + 7) / 8, text, face, size, rect, extra, flags,
                     [index](uint8_t* row, int32_t x) {
                       const uint8_t bit = uint8_t(0x80 >> (x & 7));
                       if (index & 1)
                         row[x >> 3] |= bit;
                       else
                         row[x >> 3] &= uint8_t(~bit);
                     });
}

bool RenderTextMask(const std::string& text, const TextFont& font, uint32_t format, int32_t extra,
                    TextMask& out) {
  int32_t w = 0, h = 0;
  if (!GetTextLineSize2(text, font, TextRect{0, 0, 100000, 100000}, format, extra, &w, &h)) return false;
  TextMask mask;
  if (w > 0 && h > 0) {
    if (uint64_t(w) * uint64_t(h) > kMaxMaskPixels) {
      SetLastError(kErrTooLarge);
      return false;
    }
    PlacedMask m;
    // Lay out again with the measured width so that alignment within lines holds.
    if (!RenderInRect(text, font, true, TextRect{0, 0, w, h}, format & ~(kTextVCenter | kTextBottom), extra, w,
                      h, m))
      return false;
    mask.width = w;
    mask.height = h;
    mask.coverage = std::move(m.cov);
  }
  out = std::move(mask);
  SetLastError(kErrNone);
  return true;
}

std::string ResolveFontFile(const TextFont& font) {
  Fonts& f = TheFonts();
  std::lock_guard<std::mutex> hold(f.lock);
  return MatchFile(f, FamilyOf(font.face), font.weight >= 600, font.italic).first;
}

}  // namespace wyl::img
