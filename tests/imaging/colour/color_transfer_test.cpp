// Colour spaces, statistics, stored records and transfers of CColorTransfer.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "imaging/color_transfer.h"
#include "platform/core/archive.h"

namespace wyl {
namespace {

std::vector<uint8_t> Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> v(static_cast<size_t>(w) * h * 3);
  for (size_t i = 0; i < v.size(); i += 3) {
    v[i] = r;
    v[i + 1] = g;
    v[i + 2] = b;
  }
  return v;
}

std::vector<uint8_t> Picture(int w, int h, unsigned seed) {
  // A smooth picture with some noise: a realistic spread in every channel.
  std::mt19937 rng(seed);
  std::vector<uint8_t> v(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &v[(y * w + x) * 3];
      p[0] = static_cast<uint8_t>(std::clamp(40 + x * 3 + int(rng() % 20), 0, 255));
      p[1] = static_cast<uint8_t>(std::clamp(60 + y * 2 + int(rng() % 20), 0, 255));
      p[2] = static_cast<uint8_t>(std::clamp(200 - x - y + int(rng() % 20), 0, 255));
    }
  return v;
}

int MaxDiff(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  int m = 0;
  for (size_t i = 0; i < a.size(); ++i) m = std::max(m, std::abs(a[i] - b[i]));
  return m;
}

TEST(ColorTransferSpaces, WhiteAndBlack) {
  const uint8_t px[6] = {255, 255, 255, 0, 0, 0};
  float p[6];
  CColorTransfer::RgbToScaledLab(px, 2, 1, p);
  EXPECT_NEAR(p[0], 255.99f, 1e-3);
  EXPECT_NEAR(p[1], 128.0f, 0.05);
  EXPECT_NEAR(p[2], 128.0f, 0.05);
  EXPECT_NEAR(p[3], 0.0f, 1e-5);
  EXPECT_NEAR(p[4], 128.0f, 1e-4);
  EXPECT_NEAR(p[5], 128.0f, 1e-4);
  CColorTransfer::RgbToLab(px, 2, 1, p);
  EXPECT_NEAR(p[0], 100.0f, 1e-3);
  EXPECT_NEAR(p[1], 0.0f, 0.01);
  EXPECT_NEAR(p[2], 0.0f, 0.01);
  EXPECT_NEAR(p[3], 0.0f, 1e-5);
  EXPECT_NEAR(p[4], 0.0f, 1e-5);
  CColorTransfer::RgbToLalphaBeta(px, 2, 1, p);
  EXPECT_NEAR(p[0], -0.00095f, 2e-5);
  EXPECT_NEAR(p[1], 0.00076f, 2e-5);
  EXPECT_NEAR(p[2], 0.00009f, 2e-5);
  EXPECT_NEAR(p[3], -4.1692f, 1e-3);
  EXPECT_NEAR(p[4], 0.00076f, 2e-5);
  EXPECT_NEAR(p[5], 0.00009f, 2e-5);
}

TEST(ColorTransferSpaces, RoundTripsComeBackNearTheBytes) {
  auto pic = Picture(30, 20, 1);
  std::vector<float> plane(pic.size());
  std::vector<uint8_t> back(pic.size());
  CColorTransfer::RgbToLab(pic.data(), 30, 20, plane.data());
  CColorTransfer::LabToRgb(plane.data(), 30, 20, back.data());
  EXPECT_LE(MaxDiff(pic, back), 1);
  CColorTransfer::RgbToScaledLab(pic.data(), 30, 20, plane.data());
  CColorTransfer::ScaledLabToRgb(plane.data(), 30, 20, back.data());
  EXPECT_LE(MaxDiff(pic, back), 3);
  CColorTransfer::RgbToLalphaBeta(pic.data(), 30, 20, plane.data());
  CColorTransfer::LalphaBetaToRgb(plane.data(), 30, 20, back.data());
  EXPECT_LE(MaxDiff(pic, back), 4);
  CColorTransfer::RgbToLabNoGamma(pic.data(), 30, 20, plane.data());
  CColorTransfer::LabNoGammaToRgb(plane.data(), 30, 20, back.data());
  EXPECT_LE(MaxDiff(pic, back), 2);
}

TEST(ColorTransferStats, BinsAndEdgeCases) {
  // 255.95 and above (here 255.951) round to bin 2560, past the last of 2560 bins.
  float plane[9] = {255.951f, 255.9f, 0.04f, 255.85f, 0, 0, 255.99f, 0, 0};
  float bins[2560];
  CColorTransfer::ChannelHistogram(plane, 3, 1, 10, 0, 0, bins, 2560);
  EXPECT_EQ(bins[2559], 1.0f);  // only 255.85
  float total = 0;
  for (float b : bins) total += b;
  EXPECT_EQ(total, 1.0f);

  CColorTransfer t;
  auto black = Solid(4, 4, 0, 0, 0);
  t.ComputeStats(black.data(), 4, 4);
  for (double d : t.m_dDev) EXPECT_EQ(d, 0.0);
  EXPECT_NEAR(t.m_dMean[0], -4.1692, 1e-3);
  const uint8_t one[3] = {10, 20, 30};
  t.ComputeMeanVariance(one, 1, 1);
  for (double d : t.m_dDev) EXPECT_EQ(d, 0.0);
  auto strip = Picture(1, 10, 2);
  t.ComputeStatsLab(strip.data(), 1, 10);
  EXPECT_EQ(t.m_bEnabled, 0);
  // No pixel takes part: statistics 0 instead of a division by zero.
  auto pic = Picture(8, 8, 3);
  auto mask = Solid(8, 8, 128, 255, 255);
  t.ComputeStatsMasked(pic.data(), mask.data(), 8, 8);
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(t.m_dMean[c], 0.0);
    EXPECT_EQ(t.m_dDev[c], 0.0);
  }
  t.ComputeStats(nullptr, 0, 0);
  EXPECT_FALSE(t.HasStats());
  // A mask that selects every pixel gives the plain statistics.
  auto all = Solid(8, 8, 129, 0, 0);
  CColorTransfer u;
  u.ComputeStats(pic.data(), 8, 8);
  t.ComputeStatsMasked(pic.data(), all.data(), 8, 8);
  for (int c = 0; c < 3; ++c) {
    EXPECT_DOUBLE_EQ(t.m_dMean[c], u.m_dMean[c]);
    EXPECT_DOUBLE_EQ(t.m_dDev[c], u.m_dDev[c]);
  }
  // An all-white picture's channel 0 never enters the tables: zeros, not NaN.
  auto white = Solid(4, 4, 255, 255, 255);
  t.ComputeHistograms(white.data(), 4, 4);
  EXPECT_EQ(t.m_bEnabled, 1);
  ASSERT_EQ(t.m_pfCum[0].size(), 2560u);
  for (float v : t.m_pfCum[0]) ASSERT_EQ(v, 0.0f);
  EXPECT_EQ(t.m_pfCum[1].back(), 1.0f);
}

