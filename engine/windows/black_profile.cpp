// The curve editor control: drawing, point dragging and the table.
#include "engine/windows/black_profile.h"

#include <algorithm>
#include <cmath>

#include "platform/gui/dc.h"

namespace wyl::engine {

namespace {
constexpr int kMargin = 6;
}

CBlackProfile::CBlackProfile() {
  m_Points = {{0, 0}, {1, 1}};
  CurveTableFromPoints(m_Points, m_dTension, m_Table.data());
}

bool CBlackProfile::CreateOverControl(const Rect& rect, Window* parent) {
  return Create(parent, rect, 0, {}, ws::kChild | ws::kVisible);
}

double CBlackProfile::GetPointX(int i) const {
  return i >= 0 && i < GetPointCount() ? m_Points[size_t(i)].first : 0;
}
double CBlackProfile::GetPointY(int i) const {
  return i >= 0 && i < GetPointCount() ? m_Points[size_t(i)].second : 0;
}

void CBlackProfile::AddPoint(double x, double y) {
  m_Points.emplace_back(std::clamp(x, 0.0, 1.0), std::clamp(y, 0.0, 1.0));
}

void CBlackProfile::SetDisplayOptions(bool a, bool b, bool c, bool d) {
  m_bOptions[0] = a, m_bOptions[1] = b, m_bOptions[2] = c, m_bOptions[3] = d;
  if (IsCreated()) Invalidate();
}

void CBlackProfile::UpdateCurve() {
  std::stable_sort(m_Points.begin(), m_Points.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  CurveTableFromPoints(m_Points, m_dTension, m_Table.data());
  if (IsCreated()) Invalidate();
}

Point CBlackProfile::ToClient(double x, double y) const {
  const Rect c = IsCreated() ? GetClientRect() : Rect(0, 0, 256, 256);
  const int w = std::max(1, c.Width() - 2 * kMargin), h = std::max(1, c.Height() - 2 * kMargin);
  return {kMargin + static_cast<int>(std::lround(x * w)), kMargin + static_cast<int>(std::lround((1 - y) * h))};
}

std::pair<double, double> CBlackProfile::FromClient(Point pt) const {
  const Rect c = GetClientRect();
  const int w = std::max(1, c.Width() - 2 * kMargin), h = std::max(1, c.Height() - 2 * kMargin);
  return {std::clamp(double(pt.x - kMargin) / w, 0.0, 1.0), std::clamp(1 - double(pt.y - kMargin) / h, 0.0, 1.0)};
}

int CBlackProfile::HitPoint(Point pt) const {
  for (int i = 0; i < GetPointCount(); ++i) {
    const Point q = ToClient(m_Points[size_t(i)].first, m_Points[size_t(i)].second);
    if (std::abs(q.x - pt.x) <= 6 && std::abs(q.y - pt.y) <= 6) return i;
  }
  return -1;
}

void CBlackProfile::OnPaint(Dc& dc) {
  const Rect c = GetClientRect();
  dc.FillSolidRect(c, RGB(37, 37, 38));
  dc.SelectPen(Pen(PenStyle::Solid, 1, RGB(60, 60, 64)));
  for (int k = 1; k < 4; ++k) {
    const Point a = ToClient(k / 4.0, 0), b = ToClient(k / 4.0, 1);
    dc.Line(a, b);
    const Point l = ToClient(0, k / 4.0), r = ToClient(1, k / 4.0);
    dc.Line(l, r);
  }
  const Point tl = ToClient(0, 1), br = ToClient(1, 0);
  dc.FrameRect(Rect(tl.x, tl.y, br.x + 1, br.y + 1), RGB(80, 80, 86));
  std::vector<Point> curve;
  curve.reserve(256);
  for (int x = 0; x < 256; ++x) curve.push_back(ToClient(x / 255.0, m_Table[size_t(x)] / 255.0));
  dc.SelectPen(Pen(PenStyle::Solid, 2, m_crCurve));
  dc.Polyline(curve);
  dc.SelectPen(Pen(PenStyle::Solid, 1, RGB(230, 230, 230)));
  dc.SelectBrush(Brush(RGB(37, 37, 38)));
  for (const auto& p : m_Points) {
    const Point q = ToClient(p.first, p.second);
    dc.Rectangle(Rect(q.x - 3, q.y - 3, q.x + 4, q.y + 4));
  }
}

void CBlackProfile::OnLButtonDown(unsigned, Point pt) {
  m_nDrag = HitPoint(pt);
  if (m_nDrag < 0) {  // a click on the curve's ground adds a point there
    const auto [x, y] = FromClient(pt);
    AddPoint(x, y);
    UpdateCurve();
    m_nDrag = HitPoint(ToClient(x, y));
  }
  SetCapture();
}

void CBlackProfile::OnMouseMove(unsigned, Point pt) {
  if (m_nDrag < 0) return;
  auto [x, y] = FromClient(pt);
  // A point stays between its neighbours; the end points keep their x.
  const size_t i = size_t(m_nDrag);
  if (i == 0 || i + 1 == m_Points.size()) {
    x = m_Points[i].first;
  } else {
    x = std::clamp(x, m_Points[i - 1].first, m_Points[i + 1].first);
  }
  m_Points[i] = {x, y};
  CurveTableFromPoints(m_Points, m_dTension, m_Table.data());
  Invalidate();
}

void CBlackProfile::OnLButtonUp(unsigned keys, Point pt) {
  if (m_nDrag < 0) return;
  OnMouseMove(keys, pt);
  m_nDrag = -1;
  ReleaseCapture();
  if (Window* parent = GetParent()) parent->SendScroll(Orientation::Horizontal, kCodeFinished, 0, this);
}

}  // namespace wyl::engine
