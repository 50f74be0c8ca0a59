// The stock pictures' own lettering: a 5 x 7 dot-matrix alphabet (with two
// rows of descenders) drawn as strokes that join neighbouring dots, so the
// text of the guide pages and badges is the same on every machine, whatever
// fonts the system has.
#pragma once

#include <string>
#include <vector>

#include "content/generators/gen_common.h"

namespace wyl::gen {

// One straight stroke piece in glyph cells (x 0..4, y 0..8, baseline at 6).
struct GlyphSegment {
  float x0, y0, x1, y1;
};

// The pieces of the printable character c (space to '~'); others draw as '?'.
const std::vector<GlyphSegment>& GlyphStrokes(char c);

// Text laid out with `cell` pixels per dot: each character advances 6 cells,
// each line 11. Lines break at '\n' only.
struct StrokeText {
  double cell = 2.0;      // pixels per dot
  double weight = 0.55;   // half the stroke width, in cells
  double slant = 0.0;     // horizontal shift per cell upwards (italic)
};

// Width in pixels of the longest line of `text`.
int TextWidth(const std::string& text, const StrokeText& style);
// Height in pixels of `lines` lines.
int TextHeight(int lines, const StrokeText& style);
// Breaks `text` into lines no wider than `width` pixels at blanks.
std::vector<std::string> WrapText(const std::string& text, int width, const StrokeText& style);

// Draws text with its first line's top-left corner at (x, y), anti-aliased.
void DrawText(Picture& p, double x, double y, const std::string& text, const StrokeText& style, Rgb colour,
              float opacity = 1.0f);

// The pieces of a text as line segments in pixels (for signatures and masks).
std::vector<GlyphSegment> TextSegments(const std::string& text, double x, double y, const StrokeText& style);

// A round-capped line of half width `r` (pixels) laid over the picture; with
// `coverOnly` only the alpha channel takes the coverage (the larger wins).
void DrawSegment(Picture& p, const GlyphSegment& s, double r, Rgb colour, float opacity, bool coverOnly = false);

}  // namespace wyl::gen
