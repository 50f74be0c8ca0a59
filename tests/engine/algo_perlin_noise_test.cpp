// The coherent-noise tables: drawn from the thread's runtime generator, zero
// on the lattice, smooth and bounded between, the same for the same seed.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/algo/perlin_noise.h"
#include "platform/core/crt_rand.h"

namespace wyl::engine {
namespace {

TEST(PerlinNoise, ZeroOnTheLatticeBoundedAndSmoothBetween) {
  crt_srand(7);
  const CPerlinNoise n;
  double largest = 0, biggest_step = 0;
  for (int i = -20; i <= 20; ++i) {
    EXPECT_EQ(n.Noise2(i, 3 * i), 0.0);
    EXPECT_EQ(n.Noise3(i, 2, -i), 0.0);
  }
  for (double x = 0.05; x < 12; x += 0.1)
    for (double y = 0.05; y < 12; y += 0.1) {
      const double v = n.Noise2(x, y);
      largest = std::max(largest, std::fabs(v));
      biggest_step = std::max(biggest_step, std::fabs(n.Noise2(x + 0.01, y) - v));
      ASSERT_LT(std::fabs(n.Noise3(x, y, 0.5)), 1.5 * std::sqrt(3.0));
    }
  EXPECT_GT(largest, 0.3);
  EXPECT_LT(largest, 1.5 * std::sqrt(2.0));
  EXPECT_LT(biggest_step, 0.1);
}

TEST(PerlinNoise, TablesFollowTheThreadsGenerator) {
  crt_srand(42);
  const CPerlinNoise a;
  const CPerlinNoise b;  // drawn after a: other tables
  crt_srand(42);
  const CPerlinNoise c;
  EXPECT_EQ(a.Noise2(3.3, 4.7), c.Noise2(3.3, 4.7));
  EXPECT_EQ(a.Noise3(1.2, 0.4, 2.5), c.Noise3(1.2, 0.4, 2.5));
  EXPECT_NE(a.Noise2(3.3, 4.7), b.Noise2(3.3, 4.7));
}

}  // namespace
}  // namespace wyl::engine
