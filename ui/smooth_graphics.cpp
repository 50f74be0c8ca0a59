#include "ui/smooth_graphics.h"

namespace wyl::ui {

CSmoothGraphics::CSmoothGraphics(Dc& dc) : m_g(std::make_unique<Graphics>(dc)) { m_g->SetSmoothing(true); }

CSmoothGraphics::~CSmoothGraphics() {
  while (m_nStates > 0) PopState();
}

bool CSmoothGraphics::PushState() {
  if (m_nStates >= 8) return false;
  m_levels[m_nStates++] = m_g->Save();
  return true;
}

bool CSmoothGraphics::PopState() {
  if (m_nStates <= 0) return false;
  m_g->Restore(m_levels[--m_nStates]);
  return true;
}

void CSmoothGraphics::DrawChevron(const Rect& r, int dir, Colorref color, float width) {
  const float s = m_fScale;
  const float cx = (r.left + r.right) * 0.5f, cy = (r.top + r.bottom) * 0.5f;
  std::vector<PointF> pts;
  switch (dir) {
    case kChevronDown:
      pts = {{cx - 3.5f * s, cy - 1.75f * s}, {cx, cy + 1.75f * s}, {cx + 3.5f * s, cy - 1.75f * s}};
      break;
    case kChevronUp:
      pts = {{cx - 3.5f * s, cy + 1.75f * s}, {cx, cy - 1.75f * s}, {cx + 3.5f * s, cy + 1.75f * s}};
      break;
    case kChevronLeft:
      pts = {{cx + 1.75f * s, cy - 3.5f * s}, {cx - 1.75f * s, cy}, {cx + 1.75f * s, cy + 3.5f * s}};
      break;
    default:
      pts = {{cx - 1.75f * s, cy - 3.5f * s}, {cx + 1.75f * s, cy}, {cx - 1.75f * s, cy + 3.5f * s}};
      break;
  }
  m_g->DrawLines(Argb::FromColorref(color), width * s, pts, LineCap::Round);
}

void CSmoothGraphics::FillCircle(float cx, float cy, float radius, Colorref color) {
  m_g->FillEllipse(Argb::FromColorref(color), RectF(cx - radius, cy - radius, 2 * radius, 2 * radius));
}

}  // namespace wyl::ui
