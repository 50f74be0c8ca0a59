// Thinning of mouse points and cubic Bezier fitting: worked cases with
// numbers checked by hand, and the structure of split fits.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tools/curve_fit.h"

namespace wyl {
namespace {

using Pts = std::vector<CCurvePoint>;

void ExpectPoints(const Pts& got, const Pts& want, const std::string& label) {
  ASSERT_EQ(got.size(), want.size()) << label;
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << label << " point " << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << label << " point " << i;
    EXPECT_EQ(got[i].kind, want[i].kind) << label << " point " << i;
  }
}

TEST(CurveFit, SimplifyPolylineTable) {
  struct Case {
    const char* label;
    Pts in;
    double tolerance;
    Pts want;
  };
  const std::vector<Case> cases = {
      {"a closed loop keeps only its ends", {{0, 0, 6}, {5, 0, 2}, {5, 5, 2}, {0, 0, 2}}, 0.9,
       {{0, 0, 6}, {0, 0, 2}}},
      {"three collinear points", {{0, 0, 6}, {1, 1, 2}, {3, 3, 2}}, 0.01, {{0, 0, 6}, {3, 3, 2}}},
      {"a corner farther than the tolerance stays", {{0, 0, 6}, {1, 1, 2}, {2, 0, 2}}, 0.5,
       {{0, 0, 6}, {1, 1, 2}, {2, 0, 2}}},
      {"a distance equal to the tolerance goes", {{0, 0, 6}, {1, 1, 2}, {2, 0, 2}}, 1.0,
       {{0, 0, 6}, {2, 0, 2}}},
      // Points 1 and 2 are both 1 from the chord: the first wins, and point 2
      // is then 1/sqrt(5) from the chord 1..3.
      {"the first of equal distances wins", {{0, 0, 6}, {1, 1, 2}, {2, 1, 2}, {3, 0, 2}}, 0.5,
       {{0, 0, 6}, {1, 1, 2}, {3, 0, 2}}},
      {"tolerance 0 changes nothing", {{0, 0, 6}, {1, 0, 2}, {2, 0, 2}}, 0,
       {{0, 0, 6}, {1, 0, 2}, {2, 0, 2}}},
      {"two points change nothing", {{0, 0, 6}, {1, 0, 2}}, 5, {{0, 0, 6}, {1, 0, 2}}},
  };
  for (const Case& c : cases) {
    Pts pts = c.in;
    SimplifyPolyline(pts, c.tolerance);
    ExpectPoints(pts, c.want, c.label);
  }
}

TEST(CurveFit, FitBezierCurveTable) {
  const double third = 1.0 / 3.0;
  struct Case {
    const char* label;
    Pts in;
    double error;
    Pts want;
  };
  const std::vector<Case> cases = {
      {"nothing in, nothing out", {}, 60, {}},
      {"one point keeps its kind", {{3, 4, 6}}, 60, {{3, 4, 6}}},
      {"two points make a straight segment", {{0, 0, 6}, {5, 2, 2}}, 60, {{5, 2, 2}}},
      // Tangents (1, 1) and (-1, 1) over root 2, parameters 0, 0.5, 1: both
      // alphas are (3/8 / root 2) / (9/64) = 4 root 2 / 3 and the curve runs
      // through (1, 1) exactly.
      {"a symmetric arch fits one cubic through its middle", {{0, 0, 6}, {1, 1, 2}, {2, 0, 2}}, 1,
       {{4 * third, 4 * third, 4}, {2 * third, 4 * third, 0}, {2, 0, 0}}},
      // Every point coinciding: no parameters to fit with, one segment to the end.
      {"coinciding points make one straight segment", {{1, 1, 6}, {1, 1, 2}, {1, 1, 2}}, 60, {{1, 1, 2}}},
  };
  for (const Case& c : cases) {
    Pts out;
    FitBezierCurve(c.in, out, c.error);
    ExpectPoints(out, c.want, c.label);
  }
}

TEST(CurveFit, FitAppendsAndKeepsStraightLinesStraight) {
  Pts out = {{9, 9, 6}};
  FitBezierCurve({{0, 0, 6}, {1, 0, 2}, {3, 0, 2}, {6, 0, 2}}, out, 0.5);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0].kind, 6);  // what was there stays
  EXPECT_EQ(out[1].kind, kCurveCubicStart);
  EXPECT_EQ(out[2].kind, kCurveContinuation);
  EXPECT_EQ(out[3].kind, kCurveContinuation);
  for (size_t i = 1; i < out.size(); ++i) EXPECT_DOUBLE_EQ(out[i].y, 0.0);
  EXPECT_DOUBLE_EQ(out[3].x, 6.0);
  EXPECT_GT(out[1].x, 0.0);
  EXPECT_LT(out[2].x, 6.0);
}

TEST(CurveFit, ASharpCornerSplitsIntoSegmentsEndingOnInputPoints) {
  Pts in;
  for (int i = 0; i <= 10; ++i) in.push_back({double(i), 0, 2});
  for (int i = 1; i <= 10; ++i) in.push_back({10, double(i), 2});
  Pts out;
  FitBezierCurve(in, out, 0.25);
  ASSERT_GT(out.size(), 3u);
  size_t i = 0, segments = 0;
  while (i < out.size()) {
    ASSERT_TRUE(out[i].kind == kCurveCubicStart || out[i].kind == kCurveLine) << i;
    const size_t end = out[i].kind == kCurveCubicStart ? i + 2 : i;
    ASSERT_LT(end, out.size());
    if (out[i].kind == kCurveCubicStart) {
      EXPECT_EQ(out[i + 1].kind, kCurveContinuation);
      EXPECT_EQ(out[i + 2].kind, kCurveContinuation);
    }
    bool onInput = false;
    for (const CCurvePoint& p : in) onInput = onInput || (p.x == out[end].x && p.y == out[end].y);
    EXPECT_TRUE(onInput) << "segment end " << end;
    i = end + 1;
    ++segments;
  }
  EXPECT_GE(segments, 2u);
  EXPECT_DOUBLE_EQ(out.back().x, 10.0);
  EXPECT_DOUBLE_EQ(out.back().y, 10.0);
}

TEST(CurveFit, EvalBezierByDegree) {
  const CCurvePoint line[] = {{0, 0, 0}, {4, 8, 0}};
  const CCurvePoint quad[] = {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}};
  const CCurvePoint cubic[] = {{0, 0, 0}, {4.0 / 3, 4.0 / 3, 0}, {2.0 / 3, 4.0 / 3, 0}, {2, 0, 0}};
  struct Case {
    int degree;
    const CCurvePoint* control;
    double t, x, y;
  } cases[] = {{1, line, 0.25, 1, 2}, {2, quad, 0.5, 1, 1}, {3, cubic, 0.5, 1, 1}, {3, cubic, 0, 0, 0},
               {3, cubic, 1, 2, 0}};
  for (const Case& c : cases) {
    const CCurvePoint p = EvalBezier(c.degree, c.control, c.t);
    EXPECT_NEAR(p.x, c.x, 1e-12) << c.degree << " at " << c.t;
    EXPECT_NEAR(p.y, c.y, 1e-12) << c.degree << " at " << c.t;
  }
}

}  // namespace
}  // namespace wyl
