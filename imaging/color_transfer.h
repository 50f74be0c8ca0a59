// CColorTransfer: colour statistics of a reference picture (l-alpha-beta
// means and deviations, byte-scaled Lab cumulative tables, CIE Lab mean and
// covariance), their three stored records, the colour-space conversions, and
// the transfers that move a picture's colours towards the reference
// (Reinhard statistics, histogram matching, Monge-Kantorovich).
//
// Every buffer is 24-bit red, green, blue, rows with no gap. Working planes
// are width x height x 3 interleaved floats.
#pragma once

#include <cstdint>
#include <vector>

namespace wyl {

class Archive;

class CColorTransfer {
 public:
  CColorTransfer();
  ~CColorTransfer() = default;
  CColorTransfer(const CColorTransfer&) = default;
  CColorTransfer& operator=(const CColorTransfer&) = default;

  void Reset();

  // ---- Statistics (a picture with no pixels taking part leaves them 0).
  void ComputeStats(const uint8_t* buf, int width, int height);
  // Over the pixels whose mask pixel's first byte is above 128.
  void ComputeStatsMasked(const uint8_t* buf, const uint8_t* mask, int width, int height);
  // Means, and sample variances (not deviations) into m_dDev.
  void ComputeMeanVariance(const uint8_t* buf, int width, int height);
  void ComputeHistograms(const uint8_t* buf, int width, int height);
  void ComputeStatsLab(const uint8_t* buf, int width, int height);
  // True when the three means or the three deviations do not sum to 0.
  bool HasStats() const;

  // ---- Stored records. Serialize* read or write by the archive's direction;
  // Read* raise wyl::ArchiveError on a damaged record and then change nothing.
  void SerializeStats(Archive& ar);
  void Serialize(Archive& ar);
  void SerializeCovariance(Archive& ar);
  void WriteStats(Archive& ar) const;   // 52 bytes
  void ReadStats(Archive& ar);
  // Clears m_bEnabled first when a table is missing (then 8 bytes).
  void WriteTables(Archive& ar);
  void ReadTables(Archive& ar);
  void WriteCovariance(Archive& ar) const;  // 116 bytes, version 2
  void ReadCovariance(Archive& ar);

  // ---- Transfers towards the statistics held here.
  void ApplyStatsTransfer(uint8_t* buf, int width, int height, double strength, int keep);
  void ApplyHistogramTransfer(uint8_t* buf, int width, int height, double strength, int keep);
  void ApplyCovarianceTransfer(uint8_t* buf, int width, int height, double strength, int keep);
  static void EqualizePooled(uint8_t* buf, int width, int height);
  void ApplyVarianceTransfer(uint8_t* buf, int width, int height, double strength, int keep);
  void TransferStatsFromImage(uint8_t* buf, int width, int height, const uint8_t* ref,
                              int refWidth, int refHeight);
  void TransferHistogramFromImage(uint8_t* buf, int width, int height, const uint8_t* ref,
                                  int refWidth, int refHeight, int keep);
  void TransferVarianceFromImage(uint8_t* buf, int width, int height, const uint8_t* ref,
                                 int refWidth, int refHeight);

  // ---- Matrices: n x n (n = 2 or 3) in 3 x 3 row-major arrays.
  static void JacobiEigen(double* a, int n, double* v, double* lambda);
  static void MatPow3(const double* v, const double* lambda, int n, double x, double* out);
  static void MatMul3(const double* p, const double* q, int n, double* out);

  // ---- Colour spaces (plane: width x height x 3 floats).
  static void RgbToLalphaBeta(const uint8_t* buf, int width, int height, float* plane);
  static void LalphaBetaToRgb(const float* plane, int width, int height, uint8_t* buf);
  static void RgbToScaledLab(const uint8_t* buf, int width, int height, float* plane);
  static void ScaledLabToRgb(const float* plane, int width, int height, uint8_t* buf);
  static void RgbToLab(const uint8_t* buf, int width, int height, float* plane);
  static void LabToRgb(const float* plane, int width, int height, uint8_t* buf);
  static void RgbToLabNoGamma(const uint8_t* buf, int width, int height, float* plane);
  static void LabNoGammaToRgb(const float* plane, int width, int height, uint8_t* buf);
  static void BytesToUnitTriples(const uint8_t* buf, int width, int height, double* out);
  static void ChannelHistogram(const float* plane, int width, int height, int scale, int low,
                               int channel, float* bins, int binCount);
  static float SignedCubeRoot(float t);
  static float LabF(float t);
  static float Clamp(float v, float low, float high) { return v < low ? low : (v > high ? high : v); }
  static double RoundHalfUp(double x);

  // Fields, in the order of the record.
  double m_dMean[3];
  double m_dDev[3];
  int32_t m_nBinScale;
  std::vector<float> m_pfCum[3];  // empty when absent
  int32_t m_bEnabled;
  double m_dLabMean[3];
  double m_dCov[9];
  int32_t m_nLabMode;

  // Table sizes a record may carry: the bin scale is 1..kMaxBinScale.
  static constexpr int32_t kMaxBinScale = 1000;
};

}  // namespace wyl
