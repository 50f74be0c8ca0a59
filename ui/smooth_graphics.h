// CSmoothGraphics: the anti-aliased surface of the kit over a Dc, with a stack
// of saved states and the display scale (1.0), plus the shapes the dark
// controls share: open chevrons and filled circles.
#pragma once

#include <memory>

#include "platform/gui/graphics.h"

namespace wyl::ui {

enum ChevronDir { kChevronDown = 0, kChevronUp = 1, kChevronLeft = 2, kChevronRight = 3 };

class CSmoothGraphics {
 public:
  explicit CSmoothGraphics(Dc& dc);
  ~CSmoothGraphics();  // restores the saved states, last first
  Graphics& g() { return *m_g; }
  float GetScale() const { return m_fScale; }
  // Up to 8 saved states; false when the stack is full.
  bool PushState();
  bool PopState();
  int GetStateCount() const { return m_nStates; }

  // An open three-point chevron, 7 x 3.5 (scaled) around the rectangle's centre.
  void DrawChevron(const Rect& r, int dir, Colorref color, float width);
  void FillCircle(float cx, float cy, float radius, Colorref color);

 private:
  std::unique_ptr<Graphics> m_g;
  int m_levels[8] = {};
  int m_nStates = 0;
  float m_fScale = 1.0f;
};

}  // namespace wyl::ui
