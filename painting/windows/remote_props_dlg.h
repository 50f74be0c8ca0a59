// The two Properties dialogs of a knob panel element: CRemotePSlDlg (336)
// for every element that carries a value, with its range locked until
// "Unlock" is pressed, and CRemotePTxtDlg (335) for labels and texts.
#pragma once

#include "painting/knob_panel_look.h"
#include "ui/black_dlg.h"
#include "ui/color_controls.h"

namespace wyl {

class CRemotePSlDlg : public ui::CBlackDlg {
 public:
  enum { kTemplateId = 336, kItemName = 1009, kLabel = 1001, kBack = 1197, kFore = 1199, kText = 1198,
         kMin = 1404, kMax = 1403, kUnlock = 1015 };
  static DialogTemplate Template();
  explicit CRemotePSlDlg(Window* parent);
  KnobRangeProps m_props;
  ui::CColorSelect& Swatch(int id) { return id == kBack ? m_back : id == kFore ? m_fore : m_text; }

 protected:
  bool OnInitDialog() override;
  bool OnCommand(int id, int code, Window* sender) override;
  void OnOK() override;

 private:
  ui::CColorSelect m_back, m_fore, m_text;
};

class CRemotePTxtDlg : public ui::CBlackDlg {
 public:
  enum { kTemplateId = 335, kTextEdit = 1001, kBack = 1197, kText = 1198, kMultiplier = 1009 };
  static DialogTemplate Template();
  explicit CRemotePTxtDlg(Window* parent);
  KnobTextProps m_props;
  ui::CColorSelect& Swatch(int id) { return id == kBack ? m_back : m_text; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  double m_dMultiplier = 1.0;
  ui::CColorSelect m_back, m_text;
};

}  // namespace wyl
