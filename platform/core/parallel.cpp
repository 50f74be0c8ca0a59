#include "platform/core/parallel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <exception>
#include <memory>
#include <vector>
#include <mutex>
#include <thread>

#include <tbb/blocked_range.h>
#include <tbb/global_control.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#if defined(__linux__)
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define WYL_CPU_RELAX() _mm_pause()
#else
#define WYL_CPU_RELAX() std::this_thread::yield()
#endif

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
// The hold of the calling thread's burst session (0: none).
thread_local int64_t t_sessionHold = 0;

#if defined(WYL_THREAD_SANITIZER)
// ThreadSanitizer cannot see the synchronisation inside the (uninstrumented)
// TBB library and reports every parallel loop as a race, which would hide the
// real races in loop bodies it is run to find. Its builds therefore split the
// range over plain threads: the same disjoint chunks, synchronised by a mutex.
// A thread is dear under the sanitizer (its start, and the history kept for
// every thread alive), so the chunks go to a small pool of threads kept for
// the life of the process rather than to threads of each loop's own. The
// calling thread takes chunks too, so a loop started inside a loop's body
// never waits for a pool thread to come free. WYL_TSAN_THREADS sets how many
// pool threads there are (default 3: four threads with the caller).

// One loop's chunks, taken by number by whichever thread comes first.
struct PooledLoop {
  const std::function<void(int64_t, int64_t)>* body = nullptr;
  int64_t begin = 0, n = 0, chunks = 0;
  std::atomic<int64_t> next{0};
  std::mutex lock;
  std::condition_variable finished;
  int64_t done = 0;  // under lock
  std::vector<std::exception_ptr> errors;

  bool Exhausted() const { return next.load() >= chunks; }
  void Work() {
    for (int64_t k = next.fetch_add(1); k < chunks; k = next.fetch_add(1)) {
      try {
        (*body)(begin + n * k / chunks, begin + n * (k + 1) / chunks);
      } catch (...) {
        errors[static_cast<size_t>(k)] = std::current_exception();
      }
      std::lock_guard<std::mutex> hold(lock);
      if (++done == chunks) finished.notify_all();
    }
  }
};

class LoopPool {
 public:
  static LoopPool& Get() {
    // Left alive at exit with its threads waiting: a loop may still run then.
    static LoopPool& pool = *new LoopPool;
    return pool;
  }

  void Run(int64_t begin, int64_t end, int64_t chunks, const std::function<void(int64_t, int64_t)>& body) {
    auto loop = std::make_shared<PooledLoop>();
    loop->body = &body;
    loop->begin = begin;
    loop->n = end - begin;
    loop->chunks = chunks;
    loop->errors.resize(static_cast<size_t>(chunks));
    {
      std::lock_guard<std::mutex> hold(m_lock);
      m_queue.push_back(loop);
    }
    m_wake.notify_all();
    loop->Work();
    {
      std::lock_guard<std::mutex> hold(m_lock);
      m_queue.erase(std::remove(m_queue.begin(), m_queue.end(), loop), m_queue.end());
    }
    {
      std::unique_lock<std::mutex> hold(loop->lock);
      loop->finished.wait(hold, [&] { return loop->done == loop->chunks; });
    }
    for (auto& e : loop->errors) {
      if (e) std::rethrow_exception(e);
    }
  }

 private:
  LoopPool() {
    int threads = 3;
    if (const char* env = std::getenv("WYL_TSAN_THREADS")) threads = std::clamp(std::atoi(env), 1, 64);
    for (int i = 0; i < threads; ++i) std::thread([this] { Serve(); }).detach();
  }

  void Serve() {
    std::unique_lock<std::mutex> hold(m_lock);
    while (true) {
      m_wake.wait(hold, [&] { return !m_queue.empty(); });
      std::shared_ptr<PooledLoop> loop = m_queue.front();
      if (loop->Exhausted()) {
        m_queue.pop_front();
        continue;
      }
      hold.unlock();
      loop->Work();
      loop.reset();
      hold.lock();
    }
  }

  std::mutex m_lock;
  std::condition_variable m_wake;
  std::deque<std::shared_ptr<PooledLoop>> m_queue;
};

