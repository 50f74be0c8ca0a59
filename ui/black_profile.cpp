#include "ui/black_profile.h"

#include <algorithm>
#include <cmath>

#include "painting/panel_row_math.h"
#include "platform/core/archive.h"
#include "platform/core/archive_file.h"
#include "platform/gui/dc.h"
#include "ui/kit_window.h"
#include "ui/mem_dc2.h"
#include "ui/smooth_graphics.h"

namespace wyl::ui {

CBlackProfile::CBlackProfile() {
  m_points = {{0, 0}, {1, 1}};
  BuildTable();
}

bool CBlackProfile::CreateOverControl(Window* parent, Window* placeholder) {
  if (!parent || !placeholder || !placeholder->IsCreated()) return false;
  return Create(parent->ScreenToClient(placeholder->GetWindowRect()), parent);
}

bool CBlackProfile::Create(const Rect& r, Window* parent) {
  if (!Window::Create(parent, r, kKitWindowId, {}, ws::kChild | ws::kVisible)) return false;
  m_nWidth = r.Width(), m_nHeight = r.Height();
  m_picture.Create(m_nWidth, m_nHeight);
  UpdateCurve();
  ShowWindow(true);
  return true;
}

void CBlackProfile::AddPoint(double x, double y) { m_points.push_back({x, y}); }

double CBlackProfile::GetPointX(int i) const {
  if (i == -1) i = GetPointCount() - 1;
  return i >= 0 && i < GetPointCount() ? m_points[size_t(i)].x : 0.0;
}
double CBlackProfile::GetPointY(int i) const {
  if (i == -1) i = GetPointCount() - 1;
  return i >= 0 && i < GetPointCount() ? m_points[size_t(i)].y : 0.0;
}
void CBlackProfile::GetPoint(int i, double* x, double* y) const {
  if (i < 0 || i >= GetPointCount()) return;
  *x = m_points[size_t(i)].x;
  *y = m_points[size_t(i)].y;
}

void CBlackProfile::UpdateCurve() {
  FillBackground();
  BuildTable();
  RenderPicture();
}

bool CBlackProfile::SetEditable(bool on) {
  const bool old = m_bEditable;
  m_bEditable = on;
  Refresh();
  if (IsCreated()) Invalidate();
  return old;
}

bool CBlackProfile::EnableWindow(bool on) {
  const bool was = IsWindowEnabled();
  Window::EnableWindow(on);
  Refresh();
  Invalidate();
  return was;
}

void CBlackProfile::SetDisplayOptions(bool s1, bool s2, bool s3, bool s4) {
  m_bSwitch[0] = s1, m_bSwitch[1] = s2, m_bSwitch[2] = s3, m_bSwitch[3] = s4;
  if (IsCreated()) {
    Refresh();
    Invalidate();
  }
}

void CBlackProfile::SetCentredMode(bool on) {
  m_bCentred = on;
  m_points = on ? std::vector<Pt>{{0, 0.5}, {1, 0.5}} : std::vector<Pt>{{0, 0}, {1, 1}};
  UpdateCurve();
}

void CBlackProfile::SortPoints() {
  // A stable exchange sort: neighbours swap only when the left x is greater.
  for (size_t n = m_points.size(); n > 1; --n)
    for (size_t i = 0; i + 1 < n; ++i)
      if (m_points[i].x > m_points[i + 1].x) std::swap(m_points[i], m_points[i + 1]);
  if (m_points.size() >= 2) {
    m_points.front().x = 0;
    m_points.back().x = 1;
  }
}

// ---- Table --------------------------------------------------------------------------

void CBlackProfile::DrawTableSegment(int column, int value) {
  column = std::clamp(column, 0, 255);
  value = std::clamp(value, 0, 255);
  const int from = m_nTablePen;
  if (column == from) return;
  const int start = m_table[from];
  const int dist = column - from;
  for (int k = 0; from + k < column; ++k) m_table[from + k] = uint8_t(start + int(k * double(value - start) / dist));
  m_table[column] = uint8_t(value);
  m_nTablePen = column;
}

void CBlackProfile::BuildTable() {
  m_nTablePen = 0;
  const int n = GetPointCount();
  for (int i = 0; i + 1 < n; ++i) {
    double s = (1.0 - m_dTension) / 2.0;
    auto scaled = [&](int k) {
      k = std::clamp(k, 0, n - 1);
      return Pt{float(m_points[size_t(k)].x * 256), float(m_points[size_t(k)].y * 256)};
    };
    Pt p1 = scaled(i), p2 = scaled(i + 1);
    Pt p0 = i == 0 ? p1 : scaled(i - 1);
    Pt p3 = i + 2 >= n ? p2 : scaled(i + 2);
    if (std::abs(int(p1.y + 0.5) - int(p2.y + 0.5)) < 4) {
      p2.y = p1.y;
      s = 0;
    }
    if (int(p1.x + 0.5) == int(p2.x + 0.5)) s = 0;
    if (i + 2 == n) m_table[255] = uint8_t(std::clamp(p2.y, 0.0, 255.0));
    if (i == 0) m_table[0] = uint8_t(std::clamp(p1.y, 0.0, 255.0));
    int prev_col = int(p1.x);
    const double step = 1.0 / 99.0;
    int samples = 0;
    for (double t = step; t <= 1.0 && samples < 99; t += step, ++samples) {
      const double t2 = t * t, t3 = t2 * t;
      const double c0 = s * (-t3 + 2 * t2 - t);
      const double c1 = -s * t3 + s * t2 + 2 * t3 - 3 * t2 + 1;
      const double c2 = s * t3 - 2 * s * t2 + s * t - 2 * t3 + 3 * t2;
      const double c3 = s * (t3 - t2);
      auto eval = [&](double a, double b, double c, double d) {
        const double v = c0 * a + c1 * b + c2 * c + c3 * d;
        int r = int(v);
        if (r <= 0) r = int(v + 0.5);
        if (r >= 256) r = int(v - 0.5);
        return r;
      };
      int col = eval(p0.x, p1.x, p2.x, p3.x);
      const int val = eval(p0.y, p1.y, p2.y, p3.y);
      col = std::clamp(col, prev_col, std::max(prev_col, int(p2.x)));  // columns never go back
      prev_col = col;
      DrawTableSegment(col, val);
    }
  }
}

// ---- Picture ------------------------------------------------------------------------

void CBlackProfile::FillBackground() {
  const int W = m_nWidth, H = m_nHeight;
  if (m_picture.Width() != W || m_picture.Height() != H) m_picture.Create(W, H);
  if (W <= 0 || H <= 0) return;
  const int cell = W / 10;
  const uint32_t c1 = m_bDragging ? 0xFF616E6Fu : 0xFF6A6A6Au, c0 = m_bDragging ? 0xFF697677u : 0xFF727272u;
  int rc = 0;
  bool rp = false;
  for (int i = 0; i < H; ++i) {  // rows from the bottom
    if (++rc > cell) rp = !rp, rc = 0;
    int cc = 0;
    bool cp = false;
    for (int j = 0; j < W; ++j) {
      if (++cc > cell) cp = !cp, cc = 0;
      m_picture.SetPixel(j, H - 1 - i, (cp != rp) ? c1 : c0);
    }
  }
}

void CBlackProfile::RenderPicture() {
  const int W = m_nWidth, H = m_nHeight;
  if (W <= 0 || H <= 0 || m_picture.IsEmpty()) return;
  const int base = m_bDragging ? 70 : m_nBaseOpacity;
  const int mx = int(m_dMarkerX * W), my = int(m_dMarkerY * H);
  const int mid = H / 2;
  for (int i = 0; i < H; ++i) {
    const double frac = double(i) / H;
    const int a = int(base + (255 - base) * frac);
    int fa[3] = {int(GetRValue(m_crA) + (255 - GetRValue(m_crA)) * frac), GetGValue(m_crA), GetBValue(m_crA)};
    int fb[3] = {GetRValue(m_crB), GetGValue(m_crB), int(GetBValue(m_crB) + (255 - GetBValue(m_crB)) * frac)};
    for (int j = 0; j < W; ++j) {
      const uint32_t px = m_picture.GetPixel(j, H - 1 - i);
      int c[3] = {int((px >> 16) & 255), int((px >> 8) & 255), int(px & 255)};
      const int p = std::min(255, j * 255 / W);
      const int v = m_table[p];
      const int h = v * H / 255;
      const bool right = mx > 0 && j > mx;
      const int* fill = right ? fb : fa;
      const Colorref line = right ? m_crB : m_crA;
      if (my > 0 && i == my && j % 8 < 4) c[0] = c[1] = c[2] = 160;
      if (mx > 0 && j == mx) c[0] = c[1] = c[2] = 0;
      if (m_bSwitch[2]) {
        auto hh = [&](int q) { return m_refTable[std::clamp(q, 0, 255)] * H / 255; };
        const int h0 = hh(p), hl = p > 0 ? hh(p - 1) : h0, hr = p < 255 ? hh(p + 1) : h0;
        const int ov[3] = {GetRValue(m_crOverlay), GetGValue(m_crOverlay), GetBValue(m_crOverlay)};
        if (i < h0 && (i >= hl || i >= hr)) {
          for (int k = 0; k < 3; ++k) c[k] = (ov[k] * (base / 2) + c[k] * (255 - base / 2)) >> 8;
        } else if (i < h0) {
          for (int k = 0; k < 3; ++k) c[k] = (ov[k] * a + c[k] * (255 - a)) >> 8;
        }
      }
      if (!m_hue.empty()) {
        const uint8_t* hp = &m_hue[(size_t(i) * size_t(W) + size_t(j)) * 4];
        const int hue[3] = {hp[2], hp[1], hp[0]};
        for (int k = 0; k < 3; ++k)
          c[k] = m_bSwitch[3] ? (c[k] * (255 - v) + hue[k] * v) >> 8 : (c[k] * kHueWeight + hue[k] * (255 - kHueWeight)) >> 8;
      }
      auto mix = [&](const int* f, int alpha) {
        for (int k = 0; k < 3; ++k) c[k] = (f[k] * alpha + c[k] * (255 - alpha)) >> 8;
      };
      auto tint = [&](int g) {
        for (int k = 0; k < 3; ++k) c[k] = (g * 92 + c[k] * 163) >> 8;
      };
      if (!m_bCentred) {
        if (i == h - 1) {
          c[0] = GetRValue(line) * 255 >> 8, c[1] = GetGValue(line) * 255 >> 8, c[2] = GetBValue(line) * 255 >> 8;
        } else if (i < h - 1) {
          mix(fill, a);
          if (m_bSwitch[0]) tint(v);
        }
        if (i >= h - 1 && m_bSwitch[1]) tint(v);
      } else {
        const int vc = std::clamp(p + 2 * (v - 128), 0, 255);
        if ((h >= i && i >= mid) || (h <= i && i <= mid)) {
          if (i >= h && i < mid && !m_bSwitch[0]) {
            const int dim[3] = {int(GetRValue(m_crA) / 1.5), int(GetGValue(m_crA) / 1.5), int(GetBValue(m_crA) / 1.5)};
            mix(dim, a);
          } else {
            mix(fill, a);
          }
          if (m_bSwitch[0]) tint(vc);
        } else if (m_bSwitch[1]) {
          tint(vc);
        }
      }
      if (!m_bEditable) {
        const int g = (c[2] + 2 * c[1]) / 3;
        for (int k = 0; k < 3; ++k) c[k] = (g * 195 + c[k] * 60) >> 8;
      }
      m_picture.SetPixel(j, H - 1 - i, 0xFF000000u | (uint32_t(c[0]) << 16) | (uint32_t(c[1]) << 8) | uint32_t(c[2]));
    }
  }
}

void CBlackProfile::OnSize(int cx, int cy) {
  Window::OnSize(cx, cy);
  m_nWidth = cx, m_nHeight = cy;
  m_picture.Create(cx, cy);
  if (!m_hue.empty()) BuildHuePicture();
  UpdateCurve();
}

namespace {
// The integer HLS model on scales of 360 (hue, lightness, saturation) and
// 255 (the channels), evaluated in floating point.
double HueToChannel(double m1, double m2, double hue) { return panel::HlsHueToChannel(m1, m2, hue); }
}  // namespace

void CBlackProfile::BuildHuePicture() {
  const int W = m_nWidth, H = m_nHeight;
  m_hue.assign(size_t(std::max(0, W)) * size_t(std::max(0, H)) * 4, 0);
  if (W <= 0 || H <= 0) return;
  const double L = 250, S = 360;
  const double m2 = L > 180 ? L + S - (L * S + 180) / 360 : (L * (360 + S) + 180) / 360;
  const double m1 = 2 * L - m2;
  for (int j = 0; j < H; ++j)
    for (int i = 0; i < W; ++i) {
      double hue = double(i) * 360 / W;
      if (m_dHueShift > 0) hue += (double(j) / H - 0.5) * 360 * m_dHueShift;
      const double r = (HueToChannel(m1, m2, hue + 120) * 255 + 180) / 360;
      const double g = (HueToChannel(m1, m2, hue) * 255 + 180) / 360;
      const double b = (HueToChannel(m1, m2, hue - 120) * 255 + 180) / 360;
      uint8_t* p = &m_hue[(size_t(j) * size_t(W) + size_t(i)) * 4];
      p[0] = uint8_t(std::clamp(int(b), 0, 255));
      p[1] = uint8_t(std::clamp(int(g), 0, 255));
      p[2] = uint8_t(std::clamp(int(r), 0, 255));
      p[3] = 255;
    }
}

void CBlackProfile::SetHuePicture(bool enable, double shift) {
  if (enable) {
    m_dHueShift = shift;
    BuildHuePicture();
  } else {
    m_hue.clear();
    m_dHueShift = 0;
  }
  Refresh();
  if (IsCreated()) Invalidate();
}

void CBlackProfile::DrawEndMarker(Dc& dc, int x, int y, int dir, Colorref colour) const {
  const Rect rc = GetClientRect();
  const bool bottom = y >= rc.bottom - 5, top = y <= rc.top + 5;
  if (bottom || top) {
    // A 6 x 6 square with a red centre against the edge, reaching inwards.
    const int t = bottom ? rc.bottom - 7 : rc.top + 1;
    const int anchor = x >= rc.right - 2 ? rc.right - 1 : rc.left + 1;
    const int l = dir > 0 ? anchor : anchor - 6;
    const Rect sq(l, t, l + 6, t + 6);
    dc.FillSolidRect(sq, colour);
    dc.FillSolidRect(Rect(sq.left + 1, sq.top + 1, sq.right - 1, sq.bottom - 1), RGB(255, 0, 0));
    return;
  }
  for (int k = 0; k < 4; ++k) {
    const int col = dir > 0 ? x + k : x - 1 - k;
    const int half = k;  // heights 1, 3, 5, 7 away from the tip
    dc.FillSolidRect(Rect(col, y - half, col + 1, y + half + 1), colour);
  }
}

void CBlackProfile::OnPaint(Dc& target) {
  const Rect rc = GetClientRect();
  CMemDC2 mem(target, rc);
  Dc& dc = mem.dc();
  dc.DrawBitmap(m_picture, Point(0, 0));
  dc.FrameRect(rc, RGB(0, 0, 0));
  if (IsWindowEnabled() && m_bEditable) {
    const int W = m_nWidth, H = m_nHeight;
    CSmoothGraphics g(dc);
    auto px_of = [&](int k) { return k == 0 ? int(m_points[0].x * W) : int(1 + m_points[size_t(k)].x * W); };
    auto py_of = [&](int k) { return int(H - m_points[size_t(k)].y * H); };
    // Guide lines where two neighbours lie level or in one table column.
    dc.SelectPen(Pen(PenStyle::Dot, 1, RGB(128, 128, 128)));
    dc.SetBkColor(RGB(64, 64, 64));
    dc.SetBkMode(BkMode::Opaque);
    for (int k = 0; k + 1 < GetPointCount(); ++k) {
      const int x0 = px_of(k), y0 = py_of(k), x1 = px_of(k + 1), y1 = py_of(k + 1);
      if (std::abs(y0 - y1) < 4) dc.Line(Point(x0 - W / 30, y0), Point(x1 + W / 30, y0));
      if (int(m_points[size_t(k)].x * 256) == int(m_points[size_t(k + 1)].x * 256))
        dc.Line(Point(x1, std::min(y0, y1) - W / 30), Point(x1, std::max(y0, y1) + W / 30));
    }
    dc.SetBkMode(BkMode::Transparent);
    const int last = GetPointCount() - 1;
    for (int k = 0; k < GetPointCount(); ++k) {
      const Pt& p = m_points[size_t(k)];
      const int px = k == 0 ? int(p.x * W) : int(1 + p.x * W);
      const int py = int(H - p.y * H);
      const float cx = float(std::clamp(px, 3, W - 3));
      if (k == m_nDrag && m_bDragging) {
        const int dx = int(p.x * W);
        if (k == 0 || k == last) {
          DrawEndMarker(dc, k == 0 ? px + 1 : px - 1, py, k == 0 ? 1 : -1, RGB(255, 176, 87));
        } else {
          dc.FillSolidRect(Rect(dx - 1, py - 2, dx + 2, py + 1), RGB(164, 82, 0));
          dc.SetPixel(Point(dx, py - 1), RGB(255, 233, 210));
          if (m_nDeleteMark == k) {
            g.g().DrawLine(Argb(255, 255, 0, 0), 2, PointF{float(dx - 5), float(py - 5)}, PointF{float(dx + 5), float(py + 5)});
            g.g().DrawLine(Argb(255, 255, 0, 0), 2, PointF{float(dx + 5), float(py - 5)}, PointF{float(dx - 5), float(py + 5)});
          } else {
            const Colorref tick = RGB(255, 176, 87);
            dc.FillSolidRect(Rect(dx, py - 8, dx + 1, py - 3), tick);
            dc.FillSolidRect(Rect(dx, py + 2, dx + 1, py + 7), tick);
            dc.FillSolidRect(Rect(dx - 7, py - 1, dx - 2, py), tick);
            dc.FillSolidRect(Rect(dx + 3, py - 1, dx + 8, py), tick);
          }
        }
      } else if (k == m_nHover && !m_bDragging) {
        if (k == 0 || k == last) {
          DrawEndMarker(dc, k == 0 ? px + 1 : px - 1, py, k == 0 ? 1 : -1, RGB(192, 192, 180));
        } else {
          g.FillCircle(cx, float(py), 4, RGB(255, 0, 0));
          g.g().DrawEllipse(Argb(255, 255, 255, 255), 1, RectF(cx - 4, float(py) - 4, 8, 8));
        }
      } else {
        g.FillCircle(cx, float(py), 2, RGB(0, 0, 0));
        g.g().DrawEllipse(Argb(255, 255, 255, 255), 1, RectF(cx - 2, float(py) - 2, 4, 4));
      }
    }
    if (!m_bDragging && m_nHover < 0 && W > 0) {
      const int col = std::clamp(m_ptLast.x * 255 / W, 0, 255);
      const float y = float(std::clamp(H - m_table[col] * H / 255, 0, H));
      g.FillCircle(float(m_ptLast.x), y, 3, RGB(189, 127, 94));
      g.g().DrawEllipse(Argb(255, 0, 0, 0), 1, RectF(float(m_ptLast.x) - 3, y - 3, 6, 6));
    }
  }
  dc.FrameRect(rc, RGB(0, 0, 0));
}

// ---- Editing -------------------------------------------------------------------------

Point CBlackProfile::Scaled(Point pt) const {
  return Point(m_nWidth ? pt.x * 255 / m_nWidth : 0, m_nHeight ? pt.y * 255 / m_nHeight : 0);
}

int CBlackProfile::HitTest(Point s) const {
  const double nx = s.x / 255.0, ny = 1.0 - s.y / 255.0, w = 10.0 / 255.0;
  for (int i = 0; i < GetPointCount(); ++i) {
    const Pt& p = m_points[size_t(i)];
    if (p.x - w < nx && nx < p.x + w) {
      if (i + 1 < GetPointCount()) {
        const Pt& q = m_points[size_t(i + 1)];
        if (q.x - w < nx && nx < q.x + w && std::abs(q.y - ny) < std::abs(p.y - ny)) return i + 1;
      }
      return i;
    }
  }
  return -1;
}

int CBlackProfile::InsertPointOnCurve(Point pt) {
  const int col = std::clamp(m_nWidth ? pt.x * 255 / m_nWidth : 0, 0, 255);
  const double x = col / 255.0;
  m_points.push_back({x, m_table[col] / 255.0});
  SortPoints();
  BuildTable();
  for (int i = 0; i < GetPointCount(); ++i)
    if (m_points[size_t(i)].x == x) return i;
  return 0;
}

void CBlackProfile::Notify(int code) {
  if (Window* p = GetParent()) p->PostScroll(Orientation::Horizontal, code, 0, this);
}

void CBlackProfile::OnLButtonDown(unsigned keys, Point pt) {
  if (!m_bEditable) return;
  m_nDeleteMark = -1;
  m_bDragging = true;
  SetCapture();
  const int hit = HitTest(Scaled(pt));
  m_nDrag = hit >= 0 ? hit : InsertPointOnCurve(pt);
  m_nHover = m_nDrag;
  Refresh();
  Invalidate();
}

void CBlackProfile::OnMouseMove(unsigned keys, Point pt) {
  m_ptLast = pt;
  if (!m_bEditable) {
    Invalidate();
    return;
  }
  if (m_bDragging && m_nDrag >= 0 && m_nDrag < GetPointCount()) {
    const int n = GetPointCount();
    Pt& p = m_points[size_t(m_nDrag)];
    p.y = std::clamp(1.0 - double(pt.y) / m_nHeight, 0.0, 1.0);
    if (m_nDrag > 0 && m_nDrag < n - 1) {
      double x = std::clamp(double(pt.x) / m_nWidth, 0.0, 1.0);
      const double d = 1.0 / m_nWidth;
      if (m_points[size_t(m_nDrag - 1)].x > x - d) x = m_points[size_t(m_nDrag - 1)].x;
      if (x + d > m_points[size_t(m_nDrag + 1)].x) x = m_points[size_t(m_nDrag + 1)].x;
      p.x = x;
    }
    if (!m_hue.empty() && (m_nDrag == 0 || m_nDrag == n - 1))
      m_points[size_t(m_nDrag == 0 ? n - 1 : 0)].y = p.y;  // the hue wraps: both ends move together
    m_nDeleteMark = -1;
    const double near_px = 8.0 / m_nWidth;
    for (int nb : {m_nDrag - 1, m_nDrag + 1}) {
      if (nb < 0 || nb >= n) continue;
      const Pt& q = m_points[size_t(nb)];
      if (std::abs(q.x - p.x) <= near_px && std::abs(q.y - p.y) <= near_px) m_nDeleteMark = m_nDrag;
    }
    BuildTable();
    Refresh();
    if (m_bLiveNotify) {
      RedrawWindow();
      Notify(TB_THUMBTRACK);
    }
  } else {
    m_nDeleteMark = -1;
    m_nHover = HitTest(Scaled(pt));
  }
  Invalidate();
}

void CBlackProfile::OnLButtonUp(unsigned keys, Point pt) {
  const bool was = m_bDragging;
  if (was && m_nDeleteMark == m_nDrag && m_nDrag > 0 && m_nDrag < GetPointCount() - 1) {
    m_points.erase(m_points.begin() + m_nDrag);
    m_nHover = -1;
    SortPoints();
  }
  m_nDeleteMark = -1;
  m_nDrag = -1;
  m_bDragging = false;
  if (GetCapture() == this) ReleaseCapture();
  BuildTable();
  Refresh();
  Invalidate();
  if (was) Notify(TB_ENDTRACK);
}

void CBlackProfile::OnRButtonDown(unsigned keys, Point) {
  if (m_bDragging || !m_bEditable) return;
  // The point under the last mouse move, not under the click.
  const int hit = HitTest(Scaled(m_ptLast));
  if (hit <= 0 || hit >= GetPointCount() - 1) return;
  m_points.erase(m_points.begin() + hit);
  SortPoints();
  BuildTable();
  Refresh();
  Invalidate();
  Notify(TB_ENDTRACK);
}

bool CBlackProfile::PreTranslateMessage(const InputMessage& m) {
  if (m.kind == InputMessage::Kind::KeyDown && m.vk == vk::kDelete && m.target == this) return true;
  return Window::PreTranslateMessage(m);
}

// ---- Records -----------------------------------------------------------------------

void CBlackProfile::Serialize(Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteInt32(GetPointCount());
    for (const Pt& p : m_points) {
      ar.WriteDouble(p.x);
      ar.WriteDouble(p.y);
    }
    return;
  }
  const int32_t n = ar.ReadInt32();
  if (n < 2) throw ArchiveError("a curve needs at least two points");
  ar.RequireRemaining(uint64_t(n), 16);
  std::vector<Pt> pts(static_cast<size_t>(n));
  for (Pt& p : pts) {
    p.x = ar.ReadDouble();
    p.y = ar.ReadDouble();
    if (!(p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1)) throw ArchiveError("a curve point lies outside 0..1");
  }
  m_points = std::move(pts);
  SortPoints();  // the editing invariants: sorted, ends at 0 and 1
}

bool CBlackProfile::SaveToFile(const std::filesystem::path& path) {
  return WriteArchiveFile(path, [&](Archive& ar) { Serialize(ar); });
}

bool CBlackProfile::LoadFromFile(const std::filesystem::path& path) {
  if (!ReadArchiveFile(path, [&](Archive& ar) { Serialize(ar); })) return false;
  UpdateCurve();
  return true;
}

}  // namespace wyl::ui
