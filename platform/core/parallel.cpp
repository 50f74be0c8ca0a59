#include "platform/core/parallel.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include <tbb/blocked_range.h>
#include <tbb/global_control.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

namespace wyl {

namespace {
std::atomic<int> g_thread_limit{0};

int EffectiveThreads() {
  int limit = g_thread_limit.load();
  int hw = tbb::this_task_arena::max_concurrency();
  if (limit <= 0 || limit > hw) return hw;
  return limit;
}

template <class F>
void RunInArena(F&& f) {
  int n = EffectiveThreads();
  if (n == tbb::this_task_arena::max_concurrency()) {
    f();
  } else {
    tbb::task_arena arena(n);
    arena.execute(f);
  }
}
}  // namespace

void SetParallelThreadLimit(int threads) { g_thread_limit.store(threads < 0 ? 0 : threads); }
int GetParallelThreadLimit() { return g_thread_limit.load(); }
int ParallelConcurrency() { return EffectiveThreads(); }

void parallel_for(int64_t begin, int64_t end, const std::function<void(int64_t)>& body,
                  int64_t min_parallel) {
  if (end <= begin) return;
  if (end - begin < min_parallel || EffectiveThreads() <= 1) {
    for (int64_t i = begin; i < end; ++i) body(i);
    return;
  }
  RunInArena([&] {
    tbb::parallel_for(tbb::blocked_range<int64_t>(begin, end),
                      [&](const tbb::blocked_range<int64_t>& r) {
                        for (int64_t i = r.begin(); i < r.end(); ++i) body(i);
                      });
  });
}

void parallel_for_chunks(int64_t begin, int64_t end,
                         const std::function<void(int64_t, int64_t)>& body, int64_t grain) {
  if (end <= begin) return;
  if (grain < 1) grain = 1;
  if (end - begin <= grain || EffectiveThreads() <= 1) {
    body(begin, end);
    return;
  }
  RunInArena([&] {
    tbb::parallel_for(tbb::blocked_range<int64_t>(begin, end, static_cast<size_t>(grain)),
                      [&](const tbb::blocked_range<int64_t>& r) { body(r.begin(), r.end()); });
  });
}

}  // namespace wyl
