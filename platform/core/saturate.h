// Conversions of floating-point numbers that come from files, knobs or
// arithmetic on them into integers. A plain cast of a double outside the
// integer's range (or of a NaN) is undefined; these hold such values at the
// nearest end of the range instead, and give a chosen value for NaN.
#pragma once

#include <cmath>
#include <concepts>
#include <limits>

namespace wyl {

// v truncated toward zero, as static_cast does, but held inside I's range;
// NaN gives `nan`.
template <std::integral I, std::floating_point F>
constexpr I SaturateCast(F v, I nan = I{0}) {
  if (v != v) return nan;
  // The limits as F: the lowest is exact (a power of two or 0); the highest
  // may round up to a power of two, so "at or above it" is the overflow test.
  constexpr F lo = static_cast<F>(std::numeric_limits<I>::lowest());
  constexpr F hi = static_cast<F>(std::numeric_limits<I>::max());
  if (v <= lo) return std::numeric_limits<I>::lowest();
  if (v >= hi) return std::numeric_limits<I>::max();
  return static_cast<I>(v);
}

// v rounded to the nearest integer (halves away from zero) and held inside
// [lo, hi]; NaN gives lo.
template <std::integral I, std::floating_point F>
I RoundClamp(F v, I lo, I hi) {
  if (!(v >= static_cast<F>(lo))) return lo;
  if (v >= static_cast<F>(hi)) return hi;
  return SaturateCast<I>(std::round(v));
}

// v held inside [lo, hi]; NaN gives `nan`.
template <std::floating_point F>
constexpr F ClampFinite(F v, F lo, F hi, F nan) {
  if (v != v) return nan;
  return v < lo ? lo : v > hi ? hi : v;
}

}  // namespace wyl
