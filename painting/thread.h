// CThread: the painting worker, the shared worker thread with the painting
// run's grace period. The owner asks it to stop through the stop flag that
// the body polls, and waits (serving the UI's events when it waits on the UI
// thread, so a body inside a synchronous report is served); the thread is
// never killed: a body that does not end within the grace period is left to
// end at its next stop check, and Stop says so.
#pragma once

#include <functional>

#include "platform/core/worker_thread.h"

namespace wyl {

class CThread : public WorkerThread {
 public:
  CThread() = default;

  // Sets the stop request and waits up to graceMs for the body to end.
  // True when it ended (and was joined); false when it still runs.
  bool Stop(int graceMs = 3000) { return WorkerThread::Stop(graceMs); }
};

}  // namespace wyl
