// Application: the one UI application of the process. It starts the toolkit,
// maps the system's font faces, runs the event loop with idle processing
// (where command update rules run), and offers PumpingWait, the wait of the
// UI thread that keeps windows alive and serves Send from other threads.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace wyl {

class Window;

enum class PumpMode {
  All,              // every event, user input included
  ExcludeUserInput  // timers, paints, Send and Post; clicks and keys wait
};

class Application {
 public:
  // Creates the toolkit application. One per process; UI thread = this thread.
  Application(int& argc, char** argv, const std::string& name = "wylvora");
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  static Application* Instance();
  static bool IsUiThread();

  // Runs the event loop until Quit; returns the exit code.
  int Run();
  // Ends Run(); does nothing when Run() is not running.
  void Quit(int code = 0);
  // Handles every pending event and returns.
  static void ProcessEvents();

  // Runs the event loop until done() holds or the time-out passes; returns
  // whether done() held. A negative time-out waits without limit. Checks
  // done() after each event and at least every few milliseconds. Handlers may
  // run inside (nested); a worker blocked in Send is served.
  static bool PumpingWait(const std::function<bool()>& done, int timeout_ms = -1,
                          PumpMode mode = PumpMode::ExcludeUserInput);
  // Pumps events for `ms` milliseconds.
  static void PumpFor(int ms, PumpMode mode = PumpMode::All);
  // Wakes a PumpingWait on the UI thread at once (from any thread).
  static void Wake();
  // Fills in platform/core's pumping-wait seam with PumpingWait (user input
  // excluded), so that the worker waits below the window libraries serve the
  // UI while they wait on it. The Application does it when it starts; a
  // copy of the layer without an Application (the engine library's) calls it.
  static void InstallPumpingWait();

  void SetMainWindow(Window* w);
  Window* GetMainWindow() const;

  // Idle processing: runs once each time the event queue has emptied after
  // something happened. The default runs the idle handlers (the main frames'
  // command update pass among them). Return true to be called again.
  virtual bool OnIdle(int count);
  // Adds a function called on idle; returns its key for RemoveIdleHandler.
  int AddIdleHandler(std::function<void()> fn);
  void RemoveIdleHandler(int key);
  // Runs the idle processing now (tests; after a batch of changes).
  void RunIdleNow();

  // Key state now (UI thread): vk::kShift, vk::kControl, vk::kMenu (Alt).
  static bool IsKeyDown(int vk);
  static void Beep();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace wyl
