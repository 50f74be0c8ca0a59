// CThread, the engine's build of the thread class: a virtual body (Run),
// errors caught at the thread's edge, Stop with a 3000 ms grace period and
// StopQuick with 1000 ms. Its source is the program's
// (painting/thread_base.h); the engine compiles its own copy with its own
// options. A stop request is a flag the body polls between steps; the thread
// is never killed: Stop waits its grace period and, when the body has not
// ended by then, reports so and leaves it to end at its next check. Waits on
// the UI thread serve its events through the pumping-wait seam, which the
// engine's copy of the window layer fills in.
#pragma once

#include "painting/thread_base.h"

namespace wyl::engine {

// The engine's build: a body never lets an error escape its thread.
inline constexpr ThreadOptions kEngineThreadOptions{
    /*catchExceptions=*/true, /*stopGraceMs=*/3000, /*quickStopGraceMs=*/1000};

class CThread : public wyl::BasicThread<kEngineThreadOptions> {
 public:
  // The body; the stop request ends it at its next check.
  virtual void Run() = 0;

 protected:
  void ThreadBody() final { Run(); }
};

}  // namespace wyl::engine

namespace wyl {
extern template class BasicThread<engine::kEngineThreadOptions>;
}  // namespace wyl
