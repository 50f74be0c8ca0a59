// Jobs on a thread of their own, behind the thread that posts them, one at a
// time in the order posted: Post queues a job (waiting only while kDepth jobs
// are outstanding) and returns; Wait returns when every job posted is done
// and passes on what one threw (the jobs queued after a failed one are
// dropped). The thread starts with the first job and ends with the worker.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace wyl {

class BehindWorker {
 public:
  // Jobs outstanding (queued or running) before Post waits.
  static constexpr size_t kDepth = 8;

  BehindWorker() = default;
  BehindWorker(const BehindWorker&) = delete;
  BehindWorker& operator=(const BehindWorker&) = delete;
  ~BehindWorker() {
    {
      std::unique_lock<std::mutex> lock(m_lock);
      m_idle.wait(lock, [&] { return m_jobs.empty(); });
      m_quit = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
  }

  void Post(std::function<void()> job) {
    std::exception_ptr failed;
    {
      std::unique_lock<std::mutex> lock(m_lock);
      m_idle.wait(lock, [&] { return m_jobs.size() < kDepth || m_failed; });
      failed = m_failed;
      m_failed = nullptr;
      if (!failed) {
        m_jobs.push_back(std::move(job));
        m_outstanding.store(m_jobs.size(), std::memory_order_release);
        if (!m_thread.joinable()) m_thread = std::thread([this] { Serve(); });
      }
    }
    if (failed) {
      Wait();
      std::rethrow_exception(failed);
    }
    m_wake.notify_all();
  }

  void Wait() {
    // A job about to end is waited for awake: sleeping and being woken
    // costs more than the rest of a short job.
    WaitAwake([&] { return m_outstanding.load(std::memory_order_acquire) == 0; });
    std::exception_ptr failed;
    {
      std::unique_lock<std::mutex> lock(m_lock);
      if (m_jobs.empty() && !m_failed) return;
      m_idle.wait(lock, [&] { return m_jobs.empty(); });
      failed = m_failed;
      m_failed = nullptr;
    }
    if (failed) std::rethrow_exception(failed);
  }

 private:
  void Serve() {
    std::unique_lock<std::mutex> lock(m_lock);
    while (true) {
      if (m_jobs.empty() && !m_quit) {
        // The next job usually comes soon: it is looked for awake a while,
        // so that posting it need not wake this thread.
        lock.unlock();
        WaitAwake([&] { return m_outstanding.load(std::memory_order_acquire) != 0; });
        lock.lock();
      }
      m_wake.wait(lock, [&] { return m_quit || !m_jobs.empty(); });
      if (m_jobs.empty()) return;
      // The job stays at the front, counted as outstanding, while it runs.
      std::function<void()> job = m_jobs.front();
      lock.unlock();
      std::exception_ptr failed;
      try {
        job();
      } catch (...) {
        failed = std::current_exception();
      }
      job = nullptr;
      lock.lock();
      m_jobs.pop_front();
      if (failed) {
        if (!m_failed) m_failed = failed;
        m_jobs.clear();
      }
      m_outstanding.store(m_jobs.size(), std::memory_order_release);
      m_idle.notify_all();
    }
  }

  // How long a thread waits awake (yielding its core) before it sleeps.
  static constexpr std::chrono::microseconds kWaitAwake{1000};
  template <class Done>
  static void WaitAwake(const Done& done) {
    for (const auto start = std::chrono::steady_clock::now();
         !done() && std::chrono::steady_clock::now() - start < kWaitAwake;)
      std::this_thread::yield();
  }

  std::mutex m_lock;
  std::condition_variable m_wake, m_idle;
  std::atomic<size_t> m_outstanding{0};  // m_jobs.size(), read without the lock
  std::deque<std::function<void()>> m_jobs;
  std::exception_ptr m_failed;
  bool m_quit = false;
  std::thread m_thread;
};

}  // namespace wyl
