// The searches' generator draws CRandMT's sequence for every seed, through
// the lazily made first block, the block boundaries and reseeding.
#include <gtest/gtest.h>

#include "imaging/rand_mt.h"
#include "painting/stroke_search.h"

namespace wyl {
namespace {

TEST(SearchRandom, DrawsTheMersenneTwisterSequence) {
  for (uint32_t seed : {0u, 1u, 5489u, 7919u * 3u + 12345u + 7919u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(seed);
    CRandMT reference;
    reference.InitGenRand(seed);
    SearchRandom lazy(seed);
    for (int i = 0; i < 3 * CRandMT::kN + 5; ++i) ASSERT_EQ(lazy(), reference.RandInt32()) << i;
    // Reseeded part-way through a block, it starts the new sequence.
    for (int drawn : {0, 3, 230, 623}) {
      SearchRandom g(seed ^ 0x5555u);
      for (int k = 0; k < drawn; ++k) g();
      g.seed(seed);
      CRandMT again;
      again.InitGenRand(seed);
      for (int i = 0; i < CRandMT::kN + 40; ++i) ASSERT_EQ(g(), again.RandInt32()) << drawn << " " << i;
    }
  }
  CRandMT unseeded;
  SearchRandom fallback;
  for (int i = 0; i < 700; ++i) ASSERT_EQ(fallback(), unseeded.RandInt32()) << i;
}

}  // namespace
}  // namespace wyl
