// CBlackComboLayerBox: a dark drop-down list whose items are short texts
// centred on colour-coded backgrounds, one pastel colour per list position,
// so that neighbouring entries of a long list (the blend modes) are told
// apart at a glance. Item 0 is neutral.
#pragma once

#include "ui/black_combo_box.h"

namespace wyl::ui {

class CBlackComboLayerBox : public CBlackComboBox {
 public:
  CBlackComboLayerBox();
  // Table entry (index mod 14, negative as 0) mixed half and half with `base`.
  static Colorref GetItemColor(int index, Colorref base);
  void DrawItem(Dc& dc, const DrawItemInfo& item) override;
  // The 27 blend-mode names in the order of their numbers.
  static const char* const kBlendModeNames[27];
};

}  // namespace wyl::ui