void RunOnThreads(int64_t begin, int64_t end, int64_t grain, int threads,
                  const std::function<void(int64_t, int64_t)>& body) {
  const int64_t n = end - begin;
  int64_t chunks = std::min<int64_t>(threads, (n + grain - 1) / grain);
  if (chunks <= 1) {
    body(begin, end);
    return;
  }
  LoopPool::Get().Run(begin, end, chunks, body);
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

#if !defined(WYL_THREAD_SANITIZER)
// The team behind parallel_burst. Its threads are made as they are first
// needed and kept for the life of the process. A burst is published as an
// odd state word (its number times two plus one) and closed by the even word
// after it; a thread takes part only while it holds m_busy and the state is
// still the one it saw, so a late thread never reaches a burst that ended.
class BurstTeam {
 public:
  static BurstTeam& Get() {
    // Left alive at exit: its threads sleep until the process ends.
    static BurstTeam& team = *new BurstTeam;
    return team;
  }

  // False when the team is taken (by another thread's burst, or by the
  // burst this thread runs a body of).
  bool TryRun(int threads, int64_t count, const std::function<void(int64_t)>& body, bool more) {
    if (t_inBurst) return false;
    std::unique_lock<std::mutex> hold(m_run, std::try_to_lock);
    if (!hold.owns_lock()) return false;
    const int helpers = threads - 1;
    while (static_cast<int>(m_threads.size()) < helpers) {
      const int index = static_cast<int>(m_threads.size());
      m_threads.emplace_back([this, index] { Serve(index); });
    }
    m_body = &body;
    m_count = count;
    m_helpers.store(helpers, std::memory_order_relaxed);
    m_spinFor.store(std::max<int64_t>(kSpinFor.count(), t_sessionHold), std::memory_order_relaxed);
    m_more.store(more || t_sessionHold > 0, std::memory_order_relaxed);
    m_error = nullptr;
    m_next.store(0, std::memory_order_relaxed);
    const uint32_t open = (++m_epoch << 1) | 1;
    m_state.store(open);
    if (m_sleepers.load() > 0) Wake(kWakeFanOut);
    t_inBurst = true;
    Work();
    t_inBurst = false;
    m_state.store(open - 1);
    // Threads still in an index hold m_busy; they are on a core or about
    // to be, so the wait is short.
    for (int spins = 0; m_busy.load(std::memory_order_acquire) != 0; ++spins) {
      if (spins < 4096) WYL_CPU_RELAX();
      else std::this_thread::yield();
    }
    m_body = nullptr;
    if (m_error) std::rethrow_exception(m_error);
    return true;
  }

  // The end of a session: threads waiting for another burst sleep now, unless
  // a burst already opened.
  void EndSession() { m_more.store(false, std::memory_order_relaxed); }

 private:
  BurstTeam() = default;

  // How long an idle thread keeps looking for the next burst when the caller
  // said one follows soon (longer in a burst session); otherwise it sleeps at
  // once.
  static constexpr std::chrono::microseconds kSpinFor{100};
  // How many sleeping threads a thread wakes when a burst opens.
  static constexpr int kWakeFanOut = 2;

  void Work() {
    for (int64_t i = m_next.fetch_add(1, std::memory_order_relaxed); i < m_count;
         i = m_next.fetch_add(1, std::memory_order_relaxed)) {
      try {
        (*m_body)(i);
      } catch (...) {
        std::lock_guard<std::mutex> g(m_errorLock);
        if (!m_error) m_error = std::current_exception();
        m_next.store(m_count, std::memory_order_relaxed);
      }
    }
  }

  void Serve(int index) {
    // A body's own loops run as ordinary parallel loops.
    t_inBurst = true;
    uint32_t last = 0;
    while (true) {
      const uint32_t s = WaitForBurst(last, index);
      m_busy.fetch_add(1);
      if (m_state.load() == s) {
        last = s;
        if (index < m_helpers.load(std::memory_order_relaxed)) Work();
      }
      m_busy.fetch_sub(1, std::memory_order_release);
    }
  }

  // The state word of a burst this thread has not taken part in yet.
  uint32_t WaitForBurst(uint32_t last, int index) {
    auto fresh = [last](uint32_t s) { return (s & 1) != 0 && s != last; };
    auto start = std::chrono::steady_clock::now();
    for (int spins = 0;; ++spins) {
      const uint32_t s = m_state.load(std::memory_order_acquire);
      if (fresh(s)) return s;
      // Threads the current loops do not use sleep at once, and all do
      // after the last of a caller's bursts.
      const bool spin = index < m_helpers.load(std::memory_order_relaxed) && m_more.load(std::memory_order_relaxed) &&
                        ((spins & 7) != 7 || std::chrono::steady_clock::now() - start <
                                              std::chrono::microseconds(m_spinFor.load(std::memory_order_relaxed)));
      if (spin) {
        // Yielding, so that on a busy machine the core goes to whatever
        // else is ready to run (this burst's own late threads among them).
        std::this_thread::yield();
        continue;
      }
      m_sleepers.fetch_add(1);
      const uint32_t now = m_state.load();
      if (!fresh(now)) Sleep(now);
      m_sleepers.fetch_sub(1);
      // A woken thread wakes the next few: the cost of waking the team is
      // shared out instead of falling on the thread that opened the burst.
      if (fresh(m_state.load(std::memory_order_acquire)) && m_sleepers.load() > 0) Wake(kWakeFanOut);
      start = std::chrono::steady_clock::now();
      spins = 0;
    }
  }

  // Sleeps while the state word is `now` (or until a spurious wake).
  void Sleep(uint32_t now) {
#if defined(__linux__)
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&m_state), FUTEX_WAIT_PRIVATE, now, nullptr, nullptr, 0);
#else
    m_state.wait(now);
#endif
  }
  void Wake(int threads) {
#if defined(__linux__)
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&m_state), FUTEX_WAKE_PRIVATE, threads, nullptr, nullptr, 0);
#else
    (void)threads;
    m_state.notify_all();
