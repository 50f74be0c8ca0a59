// The engine's thread waits pump the window layer's events.
#include "engine/windows/wait_pump.h"

#include "engine/core/graph_thread.h"
#include "platform/gui/application.h"

namespace wyl::engine {

void InstallWaitPump() {
  SetWaitPump([] { wyl::Application::ProcessEvents(); });
}

}  // namespace wyl::engine
