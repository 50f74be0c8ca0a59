#include "ui/simple_name_dlg.h"

namespace wyl::ui {

DialogTemplate CSimpleNameDlg::Template() {
  DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Enter Name";
  t.size = {186, 46};
  t.controls = {
      {ControlKind::Edit, kEditId, {7, 7, 179, 21}, "", ws::kClientEdge},
      {ControlKind::PushButton, IDOK, {75, 27, 125, 41}, "OK", ws::kDefaultButton},
      {ControlKind::PushButton, IDCANCEL, {129, 27, 179, 41}, "Cancel"},
  };
  return t;
}

CSimpleNameDlg::CSimpleNameDlg(Window* parent) : CBlackDlg(Template(), parent) {}

bool CSimpleNameDlg::OnInitDialog() {
  CBlackDlg::OnInitDialog();
  if (Window* e = GetControl(kEditId)) {
    e->SetWindowText(m_strName);
    e->SetFocus();
  }
  return true;
}

void CSimpleNameDlg::OnOK() {
  if (Window* e = GetControl(kEditId)) m_strName = e->GetWindowText();
  CBlackDlg::OnOK();
}

}  // namespace wyl::ui
