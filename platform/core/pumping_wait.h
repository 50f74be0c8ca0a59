// The wait of a thread that must keep serving its events while it waits. On
// the UI thread a worker blocked in a synchronous Send to a window is served
// only while that thread runs its event loop, so every wait that can run
// there (stopping a worker, closing a document during a run) waits through
// this seam. The window layer fills it in when it starts (each copy of the
// layer fills its own); without it (a command-line run, a library test)
// waits are plain waits.
#pragma once

#include <functional>

namespace wyl {

struct PumpingWaitHooks {
  // True on the thread whose events the pump serves.
  bool (*is_pump_thread)() = nullptr;
  // Serves events until done() holds or timeout_ms passes (negative: no
  // limit); returns done(). Called on the pump thread only.
  bool (*pump_until)(const std::function<bool()>& done, int timeout_ms) = nullptr;
  // Wakes a running pump_until at once; any thread.
  void (*wake)() = nullptr;
};

// Installs (or, with empty hooks, removes) the pump of this copy.
void SetPumpingWaitHooks(const PumpingWaitHooks& hooks);
PumpingWaitHooks GetPumpingWaitHooks();

// True when a wait on the calling thread serves events.
bool WaitPumpsHere();

// Waits until done() holds or timeout_ms passes (negative: no limit) and
// returns done(). On the pump thread events are served meanwhile; elsewhere
// done() is checked every millisecond or two.
bool PumpingWaitUntil(const std::function<bool()>& done, int timeout_ms);

// Tells a pumping wait that a condition changed (a worker ended); any thread.
void WakePumpingWait();

}  // namespace wyl
