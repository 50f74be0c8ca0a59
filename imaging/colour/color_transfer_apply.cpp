// The colour transfers of CColorTransfer: statistics transfer in
// l-alpha-beta, histogram matching in byte-scaled Lab, the linear
// Monge-Kantorovich transfer of mean and covariance, pooled equalisation,
// and the small matrix routines the covariance transfer needs.
#include <algorithm>
#include <cmath>
#include <vector>

#include "imaging/color_transfer.h"

namespace wyl {

namespace {

int64_t PixelCount(int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  return static_cast<int64_t>(width) * height;
}

// Runs `work` (which writes converted bytes into the buffer); below strength
// 1 every byte then becomes truncate(input (1 - s) + converted s).
template <class F>
void WithStrength(uint8_t* buf, int64_t n, double s, F work) {
  if (s >= 1.0) {
    work();
    return;
  }
  std::vector<uint8_t> in(buf, buf + 3 * n);
  work();
  for (int64_t i = 0; i < 3 * n; ++i) {
    double v = in[i] * (1.0 - s) + buf[i] * s;
    buf[i] = static_cast<uint8_t>(std::clamp(static_cast<int>(v), 0, 255));
  }
}

// Population (or, with sample = true, sample variance) statistics of a
// plane; sums in doubles.
void PlaneStats(const float* p, int64_t n, double mean[3], double spread[3], bool sample) {
  double sum[3] = {0, 0, 0};
  for (int64_t i = 0; i < n; ++i)
    for (int c = 0; c < 3; ++c) sum[c] += p[3 * i + c];
  for (int c = 0; c < 3; ++c) mean[c] = n > 0 ? sum[c] / n : 0.0;
  if (sample) {
    double sq[3] = {0, 0, 0};
    for (int64_t i = 0; i < n; ++i)
      for (int c = 0; c < 3; ++c) sq[c] += static_cast<double>(p[3 * i + c]) * p[3 * i + c];
    for (int c = 0; c < 3; ++c) {
      double v = n < 2 ? 0.0 : (sq[c] - sum[c] * sum[c] / n) / (n - 1);
      spread[c] = v < 0 ? 0.0 : v;
    }
    return;
  }
  double sq[3] = {0, 0, 0};
  for (int64_t i = 0; i < n; ++i)
    for (int c = 0; c < 3; ++c) {
      double d = p[3 * i + c] - mean[c];
      sq[c] += d * d;
    }
  for (int c = 0; c < 3; ++c) spread[c] = n > 0 ? std::sqrt(sq[c] / n) : 0.0;
}

// The picture's cumulative distribution of one channel in bins of 1/scale.
std::vector<float> Cumulative(const float* plane, int width, int height, int scale, int channel,
                              bool zeroTotalFix) {
  const int n = scale * 256;
  std::vector<float> cum(n);
  CColorTransfer::ChannelHistogram(plane, width, height, scale, 0, channel, cum.data(), n);
  double run = 0;
  for (int i = 0; i < n; ++i) {
    run += cum[i];
    cum[i] = static_cast<float>(run);
  }
  double T = run;
  if (T == 0) {
    if (!zeroTotalFix) return std::vector<float>(n, 0.0f);
    T = 0.001;
  }
  for (float& v : cum) v = static_cast<float>(v / T);
  return cum;
}

// Maps one channel of the plane so its distribution follows `table`.
void MatchChannel(float* plane, int64_t pixels, int channel, const std::vector<float>& cum,
                  const float* table, int scale) {
  const int n = scale * 256;
  std::vector<int> map(n);
  for (int i = 0; i < n; ++i) map[i] = i;
  int l = 0, m = 0;
  while (l < n && m < n) {
    if (table[l] >= cum[m]) {
      map[m] = l;
      ++m;
    } else {
      ++l;
    }
  }
  for (int64_t p = 0; p < pixels; ++p) {
    float& x = plane[3 * p + channel];
    double fi = std::trunc(static_cast<double>(x) * scale);
    if (fi >= 0 && fi < n) x = static_cast<float>(map[static_cast<int>(fi)]) / scale;
  }
}

}  // namespace

// ---------------------------------------------------------------------------

void CColorTransfer::ApplyStatsTransfer(uint8_t* buf, int width, int height, double strength,
                                        int keep) {
  const int64_t n = PixelCount(width, height);
  if (!buf || n == 0) return;
  WithStrength(buf, n, strength, [&] {
    std::vector<float> plane(static_cast<size_t>(n) * 3);
    RgbToLalphaBeta(buf, width, height, plane.data());
    double mu[3], sigma[3];
    PlaneStats(plane.data(), n, mu, sigma, false);
    for (int c = keep ? 1 : 0; c < 3; ++c) {
      // A flat channel (deviation 0) has no spread to scale: it is moved to
      // the reference mean.
      const double ratio = sigma[c] > 0 ? std::max(0.5, m_dDev[c] / sigma[c]) : 1.0;
      const float muf = static_cast<float>(mu[c]);
      for (int64_t i = 0; i < n; ++i) {
        float d = plane[3 * i + c] - muf;
        plane[3 * i + c] = static_cast<float>(ratio * d + m_dMean[c]);
      }
    }
    LalphaBetaToRgb(plane.data(), width, height, buf);
  });
}

void CColorTransfer::ApplyVarianceTransfer(uint8_t* buf, int width, int height, double strength,
                                           int keep) {
  const int64_t n = PixelCount(width, height);
  if (!buf || n == 0) return;
  WithStrength(buf, n, strength, [&] {
    std::vector<float> plane(static_cast<size_t>(n) * 3);
    RgbToLalphaBeta(buf, width, height, plane.data());
    double mu[3], var[3];
    PlaneStats(plane.data(), n, mu, var, true);
    for (int c = keep ? 1 : 0; c < 3; ++c) {
      if (var[c] == 0) continue;
      const double ratio = m_dDev[c] / var[c];
      const float muf = static_cast<float>(mu[c]);
      for (int64_t i = 0; i < n; ++i) {
        float d = plane[3 * i + c] - muf;
        plane[3 * i + c] = static_cast<float>(ratio * d + m_dMean[c]);
      }
    }
    LalphaBetaToRgb(plane.data(), width, height, buf);
  });
}

void CColorTransfer::ApplyHistogramTransfer(uint8_t* buf, int width, int height,
                                            double strength, int keep) {
  const int64_t n = PixelCount(width, height);
  if (!m_bEnabled || !buf || n == 0) return;
  const size_t bins = static_cast<size_t>(m_nBinScale) * 256;
  if (m_nBinScale < 1) return;
  for (int c = 0; c < 3; ++c)
    if (m_pfCum[c].size() < bins) return;  // a table that does not cover the bins
  WithStrength(buf, n, strength, [&] {
    std::vector<float> plane(static_cast<size_t>(n) * 3);
    RgbToScaledLab(buf, width, height, plane.data());
    for (int c = keep ? 1 : 0; c < 3; ++c) {
      auto cum = Cumulative(plane.data(), width, height, m_nBinScale, c, true);
      MatchChannel(plane.data(), n, c, cum, m_pfCum[c].data(), m_nBinScale);
    }
    ScaledLabToRgb(plane.data(), width, height, buf);
  });
}

void CColorTransfer::ApplyCovarianceTransfer(uint8_t* buf, int width, int height,
                                             double strength, int keep) {
  if (!m_bEnabled || !buf || width <= 1 || height <= 1) return;
  const int64_t n = PixelCount(width, height);
  const bool lab = m_nLabMode == 1;
  WithStrength(buf, n, strength, [&] {
    std::vector<float> plane(static_cast<size_t>(n) * 3);
    if (lab) RgbToLab(buf, width, height, plane.data());
    else RgbToScaledLab(buf, width, height, plane.data());
    const int o = keep ? 1 : 0;
    const int nn = keep ? 2 : 3;
    double mus[3] = {0, 0, 0}, A[9] = {0}, mut[3] = {0, 0, 0}, B[9] = {0};
    for (int64_t i = 0; i < n; ++i)
      for (int j = 0; j < nn; ++j) mus[j] += plane[3 * i + o + j];
    for (int j = 0; j < nn; ++j) mus[j] /= n;
    for (int64_t i = 0; i < n; ++i) {
      double d[3];
      for (int j = 0; j < nn; ++j) d[j] = plane[3 * i + o + j] - mus[j];
      for (int j = 0; j < nn; ++j)
        for (int k = j; k < nn; ++k) A[j * 3 + k] += d[j] * d[k];
    }
    for (int j = 0; j < nn; ++j)
      for (int k = j; k < nn; ++k) A[j * 3 + k] = A[k * 3 + j] = A[j * 3 + k] / n;
    for (int j = 0; j < nn; ++j) {
      mut[j] = m_dLabMean[o + j];
      for (int k = 0; k < nn; ++k) B[j * 3 + k] = m_dCov[(o + j) * 3 + (o + k)];
    }
    for (int j = 0; j < nn; ++j) {
      A[j * 3 + j] += 0.5;
      B[j * 3 + j] += 0.5;
    }
    double Ac[9], V[9], lam[3], Ah[9], Aih[9];
    std::copy(A, A + 9, Ac);
    JacobiEigen(Ac, nn, V, lam);
    MatPow3(V, lam, nn, 0.5, Ah);
    MatPow3(V, lam, nn, -0.5, Aih);
    double AB[9], C[9], Cc[9], V2[9], lam2[3], Ch[9], AiC[9], T[9];
    MatMul3(Ah, B, nn, AB);
    MatMul3(AB, Ah, nn, C);
    std::copy(C, C + 9, Cc);
    JacobiEigen(Cc, nn, V2, lam2);
    MatPow3(V2, lam2, nn, 0.5, Ch);
    MatMul3(Aih, Ch, nn, AiC);
    MatMul3(AiC, Aih, nn, T);
    for (int64_t i = 0; i < n; ++i) {
      float* px = plane.data() + 3 * i;
      double d[3];
      for (int k = 0; k < nn; ++k) d[k] = px[o + k] - mus[k];
      for (int j = 0; j < nn; ++j) {
        double s = 0;
        for (int k = 0; k < nn; ++k) s += T[j * 3 + k] * d[k];
        double y = mut[j] + s;
        if (!lab) y = std::clamp(y, 0.0, 255.999);
        else if (o + j == 0) y = std::clamp(y, 0.0, 100.0);
        px[o + j] = static_cast<float>(y);
      }
    }
    if (lab) LabToRgb(plane.data(), width, height, buf);
    else ScaledLabToRgb(plane.data(), width, height, buf);
  });
}

void CColorTransfer::EqualizePooled(uint8_t* buf, int width, int height) {
  const int64_t n = PixelCount(width, height);
  if (!buf || n == 0) return;
  double count[256] = {0};
  for (int64_t i = 0; i < 3 * n; ++i) count[buf[i]] += 1.0;
  for (double& c : count) c /= 3.0;
  uint8_t lut[256];
  double running = 0;
  for (int i = 0; i < 256; ++i) {
    running = std::trunc(running + count[i]);
    lut[i] = static_cast<uint8_t>(std::clamp(std::floor(running / n * 255.0 + 0.5), 0.0, 255.0));
  }
  for (int64_t i = 0; i < 3 * n; ++i) buf[i] = lut[buf[i]];
}

// ---------------------------------------------------------------------------
// Transfers from a second picture (no caller in the program)

void CColorTransfer::TransferStatsFromImage(uint8_t* buf, int width, int height,
                                            const uint8_t* ref, int refWidth, int refHeight) {
  const int64_t n = PixelCount(width, height), rn = PixelCount(refWidth, refHeight);
  if (!buf || !ref || n == 0 || rn == 0) return;
  std::vector<float> p(static_cast<size_t>(n) * 3), q(static_cast<size_t>(rn) * 3);
  RgbToLalphaBeta(buf, width, height, p.data());
  RgbToLalphaBeta(ref, refWidth, refHeight, q.data());
  // Means and deviations accumulated in single precision.
  auto stats = [](const std::vector<float>& v, int64_t cnt, float mean[3], float dev[3]) {
    float s[3] = {0, 0, 0}, sq[3] = {0, 0, 0};
    for (int64_t i = 0; i < cnt; ++i)
      for (int c = 0; c < 3; ++c) s[c] += v[3 * i + c];
    for (int c = 0; c < 3; ++c) mean[c] = s[c] / cnt;
    for (int64_t i = 0; i < cnt; ++i)
      for (int c = 0; c < 3; ++c) {
        float d = v[3 * i + c] - mean[c];
        sq[c] += d * d;
      }
    for (int c = 0; c < 3; ++c) dev[c] = std::sqrt(sq[c] / cnt);
  };
  float mu[3], sd[3], rmu[3], rsd[3];
  stats(p, n, mu, sd);
  stats(q, rn, rmu, rsd);
  for (int c = 0; c < 3; ++c) {
    const float ratio = sd[c] > 0 ? std::max(0.5f, rsd[c] / sd[c]) : 1.0f;
    for (int64_t i = 0; i < n; ++i) p[3 * i + c] = ratio * (p[3 * i + c] - mu[c]) + rmu[c];
  }
  LalphaBetaToRgb(p.data(), width, height, buf);
}

void CColorTransfer::TransferHistogramFromImage(uint8_t* buf, int width, int height,
                                                const uint8_t* ref, int refWidth, int refHeight,
                                                int keep) {
  const int64_t n = PixelCount(width, height), rn = PixelCount(refWidth, refHeight);
  if (!buf || !ref || n == 0 || rn == 0 || m_nBinScale < 1 || m_nBinScale > kMaxBinScale) return;
  std::vector<float> p(static_cast<size_t>(n) * 3), q(static_cast<size_t>(rn) * 3);
  RgbToScaledLab(buf, width, height, p.data());
  RgbToScaledLab(ref, refWidth, refHeight, q.data());
  for (int c = keep ? 1 : 0; c < 3; ++c) {
    auto table = Cumulative(q.data(), refWidth, refHeight, m_nBinScale, c, false);
    auto cum = Cumulative(p.data(), width, height, m_nBinScale, c, false);
    MatchChannel(p.data(), n, c, cum, table.data(), m_nBinScale);
  }
  ScaledLabToRgb(p.data(), width, height, buf);
}

void CColorTransfer::TransferVarianceFromImage(uint8_t* buf, int width, int height,
                                               const uint8_t* ref, int refWidth, int refHeight) {
  const int64_t n = PixelCount(width, height), rn = PixelCount(refWidth, refHeight);
  if (!buf || !ref || n == 0 || rn == 0) return;
  std::vector<float> p(static_cast<size_t>(n) * 3), q(static_cast<size_t>(rn) * 3);
  RgbToLalphaBeta(buf, width, height, p.data());
  RgbToLalphaBeta(ref, refWidth, refHeight, q.data());
  double mu[3], var[3], rmu[3], rvar[3];
  PlaneStats(p.data(), n, mu, var, true);
  PlaneStats(q.data(), rn, rmu, rvar, true);
  for (int c = 0; c < 3; ++c) {
    if (var[c] == 0) continue;
    const double ratio = rvar[c] / var[c];
    for (int64_t i = 0; i < n; ++i)
      p[3 * i + c] = static_cast<float>(ratio * (p[3 * i + c] - mu[c]) + rmu[c]);
  }
  LalphaBetaToRgb(p.data(), width, height, buf);
}

// ---------------------------------------------------------------------------
// Matrices

void CColorTransfer::JacobiEigen(double* a, int n, double* v, double* lambda) {
  for (int i = 0; i < 9; ++i) v[i] = (i % 4 == 0) ? 1.0 : 0.0;
  for (int sweep = 0; sweep < 64; ++sweep) {
    double off = 0;
    for (int p = 0; p < n; ++p)
      for (int q = p + 1; q < n; ++q) off += a[p * 3 + q] * a[p * 3 + q];
    if (off < 1e-18) break;
    for (int p = 0; p < n - 1; ++p)
      for (int q = p + 1; q < n; ++q) {
        const double apq = a[p * 3 + q];
        if (apq == 0) continue;
        const double theta = (a[q * 3 + q] - a[p * 3 + p]) / (2 * apq);
        const double sgn = theta >= 0 ? 1.0 : -1.0;
        const double t = sgn / (std::fabs(theta) + std::sqrt(theta * theta + 1));
        const double c = 1 / std::sqrt(t * t + 1);
        const double s = t * c;
        for (int k = 0; k < n; ++k) {
          const double akp = a[k * 3 + p], akq = a[k * 3 + q];
          a[k * 3 + p] = c * akp - s * akq;
          a[k * 3 + q] = s * akp + c * akq;
        }
        for (int k = 0; k < n; ++k) {
          const double apk = a[p * 3 + k], aqk = a[q * 3 + k];
          a[p * 3 + k] = c * apk - s * aqk;
          a[q * 3 + k] = s * apk + c * aqk;
        }
        for (int k = 0; k < 3; ++k) {
          const double vkp = v[k * 3 + p], vkq = v[k * 3 + q];
          v[k * 3 + p] = c * vkp - s * vkq;
          v[k * 3 + q] = s * vkp + c * vkq;
        }
      }
  }
  for (int k = 0; k < n; ++k) lambda[k] = a[k * 3 + k];
}

void CColorTransfer::MatPow3(const double* v, const double* lambda, int n, double x,
                             double* out) {
  double e[3];
  for (int k = 0; k < n; ++k) e[k] = std::pow(std::max(1e-6, lambda[k]), x);
  for (int i = 0; i < 9; ++i) out[i] = 0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      double s = 0;
      for (int k = 0; k < n; ++k) s += v[i * 3 + k] * e[k] * v[j * 3 + k];
      out[i * 3 + j] = s;
    }
}

void CColorTransfer::MatMul3(const double* p, const double* q, int n, double* out) {
  double r[9] = {0};
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      double s = 0;
      for (int k = 0; k < n; ++k) s += p[i * 3 + k] * q[k * 3 + j];
      r[i * 3 + j] = s;
    }
  std::copy(r, r + 9, out);
}

}  // namespace wyl
