#include "ui/multi_roller_inline.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/gui/dc.h"
#include "ui/roller_math.h"

namespace wyl::ui {

namespace {

constexpr Colorref kBack = RGB(37, 37, 38), kBody = RGB(60, 60, 60), kEdge = RGB(70, 70, 80),
                   kText = RGB(212, 212, 212), kGrey = RGB(133, 133, 133), kMarker = RGB(255, 0, 0),
                   kMarkerOff = RGB(98, 105, 121), kFrameOff = RGB(90, 90, 90), kOn = RGB(92, 59, 59),
                   kOff = RGB(14, 99, 156);

bool Valid(int row) { return row >= 0 && row < CMultiRollerInline::kRows; }

// "Title|Off|On" into its parts.
void SplitLabel(const std::string& s, std::string& title, std::string& off, std::string& on) {
  title.clear();
  off.clear();
  on.clear();
  const size_t a = s.find('|');
  if (a == std::string::npos) return;
  title = s.substr(0, a);
  const size_t b = s.find('|', a + 1);
  off = s.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
  if (b != std::string::npos) on = s.substr(b + 1);
}

}  // namespace

CMultiRollerInline::CMultiRollerInline() {
  for (int i = 0; i < kRows; ++i) {
    m_nValue[i] = 50;
    m_nMin[i] = 0;
    m_nMax[i] = 100;
    m_nType[i] = 0;
    m_bEnabled[i] = 1;
    m_bHidden[i] = 0;
    m_strLabel[i] = "Default";
  }
}

void CMultiRollerInline::SetRow(int row, const std::string& label, int value, int min, int max, int type) {
  if (!Valid(row)) return;
  m_strLabel[row] = label;
  m_nValue[row] = value;
  m_nMin[row] = min;
  m_nMax[row] = max;
  m_nType[row] = type;
  m_bEnabled[row] = 1;
  m_bHidden[row] = 0;
}

void CMultiRollerInline::SetRowCount(int count) {
  if (count >= 0 && count <= 9) m_nRowCount = count;
}

void CMultiRollerInline::SetValue(int row, int value) {
  if (Valid(row)) m_nValue[row] = value;
}

int CMultiRollerInline::GetValue(int row) const { return Valid(row) ? m_nValue[row] : 0; }

void CMultiRollerInline::EnableRow(int row, bool on) {
  if (Valid(row)) m_bEnabled[row] = on ? 1 : 0;
}

void CMultiRollerInline::HideRow(int row, bool on) {
  if (Valid(row)) m_bHidden[row] = on ? 1 : 0;
}

int CMultiRollerInline::ComputeHeight() const {
  int h = 7;
  for (int i = 0; i < m_nRowCount && i < kRows; ++i)
    if (!m_bHidden[i]) h += m_nType[i] == 1 ? 20 : 30;
  return h;
}

Rect CMultiRollerInline::Draw(Rect* out, Dc& dc, int x, int y, int width, int height) {
  m_nWidth = width;
  m_nHeight = height;
  const Rect strip(x, y, x + width, y + ComputeHeight());
  dc.FrameRect(Rect(strip.left - 1, strip.top - 1, strip.right + 1, strip.bottom + 1), kBody);
  dc.FillSolidRect(strip, kBack);
  Font f;
  f.face = "Arial";
  f.height = -10;
  f.weight = 700;
  const Font old = dc.SelectFont(f);
  dc.SetBkMode(BkMode::Transparent);
  for (auto& r : m_rcHit) r = Rect();
  int cy = strip.top + 7;
  for (int i = 0; i < m_nRowCount && i < kRows; ++i) {
    if (m_bHidden[i]) continue;
    const Colorref text = m_bEnabled[i] ? kText : kGrey;
    if (m_nType[i] == 1) {
      const Rect r(strip.left + 80, cy, strip.left + 80 + (width - 85), cy + 15);
      m_rcHit[i] = r;
      DrawToggle(dc, i, r);
      std::string title, off, on;
      SplitLabel(m_strLabel[i], title, off, on);
      dc.SetTextColor(text);
      dc.DrawText(title, Rect(strip.left + 5, cy + 1, strip.left + 80, cy + 17), dt::kSingleLine | dt::kLeft);
      cy += 20;
    } else {
      const Rect r(strip.left + 5, cy + 7, strip.left + 5 + (width - 10), cy + 7 + 15);
      m_rcHit[i] = r;
      DrawRoller(dc, i, r);
      const Rect line(strip.left + 5, cy - 6, strip.right - 5, cy + 10);
      dc.SetTextColor(text);
      dc.DrawText(m_strLabel[i], line, dt::kSingleLine | dt::kLeft);
      char buf[16];
      std::snprintf(buf, sizeof buf, "%d", m_nValue[i]);
      dc.DrawText(buf, line, dt::kSingleLine | dt::kRight);
      cy += 30;
    }
  }
  dc.SelectFont(old);
  if (out) *out = strip;
  return strip;
}

void CMultiRollerInline::DrawRoller(Dc& dc, int i, const Rect& r) {
  const int W = r.Width();
  const bool en = m_bEnabled[i] != 0;
  dc.FillSolidRect(r, kBody);
  if (en) {
    dc.FillSolidRect(Rect(r.left, r.top, r.right, r.top + 2), kEdge);
    dc.FillSolidRect(Rect(r.left, r.bottom - 1, r.right, r.bottom), kEdge);
  }
  const int B = ((m_ptStart[i].x - m_ptCurrent[i].x) % 10) + 5;
  for (int k = 0; k < 17; ++k) {
    const double t = (B + 10 * k) * 3.14159265358979323846 / 180.0;
    const int x = int(r.left + W / 2 + std::cos(t) * W / 2);
    if (r.left < x && x < r.right) {
      const int g = en ? std::max(0, int(std::sin(t) * 128)) : 128;
      dc.FillSolidRect(Rect(x, r.top + 1, x + 1, r.bottom - 1), RGB(g, g, g));
    }
  }
  const int range = std::max(1, m_nMax[i] - m_nMin[i]);
  const int mx = std::clamp(int(double(W - 2) / range * (m_nValue[i] - m_nMin[i])) + r.left + 1, r.left + 1,
                            r.right - 2);
  dc.FillSolidRect(Rect(mx, r.top + 1, mx + 1, r.bottom), en ? kMarker : kMarkerOff);
  if (en)
    dc.FrameRect(Rect(r.left, r.top - 1, r.right, r.bottom + 1), kBody);
  else
    dc.FrameRect(r, kFrameOff);
}

void CMultiRollerInline::DrawToggle(Dc& dc, int i, const Rect& r) {
  const bool en = m_bEnabled[i] != 0, on = m_nValue[i] != 0;
  dc.FillSolidRect(r, kBody);
  if (en) dc.FillSolidRect(r, on ? kOn : kOff);
  std::string title, offText, onText;
  SplitLabel(m_strLabel[i], title, offText, onText);
  const Rect knob = on ? Rect(r.right - 20, r.top, r.right, r.bottom) : Rect(r.left, r.top, r.left + 20, r.bottom);
  const Rect k(knob.left + 1, knob.top + 1, knob.right - 1, knob.bottom - 1);
  dc.FillSolidRect(k, kBody);
  dc.FillSolidRect(Rect(k.left, k.top, k.right, k.top + 1), kEdge);
  dc.FillSolidRect(Rect(k.left, k.bottom - 1, k.right, k.bottom), kEdge);
  const Rect rest = on ? Rect(r.left + 2, r.top, r.right - 22, r.bottom) : Rect(r.left + 22, r.top, r.right - 2, r.bottom);
  dc.SetTextColor(RGB(255, 255, 255));
  dc.DrawText(on ? onText : offText, rest, dt::kSingleLine | dt::kCenter | dt::kVCenter);
  dc.FrameRect(r, en ? kBody : kFrameOff);
}

int CMultiRollerInline::OnLButtonDown(Point pt) {
  m_nActive = -1;
  if (m_bDragging) return 0;
  for (int i = 0; i < m_nRowCount && i < kRows; ++i) {
    if (!m_rcHit[i].PtInRect(pt)) continue;
    if (!m_bEnabled[i] || m_bHidden[i]) return 0;
    m_nActive = i;
    if (m_nType[i] == 1) {
      m_nValue[i] = m_nValue[i] ? 0 : 1;
      return 1;
    }
    m_bDragging = 1;
    m_ptStart[i] = m_ptCurrent[i] = pt;
    m_nStartValue = m_nValue[i];
    return 0;
  }
  return 0;
}

int CMultiRollerInline::OnMouseMove(Point pt) {
  if (!m_bDragging || !Valid(m_nActive) || m_rcHit[m_nActive].IsRectEmpty()) return 0;
  const int i = m_nActive;
  m_ptCurrent[i] = pt;
  const int v = RollerDragValue(m_nStartValue, m_nMin[i], m_nMax[i], m_rcHit[i].Width(), pt.x - m_ptStart[i].x);
  if (v == m_nStartValue) return 0;
  m_nValue[i] = std::clamp(v, m_nMin[i], m_nMax[i]);
  return 1;
}

int CMultiRollerInline::OnLButtonUp() {
  m_bDragging = 0;
  m_nStartValue = -1;
  m_nActive = -1;
  return 1;
}

}  // namespace wyl::ui