TEST(ColorTransferRecords, SizesAndRoundTrips) {
  CColorTransfer a;
  auto pic = Picture(12, 9, 4);
  a.ComputeStats(pic.data(), 12, 9);
  a.ComputeHistograms(pic.data(), 12, 9);
  CColorTransfer lab;
  lab.ComputeStatsLab(pic.data(), 12, 9);

  Archive s = Archive::ForStoring();
  a.SerializeStats(s);
  EXPECT_EQ(s.GetLength(), 52u);
  a.Serialize(s);
  EXPECT_EQ(s.GetLength(), 52u + 4 + 4 + 4 + 2560 * 12 + 4);
  const uint64_t before = s.GetLength();
  lab.SerializeCovariance(s);
  EXPECT_EQ(s.GetLength() - before, 116u);

  Archive l = Archive::ForLoading(s.TakeBuffer());
  CColorTransfer b, c;
  b.SerializeStats(l);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(b.m_dMean[k], a.m_dMean[k]);
    EXPECT_EQ(b.m_dDev[k], a.m_dDev[k]);
  }
  b.Serialize(l);
  EXPECT_EQ(b.m_bEnabled, 1);
  EXPECT_EQ(b.m_nBinScale, 10);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(b.m_pfCum[k], a.m_pfCum[k]);
  c.SerializeCovariance(l);
  EXPECT_EQ(c.m_bEnabled, 1);
  EXPECT_EQ(c.m_nLabMode, 1);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(c.m_dLabMean[k], lab.m_dLabMean[k]);
  for (int k = 0; k < 9; ++k) EXPECT_EQ(c.m_dCov[k], lab.m_dCov[k]);
  EXPECT_EQ(l.GetRemaining(), 0u);

  // Storing with no tables writes 0 and 0 and clears the flag.
  CColorTransfer empty;
  empty.m_bEnabled = 1;
  Archive e = Archive::ForStoring();
  empty.Serialize(e);
  EXPECT_EQ(e.GetLength(), 8u);
  EXPECT_EQ(empty.m_bEnabled, 0);
}

