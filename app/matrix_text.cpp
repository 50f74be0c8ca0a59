#include "app/matrix_text.h"

#include <algorithm>
#include <cstring>

#include "platform/gui/dc.h"
#include "ui/dot_matrix_text.h"

namespace wyl {

namespace {

// Rows top first, "1" lit, leftmost column first.
struct Fixed {
  char c;
  const char* rows[7];
};
const Fixed kFixed[] = {
    {' ', {"00000", "00000", "00000", "00000", "00000", "00000", "00000"}},
    {'0', {"01110", "10001", "10011", "10101", "11001", "10001", "01110"}},
    {'A', {"01110", "10001", "10001", "10001", "11111", "10001", "10001"}},
    {'a', {"00000", "00000", "01110", "00001", "01111", "10001", "01111"}},
    {'g', {"00000", "01111", "10001", "01111", "00001", "10001", "01110"}},
    {'~', {"01000", "10101", "00010", "00000", "00000", "00000", "00000"}},
    {'!', {"00100", "00100", "00100", "00100", "00000", "00100", "00100"}},
    {'\\', {"00000", "10000", "01000", "00100", "00010", "00001", "00000"}},
};

std::vector<uint8_t> BuildAtlas() {
  std::vector<uint8_t> a(size_t(CBitmapText::kAtlasWidth) * CBitmapText::kAtlasHeight, 0);
  for (int c = 32; c < 128; ++c) {
    uint8_t rows[7] = {};
    // The character-LCD font of the dark kit, its first seven rows.
    if (const uint8_t* g = ui::CDotMatrixText::Glyph(c)) std::memcpy(rows, g, 7);
    for (const Fixed& f : kFixed)
      if (f.c == c)
        for (int j = 0; j < 7; ++j) {
          rows[j] = 0;
          for (int i = 0; i < 5; ++i) rows[j] = uint8_t(rows[j] | ((f.rows[j][i] == '1') << (4 - i)));
        }
    if (c == 127) std::fill(rows, rows + 7, uint8_t(0x1F));
    const int left = ((c - 32) % 32) * CBitmapText::kCellWidth, top = ((c - 32) / 32) * CBitmapText::kCellHeight;
    for (int j = 0; j < 7; ++j)
      for (int i = 0; i < 5; ++i) {
        const uint8_t v = (rows[j] >> (4 - i)) & 1 ? 2 : 1;
        for (int dy = 0; dy < 2; ++dy)
          for (int dx = 0; dx < 2; ++dx)
            a[size_t(top + 3 * j + dy) * CBitmapText::kAtlasWidth + size_t(left + 3 * i + dx)] = v;
      }
  }
  return a;
}

}  // namespace

const std::vector<uint8_t>& CBitmapText::Atlas() {
  static const std::vector<uint8_t> atlas = BuildAtlas();
  return atlas;
}

Rect CBitmapText::GetGlyphCell(char ch) {
  const int c = static_cast<signed char>(ch);
  const int column = c < 64 ? c - 32 : c < 96 ? c - 64 : c - 96;
  const int left = 16 * column, top = 22 * ((c - 32) / 32);
  return Rect(left, top, left + 14, top + 20);
}

void CBitmapText::StampText(uint8_t* pixels, int width, int height, int x, int y, float scale, const std::string& text,
                            Colorref colour) const {
  if (!pixels || text.empty() || width <= 0 || height <= 0) return;
  const float s = scale > 0 ? scale : 0.1f;
  const int cw = int(16 * s), ch = int(22 * s), m = std::max(int(4 * s), 1);
  const uint8_t lv[3][3] = {{0, uint8_t(int(GetBValue(colour) * 0.2f)), GetBValue(colour)},
                            {0, uint8_t(int(GetGValue(colour) * 0.2f)), GetGValue(colour)},
                            {0, uint8_t(int(GetRValue(colour) * 0.2f)), GetRValue(colour)}};
  const int n = int(text.size());
  // The box: the cells, m columns left, m - 1 rows above and one below; not
  // cleared at all when it would reach past the left or bottom edge.
  const int bx0 = x - m, bx1 = x + n * cw - 1, by0 = y - m + 1, by1 = y + ch;
  if (bx0 >= 0 && by1 <= height - 1) {
    for (int row = std::max(0, by0); row <= by1; ++row) {
      uint8_t* line = pixels + size_t(height - 1 - row) * width * 4;
      for (int col = bx0; col <= std::min(bx1, width - 1); ++col) std::memset(line + size_t(col) * 4, 0, 4);
    }
  }
  const std::vector<uint8_t>& atlas = Atlas();
  for (int i = 0; i < n; ++i) {
    const Rect cell = GetGlyphCell(text[size_t(i)]);
    const int X = x + i * cw;
    for (int j = 0; j < ch; ++j) {
      const int row = y + j;
      if (row < 0 || row >= height) continue;
      const int ay = int(float(j) / s + float(cell.top));
      if (ay < 0 || ay >= kAtlasHeight) continue;
      uint8_t* line = pixels + size_t(height - 1 - row) * width * 4;
      for (int k = 0; k < cw; ++k) {
        const int col = X + k;
        if (col < 0 || col >= width) continue;
        const int ax = int(float(k) / s + float(cell.left));
        if (ax < 0 || ax >= kAtlasWidth) continue;
        int v = atlas[size_t(ay) * kAtlasWidth + size_t(ax)];
        if (v > 2) v = 0;
        uint8_t* p = line + size_t(col) * 4;
        p[0] = lv[0][v], p[1] = lv[1][v], p[2] = lv[2][v];
      }
    }
  }
}

// --- the display ---------------------------------------------------------------

bool CMatrixTextDisp::CreateOverControl(Window* parent, Window* placeholder) {
  if (!parent || !placeholder) return false;
  return CreateDisplay(parent, parent->ScreenToClient(placeholder->GetWindowRect()));
}

bool CMatrixTextDisp::CreateDisplay(Window* parent, const Rect& r) {
  if (!Create(parent, r, kControlId, {}, ws::kChild | ws::kVisible)) return false;
  const Rect rc = GetClientRect();
  m_w = rc.Width(), m_h = rc.Height();
  m_bits.assign(size_t(std::max(0, m_w)) * std::max(0, m_h) * 4, 0);
  const std::string former = m_text;
  m_text.clear();
  SetText(former);
  ShowWindow(true);
  return true;
}

void CMatrixTextDisp::Stamp(const std::string& s) {
  CBitmapText().StampText(m_bits.data(), m_w, m_h, 5, m_textY, 1.0f, s, m_colour);
}

void CMatrixTextDisp::SetText(const std::string& text) {
  if (text == m_text) return;
  m_text = text;
  m_lastOffset = 0;
  if (!IsCreated()) return;
  KillTimer(kTimer);
  m_pos = 0;
  if (m_bits.empty() || m_w <= 0 || m_h <= 0) return;
  const int cells = (m_w - 10) / 16 + 1;
  std::string laid;
  if (int(text.size()) > cells) {
    m_pos = 6;
    m_min = cells - int(text.size()) - 1;
    SetTimer(kTimer, kTimerMs);
    laid = text;
  } else {
    const int half = (cells - int(text.size())) / 2;
    laid = std::string(size_t(half), ' ') + text + std::string(size_t(half), ' ');
    if (int(laid.size()) < cells) laid += ' ';
  }
  m_shown = laid;
  m_textY = (m_h - 16) / 2;
  Stamp(m_shown);
  m_backwards = 1;
  RedrawWindow();
}

void CMatrixTextDisp::ScrollStep() {
  if (m_backwards == 1) {
    if (--m_pos < m_min - 2) m_backwards = 0;
  } else {
    if (++m_pos > 6) m_backwards = 1;
  }
  const int offset = -std::clamp(m_pos, m_min, 0);
  if (offset == m_lastOffset) return;
  std::fill(m_bits.begin(), m_bits.end(), uint8_t(0));
  if (size_t(offset) < m_shown.size()) Stamp(m_shown.substr(size_t(offset)));
  Invalidate();
  m_lastOffset = offset;
}

void CMatrixTextDisp::OnTimer(int) { ScrollStep(); }

void CMatrixTextDisp::OnSize(int cx, int cy) {
  if (cx == m_w && cy == m_h) return;
  m_w = std::max(0, cx), m_h = std::max(0, cy);
  m_bits.assign(size_t(m_w) * m_h * 4, 0);
  const std::string former = m_text;
  m_text.clear();
  m_shown.clear();
  SetText(former);
}

void CMatrixTextDisp::OnPaint(Dc& dc) {
  if (m_bits.empty()) return;
  dc.DrawBottomUpRows(m_bits.data(), m_w, m_h, m_w * 4, Rect(0, 0, m_w, m_h), Rect(0, 0, m_w, m_h),
                      StretchMode::Nearest);
}

}  // namespace wyl
