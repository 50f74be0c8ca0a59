// COptionsDlg: the Options dialog (195). It shows and edits OptionsValues;
// OK ends only when every field holds a number in its range.
#pragma once

#include "app/options_values.h"
#include "ui/black_dlg.h"

namespace wyl {

class COptionsDlg : public ui::CBlackDlg {
 public:
  explicit COptionsDlg(Window* parent = nullptr);
  static DialogTemplate Template();
  OptionsValues m_values;

  // Fills the fields from m_values before DoModal; after IDOK m_values holds the fields.
  int DoModal();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  bool m_dry = true, m_tablet = false, m_preview = false;
  int m_crisp = 30, m_crispResize = 15, m_video3 = 5, m_video4 = 20, m_video5 = 3;
  double m_radius = 1.5, m_amount = 1.0;
};

}  // namespace wyl
