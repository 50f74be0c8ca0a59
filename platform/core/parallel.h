// Parallel loops over index ranges on the oneTBB pool. Small ranges and a
// thread limit of 1 run serially on the calling thread, so results never
// depend on how work was split when the body writes disjoint rows.
#pragma once

#include <cstdint>
#include <functional>

namespace wyl {

// Calls body(i) for every i in [begin, end). Ranges of fewer than
// min_parallel items run on the calling thread.
void parallel_for(int64_t begin, int64_t end, const std::function<void(int64_t)>& body,
                  int64_t min_parallel = 2);

// Calls body(lo, hi) on disjoint chunks covering [begin, end).
void parallel_for_chunks(int64_t begin, int64_t end,
                         const std::function<void(int64_t, int64_t)>& body, int64_t grain = 1);

// Calls body(i) for every i in [0, count), the indices handed out one at a
// time, on a team of threads kept for the purpose (one fewer than the
// loops' thread count; the calling thread takes part). With `more` the
// caller runs another burst right after this one: the team then waits for it
// spinning for a short while before it sleeps, so that back-to-back short
// loops do not pay a wake-up each; without, it sleeps as soon as it is done.
// A call from inside a body, or while another thread's call runs, is an
// ordinary parallel_for.
void parallel_burst(int64_t count, const std::function<void(int64_t)>& body, bool more = false);

// While one lives on a thread, that thread's bursts all count as followed by
// another (whatever their `more`), and the team keeps waiting for the next
// one for up to `hold` before it sleeps: a loop that runs bursts with short
// serial steps between them (a painting lays a stroke between the searches)
// then pays no wake-up per step. Its end lets the team sleep at once.
// Sessions do not nest: an inner one leaves the outer one's hold in place.
class BurstSession {
 public:
  explicit BurstSession(int64_t holdMicroseconds);
  ~BurstSession();
  BurstSession(const BurstSession&) = delete;
  BurstSession& operator=(const BurstSession&) = delete;

 private:
  bool m_outermost;
};

// How many worker threads parallel loops may use (0 = all the machine has).
void SetParallelThreadLimit(int threads);
int GetParallelThreadLimit();
// Number of threads a parallel loop uses now.
int ParallelConcurrency();

}  // namespace wyl
