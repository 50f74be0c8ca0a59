// CMeasureDialogUnits: a hidden dialog (301) that turns dialog units into
// pixels with the metrics of a real dialog of the program's dialog font.
#pragma once

#include "ui/black_dlg.h"

namespace wyl {

class CMeasureDialogUnits : public ui::CBlackDlg {
 public:
  explicit CMeasureDialogUnits(Window* parent = nullptr);
  static DialogTemplate Template();
  bool CreateHidden(Window* parent);
  // 0 when the window was not made.
  int DluToPixelsX(int n) const;
  int DluToPixelsY(int n) const;
};

}  // namespace wyl
