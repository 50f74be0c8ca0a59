// The worker's message 2049: what the painting run reports to the main frame.
// The main frame implements IPaintingReporter (it hands each call to the UI
// thread and returns when handled); tests implement it with a recorder.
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

class IPaintingReporter {
 public:
  virtual ~IPaintingReporter() = default;
  // Called on the painting worker; returns when the receiver has handled it.
  // `value` carries the progress in per mille with code 1, else 0.
  virtual void OnWorkerMessage(int code, int value, const std::string& text) = 0;
  // The main frame's other notices of a run; each does nothing unless the
  // receiver wants it. A beep of `type` (kBeepQuestion).
  virtual void OnBeep(unsigned type) { (void)type; }
  // The Painter pane and its sub-panes learn that the run paused (1) or
  // went on (0).
  virtual void OnNotifyPause(int paused) { (void)paused; }
  // The Painter pane redraws its pause button.
  virtual void OnRefreshPainterPause() {}
  // The final pane's quick-save base name (it numbers the files itself).
  virtual void OnQuickSaveName(const std::string& name) { (void)name; }
  // False when nothing shows the painting as it grows (a run without a
  // window): the run then leaves out the view's refreshes.
  virtual bool ShowsPainting() const { return true; }
};

// The beep of a run that pauses or stops at its stop point (MB_ICONQUESTION).
constexpr unsigned kBeepQuestion = 0x20;

}  // namespace wyl
