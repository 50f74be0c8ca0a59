// CThread, the engine's build: one joinable worker thread per object with
// atomic flags. A stop request is a flag the body polls between steps; the
// thread is never killed: Stop waits its grace period and, when the body has
// not ended by then, reports so and leaves it to end at its next check.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace wyl::engine {

// Called while a wait on the caller's thread goes on, so that a worker that
// sends a message to that thread's windows is served (the window library
// installs the event-loop pump; without one the wait only sleeps).
using PumpFunction = void (*)();
void SetWaitPump(PumpFunction pump);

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

  bool IsRunning() const { return m_bRunning.load(); }
  // Waits up to ms milliseconds for the body to end, pumping; true on time-out.
  bool WaitForThread(int ms);
  // Joins a body that has ended (or waits without limit when it has not).
  void Join();

  bool StopRequested() const { return m_pStop->load(); }
  void RequestStop() { m_pStop->store(true); }
  void ClearStop() { m_pStop->store(false); }
  // The stop flag itself, for callers that must set it without holding the
  // object (the exported abort during a synchronous run).
  std::shared_ptr<std::atomic<bool>> StopToken() const { return m_pStop; }

 protected:
  bool StopWithGrace(int ms);

 private:
  void Entry();

  std::shared_ptr<std::atomic<bool>> m_pStop;
  std::atomic<bool> m_bRunning{false};
  std::thread m_thread;
  std::mutex m_mutex;
  std::condition_variable m_done;
};

}  // namespace wyl::engine
