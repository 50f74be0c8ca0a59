#include "ui/animated_timer_wnd.h"

#include <algorithm>
#include <cmath>

#include "platform/gui/dc.h"
#include "ui/black_palette.h"
#include "ui/kit_window.h"
#include "ui/mem_dc2.h"

namespace wyl::ui {

bool CAnimatedTimerWnd::CreateOverControl(Window* parent, Window* placeholder) {
  return CreateOverPlaceholder(*this, parent, placeholder);
}

void CAnimatedTimerWnd::Start() {
  if (!IsCreated()) return;
  m_dAmplitude = 1.0;
  m_bRunning = 1;
  SetTimer(1, 150);
}

void CAnimatedTimerWnd::Stop() {
  if (!IsCreated()) return;
  m_bRunning = 0;
  KillTimer(1);
}

void CAnimatedTimerWnd::Pulse() {
  if (!m_bRunning || !IsCreated()) return;
  m_dAmplitude = 1.0;
  m_bPulse = 1;
  Invalidate();
}

void CAnimatedTimerWnd::OnPaint(Dc& target) {
  const Rect rc = GetClientRect();
  CMemDC2 mem(target, rc);
  Dc& dc = mem.dc();
  dc.FillSolidRect(rc, m_crBackground);
  m_dPhase += 0.25;
  const int cx = rc.Width() / 2, cy = rc.Height() / 2;
  const int c = int((cy - 5) * m_dAmplitude);
  const int xs[3] = {cx - 18, cx - 6, cx + 6};
  const double offsets[3] = {0, 0.6, 1.2};
  for (int i = 0; i < 3; ++i) {
    int h = int(std::sin(m_dPhase + offsets[i]) * c + 5);
    if (h == 0) h = 1;
    // A negative half height (tall windows) gives the rectangle upside down.
    const int top = std::min(cy - h, cy + h), bottom = std::max(cy - h, cy + h);
    dc.FillSolidRect(Rect(xs[i] - 5, top, xs[i] + 5, bottom), m_bPulse ? kActiveHot : kActive);
  }
  if (m_dAmplitude > 0.5) m_dAmplitude -= 0.1;
  m_bPulse = 0;
}

}  // namespace wyl::ui
