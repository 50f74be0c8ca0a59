// One job at a time on a thread of its own, behind the thread that posts it:
// Post waits for the job before, then hands the new one over; Wait returns
// when the last job posted is done (and passes on what it threw). The thread
// starts with the first job and ends with the worker.
#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace wyl {

class BehindWorker {
 public:
  BehindWorker() = default;
  BehindWorker(const BehindWorker&) = delete;
  BehindWorker& operator=(const BehindWorker&) = delete;
  ~BehindWorker() {
    {
      std::unique_lock<std::mutex> lock(m_lock);
      m_idle.wait(lock, [&] { return !m_job; });
      m_quit = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
  }

  void Post(std::function<void()> job) {
    Wait();
    {
      std::lock_guard<std::mutex> lock(m_lock);
      m_job = std::move(job);
      if (!m_thread.joinable()) m_thread = std::thread([this] { Serve(); });
    }
    m_wake.notify_all();
  }

  void Wait() {
    std::exception_ptr failed;
    {
      std::unique_lock<std::mutex> lock(m_lock);
      if (!m_job && !m_failed) return;
      m_idle.wait(lock, [&] { return !m_job; });
      failed = m_failed;
      m_failed = nullptr;
    }
    if (failed) std::rethrow_exception(failed);
  }

 private:
  void Serve() {
    std::unique_lock<std::mutex> lock(m_lock);
    while (true) {
      m_wake.wait(lock, [&] { return m_quit || m_job; });
      if (!m_job) return;
      std::function<void()> job = m_job;
      lock.unlock();
      std::exception_ptr failed;
      try {
        job();
      } catch (...) {
        failed = std::current_exception();
      }
      lock.lock();
      m_failed = failed;
      m_job = nullptr;
      m_idle.notify_all();
    }
  }

  std::mutex m_lock;
  std::condition_variable m_wake, m_idle;
  std::function<void()> m_job;
  std::exception_ptr m_failed;
  bool m_quit = false;
  std::thread m_thread;
};

}  // namespace wyl
