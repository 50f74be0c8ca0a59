#include "panes/pane_strips.h"

namespace wyl {

const std::vector<PaneStripEntry>& PaneStripTable() {
  static const std::vector<PaneStripEntry> table = {
      {4001, 131, PaneStripKind::Start}, {4006, 261, PaneStripKind::Apply}, {4007, 264, PaneStripKind::Apply},
      {4008, 287, PaneStripKind::Apply}, {4012, 284, PaneStripKind::Apply}, {4014, 286, PaneStripKind::Apply},
      {4016, 299, PaneStripKind::Apply}, {4017, 316, PaneStripKind::Start}, {4020, 323, PaneStripKind::Start},
      {4023, 343, PaneStripKind::Start}, {4024, 344, PaneStripKind::Apply},
  };
  return table;
}

const PaneStripEntry* FindPaneStrip(int paneId) {
  for (const PaneStripEntry& e : PaneStripTable())
    if (e.paneId == paneId) return &e;
  return nullptr;
}

int ApplyStripRouting::CommandFor(int button) const {
  if (!hasTarget) return 0;
  if (button == kApplyButton) return applyCommand;
  if (button == kRemoveButton) return removeCommand;
  return 0;
}

}  // namespace wyl
