#include "tools/windows/hue_sat_dlg.h"

#include <climits>

#include "ui/black_slider.h"

namespace wyl {

CHueSatDlg::CHueSatDlg(Window* parent, Profile& profile) : CBlackDlg(MakeTemplate(), parent), m_profile(profile) {
  m_Values.adaptive = ReadAdaptiveSaturation(m_profile);
  BindInt(kHueEdit, &m_Values.hue, INT_MIN + 1, INT_MAX);
  BindInt(kSatEdit, &m_Values.saturation, INT_MIN + 1, INT_MAX);
  BindInt(kLightEdit, &m_Values.lightness, INT_MIN + 1, INT_MAX);
  BindBool(kAdaptive, &m_Values.adaptive);
}

DialogTemplate CHueSatDlg::MakeTemplate() {
  DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Hue/Saturation";
  t.size = {220, 142};
  const uint32_t edit = ws::kClientEdge | ws::kTabStop;
  t.controls = {
      {ControlKind::StaticText, -1, {11, 3, 90, 11}, "Hue"},
      {ControlKind::Slider, kHueSlider, {12, 12, 184, 25}, ""},
      {ControlKind::Edit, kHueEdit, {188, 12, 212, 25}, "", edit},
      {ControlKind::StaticText, -1, {11, 30, 90, 38}, "Saturation"},
      {ControlKind::Slider, kSatSlider, {12, 39, 184, 52}, ""},
      {ControlKind::Edit, kSatEdit, {188, 39, 212, 52}, "", edit},
      {ControlKind::StaticText, -1, {11, 57, 90, 65}, "Lightness"},
      {ControlKind::Slider, kLightSlider, {12, 66, 184, 79}, ""},
      {ControlKind::Edit, kLightEdit, {188, 66, 212, 79}, "", edit},
      {ControlKind::CheckBox, kAdaptive, {12, 84, 140, 94}, "Adaptive Saturation", ws::kTabStop},
      {ControlKind::PushButton, kReset, {7, 121, 57, 135}, "Reset", ws::kTabStop},
      {ControlKind::PushButton, IDCANCEL, {103, 121, 153, 135}, "Cancel", ws::kTabStop},
      {ControlKind::PushButton, IDOK, {162, 121, 212, 135}, "OK", ws::kDefaultButton | ws::kTabStop},
  };
  return t;
}

void CHueSatDlg::UpdatePreview() {
  if (!m_pPreviewPixels || !m_pSourcePixels) return;
  ApplyHueSatPreview(m_Values, m_pSourcePixels, m_pPreviewPixels, m_nWidth, m_nHeight);
  if (m_pPreview && m_pPreview->IsCreated()) m_pPreview->Invalidate(false);
}

bool CHueSatDlg::OnInitDialog() {
  CBlackDlg::OnInitDialog();
  SetupSlider(kHueSlider, 0, 360, m_Values.hue + kHueSliderOffset, ui::CBlackSlider::kPlain);
  LinkSliderAndEdit(kHueSlider, kHueEdit, 1.0, kHueSliderOffset);
  SetupSlider(kSatSlider, 0, 200, m_Values.saturation + kSatSliderOffset, ui::CBlackSlider::kPlain);
  LinkSliderAndEdit(kSatSlider, kSatEdit, 1.0, kSatSliderOffset);
  SetupSlider(kLightSlider, 0, 200, m_Values.lightness + kSatSliderOffset, ui::CBlackSlider::kPlain);
  LinkSliderAndEdit(kLightSlider, kLightEdit, 1.0, kSatSliderOffset);
  UpdateData(false);
  UpdatePreview();
  return true;
}

void CHueSatDlg::OnScroll(Orientation o, int code, int pos, Window* sender) {
  m_Values.hue = GetSliderPos(kHueSlider) - kHueSliderOffset;
  m_Values.saturation = GetSliderPos(kSatSlider) - kSatSliderOffset;
  m_Values.lightness = GetSliderPos(kLightSlider) - kSatSliderOffset;
  UpdatePreview();
  CBlackDlg::OnScroll(o, code, pos, sender);
}

bool CHueSatDlg::OnCommand(int id, int code, Window* sender) {
  if (id == kAdaptive && code == BN_CLICKED) {
    const bool handled = CBlackDlg::OnCommand(id, code, sender);
    UpdateData(true);
    WriteAdaptiveSaturation(m_profile, m_Values.adaptive);
    OnScroll(Orientation::Horizontal, 8, 0, GetControl(kHueSlider));
    return handled || true;
  }
  if (id == kReset && code == BN_CLICKED) {
    SetSliderPos(kHueSlider, kHueSliderOffset);
    SetSliderPos(kSatSlider, kSatSliderOffset);
    SetSliderPos(kLightSlider, kSatSliderOffset);
    OnScroll(Orientation::Horizontal, 8, 0, GetControl(kHueSlider));
    UpdateData(false);
    return true;
  }
  return CBlackDlg::OnCommand(id, code, sender);
}

bool CHueSatDlg::OnMouseWheel(unsigned keys, int delta, Point screen) {
  bool done = false;
  for (int id : {kHueSlider, kSatSlider, kLightSlider}) done = RouteMouseWheelToSlider(id, keys, delta, screen) || done;
  for (int id : {kHueEdit, kSatEdit, kLightEdit}) done = RouteMouseWheelToEdit(id, keys, delta, screen) || done;
  return CBlackDlg::OnMouseWheel(keys, delta, screen) || done;
}

void CHueSatDlg::OnOK() {
  if (!UpdateData(true)) return;
  EndDialog(IDOK);
}

}  // namespace wyl
