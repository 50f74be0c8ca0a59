#include "tools/windows/reduce_colors_dlg.h"

#include <climits>
#include <cstring>

#include "platform/gui/cursor.h"
#include "tools/image_adjust_values.h"
#include "ui/black_slider.h"

namespace wyl {

CReduceColorsDlg::CReduceColorsDlg(Window* parent, Profile& profile)
    : CBlackDlg(MakeTemplate(), parent), m_profile(profile) {
  m_nColors = ReadReduceColourCount(m_profile);
  BindInt(kCountEdit, &m_nColors, INT_MIN + 1, INT_MAX);
}

DialogTemplate CReduceColorsDlg::MakeTemplate() {
  DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Reduce Colors";
  t.size = {196, 72};
  t.controls = {
      {ControlKind::StaticText, -1, {11, 3, 80, 11}, "Colors"},
      {ControlKind::Slider, kCountSlider, {12, 12, 162, 25}, ""},
      {ControlKind::Edit, kCountEdit, {166, 12, 188, 25}, "", ws::kClientEdge | ws::kTabStop},
      {ControlKind::PushButton, IDCANCEL, {79, 51, 129, 65}, "Cancel", ws::kTabStop},
      {ControlKind::PushButton, IDOK, {138, 51, 188, 65}, "OK", ws::kDefaultButton | ws::kTabStop},
  };
  return t;
}

void CReduceColorsDlg::Reduce() {
  OverrideCursor wait;
  if (ApplyReduceColours(m_pSource, m_pWorking, m_nWidth, m_nHeight, m_nColors)) ++m_nReductions;
}

bool CReduceColorsDlg::OnInitDialog() {
  CBlackDlg::OnInitDialog();
  SetupSlider(kCountSlider, kReduceColoursMin, kReduceColoursMax, m_nColors, ui::CBlackSlider::kPlain);
  LinkSliderAndEdit(kCountSlider, kCountEdit, 1.0, 0);
  UpdateData(false);
  if (m_pWorking && m_pSource && m_nWidth > 0 && m_nHeight > 0) {
    if (m_fnRefreshView) {
      Reduce();
      m_fnRefreshView();
    } else {
      std::memcpy(m_pWorking, m_pSource, size_t(m_nWidth) * size_t(m_nHeight) * 3);  // no view: no reduction
    }
  }
  return true;
}

void CReduceColorsDlg::OnScroll(Orientation o, int code, int pos, Window* sender) {
  if (code == 8) {
    m_nColors = GetSliderPos(kCountSlider);
    if (m_pWorking && m_pSource && m_nWidth > 0 && m_nHeight > 0) {
      Reduce();
      if (m_fnRefreshView) m_fnRefreshView();
      WriteReduceColourCount(m_profile, m_nColors);
    }
    UpdateData(false);
  }
  CBlackDlg::OnScroll(o, code, pos, sender);
}

bool CReduceColorsDlg::OnMouseWheel(unsigned keys, int delta, Point screen) {
  bool done = RouteMouseWheelToSlider(kCountSlider, keys, delta, screen);
  done = RouteMouseWheelToEdit(kCountEdit, keys, delta, screen) || done;
  return CBlackDlg::OnMouseWheel(keys, delta, screen) || done;
}

}  // namespace wyl
