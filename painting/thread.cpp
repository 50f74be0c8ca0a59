// The painting worker's thread: start, cooperative stop, end detection.
#include "painting/thread.h"

#include <chrono>

namespace wyl {

CThread::~CThread() {
  RequestStop();
  if (m_thread.joinable()) m_thread.join();
}

void CThread::JoinIfEnded() {
  if (!m_bRunning.load(std::memory_order_acquire) && m_thread.joinable()) m_thread.join();
}

bool CThread::Start(std::function<void()> body) {
  std::unique_lock<std::mutex> l(m_lock);
  if (m_bRunning.load(std::memory_order_acquire)) return false;
  if (m_thread.joinable()) m_thread.join();
  m_bStopRequest.store(false, std::memory_order_release);
  m_bRunning.store(true, std::memory_order_release);
  m_thread = std::thread([this, b = std::move(body)] {
    b();
    std::lock_guard<std::mutex> g(m_lock);
    m_bRunning.store(false, std::memory_order_release);
    m_ended.notify_all();
  });
  return true;
}

bool CThread::WaitForEnd(int ms) {
  std::unique_lock<std::mutex> l(m_lock);
  const bool ended = m_ended.wait_for(l, std::chrono::milliseconds(ms),
                                      [this] { return !m_bRunning.load(std::memory_order_acquire); });
  if (ended) JoinIfEnded();
  return ended;
}

bool CThread::Stop(int graceMs) {
  RequestStop();
  return WaitForEnd(graceMs);
}

}  // namespace wyl
