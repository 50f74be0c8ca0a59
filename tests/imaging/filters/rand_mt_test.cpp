// CRandMT against the reference implementation's published outputs and the
// standard library's MT19937.

#include "imaging/rand_mt.h"

#include <gtest/gtest.h>

#include <random>

namespace wyl {
namespace {

TEST(RandMT, ReferenceOutputsForTheExampleKey) {
  CRandMT mt;
  const uint32_t key[4] = {0x123, 0x234, 0x345, 0x456};
  mt.InitByArray(key, 4);
  const uint32_t first[5] = {1067595299u, 955945823u, 477289528u, 4107218783u, 4228976476u};
  for (uint32_t v : first) EXPECT_EQ(mt.RandInt32(), v);
  for (int i = 5; i < 1000; ++i) mt.RandInt32();
  const double reals[5] = {0.76275443, 0.99000644, 0.98670464, 0.10143112, 0.27933125};
  for (double v : reals) EXPECT_NEAR(mt.RandReal2(), v, 5e-9);
}

TEST(RandMT, UnseededEqualsSeed5489AndTheStandardEngine) {
  CRandMT a, b;
  b.InitGenRand(5489);
  std::mt19937 ref;  // default seed 5489
  for (int i = 0; i < 2000; ++i) {
    const uint32_t v = a.RandInt32();
    EXPECT_EQ(v, b.RandInt32());
    ASSERT_EQ(v, ref()) << i;
  }
  CRandMT c;
  c.InitGenRand(42);
  std::mt19937 r42(42);
  for (int i = 0; i < 700; ++i) ASSERT_EQ(c.RandInt32(), r42());
}

TEST(RandMT, DerivedOutputs) {
  CRandMT a, b;
  a.InitGenRand(7);
  b.InitGenRand(7);
  const uint32_t x = b.RandInt32(), y = b.RandInt32();
  const double r = a.RandRes53();  // consumes two outputs
  EXPECT_DOUBLE_EQ(r, ((x >> 5) * 67108864.0 + (y >> 6)) / 9007199254740992.0);
  EXPECT_EQ(a.RandInt32(), b.RandInt32());
  CRandMT c, d;
  c.InitGenRand(9);
  d.InitGenRand(9);
  EXPECT_EQ(c.RandInt31(), static_cast<int32_t>(d.RandInt32() >> 1));
  const double r3 = c.RandReal3();
  EXPECT_GT(r3, 0.0);
  EXPECT_LT(r3, 1.0);
  EXPECT_LE(c.RandReal1(), 1.0);
}

}  // namespace
}  // namespace wyl
