#include "ui/c_triple_slider.h"

#include <algorithm>

#include "imaging/lut_func.h"
#include "platform/gui/dc.h"
#include "ui/black_palette.h"
#include "ui/mem_dc2.h"

namespace wyl::ui {

void CCTripleSlider::Notify(int code) {
  if (Window* p = GetParent()) p->PostScroll(Orientation::Horizontal, code, 0, this);
}

void CCTripleSlider::UpdateMiddleValue() {
  if (m_bOutputMode) return;
  if (m_nHigh - m_nLow <= 0) {
    m_nMiddle = m_nHigh;
    return;
  }
  const int m = int((m_nHigh * m_dRatio + m_nLow) / (m_dRatio + 1));
  m_nMiddle = std::clamp(m, m_nLow, m_nHigh);
}

Rect CCTripleSlider::ThumbRect(int v) const {
  const Rect rc = GetClientRect();
  const int span = std::max(1, m_nRangeMax - m_nRangeMin);
  const double o = double(rc.Width() - m_nThumbWidth) / span;
  return Rect(int(v * o), 0, int(v * o + m_nThumbWidth), rc.Height());
}

void CCTripleSlider::OnPaint(Dc& target) {
  const Rect rc = GetClientRect();
  CMemDC2 mem(target, rc);
  Dc& dc = mem.dc();
  dc.FillSolidRect(rc, kBack);
  CLUTfunc lut;
  if (m_bOutputMode) lut.SetLevelsRed(0, 255, m_nLow, m_nHigh, 1.0);
  else lut.SetLevelsRed(m_nLow, m_nHigh, 0, 255, m_dRatio < 0 ? 10.0 : 1.0 / m_dRatio);
  const int W = std::max(1, rc.Width());
  for (int i = 0; i < rc.Width(); ++i) {
    const int g = int(lut.Red()[std::min(255, i * 255 / W)] & 255);
    dc.FillSolidRect(Rect(i, rc.top, i + 1, rc.bottom), RGB(g, g, g));
  }
  const int thumbs[3] = {m_nLow, m_nMiddle, m_nHigh};
  for (int k = 0; k < 3; ++k) {
    if (k == 1 && m_bOutputMode) continue;
    const Rect t = ThumbRect(thumbs[k]);
    dc.FillSolidRect(t, m_nDragged == k + 1 ? kActiveHot : kActive);
    dc.Draw3dRect(t, RGB(51, 51, 58), kLine);
  }
}

void CCTripleSlider::OnLButtonDown(unsigned keys, Point pt) {
  int hit = 0;
  if (ThumbRect(m_nLow).PtInRect(pt)) hit = 1;
  if (!m_bOutputMode && ThumbRect(m_nMiddle).PtInRect(pt)) hit = 2;
  if (ThumbRect(m_nHigh).PtInRect(pt)) hit = 3;
  if (!hit) return;
  m_nDragged = hit;
  SetCapture();
  Invalidate();
}

void CCTripleSlider::OnMouseMove(unsigned keys, Point pt) {
  if (!m_nDragged) return;
  const int W = std::max(1, GetClientRect().Width());
  const int v = std::clamp(int(double(pt.x) * (m_nRangeMax - m_nRangeMin) / W), m_nRangeMin, m_nRangeMax);
  if (m_nDragged == 1) {
    m_nLow = v < m_nHigh ? v : m_nHigh - 1;
    UpdateMiddleValue();
  } else if (m_nDragged == 2 && !m_bOutputMode) {
    m_nMiddle = std::clamp(v, m_nLow, m_nHigh);
    if (m_nHigh - m_nLow <= 0) m_dRatio = 1;
    else if (m_nHigh - m_nMiddle < 1) m_dRatio = 10;
    else m_dRatio = std::max(0.1, double(m_nMiddle - m_nLow) / double(m_nHigh - m_nMiddle));
  } else if (m_nDragged == 3) {
    m_nHigh = m_nLow < v ? v : m_nLow + 1;
    UpdateMiddleValue();
  }
  Invalidate();
  Notify(TB_THUMBTRACK);
}

void CCTripleSlider::OnLButtonUp(unsigned keys, Point pt) {
  if (GetCapture() == this) ReleaseCapture();
  m_nDragged = 0;
  Notify(TB_ENDTRACK);
  Invalidate();
}

}  // namespace wyl::ui
