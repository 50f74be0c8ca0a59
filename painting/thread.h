// CThread: the program's thread class, the painting worker's and the image
// browser's loader's. The class itself is painting/thread_base.h, shared with
// the effect engine's build; this is the program's build of it. The owner asks
// the body to stop through the stop flag that the body polls, and waits
// (serving the UI's events when it waits on the UI thread, so a body inside a
// synchronous report is served); the thread is never killed: a body that does
// not end within the grace period is left to end at its next stop check, and
// Stop says so.
#pragma once

#include "painting/thread_base.h"

namespace wyl {

// The program's build: the bodies catch their own errors; Stop waits 3000 ms.
inline constexpr ThreadOptions kProgramThreadOptions{
    /*catchExceptions=*/false, /*stopGraceMs=*/3000, /*quickStopGraceMs=*/1000};

extern template class BasicThread<kProgramThreadOptions>;

class CThread : public BasicThread<kProgramThreadOptions> {
 public:
  CThread() = default;

  using BasicThread::Stop;
  // Sets the stop request and waits up to graceMs for the body to end.
  // True when it ended (and was joined); false when it still runs.
  bool Stop(int graceMs) { return StopWithGrace(graceMs); }
};

}  // namespace wyl
