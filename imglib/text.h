// Text drawn into image buffers: one anti-aliased line (or a block of lines)
// in a font description, measured and drawn into 1-, 3- and 4-byte buffers or
// rendered as an 8-bit coverage mask. Glyphs come from FreeType; faces are
// found through fontconfig after the face table of platform/core/font_faces.h
// ("Arial" is drawn with Liberation Sans, the user-interface face with DejaVu
// Sans), so text in a picture matches the same face on screen.
//
// Buffers are rows top to bottom with a row stride, samples red first (as in
// ops_image.h). Every call sets the calling thread's last error and returns
// false on bad arguments or when no font can be loaded, leaving the buffer as
// it was. Calls may come from any thread; glyph rendering is serialised.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "imglib/ops_image.h"

namespace wyl::img {

// A font as the system describes one. height < 0: the characters' height in
// pixels (em size); height > 0: the cell height (ascent + descent); 0: 12 px.
// An empty face or "default" is the user-interface face.
struct TextFont {
  std::string face;
  int32_t height = -12;
  int32_t weight = 400;  // 700 and above draw bold
  bool italic = false;
};

// Drawing-format flags, with the values of the system's text-drawing flags.
enum : uint32_t {
  kTextLeft = 0x00,
  kTextCenter = 0x01,
  kTextRight = 0x02,
  kTextVCenter = 0x04,
  kTextBottom = 0x08,
  kTextWordBreak = 0x10,
  kTextSingleLine = 0x20,
};

// Flags of the plain drawing calls (DrawTextOn*): 0x04 anti-aliased edges,
// 0x40 clip to the rectangle (the buffer always clips).
enum : uint32_t { kTextDrawSmooth = 0x04, kTextDrawClip = 0x40 };

struct TextRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
};

// The size of the text laid out in `bounds` with `format` (a single line
// unless the format breaks words or the text holds line breaks): the width of
// the widest line and the height of all lines. `extra` is added between
// characters (pixels). False when no font can be loaded.
bool GetTextLineSize2(const std::string& text, const TextFont& font, const TextRect& bounds,
                      uint32_t format, int32_t extra, int32_t* width, int32_t* height);

// The opacity (0..1) of the smooth-text calls on this thread; 1 by default.
void SetTextTransparency(double opacity);

// Draws the text in `colour` (0x00BBGGRR) into a 3-byte buffer, placed in
// `rect` by `format`, blended by its coverage and the text transparency.
// `smooth` 0 draws hard edges, any other value anti-aliased ones.
bool DrawSmoothTextOnRGB2(uint8_t* px, int32_t width, int32_t height, int32_t rowBytes,
                          const std::string& text, const TextFont& font, int32_t smooth,
                          const TextRect& rect, uint32_t format, int32_t extra, Colorref colour);

// The plain calls of the image object: the face by name and the character
// height in pixels, drawn from the rectangle's top left. The 8-bit call
// writes palette index `index` where the coverage is at least one half (the
// palette is not blended); the 1-bit call sets or clears bits (most
// significant bit first) to `index` & 1.
bool DrawTextOnRGBA(uint8_t* px, int32_t width, int32_t height, int32_t rowBytes, const std::string& text,
                    const std::string& face, int32_t size, const TextRect& rect, int32_t extra,
                    uint32_t flags, Colorref colour);
bool DrawTextOnRGB(uint8_t* px, int32_t width, int32_t height, int32_t rowBytes, const std::string& text,
                   const std::string& face, int32_t size, const TextRect& rect, int32_t extra,
                   uint32_t flags, Colorref colour);
bool DrawTextOn8Bit(uint8_t* px, int32_t width, int32_t height, int32_t rowBytes, const std::string& text,
                    const std::string& face, int32_t size, const TextRect& rect, int32_t extra,
                    uint32_t flags, uint8_t index);
bool DrawTextOn1Bit(uint8_t* px, int32_t width, int32_t height, int32_t rowBytes, const std::string& text,
                    const std::string& face, int32_t size, const TextRect& rect, int32_t extra,
                    uint32_t flags, uint8_t index);

// The text's coverage (0..255 a pixel, rows top to bottom, width x height) at
// its measured size, anti-aliased: for callers that composite it themselves
// (text layers and nodes with shadows and glows). An empty text or a text
// that measures 0 gives an empty mask and true.
struct TextMask {
  int32_t width = 0, height = 0;
  std::vector<uint8_t> coverage;
};
bool RenderTextMask(const std::string& text, const TextFont& font, uint32_t format, int32_t extra,
                    TextMask& out);

// The font file a face is drawn with (for tests and diagnostics); empty when
// fontconfig finds none.
std::string ResolveFontFile(const TextFont& font);

}  // namespace wyl::img
