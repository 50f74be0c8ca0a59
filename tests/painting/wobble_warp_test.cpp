// The wobbly-edge warp: strength mapping, noise tables, plane smoothing,
// size limits, flat pictures, determinism and a real photograph.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "imaging/is_image_ex.h"
#include "painting/wobble_warp.h"
#include "tests/support/test_data.h"

namespace wyl {
namespace {

TEST(WobbleWarp, StrengthMapping) {
  WobbleWarpParams p;
  struct Case { int knob, strength; } cases[] = {{1, 3}, {255, 400}, {0, 2}, {300, 400}, {128, 201}};
  for (const Case& c : cases) {
    SetWobbleStrength(c.knob, p);
    EXPECT_EQ(p.strength, c.strength) << c.knob;
  }
}

TEST(WobbleWarp, NoiseTables) {
  GradientNoiseTable a, b, z;
  BuildGradientNoiseTable(a, 1290517);
  BuildGradientNoiseTable(b, 1290517);
  EXPECT_EQ(0, memcmp(&a, &b, sizeof a));
  BuildGradientNoiseTable(z, 0);
  BuildGradientNoiseTable(b, 0x92D68CA2u);
  EXPECT_EQ(0, memcmp(&z, &b, sizeof z));  // seed 0 uses the fixed state
  std::vector<int> seen(256, 0);
  for (int i = 0; i < 256; ++i) {
    ++seen[a.perm[i]];
    EXPECT_EQ(a.perm[i], a.perm[256 + i]);
    EXPECT_NEAR(a.gx[i] * a.gx[i] + a.gy[i] * a.gy[i], 1.0f, 1e-5);
  }
  for (int v : seen) EXPECT_EQ(v, 1);
  // Noise is 0 at lattice points and continuous.
  EXPECT_EQ(GradientNoise(a, 3.0f, 7.0f), 0.0f);
  EXPECT_NEAR(GradientNoise(a, 3.5f, 7.5f), GradientNoise(a, 3.5001f, 7.5f), 1e-3);
  EXPECT_LE(std::fabs(FractalNoise(a, 1.3f, 2.7f, 3)), 1.0f);
}

TEST(WobbleWarp, SmoothPlane) {
  std::vector<float> p(5 * 5, 0.0f);
  p[12] = 25.0f;
  SmoothFloatPlane(p.data(), 5, 5, 0);
  EXPECT_EQ(p[12], 25.0f);
  SmoothFloatPlane(p.data(), 5, 5, 1);
  EXPECT_LT(p[12], 25.0f);
  EXPECT_GT(p[0], 0.0f);
  std::vector<float> q = {1, 2, 3, 4, 5, 6};
  SmoothFloatPlane(q.data(), 3, 2, 1);  // a side of 2: nothing
  EXPECT_EQ(q[0], 1.0f);
}

std::vector<uint8_t> Stripes(int w, int h) {
  std::vector<uint8_t> p(size_t(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t v = ((x / 6) & 1) ? 230 : 20;
      uint8_t* q = &p[(size_t(y) * w + x) * 3];
      q[0] = v; q[1] = uint8_t(v / 2); q[2] = uint8_t(255 - v);
    }
  return p;
}

TEST(WobbleWarp, LimitsAndFlatPictures) {
  WobbleWarpParams p;
  SetWobbleStrength(255, p);
  auto small = Stripes(15, 16);
  auto before = small;
  ApplyWobbleWarp(small.data(), 15, 16, 3, 0, p);
  EXPECT_EQ(small, before);
  auto ok = Stripes(16, 16);
  before = ok;
  ApplyWobbleWarp(ok.data(), 16, 16, 3, 0, p);
  EXPECT_NE(ok, before);
  // Strength 2 on a longer side of 100: A = 0.2, nothing moves.
  auto tiny = Stripes(100, 60);
  before = tiny;
  p.strength = 2;
  ApplyWobbleWarp(tiny.data(), 100, 60, 3, 0, p);
  EXPECT_EQ(tiny, before);
  // A flat picture stays flat however it moves; a fourth byte is untouched.
  std::vector<uint8_t> flat(64 * 48 * 4, 77);
  for (size_t i = 3; i < flat.size(); i += 4) flat[i] = uint8_t(i);
  const auto flat0 = flat;
  SetWobbleStrength(200, p);
  ApplyWobbleWarp(flat.data(), 64, 48, 4, 0, p);
  EXPECT_EQ(flat, flat0);
}

TEST(WobbleWarp, SameSeedSameResultOnAPhoto) {
  CISImageEx img;
  ASSERT_EQ(img.LoadFile(test::TestDataFile("photos/astronaut.png")), 0u);
  ASSERT_EQ(img.m_nBits, 24u);
  const int w = int(img.m_nWidth), h = int(img.m_nHeight);
  std::vector<uint8_t> a(img.GetPixels(), img.GetPixels() + size_t(w) * h * 3), b = a;
  const auto orig = a;
  WobbleWarpParams p;
  SetWobbleStrength(60, p);
  ApplyWobbleWarp(a.data(), w, h, 3, 0, p);
  ApplyWobbleWarp(b.data(), w, h, 3, 0, p);
  EXPECT_EQ(a, b);
  size_t changed = 0;
  for (size_t i = 0; i < a.size(); ++i) changed += a[i] != orig[i];
  EXPECT_GT(changed, a.size() / 4);
  p.seed = 7;
  auto c = orig;
  ApplyWobbleWarp(c.data(), w, h, 3, 0, p);
  EXPECT_NE(c, a);
}

}  // namespace
}  // namespace wyl
