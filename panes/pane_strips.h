// The strips under the side panes: which pane carries which strip, and the
// routing of the apply strip's two buttons to the pane above it. The start
// strip's state (idle or running) is a flag with the enable rule of its two
// buttons.
#pragma once

#include <vector>

namespace wyl {

enum class PaneStripKind { Apply, Start };

struct PaneStripEntry {
  int paneId;      // the docking pane
  int dialogId;    // the pane's dialog
  PaneStripKind strip;
};

// Every docking pane that stands above a strip, in the main frame's order.
const std::vector<PaneStripEntry>& PaneStripTable();
// The entry of a docking pane; null when it carries no strip.
const PaneStripEntry* FindPaneStrip(int paneId);

// The apply strip's buttons and the commands they send to the pane above.
struct ApplyStripRouting {
  static constexpr int kApplyButton = 1328, kRemoveButton = 1163;
  static constexpr int kApplyCommand = 1258, kRemoveCommand = 1264;
  int applyCommand = 0;
  int removeCommand = 0;
  bool hasTarget = false;
  // The command a click on `button` sends; 0 when it sends nothing (no
  // target, no command id, or not one of the two buttons).
  int CommandFor(int button) const;
};

// The start strip: "Start" is enabled exactly while idle, "Stop" while running.
struct StartStripState {
  static constexpr int kStartButton = 1187, kStopButton = 1188;
  int running = 0;
  bool StartEnabled() const { return running == 0; }
  bool StopEnabled() const { return running != 0; }
};

}  // namespace wyl
