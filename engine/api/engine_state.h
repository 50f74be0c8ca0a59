// The library's process-wide state behind the exports: the current graph,
// the published table, the panel rows, the stored notification ids and the
// text buffer, all guarded by one recursive lock that every export takes.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "engine/api/vortrel.h"
#include "engine/core/graph_master.h"
#include "engine/core/graph_parameter.h"
#include "engine/windows/multi_control.h"

namespace wyl::engine {

struct EngineState {
  std::unique_ptr<CGraphMaster> graph;
  CGraphParameter published;
  std::unique_ptr<CMultiControl> panel;
  unsigned finish_id = 0, abort_id = 0, start_msg = 0;
  char text[8192] = {};
  // Whether the last run's output node produced its image in that run.
  bool output_valid = false;
};

EngineState& State();
std::recursive_mutex& EngineLock();

// Sets the stop request of the current graph without taking the lock.
void RequestStopOfCurrentGraph();
// Publishes the current graph's stop flag for RequestStopOfCurrentGraph.
void PublishStopToken();

// Makes a graph when none exists (the node types registered first) and hands
// it the stored notification ids.
CGraphMaster& EnsureGraph();
void ApplyStoredMessages(CGraphMaster& g);
// Copies a text into the one text buffer (at most 8191 bytes, cut at a
// character boundary) and returns it.
const char* ToTextBuffer(const std::string& s);
// The host's notification structure as the evaluator's target.
std::shared_ptr<CNotifyWindow> MakeNotifier(const VortrelNotify* notify);

}  // namespace wyl::engine

// Runs body under the lock; anything thrown becomes `fallback` (after
// `on_error`, which clears a half-read graph).
#define VORTREL_GUARD(fallback, ...)                                   \
  try {                                                                \
    std::lock_guard<std::recursive_mutex> vortrel_lock_(::wyl::engine::EngineLock()); \
    __VA_ARGS__                                                        \
  } catch (...) {                                                      \
    return fallback;                                                   \
  }
