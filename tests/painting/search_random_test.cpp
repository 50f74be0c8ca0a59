// The searches' generator draws CRandMT's sequence for every seed, through
// the lazily made first block, the block boundaries and reseeding.
#include <gtest/gtest.h>

#include <vector>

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

// Generators seeded side by side draw each seed's own sequence, for every
// batch size (the groups of eight, four, two and one) and every number of
// words made at once, through the first block into the next.
TEST(SearchRandom, SeededSideBySideDrawTheSameSequences) {
  for (int count : {1, 2, 3, 7, 8, 9, 15, 21}) {
    for (int words : {1, 2, SearchRandom::kFirstDrawWords, 500, CRandMT::kN}) {
      SCOPED_TRACE(testing::Message() << count << " generators, " << words << " words");
      std::vector<uint32_t> seeds(static_cast<size_t>(count));
      for (int i = 0; i < count; ++i) seeds[static_cast<size_t>(i)] = static_cast<uint32_t>(i) * 7919u + 0x9E3779B9u;
      std::vector<SearchRandom> batch(static_cast<size_t>(count));
      SearchRandom::SeedEach(seeds.data(), count, batch.data(), words);
      for (int i = 0; i < count; ++i) {
        CRandMT reference;
        reference.InitGenRand(seeds[static_cast<size_t>(i)]);
        const int draws = i % 2 ? 7 : CRandMT::kN + 30;
        for (int k = 0; k < draws; ++k) ASSERT_EQ(batch[static_cast<size_t>(i)](), reference.RandInt32()) << i << " " << k;
      }
    }
  }
}

}  // namespace
}  // namespace wyl
