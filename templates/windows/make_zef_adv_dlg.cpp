#include "templates/windows/make_zef_adv_dlg.h"

#include <climits>

namespace wyl {

CMakeZEFAdvDlg::CMakeZEFAdvDlg(Window* parent) : CBlackDlg(MakeTemplate(), parent) {
  Attach(kMethod, m_method);
  Attach(kStyle, m_style);
  Attach(kMosaic, m_mosaic);
  for (int i = 0; i < 4; ++i) Attach(1245 + i, m_heads[i]);
}

DialogTemplate CMakeZEFAdvDlg::MakeTemplate() {
  DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Advanced ZEF Settings";
  t.size = {230, 300};
  const uint32_t edit = ws::kClientEdge | ws::kTabStop, list = ws::kTabStop | ws::kDropDownList;
  t.controls = {
      {ControlKind::StaticText, 1245, {7, 4, 223, 14}, "Brush Options"},
      {ControlKind::CheckBox, kDisableRotation, {10, 18, 220, 28}, "Disable Brush Rotation", ws::kTabStop},
      {ControlKind::StaticText, -1, {22, 33, 110, 42}, "Limit Rotation Angle"},
      {ControlKind::Edit, kLimit, {112, 31, 146, 42}, "", edit},
      {ControlKind::StaticText, -1, {152, 33, 178, 42}, "offset"},
      {ControlKind::Edit, kOffset, {180, 31, 220, 42}, "", edit},
      {ControlKind::CheckBox, kDisableSize, {10, 47, 220, 57}, "Disable Random Brush Size", ws::kTabStop},
      {ControlKind::CheckBox, kDisableMirroring, {10, 60, 220, 70}, "Disable Brush Mirroring", ws::kTabStop},
      {ControlKind::StaticText, 1246, {7, 78, 223, 88}, "Brush Placement"},
      {ControlKind::StaticText, -1, {10, 94, 50, 103}, "Grid X"},
      {ControlKind::Edit, kGridX, {52, 92, 86, 103}, "", edit},
      {ControlKind::StaticText, -1, {90, 94, 150, 103}, "(0 - random)"},
      {ControlKind::StaticText, -1, {10, 109, 50, 118}, "Grid Y"},
      {ControlKind::Edit, kGridY, {52, 107, 86, 118}, "", edit},
      {ControlKind::StaticText, -1, {90, 109, 150, 118}, "(0 - random)"},
      {ControlKind::StaticText, 1247, {7, 126, 223, 136}, "Cross-hatch"},
      {ControlKind::StaticText, -1, {10, 142, 70, 151}, "Style"},
      {ControlKind::ComboBox, kStyle, {72, 140, 220, 152}, "", list},
      {ControlKind::StaticText, -1, {10, 158, 70, 167}, "Method"},
      {ControlKind::ComboBox, kMethod, {72, 156, 220, 168}, "", list},
      {ControlKind::StaticText, -1, {10, 174, 70, 183}, "Strength"},
      {ControlKind::Edit, kStrength, {72, 172, 106, 183}, "", edit},
      {ControlKind::StaticText, -1, {110, 174, 170, 183}, "(0...255)"},
      {ControlKind::StaticText, -1, {10, 189, 70, 198}, "Coverage Shift"},
      {ControlKind::Edit, kShift, {72, 187, 106, 198}, "", edit},
      {ControlKind::StaticText, -1, {110, 189, 190, 198}, "(-100...0...100)"},
      {ControlKind::StaticText, 1248, {7, 206, 223, 216}, "Mosaic Engine"},
      {ControlKind::ComboBox, kMosaic, {10, 220, 220, 232}, "", list},
      {ControlKind::PushButton, IDOK, {116, 282, 166, 296}, "OK", ws::kDefaultButton | ws::kTabStop},
      {ControlKind::PushButton, IDCANCEL, {170, 282, 220, 296}, "Cancel", ws::kTabStop},
  };
  return t;
}

bool CMakeZEFAdvDlg::OnInitDialog() {
  for (const auto& m : CrossHatchMethods()) m_method.AddString(m);
  BindSlider(kDisableRotation, &m_values.disableRotation, 0, 1);
  BindSlider(kDisableSize, &m_values.disableRandomSize, 0, 1);
  BindInt(kGridX, &m_values.gridX, 0, INT_MAX);
  BindInt(kGridY, &m_values.gridY, 0, INT_MAX);
  BindComboIndex(kMethod, &m_values.hatchMethod);
  BindInt(kStrength, &m_values.hatchStrength, 0, INT_MAX);
  BindInt(kShift, &m_values.coverageShift, INT_MIN, INT_MAX);
  BindSlider(kDisableMirroring, &m_values.disableMirroring, 0, 1);
  BindComboIndex(kStyle, &m_nStyle);
  BindComboIndex(kMosaic, &m_values.mosaicMode);
  BindInt(kLimit, &m_values.rotationLimit, INT_MIN, INT_MAX);
  BindInt(kOffset, &m_values.rotationOffset, INT_MIN, INT_MAX);
  // The style list, with the template's style selected by its exact text.
  const auto styles = ListCrossHatchStyles(m_styleFolder);
  for (const auto& s : styles) m_style.AddString(s);
  m_nStyle = 0;
  for (size_t i = 1; i < styles.size(); ++i)
    if (styles[i] == m_values.hatchStyle) m_nStyle = int(i);
  for (const auto& m : MosaicModes()) m_mosaic.AddString(m);
  CBlackDlg::OnInitDialog();
  EnableRotationEdits();
  return true;
}

void CMakeZEFAdvDlg::EnableRotationEdits() {
  EnableControl(kLimit, m_values.disableRotation == 0);
  EnableControl(kOffset, m_values.disableRotation == 0);
}

void CMakeZEFAdvDlg::OnOK() {
  if (!UpdateData(true)) return;
  m_values.hatchStyle = m_nStyle > 0 ? m_style.GetLBText(m_nStyle) : std::string();
  EndDialog(IDOK);
}

bool CMakeZEFAdvDlg::OnCommand(int id, int code, Window* sender) {
  if (id == kDisableRotation && code == BN_CLICKED) {
    UpdateData(true);
    EnableRotationEdits();
    return true;
  }
  if (id == kStyle && code == CBN_SELCHANGE) {
    // Choosing a style resets its strength and coverage shift.
    UpdateData(true);
    m_values.hatchStrength = 192;
    m_values.coverageShift = 0;
    UpdateData(false);
    return true;
  }
  return CBlackDlg::OnCommand(id, code, sender);
}

}  // namespace wyl
