#include "ui/color_wheels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "platform/gui/dc.h"
#include "platform/gui/metrics.h"
#include "platform/gui/resources.h"
#include "ui/kit_window.h"
#include "ui/mem_dc2.h"

namespace wyl::ui {

namespace {
constexpr double kPi = 3.141592653589;
constexpr int kEyedropperCursorId = 21820;
constexpr int kEyedropperIconId = 322;

uint32_t Argb32(Colorref c) {
  return 0xFF000000u | (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

// The standard floating-point conversion: hue fraction 0..1, s and v 0..1.
void HsvFraction(double h, double s, double v, double* r, double* g, double* b) {
  h *= 6;
  const int i = int(h) % 6;
  const double f = h - std::floor(h);
  const double p = (1 - s) * v, q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
  switch (i) {
    case 0: *r = v, *g = t, *b = p; break;
    case 1: *r = q, *g = v, *b = p; break;
    case 2: *r = p, *g = v, *b = t; break;
    case 3: *r = p, *g = q, *b = v; break;
    case 4: *r = t, *g = p, *b = v; break;
    default: *r = v, *g = p, *b = q; break;
  }
}

Font MenuFont(int height, int weight) {
  Font f = Metrics::SystemFont(SystemFontKind::Menu);
  f.height = height;
  f.weight = weight;
  return f;
}
}  // namespace

// ---- Conversions ----------------------------------------------------------------------

Colorref WheelHsvToRgb(double h, double s, double v) {
  const double c = s * v / 255, m = v - c;
  double r, g, b;
  if (h <= 60) r = v, g = m + h / 60 * c, b = m;
  else if (h < 120) r = m + (2 - h / 60) * c, g = v, b = m;
  else if (h < 180) r = m, g = v, b = m + (h / 60 - 2) * c;
  else if (h < 240) r = m, g = m + (4 - h / 60) * c, b = v;
  else if (h <= 300) r = m + (h / 60 - 4) * c, g = m, b = v;
  else r = v, g = m, b = m + (360 - h) / 60 * c;
  auto ch = [](double x) { return std::clamp(int(x), 0, 255); };
  return RGB(ch(r), ch(g), ch(b));
}

void WheelRgbToHsv(Colorref c, int* h, int* s, int* v) {
  const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
  const int mx = std::max({r, g, b}), mn = std::min({r, g, b});
  *v = mx;
  if (mx - mn == 0) {
    *s = 0, *h = 0;
    return;
  }
  const double d = mx - mn;
  *s = int(d / mx * 255);
  double hue;
  if (r == mx) hue = 60 * ((g - b) / d);
  else if (g == mx) hue = 60 * ((b - r) / d + 2);
  else hue = 60 * ((r - g) / d + 4);
  if (hue < 0) hue += 360;
  if (hue == 360) hue = 0;
  *h = int(hue);
}

Colorref DiscHsvToRgb(int h, int s, int v) {
  if (s == 0) return RGB(v, v, v);
  const int sector = (h % 360) / 60, f = h % 60;
  const int p = v * (255 - s) / 255, q = v * (255 - f * s / 60) / 255, t = v * (255 - (60 - f) * s / 60) / 255;
  switch (sector) {
    case 0: return RGB(v, t, p);
    case 1: return RGB(q, v, p);
    case 2: return RGB(p, v, t);
    case 3: return RGB(p, q, v);
    case 4: return RGB(t, p, v);
    default: return RGB(v, p, q);
  }
}

void DiscRgbToHsv(Colorref c, int* h, int* s, int* v) {
  const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
  const int mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
  *v = mx;
  *s = mx ? d * 255 / mx : 0;
  if (*s == 0 || d == 0) {
    *h = 0, *s = 0;
    return;
  }
  int hue;
  if (r == mx) hue = (g - b) * 60 / d;
  else if (g == mx) hue = (b - r) * 60 / d + 120;
  else hue = (r - g) * 60 / d + 240;
  if (hue < 0) hue += 360;
  *h = hue;
}

// ---- RGB wheel ------------------------------------------------------------------------

CColorWheelCtrl::CColorWheelCtrl()
    : m_crPresets{RGB(255, 255, 255), RGB(255, 219, 117), RGB(189, 205, 159), RGB(240, 158, 159),
                  RGB(186, 166, 225), RGB(154, 191, 180), RGB(247, 182, 131), RGB(216, 171, 192),
                  RGB(187, 247, 131), RGB(228, 193, 138)} {}

bool CColorWheelCtrl::CreateOverControl(Window* parent, Window* placeholder) {
  if (m_bPresets && !m_strPresetFile.empty()) LoadPresets();
  if (!CreateOverPlaceholder(*this, parent, placeholder)) return false;
  Layout();
  return true;
}

bool CColorWheelCtrl::LoadPresets() {
  std::ifstream in(m_strPresetFile, std::ios::binary);
  uint8_t b[40];
  if (!in.read(reinterpret_cast<char*>(b), 40)) return false;
  for (int k = 0; k < 10; ++k)
    m_crPresets[size_t(k)] = Colorref(b[4 * k] | (b[4 * k + 1] << 8) | (b[4 * k + 2] << 16) | (uint32_t(b[4 * k + 3]) << 24));
  return true;
}

bool CColorWheelCtrl::SavePresets() const {
  if (!m_bPresets || m_strPresetFile.empty()) return false;
  std::ofstream out(m_strPresetFile, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  for (Colorref c : m_crPresets) {
    const uint8_t b[4] = {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), uint8_t(c >> 24)};
    out.write(reinterpret_cast<const char*>(b), 4);
  }
  return bool(out);
}

void CColorWheelCtrl::SetColor(Colorref c) {
  WheelRgbToHsv(c, &m_nHue, &m_nSat, &m_nVal);
  BuildSquare();
  UpdateMarkers();
  if (IsCreated()) Invalidate();
}

Colorref CColorWheelCtrl::GetColor() const { return WheelHsvToRgb(m_nHue, m_nSat, m_nVal); }

void CColorWheelCtrl::SetInteractive(bool on) {
  m_bInteractive = on;
  if (IsCreated()) Invalidate();
}

Point CColorWheelCtrl::GetCentre() const {
  return Point(IsCreated() ? GetClientRect().Width() / 2 : 0, m_wheel.Height() / 2);
}

Rect CColorWheelCtrl::GetSquareRect() const {
  const Point c = GetCentre();
  return Rect(c.x - m_nSide / 2, c.y - m_nSide / 2, c.x - m_nSide / 2 + m_nSide, c.y - m_nSide / 2 + m_nSide);
}

void CColorWheelCtrl::BuildWheel(int size) {
  const int n = 2 * size, a = n / 2;
  const int outer = a - a / 8, inner = a - 2 * (a / 8) - 2;
  Bitmap big(n, n);
  const uint32_t back = Argb32(m_crBack);
  for (int row = 0; row < n; ++row) {
    for (int col = 0; col < n; ++col) {
      const double dx = a - col, dy = a - row, dist = std::sqrt(dx * dx + dy * dy);
      if (dist < inner || dist > outer) {
        big.SetPixel(col, row, back);
        continue;
      }
      double t = (std::atan2(dy, dx) + kPi) / 6.283185307178;
      if (t >= 1.0) t = 0;
      double r, g, b;
      HsvFraction(t, 1, 1, &r, &g, &b);
      if (dist - inner < 3 || outer - dist < 3) r *= 0.9, g *= 0.9, b *= 0.9;
      big.SetPixel(col, row, Argb32(RGB(int(r * 255), int(g * 255), int(b * 255))));
    }
  }
  m_wheel = big.Scaled(size, size, true);
  m_nWheelSize = size;
  m_nRing = ((outer - inner) / 2 + inner) / 2;
  m_nOuter = outer / 2;
  m_nInner = inner / 2;
  const double d = 2.0 * m_nInner;
  m_nSide = std::max(1, int(std::sqrt(d * d / 2)) - size / 20);
}

void CColorWheelCtrl::BuildSquare() {
  if (m_nSide <= 0) return;
  m_square.Create(m_nSide, m_nSide);
  for (int i = 0; i < m_nSide; ++i)
    for (int j = 0; j < m_nSide; ++j)
      m_square.SetPixel(j, m_nSide - 1 - i,
                        Argb32(WheelHsvToRgb(m_nHue, int(255.0 / m_nSide * j), int(255.0 / m_nSide * i))));
}

void CColorWheelCtrl::Layout() {
  if (!IsCreated()) return;
  const Rect rc = GetClientRect();
  const int size = std::min(rc.Width(), rc.Height());
  if (m_wheel.IsEmpty() || m_nWheelSize != size) {
    BuildWheel(size);
    BuildSquare();
  }
  const int h = m_wheel.Height();
  m_rcSwatch = Rect(10, h + 8, 40, h + 28);
  m_rcText = Rect(50, h, rc.right, h + 20);
  const int slot = rc.Width() / 10;
  const int left = (rc.Width() - 10 * slot) / 2;
  m_rcPresets = m_bPresets ? Rect(left, m_rcSwatch.bottom + 20, left + 10 * slot, m_rcSwatch.bottom + 20 + slot) : Rect();
  UpdateMarkers();
}

void CColorWheelCtrl::UpdateMarkers() {
  if (m_nSide <= 0) return;
  const Rect sq = GetSquareRect();
  m_ptValue = Point(sq.left + int(double(m_nSat) * m_nSide / 255), sq.top + int(double(255 - m_nVal) * m_nSide / 255));
  const Point c = GetCentre();
  const double h = m_nHue * kPi / 180;
  m_ptHue = Point(c.x + int(std::cos(h) * (m_nRing + 1)), c.y + int(std::sin(h) * (m_nRing + 1)));
}

void CColorWheelCtrl::OnPaint(Dc& target) {
  Layout();
  const Rect rc = GetClientRect();
  CMemDC2 mem(target, rc);
  Dc& dc = mem.dc();
  dc.FillSolidRect(rc, m_crBack);
  dc.DrawBitmap(m_wheel, Point((rc.Width() - m_wheel.Width()) / 2, 0));
  const Rect sq = GetSquareRect();
  dc.FrameRect(Rect(sq.left - 1, sq.top - 1, sq.right + 1, sq.bottom + 1), RGB(33, 33, 34));
  dc.DrawBitmap(m_square, Point(sq.left, sq.top));
  dc.FrameRect(m_rcSwatch, RGB(45, 45, 48));
  dc.FillSolidRect(Rect(m_rcSwatch.left + 1, m_rcSwatch.top + 1, m_rcSwatch.right - 1, m_rcSwatch.bottom - 1), GetColor());
  const Font menu = Metrics::SystemFont(SystemFontKind::Menu);
  Font f = menu;
  f.height = menu.height * 3 / 4;
  f.weight = FW_NORMAL;
  dc.SelectFont(f);
  dc.SetBkMode(BkMode::Transparent);
  dc.SetTextColor(RGB(255, 255, 255));
  const Colorref c = GetColor();
  char buf[64];
  std::snprintf(buf, sizeof buf, "RGB %d, %d, %d", GetRValue(c), GetGValue(c), GetBValue(c));
  dc.TextOut(m_rcText.left, m_rcText.top + 6, buf);
  std::snprintf(buf, sizeof buf, "HEX %02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
  dc.TextOut(m_rcText.left, m_rcText.top + 18, buf);
  if (m_bInteractive) {
    const Rop old = dc.SetRop(Rop::XorPen);
    dc.SelectPen(Pen(PenStyle::Solid, 1, RGB(255, 255, 255)));
    dc.SelectBrush(Brush::Null());
    for (Point p : {m_ptValue, m_ptHue}) dc.Rectangle(Rect(p.x - 3, p.y - 3, p.x + 3, p.y + 3));
    dc.SetRop(old);
  }
  if (m_bPresets) {
    dc.FillSolidRect(m_rcPresets, RGB(45, 45, 48));
    const int slot = m_rcPresets.Height();
    for (int k = 0; k < 10; ++k) {
      const Rect s(m_rcPresets.left + k * slot, m_rcPresets.top, m_rcPresets.left + (k + 1) * slot, m_rcPresets.bottom);
      const Rect in(s.left + 1, s.top + 1, s.right - 1, s.bottom - 1);
      if (k == m_nSelPreset) dc.FrameRect(in, RGB(0, 0, 0));
      dc.FillSolidRect(k == m_nSelPreset ? Rect(in.left + 1, in.top + 1, in.right - 1, in.bottom - 1) : in,
                       m_crPresets[size_t(k)]);
    }
  }
}

void CColorWheelCtrl::Notify(int code) {
  if (Window* p = GetParent()) p->PostScroll(Orientation::Horizontal, code, 0, this);
}

void CColorWheelCtrl::OnLButtonDown(unsigned, Point pt) {
  if (!m_bInteractive) return;
  Layout();
  if (m_bPresets && m_rcPresets.PtInRect(pt) && m_rcPresets.Height() > 0) {
    const int k = (pt.x - m_rcPresets.left) / m_rcPresets.Height();
    if (k >= 0 && k <= 9) {
      m_nSelPreset = k;
      SetColor(m_crPresets[size_t(k)]);
      Notify(SB_ENDSCROLL);
    }
    return;
  }
  const Point c = GetCentre();
  const double dist = std::hypot(pt.x - c.x, pt.y - c.y);
  if (GetSquareRect().PtInRect(pt)) m_nMode = 1;
  else if (dist > m_nInner && dist < m_nOuter) m_nMode = 2;
  else return;
  SetCapture();
}

void CColorWheelCtrl::Track(Point pt) {
  if (m_nMode == 2) {
    const Point c = GetCentre();
    int h = int(std::atan2(double(pt.y - c.y), double(pt.x - c.x)) * 180 / kPi);
    if (h < 0) h += 360;
    m_nHue = h;
    BuildSquare();
  } else {
    const Rect sq = GetSquareRect();
    m_nVal = std::clamp((sq.bottom - pt.y) * 255 / m_nSide, 0, 255);
    m_nSat = std::clamp((pt.x - sq.left) * 255 / m_nSide, 0, 255);
  }
  UpdateMarkers();
  if (m_bPresets && m_nSelPreset >= 0) m_crPresets[size_t(m_nSelPreset)] = GetColor();
  Invalidate();
}

void CColorWheelCtrl::OnMouseMove(unsigned, Point pt) {
  if (m_nMode && m_bInteractive) Track(pt);
}

void CColorWheelCtrl::OnLButtonUp(unsigned, Point) {
  if (!m_nMode) return;
  m_nMode = 0;
  if (GetCapture() == this) ReleaseCapture();
  Invalidate();
  Notify(SB_ENDSCROLL);
}

void CColorWheelCtrl::OnRButtonDown(unsigned, Point pt) {
  if (!m_bPresets || !m_bInteractive || m_rcPresets.Height() <= 0) return;
  const int k = (pt.x - m_rcPresets.left) / m_rcPresets.Height();
  if (pt.x < m_rcPresets.left || k > 9) return;
  m_crPresets[size_t(k)] = GetColor();
  m_nSelPreset = k;
  Invalidate();
}

// ---- Hue/magnitude wheel --------------------------------------------------------------

CColourWheelCtrl::CColourWheelCtrl() {
  m_hEyedropper = Resources::LoadCursor(kEyedropperCursorId);
  if (m_hEyedropper.IsStock(Cursor::Stock::Arrow)) m_hEyedropper = Cursor(Cursor::Stock::Cross);
  m_icon = Resources::LoadIcon(kEyedropperIconId, 16);
}

bool CColourWheelCtrl::CreateOverControl(Window* parent, Window* placeholder) {
  if (!parent || !placeholder || !placeholder->IsCreated()) return false;
  const Rect r = placeholder->GetWindowRect();
  m_nSize = std::min(r.Width(), r.Height());
  return CreateOverPlaceholder(*this, parent, placeholder);
}

void CColourWheelCtrl::SetHue(int d) {
  m_nHue = d;
  if (IsCreated()) Invalidate(false);
}
void CColourWheelCtrl::SetMagnitude(int m) {
  m_nMagnitude = m;
  if (IsCreated()) Invalidate(false);
}
void CColourWheelCtrl::SetEnabled(bool on) {
  m_bEnabled = on;
  if (IsCreated()) Invalidate();
}

void CColourWheelCtrl::BuildDisc() {
  const int a = 2 * m_nSize, b = a / 2;
  const double c = b - 2, e = c - 2;
  Bitmap big(a, a);
  for (int row = 0; row < a; ++row) {
    for (int col = 0; col < a; ++col) {
      const double dx = col - b, dy = b - row, dist = std::sqrt(dx * dx + dy * dy);
      if (dist > c) {
        big.SetPixel(col, row, Argb32(m_crBack));
        continue;
      }
      int hue = int(std::atan2(dx, dy) * 180 / kPi);
      if (hue < 0) hue += 360;
      const int sat = int(std::min(255.0, dist / e * m_nDiscSat));
      Colorref px = DiscHsvToRgb(hue, sat, m_nDiscVal);
      if (dist > c - 2) px = RGB(GetRValue(px) / 2, GetGValue(px) / 2, GetBValue(px) / 2);
      big.SetPixel(col, row, Argb32(px));
    }
  }
  m_disc = big.Scaled(m_nSize, m_nSize, true);
}

void CColourWheelCtrl::PositionToValues(Point pt, int* hue, int* mag) const {
  const double c = m_nSize / 2;
  int h = int(std::atan2(pt.x - c, -(pt.y - c)) * 180 / kPi);
  if (h < 0) h += 360;
  *hue = h;
  const double dist = std::hypot(pt.x - c, pt.y - c);
  *mag = int(std::min(255.0, 255 * std::pow(dist / (c - 4), m_dGamma)));
}

Point CColourWheelCtrl::MarkerPoint(int hue, int mag) const {
  const double c = m_nSize / 2;
  const double r = (c - 4) * std::pow(mag / 255.0, 1 / m_dGamma);
  const double h = hue * kPi / 180;
  return Point(int(std::sin(h) * r + c + 0.5), int(c - std::cos(h) * r + 0.5));
}

void CColourWheelCtrl::OnPaint(Dc& target) {
  const Rect rc = GetClientRect();
  if (m_nSize == 0) m_nSize = std::min(rc.Width(), rc.Height());
  if (m_disc.IsEmpty() || m_disc.Width() != m_nSize) BuildDisc();
  CMemDC2 mem(target, rc);
  Dc& dc = mem.dc();
  dc.FillSolidRect(rc, m_crBack);
  dc.DrawBitmap(m_disc, Point(0, 0));
  if (m_bEnabled) {
    const Point m = MarkerPoint(m_nHue, m_nMagnitude);
    dc.FrameRect(Rect(m.x - 3, m.y - 3, m.x + 3, m.y + 3), RGB(0, 0, 0));
  }
  const Rect title(m_nSize, 0, rc.right, 16);
  dc.FillSolidRect(title, m_crBack);
  m_rcEyedropper = Rect(rc.right - 16, 0, rc.right, 16);
  dc.SetBkMode(BkMode::Transparent);
  dc.SelectFont(MenuFont(-12, FW_BOLD));
  dc.SetTextColor(m_bEnabled ? RGB(255, 255, 255) : RGB(133, 133, 133));
  dc.DrawText(m_strTitle, Rect(title.left, title.top, title.right - 16, title.bottom),
              dt::kSingleLine | dt::kVCenter | dt::kCenter | dt::kNoPrefix);
  if (m_bEnabled) dc.FillSolidRect(m_rcEyedropper, m_bEyedropperPressed ? RGB(17, 119, 187) : RGB(14, 99, 156));
  if (!m_icon.IsEmpty()) {
    dc.DrawBitmap(m_icon, Point(m_rcEyedropper.left, m_rcEyedropper.top), true);
  } else {
    // A pipette drawn as lines when the program's icon is not there.
    const Colorref ink = m_bEnabled ? RGB(255, 255, 255) : RGB(133, 133, 133);
    dc.SelectPen(Pen(PenStyle::Solid, 2, ink));
    dc.Line(Point(m_rcEyedropper.left + 4, m_rcEyedropper.bottom - 4), Point(m_rcEyedropper.right - 6, m_rcEyedropper.top + 6));
    dc.FillSolidRect(Rect(m_rcEyedropper.right - 7, m_rcEyedropper.top + 3, m_rcEyedropper.right - 3, m_rcEyedropper.top + 7), ink);
  }
  dc.SelectFont(MenuFont(-12, FW_NORMAL));
  dc.SetTextColor(m_bEnabled ? RGB(212, 212, 212) : RGB(133, 133, 133));
  auto line = [&](int y, const std::string& s) {
    dc.DrawText(s, Rect(m_nSize, y, rc.right, y + 15), dt::kSingleLine | dt::kTop | dt::kCenter | dt::kNoPrefix);
  };
  line(25, "Hue");
  line(40, std::to_string(m_nHue));
  line(60, "Magnitude");
  line(75, std::to_string(m_nMagnitude));
}

void CColourWheelCtrl::Notify(int code) {
  if (Window* p = GetParent()) p->PostScroll(Orientation::Horizontal, code, 0, this);
}

void CColourWheelCtrl::Apply(Point pt) {
  int h, m;
  PositionToValues(pt, &h, &m);
  m_nHue = h, m_nMagnitude = m;
}

void CColourWheelCtrl::FinishPick(Colorref picked) {
  m_crPicked = picked;
  m_bPicking = false;
  m_bEyedropperPressed = false;
  if (GetCapture() == this) ReleaseCapture();
  SetCursor(Cursor());
  int h, s, v;
  DiscRgbToHsv(m_crPicked, &h, &s, &v);
  m_nHue = (h + 180) % 360;
  m_nMagnitude = s * v / 255;
  Invalidate();
  Notify(SB_ENDSCROLL);
}

void CColourWheelCtrl::OnLButtonDown(unsigned, Point pt) {
  if (!m_bEnabled) return;
  if (m_bPicking) {
    FinishPick(m_crPicked);
    return;
  }
  if (pt.x <= m_nSize) {
    SetCapture();
    m_bDragging = true;
    Apply(pt);
    RedrawWindow();
  } else if (m_rcEyedropper.PtInRect(pt)) {
    m_bEyedropperPressed = true;
    RedrawWindow();
    SetCapture();
    m_crPicked = 0xFFFFFFFFu;
    m_bPicking = true;
    SetCursor(m_hEyedropper);
  }
}

void CColourWheelCtrl::OnMouseMove(unsigned, Point pt) {
  if (!m_bEnabled) return;
  if (m_bPicking) {
    const Point screen = ClientToScreen(pt);
    if (Window* w = Window::WindowFromPoint(screen)) {
      const Point p = w->ScreenToClient(screen);
      const Bitmap look = w->Render();
      if (p.x >= 0 && p.y >= 0 && p.x < look.Width() && p.y < look.Height()) m_crPicked = look.GetColor(p.x, p.y);
    }
    return;
  }
  if (m_bDragging) {
    Apply(pt);
    RedrawWindow();
    Notify(SB_THUMBPOSITION);
  }
}

void CColourWheelCtrl::OnLButtonUp(unsigned, Point) {
  if (m_bPicking || !m_bEnabled) return;
  if (GetCapture() == this) ReleaseCapture();
  if (m_bDragging) {
    m_bDragging = false;
    Notify(SB_ENDSCROLL);
  }
}

}  // namespace wyl::ui
