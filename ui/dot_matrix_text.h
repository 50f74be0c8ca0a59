// CDotMatrixText: text as 5 x 8 dot characters of a backlit character LCD,
// written into the program's bottom-up 32-bit pixel rows (row 0 is the
// bottom), with configurable dot size, gaps and colours.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/colorref.h"

namespace wyl::ui {

class CDotMatrixText {
 public:
  int m_nDotSize = 3;
  int m_nDotGap = 1;
  int m_nCharGap = 2;
  Colorref m_crLit = RGB(121, 228, 254);
  Colorref m_crUnlit = RGB(0, 60, 255);
  Colorref m_crBack = RGB(0, 77, 255);
  int m_bFillAll = 0;

  void MeasureText(int columns, int rows, int* width, int* height) const;
  // x is the left edge of the text block, y its lowest row. The fourth byte
  // of a pixel is never touched.
  void DrawText(uint8_t* pixels, int width, int height, int x, int y, std::string_view text) const;
  // The eight rows of the glyph of `code` (0x20..0x7F), top first; bit 4 is
  // the leftmost column. Null for other codes.
  static const uint8_t* Glyph(int code);
};

}  // namespace wyl::ui
