#include "content/generators/stroke_font.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace wyl::gen {

namespace {

// Rows of five dots, top to bottom, '#' on; rows 7 and 8 hold descenders.
// Missing rows at the end are empty.
const char* const kGlyphRows[95] = {
    "",                                                     // ' '
    "..#.. ..#.. ..#.. ..#.. ..#.. ..... ..#..",            // !
    ".#.#. .#.#.",                                          // "
    ".#.#. .#.#. ##### .#.#. ##### .#.#. .#.#.",            // #
    "..#.. .#### #.#.. .###. ..#.# ####. ..#..",            // $
    "##... ##..# ...#. ..#.. .#... #..## ...##",            // %
    ".##.. #..#. #.#.. .#... #.#.# #..#. .##.#",            // &
    "..#.. ..#.. .#...",                                    // '
    "...#. ..#.. .#... .#... .#... ..#.. ...#.",            // (
    ".#... ..#.. ...#. ...#. ...#. ..#.. .#...",            // )
    "..... ..#.. #.#.# .###. #.#.# ..#..",                  // *
    "..... ..#.. ..#.. ##### ..#.. ..#..",                  // +
    "..... ..... ..... ..... ..... .##.. ..#.. .#...",      // ,
    "..... ..... ..... #####",                              // -
    "..... ..... ..... ..... ..... .##.. .##..",            // .
    "..... ....# ...#. ..#.. .#... #....",                  // /
    ".###. #...# #..## #.#.# ##..# #...# .###.",            // 0
    "..#.. .##.. ..#.. ..#.. ..#.. ..#.. .###.",            // 1
    ".###. #...# ....# ...#. ..#.. .#... #####",            // 2
    "##### ...#. ..#.. ...#. ....# #...# .###.",            // 3
    "...#. ..##. .#.#. #..#. ##### ...#. ...#.",            // 4
    "##### #.... ####. ....# ....# #...# .###.",            // 5
    "..##. .#... #.... ####. #...# #...# .###.",            // 6
    "##### ....# ...#. ..#.. .#... .#... .#...",            // 7
    ".###. #...# #...# .###. #...# #...# .###.",            // 8
    ".###. #...# #...# .#### ....# ...#. .##..",            // 9
    "..... .##.. .##.. ..... .##.. .##..",                  // :
    "..... .##.. .##.. ..... .##.. ..#.. .#...",            // ;
    "...#. ..#.. .#... #.... .#... ..#.. ...#.",            // <
    "..... ..... ##### ..... #####",                        // =
    ".#... ..#.. ...#. ....# ...#. ..#.. .#...",            // >
    ".###. #...# ....# ...#. ..#.. ..... ..#..",            // ?
    ".###. #...# ....# .##.# #.#.# #.#.# .###.",            // @
    ".###. #...# #...# ##### #...# #...# #...#",            // A
    "####. #...# #...# ####. #...# #...# ####.",            // B
    ".###. #...# #.... #.... #.... #...# .###.",            // C
    "####. #...# #...# #...# #...# #...# ####.",            // D
    "##### #.... #.... ####. #.... #.... #####",            // E
    "##### #.... #.... ####. #.... #.... #....",            // F
    ".###. #...# #.... #.### #...# #...# .####",            // G
    "#...# #...# #...# ##### #...# #...# #...#",            // H
    ".###. ..#.. ..#.. ..#.. ..#.. ..#.. .###.",            // I
    "..### ...#. ...#. ...#. ...#. #..#. .##..",            // J
    "#...# #..#. #.#.. ##... #.#.. #..#. #...#",            // K
    "#.... #.... #.... #.... #.... #.... #####",            // L
    "#...# ##.## #.#.# #.#.# #...# #...# #...#",            // M
    "#...# #...# ##..# #.#.# #..## #...# #...#",            // N
    ".###. #...# #...# #...# #...# #...# .###.",            // O
    "####. #...# #...# ####. #.... #.... #....",            // P
    ".###. #...# #...# #...# #.#.# #..#. .##.#",            // Q
    "####. #...# #...# ####. #.#.. #..#. #...#",            // R
    ".#### #.... #.... .###. ....# ....# ####.",            // S
    "##### ..#.. ..#.. ..#.. ..#.. ..#.. ..#..",            // T
    "#...# #...# #...# #...# #...# #...# .###.",            // U
    "#...# #...# #...# #...# #...# .#.#. ..#..",            // V
    "#...# #...# #...# #.#.# #.#.# #.#.# .#.#.",            // W
    "#...# #...# .#.#. ..#.. .#.#. #...# #...#",            // X
    "#...# #...# .#.#. ..#.. ..#.. ..#.. ..#..",            // Y
    "##### ....# ...#. ..#.. .#... #.... #####",            // Z
    ".###. .#... .#... .#... .#... .#... .###.",            // [
    "..... #.... .#... ..#.. ...#. ....#",                  // backslash
    ".###. ...#. ...#. ...#. ...#. ...#. .###.",            // ]
    "..#.. .#.#. #...#",                                    // ^
    "..... ..... ..... ..... ..... ..... #####",            // _
    ".#... ..#..",                                          // `
    "..... ..... .###. ....# .#### #...# .####",            // a
    "#.... #.... #.##. ##..# #...# #...# ####.",            // b
    "..... ..... .###. #.... #.... #...# .###.",            // c
    "....# ....# .##.# #..## #...# #...# .####",            // d
    "..... ..... .###. #...# ##### #.... .###.",            // e
    "..##. .#..# .#... ###.. .#... .#... .#...",            // f
    "..... ..... .#### #...# #...# #...# .#### ....# .###.",  // g
    "#.... #.... #.##. ##..# #...# #...# #...#",            // h
    "..#.. ..... .##.. ..#.. ..#.. ..#.. .###.",            // i
    "...#. ..... ..##. ...#. ...#. ...#. ...#. #..#. .##..",  // j
    "#.... #.... #..#. #.#.. ##... #.#.. #..#.",            // k
    ".##.. ..#.. ..#.. ..#.. ..#.. ..#.. .###.",            // l
    "..... ..... ##.#. #.#.# #.#.# #.#.# #.#.#",            // m
    "..... ..... #.##. ##..# #...# #...# #...#",            // n
    "..... ..... .###. #...# #...# #...# .###.",            // o
    "..... ..... ####. #...# #...# #...# ####. #.... #....",  // p
    "..... ..... .#### #...# #...# #...# .#### ....# ....#",  // q
    "..... ..... #.##. ##..# #.... #.... #....",            // r
    "..... ..... .###. #.... .###. ....# ####.",            // s
    ".#... .#... ###.. .#... .#... .#..# ..##.",            // t
    "..... ..... #...# #...# #...# #..## .##.#",            // u
    "..... ..... #...# #...# #...# .#.#. ..#..",            // v
    "..... ..... #...# #...# #.#.# #.#.# .#.#.",            // w
    "..... ..... #...# .#.#. ..#.. .#.#. #...#",            // x
    "..... ..... #...# #...# #...# #...# .#### ....# .###.",  // y
    "..... ..... ##### ...#. ..#.. .#... #####",            // z
    "...#. ..#.. ..#.. .#... ..#.. ..#.. ...#.",            // {
    "..#.. ..#.. ..#.. ..#.. ..#.. ..#.. ..#..",            // |
    ".#... ..#.. ..#.. ...#. ..#.. ..#.. .#...",            // }
    "..... ..... .#... #.#.# ...#.",                        // ~
};

constexpr int kRows = 9, kCols = 5;

// Joins every pair of neighbouring dots: across, down, and diagonally where
// the two dots share no orthogonal neighbour that would already join them.
std::vector<GlyphSegment> BuildGlyph(const char* rows) {
  std::array<std::array<bool, kCols>, kRows> on{};
  int r = 0, c = 0;
  for (const char* p = rows; *p && r < kRows; ++p) {
    if (*p == ' ') {
      ++r;
      c = 0;
      continue;
    }
    if (c < kCols) on[r][c] = *p == '#';
    ++c;
  }
  auto at = [&](int y, int x) { return y >= 0 && y < kRows && x >= 0 && x < kCols && on[y][x]; };
  std::vector<GlyphSegment> out;
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kCols; ++x) {
      if (!on[y][x]) continue;
      bool joined = false;
      auto join = [&](int y1, int x1) {
        out.push_back({float(x), float(y), float(x1), float(y1)});
        joined = true;
      };
      if (at(y, x + 1)) join(y, x + 1);
      if (at(y + 1, x)) join(y + 1, x);
      if (at(y + 1, x + 1) && !at(y, x + 1) && !at(y + 1, x)) join(y + 1, x + 1);
      if (at(y + 1, x - 1) && !at(y, x - 1) && !at(y + 1, x)) join(y + 1, x - 1);
      // A dot joined only from above or the left is drawn by that piece.
      if (!joined && !at(y, x - 1) && !at(y - 1, x) && !at(y - 1, x - 1) && !at(y - 1, x + 1))
        out.push_back({float(x), float(y), float(x), float(y)});
    }
  return out;
}

}  // namespace

