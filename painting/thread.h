// CThread: the painting worker. One body runs on its own std::thread; the
// owner asks it to stop through an atomic flag that the body polls, and waits
// for it. The thread is never killed: a body that does not end within the
// grace period is left to end at its next stop check, and Stop says so.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace wyl {

class CThread {
 public:
  CThread() = default;
  CThread(const CThread&) = delete;
  CThread& operator=(const CThread&) = delete;
  ~CThread();  // asks the body to stop and joins it

  // Starts the body; false when a body still runs.
  bool Start(std::function<void()> body);
  // Sets the stop request and waits up to graceMs for the body to end.
  // True when it ended (and was joined); false when it still runs.
  bool Stop(int graceMs = 3000);
  // Waits up to ms for the body to end without asking it to; true when ended.
  bool WaitForEnd(int ms);
  bool IsRunning() const { return m_bRunning.load(std::memory_order_acquire); }
  bool IsStopRequested() const { return m_bStopRequest.load(std::memory_order_acquire); }
  void RequestStop() { m_bStopRequest.store(true, std::memory_order_release); }

 private:
  void JoinIfEnded();
  std::thread m_thread;
  std::atomic<bool> m_bRunning{false};
  std::atomic<bool> m_bStopRequest{false};
  std::mutex m_lock;
  std::condition_variable m_ended;
};

}  // namespace wyl
