// CTurbulenceRGB: reproducible tables, the zero-amplitude copy and the edge
// modes.

#include "imaging/turbulence_rgb.h"
#include "platform/core/parallel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace wyl {
namespace {

std::vector<uint8_t> Pattern(int w, int h, int bpp) {
  std::vector<uint8_t> v(static_cast<size_t>(w) * h * bpp);
  for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<uint8_t>((i * 29 + i / 7) % 256);
  return v;
}

TEST(TurbulenceRGB, DefaultSeedIsReproducible) {
  CTurbulenceRGB a, b, c;
  c.SetSeed(0);
  EXPECT_EQ(0, std::memcmp(a.Permutation(), b.Permutation(), 514 * sizeof(int)));
  EXPECT_EQ(0, std::memcmp(a.Permutation(), c.Permutation(), 514 * sizeof(int)));
  EXPECT_EQ(c.GetSeed(), CTurbulenceRGB::kDefaultSeed);
  const auto src = Pattern(40, 30, 3);
  std::vector<uint8_t> da(src.size()), db(src.size());
  a.WarpRGB(src.data(), da.data(), 40, 30);
  b.WarpRGB(src.data(), db.data(), 40, 30);
  EXPECT_EQ(da, db);
  EXPECT_NE(da, src);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(a.Permutation()[256 + (i % 258)], a.Permutation()[i % 258]);
}

TEST(TurbulenceRGB, ZeroAmplitudeCopiesExactly) {
  CTurbulenceRGB t;
  t.m_fAmplitude = 0;
  const auto g = Pattern(33, 21, 1);
  std::vector<uint8_t> out(g.size());
  t.WarpGray(g.data(), out.data(), 33, 21);
  EXPECT_EQ(out, g);
  const auto rgb = Pattern(33, 21, 3);
  std::vector<uint8_t> out3(rgb.size());
  t.WarpRGB(rgb.data(), out3.data(), 33, 21);
  EXPECT_EQ(out3, rgb);
}

TEST(TurbulenceRGB, EdgeModesAndNoiseRange) {
  CTurbulenceRGB t;
  std::vector<uint8_t> g = {10, 20, 30, 40};  // 2 x 2
  EXPECT_EQ(t.SampleGray(g.data(), 5, -3, 2, 2), 20);  // clamped to (1, 0)
  t.m_nEdgeMode = 2;
  EXPECT_EQ(t.SampleGray(g.data(), 2, 3, 2, 2), 30);  // wrapped to (0, 1)
  t.m_nEdgeMode = 0;
  EXPECT_EQ(t.SampleGray(g.data(), -1, 0, 2, 2), 0);
  EXPECT_EQ(t.SampleRGB(nullptr, -1, 0, 2, 2), 0);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 50; ++x) {
      const int k = t.AngleIndex(x * 3, y * 5);
      EXPECT_GE(k, 0);
      EXPECT_LE(k, 255);
    }
  EXPECT_FLOAT_EQ(t.Noise2(3.0f, 7.0f), 0.0f);  // lattice points have noise 0
  // A constant picture stays constant in the clamping mode.
  CTurbulenceRGB c;
  std::vector<uint8_t> k(20 * 20, 99), out(20 * 20);
  c.WarpGray(k.data(), out.data(), 20, 20);
  for (uint8_t v : out) EXPECT_EQ(v, 99);
  c.m_nEdgeMode = 0;
  c.m_fAmplitude = 6;
  c.WarpGray(k.data(), out.data(), 20, 20);
  int darker = 0;
  for (uint8_t v : out) darker += v < 99;
  EXPECT_GT(darker, 0);
}

TEST(TurbulenceRGB, GreyWarpOnAllThreadsIsTheSerialWarp) {
  const auto src = Pattern(300, 220, 1);
  std::vector<uint8_t> serial(src.size()), parallel(src.size());
  CTurbulenceRGB t;
  t.m_fScale = 40;
  t.m_fAmplitude = 9;
  SetParallelThreadLimit(1);
  t.WarpGray(src.data(), serial.data(), 300, 220);
  SetParallelThreadLimit(0);
  t.WarpGray(src.data(), parallel.data(), 300, 220);
  EXPECT_EQ(serial, parallel);
  EXPECT_NE(serial, src);
}

}  // namespace
}  // namespace wyl
