// The Properties dialogs of knob panel elements.
#include "painting/windows/remote_props_dlg.h"

#include "platform/gui/gui_defs.h"

namespace wyl {

DialogTemplate CRemotePSlDlg::Template() {
  DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Properties";
  t.size = {271, 157};
  using K = ControlKind;
  t.controls = {
      {K::StaticText, -1, {10, 6, 80, 16}, "Item Name"},
      {K::Edit, kItemName, {84, 4, 261, 16}, "", ws::kReadOnly},
      {K::StaticText, -1, {10, 24, 80, 34}, "Label"},
      {K::Edit, kLabel, {84, 22, 261, 34}, ""},
      {K::StaticText, -1, {10, 44, 80, 54}, "Background Color"},
      {K::StaticText, kBack, {84, 42, 140, 54}, ""},
      {K::StaticText, -1, {10, 60, 80, 70}, "Foreground Color"},
      {K::StaticText, kFore, {84, 58, 140, 70}, ""},
      {K::StaticText, -1, {10, 76, 80, 86}, "Text Color"},
      {K::StaticText, kText, {84, 74, 140, 86}, ""},
      {K::GroupBox, -1, {150, 40, 261, 104}, "Control Range"},
      {K::StaticText, -1, {158, 54, 198, 64}, "Min Value"},
      {K::Edit, kMin, {200, 52, 254, 64}, "", ws::kDisabled},
      {K::StaticText, -1, {158, 70, 198, 80}, "Max value"},
      {K::Edit, kMax, {200, 68, 254, 80}, "", ws::kDisabled},
      {K::PushButton, kUnlock, {200, 85, 254, 98}, "Unlock"},
      {K::PushButton, IDOK, {157, 137, 207, 151}, "OK", ws::kDefaultButton},
      {K::PushButton, IDCANCEL, {211, 137, 261, 151}, "Cancel"},
  };
  return t;
}

CRemotePSlDlg::CRemotePSlDlg(Window* parent) : CBlackDlg(Template(), parent) {
  BindText(kItemName, &m_props.itemName);
  BindText(kLabel, &m_props.label);
  BindDouble(kMin, &m_props.minimum, -1e9, 1e9);
  BindDouble(kMax, &m_props.maximum, -1e9, 1e9);
}

bool CRemotePSlDlg::OnInitDialog() {
  CBlackDlg::OnInitDialog();
  m_back.SetColor(m_props.back);
  m_fore.SetColor(m_props.fore);
  m_text.SetColor(m_props.text);
  m_back.CreateOverControl(this, GetControl(kBack));
  m_fore.CreateOverControl(this, GetControl(kFore));
  m_text.CreateOverControl(this, GetControl(kText));
  m_back.SetColor(m_props.back);
  m_fore.SetColor(m_props.fore);
  m_text.SetColor(m_props.text);
  for (int id : {kMin, kMax})
    if (Window* w = GetControl(id)) w->EnableWindow(false);
  return true;
}

bool CRemotePSlDlg::OnCommand(int id, int code, Window* sender) {
  if (id == kUnlock) {
    for (int e : {kMin, kMax})
      if (Window* w = GetControl(e)) w->EnableWindow(true);
    return true;
  }
  return CBlackDlg::OnCommand(id, code, sender);
}

void CRemotePSlDlg::OnOK() {
  const KnobRangeProps before = m_props;
  if (!UpdateData(true)) return;
  if (m_props.minimum > m_props.maximum) {
    // A range that ends below its start is refused; the dialog stays open.
    m_props.minimum = before.minimum;
    m_props.maximum = before.maximum;
    UpdateData(false);
    return;
  }
  m_props.back = m_back.GetColor();
  m_props.fore = m_fore.GetColor();
  m_props.text = m_text.GetColor();
  EndDialog(IDOK);
}

DialogTemplate CRemotePTxtDlg::Template() {
  DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Properties";
  t.size = {365, 159};
  using K = ControlKind;
  t.controls = {
      {K::Edit, kTextEdit, {10, 4, 355, 70}, "", ws::kMultiLine | ws::kWantReturn},
      {K::StaticText, -1, {10, 80, 80, 90}, "Background Color"},
      {K::StaticText, kBack, {84, 78, 140, 90}, ""},
      {K::StaticText, -1, {10, 96, 80, 106}, "Text Color"},
      {K::StaticText, kText, {84, 94, 140, 106}, ""},
      {K::StaticText, -1, {170, 80, 260, 90}, "Font Size Multiplier"},
      {K::Edit, kMultiplier, {264, 78, 310, 90}, ""},
      {K::StaticText, -1, {314, 80, 355, 90}, "1.0-2.0"},
      {K::PushButton, IDOK, {251, 139, 301, 153}, "OK", ws::kDefaultButton},
      {K::PushButton, IDCANCEL, {305, 139, 355, 153}, "Cancel"},
  };
  return t;
}

CRemotePTxtDlg::CRemotePTxtDlg(Window* parent) : CBlackDlg(Template(), parent) {
  BindText(kTextEdit, &m_props.text);
  BindDouble(kMultiplier, &m_dMultiplier, -1e6, 1e6);
}

bool CRemotePTxtDlg::OnInitDialog() {
  m_dMultiplier = m_props.multiplier;
  CBlackDlg::OnInitDialog();
  m_back.CreateOverControl(this, GetControl(kBack));
  m_text.CreateOverControl(this, GetControl(kText));
  m_back.SetColor(m_props.back);
  m_text.SetColor(m_props.text_color);
  return true;
}

void CRemotePTxtDlg::OnOK() {
  if (!UpdateData(true)) return;
  m_props.multiplier = static_cast<float>(m_dMultiplier);
  m_props.back = m_back.GetColor();
  m_props.text_color = m_text.GetColor();
  EndDialog(IDOK);
}

}  // namespace wyl
