// Turning a hand-drawn stroke into a smooth outline: Ramer-Douglas-Peucker
// thinning of the mouse points and a chain of least-squares cubic Bezier
// segments (fixed end tangents, Newton-Raphson refinement of the curve
// parameters, recursive splitting at the worst point). Free functions without
// state; the sequences belong to the caller.
#pragma once

#include <cstdint>
#include <vector>

namespace wyl {

struct CCurvePoint {
  double x = 0;
  double y = 0;
  uint8_t kind = 0;
};

// Kinds in a fitted sequence: a cubic segment is its first control point
// (kind 4) followed by its second control point and end point (kind 0); a
// straight segment is its end point (kind 2). The curve's start point is not
// emitted: the caller begins its figure at the first input point.
inline constexpr uint8_t kCurveCubicStart = 4, kCurveContinuation = 0, kCurveLine = 2;

// Keeps the points farther than `tolerance` from the chord of their range,
// end points always; nothing changes for a tolerance of 0 or less or fewer
// than three points.
void SimplifyPolyline(std::vector<CCurvePoint>& points, double tolerance);

// Appends the fitted segments of `input` to `output`. `error` bounds the
// squared distance of every input point from the fitted curve. A range whose
// points all coincide fits to one straight segment to its end.
void FitBezierCurve(const std::vector<CCurvePoint>& input, std::vector<CCurvePoint>& output, double error);

// The point at t of a Bezier curve of degree 1 to 3 (de Casteljau); the
// control points array holds degree + 1 points.
CCurvePoint EvalBezier(int degree, const CCurvePoint* control, double t);

}  // namespace wyl
