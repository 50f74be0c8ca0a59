#include "platform/core/parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <vector>
#include <mutex>
#include <thread>

#include <tbb/blocked_range.h>
#include <tbb/global_control.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#if defined(__SANITIZE_THREAD__)
#define WYL_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define WYL_THREAD_SANITIZER 1
#endif
#endif

namespace wyl {

namespace {
std::atomic<int> g_thread_limit{0};

#if defined(WYL_THREAD_SANITIZER)
// ThreadSanitizer cannot see the synchronisation inside the (uninstrumented)
// TBB library and reports every parallel loop as a race, which would hide the
// real races in loop bodies it is run to find. Its builds therefore split the
// range over plain threads: the same disjoint pieces, synchronised by join.
void RunOnThreads(int64_t begin, int64_t end, int64_t grain, int threads,
                  const std::function<void(int64_t, int64_t)>& body) {
  const int64_t n = end - begin;
  int64_t pieces = std::min<int64_t>(threads, (n + grain - 1) / grain);
  if (pieces < 1) pieces = 1;
  std::vector<std::thread> pool;
  std::vector<std::exception_ptr> errors(static_cast<size_t>(pieces));
  auto run = [&](int64_t k) {
    try {
      body(begin + n * k / pieces, begin + n * (k + 1) / pieces);
    } catch (...) {
      errors[static_cast<size_t>(k)] = std::current_exception();
    }
  };
  for (int64_t k = 1; k < pieces; ++k) pool.emplace_back(run, k);
  run(0);
  for (auto& t : pool) t.join();
  for (auto& e : errors) {
    if (e) std::rethrow_exception(e);
  }
}
#endif

int EffectiveThreads() {
  int limit = g_thread_limit.load();
  int hw = tbb::this_task_arena::max_concurrency();
  if (limit <= 0 || limit > hw) return hw;
  return limit;
}

// One arena per thread count, made on first use and kept for the life of the
// process: building an arena (and waking its workers) costs far more than a
// short loop. Arenas are never removed, so a pointer handed out stays valid.
tbb::task_arena& ArenaFor(int threads) {
  static std::mutex lock;
  // Left alive at exit: a loop still running on another thread keeps its arena.
  static auto& arenas = *new std::vector<std::unique_ptr<tbb::task_arena>>;  // index: thread count
  std::lock_guard<std::mutex> hold(lock);
  if (arenas.size() <= static_cast<size_t>(threads)) arenas.resize(static_cast<size_t>(threads) + 1);
  auto& slot = arenas[static_cast<size_t>(threads)];
  if (!slot) slot = std::make_unique<tbb::task_arena>(threads);
  return *slot;
}

template <class F>
void RunInArena(F&& f) {
  int n = EffectiveThreads();
  if (n == tbb::this_task_arena::max_concurrency()) {
    f();
  } else {
    // Several callers may share the arena: each waits only for its own loop,
    // never running work of another caller's loop meanwhile.
    ArenaFor(n).execute([&] { tbb::this_task_arena::isolate(f); });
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
#if defined(WYL_THREAD_SANITIZER)
  RunOnThreads(begin, end, 1, EffectiveThreads(), [&](int64_t lo, int64_t hi) {
    for (int64_t i = lo; i < hi; ++i) body(i);
  });
  return;
#endif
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
#if defined(WYL_THREAD_SANITIZER)
  RunOnThreads(begin, end, grain, EffectiveThreads(), body);
  return;
#endif
  RunInArena([&] {
    tbb::parallel_for(tbb::blocked_range<int64_t>(begin, end, static_cast<size_t>(grain)),
                      [&](const tbb::blocked_range<int64_t>& r) { body(r.begin(), r.end()); });
  });
}

}  // namespace wyl