const std::vector<GlyphSegment>& GlyphStrokes(char c) {
  static const std::vector<std::vector<GlyphSegment>> glyphs = [] {
    std::vector<std::vector<GlyphSegment>> g;
    for (const char* rows : kGlyphRows) g.push_back(BuildGlyph(rows));
    return g;
  }();
  const int i = (c >= ' ' && c <= '~') ? c - ' ' : '?' - ' ';
  return glyphs[size_t(i)];
}

int TextWidth(const std::string& text, const StrokeText& style) {
  size_t longest = 0, run = 0;
  for (char c : text) {
    if (c == '\n') {
      run = 0;
      continue;
    }
    longest = std::max(longest, ++run);
  }
  if (longest == 0) return 0;
  return int(std::ceil((double(longest) * 6 - 1) * style.cell + 2 * style.weight * style.cell + 7 * style.slant * style.cell));
}

int TextHeight(int lines, const StrokeText& style) {
  return lines <= 0 ? 0 : int(std::ceil(((lines - 1) * 11 + 9) * style.cell));
}

std::vector<std::string> WrapText(const std::string& text, int width, const StrokeText& style) {
  std::vector<std::string> lines;
  std::string paragraph;
  auto flush = [&](const std::string& para) {
    std::string line, word;
    auto place = [&] {
      if (word.empty()) return;
      const std::string tried = line.empty() ? word : line + " " + word;
      if (!line.empty() && TextWidth(tried, style) > width) {
        lines.push_back(line);
        line = word;
      } else {
        line = tried;
      }
      word.clear();
    };
    for (char c : para) {
      if (c == ' ') place();
      else word.push_back(c);
    }
    place();
    lines.push_back(line);
  };
  for (char c : text) {
    if (c == '\n') {
      flush(paragraph);
      paragraph.clear();
    } else {
      paragraph.push_back(c);
    }
  }
  flush(paragraph);
  return lines;
}

