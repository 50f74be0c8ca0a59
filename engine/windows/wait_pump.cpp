// The engine's thread waits pump the window layer's events.
#include "engine/windows/wait_pump.h"

#include "platform/gui/application.h"

namespace wyl::engine {

// The engine library's copy of the window layer fills in its copy of the
// pumping-wait seam, which the engine's thread waits use.
void InstallWaitPump() { wyl::Application::InstallPumpingWait(); }

}  // namespace wyl::engine
