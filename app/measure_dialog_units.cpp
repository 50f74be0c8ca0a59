#include "app/measure_dialog_units.h"

namespace wyl {

DialogTemplate CMeasureDialogUnits::Template() {
  DialogTemplate t;
  t.id = 301;
  t.caption = "Measure";
  t.size = Size(186, 51);
  t.font_face = "MS Sans Serif";
  t.font_points = 8;
  t.style = ws::kPopup;
  return t;
}

CMeasureDialogUnits::CMeasureDialogUnits(Window* parent) : CBlackDlg(Template(), parent) {}

bool CMeasureDialogUnits::CreateHidden(Window* parent) {
  if (!CreateModeless(parent, false)) return false;
  ShowWindow(false);
  return true;
}

int CMeasureDialogUnits::DluToPixelsX(int n) const { return IsCreated() ? MapDialogRect(Rect(0, 0, n, 8)).right : 0; }

int CMeasureDialogUnits::DluToPixelsY(int n) const { return IsCreated() ? MapDialogRect(Rect(0, 0, 4, n)).bottom : 0; }

}  // namespace wyl
