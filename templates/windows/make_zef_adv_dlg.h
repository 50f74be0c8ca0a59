// CMakeZEFAdvDlg: the "Advanced ZEF Settings" dialog (248) behind the
// template editor's "Advanced" command. It edits an AdvancedTemplateOptions
// the caller fills before DoModal and reads back after OK.
#pragma once

#include <filesystem>

#include "templates/advanced_template_options.h"
#include "ui/black_combo_box.h"
#include "ui/black_dlg.h"
#include "ui/head_static.h"

namespace wyl {

class CMakeZEFAdvDlg : public ui::CBlackDlg {
 public:
  enum {
    kTemplateId = 248, kDisableRotation = 1006, kDisableSize = 1007, kDisableMirroring = 1008, kGridX = 1001,
    kGridY = 1002, kMethod = 1013, kStrength = 1009, kShift = 1010, kStyle = 1012, kMosaic = 1014,
    kLimit = 1011, kOffset = 1005,
  };
  explicit CMakeZEFAdvDlg(Window* parent = nullptr);
  static DialogTemplate MakeTemplate();

  AdvancedTemplateOptions m_values;
  std::filesystem::path m_styleFolder = CrossHatchFolder();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  bool OnCommand(int id, int code, Window* sender) override;

 private:
  void EnableRotationEdits();
  ui::CBlackComboBox m_method, m_style, m_mosaic;
  ui::CHeadStatic m_heads[4];
  int m_nStyle = 0;
};

}  // namespace wyl