TEST(ColorTransferRecords, CovarianceTagAndVersion) {
  // Another tag than 1: loaded with LabMode 0 (byte-scaled Lab), the record
  // ends after the tag.
  Archive s = Archive::ForStoring();
  s << int32_t(2) << int32_t(5);
  for (int i = 0; i < 12; ++i) s << double(i);
  s << int32_t(7) << int32_t(99);
  Archive l = Archive::ForLoading(s.TakeBuffer());
  CColorTransfer t;
  t.ReadCovariance(l);
  EXPECT_EQ(t.m_bEnabled, 1);
  EXPECT_EQ(t.m_nLabMode, 0);
  EXPECT_EQ(t.m_dCov[8], 11.0);
  EXPECT_EQ(l.GetRemaining(), 4u);
  // Version 0: nothing but the version is read.
  Archive s2 = Archive::ForStoring();
  s2 << int32_t(0) << int32_t(1);
  Archive l2 = Archive::ForLoading(s2.TakeBuffer());
  t.ReadCovariance(l2);
  EXPECT_EQ(t.m_bEnabled, 0);
  EXPECT_EQ(l2.GetRemaining(), 4u);
}

TEST(ColorTransferRecords, DamagedTableRecordsAreRefused) {
  struct Case {
    const char* what;
    int32_t n, scale;
    int32_t triples;  // triples actually present
  } cases[] = {
      {"length differs from the bin scale", 100, 10, 100},
      {"negative length", -2560, -10, 0},
      {"bin scale 0", 0, 0, 0},
      {"huge bin scale", 256 * 5000, 5000, 0},
      {"truncated tables", 2560, 10, 100},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Archive s = Archive::ForStoring();
    s << int32_t(1) << k.n << k.scale;
    for (int i = 0; i < k.triples * 3; ++i) s << 0.5f;
    s << int32_t(0);
    Archive l = Archive::ForLoading(s.TakeBuffer());
    CColorTransfer t;
    auto pic = Picture(6, 6, 5);
    t.ComputeHistograms(pic.data(), 6, 6);
    auto saved = t.m_pfCum[0];
    EXPECT_THROW(t.Serialize(l), ArchiveError);
    EXPECT_EQ(t.m_bEnabled, 1);
    EXPECT_EQ(t.m_pfCum[0], saved) << "nothing changed";
  }
  // A truncated statistics record changes nothing either.
  Archive s = Archive::ForStoring();
  s << 1.0 << 2.0;
  Archive l = Archive::ForLoading(s.TakeBuffer());
  CColorTransfer t;
  t.m_dMean[0] = 42;
  EXPECT_THROW(t.SerializeStats(l), ArchiveError);
  EXPECT_EQ(t.m_dMean[0], 42);
}

TEST(ColorTransferApply, StrengthAndPreconditions) {
  auto pic = Picture(20, 16, 6);
  auto ref = Picture(20, 16, 7);
  for (auto& v : ref) v = static_cast<uint8_t>(255 - v);
  CColorTransfer a, c, d;
  a.ComputeStats(ref.data(), 20, 16);
  c.ComputeHistograms(ref.data(), 20, 16);
  d.ComputeStatsLab(ref.data(), 20, 16);
  for (int keep : {0, 1}) {
    auto p0 = pic;
    a.ApplyStatsTransfer(p0.data(), 20, 16, 0.0, keep);
    c.ApplyHistogramTransfer(p0.data(), 20, 16, 0.0, keep);
    d.ApplyCovarianceTransfer(p0.data(), 20, 16, 0.0, keep);
    EXPECT_EQ(p0, pic) << "strength 0 gives back the input";
    auto p1 = pic;
    d.ApplyCovarianceTransfer(p1.data(), 20, 16, 1.0, keep);
    EXPECT_NE(p1, pic);
    // Half strength lies between the input and the full transfer.
    auto ph = pic;
    d.ApplyCovarianceTransfer(ph.data(), 20, 16, 0.5, keep);
    for (size_t i = 0; i < pic.size(); ++i)
      ASSERT_NEAR(ph[i], (pic[i] + p1[i]) / 2.0, 1.0);
  }
  CColorTransfer off;
  auto p2 = pic;
  off.ApplyHistogramTransfer(p2.data(), 20, 16, 1.0, 0);
  off.ApplyCovarianceTransfer(p2.data(), 20, 16, 1.0, 0);
  EXPECT_EQ(p2, pic) << "nothing when not enabled";
  auto strip = Picture(1, 16, 8);
  auto s0 = strip;
  d.ApplyCovarianceTransfer(strip.data(), 1, 16, 1.0, 0);
  EXPECT_EQ(strip, s0);
}

