// Colour spaces, statistics and the three stored records of CColorTransfer.
#include "imaging/color_transfer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/core/archive.h"

namespace wyl {

namespace {

int64_t PixelCount(int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  return static_cast<int64_t>(width) * height;
}

std::vector<float> Plane(int64_t n) { return std::vector<float>(static_cast<size_t>(n) * 3); }

uint8_t TruncByte(double v) {
  // v is already within 0..255 here.
  return static_cast<uint8_t>(static_cast<int>(v));
}

}  // namespace

CColorTransfer::CColorTransfer() { Reset(); }

void CColorTransfer::Reset() {
  for (int c = 0; c < 3; ++c) {
    m_dMean[c] = m_dDev[c] = m_dLabMean[c] = 0.0;
    m_pfCum[c].clear();
    m_pfCum[c].shrink_to_fit();
  }
  for (double& v : m_dCov) v = 0.0;
  m_nBinScale = 10;
  m_bEnabled = 0;
  m_nLabMode = 1;
}

bool CColorTransfer::HasStats() const {
  return (m_dMean[0] + m_dMean[1] + m_dMean[2]) != 0.0 || (m_dDev[0] + m_dDev[1] + m_dDev[2]) != 0.0;
}

// ---------------------------------------------------------------------------
// Small functions

float CColorTransfer::SignedCubeRoot(float t) {
  return t >= 0.0f ? std::cbrt(t) : -std::cbrt(-t);
}

float CColorTransfer::LabF(float t) {
  if (t * 24389.0f > 216.0f) return SignedCubeRoot(t);
  return (t * 24389.0f / 27.0f + 16.0f) / 116.0f;
}

double CColorTransfer::RoundHalfUp(double x) { return std::floor(x + 0.5); }

// ---------------------------------------------------------------------------
// l-alpha-beta (Reinhard et al.), single precision

void CColorTransfer::RgbToLalphaBeta(const uint8_t* buf, int width, int height, float* plane) {
  if (!plane || !buf) return;
  const int64_t n = PixelCount(width, height);
  const float s3 = std::sqrt(3.0f), s6 = std::sqrt(6.0f), s2 = std::sqrt(2.0f);
  const float floor1 = 1.0f / 255.0f;
  for (int64_t i = 0; i < n; ++i) {
    const uint8_t* p = buf + 3 * i;
    float r = std::max(p[0] / 255.0f, floor1);
    float g = std::max(p[1] / 255.0f, floor1);
    float b = std::max(p[2] / 255.0f, floor1);
    float L = 0.3811f * r + 0.5783f * g + 0.0402f * b;
    float M = 0.1967f * r + 0.7244f * g + 0.0782f * b;
    float S = 0.0241f * r + 0.1288f * g + 0.8444f * b;
    float lL = std::log10(L), lM = std::log10(M), lS = std::log10(S);
    float* o = plane + 3 * i;
    o[0] = (lL + lM + lS) / s3;
    o[1] = (lL + lM - 2.0f * lS) / s6;
    o[2] = (lL - lM) / s2;
  }
}

void CColorTransfer::LalphaBetaToRgb(const float* plane, int width, int height, uint8_t* buf) {
  if (!plane || !buf) return;
  const int64_t n = PixelCount(width, height);
  const float s3 = std::sqrt(3.0f), s6 = std::sqrt(6.0f), s2 = std::sqrt(2.0f);
  auto toByte = [](float v) -> uint8_t {
    float x = std::min(255.0f, v * 255.0f);
    return x > 0.0f ? static_cast<uint8_t>(static_cast<int>(x)) : 0;
  };
  for (int64_t i = 0; i < n; ++i) {
    const float* p = plane + 3 * i;
    float eL = p[0] / s3 + p[1] / s6 + p[2] / s2;
    float eM = p[0] / s3 + p[1] / s6 - p[2] / s2;
    float eS = p[0] / s3 - 2.0f * p[1] / s6;
    float L = std::pow(10.0f, eL), M = std::pow(10.0f, eM), S = std::pow(10.0f, eS);
    uint8_t* o = buf + 3 * i;
    o[0] = toByte(4.4679f * L - 3.5873f * M + 0.1193f * S);
    o[1] = toByte(-1.2186f * L + 2.3809f * M - 0.1624f * S);
    o[2] = toByte(0.0497f * L - 0.2439f * M + 1.2045f * S);
  }
}

// ---------------------------------------------------------------------------
// Byte-scaled Lab: bytes taken as linear, all three channels in 0..256.

void CColorTransfer::RgbToScaledLab(const uint8_t* buf, int width, int height, float* plane) {
  if (!plane || !buf) return;
  const int64_t n = PixelCount(width, height);
  auto f = [](float t) { return t > 0.008856f ? SignedCubeRoot(t) : 7.78f * t + 16.0f / 116.0f; };
  for (int64_t i = 0; i < n; ++i) {
    const uint8_t* p = buf + 3 * i;
    float r = p[0] / 255.0f, g = p[1] / 255.0f, b = p[2] / 255.0f;
    float Y = 0.222f * r + 0.707f * g + 0.071f * b;
    float X = (0.431f * r + 0.342f * g + 0.178f * b) / 0.951f;
    float Z = (0.020f * r + 0.130f * g + 0.939f * b) / 1.089f;
    float fY = f(Y);
    float L = Y > 0.008856f ? 116.0f * fY - 16.0f : 903.3f * Y;
    float* o = plane + 3 * i;
    o[0] = Clamp(2.5599f * L, 0.0f, 256.0f);
    o[1] = Clamp(635.0f * (f(X) - fY) + 128.0f, 0.0f, 255.999f);
    o[2] = Clamp(254.0f * (fY - f(Z)) + 128.0f, 0.0f, 255.999f);
  }
}

void CColorTransfer::ScaledLabToRgb(const float* plane, int width, int height, uint8_t* buf) {
  if (!plane || !buf) return;
  const int64_t n = PixelCount(width, height);
  auto toByte = [](float v) -> uint8_t {
    float x = Clamp(v, 0.0f, 1.0f) * 255.999f;
    return TruncByte(std::min(x, 255.0f));
  };
  for (int64_t i = 0; i < n; ++i) {
    const float* p = plane + 3 * i;
    float L = p[0] / 2.55f;
    float fy = (L + 16.0f) / 116.0f;
    float Y = fy * fy * fy;
    float a = (p[1] - 128.0f) / 1.27f / 500.0f;
    float b = (p[2] - 128.0f) / 1.27f / 200.0f;
    if (!(Y > 0.008856f)) {
      Y = L / 903.3f;
      fy = std::cbrt(Y);
      a = a / 7.787f;
      b = b / 7.787f;
    }
    float fx = fy + a, fz = fy - b;
    float X = 0.951f * fx * fx * fx;
    float Z = 1.089f * fz * fz * fz;
    uint8_t* o = buf + 3 * i;
    o[0] = toByte(3.063f * X - 1.393f * Y - 0.476f * Z);
    o[1] = toByte(-0.969f * X + 1.876f * Y + 0.042f * Z);
    o[2] = toByte(0.068f * X - 0.229f * Y + 1.069f * Z);
  }
}

// ---------------------------------------------------------------------------
// CIE Lab through the sRGB curve, D65 white

namespace {
double Linearise(uint8_t v) {
  double x = v / 255.0;
  return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
}
double LabFwd(double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; }
double LabInv(double t) {
  double t3 = t * t * t;
  return t3 > 0.008856 ? t3 : (t - 16.0 / 116.0) / 7.787;
}
uint8_t SrgbByte(double v) {
  if (v < 0) v = 0;
  v = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
  v = std::clamp(v, 0.0, 1.0);
  return TruncByte(v * 255.0 + 0.5);
}
}  // namespace

void CColorTransfer::RgbToLab(const uint8_t* buf, int width, int height, float* plane) {
  if (!plane || !buf) return;
  const int64_t n = PixelCount(width, height);
  for (int64_t i = 0; i < n; ++i) {
    const uint8_t* p = buf + 3 * i;
    double r = Linearise(p[0]), g = Linearise(p[1]), b = Linearise(p[2]);
    double X = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    double Y = 0.2126729 * r + 0.7151522 * g + 0.072175 * b;
    double Z = (0.0193339 * r + 0.119192 * g + 0.9503041 * b) / 1.08883;
    double fx = LabFwd(X), fy = LabFwd(Y), fz = LabFwd(Z);
    float* o = plane + 3 * i;
    o[0] = static_cast<float>(116.0 * fy - 16.0);
    o[1] = static_cast<float>(500.0 * (fx - fy));
    o[2] = static_cast<float>(200.0 * (fy - fz));
  }
}

void CColorTransfer::LabToRgb(const float* plane, int width, int height, uint8_t* buf) {
  if (!plane || !buf) return;
  const int64_t n = PixelCount(width, height);
  for (int64_t i = 0; i < n; ++i) {
    const float* p = plane + 3 * i;
    double fy = (p[0] + 16.0) / 116.0;
    double fx = fy + p[1] / 500.0;
    double fz = fy - p[2] / 200.0;
    double X = 0.95047 * LabInv(fx), Y = LabInv(fy), Z = 1.08883 * LabInv(fz);
    uint8_t* o = buf + 3 * i;
    o[0] = SrgbByte(3.2404542 * X - 1.5371385 * Y - 0.4985314 * Z);
    o[1] = SrgbByte(-0.969266 * X + 1.8760108 * Y + 0.041556 * Z);
    o[2] = SrgbByte(0.0556434 * X - 0.2040259 * Y + 1.0572252 * Z);
  }
}

void CColorTransfer::RgbToLabNoGamma(const uint8_t* buf, int width, int height, float* plane) {
  if (!plane || !buf) return;
  const int64_t n = PixelCount(width, height);
  for (int64_t i = 0; i < n; ++i) {
    const uint8_t* p = buf + 3 * i;
    float r = p[0] / 255.0f, g = p[1] / 255.0f, b = p[2] / 255.0f;
    float X = (0.4124564f * r + 0.3575761f * g + 0.1804375f * b) / 0.95047f;
    float Y = (0.2126729f * r + 0.7151522f * g + 0.072175f * b) / 1.0000001f;
    float Z = (0.0193339f * r + 0.119192f * g + 0.9503041f * b) / 1.08883f;
    float fx = LabF(X), fy = LabF(Y), fz = LabF(Z);
    float* o = plane + 3 * i;
    o[0] = Clamp(116.0f * fy - 16.0f, 0.0f, 100.0f);
    o[1] = 500.0f * (fx - fy);
    o[2] = 200.0f * (fy - fz);
  }
}

void CColorTransfer::LabNoGammaToRgb(const float* plane, int width, int height, uint8_t* buf) {
  if (!plane || !buf) return;
  const int64_t n = PixelCount(width, height);
  const double eps = 216.0 / 24389.0, kappa = 24389.0 / 27.0;
  auto inv = [&](double f) { double f3 = f * f * f; return f3 > eps ? f3 : (116.0 * f - 16.0) / kappa; };
  auto toByte = [](double v) { return TruncByte(std::clamp(v, 0.0, 255.0)); };
  for (int64_t i = 0; i < n; ++i) {
    const float* p = plane + 3 * i;
    double L = p[0];
    double fy = (L + 16.0) / 116.0;
    double fx = fy + p[1] / 500.0, fz = fy - p[2] / 200.0;
    double Y = 27.0 * L > 216.0 ? fy * fy * fy : L / kappa;
    double X = 0.95047 * inv(fx), Z = 1.08883 * inv(fz);
    Y *= 1.0000001;
    uint8_t* o = buf + 3 * i;
    o[0] = toByte(255.0 * (3.2404542 * X - 1.5371385 * Y - 0.4985314 * Z));
    o[1] = toByte(255.0 * (-0.969266 * X + 1.8760108 * Y + 0.041556 * Z));
    o[2] = toByte(255.0 * (0.0556434 * X - 0.2040259 * Y + 1.0572252 * Z));
  }
}

void CColorTransfer::BytesToUnitTriples(const uint8_t* buf, int width, int height, double* out) {
  if (!buf || !out) return;
  const int64_t n = PixelCount(width, height) * 3;
  for (int64_t i = 0; i < n; ++i) out[i] = buf[i] / 255.0;
}

void CColorTransfer::ChannelHistogram(const float* plane, int width, int height, int scale,
                                      int low, int channel, float* bins, int binCount) {
  if (!bins || binCount <= 0) return;
  std::fill(bins, bins + binCount, 0.0f);
  if (!plane || channel < 0 || channel > 2) return;
  const int64_t n = PixelCount(width, height);
  for (int64_t i = 0; i < n; ++i) {
    double b = RoundHalfUp((static_cast<double>(plane[3 * i + channel]) - low) * scale);
    if (b >= 0 && b < binCount) bins[static_cast<int>(b)] += 1.0f;
  }
}

// ---------------------------------------------------------------------------
// Statistics

namespace {

// Means and population deviations of the selected pixels; false when none.
bool MeanDev(const float* plane, int64_t n, const uint8_t* mask, double mean[3], double dev[3]) {
  double sum[3] = {0, 0, 0};
  int64_t count = 0;
  for (int64_t i = 0; i < n; ++i) {
    if (mask && !(mask[3 * i] > 128)) continue;
    for (int c = 0; c < 3; ++c) sum[c] += plane[3 * i + c];
    ++count;
  }
  if (count == 0) return false;
  for (int c = 0; c < 3; ++c) mean[c] = sum[c] / count;
  double sq[3] = {0, 0, 0};
  for (int64_t i = 0; i < n; ++i) {
    if (mask && !(mask[3 * i] > 128)) continue;
    for (int c = 0; c < 3; ++c) {
      double d = plane[3 * i + c] - mean[c];
      sq[c] += d * d;
    }
  }
  for (int c = 0; c < 3; ++c) dev[c] = std::sqrt(sq[c] / count);
  return true;
}

}  // namespace

void CColorTransfer::ComputeStats(const uint8_t* buf, int width, int height) {
  const int64_t n = PixelCount(width, height);
  if (!buf || n == 0) {
    for (int c = 0; c < 3; ++c) m_dMean[c] = m_dDev[c] = 0.0;
    return;
  }
  auto plane = Plane(n);
  RgbToLalphaBeta(buf, width, height, plane.data());
  if (!MeanDev(plane.data(), n, nullptr, m_dMean, m_dDev))
    for (int c = 0; c < 3; ++c) m_dMean[c] = m_dDev[c] = 0.0;
}

void CColorTransfer::ComputeStatsMasked(const uint8_t* buf, const uint8_t* mask, int width,
                                        int height) {
  const int64_t n = PixelCount(width, height);
  double mean[3] = {0, 0, 0}, dev[3] = {0, 0, 0};
  if (buf && mask && n > 0) {
    auto plane = Plane(n);
    RgbToLalphaBeta(buf, width, height, plane.data());
    if (!MeanDev(plane.data(), n, mask, mean, dev))
      for (int c = 0; c < 3; ++c) mean[c] = dev[c] = 0.0;  // no pixel takes part
  }
  for (int c = 0; c < 3; ++c) {
    m_dMean[c] = mean[c];
    m_dDev[c] = dev[c];
  }
}

void CColorTransfer::ComputeMeanVariance(const uint8_t* buf, int width, int height) {
  const int64_t n = PixelCount(width, height);
  for (int c = 0; c < 3; ++c) m_dMean[c] = m_dDev[c] = 0.0;
  if (!buf || n == 0) return;
  auto plane = Plane(n);
  RgbToLalphaBeta(buf, width, height, plane.data());
  double sum[3] = {0, 0, 0}, sq[3] = {0, 0, 0};
  for (int64_t i = 0; i < n; ++i)
    for (int c = 0; c < 3; ++c) {
      double x = plane[3 * i + c];
      sum[c] += x;
      sq[c] += x * x;
    }
  for (int c = 0; c < 3; ++c) {
    m_dMean[c] = sum[c] / n;
    double v = n < 2 ? 0.0 : (sq[c] - sum[c] * sum[c] / n) / (n - 1);
    m_dDev[c] = v < 0 ? 0.0 : v;
  }
}

void CColorTransfer::ComputeHistograms(const uint8_t* buf, int width, int height) {
  const int64_t n = PixelCount(width, height);
  if (!buf || n == 0) return;  // nothing to count: the tables stay as they were
  auto plane = Plane(n);
  RgbToScaledLab(buf, width, height, plane.data());
  const int bins = m_nBinScale * 256;
  for (int c = 0; c < 3; ++c) {
    std::vector<float> t(bins);
    ChannelHistogram(plane.data(), width, height, m_nBinScale, 0, c, t.data(), bins);
    double run = 0;
    for (int i = 0; i < bins; ++i) {
      run += t[i];
      t[i] = static_cast<float>(run);
    }
    // A channel none of whose values fell inside the bins keeps zeros
    // instead of dividing by zero.
    const double total = run;
    if (total > 0)
      for (float& v : t) v = static_cast<float>(v / total);
    m_pfCum[c] = std::move(t);
  }
  m_bEnabled = 1;
}

void CColorTransfer::ComputeStatsLab(const uint8_t* buf, int width, int height) {
  m_bEnabled = 0;
  if (!buf || width <= 1 || height <= 1) return;
  m_nLabMode = 1;
  const int64_t n = PixelCount(width, height);
  auto plane = Plane(n);
  RgbToLab(buf, width, height, plane.data());
  double sum[3] = {0, 0, 0};
  for (int64_t i = 0; i < n; ++i)
    for (int c = 0; c < 3; ++c) sum[c] += plane[3 * i + c];
  for (int c = 0; c < 3; ++c) m_dLabMean[c] = sum[c] / n;
  double cov[9] = {0};
  for (int64_t i = 0; i < n; ++i) {
    double d[3];
    for (int c = 0; c < 3; ++c) d[c] = plane[3 * i + c] - m_dLabMean[c];
    for (int j = 0; j < 3; ++j)
      for (int k = j; k < 3; ++k) cov[j * 3 + k] += d[j] * d[k];
  }
  for (int j = 0; j < 3; ++j)
    for (int k = j; k < 3; ++k) m_dCov[j * 3 + k] = m_dCov[k * 3 + j] = cov[j * 3 + k] / n;
  m_bEnabled = 1;
}

// ---------------------------------------------------------------------------
// Records

void CColorTransfer::WriteStats(Archive& ar) const {
  for (int c = 0; c < 3; ++c) ar << m_dMean[c] << m_dDev[c];
  ar << int32_t(0);
}

void CColorTransfer::ReadStats(Archive& ar) {
  ar.RequireRemaining(52);
  double mean[3], dev[3];
  for (int c = 0; c < 3; ++c) ar >> mean[c] >> dev[c];
  ar.ReadInt32();
  Reset();
  for (int c = 0; c < 3; ++c) {
    m_dMean[c] = mean[c];
    m_dDev[c] = dev[c];
  }
}

void CColorTransfer::WriteTables(Archive& ar) {
  if (m_pfCum[0].empty() || m_pfCum[1].empty() || m_pfCum[2].empty()) m_bEnabled = 0;
  ar << m_bEnabled;
  if (m_bEnabled) {
    const int32_t n = static_cast<int32_t>(m_pfCum[0].size());
    ar << n << m_nBinScale;
    for (int32_t i = 0; i < n; ++i)
      for (int c = 0; c < 3; ++c)
        ar << (i < static_cast<int32_t>(m_pfCum[c].size()) ? m_pfCum[c][i] : 0.0f);
  }
  ar << int32_t(0);
}

void CColorTransfer::ReadTables(Archive& ar) {
  const int32_t enabled = ar.ReadInt32();
  std::vector<float> t[3];
  int32_t binScale = 10;
  if (enabled) {
    const int32_t n = ar.ReadInt32();
    binScale = ar.ReadInt32();
    // The transfers read binScale * 256 entries of every table: a record
    // whose length says otherwise is refused.
    if (binScale < 1 || binScale > kMaxBinScale || n != binScale * 256)
      throw ArchiveError("colour table record: " + std::to_string(n) + " entries for bin scale " +
                         std::to_string(binScale) + " in " + ar.GetName());
    ar.RequireRemaining(static_cast<uint64_t>(n), 12);
    for (int c = 0; c < 3; ++c) t[c].resize(n);
    for (int32_t i = 0; i < n; ++i)
      for (int c = 0; c < 3; ++c) t[c][i] = ar.ReadFloat();
  }
  ar.ReadInt32();
  Reset();
  m_bEnabled = enabled;
  if (enabled) {
    m_nBinScale = binScale;
    for (int c = 0; c < 3; ++c) m_pfCum[c] = std::move(t[c]);
  }
}

void CColorTransfer::WriteCovariance(Archive& ar) const {
  ar << int32_t(2) << m_bEnabled;
  for (double v : m_dLabMean) ar << v;
  for (double v : m_dCov) ar << v;
  ar << int32_t(1) << m_nLabMode << int32_t(0);
}

void CColorTransfer::ReadCovariance(Archive& ar) {
  const int32_t version = ar.ReadInt32();
  if (version <= 0) {
    m_bEnabled = 0;
    m_nLabMode = 0;
    return;
  }
  ar.RequireRemaining(4 + 12 * 8 + 4);
  const int32_t enabled = ar.ReadInt32();
  double mean[3], cov[9];
  for (double& v : mean) v = ar.ReadDouble();
  for (double& v : cov) v = ar.ReadDouble();
  const int32_t tag = ar.ReadInt32();
  int32_t labMode = 0;
  if (tag == 1) {
    ar.RequireRemaining(8);
    labMode = ar.ReadInt32();
    ar.ReadInt32();
  }
  m_bEnabled = enabled != 0 ? 1 : 0;
  std::memcpy(m_dLabMean, mean, sizeof mean);
  std::memcpy(m_dCov, cov, sizeof cov);
  m_nLabMode = labMode;  // another tag: byte-scaled Lab
}

void CColorTransfer::SerializeStats(Archive& ar) {
  if (ar.IsStoring()) WriteStats(ar);
  else ReadStats(ar);
}

void CColorTransfer::Serialize(Archive& ar) {
  if (ar.IsStoring()) WriteTables(ar);
  else ReadTables(ar);
}

void CColorTransfer::SerializeCovariance(Archive& ar) {
  if (ar.IsStoring()) WriteCovariance(ar);
  else ReadCovariance(ar);
}

}  // namespace wyl
