// The cardinal-spline curve table and the curve editor's opener hook.
#include "engine/core/curve_editor.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace wyl::engine {

namespace {
std::mutex g_mutex;
CurveEditorOpener& Opener() {
  static CurveEditorOpener o;
  return o;
}

uint8_t Clamp255(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }
}  // namespace

void CurveTableFromPoints(const std::vector<std::pair<double, double>>& in, double tension, uint8_t table[256]) {
  if (in.empty()) {
    for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(i);
    return;
  }
  std::vector<std::pair<double, double>> p;
  p.reserve(in.size());
  for (const auto& q : in) p.emplace_back(q.first * 256, q.second * 256);
  const size_t n = p.size();
  const double s = (1 - tension) / 2;
  // Left of the first point and right of the last, the end heights.
  const int first = std::clamp(static_cast<int>(std::lround(p.front().first)), 0, 255);
  const int last = std::clamp(static_cast<int>(std::lround(p.back().first)), 0, 255);
  for (int x = 0; x <= first; ++x) table[x] = Clamp255(p.front().second);
  for (int x = last; x < 256; ++x) table[x] = Clamp255(p.back().second);
  auto put = [&](double x0, double y0, double x1, double y1) {
    const int a = std::clamp(static_cast<int>(std::ceil(std::min(x0, x1))), 0, 255);
    const int b = std::clamp(static_cast<int>(std::floor(std::max(x0, x1))), 0, 255);
    for (int x = a; x <= b; ++x) {
      const double t = x1 == x0 ? 0 : (x - x0) / (x1 - x0);
      table[x] = Clamp255(y0 + (y1 - y0) * t);
    }
  };
  for (size_t i = 0; i + 1 < n; ++i) {
    const auto& P0 = p[i == 0 ? 0 : i - 1];
    const auto& P1 = p[i];
    const auto& P2 = p[i + 1];
    const auto& P3 = p[i + 2 < n ? i + 2 : n - 1];
    if (std::lround(P1.second) == std::lround(P2.second)) {
      put(P1.first, P1.second, P2.first, P2.second);
      continue;
    }
    const double m1x = s * (P2.first - P0.first), m1y = s * (P2.second - P0.second);
    const double m2x = s * (P3.first - P1.first), m2y = s * (P3.second - P1.second);
    double px = P1.first, py = P1.second;
    const double lo = std::min(P1.first, P2.first), hi = std::max(P1.first, P2.first);
    for (int k = 1; k <= 99; ++k) {
      const double t = k / 99.0, t2 = t * t, t3 = t2 * t;
      const double h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
      const double x = std::clamp(h00 * P1.first + h10 * m1x + h01 * P2.first + h11 * m2x, lo, hi);
      const double y = h00 * P1.second + h10 * m1y + h01 * P2.second + h11 * m2y;
      put(px, py, x, y);
      px = x;
      py = y;
    }
  }
}

void SetCurveEditorOpener(CurveEditorOpener opener) {
  std::lock_guard lock(g_mutex);
  Opener() = std::move(opener);
}

bool OpenCurveEditor(const CurveEditorRequest& request) {
  CurveEditorOpener o;
  {
    std::lock_guard lock(g_mutex);
    o = Opener();
  }
  return o && o(request);
}

}  // namespace wyl::engine
