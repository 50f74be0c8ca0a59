// The pumping-wait seam.
#include "platform/core/pumping_wait.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace wyl {

namespace {
std::atomic<bool (*)()> g_is_pump_thread{nullptr};
std::atomic<bool (*)(const std::function<bool()>&, int)> g_pump_until{nullptr};
std::atomic<void (*)()> g_wake{nullptr};
}  // namespace

void SetPumpingWaitHooks(const PumpingWaitHooks& hooks) {
  // Only a complete set pumps; the thread test goes last so that a reader
  // that sees it sees the others.
  const bool complete = hooks.is_pump_thread && hooks.pump_until;
  g_is_pump_thread.store(nullptr);
  g_pump_until.store(complete ? hooks.pump_until : nullptr);
  g_wake.store(complete ? hooks.wake : nullptr);
  g_is_pump_thread.store(complete ? hooks.is_pump_thread : nullptr);
}

PumpingWaitHooks GetPumpingWaitHooks() {
  PumpingWaitHooks h;
  h.is_pump_thread = g_is_pump_thread.load();
  h.pump_until = g_pump_until.load();
  h.wake = g_wake.load();
  return h;
}

bool WaitPumpsHere() {
  auto is_pump = g_is_pump_thread.load();
  return is_pump && g_pump_until.load() && is_pump();
}

bool PumpingWaitUntil(const std::function<bool()>& done, int timeout_ms) {
  if (done()) return true;
  if (WaitPumpsHere()) {
    if (auto pump = g_pump_until.load()) return pump(done, timeout_ms);
  }
  const auto start = std::chrono::steady_clock::now();
  auto step = std::chrono::microseconds(200);
  while (!done()) {
    if (timeout_ms >= 0 &&
        std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(timeout_ms))
      return done();
    std::this_thread::sleep_for(step);
    if (step < std::chrono::milliseconds(2)) step *= 2;
  }
  return true;
}

void WakePumpingWait() {
  if (auto wake = g_wake.load()) wake();
}

}  // namespace wyl
