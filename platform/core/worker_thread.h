// WorkerThread: one body on its own std::thread, stopped cooperatively. The
// owner sets the stop request (a shared flag the body polls) and waits; the
// thread is never killed: a body that does not end within the grace period
// is left to end at its next stop check, and Stop says so.
//
// Waits on the UI thread serve its events (PumpingWaitUntil), so a body that
// is inside a synchronous Send to a window when the UI asks it to stop is
// served and reaches its stop check. The painting worker and the engine's
// threads are built on this one class; what differs between them is an
// option.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace wyl {

struct WorkerOptions {
  // An exception leaving the body ends the body (the run state shows it)
  // instead of the program.
  bool catch_exceptions = false;
  // Waits on the pump thread serve its events; off, they only block.
  bool pump_while_waiting = true;
};

class WorkerThread {
 public:
  explicit WorkerThread(WorkerOptions options = {});
  // Asks the body to stop and joins it (pumping on the UI thread).
  ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // Starts the body with the stop request cleared; false when a body still
  // runs or no thread could be started.
  bool Start(std::function<void()> body);
  // Waits up to ms milliseconds (negative: no limit) for the body to end;
  // true when it ended (the thread is then joined).
  bool WaitForEnd(int ms);
  // Sets the stop request and waits up to grace_ms; true when the body ended.
  bool Stop(int grace_ms);
  // Waits without limit and joins; does nothing on the worker's own thread.
  void Join();

  bool IsRunning() const { return running_.load(std::memory_order_acquire); }
  bool IsStopRequested() const { return stop_->load(std::memory_order_acquire); }
  void RequestStop() { stop_->store(true, std::memory_order_release); }
  void ClearStop() { stop_->store(false, std::memory_order_release); }
  // The stop flag itself, for callers that must set it without the object.
  std::shared_ptr<std::atomic<bool>> StopToken() const { return stop_; }
  const WorkerOptions& Options() const { return options_; }

 private:
  void JoinIfEnded();

  WorkerOptions options_;
  std::shared_ptr<std::atomic<bool>> stop_;
  std::atomic<bool> running_{false};
  std::thread thread_;
  std::mutex lock_;
  std::condition_variable ended_;
};

}  // namespace wyl
