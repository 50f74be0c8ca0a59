#include "ui/multi_roller.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/gui/bitmap.h"
#include "platform/gui/dc.h"
#include "ui/roller_math.h"

namespace wyl::ui {

CMultiRoller::CMultiRoller() {
  for (int i = 0; i < kRows; ++i) m_nValue[i] = 50, m_nMin[i] = 0, m_nMax[i] = 100;
  m_strLabel[0] = "Default";
}

void CMultiRoller::SetRow(int row, const std::string& label, int value, int min, int max) {
  if (row < 0 || row >= kRows) return;
  m_strLabel[row] = label;
  m_nValue[row] = value;
  m_nMin[row] = min;
  m_nMax[row] = max;
}

bool CMultiRoller::CreateRoller(const Rect& rect, Window* parent) {
  if (!Create(parent, rect, 123456, {}, ws::kChild | ws::kVisible)) return false;
  ShowWindow(true);
  return true;
}

void CMultiRoller::Notify(int code) {
  const int pos = m_nActive >= 0 ? m_nValue[m_nActive] : 0;
  if (GetParent()) GetParent()->PostScroll(Orientation::Horizontal, code, pos & 0xFFFF, this);
}

void CMultiRoller::OnPaint(Dc& target) {
  const Rect rc = GetClientRect();
  Bitmap buf(std::max(1, rc.Width()), std::max(1, rc.Height()));
  {
    Dc dc(buf);
    dc.FillSolidRect(rc, RGB(37, 37, 38));
    Font f;
    f.face = "Arial";
    f.height = -10;
    f.weight = FW_BOLD;
    dc.SelectFont(f);
    dc.SetTextColor(RGB(212, 212, 212));
    dc.SetBkMode(BkMode::Transparent);
    int top = rc.top + 1;
    for (int i = 0; i < m_nRowCount && i < kRows; ++i) {
      DrawRoller(dc, i, 5, top + 13, rc.Width() - 10);
      const Rect line(5, top, rc.Width() - 5, top + 16);
      dc.DrawText(m_strLabel[i], line, dt::kSingleLine);
      char buf2[32];
      std::snprintf(buf2, sizeof buf2, "%d", m_nValue[i]);
      dc.DrawText(buf2, line, dt::kRight | dt::kSingleLine);
      top += 30;
    }
  }
  target.DrawBitmap(buf, Point(0, 0));
}

void CMultiRoller::DrawRoller(Dc& dc, int i, int x, int y, int w) {
  const Rect body(x, y, x + w, y + 15);
  m_rcRow[i] = body;
  dc.FillSolidRect(body, RGB(60, 60, 60));
  const float range = std::max(1.0f, float(m_nMax[i] - m_nMin[i]));
  const float markerX = float(x + 1) + std::trunc(float(w - 2) / range * float(m_nValue[i] - m_nMin[i]));
  const int phase = (m_ptStart[i].x - m_ptCurrent[i].x) % 10;
  for (int k = 0; k < 17; ++k) {
    const float rad = float((phase + 5 + 10 * k) * 3.1415926535 / 180);
    const float px = std::cos(rad) * float(w) * 0.5f + float(w / 2) + float(x);
    const int grey = std::max(0, int(std::sin(rad) * 128));
    const int ix = int(px);
    if (x < ix && ix < x + w) dc.FillSolidRect(Rect(ix, y + 1, int(px + 1.0f), y + 14), RGB(grey, grey, grey));
  }
  const int mx = std::clamp(int(markerX), x + 1, x + w - 2);
  dc.FillSolidRect(Rect(mx, y + 1, mx + 1, y + 15), RGB(255, 0, 0));
  dc.FrameRect(Rect(x, y - 1, x + w, y + 16), RGB(28, 25, 25));
}

void CMultiRoller::OnLButtonDown(unsigned keys, Point pt) {
  m_nActive = -1;
  if (m_bDragging) {
    Window::OnLButtonDown(keys, pt);
    return;
  }
  for (int i = 0; i < m_nRowCount && i < kRows; ++i) {
    if (!m_rcRow[i].PtInRect(pt)) continue;
    m_nActive = i;
    m_bDragging = 1;
    m_ptStart[i] = m_ptCurrent[i] = pt;
    m_nStartValue = m_nValue[i];
    SetCapture();
    return;
  }
}

void CMultiRoller::OnMouseMove(unsigned keys, Point pt) {
  if (m_bDragging && m_nActive >= 0) {
    const int i = m_nActive;
    m_ptCurrent[i] = pt;
    if (!m_rcRow[i].IsRectEmpty()) {
      const int v = RollerDragValue(m_nStartValue, m_nMin[i], m_nMax[i], m_rcRow[i].Width(), pt.x - m_ptStart[i].x);
      if (v != m_nStartValue) {
        m_nValue[i] = std::clamp(v, m_nMin[i], m_nMax[i]);
        Notify(5);
        RedrawWindow();
      }
    }
  }
  Window::OnMouseMove(keys, pt);
}

void CMultiRoller::OnLButtonUp(unsigned keys, Point pt) {
  ReleaseCapture();
  if (m_bDragging) {
    m_bDragging = 0;
    m_nStartValue = -1;
  }
  m_nActive = -1;
  Notify(8);
  Window::OnLButtonUp(keys, pt);
}

}  // namespace wyl::ui
