// The engine's worker thread.
#include "engine/core/graph_thread.h"

namespace wyl::engine {

namespace {
WorkerOptions EngineOptions() {
  WorkerOptions o;
  o.catch_exceptions = true;  // a body never lets an error escape its thread
  return o;
}
}  // namespace

CThread::CThread() : m_worker(EngineOptions()) {}

CThread::~CThread() {
  // A derived destructor must already have stopped the body; this is the
  // last safety net so that no thread outlives its object.
  RequestStop();
  Join();
}

bool CThread::Start() {
  if (IsRunning()) Stop();
  Join();
  return m_worker.Start([this] { Run(); });
}

bool CThread::StopWithGrace(int ms) {
  // The body is still inside a long step when this fails; it ends at its
  // next stop check.
  return m_worker.Stop(ms);
}

bool CThread::Stop() { return StopWithGrace(3000); }
bool CThread::StopQuick() { return StopWithGrace(1000); }

}  // namespace wyl::engine
