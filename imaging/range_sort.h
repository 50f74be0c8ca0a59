// Runs a divide-and-conquer sort (a quicksort) on the layer's parallel loop
// without changing the order it leaves. One partition step of a range only
// moves elements inside that range and splits it into two disjoint ranges,
// so the final order depends only on the steps themselves, never on which
// range is taken first. The large ranges are partitioned level by level
// (the ranges of one level side by side), and once every range is small the
// ranges are finished side by side by the serial sort.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/parallel.h"

namespace wyl {

struct SortRange {
  int64_t lo, hi;  // inclusive; a range of fewer than two elements needs no work
};

// split(lo, hi, i, j): one partition step of [lo, hi] leaving [lo, j] and
// [i, hi] to sort. finish(lo, hi): the serial sort of [lo, hi].
template <typename Split, typename Finish>
void SortInParallel(int64_t lo, int64_t hi, Split&& split, Finish&& finish) {
  if (hi <= lo) return;
  const int64_t count = hi - lo + 1;
  // Ranges below the grain are left whole: enough of them to keep every
  // thread busy, few enough that their partition levels stay cheap.
  const int64_t grain = std::max<int64_t>(int64_t(1) << 15, count / (64 * std::max(1, ParallelConcurrency())));
  std::vector<SortRange> small, big{{lo, hi}};
  if (ParallelConcurrency() <= 1 || count <= grain) big.clear(), small.push_back({lo, hi});
  while (!big.empty()) {
    std::vector<SortRange> parts(big.size() * 2);
    parallel_for(0, int64_t(big.size()), [&](int64_t k) {
      int64_t i = 0, j = 0;
      split(big[size_t(k)].lo, big[size_t(k)].hi, i, j);
      parts[size_t(k) * 2] = {big[size_t(k)].lo, j};
      parts[size_t(k) * 2 + 1] = {i, big[size_t(k)].hi};
    }, 1);
    big.clear();
    for (const SortRange& r : parts) {
      if (r.hi <= r.lo) continue;
      (r.hi - r.lo + 1 > grain ? big : small).push_back(r);
    }
  }
  // The largest ranges first, so that no thread is left with a big one last.
  std::sort(small.begin(), small.end(),
            [](const SortRange& a, const SortRange& b) { return a.hi - a.lo > b.hi - b.lo; });
  parallel_for(0, int64_t(small.size()), [&](int64_t k) { finish(small[size_t(k)].lo, small[size_t(k)].hi); }, 1);
}

}  // namespace wyl
