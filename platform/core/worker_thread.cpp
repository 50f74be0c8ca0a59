// The worker thread: start, cooperative stop, end detection, pumping waits.
#include "platform/core/worker_thread.h"

#include <chrono>
#include <system_error>

#include "platform/core/pumping_wait.h"

namespace wyl {

WorkerThread::WorkerThread(WorkerOptions options)
    : options_(options), stop_(std::make_shared<std::atomic<bool>>(false)) {}

WorkerThread::~WorkerThread() {
  RequestStop();
  Join();
}

void WorkerThread::JoinIfEnded() {
  std::lock_guard<std::mutex> g(lock_);
  if (!running_.load(std::memory_order_acquire) && thread_.joinable() &&
      thread_.get_id() != std::this_thread::get_id())
    thread_.join();
}

bool WorkerThread::Start(std::function<void()> body) {
  if (running_.load(std::memory_order_acquire)) return false;
  JoinIfEnded();
  std::lock_guard<std::mutex> g(lock_);
  if (thread_.joinable()) return false;  // started from its own body
  ClearStop();
  running_.store(true, std::memory_order_release);
  try {
    thread_ = std::thread([this, b = std::move(body)] {
      if (options_.catch_exceptions) {
        try {
          b();
        } catch (...) {
          // The body ends; its owner sees the run state.
        }
      } else {
        b();
      }
      {
        std::lock_guard<std::mutex> l(lock_);
        running_.store(false, std::memory_order_release);
      }
      ended_.notify_all();
      WakePumpingWait();
    });
  } catch (const std::system_error&) {
    running_.store(false, std::memory_order_release);
    return false;
  }
  return true;
}

bool WorkerThread::WaitForEnd(int ms) {
  auto ended = [this] { return !running_.load(std::memory_order_acquire); };
  bool done;
  if (options_.pump_while_waiting && WaitPumpsHere()) {
    done = PumpingWaitUntil(ended, ms);
  } else {
    std::unique_lock<std::mutex> l(lock_);
    if (ms < 0) {
      ended_.wait(l, ended);
      done = true;
    } else {
      done = ended_.wait_for(l, std::chrono::milliseconds(ms), ended);
    }
  }
  if (done) JoinIfEnded();
  return done;
}

bool WorkerThread::Stop(int grace_ms) {
  RequestStop();
  return WaitForEnd(grace_ms);
}

void WorkerThread::Join() {
  {
    std::lock_guard<std::mutex> g(lock_);
    if (!thread_.joinable() || thread_.get_id() == std::this_thread::get_id()) return;
  }
  WaitForEnd(-1);
}

}  // namespace wyl
