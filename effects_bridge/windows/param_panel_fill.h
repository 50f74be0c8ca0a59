// Fills a dark parameter panel with the published parameters of the effect
// loaded in an engine process: one row per parameter, its label, value and
// range (the extra value is the step of a slider row, none for a switch).
#pragma once

#include "effects_bridge/vf_box_process.h"
#include "ui/multi_control.h"

namespace wyl {

inline void FillPanelFromProcess(ui::CMultiControl& panel, CVFBoxProcess& process) {
  panel.ClearRows();
  const int n = process.GetNumParams();
  for (int i = 0; i < n; ++i) {
    int kind = 0;
    double value = 0, minimum = 0, maximum = 0, extra = 0;
    process.GetAllParams(i, kind, value, minimum, maximum, extra);
    panel.SetRow(i, process.GetParamLabel(i), value, minimum, maximum, kind, kind == 1 ? 0 : extra);
  }
  panel.SetRowCount(n);
  panel.Invalidate();
}

}  // namespace wyl
