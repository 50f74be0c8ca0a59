// CFloatImg: the Deriche recursive filter (smoothing and first and second
// derivatives), the separable blur built on it and the bilateral grid blur.
// Lines are independent; they run in parallel and every line is filtered with
// exactly the serial arithmetic, so results do not depend on the thread count.

#include <algorithm>
#include <cmath>
#include <vector>

#include "imaging/float_img.h"
#include "platform/core/parallel.h"

namespace wyl {

namespace {

struct DericheCoefficients {
  float a0, a1, a2, a3, b1, b2, coefp, coefn;
};

DericheCoefficients MakeDeriche(float sigma, int order) {
  const float s = std::max(sigma, 0.1f);
  const float alpha = 1.695f / s;
  const float ema = static_cast<float>(std::exp(-static_cast<double>(alpha)));
  const float ema2 = static_cast<float>(std::exp(-2.0 * static_cast<double>(alpha)));
  DericheCoefficients k{};
  k.b1 = -2 * ema;
  k.b2 = ema2;
  switch (order) {
    case 0: {
      const float kk = (1 - ema) * (1 - ema) / (1 + 2 * alpha * ema - ema2);
      k.a0 = kk;
      k.a1 = kk * (alpha - 1) * ema;
      k.a2 = kk * (alpha + 1) * ema;
      k.a3 = -kk * ema2;
      break;
    }
    case 1: {
      const float kk = (1 - ema) * (1 - ema) / ema;
      k.a0 = kk * ema;
      k.a1 = 0;
      k.a2 = -k.a0;
      k.a3 = 0;
      break;
    }
    case 2: {
      const float kk = -(ema2 - 1) / (2 * alpha * ema);
      const float kn = -2 * (-1 + 3 * ema - 3 * ema * ema + ema * ema * ema) /
                       (1 + 3 * ema + 3 * ema * ema + ema * ema * ema);
      k.a0 = kn;
      k.a1 = -kn * (1 + kk * alpha) * ema;
      k.a2 = kn * (1 - kk * alpha) * ema;
      k.a3 = -kn * ema2;
      break;
    }
    default:
      k.a0 = k.a1 = k.a2 = k.a3 = 0;
      break;
  }
  k.coefp = (k.a0 + k.a1) / (1 + k.b1 + k.b2);
  k.coefn = (k.a2 + k.a3) / (1 + k.b1 + k.b2);
  return k;
}

// Filters `count` lines at once: line j's sample m lies at base[j + m*stride]
// (lines side by side in memory, so rows are walked in memory order). Each
// line's arithmetic is that of the single-line recursion.
void DericheLines(float* base, size_t count, size_t stride, size_t N, const DericheCoefficients& k, bool boundary,
                  std::vector<float>& ybuf, std::vector<float>& state) {
  ybuf.resize(N * count);
  state.resize(4 * count);
  float* xp = state.data();
  float* yp = xp + count;
  float* yb = yp + count;
  for (size_t j = 0; j < count; ++j) {
    if (boundary) {
      xp[j] = base[j];
      yp[j] = yb[j] = k.coefp * xp[j];
    } else {
      xp[j] = yp[j] = yb[j] = 0;
    }
  }
  for (size_t m = 0; m < N; ++m) {
    const float* x = base + m * stride;
    float* y = ybuf.data() + m * count;
    for (size_t j = 0; j < count; ++j) {
      const float v = k.a0 * x[j] + k.a1 * xp[j] - k.b1 * yp[j] - k.b2 * yb[j];
      y[j] = v;
      xp[j] = x[j];
      yb[j] = yp[j];
      yp[j] = v;
    }
  }
  float* xn = state.data();
  float* xa = xn + count;
  float* yn = xa + count;
  float* ya = yn + count;
  for (size_t j = 0; j < count; ++j) {
    if (boundary) {
      xn[j] = xa[j] = base[(N - 1) * stride + j];
      yn[j] = ya[j] = k.coefn * xn[j];
    } else {
      xn[j] = xa[j] = yn[j] = ya[j] = 0;
    }
  }
  for (size_t n = N; n-- > 0;) {
    float* x = base + n * stride;
    const float* y = ybuf.data() + n * count;
    for (size_t j = 0; j < count; ++j) {
      const float yc = k.a2 * xn[j] + k.a3 * xa[j] - k.b1 * yn[j] - k.b2 * ya[j];
      xa[j] = xn[j];
      xn[j] = x[j];
      ya[j] = yn[j];
      yn[j] = yc;
      x[j] = y[j] + yc;
    }
  }
}

// Geometry of the lines along an axis: `outer` groups of `inner` lines side
// by side, group g starting at g * groupStride; samples `stride` apart.
struct AxisLines {
  size_t N, stride, inner, outer, groupStride;
};

AxisLines LinesOf(const CFloatImg& img, char axis) {
  const size_t w = img.Width(), h = img.Height(), d = img.Depth(), s = img.Spectrum();
  switch (axis) {
    case 'x': return {w, 1, 1, h * d * s, w};
    case 'y': return {h, w, w, d * s, w * h};
    case 'z': return {d, w * h, w * h, s, w * h * d};
    default: return {s, w * h * d, w * h * d, 1, 0};
  }
}

}  // namespace

CFloatImg& CFloatImg::Deriche(float sigma, int order, char axis, bool boundary) {
  if (IsEmpty()) return *this;
  const AxisLines L = LinesOf(*this, axis);
  if (sigma < 0) sigma = -sigma * static_cast<float>(L.N) / 100;
  if (sigma < 0.1f && order == 0) return *this;
  const DericheCoefficients k = MakeDeriche(sigma, order);
  float* data = m_pData;
  if (L.inner == 1) {
    // Rows along x: one line per task chunk.
    parallel_for_chunks(0, static_cast<int64_t>(L.outer), [&](int64_t lo, int64_t hi) {
      std::vector<float> ybuf, state;
      for (int64_t g = lo; g < hi; ++g) DericheLines(data + g * L.groupStride, 1, 1, L.N, k, boundary, ybuf, state);
    }, 16);
    return *this;
  }
  // Other axes: blocks of neighbouring lines walked row by row.
  constexpr size_t kBlock = 256;
  const size_t blocks = (L.inner + kBlock - 1) / kBlock;
  parallel_for_chunks(0, static_cast<int64_t>(L.outer * blocks), [&](int64_t lo, int64_t hi) {
    std::vector<float> ybuf, state;
    for (int64_t t = lo; t < hi; ++t) {
      const size_t g = static_cast<size_t>(t) / blocks, b = static_cast<size_t>(t) % blocks;
      const size_t j0 = b * kBlock, cnt = std::min(kBlock, L.inner - j0);
      DericheLines(data + g * L.groupStride + j0, cnt, L.stride, L.N, k, boundary, ybuf, state);
    }
  }, 1);
  return *this;
}

CFloatImg& CFloatImg::BlurXYZ(float sx, float sy, float sz, bool boundary) {
  if (IsEmpty()) return *this;
  if (m_nWidth > 1) Deriche(sx, 0, 'x', boundary);
  if (m_nHeight > 1) Deriche(sy, 0, 'y', boundary);
  if (m_nDepth > 1) Deriche(sz, 0, 'z', boundary);
  return *this;
}

CFloatImg& CFloatImg::Blur(float sigma, bool boundary) {
  if (IsEmpty()) return *this;
  if (sigma < 0) sigma = -sigma * static_cast<float>(std::max(std::max(m_nWidth, m_nHeight), m_nDepth)) / 100;
  return BlurXYZ(sigma, sigma, sigma, boundary);
}

CFloatImg& CFloatImg::BlurBilateral(float sx, float sy, float sz, float sr, int gx, int gy, int gz, int gr,
                                    bool linear) {
  if (IsEmpty()) return *this;
  float m;
  const float M = *MinMax(m);
  const float range = 1 + M - m;
  auto gridOf = [](int g, unsigned dim) -> unsigned {
    const unsigned v = g < 0 ? static_cast<unsigned>(static_cast<uint64_t>(dim) * static_cast<unsigned>(-g) / 100)
                             : static_cast<unsigned>(g);
    return v == 0 ? 1 : v;
  };
  const unsigned bx = gridOf(gx, m_nWidth), by = gridOf(gy, m_nHeight);
  (void)gridOf(gz, m_nDepth);  // depth 1: the grid's depth axis holds the range
  unsigned br = gr < 0 ? static_cast<unsigned>(std::trunc(-range * gr / 100)) : static_cast<unsigned>(gr);
  if (br == 0) br = 1;
  if (sx < 0) sx = -sx * m_nWidth / 100;
  if (sy < 0) sy = -sy * m_nHeight / 100;
  if (sz < 0) sz = -sz * m_nDepth / 100;
  const float nsx = sx * bx / m_nWidth, nsy = sy * by / m_nHeight, nsz = sz * 1 / m_nDepth, nsr = sr * br / range;
  if (!(nsx > 0 || nsy > 0 || nsz > 0 || nsr > 0)) return *this;
  CFloatImg grid(bx, by, br, 2);
  if (grid.IsEmpty()) return *this;
  for (unsigned c = 0; c < m_nSpectrum; ++c) {
    grid.Fill(0);
    for (unsigned y = 0; y < m_nHeight; ++y)
      for (unsigned x = 0; x < m_nWidth; ++x) {
        const float v = (*this)(x, y, 0, c);
        const unsigned X = static_cast<unsigned>(static_cast<uint64_t>(x) * bx / m_nWidth);
        const unsigned Y = static_cast<unsigned>(static_cast<uint64_t>(y) * by / m_nHeight);
        const unsigned Rr = std::min(br - 1, static_cast<unsigned>(std::max(0.0f, std::trunc((v - m) * br / range))));
        grid(X, Y, Rr, 0) += v;
        grid(X, Y, Rr, 1) += 1;
      }
    grid.BlurXYZ(nsx, nsy, 0, true);
    grid.BlurXYZ(0, 0, nsr, false);
    for (unsigned y = 0; y < m_nHeight; ++y)
      for (unsigned x = 0; x < m_nWidth; ++x) {
        float& v = (*this)(x, y, 0, c);
        if (linear) {
          const float X = static_cast<float>(x) * bx / m_nWidth, Y = static_cast<float>(y) * by / m_nHeight,
                      Rf = (v - m) * br / range;
          v = grid.LinearAtXYZ(X, Y, Rf, 0) / grid.LinearAtXYZ(X, Y, Rf, 1);
        } else {
          const unsigned X = static_cast<unsigned>(static_cast<uint64_t>(x) * bx / m_nWidth);
          const unsigned Y = static_cast<unsigned>(static_cast<uint64_t>(y) * by / m_nHeight);
          const unsigned Rr = std::min(br - 1, static_cast<unsigned>(std::max(0.0f, std::trunc((v - m) * br / range))));
          v = grid(X, Y, Rr, 0) / grid(X, Y, Rr, 1);
        }
      }
  }
  return *this;
}

// ---------------------------------------------------------------------------
// Young-van Vliet recursive Gaussian with Triggs' boundary handling (the
// effect engine's second recursive filter).

namespace {
struct VanVlietCoefficients {
  double B, f1, f2, f3, M[9];
};

VanVlietCoefficients MakeVanVliet(double sigma) {
  const double m0 = 1.1668, m1 = 1.10783, m2 = 1.40586;
  const double q = sigma >= 3.556 ? 2.5091 + 0.9804 * (sigma - 3.556) : -0.2568 + 0.5784 * sigma + 0.0561 * sigma * sigma;
  const double scale = (m0 + q) * (m1 * m1 + m2 * m2 + 2 * m1 * q + q * q);
  VanVlietCoefficients k{};
  k.B = m0 * (m1 * m1 + m2 * m2) / scale;
  k.f1 = q * (2 * m0 * m1 + m1 * m1 + m2 * m2 + (2 * m0 + 4 * m1) * q + 3 * q * q) / scale;
  k.f2 = -q * q * (m0 + 2 * m1 + 3 * q) / scale;
  k.f3 = q * q * q / scale;
  const double a1 = k.f1, a2 = k.f2, a3 = k.f3;
  const double s = 1.0 / ((1 + a1 - a2 + a3) * (1 - a1 - a2 - a3) * (1 + a2 + (a1 - a3) * a3));
  k.M[0] = s * (1 - a3 * a1 - a3 * a3 - a2);
  k.M[1] = s * (a3 + a1) * (a2 + a3 * a1);
  k.M[2] = s * a3 * (a1 + a3 * a2);
  k.M[3] = s * (a1 + a3 * a2);
  k.M[4] = -s * (a2 - 1) * (a2 + a3 * a1);
  k.M[5] = -s * a3 * (a3 * a1 + a3 * a3 + a2 - 1);
  k.M[6] = s * (a3 * a1 + a2 + a1 * a1 - a2 * a2);
  k.M[7] = s * (a1 * a2 + a3 * a2 * a2 - a1 * a3 * a3 - a3 * a3 * a3 - a3 * a2 + a3);
  k.M[8] = s * a3 * (a1 + a3 * a2);
  return k;
}

// One line of N samples at stride `stride`, filtered in double precision.
void VanVlietLine(float* x, size_t N, size_t stride, const VanVlietCoefficients& k, int order, bool boundary,
                  std::vector<double>& r) {
  if (N == 0 || order > 3) return;
  auto X = [&](long i) -> double {
    if (i < 0) return boundary ? x[0] : 0.0;
    if (i >= static_cast<long>(N)) return boundary ? x[(N - 1) * stride] : 0.0;
    return x[static_cast<size_t>(i) * stride];
  };
  r.assign(N, 0.0);
  const double B2 = k.B * k.B;
  if (order == 0) {
    const double i0 = boundary ? x[0] / k.B : 0.0;
    double p1 = i0, p2 = i0, p3 = i0;
    const double iplus = boundary ? x[(N - 1) * stride] : 0.0;
    for (size_t n = 0; n < N; ++n) {
      const double v = x[n * stride] + k.f1 * p1 + k.f2 * p2 + k.f3 * p3;
      r[n] = v;
      p3 = p2;
      p2 = p1;
      p1 = v;
    }
    const double den = 1 - k.f1 - k.f2 - k.f3;
    const double uplus = iplus / den, vplus = uplus / den;
    const double d0 = r[N - 1] - uplus, d1 = (N > 1 ? r[N - 2] : r[N - 1]) - uplus, d2 = (N > 2 ? r[N - 3] : r[0]) - uplus;
    double c0 = (k.M[0] * d0 + k.M[1] * d1 + k.M[2] * d2 + vplus) * B2;
    double c1 = (k.M[3] * d0 + k.M[4] * d1 + k.M[5] * d2 + vplus) * B2;
    double c2 = (k.M[6] * d0 + k.M[7] * d1 + k.M[8] * d2 + vplus) * B2;
    x[(N - 1) * stride] = static_cast<float>(c0);
    for (size_t n = N - 1; n-- > 0;) {
      const double v = r[n] * B2 + k.f1 * c0 + k.f2 * c1 + k.f3 * c2;
      x[n * stride] = static_cast<float>(v);
      c2 = c1;
      c1 = c0;
      c0 = v;
    }
    return;
  }
  // Derivatives: a difference of neighbouring samples in, zero initial states.
  auto diff = [&](auto get, long n) -> double {
    switch (order) {
      case 1: return (get(n + 1) - get(n - 1)) / 2;
      case 2: return get(n) - get(n - 1);
      default: return get(n + 1) - 2 * get(n) + get(n - 1);
    }
  };
  double p1 = 0, p2 = 0, p3 = 0;
  for (size_t n = 0; n < N; ++n) {
    const double v = diff(X, static_cast<long>(n)) + k.f1 * p1 + k.f2 * p2 + k.f3 * p3;
    r[n] = v;
    p3 = p2;
    p2 = p1;
    p1 = v;
  }
  auto Rr = [&](long i) -> double {
    if (i < 0) return boundary ? r[0] : 0.0;
    if (i >= static_cast<long>(N)) return boundary ? r[N - 1] : 0.0;
    return r[static_cast<size_t>(i)];
  };
  double c0 = 0, c1 = 0, c2 = 0;
  for (size_t n = N; n-- > 0;) {
    const double in = (order == 1 ? Rr(static_cast<long>(n)) : diff(Rr, static_cast<long>(n))) * B2;
    const double v = in + k.f1 * c0 + k.f2 * c1 + k.f3 * c2;
    x[n * stride] = static_cast<float>(v);
    c2 = c1;
    c1 = c0;
    c0 = v;
  }
}
}  // namespace

CFloatImg& CFloatImg::VanVliet(float sigma, int order, char axis, bool boundary) {
  if (IsEmpty() || order < 0 || order > 3) return *this;
  const AxisLines L = LinesOf(*this, axis);
  if (sigma < 0) sigma = -sigma * static_cast<float>(L.N) / 100;
  if (sigma < 0.5f) {
    if (order == 0) return *this;
    sigma = 0.5f;
  }
  const VanVlietCoefficients k = MakeVanVliet(sigma);
  float* data = m_pData;
  const int64_t lines = static_cast<int64_t>(L.outer * L.inner);
  parallel_for_chunks(0, lines, [&](int64_t lo, int64_t hi) {
    std::vector<double> r;
    for (int64_t t = lo; t < hi; ++t) {
      const size_t g = static_cast<size_t>(t) / L.inner, j = static_cast<size_t>(t) % L.inner;
      VanVlietLine(data + g * L.groupStride + j, L.N, L.stride, k, order, boundary, r);
    }
  }, 16);
  return *this;
}

}  // namespace wyl
