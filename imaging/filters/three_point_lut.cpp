// CThreePointLut: control points of the bump, the spline sampling and the
// line drawing of the table.

#include "imaging/three_point_lut.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace wyl {

CThreePointLut::CThreePointLut() : m_pTable(new uint8_t[256]()) {}
CThreePointLut::~CThreePointLut() { delete[] m_pTable; }

void CThreePointLut::SetPoints(double c, double p, double w) {
  const double h = std::min(w, 1.0) / 2;
  if (!(h > 0)) return;  // the width must be positive
  const double k = p / h;
  double x[5] = {0, c - h, c, c + h, 1};
  double y[5] = {0, 0, p, 0, 0};
  if (c - h < 0) {
    const double x3 = (1 - (c + h)) / 2 + (c + h);
    double xs[5] = {0, c, c + h, x3, 1};
    double ys[5] = {k * (h - c), p, 0, 0, 0};
    if (m_bWrap) {
      xs[3] = 1 + c - h;
      ys[4] = k * (h - c);
    }
    std::copy(xs, xs + 5, x);
    std::copy(ys, ys + 5, y);
  } else if (c + h > 1) {
    double xs[5] = {0, (c - h) / 2, c - h, c, 1};
    double ys[5] = {0, 0, 0, p, k * (c + h - 1)};
    if (m_bWrap) {
      ys[0] = k * (c + h - 1);
      xs[1] = c + h - 1;
    }
    std::copy(xs, xs + 5, x);
    std::copy(ys, ys + 5, y);
  }
  std::copy(x, x + 5, m_x);
  std::copy(y, y + 5, m_y);
  Build();
}

void CThreePointLut::Build() {
  m_nLastIndex = 0;
  float X[5], Y[5];
  for (int i = 0; i < 5; ++i) {
    X[i] = static_cast<float>(m_x[i] * 256);
    Y[i] = static_cast<float>(m_y[i] * 256);
  }
  const double s = (1 - m_dTension) / 2;
  auto toIndex = [](float v) {
    int i = static_cast<int>(v);
    if (i <= 0) i = static_cast<int>(v + 0.5f);
    if (i >= 256) i = static_cast<int>(v - 0.5f);
    return i;
  };
  for (int seg = 0; seg < 4; ++seg) {
    if (seg == 0) m_pTable[0] = static_cast<uint8_t>(std::clamp(256 * m_y[0], 0.0, 255.0));
    if (seg == 3) m_pTable[255] = static_cast<uint8_t>(std::clamp(256 * m_y[4], 0.0, 255.0));
    const int a = std::max(seg - 1, 0), b = seg, c = seg + 1, d = std::min(seg + 2, 4);
    double t = 0.010101010101010102;
    for (int n = 0; n < 99; ++n, t += 0.010101010101010102) {
      const double t2 = t * t, t3 = t2 * t;
      const double ba = s * (2 * t2 - t3 - t);
      const double bb = (2 - s) * t3 + (s - 3) * t2 + 1;
      const double bc = (s - 2) * t3 + (3 - 2 * s) * t2 + s * t;
      const double bd = s * (t3 - t2);
      const float px = static_cast<float>(ba * X[a] + bb * X[b] + bc * X[c] + bd * X[d]);
      const float py = static_cast<float>(ba * Y[a] + bb * Y[b] + bc * Y[c] + bd * Y[d]);
      LineTo(toIndex(px), toIndex(py));
    }
  }
}

void CThreePointLut::LineTo(int index, int value) {
  const int ti = std::clamp(index, 0, 255), tv = std::clamp(value, 0, 255);
  const int b = m_nLastIndex;
  if (ti == b) return;  // the first value written at an index stays
  const int c = m_pTable[b];
  const int n = std::abs(ti - b), dir = ti > b ? 1 : -1;
  const double step = static_cast<double>(tv - c) / n;
  for (int k = 0; k < n; ++k)
    m_pTable[b + k * dir] = static_cast<uint8_t>(std::clamp(c + static_cast<int>(k * step), 0, 255));
  m_pTable[ti] = static_cast<uint8_t>(tv);
  m_nLastIndex = ti;
}

double CThreePointLut::Lookup(double v, double low, double high) const {
  double t = high != low ? (v - low) / (high - low) : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  if (t == 1) return m_pTable[255];
  const int d = static_cast<int>(255 * t), j = std::min(d, 254);
  return m_pTable[j] + (m_pTable[j + 1] - m_pTable[j]) * (255 * t - d);
}

}  // namespace wyl