TEST(ColorTransferApply, DeviationRatioHasAFloorOfHalf) {
  auto pic = Picture(24, 24, 9);
  CColorTransfer self;
  self.ComputeStats(pic.data(), 24, 24);
  CColorTransfer half = self, quarter = self;
  for (int c = 0; c < 3; ++c) {
    half.m_dDev[c] = self.m_dDev[c] / 2;
    quarter.m_dDev[c] = self.m_dDev[c] / 4;
  }
  auto a = pic, b = pic, same = pic;
  half.ApplyStatsTransfer(a.data(), 24, 24, 1.0, 0);
  quarter.ApplyStatsTransfer(b.data(), 24, 24, 1.0, 0);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, pic);
  self.ApplyStatsTransfer(same.data(), 24, 24, 1.0, 0);
  EXPECT_LE(MaxDiff(same, pic), 4) << "its own statistics: close to the identity";
  // A flat channel (deviation 0) moves to the reference mean, defined.
  auto flat = Solid(10, 10, 100, 100, 100);
  half.ApplyStatsTransfer(flat.data(), 10, 10, 1.0, 0);
  for (size_t i = 3; i < flat.size(); ++i) ASSERT_EQ(flat[i], flat[i % 3]);
}

TEST(ColorTransferApply, OwnStatisticsGiveNearlyTheIdentity) {
  // Dense enough that every bin a pixel falls in has neighbours: pixels are
  // counted in rounded bins but mapped from truncated ones.
  const int w = 80, h = 60;
  auto pic = Picture(w, h, 10);
  CColorTransfer c, d;
  c.ComputeHistograms(pic.data(), w, h);
  d.ComputeStatsLab(pic.data(), w, h);
  auto a = pic, b = pic;
  c.ApplyHistogramTransfer(a.data(), w, h, 1.0, 0);
  d.ApplyCovarianceTransfer(b.data(), w, h, 1.0, 0);
  // Pixels are counted in rounded bins but mapped from truncated ones, so a
  // channel's lowest values can fall in the empty bin below the first count
  // and map to the bottom; every other sample stays within the round trip.
  int far = 0;
  for (size_t i = 0; i < pic.size(); ++i) far += std::abs(a[i] - pic[i]) > 4;
  EXPECT_LT(far, static_cast<int>(pic.size() / 500));
  EXPECT_LE(MaxDiff(b, pic), 2);
}

TEST(ColorTransferApply, EqualizePooled) {
  auto v = Solid(5, 5, 77, 77, 77);
  CColorTransfer::EqualizePooled(v.data(), 5, 5);
  for (uint8_t x : v) EXPECT_EQ(x, 255);
  // Two levels in equal shares: the lower maps to half way.
  std::vector<uint8_t> two = {10, 10, 10, 200, 200, 200};
  CColorTransfer::EqualizePooled(two.data(), 2, 1);
  EXPECT_EQ(two[0], 128);
  EXPECT_EQ(two[3], 255);
}

TEST(ColorTransferMatrices, JacobiDiagonalises) {
  double a[9] = {4, 1, 2, 1, 3, 0.5, 2, 0.5, 5};
  const double a0[9] = {4, 1, 2, 1, 3, 0.5, 2, 0.5, 5};
  double v[9], lam[3];
  CColorTransfer::JacobiEigen(a, 3, v, lam);
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < 3; ++i) {
      double av = 0;
      for (int j = 0; j < 3; ++j) av += a0[i * 3 + j] * v[j * 3 + k];
      EXPECT_NEAR(av, lam[k] * v[i * 3 + k], 1e-9);
    }
  // (A^1/2)^2 = A.
  double h[9], hh[9];
  CColorTransfer::MatPow3(v, lam, 3, 0.5, h);
  CColorTransfer::MatMul3(h, h, 3, hh);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(hh[i], a0[i], 1e-9);
}

}  // namespace
}  // namespace wyl