std::vector<GlyphSegment> TextSegments(const std::string& text, double x, double y, const StrokeText& style) {
  std::vector<GlyphSegment> out;
  const double s = style.cell, pad = style.weight * s;
  double cx = x + pad, cy = y + pad;
  for (char c : text) {
    if (c == '\n') {
      cx = x + pad;
      cy += 11 * s;
      continue;
    }
    for (const GlyphSegment& g : GlyphStrokes(c)) {
      // Slant leans the glyph about its baseline (row 6).
      auto px = [&](float gx, float gy) { return cx + gx * s + (6 - gy) * style.slant * s; };
      out.push_back({float(px(g.x0, g.y0)), float(cy + g.y0 * s), float(px(g.x1, g.y1)), float(cy + g.y1 * s)});
    }
    cx += 6 * s;
  }
  return out;
}

void DrawSegment(Picture& p, const GlyphSegment& s, double r, Rgb colour, float opacity, bool coverOnly) {
  const int x0 = std::max(0, int(std::floor(std::min(s.x0, s.x1) - r - 1)));
  const int x1 = std::min(p.w - 1, int(std::ceil(std::max(s.x0, s.x1) + r + 1)));
  const int y0 = std::max(0, int(std::floor(std::min(s.y0, s.y1) - r - 1)));
  const int y1 = std::min(p.h - 1, int(std::ceil(std::max(s.y0, s.y1) + r + 1)));
  const double dx = s.x1 - s.x0, dy = s.y1 - s.y0, len2 = dx * dx + dy * dy;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const double px = x + 0.5 - s.x0, py = y + 0.5 - s.y0;
      const double t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0, 1.0) : 0.0;
      const double d = std::hypot(px - t * dx, py - t * dy);
      const float cover = float(std::clamp(r + 0.5 - d, 0.0, 1.0)) * opacity;
      if (cover <= 0) continue;
      float& a = p.alpha[size_t(y) * p.w + x];
      if (coverOnly) {
        a = std::max(a, cover * 255.f);
        continue;
      }
      p.Blend(x, y, colour, cover);
    }
}

void DrawText(Picture& p, double x, double y, const std::string& text, const StrokeText& style, Rgb colour,
              float opacity) {
  // Coverage is gathered first, then laid once, so overlapping pieces of a
  // glyph do not build up.
  Picture cover(p.w, p.h, {0, 0, 0});
  std::fill(cover.alpha.begin(), cover.alpha.end(), 0.f);
  for (const GlyphSegment& s : TextSegments(text, x, y, style)) DrawSegment(cover, s, style.weight * style.cell, colour, 1.0f, true);
  for (int yy = 0; yy < p.h; ++yy)
    for (int xx = 0; xx < p.w; ++xx) {
      const float a = cover.alpha[size_t(yy) * p.w + xx];
      if (a > 0) p.Blend(xx, yy, colour, a / 255.f * opacity);
    }
}

}  // namespace wyl::gen
