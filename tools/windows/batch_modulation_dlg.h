// CBatchModulationDlg: "Batch (Modulation)". Shows the parameters that a
// modulator of the knob panel moves, with their ranges, and takes the number
// of paintings, the output folder, the naming and format, an optional resize
// and the fallback stop point. Start stores the naming choices in "Batch".
#pragma once

#include <memory>

#include "tools/batch_modulation_values.h"
#include "ui/black_combo_box.h"
#include "ui/black_dlg.h"
#include "ui/black_simple_list.h"
#include "ui/head_static.h"

namespace wyl {

class CBatchModulationDlg : public ui::CBlackDlg {
 public:
  enum {
    kTemplateId = 337, kStopAfter = 1001, kResizeTo = 1002, kResize = 1006, kExample = 1009, kSteps = 1011,
    kOutputFolder = 1012, kBrowse = 1013, kHeadOutput = 1034, kHeadParams = 1035, kFormat = 1037,
    kHeadName = 1038, kHeadFormat = 1044, kPrefix = 1069, kSuffix = 1070, kListHolder = 1342
  };
  explicit CBatchModulationDlg(Window* parent, Profile& profile = Profile::App());
  static DialogTemplate MakeTemplate();

  CKnobPanel* m_pKnobPanel = nullptr;
  BatchModulationValues m_Values;

  void UpdateExample();
  ui::CBlackSimpleList m_List;

 protected:
  std::unique_ptr<Window> CreateControl(const ControlTemplate& t) override;
  bool OnInitDialog() override;
  void OnOK() override;
  bool OnCommand(int id, int code, Window* sender) override;
  bool OnMouseWheel(unsigned keys, int delta, Point screen) override;

 private:
  Profile& m_profile;
  ui::CBlackComboBox m_format;
  bool m_bResize = false;
};

}  // namespace wyl
