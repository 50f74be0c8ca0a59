#include "tools/windows/batch_modulation_dlg.h"

#include <climits>

#include "document/batch/batch_output_names.h"
#include "platform/gui/message_box.h"
#include "ui/path_dialog.h"

namespace wyl {

CBatchModulationDlg::CBatchModulationDlg(Window* parent, Profile& profile)
    : CBlackDlg(MakeTemplate(), parent), m_profile(profile) {
  m_Values.ReadDefaults(m_profile);
  Attach(kFormat, m_format);
  BindText(kOutputFolder, &m_Values.m_strOutputFolder, 4000);
  BindText(kPrefix, &m_Values.m_strPrefix, 200);
  BindText(kSuffix, &m_Values.m_strSuffix, 200);
  BindInt(kStopAfter, &m_Values.m_nStopAfter, INT_MIN + 1, INT_MAX);
  BindInt(kSteps, &m_Values.m_nSteps, INT_MIN + 1, INT_MAX);
  BindBool(kResize, &m_bResize);
  BindInt(kResizeTo, &m_Values.m_nResizeTo, INT_MIN + 1, INT_MAX);
  BindComboIndex(kFormat, &m_Values.m_nFormat);
}

DialogTemplate CBatchModulationDlg::MakeTemplate() {
  DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Batch (Modulation)";
  t.size = {380, 262};
  const uint32_t b = ws::kTabStop, e = ws::kClientEdge | ws::kTabStop;
  t.controls = {
      {ControlKind::StaticText, -1, {7, 7, 373, 25},
       "Modulation Batch uses current input image and current template where parameters will modulate according "
       "to the Panel"},
      {ControlKind::Custom, kHeadParams, {7, 28, 185, 38}, "Modulated Paramters"},
      {ControlKind::StaticText, kListHolder, {7, 41, 185, 150}, "", ws::kBorder},
      {ControlKind::StaticText, -1, {7, 156, 40, 165}, "Steps"},
      {ControlKind::Edit, kSteps, {42, 154, 72, 166}, "", e},
      {ControlKind::StaticText, -1, {76, 156, 100, 165}, "(2...)"},
      {ControlKind::StaticText, -1, {7, 169, 185, 188}, "Number of steps (files) the parameters will change"},
      {ControlKind::Custom, kHeadOutput, {195, 28, 373, 38}, "Output Folder "},
      {ControlKind::Edit, kOutputFolder, {195, 42, 351, 54}, "", e},
      {ControlKind::PushButton, kBrowse, {355, 41, 373, 55}, "...", b},
      {ControlKind::Custom, kHeadName, {195, 60, 373, 70}, "Name Conventon"},
      {ControlKind::StaticText, -1, {195, 76, 225, 85}, "Prefix"},
      {ControlKind::Edit, kPrefix, {227, 74, 373, 86}, "", e},
      {ControlKind::StaticText, -1, {195, 92, 225, 101}, "Suffix"},
      {ControlKind::Edit, kSuffix, {227, 90, 268, 102}, "", e},
      {ControlKind::StaticText, -1, {271, 92, 373, 101}, "_XXX (modulation value)"},
      {ControlKind::StaticText, -1, {195, 108, 373, 117}, "Example"},
      {ControlKind::Edit, kExample, {195, 119, 373, 151}, "", ws::kClientEdge | ws::kMultiLine | ws::kReadOnly},
      {ControlKind::Custom, kHeadFormat, {195, 156, 373, 166}, "Format"},
      {ControlKind::ComboBox, kFormat, {195, 170, 290, 182}, "", b},
      {ControlKind::CheckBox, kResize, {195, 188, 240, 198}, "Resize to", b},
      {ControlKind::Edit, kResizeTo, {242, 187, 282, 199}, "", e},
      {ControlKind::StaticText, -1, {286, 189, 320, 198}, "pixels"},
      {ControlKind::StaticText, -1, {7, 194, 45, 203}, "Stop After"},
      {ControlKind::Edit, kStopAfter, {47, 192, 93, 204}, "", e},
      {ControlKind::StaticText, -1, {7, 207, 185, 216}, "Rel. Strokes in Detail Cycle"},
      {ControlKind::PushButton, IDOK, {263, 244, 315, 258}, "Start", ws::kDefaultButton | b},
      {ControlKind::PushButton, IDCANCEL, {321, 244, 373, 258}, "Cancel", b},
  };
  return t;
}

std::unique_ptr<Window> CBatchModulationDlg::CreateControl(const ControlTemplate& t) {
  switch (t.id) {
    case kHeadParams: case kHeadOutput: case kHeadName: case kHeadFormat: return std::make_unique<ui::CHeadStatic>();
    default: return CBlackDlg::CreateControl(t);
  }
}

bool CBatchModulationDlg::OnInitDialog() {
  ExcludeControl(kListHolder);
  m_bResize = m_Values.m_bResize != 0;
  CBlackDlg::OnInitDialog();
  for (const char* f : {"Jpeg File (*.jpg)", "PNG File (*.png)", "Tiff File (*.tif)"}) m_format.AddString(f);
  UpdateData(false);
  UpdateExample();
  m_List.CreateOverControl(this, GetControl(kListHolder));
  if (m_pKnobPanel)
    for (const std::string& row : ModulatedParameterRows(*m_pKnobPanel)) m_List.AddItem(row, row, 0, 0);
  return true;
}

void CBatchModulationDlg::UpdateExample() {
  m_Values.UpdateExample();
  SetControlText(kExample, m_Values.m_strExample);
}

void CBatchModulationDlg::OnOK() {
  if (!UpdateData(true)) return;
  m_Values.m_bResize = m_bResize ? 1 : 0;
  const std::string why = m_Values.CheckStart();
  if (!why.empty()) {
    MessageBox(this, why, {}, MB_OK);
    return;
  }
  m_Values.StoreForStart(m_profile);
  CBlackDlg::OnOK();
}

bool CBatchModulationDlg::OnCommand(int id, int code, Window* sender) {
  // The example follows the name's parts and the folder as they are typed.
  if (code == EN_CHANGE && (id == kPrefix || id == kSuffix || id == kOutputFolder)) {
    (id == kPrefix ? m_Values.m_strPrefix : id == kSuffix ? m_Values.m_strSuffix : m_Values.m_strOutputFolder) =
        GetControlText(id);
    UpdateExample();
    return true;
  }
  if (id == kBrowse) {
    UpdateData(true);
    ui::CPathDialog dlg("Select Directory", "Output Folder", m_profile.GetProfileString(kBatchSection, "TempOut", ""), this);
    if (dlg.DoModal() == IDOK) {
      m_profile.WriteProfileString(kBatchSection, "TempOut", dlg.GetPathName());
      m_Values.m_strOutputFolder = dlg.GetPathName();
    }
    UpdateData(false);
    UpdateExample();
    return true;
  }
  return CBlackDlg::OnCommand(id, code, sender);
}

bool CBatchModulationDlg::OnMouseWheel(unsigned keys, int delta, Point screen) {
  const bool done = m_List.RouteMouseWheel(keys, delta, screen);
  return CBlackDlg::OnMouseWheel(keys, delta, screen) || done;
}

}  // namespace wyl
