// The canvas question box.
#include "engine/core/mini_box_draw.h"

#include "engine/core/graph_painter.h"

namespace wyl::engine {

void CMiniBoxDraw::Show(const std::string& question, const std::string& first_button,
                        const std::string& second_button, int x, int y, int context1, int context2,
                        int code) {
  m_bShown = 1;
  m_sQuestion = question;
  m_sFirst = first_button;
  m_sSecond = second_button;
  m_nX = x;
  m_nY = y;
  m_rcFirst = Rect();
  m_rcSecond = Rect();
  m_nContext1 = context1;
  m_nContext2 = context2;
  m_nCode = code;
  m_nAnswer = 0;
}

static int Map(int v, int o, float z) { return static_cast<int>((v + o) * z); }

void CMiniBoxDraw::Draw(GraphPainter& dc, int ox, int oy, float z) {
  if (!m_bShown) return;
  const Rect panel{Map(m_nX, ox, z), Map(m_nY, oy, z), Map(m_nX + 100, ox, z), Map(m_nY + 85, oy, z)};
  dc.RoundRect(panel, 15 * z, SolidBrush(m_crBox), SolidPen(RGB(32, 32, 32), 2.5 * z));
  const Rect q{Map(m_nX + 5, ox, z), Map(m_nY + 5, oy, z), Map(m_nX + 95, ox, z), Map(m_nY + 51, oy, z)};
  dc.Text(q, m_sQuestion, 0, Font{static_cast<int>(11 * z), false}, kTextCenter | kTextWordBreak);
  if (m_sSecond.empty()) {
    DrawButton(dc, m_sFirst, m_nX + 50, m_nY + 65, ox, oy, z, m_rcFirst);
  } else {
    DrawButton(dc, m_sFirst, m_nX + 33, m_nY + 65, ox, oy, z, m_rcFirst);
    DrawButton(dc, m_sSecond, m_nX + 67, m_nY + 65, ox, oy, z, m_rcSecond);
  }
}

void CMiniBoxDraw::DrawButton(GraphPainter& dc, const std::string& text, int cx, int cy, int ox, int oy,
                              float z, Rect& out) {
  const Font f{static_cast<int>(11 * z), false};
  const int tw = dc.TextWidth(text, f);
  const int l = static_cast<int>(tw / 2 + 5 * z);
  const int px = static_cast<int>((cx + ox) * z);
  const Rect r{px - l, static_cast<int>((cy + oy) * z - 8 * z), px + l, static_cast<int>((cy + 8 + oy) * z)};
  dc.RoundRect(r, 12 * z, SolidBrush(m_crButton), SolidPen(RGB(32, 32, 32), z));
  dc.Text(r, text, 0, f, kTextCenter | kTextVCenter | kTextSingleLine);
  const int m = static_cast<int>(tw / (2 * z) + 5);
  out = Rect{cx - m, cy - 8, cx + m, cy + 8};
}

}  // namespace wyl::engine
