// A hidden window whose timer pumps the node timers every 250 ms. It is
// made the first time a timer starts on the UI thread (or the first time
// one has been started elsewhere and the engine is then called on the UI
// thread) and lives for the rest of the process, so it is never destroyed
// from another thread.
#include "engine/windows/node_timer_window.h"

#include <atomic>

#include "engine/core/node_timer.h"
#include "platform/gui/application.h"
#include "platform/gui/window.h"

namespace wyl::engine {

namespace {

class NodeTimerWindow : public Window {
 protected:
  void OnTimer(int id) override {
    if (id == 1) PumpNodeTimers();
  }
};

std::atomic<bool> g_made{false};

void EnsureWindow() {
  if (g_made.load() || !Application::IsUiThread()) return;
  static NodeTimerWindow* window = new NodeTimerWindow();  // deliberately never destroyed
  if (!window->IsCreated() && window->Create(nullptr, Rect(0, 0, 1, 1), 0, "vortrel timers", ws::kPopup)) {
    window->SetTimer(1, 250);
    g_made = true;
  }
}

}  // namespace

void InstallNodeTimerWindow() {
  SetNodeTimerDriver(&EnsureWindow);
  EnsureWindow();
}

}  // namespace wyl::engine
