// CTimerWnd: a node's periodic timer (the Run External App node polls its
// connection file with it). Timers are entries of one process-wide list;
// whoever drives the engine's clock calls PumpNodeTimers, which runs the due
// ticks on that thread. The engine's window library drives it from a hidden
// window on the UI thread; tests call it with their own clock. A tick and
// StopTimer exclude each other, so a stopped timer never ticks again and a
// node may stop its timer from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace wyl::engine {

class CTimerWnd {
 public:
  CTimerWnd() = default;
  ~CTimerWnd() { StopTimer(); }
  CTimerWnd(const CTimerWnd&) = delete;
  CTimerWnd& operator=(const CTimerWnd&) = delete;

  // (Re)starts the timer: `tick` runs every period_ms, first one period from now.
  void StartTimer(int period_ms, std::function<void()> tick);
  void StopTimer();
  bool IsRunning() const { return m_pEntry != nullptr; }

  struct Entry;

 private:
  std::shared_ptr<Entry> m_pEntry;
};

// Runs every timer whose time has come (now in milliseconds of a monotonic
// clock; 0 takes the system's). Returns the number of ticks run.
int PumpNodeTimers(uint64_t now_ms = 0);
// Called by a timer's first start when no driver runs yet (the window
// library installs one that creates its hidden window on the UI thread).
void SetNodeTimerDriver(std::function<void()> ensure_driver);

}  // namespace wyl::engine
