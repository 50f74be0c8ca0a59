// CFloatImg: edge-preserving smoothing along the image's own structure
// (diffusion tensors, iterated oriented Laplacians or streamline
// integration), the gradient norm and edge mask, and the sharpening and local
// tone curves.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "imaging/float_img.h"
#include "platform/core/parallel.h"

namespace wyl {

namespace {

// Runs body(c, y, lineMax) for every row y of every channel c, rows side by
// side; each row keeps its own largest value in lineMax.
template <typename F>
void ForLines(unsigned channels, int H, std::vector<float>& lineMax, F&& body) {
  const int64_t lines = int64_t(channels) * H;
  lineMax.assign(static_cast<size_t>(lines), 0.0f);
  parallel_for(0, lines, [&](int64_t line) {
    body(static_cast<unsigned>(line / H), static_cast<int>(line % H), lineMax[static_cast<size_t>(line)]);
  });
}

}  // namespace

CFloatImg& CFloatImg::GradientNorm() {
  if (IsEmpty()) return *this;
  CFloatImg gx = GetGradient(1, 3), gy = GetGradient(2, 3);
  gx.Sqr();
  gy.Sqr();
  gx.AddSameSize(gy);
  gx.ChannelSum();
  gx.Sqrt();
  TakeResult(gx);
  return *this;
}

CFloatImg& CFloatImg::EdgeMask(float percent) {
  if (IsEmpty()) return *this;
  GradientNorm();
  Blur(0.5f, true);
  float m;
  float M = *MinMax(m);
  const float t = (M - m) * percent / 100 + m;
  Threshold(t);  // 1 where t <= v
  M = *MinMax(m);
  Equalize(256, (M - m) * 0 / 100 + m, (M - m) * 100 / 100 + m);
  InvertMax();
  return Normalize(0, 1);
}

CFloatImg& CFloatImg::DiffusionTensors(float sharpness, float anisotropy, float alpha, float sigma, bool isSqrt) {
  if (IsEmpty()) return *this;
  const float s = std::max(sharpness, 0.00001f);
  const float p1 = isSqrt ? s * 0.5f : s;
  const float p2 = p1 / (1.0000001f - anisotropy);
  Blur(alpha, true);
  Normalize(0, 255);
  if (m_nDepth != 1) return Clear();
  CFloatImg G = GetStructureTensors(2);
  G.Blur(sigma, true);
  if (G.IsEmpty()) return Clear();
  const size_t n = static_cast<size_t>(G.Width()) * G.Height();
  float* T0 = G.PixelPtr(0, 0, 0, 0);
  float* T1 = G.PixelPtr(0, 0, 0, 1);
  float* T2 = G.PixelPtr(0, 0, 0, 2);
  parallel_for_chunks(0, static_cast<int64_t>(n), [&](int64_t lo, int64_t hi) {
  for (size_t i = static_cast<size_t>(lo); i < static_cast<size_t>(hi); ++i) {
    // Closed-form eigen-analysis of [[T0, T1], [T1, T2]].
    const double a = T0[i], b = T1[i], d = T2[i];
    const double e = a + d, f = e * e - 4 * (a * d - b * b), r = std::sqrt(f);
    const float l1 = static_cast<float>((e + r) / 2), l2 = static_cast<float>((e - r) / 2);
    const double th = std::atan2(static_cast<double>(l1) - a, b);
    const float vx = static_cast<float>(std::cos(th)), vy = static_cast<float>(std::sin(th));
    const float ux = -vy, uy = vx;
    const double nn = 1.0 + std::max(l2, 0.0f) + std::max(l1, 0.0f);
    const float c1 = static_cast<float>(std::pow(nn, -static_cast<double>(p1)));
    const float c2 = static_cast<float>(std::pow(nn, -static_cast<double>(p2)));
    T0[i] = c1 * ux * ux + c2 * vx * vx;
    T1[i] = c1 * ux * uy + c2 * vx * vy;
    T2[i] = c1 * uy * uy + c2 * vy * vy;
  }
  }, 4096);
  TakeResult(G);
  return *this;
}

CFloatImg CFloatImg::GetDiffusionTensors(float sharpness, float anisotropy, float alpha, float sigma,
                                         bool isSqrt) const {
  return OwnCopy().DiffusionTensors(sharpness, anisotropy, alpha, sigma, isSqrt);
}

CFloatImg& CFloatImg::SmoothAlongTensors(const CFloatImg& G, float amplitude, float dl, float da, float precision,
                                         int interpolation, bool fast) {
  if (IsEmpty() || amplitude <= 0 || dl < 0) return *this;
  // Refused: a tensor field of another size, a direction step below one
  // degree (360 / trunc(da) would divide by zero) and streamlines that never
  // advance.
  if (!G.SameXY(*this) || G.IsEmpty() || (G.Spectrum() != 3 && G.Spectrum() != 6)) return *this;
  if (da > 0 && (da < 1 || dl <= 0)) return *this;
  float m;
  const float M = *MinMax(m);
  const int W = static_cast<int>(m_nWidth), H = static_cast<int>(m_nHeight);
  if (da <= 0) {
    CFloatImg vel(m_nWidth, m_nHeight, m_nDepth, m_nSpectrum, 0.0f);
    if (vel.IsEmpty()) return *this;
    const int iterations = static_cast<int>(amplitude);
    for (int it = 0; it < iterations; ++it) {
      if (G.Spectrum() == 6) continue;
      // Rows side by side, each with its own largest speed (the largest of
      // them is the same whatever the order).
      const int64_t lines = int64_t(m_nSpectrum) * m_nDepth * H;
      std::vector<float> lineMax(static_cast<size_t>(lines), 0.0f);
      parallel_for(0, lines, [&](int64_t line) {
        const unsigned c = static_cast<unsigned>(line / (int64_t(m_nDepth) * H));
        const unsigned z = static_cast<unsigned>(line / H % m_nDepth);
        const int y = static_cast<int>(line % H);
        float& vmax = lineMax[static_cast<size_t>(line)];
            for (int x = 0; x < W; ++x) {
              auto I = [&](int xx, int yy) { return PixelClamped(xx, yy, static_cast<int>(z), static_cast<int>(c)); };
              const float Icc = I(x, y);
              const float ixx = I(x + 1, y) + I(x - 1, y) - 2 * Icc;
              const float iyy = I(x, y + 1) + I(x, y - 1) - 2 * Icc;
              const float ixy = (I(x + 1, y + 1) + I(x - 1, y - 1) - I(x + 1, y - 1) - I(x - 1, y + 1)) / 4;
              const float v = G(x, y, 0, 0) * ixx + 2 * G(x, y, 0, 1) * ixy + G(x, y, 0, 2) * iyy;
              vel(x, y, z, c) = v;
              vmax = std::max(vmax, std::fabs(v));
            }
      });
      float vmax = 0;
      for (float v : lineMax) vmax = std::max(vmax, v);
      if (vmax > 0) {
        vel.MulScalar(dl / vmax);
        AddSameSize(vel);
      }
    }
    return *this;
  }
  if (G.Spectrum() == 6) return *this;  // three-dimensional fields are not smoothed along
  const float r = std::sqrt(2 * amplitude);
  CFloatImg result(m_nWidth, m_nHeight, m_nDepth, m_nSpectrum, 0.0f);
  CFloatImg Wf(m_nWidth, m_nHeight, m_nDepth, 3);
  if (result.IsEmpty() || Wf.IsEmpty()) return *this;
  const int step = static_cast<int>(da);
  unsigned N = 0;
  for (float theta = static_cast<float>(360 % step) / 2; theta < 360; theta += da, ++N) {
    const float th = static_cast<float>(theta * std::numbers::pi / 180);
    const float ct = std::cos(th), st = std::sin(th);
    parallel_for(0, H, [&](int64_t yy) {
      const int y = static_cast<int>(yy);
      for (int x = 0; x < W; ++x) {
        const float u = G(x, y, 0, 0) * ct + G(x, y, 0, 1) * st;
        const float v = G(x, y, 0, 1) * ct + G(x, y, 0, 2) * st;
        const float n = std::sqrt(0.00001f + u * u + v * v);
        Wf(x, y, 0, 0) = u * dl / n;
        Wf(x, y, 0, 1) = v * dl / n;
        Wf(x, y, 0, 2) = n;
      }
    });
    // Every pixel follows its own streamline: rows side by side, each
    // pixel's sum in the same order as on one thread.
    parallel_for_chunks(0, H, [&](int64_t lo, int64_t hi) {
    std::vector<float> sums(m_nSpectrum);
    if (interpolation == 0 && fast && m_nSpectrum == 3) {
      // Nearest samples of unit weight on three channels: the same sums,
      // read straight from the planes.
      const float* wu = Wf.PixelPtr(0, 0, 0, 0);
      const float* wv = Wf.PixelPtr(0, 0, 0, 1);
      const float* wn = Wf.PixelPtr(0, 0, 0, 2);
      const float* i0 = PixelPtr(0, 0, 0, 0);
      const float* i1 = PixelPtr(0, 0, 0, 1);
      const float* i2 = PixelPtr(0, 0, 0, 2);
      float* r0 = result.PixelPtr(0, 0, 0, 0);
      float* r1 = result.PixelPtr(0, 0, 0, 1);
      float* r2 = result.PixelPtr(0, 0, 0, 2);
      const float right = static_cast<float>(W - 1), bottom = static_cast<float>(H - 1);
      for (int y = static_cast<int>(lo); y < static_cast<int>(hi); ++y)
        for (int x = 0; x < W; ++x) {
          const size_t at = static_cast<size_t>(y) * W + x;
          const float length = precision * (wn[at] * r);
          float X = static_cast<float>(x), Y = static_cast<float>(y), S = 0, s0 = 0, s1 = 0, s2 = 0;
          for (float l = 0; l < length && X >= 0 && X <= right && Y >= 0 && Y <= bottom; l += dl) {
            const size_t o = static_cast<size_t>(static_cast<unsigned>(Y + 0.5f)) * W + static_cast<unsigned>(X + 0.5f);
            s0 += i0[o];
            s1 += i1[o];
            s2 += i2[o];
            S += 1.0f;
            X += wu[o];
            Y += wv[o];
          }
          r0[at] += S > 0 ? s0 / S : i0[at];
          r1[at] += S > 0 ? s1 / S : i1[at];
          r2[at] += S > 0 ? s2 / S : i2[at];
        }
      return;
    }
    for (int y = static_cast<int>(lo); y < static_cast<int>(hi); ++y)
      for (int x = 0; x < W; ++x) {
        const float fs = Wf(x, y, 0, 2) * r;
        const float length = precision * fs;
        const float fs2 = 2 * fs * fs;
        float X = static_cast<float>(x), Y = static_cast<float>(y), S = 0;
        std::fill(sums.begin(), sums.end(), 0.0f);
        for (float l = 0; l < length && X >= 0 && X <= W - 1 && Y >= 0 && Y <= H - 1; l += dl) {
          float u, v;
          const float w = fast ? 1.0f : static_cast<float>(std::exp(-static_cast<double>(l) * l / fs2));
          if (interpolation == 0) {
            const unsigned cx = static_cast<unsigned>(X + 0.5f), cy = static_cast<unsigned>(Y + 0.5f);
            u = Wf(cx, cy, 0, 0);
            v = Wf(cx, cy, 0, 1);
            for (unsigned c = 0; c < m_nSpectrum; ++c) sums[c] += w * (*this)(cx, cy, 0, c);
          } else if (interpolation == 1) {
            u = Wf.LinearAtXY(X, Y, 0, 0);
            v = Wf.LinearAtXY(X, Y, 0, 1);
            for (unsigned c = 0; c < m_nSpectrum; ++c) sums[c] += w * LinearAtXY(X, Y, 0, c);
          } else {
            const float hx = Wf.LinearAtXY(X, Y, 0, 0) * 0.5f, hy = Wf.LinearAtXY(X, Y, 0, 1) * 0.5f;
            u = Wf.LinearAtXY(X + hx, Y + hy, 0, 0);
            v = Wf.LinearAtXY(X + hx, Y + hy, 0, 1);
            for (unsigned c = 0; c < m_nSpectrum; ++c) sums[c] += w * LinearAtXY(X, Y, 0, c);
          }
          S += w;
          X += u;
          Y += v;
        }
        for (unsigned c = 0; c < m_nSpectrum; ++c)
          result(x, y, 0, c) += S > 0 ? sums[c] / S : (*this)(x, y, 0, c);
      }
    });
  }
  if (N == 0) return *this;
  const float Nf = static_cast<float>(N);
  const size_t total = Size();
  for (size_t i = 0; i < total; ++i) m_pData[i] = std::min(std::max(result.m_pData[i] / Nf, m), M);
  return *this;
}

CFloatImg& CFloatImg::BlurAnisotropic(float amplitude, float sharpness, float anisotropy, float alpha, float sigma,
                                      float dl, float da, float precision, int interpolation, bool fast) {
  if (IsEmpty()) return *this;
  CFloatImg G = GetDiffusionTensors(sharpness, anisotropy, alpha, sigma, interpolation != 3);
  return SmoothAlongTensors(G, amplitude, dl, da, precision, interpolation, fast);
}

// ---------------------------------------------------------------------------
// Sharpening and local tone curves

CFloatImg& CFloatImg::Sharpen(float amplitude, bool shock, float edge, float alpha, float sigma) {
  if (IsEmpty()) return *this;
  float m;
  const float M = *MinMax(m);
  CFloatImg vel(m_nWidth, m_nHeight, m_nDepth, m_nSpectrum, 0.0f);
  if (vel.IsEmpty() || m_nDepth >= 2) return *this;
  const int W = static_cast<int>(m_nWidth), H = static_cast<int>(m_nHeight);
  float vmax = 0;
  std::vector<float> lineMax;
  if (shock) {
    CFloatImg G = alpha > 0 ? GetBlur(alpha, true).GetStructureTensors(2) : GetStructureTensors(2);
    if (sigma > 0) G.Blur(sigma, true);
    if (G.IsEmpty()) return *this;
    const bool single = EngineBehaviour();
    // The eigen-analysis of each pixel's tensor [[T0, T1], [T1, T2]], worked
    // out in place: the same values SymmetricEigen gives for it.
    parallel_for(0, H, [&](int64_t yy) {
      const int y = static_cast<int>(yy);
      for (int x = 0; x < W; ++x) {
        const float T0 = G(x, y, 0, 0), T1 = G(x, y, 0, 1), T2 = G(x, y, 0, 2);
        const float_img::Eigen2 e = float_img::Eigen2x2(T0, T1, T1, T2);
        const float l1 = std::max(static_cast<float>(e.l1), 0.0f), l2 = std::max(static_cast<float>(e.l2), 0.0f);
        const float u = static_cast<float>(std::cos(e.t1)), v = static_cast<float>(std::sin(e.t1));
        float a;
        if (single) a = 1 - std::pow(1 + l1 + l2, -edge / 2);
        else a = static_cast<float>(1 - std::pow(static_cast<double>(1 + l1 + l2), -static_cast<double>(edge) / 2));
        G(x, y, 0, 0) = u;
        G(x, y, 0, 1) = v;
        G(x, y, 0, 2) = a;
      }
    });
    ForLines(m_nSpectrum, H, lineMax, [&](unsigned c, int y, float& vmax) {
        for (int x = 0; x < W; ++x) {
          auto I = [&](int xx, int yy) { return PixelClamped(xx, yy, 0, static_cast<int>(c)); };
          const float Icc = I(x, y), Ipc = I(x - 1, y), Inc = I(x + 1, y), Icp = I(x, y - 1), Icn = I(x, y + 1);
          const float ixx = Inc + Ipc - 2 * Icc, iyy = Icn + Icp - 2 * Icc;
          const float ixy = (I(x + 1, y + 1) + I(x - 1, y - 1) - I(x + 1, y - 1) - I(x - 1, y + 1)) / 4;
          const float u = G(x, y, 0, 0), v = G(x, y, 0, 1), a = G(x, y, 0, 2);
          const float t = u * u * ixx + v * v * iyy + 2 * u * v * ixy;
          const float g = u * float_img::MinMod(Inc - Icc, Icc - Ipc) + v * float_img::MinMod(Icn - Icc, Icc - Icp);
          const float vv = -a * float_img::Sign(t) * std::fabs(g);
          vel(x, y, 0, c) = vv;
          vmax = std::max(vmax, std::fabs(vv));
        }
    });
  } else {
    ForLines(m_nSpectrum, H, lineMax, [&](unsigned c, int y, float& vmax) {
        for (int x = 0; x < W; ++x) {
          auto I = [&](int xx, int yy) { return PixelClamped(xx, yy, 0, static_cast<int>(c)); };
          const float vv = 4 * I(x, y) - I(x - 1, y) - I(x + 1, y) - I(x, y - 1) - I(x, y + 1);
          vel(x, y, 0, c) = vv;
          vmax = std::max(vmax, std::fabs(vv));
        }
    });
  }
  for (float v : lineMax) vmax = std::max(vmax, v);
  if (vmax > 0) {
    vel.MulScalar(amplitude / vmax);
    AddImage(vel);
    Cut(m, M);
  }
  return *this;
}

namespace {
// The blurred luma guide, normalised to [0, 1].
CFloatImg LumaGuide(const CFloatImg& img, float sigma) {
  CFloatImg guide(img, false);
  if (guide.IsEmpty() || guide.Spectrum() < 3) return guide;
  const size_t n = static_cast<size_t>(guide.Width()) * guide.Height();
  float* R = guide.PixelPtr(0, 0, 0, 0);
  float* G = guide.PixelPtr(0, 0, 0, 1);
  float* B = guide.PixelPtr(0, 0, 0, 2);
  for (size_t i = 0; i < n; ++i) R[i] = G[i] = B[i] = static_cast<float>(0.299 * R[i] + 0.587 * G[i] + 0.114 * B[i]);
  guide.Blur(sigma, true);
  guide.Normalize(0, 1);
  return guide;
}
}  // namespace

CFloatImg& CFloatImg::LocalToneCurve(float sigma, float strength) {
  if (IsEmpty() || m_nSpectrum != 3) return *this;
  CFloatImg guide = LumaGuide(*this, sigma);
  if (guide.IsEmpty()) return *this;
  RGBtoYCbCr();
  const size_t n = static_cast<size_t>(m_nWidth) * m_nHeight;
  for (size_t i = 0; i < n; ++i) {
    const float c = guide.m_pData[i];
    const float y = m_pData[i] / 255;
    const float e = static_cast<float>(std::pow(10.0, std::fabs(2.0 * c - 1) * strength));
    const float yy = c >= 0.5f ? std::pow(y, e) : 1 - std::pow(1 - y, e);
    m_pData[i] = 255 * yy;
  }
  return YCbCrtoRGB();
}

CFloatImg& CFloatImg::LocalToneCurveRGB(float sigma, float strength) {
  if (IsEmpty() || m_nSpectrum != 3) return *this;
  CFloatImg guide = LumaGuide(*this, sigma);
  if (guide.IsEmpty()) return *this;
  Normalize(0, 1);
  const size_t n = static_cast<size_t>(m_nWidth) * m_nHeight;
  for (unsigned k = 0; k < 3; ++k) {
    float* p = PixelPtr(0, 0, 0, k);
    for (size_t i = 0; i < n; ++i) {
      const double c = guide.m_pData[i];
      const double e = static_cast<float>(std::pow(10.0, std::fabs(2.0 * c - 1) * strength));
      const double v = p[i];
      p[i] = static_cast<float>(c >= 0.5 ? std::pow(v, e) : 1 - std::pow(1 - v, e));
    }
  }
  return Normalize(0, 255);
}

}  // namespace wyl
