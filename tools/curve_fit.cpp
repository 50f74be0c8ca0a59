// Ramer-Douglas-Peucker thinning and least-squares cubic Bezier fitting.
#include "tools/curve_fit.h"

#include <array>
#include <cmath>
#include <tuple>
#include <utility>

namespace wyl {
namespace {

struct Vec {
  double x = 0, y = 0;
};

Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator-(Vec a) { return {-a.x, -a.y}; }
Vec operator*(Vec a, double s) { return {a.x * s, a.y * s}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
double SquaredLength(Vec a) { return Dot(a, a); }
double Length(Vec a) { return std::sqrt(SquaredLength(a)); }
double Distance(Vec a, Vec b) { return Length(a - b); }

// A zero vector stays as it is in both.
Vec Normalised(Vec a) {
  const double len = Length(a);
  return len != 0 ? a * (1.0 / len) : a;
}
Vec ScaledTo(Vec a, double length) {
  const double len = Length(a);
  return len != 0 ? a * (length / len) : a;
}

Vec V(const CCurvePoint& p) { return {p.x, p.y}; }
CCurvePoint P(Vec v, uint8_t kind) { return {v.x, v.y, kind}; }

double B0(double u) { return (1 - u) * (1 - u) * (1 - u); }
double B1(double u) { return 3 * u * (1 - u) * (1 - u); }
double B2(double u) { return 3 * u * u * (1 - u); }
double B3(double u) { return u * u * u; }

using Cubic = std::array<CCurvePoint, 4>;

// Twice the area of the triangle a, b, p over the length of ab.
double DistanceToChord(Vec p, Vec a, Vec b) {
  const double len = Distance(a, b);
  if (len == 0) return 0;
  return std::fabs((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / len;
}

void SimplifyRange(const std::vector<CCurvePoint>& pts, std::vector<char>& keep, size_t a, size_t b,
                   double tolerance) {
  if (b <= a + 1) return;
  double farthest = -1;
  size_t at = a + 1;
  for (size_t i = a + 1; i < b; ++i) {
    const double d = DistanceToChord(V(pts[i]), V(pts[a]), V(pts[b]));
    if (d > farthest) {  // strictly greater: the first of equal distances wins
      farthest = d;
      at = i;
    }
  }
  if (farthest > tolerance) {
    keep[at] = 1;
    SimplifyRange(pts, keep, a, at, tolerance);
    SimplifyRange(pts, keep, at, b, tolerance);
  }
}

class Fitter {
 public:
  Fitter(const std::vector<CCurvePoint>& pts, std::vector<CCurvePoint>& out, double error)
      : m_pts(pts), m_out(out), m_error(error) {}

  void FitCubicRange(size_t first, size_t last, Vec t1, Vec t2) {
    if (last == first + 1) {
      m_out.push_back(P(V(m_pts[last]), kCurveLine));
      return;
    }
    std::vector<double> u = ChordParameters(first, last);
    if (u.empty()) {  // every point of the range coincides: no curve to fit
      m_out.push_back(P(V(m_pts[last]), kCurveLine));
      return;
    }
    Cubic q = FitLeastSquaresCubic(first, last, u, t1, t2);
    auto [e, s] = MaxDeviation(first, last, q, u);
    if (e < m_error) {
      EmitCubic(q);
      return;
    }
    if (e < m_error * m_error) {
      for (int round = 0; round < 4; ++round) {
        RefineParameters(first, u, q);
        q = FitLeastSquaresCubic(first, last, u, t1, t2);
        std::tie(e, s) = MaxDeviation(first, last, q, u);
        if (e < m_error) {
          EmitCubic(q);
          return;
        }
      }
    }
    const Vec tc = SplitTangent(s);
    FitCubicRange(first, s, t1, tc);
    FitCubicRange(s, last, -tc, t2);
  }

 private:
  // Cumulative chord lengths scaled to run from 0 to 1; empty when the range
  // has no length.
  std::vector<double> ChordParameters(size_t first, size_t last) const {
    std::vector<double> u(last - first + 1, 0.0);
    for (size_t i = 1; i < u.size(); ++i) u[i] = u[i - 1] + Distance(V(m_pts[first + i]), V(m_pts[first + i - 1]));
    const double total = u.back();
    if (!(total > 0)) return {};
    for (double& v : u) v /= total;
    return u;
  }

  Cubic FitLeastSquaresCubic(size_t first, size_t last, const std::vector<double>& u, Vec t1, Vec t2) const {
    const Vec p0 = V(m_pts[first]), p3 = V(m_pts[last]);
    double c11 = 0, c12 = 0, c22 = 0, x1 = 0, x2 = 0;
    for (size_t i = 0; i < u.size(); ++i) {
      const Vec a1 = ScaledTo(t1, B1(u[i]));
      const Vec a2 = ScaledTo(t2, B2(u[i]));
      c11 += Dot(a1, a1);
      c12 += Dot(a1, a2);
      c22 += Dot(a2, a2);
      const Vec d = V(m_pts[first + i]) - (p0 * B0(u[i]) + p0 * B1(u[i]) + p3 * B2(u[i]) + p3 * B3(u[i]));
      x1 += Dot(a1, d);
      x2 += Dot(a2, d);
    }
    const double det = c11 * c22 - c12 * c12;
    double alpha1 = 0, alpha2 = 0;
    if (!(det < 0.00001)) {
      alpha1 = (x1 * c22 - x2 * c12) / det;
      alpha2 = (c11 * x2 - c12 * x1) / det;
    }
    const double len = Distance(p0, p3);
    if (alpha1 < 0.000001 * len || alpha2 < 0.000001 * len) alpha1 = alpha2 = len / 3;
    return {P(p0, 0), P(p0 + ScaledTo(t1, alpha1), 0), P(p3 + ScaledTo(t2, alpha2), 0), P(p3, 0)};
  }

  // The largest squared distance of an inner point from the curve, and where;
  // the last of equal distances wins.
  std::pair<double, size_t> MaxDeviation(size_t first, size_t last, const Cubic& q,
                                         const std::vector<double>& u) const {
    double worst = 0;
    size_t at = (first + last) / 2;
    for (size_t i = first + 1; i < last; ++i) {
      const double d = SquaredLength(V(EvalBezier(3, q.data(), u[i - first])) - V(m_pts[i]));
      if (d >= worst) {
        worst = d;
        at = i;
      }
    }
    return {worst, at};
  }

  void RefineParameters(size_t first, std::vector<double>& u, const Cubic& q) const {
    for (size_t i = 0; i < u.size(); ++i) u[i] = NewtonStep(q, V(m_pts[first + i]), u[i]);
  }

  static double NewtonStep(const Cubic& q, Vec p, double u) {
    const Vec at = V(EvalBezier(3, q.data(), u));
    std::array<CCurvePoint, 3> d1;
    for (int k = 0; k < 3; ++k) d1[k] = P((V(q[k + 1]) - V(q[k])) * 3.0, 0);
    std::array<CCurvePoint, 2> d2;
    for (int k = 0; k < 2; ++k) d2[k] = P((V(d1[k + 1]) - V(d1[k])) * 2.0, 0);
    const Vec q1 = V(EvalBezier(2, d1.data(), u));
    const Vec q2 = V(EvalBezier(1, d2.data(), u));
    const double numerator = Dot(at - p, q1);
    const double denominator = Dot(q1, q1) + Dot(at - p, q2);
    return denominator == 0 ? u : u - numerator / denominator;
  }

  Vec SplitTangent(size_t s) const {
    const Vec a = V(m_pts[s - 1]) - V(m_pts[s]);
    const Vec b = V(m_pts[s]) - V(m_pts[s + 1]);
    return Normalised((a + b) * 0.5);
  }

  void EmitCubic(const Cubic& q) {
    m_out.push_back(P(V(q[1]), kCurveCubicStart));
    m_out.push_back(P(V(q[2]), kCurveContinuation));
    m_out.push_back(P(V(q[3]), kCurveContinuation));
  }

  const std::vector<CCurvePoint>& m_pts;
  std::vector<CCurvePoint>& m_out;
  double m_error;
};

}  // namespace

void SimplifyPolyline(std::vector<CCurvePoint>& points, double tolerance) {
  const size_t n = points.size();
  if (!(tolerance > 0) || n < 3) return;
  std::vector<char> keep(n, 0);
  keep.front() = keep.back() = 1;
  SimplifyRange(points, keep, 0, n - 1, tolerance);
  std::vector<CCurvePoint> kept;
  for (size_t i = 0; i < n; ++i)
    if (keep[i]) kept.push_back(points[i]);
  points.swap(kept);
}

void FitBezierCurve(const std::vector<CCurvePoint>& input, std::vector<CCurvePoint>& output, double error) {
  const size_t n = input.size();
  if (n == 0) return;
  if (n == 1) {
    output.push_back(input[0]);
    return;
  }
  const Vec t1 = Normalised(V(input[1]) - V(input[0]));
  const Vec t2 = Normalised(V(input[n - 2]) - V(input[n - 1]));
  Fitter(input, output, error).FitCubicRange(0, n - 1, t1, t2);
}

CCurvePoint EvalBezier(int degree, const CCurvePoint* control, double t) {
  if (degree < 1 || degree > 3) return control ? control[0] : CCurvePoint{};
  std::array<Vec, 4> v;
  for (int i = 0; i <= degree; ++i) v[i] = V(control[i]);
  for (int level = 1; level <= degree; ++level)
    for (int i = 0; i <= degree - level; ++i) v[i] = v[i] * (1 - t) + v[i + 1] * t;
  return P(v[0], 0);
}

}  // namespace wyl
