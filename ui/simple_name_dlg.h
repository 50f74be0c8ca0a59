// CSimpleNameDlg: the modal "Enter Name" dialog (262) that asks for one line
// of text. The caller proposes the name, runs DoModal and reads m_strName on
// IDOK; Cancel leaves it as proposed. Any text is accepted.
#pragma once

#include <string>

#include "ui/black_dlg.h"

namespace wyl::ui {

class CSimpleNameDlg : public CBlackDlg {
 public:
  enum { kTemplateId = 262, kEditId = 1009 };
  static DialogTemplate Template();
  explicit CSimpleNameDlg(Window* parent = nullptr);
  std::string m_strName;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
};

}  // namespace wyl::ui
