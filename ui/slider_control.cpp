#include "ui/slider_control.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/gui/bitmap.h"
#include "platform/gui/dc.h"
#include "platform/gui/metrics.h"

namespace wyl::ui {

namespace {
constexpr int kCloseMsg = msg::kUser + 41;
}

std::string SliderButtonText(int pos, double min, double max, bool integer, int digits, int step) {
  const double factor = max - min != 0 ? 100.0 / (max - min) : 0;
  double v = factor != 0 ? min + pos / factor : min;
  if (step > 1) v = std::trunc(v / step + 0.5) * step;
  char buf[64];
  if (integer) {
    std::snprintf(buf, sizeof buf, "%d", int(v));
  } else {
    char fmt[16];
    std::snprintf(fmt, sizeof fmt, "%%#.%dlG", std::clamp(digits, 1, 17));
    std::snprintf(buf, sizeof buf, fmt, v);
  }
  return buf;
}

int SliderButtonPosition(double v, double min, double max) {
  if (max == min) return 0;  // an empty range has no place: the bottom
  return std::clamp(int(100 / (max - min) * (v - min)), 0, 100);
}

CSliderControl::CSliderControl() = default;
CSliderControl::~CSliderControl() { ClosePopup(); }

bool CSliderControl::OnCreate() {
  SizeToEdge();
  return Window::OnCreate();
}

void CSliderControl::SizeToEdge() {
  if (!IsCreated()) return;
  const Rect r = GetRectInParent();
  const int w = std::max(5 * 2, Metrics::ScrollBarWidth() - 4);
  MoveWindow(Rect(r.left, r.top, r.left + w, r.bottom), true);
}

void CSliderControl::AttachToBuddy(Window* buddy, double min, double max, bool integer) {
  m_pBuddy = buddy;
  m_dMin = min;
  m_dMax = max;
  m_bInteger = integer;
  if (IsCreated() && buddy && buddy->IsCreated()) {
    const Rect b = buddy->GetRectInParent();
    const int w = GetClientRect().Width();
    MoveWindow(Rect(b.right + 2, b.top, b.right + 2 + w, b.bottom), true);
  }
}

void CSliderControl::UpdateBuddy() {
  if (!m_pBuddy) return;
  m_pBuddy->SetWindowText(SliderButtonText(m_nPos, m_dMin, m_dMax, m_bInteger != 0, m_nDigits, m_nStep));
}

void CSliderControl::OnPaint(Dc& dc) {
  const Rect rc = GetClientRect();
  const bool enabled = IsWindowEnabled() && (!m_pBuddy || m_pBuddy->IsWindowEnabled());
  dc.FillSolidRect(rc, enabled ? RGB(60, 60, 60) : RGB(37, 37, 38));
  const int h = rc.Height();
  for (int a : {5, 35, 65, 95, 125, 155}) {
    const double r = a * 3.14159265358979 / 180;
    const int y = int(h / 2 + std::cos(r) * h / 2);
    int g = 66 + int(70 * std::sin(r));
    g = g > 57 ? std::min(g, 255) : 58;
    if (!enabled) g = 58;
    dc.FillSolidRect(Rect(rc.left + 2, y, rc.right - 3, y + 1), RGB(g, g, g));
  }
  dc.FrameRect(rc, enabled ? RGB(60, 60, 60) : RGB(30, 30, 30));
}

void CSliderControl::OnLButtonDown(unsigned, Point pt) {
  if (m_pBuddy && !m_pBuddy->IsWindowEnabled()) return;
  if (m_pBuddy) {
    const double v = std::strtod(m_pBuddy->GetWindowText().c_str(), nullptr);
    m_nPos = SliderButtonPosition(std::isfinite(v) ? v : 0, m_dMin, m_dMax);
  }
  ClosePopup();
  m_pPopup = std::make_unique<CSliderDlg>();
  const Rect rc = GetClientRect();
  const Point screen = ClientToScreen(Point(rc.Width() / 2, pt.y));
  if (!m_pPopup->Start(screen, m_nPos, this)) m_pPopup.reset();
}

void CSliderControl::ClosePopup() {
  if (m_pPopup) {
    auto p = std::move(m_pPopup);
    p->DestroyWindow();
  }
}

intptr_t CSliderControl::OnMessage(int message, intptr_t w, intptr_t l) {
  if (message == kMsgSliderDone) {
    if (GetParent()) GetParent()->Send(kMsgSliderDone, w, GetDlgCtrlID());
    return 1;
  }
  if (message == kCloseMsg) {
    ClosePopup();
    return 1;
  }
  return Window::OnMessage(message, w, l);
}

bool CSliderDlg::Start(Point screen, int position, CSliderControl* owner) {
  m_pOwner = owner;
  m_nStartLine = 100 - position;
  m_nLastY = 50;
  m_ptStart = m_ptCurrent = Point(screen.x - 8, screen.y + position - 102);
  if (!Create(nullptr, Rect(screen.x - 8, screen.y - 50, screen.x + 8, screen.y + 54), 0, {},
              ws::kPopup | ws::kToolWindow | ws::kStayOnTop))
    return false;
  ShowWindow(true);
  SetCapture();
  m_bMoved = 0;
  return true;
}

void CSliderDlg::OnMouseMove(unsigned, Point pt) {
  if (pt.y == m_nStartLine && !m_bMoved) {
    m_bMoved = 1;
    return;
  }
  if (!m_pOwner || pt.y == m_nLastY) return;
  m_pOwner->m_nPos = std::clamp(m_pOwner->m_nPos + (m_nLastY - pt.y), 0, 100);
  m_nLastY = pt.y;
  m_pOwner->UpdateBuddy();
  m_ptCurrent = ClientToScreen(pt);
  RedrawWindow();
}

void CSliderDlg::OnLButtonUp(unsigned, Point) {
  ReleaseCapture();
  if (m_pOwner) {
    if (m_pOwner->GetParent()) m_pOwner->GetParent()->Send(kMsgSliderDone, 0, m_pOwner->GetDlgCtrlID());
    m_pOwner->Post(kCloseMsg, 0, 0);  // the owner destroys the popup once this handler has returned
  }
}

void CSliderDlg::OnPaint(Dc& target) {
  const Rect rc = GetClientRect();
  Bitmap buf(std::max(1, rc.Width()), std::max(1, rc.Height()));
  {
    Dc dc(buf);
    dc.FillSolidRect(rc, RGB(60, 60, 60));
    const int h = rc.Height();
    const int phase = (m_ptStart.y - m_ptCurrent.y) % 10;
    for (int a = 5 + phase, k = 0; a < 170 && k < 16; a += 10, ++k) {
      const double r = a * 3.14159265358979 / 180;
      const int y = int(h / 2 + std::cos(r) * h / 2);
      const int g = std::max(0, int(128 * std::sin(r)));
      dc.FillSolidRect(Rect(rc.left + 2, y, rc.right - 2, y + 1), RGB(g, g, g));
    }
    dc.FrameRect(rc, RGB(60, 60, 60));
  }
  target.DrawBitmap(buf, Point(0, 0));
}

}  // namespace wyl::ui
