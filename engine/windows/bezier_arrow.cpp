// Wire geometry: control points, the sampled curve, the arrow head and the
// bridge form.
#include "engine/windows/bezier_arrow.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/graph_group.h"

namespace wyl::engine {

BezierArrow::Controls BezierArrow::AutoControls(int x0, int y0, int x1, int y1, bool down_end) {
  const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
  const int m = std::min(dx, dy) / 2;
  const bool forward = x1 >= x0;
  const int mid = x0 + (x1 - x0) / 2;
  Controls c{};
  if (forward) {
    c.c1x = mid;
    c.c1y = y0;
  } else {
    c.c1x = x0 + m;
    c.c1y = y1;
  }
  if (down_end) {
    c.c2x = x1;
    c.c2y = y1 + dy;
  } else if (forward) {
    c.c2x = mid;
    c.c2y = y1;
  } else {
    c.c2x = x1 - m;
    c.c2y = y0;
  }
  return c;
}

void BezierArrow::Draw(GraphPainter& dc, int x0, int y0, int x1, int y1, int c1x, int c1y, int c2x, int c2y,
                       Colorref color, float zoom, float width, int style, bool head_only) {
  m_last.clear();
  m_head.clear();
  const float sy0 = y0 * zoom;
  const Point s{static_cast<int>(x0 * zoom), static_cast<int>(sy0)};
  const Point e{static_cast<int>(x1 * zoom), static_cast<int>(y1 * zoom)};
  const Point c1{static_cast<int>(c1x * zoom), static_cast<int>(c1y * zoom)};
  const Point c2{static_cast<int>(c2x * zoom), static_cast<int>(c2y * zoom)};
  if (std::abs(e.x - s.x) < 2 && std::fabs(e.y - sy0) < 2) return;
  if (Samples_ < 4) Samples_ = 4;
  const int n = Samples_;
  float t = 0;
  const float step = 1.0f / static_cast<float>(n - 1);
  for (int i = 0; i < n; ++i) {
    const float u = 1 - t;
    const float a = u * u * u, b = 3 * t * u * u, c = 3 * t * t * u, d = t * t * t;
    m_last.push_back({static_cast<int>(a * s.x + b * c1.x + c * c2.x + d * e.x),
                      static_cast<int>(a * s.y + b * c1.y + c * c2.y + d * e.y)});
    t += step;
  }
  m_last.back() = e;
  const Pen pen{style == 1 ? PenStyle::kDash : style == 2 ? PenStyle::kDot : PenStyle::kSolid, color,
                static_cast<double>(width * zoom)};
  if (!head_only) dc.Polyline(m_last, pen);
  // Arrow head: walk back to the sample whose distance to the end best
  // matches the head's height.
  const double w = zoom * HeadWidth;
  const double h = w / (2 * std::tan(HeadAngle / 2));
  auto dist = [&](Point p) { return std::hypot(static_cast<double>(p.x - e.x), static_cast<double>(p.y - e.y)); };
  int base = n - 2;
  double best = h;
  for (int i = n - 2; i >= 1; --i) {
    const double diff = std::fabs(h - dist(m_last[i]));
    if (diff > best) break;
    best = diff;
    base = i;
  }
  const Point B = m_last[base];
  const double len = dist(B);
  if (len > 0) {
    const double k = w / (2 * len);
    const Point p1{static_cast<int>(B.x + (B.y - e.y) * k), static_cast<int>(B.y + (e.x - B.x) * k)};
    const Point p2{static_cast<int>(B.x + (e.y - B.y) * k), static_cast<int>(B.y + (B.x - e.x) * k)};
    m_head = {e, p1, p2};
    dc.Polygon(m_head, Filled ? SolidBrush(color) : kNoBrush, SolidPen(color, 1));
  }
  dc.Ellipse({s.x - 5, s.y - 5, s.x + 5, s.y + 5}, Filled ? SolidBrush(color) : kNoBrush, SolidPen(color, 1));
}

void BezierArrow::DrawAuto(GraphPainter& dc, int x0, int y0, int x1, int y1, Colorref color, float zoom, float width,
                           int style, bool head_only, bool down_end) {
  const Controls c = AutoControls(x0, y0, x1, y1, down_end);
  Draw(dc, x0, y0, x1, y1, c.c1x, c.c1y, c.c2x, c.c2y, color, zoom, width, style, head_only);
}

void BezierArrow::DrawBridge(GraphPainter& dc, int x0, int y0, int x1, int y1, float zoom, float width, int style,
                             bool head_only, int id, bool down_end, bool wide_dash) {
  const Colorref color = PaletteColor(id, false);
  const Point s{static_cast<int>(x0 * zoom), static_cast<int>(y0 * zoom)};
  const Point e{static_cast<int>(x1 * zoom), static_cast<int>(y1 * zoom)};
  if (std::abs(e.x - s.x) < 2 && std::abs(e.y - s.y) < 2) return;
  const int r = static_cast<int>(10 * zoom), off = static_cast<int>(25 * zoom);
  const Point sc{s.x + off, s.y};
  const Point ec = down_end ? Point{e.x, e.y + off} : Point{e.x - off, e.y};
  const Pen pen = SolidPen(color, std::max(1.0f, width * zoom));
  if (!head_only) {
    dc.Line(s, sc, pen);
    dc.Line(ec, e, pen);
    dc.Ellipse({sc.x - r, sc.y - r, sc.x + r, sc.y + r}, Filled ? SolidBrush(color) : kNoBrush, pen);
    dc.Ellipse({ec.x - r, ec.y - r, ec.x + r, ec.y + r}, Filled ? SolidBrush(color) : kNoBrush, pen);
    dc.Line(ec, sc, Pen{PenStyle::kDash, color, wide_dash ? static_cast<double>(static_cast<int>(zoom)) : 1.0});
    const std::string label = std::to_string(id);
    const Font f{std::max(1, static_cast<int>(11 * zoom)), false};
    dc.Text({sc.x - r, sc.y - r, sc.x + r, sc.y + r}, label, 0x202020, f, kTextCenter | kTextVCenter | kTextSingleLine);
    dc.Text({ec.x - r, ec.y - r, ec.x + r, ec.y + r}, label, 0x202020, f, kTextCenter | kTextVCenter | kTextSingleLine);
  }
  dc.Ellipse({s.x - 5, s.y - 5, s.x + 5, s.y + 5}, SolidBrush(color), SolidPen(color, 1));
}

Colorref BezierArrow::PaletteColor(int n, bool highlight) {
  const Colorref c = CGraphGroup::PaletteEntry(n);
  auto ch = [&](int v) { return highlight ? (8 * v + 515) / 10 : (800 * v + 500) / 1000; };
  return RGB(std::min(255, ch(GetRValue(c))), std::min(255, ch(GetGValue(c))), std::min(255, ch(GetBValue(c))));
}

}  // namespace wyl::engine
