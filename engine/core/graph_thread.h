// CThread, the engine's build of the shared worker thread: a virtual body,
// errors caught at the thread's edge, Stop with a 3000 ms grace period and
// StopQuick with 1000 ms. A stop request is a flag the body polls between
// steps; the thread is never killed: Stop waits its grace period and, when
// the body has not ended by then, reports so and leaves it to end at its next
// check. Waits on the UI thread serve its events through the pumping-wait
// seam, which the engine's copy of the window layer fills in.
#pragma once

#include <atomic>
#include <memory>

#include "platform/core/worker_thread.h"

namespace wyl::engine {

class CThread {
 public:
  CThread();
  virtual ~CThread();
  CThread(const CThread&) = delete;
  CThread& operator=(const CThread&) = delete;

  virtual bool Start();
  // Sets the stop request and waits up to 3000 ms (StopQuick: 1000 ms);
  // true when the body ended.
  virtual bool Stop();
  virtual bool StopQuick();
  // The body; the stop request ends it at its next check.
  virtual void Run() = 0;

  bool IsRunning() const { return m_worker.IsRunning(); }
  // Waits up to ms milliseconds for the body to end, pumping; true on time-out.
  bool WaitForThread(int ms) { return !m_worker.WaitForEnd(ms); }
  // Joins a body that has ended (or waits without limit when it has not).
  void Join() { m_worker.Join(); }

  bool StopRequested() const { return m_worker.IsStopRequested(); }
  void RequestStop() { m_worker.RequestStop(); }
  void ClearStop() { m_worker.ClearStop(); }
  // The stop flag itself, for callers that must set it without holding the
  // object (the exported abort during a synchronous run).
  std::shared_ptr<std::atomic<bool>> StopToken() const { return m_worker.StopToken(); }

 protected:
  bool StopWithGrace(int ms);

 private:
  WorkerThread m_worker;
};

}  // namespace wyl::engine
