#include "painting/windows/light3d_graph_dlg.h"

#include <algorithm>

namespace wyl {

CLight3dGraphDlg::CLight3dGraphDlg(Window* parent) : CBlackDlg(MakeTemplate(), parent) {}

DialogTemplate CLight3dGraphDlg::MakeTemplate() {
  DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Thickness Graph";
  t.size = {214, 160};
  t.controls = {
      {ControlKind::StaticText, kPlaceholder, {7, 4, 207, 108}, "", ws::kHidden},
      {ControlKind::StaticText, -1, {7, 110, 60, 118}, "Dark"},
      {ControlKind::StaticText, -1, {77, 110, 137, 118}, "Brush Strokes", ws::kCenter},
      {ControlKind::StaticText, -1, {154, 110, 207, 118}, "Light", ws::kRight},
      {ControlKind::PushButton, kReset, {7, 140, 57, 154}, "Reset", ws::kTabStop},
      {ControlKind::PushButton, IDOK, {102, 140, 152, 154}, "OK", ws::kDefaultButton | ws::kTabStop},
      {ControlKind::PushButton, IDCANCEL, {157, 140, 207, 154}, "Cancel", ws::kTabStop},
  };
  return t;
}

bool CLight3dGraphDlg::OnInitDialog() {
  CBlackDlg::OnInitDialog();
  m_curve.m_dTension = 0.1;
  m_curve.m_crA = 0x417CAE;
  m_curve.SetDisplayOptions(false, false, false, false);
  m_curve.CreateOverControl(this, GetDlgItem(kPlaceholder));
  m_curve.RemoveAllPoints();
  if (m_pX && m_pY) {
    const size_t n = std::min(m_pX->size(), m_pY->size());
    for (size_t i = 0; i < n; ++i) m_curve.AddPoint((*m_pX)[i] / 10000.0, 1.0 - (*m_pY)[i] / 10000.0);
  }
  m_curve.UpdateCurve();
  m_curve.Invalidate();
  return true;
}

void CLight3dGraphDlg::OnOK() {
  if (!UpdateData(true)) return;
  if (m_pTable && m_pX) {
    m_pX->clear();
    if (m_pY) m_pY->clear();
    for (int i = 0; i < m_curve.GetPointCount(); ++i) {
      double x = 0, y = 0;
      m_curve.GetPoint(i, &x, &y);
      m_pX->push_back(int(x * 10000));
      if (m_pY) m_pY->push_back(int((1 - y) * 10000));
    }
    for (int i = 0; i < 256; ++i) m_pTable[i] = uint8_t(255 - m_curve.m_table[i]);
    // The untouched straight curve is the identity, exactly.
    const bool straight = m_pY && m_pX->size() == 2 && (*m_pX)[0] == 0 && (*m_pY)[0] == 0 &&
                          (*m_pX)[1] == 10000 && (*m_pY)[1] == 10000;
    if (straight)
      for (int i = 0; i < 256; ++i) m_pTable[i] = uint8_t(i);
  }
  EndDialog(IDOK);
}

void CLight3dGraphDlg::OnReset() {
  m_curve.RemoveAllPoints();
  m_curve.AddPoint(0, 1);
  m_curve.AddPoint(1, 0);
  m_curve.UpdateCurve();
  m_curve.Invalidate();
}

bool CLight3dGraphDlg::OnCommand(int id, int code, Window* sender) {
  if (id == kReset && code == BN_CLICKED) {
    OnReset();
    return true;
  }
  return CBlackDlg::OnCommand(id, code, sender);
}

}  // namespace wyl
