// One triangle of a path stroke's strip: the barycentric weights of a pixel
// centre with the inside test the path rasteriser applies, and per row a
// conservative column span outside which no pixel centre can pass that test,
// so that the rasteriser evaluates only the span and accepts the same pixels.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace wyl {

// The weights of pixel centre (fx, fy) in the triangle q with signed doubled
// area `area`, in single precision and in this order (the painted bytes
// depend on every rounding, and the build keeps multiply-adds unfused);
// true when the centre passes the inside test.
[[gnu::always_inline]] inline bool PathTriangleWeights(const float (&qx)[3], const float (&qy)[3], float area,
                                                       float fx, float fy, float& w0, float& w1, float& w2) {
  w0 = ((qx[1] - fx) * (qy[2] - fy) - (qx[2] - fx) * (qy[1] - fy)) / area;
  w1 = ((qx[2] - fx) * (qy[0] - fy) - (qx[0] - fx) * (qy[2] - fy)) / area;
  w2 = 1 - w0 - w1;
  return !(w0 < -0.001f || w1 < -0.001f || w2 < -0.001f);
}

// The spans of the columns rx0 to rx1 of rows ry0 to ry1 that can hold
// centres passing PathTriangleWeights. Each weight is linear in the centre;
// its single-precision value differs from the exact one by at most
// E = 64 u (R + 1), where u is the unit roundoff and R = 2 Mx My / |area|
// bounds the weights over the box (Mx, My: the largest distances of a vertex
// from a centre of the box across and down). A pixel that passes therefore
// has every exact weight at least -0.001 - E; a row's span is where that
// holds, solved in double with its own rounding allowed for and widened by a
// pixel on either side (the double solution is off by far less than a pixel
// for coordinates within kFar). A weight whose slope along the rows is too
// small to solve for (an edge nearly along the rows) does not narrow the
// span; a triangle with coordinates that are not finite or far off keeps its
// rows whole.
class PathTriangleSpans {
 public:
  PathTriangleSpans(const float (&qx)[3], const float (&qy)[3], float area, int32_t rx0, int32_t rx1, int32_t ry0,
                    int32_t ry1)
      : m_rx0(rx0), m_rx1(rx1), m_ry0(ry0) {
    bool exact = std::isfinite(area) && area != 0;
    const double X0 = rx0 + 0.5, X1 = rx1 + 0.5, Y0 = ry0 + 0.5, Y1 = ry1 + 0.5;
    double ax[3], dy[3], mx = 0, my = 0;
    for (int k = 0; k < 3; ++k) {
      if (!std::isfinite(qx[k]) || !std::isfinite(qy[k]) || std::fabs(qx[k]) > kFar || std::fabs(qy[k]) > kFar)
        exact = false;
      ax[k] = static_cast<double>(qx[k]) - X0;
      dy[k] = static_cast<double>(qy[k]) - Y0;
      mx = std::max({mx, std::fabs(ax[k]), std::fabs(static_cast<double>(qx[k]) - X1)});
      my = std::max({my, std::fabs(dy[k]), std::fabs(static_cast<double>(qy[k]) - Y1)});
    }
    if (!exact) return;
    const double absA = std::fabs(static_cast<double>(area));
    const double spread = 2 * mx * my;
    const double err = 64 * kUnit * (spread / absA + 1);
    const double slack = (0.001f + err) * absA + 64 * kUnitDouble * (spread + absA);
    const double sg = area > 0 ? 1.0 : -1.0;
    // Numerator k at column offset t = fx - (rx0 + 0.5) and row offset
    // j = py - ry0 is c[k] + j e[k] - t s[k]; weight 2 is (area - n0 - n1) / area.
    double c[3], e[3], s[3];
    c[0] = ax[1] * dy[2] - ax[2] * dy[1];
    e[0] = ax[2] - ax[1];
    s[0] = dy[2] - dy[1];
    c[1] = ax[2] * dy[0] - ax[0] * dy[2];
    e[1] = ax[0] - ax[2];
    s[1] = dy[0] - dy[2];
    c[2] = area - c[0] - c[1];
    e[2] = -(e[0] + e[1]);
    s[2] = -(s[0] + s[1]);
    // sg (n + j e - t s) >= -slack, that is t ss <= sg (c + j e) + slack: a
    // bound t <= base + j step when ss > 0, t >= base + j step when ss < 0.
    for (int k = 0; k < 3; ++k) {
      const double ss = sg * s[k];
      if (std::fabs(ss) < kFlat) continue;
      Bound& b = ss > 0 ? m_upper[m_nUpper++] : m_lower[m_nLower++];
      b.base = (sg * c[k] + slack) / ss;
      b.step = sg * e[k] / ss;
    }
    m_narrow = m_nUpper + m_nLower > 0;
  }

  // The columns lo to hi of row py that can pass (hi < lo when none can).
  [[gnu::always_inline]] void Row(int32_t py, int32_t& lo, int32_t& hi) const {
    lo = m_rx0;
    hi = m_rx1;
    if (!m_narrow) return;
    const double j = py - m_ry0;
    double tl = -1, th = static_cast<double>(m_rx1 - m_rx0) + 1;
    for (int k = 0; k < m_nLower; ++k) tl = std::max(tl, m_lower[k].base + j * m_lower[k].step);
    for (int k = 0; k < m_nUpper; ++k) th = std::min(th, m_upper[k].base + j * m_upper[k].step);
    if (!(tl <= th)) {
      hi = lo - 1;
      return;
    }
    // Both lie in [-1, rx1 - rx0 + 1]: truncating them shifted up floors them.
    lo = std::max(m_rx0, m_rx0 + static_cast<int32_t>(tl + 2) - 3);
    hi = std::min(m_rx1, m_rx0 + static_cast<int32_t>(th + 2) - 1);
  }

 private:
  struct Bound {
    double base, step;
  };
  static constexpr double kUnit = 1.0 / (1 << 24);          // float unit roundoff
  static constexpr double kUnitDouble = kUnit / (1 << 29);  // double unit roundoff
  static constexpr double kFar = 1 << 16;
  static constexpr double kFlat = 1e-3;
  int32_t m_rx0, m_rx1, m_ry0;
  Bound m_lower[3] = {}, m_upper[3] = {};
  int m_nLower = 0, m_nUpper = 0;
  bool m_narrow = false;
};

}  // namespace wyl
