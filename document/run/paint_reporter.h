// The worker's message 2049: what the painting run reports to the main frame
// through the host's run reports (document/document_host.h).
#pragma once

#include <string>

namespace wyl {

// Message 2049 and its codes.
constexpr int kWorkerMessage = 2049;
enum WorkerCode : int {
  kWorkerRepaint = 0,
  kWorkerBars = 1,          // progress: the status bars
  kWorkerSizeText = 2,
  kWorkerPainterValues = 3,
  kWorkerMessageText = 4,   // text = "title\nbody"
  kWorkerPanelOn = 5,
  kWorkerStarted = 6,
  kWorkerStopped = 7,
  kWorkerQuickSaveName = 8,
  kWorkerPanelOff = 9,
  kWorkerStopPoints = 10,
};

// The beep of a run that pauses or stops at its stop point (MB_ICONQUESTION).
constexpr unsigned kBeepQuestion = 0x20;

}  // namespace wyl
