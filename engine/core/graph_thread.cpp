// The engine's worker thread.
#include "engine/core/graph_thread.h"

#include <chrono>

namespace wyl::engine {

namespace {
std::atomic<PumpFunction> g_pump{nullptr};
}

void SetWaitPump(PumpFunction pump) { g_pump.store(pump); }

CThread::CThread() : m_pStop(std::make_shared<std::atomic<bool>>(false)) {}

CThread::~CThread() {
  // A derived destructor must already have stopped the body; this is the
  // last safety net so that no thread outlives its object.
  RequestStop();
  Join();
}

bool CThread::Start() {
  if (m_bRunning.load()) Stop();
  Join();
  ClearStop();
  m_bRunning.store(true);
  try {
    m_thread = std::thread(&CThread::Entry, this);
  } catch (...) {
    m_bRunning.store(false);
    return false;
  }
  return true;
}

void CThread::Entry() {
  try {
    Run();
  } catch (...) {
    // A body never lets an error escape its thread; the run state shows it.
  }
  {
    std::lock_guard lock(m_mutex);
    m_bRunning.store(false);
  }
  m_done.notify_all();
}

bool CThread::WaitForThread(int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (m_bRunning.load()) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= end) return true;
    const auto step = std::min<std::chrono::steady_clock::duration>(end - now, std::chrono::milliseconds(5));
    {
      std::unique_lock lock(m_mutex);
      m_done.wait_for(lock, step, [&] { return !m_bRunning.load(); });
    }
    if (PumpFunction pump = g_pump.load()) {
      try {
        pump();
      } catch (...) {
      }
    }
  }
  return false;
}

bool CThread::StopWithGrace(int ms) {
  RequestStop();
  if (!m_bRunning.load()) {
    Join();
    return true;
  }
  if (!WaitForThread(ms)) {
    Join();
    return true;
  }
  // The body is still inside a long step; it ends at its next stop check.
  return false;
}

bool CThread::Stop() { return StopWithGrace(3000); }
bool CThread::StopQuick() { return StopWithGrace(1000); }

void CThread::Join() {
  if (!m_thread.joinable()) return;
  if (m_thread.get_id() == std::this_thread::get_id()) return;
  while (m_bRunning.load()) WaitForThread(100);
  m_thread.join();
}

}  // namespace wyl::engine
