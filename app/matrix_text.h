// Status texts in a dot-matrix LED look: a built-in atlas of 96 characters
// (5 x 7 dots of 2 x 2 pixels in 16 x 22 cells), the stamper that writes a
// string into bottom-up 32-bit pixel rows, and CMatrixTextDisp, a one-line
// display that centres a text that fits and scrolls one that does not.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/colorref.h"
#include "platform/core/geometry.h"
#include "platform/gui/window.h"

namespace wyl {

class CBitmapText {
 public:
  static constexpr int kAtlasWidth = 512, kAtlasHeight = 66, kCellWidth = 16, kCellHeight = 22;
  // The atlas: 0 gap, 1 unlit dot, 2 lit dot; first row at the top.
  static const std::vector<uint8_t>& Atlas();
  // The atlas rectangle of a character byte (read as a signed 8-bit value).
  static Rect GetGlyphCell(char c);
  // x, y: the top-left of the first cell, y counted from the top row.
  void StampText(uint8_t* pixels, int width, int height, int x, int y, float scale, const std::string& text,
                 Colorref colour) const;
};

class CMatrixTextDisp : public Window {
 public:
  static constexpr int kControlId = 123456, kTimer = 0, kTimerMs = 300;
  bool CreateOverControl(Window* parent, Window* placeholder);
  bool CreateDisplay(Window* parent, const Rect& r);
  void SetText(const std::string& text);
  std::string GetText() const { return m_text; }
  // For tests: the laid-out text, the scroll state, the pixels.
  const std::string& Shown() const { return m_shown; }
  int Minimum() const { return m_min; }
  int LastOffset() const { return m_lastOffset; }
  void ScrollStep();
  const std::vector<uint8_t>& Pixels() const { return m_bits; }

 protected:
  bool OnEraseBackground(Dc&) override { return true; }
  void OnPaint(Dc& dc) override;
  void OnTimer(int id) override;
  // A new size: new pixels, the text laid out again.
  void OnSize(int cx, int cy) override;

 private:
  void Stamp(const std::string& s);
  std::string m_text;
  int m_pos = 0, m_lastOffset = 0, m_min = 0;
  std::string m_shown;
  int m_textY = 0;
  int m_backwards = 1;
  Colorref m_colour = RGB(255, 0, 0);
  std::vector<uint8_t> m_bits;  // bottom-up BGRA rows of the client area
  int m_w = 0, m_h = 0;
};

}  // namespace wyl
