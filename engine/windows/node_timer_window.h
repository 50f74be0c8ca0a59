// The hidden window that drives the nodes' timers on the UI thread.
#pragma once

namespace wyl::engine {

// Makes the node timers tick: installs the driver that creates the hidden
// timer window (on the UI thread, once). Safe to call often.
void InstallNodeTimerWindow();

}  // namespace wyl::engine
