// The thread class behind both builds of CThread: the program's
// (painting/thread.h: the painting worker, the image browser's loader) and the
// effect engine's (engine/core/graph_thread.h: the graph container's worker).
// The engine keeps its own copy of the class, as a library of its own must;
// both copies are compiled from this one source, and what the two builds do
// differently is an option of the instantiation (ThreadOptions), never a
// second implementation.
//
// One body at a time on a worker thread (platform/core/worker_thread.h). A
// stop request is a flag the body polls between its steps; the thread is
// never killed: Stop sets the flag and waits its grace period and, when the
// body has not ended by then, says so and leaves it to end at its next
// check. Every wait on the UI thread serves the UI's events meanwhile, so a
// body inside a synchronous report to a window is answered and reaches its
// check. Threads run at the process's priority: raising one above it needs a
// privilege a desktop program does not have.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "platform/core/worker_thread.h"

namespace wyl {

// What one build does differently. Each build passes its own constant set.
struct ThreadOptions {
  // An exception leaving the body ends the body at the thread's edge (the
  // engine's build); the program's bodies catch their own errors.
  bool catchExceptions;
  // The grace periods of Stop and StopQuick, in milliseconds.
  int stopGraceMs;
  int quickStopGraceMs;
};

template <const ThreadOptions& Options>
class BasicThread {
 public:
  BasicThread() : m_worker(MakeWorkerOptions()) {}
  // A derived destructor that owns what the body works on must stop the body
  // first; this is the last safety net, so that no thread outlives its object.
  virtual ~BasicThread() {
    RequestStop();
    Join();
  }
  BasicThread(const BasicThread&) = delete;
  BasicThread& operator=(const BasicThread&) = delete;

  // Starts ThreadBody with the stop request cleared. A body that still runs
  // is stopped first (Stop) and waited for; false when no thread could be
  // started or when asked from the body's own thread.
  virtual bool Start() {
    return StartBody([this] { ThreadBody(); });
  }
  // Starts the given body in place of ThreadBody, as Start does.
  bool Start(std::function<void()> body) { return StartBody(std::move(body)); }
  // Sets the stop request and waits the grace period; true when the body ended.
  virtual bool Stop() { return StopWithGrace(Options.stopGraceMs); }
  virtual bool StopQuick() { return StopWithGrace(Options.quickStopGraceMs); }
  bool StopWithGrace(int graceMs) { return m_worker.Stop(graceMs); }

  bool IsRunning() const { return m_worker.IsRunning(); }
  // Waits up to ms milliseconds (negative: no limit) for the body to end;
  // true when it ended (the thread is then joined).
  bool WaitForEnd(int ms) { return m_worker.WaitForEnd(ms); }
  // The same wait, answered the other way round: true on a time-out.
  bool WaitForThread(int ms) { return !m_worker.WaitForEnd(ms); }
  // Waits without limit for the body to end and joins it; does nothing on
  // the body's own thread.
  void Join() { m_worker.Join(); }

  bool IsStopRequested() const { return m_worker.IsStopRequested(); }
  void RequestStop() { m_worker.RequestStop(); }
  void ClearStop() { m_worker.ClearStop(); }
  // The stop flag itself, for callers that must set it without holding the
  // object (an abort during a synchronous run).
  std::shared_ptr<std::atomic<bool>> StopToken() const { return m_worker.StopToken(); }

 protected:
  // The body Start runs; it ends at its next check of the stop request.
  virtual void ThreadBody() {}

 private:
  static WorkerOptions MakeWorkerOptions() {
    WorkerOptions o;
    o.catch_exceptions = Options.catchExceptions;
    return o;
  }

  bool OnBodyThread() const {
    return IsRunning() && m_bodyThread.load(std::memory_order_acquire) == std::this_thread::get_id();
  }

  bool StartBody(std::function<void()> body) {
    // A body cannot wait for its own end.
    if (OnBodyThread()) return false;
    if (IsRunning()) Stop();
    Join();
    return m_worker.Start([this, b = std::move(body)] {
      m_bodyThread.store(std::this_thread::get_id(), std::memory_order_release);
      struct Forget {
        std::atomic<std::thread::id>& id;
        ~Forget() { id.store(std::thread::id(), std::memory_order_release); }
      } forget{m_bodyThread};
      b();
    });
  }

  WorkerThread m_worker;
  std::atomic<std::thread::id> m_bodyThread{};
};

}  // namespace wyl