#endif
  }

  static thread_local bool t_inBurst;
  std::mutex m_run;  // held by the thread whose burst runs
  std::vector<std::thread> m_threads;
  uint32_t m_epoch = 0;
  std::atomic<uint32_t> m_state{0};
  static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t), "the state word is slept on as a futex");
  std::atomic<int> m_busy{0}, m_sleepers{0};
  std::atomic<int64_t> m_next{0};
  // Set before a burst opens, read by its threads.
  const std::function<void(int64_t)>* m_body = nullptr;
  int64_t m_count = 0;
  std::atomic<int> m_helpers{0};
  std::atomic<bool> m_more{false};
  std::atomic<int64_t> m_spinFor{kSpinFor.count()};  // microseconds
  std::mutex m_errorLock;
  std::exception_ptr m_error;
};

thread_local bool BurstTeam::t_inBurst = false;
#endif

// Inside a burst session the painting thread's own loops run on the waiting
// burst team instead of the pool (whose threads would first have to wake):
// [begin, end) cut into a few chunks a thread, at least `grain` items each.
// False when the loop is not the session thread's, or the team is taken.
bool RunOnSessionTeam(int64_t begin, int64_t end, int64_t grain, int threads,
                      const std::function<void(int64_t, int64_t)>& body) {
#if defined(WYL_THREAD_SANITIZER)
  (void)begin, (void)end, (void)grain, (void)threads, (void)body;
  return false;
#else
  if (t_sessionHold <= 0) return false;
  const int64_t n = end - begin;
  const int64_t chunks = std::clamp<int64_t>(n / std::max<int64_t>(1, grain), 1, 4 * static_cast<int64_t>(threads));
  if (chunks < 2) return false;
  return BurstTeam::Get().TryRun(
      threads, chunks, [&](int64_t k) { body(begin + n * k / chunks, begin + n * (k + 1) / chunks); }, true);
#endif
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
  if (RunOnSessionTeam(begin, end, 1, EffectiveThreads(), [&](int64_t lo, int64_t hi) {
        for (int64_t i = lo; i < hi; ++i) body(i);
      }))
    return;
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
  if (RunOnSessionTeam(begin, end, grain, EffectiveThreads(), body)) return;
  RunInArena([&] {
    tbb::parallel_for(tbb::blocked_range<int64_t>(begin, end, static_cast<size_t>(grain)),
                      [&](const tbb::blocked_range<int64_t>& r) { body(r.begin(), r.end()); });
  });
}

BurstSession::BurstSession(int64_t holdMicroseconds) : m_outermost(t_sessionHold == 0) {
  if (m_outermost) t_sessionHold = std::max<int64_t>(1, holdMicroseconds);
}

BurstSession::~BurstSession() {
  if (!m_outermost) return;
  t_sessionHold = 0;
#if !defined(WYL_THREAD_SANITIZER)
  BurstTeam::Get().EndSession();
#endif
}

void parallel_burst(int64_t count, const std::function<void(int64_t)>& body, bool more) {
  if (count <= 0) return;
  const int threads = EffectiveThreads();
  if (count < 2 || threads <= 1) {
    for (int64_t i = 0; i < count; ++i) body(i);
    return;
  }
#if !defined(WYL_THREAD_SANITIZER)
  if (BurstTeam::Get().TryRun(threads, count, body, more)) return;
#endif
  parallel_for(0, count, body);
}

}  // namespace wyl
