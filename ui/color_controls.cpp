#include "ui/color_controls.h"

#include <algorithm>
#include <cmath>

#include "platform/gui/dc.h"
#include "platform/gui/metrics.h"
#include "ui/kit_window.h"
#include "ui/mem_dc2.h"

namespace wyl::ui {

namespace {
constexpr Colorref kBack = RGB(37, 37, 38), kLine = RGB(60, 60, 60), kGrey = RGB(133, 133, 133);
constexpr double kPi = 3.14159265358979;

CColorSelect::ColorDialog& DialogHook() {
  static CColorSelect::ColorDialog hook;
  return hook;
}

double Wrap(double x) {
  if (x > 360) x -= 360;
  if (x < 0) x += 360;
  return x;
}
}  // namespace

// ---- Colour formulas --------------------------------------------------------------------

Colorref SpectrumHls(double hue, double l) {
  const double m2 = l <= 0.5 ? 2 * l : 1, m1 = 2 * l - m2;
  auto v = [&](double x) {
    x = Wrap(x);
    double r;
    if (x < 60) r = m1 + (m2 - m1) * x / 60;
    else if (x < 180) r = m2;
    else if (x < 240) r = m1 + (m2 - m1) * (240 - x) / 60;
    else r = m1;
    return std::clamp(int(r * 255), 0, 255);
  };
  return RGB(v(hue + 120), v(hue), v(hue - 120));
}

Colorref RollerPastel(double hue) {
  const double L = 250, S = 360;
  const double m2 = L <= 180 ? (L * (360 + S) + 180) / 360 : L + S - (L * S + 180) / 360;
  const double m1 = 2 * L - m2;
  auto c = [&](double x) {
    x = Wrap(x);
    double r;
    if (x < 60) r = m1 + ((m2 - m1) * x + 30) / 60;
    else if (x < 180) r = m2;
    else if (x < 240) r = m1 + ((m2 - m1) * (240 - x) + 30) / 60;
    else r = m1;
    return std::clamp(int((r * 255 + 180) / 360), 0, 255);
  };
  return RGB(c(hue + 120), c(hue), c(hue - 120));
}

// ---- Swatch -------------------------------------------------------------------------------

void CColorSelect::SetColorDialog(ColorDialog d) { DialogHook() = std::move(d); }

bool CColorSelect::CreateOverControl(Window* parent, Window* placeholder) {
  return CreateOverPlaceholder(*this, parent, placeholder);
}

bool CColorSelect::CreateAt(const Rect& r, Window* parent) {
  if (!Window::Create(parent, r, kKitWindowId, {}, ws::kChild | ws::kVisible)) return false;
  ShowWindow(true);
  return true;
}

void CColorSelect::SetActive(bool on) {
  m_bActive = on;
  if (IsCreated()) Invalidate();
}

void CColorSelect::SetColor(Colorref c) {
  m_crColor = c;
  if (IsCreated()) InvalidateRect(m_rcSwatch);
}

void CColorSelect::NotifyParent(int code) {
  if (Window* p = GetParent()) p->PostScroll(Orientation::Horizontal, code, 0, this);
}

Colorref CColorSelect::SpectrumColor(int x, int y) const {
  const Rect rc = GetClientRect();
  const int w = rc.Width(), h = rc.Height();
  const int j = x - 22, i = y;
  const double H = double(j) * 360 / (w - 22);
  const double L = m_bLightHalf ? i * 0.5 / (h - 3) + 0.5 : double(i) / (h - 3);
  return SpectrumHls(H, L);
}

void CColorSelect::OnPaint(Dc& target) {
  const Rect rc = GetClientRect();
  CMemDC2 mem(target, rc);
  Dc& dc = mem.dc();
  const int w = rc.Width(), h = rc.Height();
  dc.FillSolidRect(rc, kBack);
  m_rcSwatch = m_bSwatchOnly ? rc : Rect(0, 1, 20, h - 1);
  dc.FillSolidRect(m_rcSwatch, m_bActive ? m_crColor : kBack);
  dc.FrameRect(m_rcSwatch, kLine);
  if (!m_bSwatchOnly) {
    if (m_bActive) {
      for (int i = 1; i <= h - 3; ++i)
        for (int j = 1; j <= w - 23; ++j) dc.SetPixel(Point(j + 22, i), SpectrumColor(j + 22, i));
    }
    dc.FrameRect(Rect(23, 1, w, h - 1), kLine);
  }
}

void CColorSelect::PickColor(Point pt) {
  const Rect rc = GetClientRect();
  const int x = std::clamp(pt.x, 24, rc.Width() - 3), y = std::clamp(pt.y, 2, rc.Height() - 3);
  m_crColor = SpectrumColor(x, y);
  InvalidateRect(m_rcSwatch);
}

void CColorSelect::OnLButtonDown(unsigned, Point pt) {
  if (!m_bActive) return;
  if (m_bSwatchOnly) {
    m_nDragMode = 0;
    return;
  }
  if (pt.x >= 1 && pt.x <= 21) return;
  SetCapture();
  Rect spectrum = GetClientRect();
  spectrum.left += 22;
  if (spectrum.PtInRect(pt)) {
    m_nDragMode = 1;
    PickColor(pt);
  }
}

void CColorSelect::OnMouseMove(unsigned, Point pt) {
  if (!m_bActive || m_nDragMode != 1) return;
  PickColor(pt);
  NotifyParent(SB_THUMBTRACK);
}

void CColorSelect::OnLButtonUp(unsigned, Point pt) {
  m_nDragMode = 0;
  if (GetCapture() == this) ReleaseCapture();
  if (m_rcSwatch.PtInRect(pt)) {
    Colorref c = m_crColor;
    if (DialogHook() && DialogHook()(GetParent(), &c)) m_crColor = c;
    Invalidate();
  }
  NotifyParent(SB_ENDSCROLL);
}

// ---- Shift --------------------------------------------------------------------------------

bool CColorShift::CreateOverControl(Window* parent, Window* placeholder) {
  if (!parent || !placeholder || !placeholder->IsCreated()) return false;
  return CreateAt(parent->ScreenToClient(placeholder->GetWindowRect()), parent);
}

bool CColorShift::CreateAt(const Rect& r, Window* parent) {
  if (!Window::Create(parent, r, kKitWindowId, {}, ws::kChild | ws::kVisible)) return false;
  ShowWindow(true);
  return true;
}

int CColorShift::GetShift() const {
  int d = m_nRightHue - m_nLeftHue;
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

void CColorShift::SetShift(int a) {
  if (a < 0) m_nLeftHue = m_nRightHue - a;
  else m_nRightHue = m_nLeftHue + a;
  if (IsCreated()) Invalidate();
}

void CColorShift::NotifyParent(int code) {
  if (Window* p = GetParent()) p->PostScroll(Orientation::Horizontal, code, m_nLeftHue, this);
}

void CColorShift::DrawRoller(Dc& dc, const Rect& r, Point press, Point last, int hue, bool left_side) {
  dc.FillSolidRect(r, m_bEnabled ? RollerPastel(hue) : RGB(90, 90, 90));
  const int H = r.bottom - r.top + 10;
  const int p = (press.y - last.y) % 10 + 5;
  const int mid = (r.left + r.right) / 2;
  const int x0 = left_side ? r.left : mid, x1 = left_side ? mid : r.right;
  for (int k = 0; k <= 16; ++k) {
    const double a = (p + 10 * k) * kPi / 180;
    const int y = int(std::cos(a) * H * 0.5 + H / 2 - 5);
    if (y < 0 || y >= r.bottom) continue;
    const int g = std::max(0, int(std::sin(a) * 100));
    dc.FillSolidRect(Rect(x0 + 2, y, x1 - 2, y + 1), RGB(g, g, g));
  }
}

void CColorShift::OnPaint(Dc& target) {
  const Rect rc = GetClientRect();
  CMemDC2 mem(target, rc);
  Dc& dc = mem.dc();
  dc.FillSolidRect(rc, kBack);
  const Rect strip(rc.left, rc.bottom - 10, rc.right, rc.bottom);
  const Rect area(rc.left, rc.top, rc.right, rc.bottom - 10);
  const int half = rc.left + rc.Width() / 2;
  m_rcLeft = Rect(rc.left, rc.top, half, rc.bottom - 10);
  m_rcRight = Rect(half, rc.top, rc.right, rc.bottom - 10);
  DrawRoller(dc, m_rcLeft, m_ptLeftPress, m_ptLeftLast, m_nLeftHue, true);
  DrawRoller(dc, m_rcRight, m_ptRightPress, m_ptRightLast, m_nRightHue, false);
  Font f;
  f.face = "Tahoma";
  f.height = -9;
  dc.SelectFont(f);
  dc.SetBkMode(BkMode::Transparent);
  dc.SetTextColor(m_bEnabled ? RGB(255, 255, 255) : kGrey);
  dc.DrawText(std::to_string(GetShift()), strip, dt::kSingleLine | dt::kVCenter | dt::kCenter | dt::kNoPrefix);
  dc.FrameRect(area, kLine);
}

void CColorShift::OnLButtonDown(unsigned, Point pt) {
  if (!m_bEnabled) return;
  m_nDragMode = 0;
  SetCapture();
  if (m_rcLeft.PtInRect(pt)) {
    m_nDragMode = 1;
    m_ptLeftPress = m_ptLeftLast = pt;
  } else if (m_rcRight.PtInRect(pt)) {
    m_nDragMode = 2;
    m_ptRightPress = m_ptRightLast = pt;
  }
}

void CColorShift::OnMouseMove(unsigned, Point pt) {
  if (!m_bEnabled || !m_nDragMode) return;
  int& hue = m_nDragMode == 1 ? m_nLeftHue : m_nRightHue;
  Point& last = m_nDragMode == 1 ? m_ptLeftLast : m_ptRightLast;
  hue += pt.y - last.y;
  last = pt;
  if (hue < 0) hue += 360;
  hue %= 360;
  RedrawWindow();
}

void CColorShift::OnLButtonUp(unsigned, Point) {
  if (m_nDragMode) NotifyParent(SB_ENDSCROLL);
  m_nDragMode = 0;
  if (GetCapture() == this) ReleaseCapture();
}

// ---- Canvas indicator ---------------------------------------------------------------------

bool CColorStatic::SubclassOver(Window* parent, Window* static_control) {
  if (!static_control || !static_control->IsCreated()) return false;
  return CreateOverPlaceholder(*this, parent, static_control, static_control->GetDlgCtrlID());
}

bool CColorStatic::CreateAt(const Rect& r, Window* parent, int id) {
  return Window::Create(parent, r, id, {}, ws::kChild | ws::kVisible);
}

void CColorStatic::SetBrushImage(const Bitmap& image) {
  m_brush = Bitmap();
  if (image.IsEmpty()) return;
  const int w = std::min(30, image.Width()), h = std::min(16, image.Height());
  const int x0 = (image.Width() - w) / 2, y0 = (image.Height() - h) / 2;
  m_brush.Create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) m_brush.SetPixel(x, y, image.GetPixel(x0 + x, y0 + y));
}

void CColorStatic::SetEnabled(bool on) {
  m_bEnabled = on;
  if (IsCreated()) Invalidate();
}

void CColorStatic::NotifyParent(int code) {
  if (Window* p = GetParent()) p->PostScroll(Orientation::Horizontal, code, 1, this);
}

void CColorStatic::OnPaint(Dc& target) {
  const Rect C = GetClientRect();
  CMemDC2 mem(target, C);
  Dc& dc = mem.dc();
  dc.FillSolidRect(C, m_bEnabled ? kLine : RGB(45, 45, 48));
  const Rect button(C.right - 15, C.top, C.right, C.bottom);
  Rect T(C.left, C.top, C.right - 16, C.bottom);
  Font f = Metrics::SystemFont(SystemFontKind::Menu);
  f.height = -10;
  dc.SelectFont(f);
  dc.SetBkMode(BkMode::Transparent);
  Colorref text = m_bEnabled ? RGB(212, 212, 212) : kGrey;
  if (m_bColorMode && m_bEnabled) {
    dc.FillSolidRect(T, m_crFill);
    if ((GetRValue(m_crFill) + GetGValue(m_crFill) + GetBValue(m_crFill)) / 3 < 128) text = RGB(255, 255, 255);
  }
  dc.SetTextColor(text);
  const unsigned flags = dt::kSingleLine | dt::kVCenter | dt::kCenter | dt::kNoPrefix;
  const Rect frame_t = T;
  if (m_nBrush >= 1) {
    const Rect thumb(T.right - 30, T.top, T.right, T.bottom);
    if (!m_brush.IsEmpty()) T.right -= 30;
    dc.DrawText("Brush #" + std::to_string(m_nBrush), T, flags);
    if (!m_brush.IsEmpty()) {
      dc.DrawBitmap(m_brush, Point(thumb.left, thumb.top));
      dc.FrameRect(thumb, kLine);
    }
  } else if (!m_bColorMode) {
    dc.DrawText("Default", T, flags);
  }
  dc.FrameRect(frame_t, kLine);
  Colorref arrow;
  if (m_bEnabled) {
    dc.FillSolidRect(button, m_bPressed ? RGB(17, 119, 187) : RGB(45, 45, 48));
    arrow = RGB(212, 212, 212);
  } else {
    dc.FillSolidRect(button, kBack);
    arrow = kGrey;
  }
  const int d = (button.left + button.right - 2) / 2, e = (button.top + button.bottom - 4) / 2;
  for (int y = e; y <= e + 4; ++y) dc.SetPixel(Point(d, y), arrow);
  for (int y = e + 1; y <= e + 3; ++y) dc.SetPixel(Point(d + 1, y), arrow);
  dc.SetPixel(Point(d + 2, e + 2), arrow);
  dc.FrameRect(button, kLine);
}

void CColorStatic::OnLButtonDown(unsigned, Point) {
  if (!m_bEnabled) return;
  m_bPressed = 1;
  RedrawWindow();
  NotifyParent(SB_ENDSCROLL);
}

void CColorStatic::OnLButtonUp(unsigned, Point) {
  m_bPressed = 0;
  Invalidate();
}

}  // namespace wyl::ui
