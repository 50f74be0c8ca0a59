// Installs the window layer's event pump into the engine's thread waits, so
// that a worker's synchronous message to a host window is served while the
// host's thread waits for that worker to stop.
#pragma once

namespace wyl::engine {
void InstallWaitPump();
}
