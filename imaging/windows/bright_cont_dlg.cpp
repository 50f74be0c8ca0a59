#include "imaging/windows/bright_cont_dlg.h"

#include <climits>
#include <cstring>

#include "ui/black_slider.h"

namespace wyl {

CBrightContDlg::CBrightContDlg(Window* parent) : CBlackDlg(MakeTemplate(), parent) {
  // Integers without a range of their own: the sliders keep them in -127..127.
  BindInt(kBrightEdit, &m_nBrightness, INT_MIN + 1, INT_MAX);
  BindInt(kContEdit, &m_nContrast, INT_MIN + 1, INT_MAX);
}

DialogTemplate CBrightContDlg::MakeTemplate() {
  DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Brightness/Contrast";
  t.size = {196, 94};
  t.controls = {
      // The labels are wider than the classic face needed: the substituted face is wider.
      {ControlKind::StaticText, -1, {11, 3, 80, 11}, "Brightness"},
      {ControlKind::Slider, kBrightSlider, {12, 12, 165, 25}, ""},
      {ControlKind::Edit, kBrightEdit, {167, 13, 188, 27}, "", ws::kClientEdge | ws::kTabStop},
      {ControlKind::StaticText, -1, {11, 30, 80, 38}, "Contrast"},
      {ControlKind::Slider, kContSlider, {12, 38, 165, 52}, ""},
      {ControlKind::Edit, kContEdit, {167, 38, 188, 52}, "", ws::kClientEdge | ws::kTabStop},
      {ControlKind::PushButton, kReset, {7, 73, 57, 87}, "Reset", ws::kTabStop},
      {ControlKind::PushButton, IDCANCEL, {79, 73, 129, 87}, "Cancel", ws::kTabStop},
      {ControlKind::PushButton, IDOK, {138, 73, 188, 87}, "OK", ws::kDefaultButton | ws::kTabStop},
  };
  return t;
}

void CBrightContDlg::ReRender() {
  m_lut.SetBrightnessContrast(m_nBrightness, m_nContrast);
  if (!m_pWorking || !m_pSource || m_nWidth <= 0 || m_nHeight <= 0) return;
  std::memcpy(m_pWorking, m_pSource, size_t(m_nWidth) * size_t(m_nHeight) * 4);
  m_lut.ApplyMasterBGRA(m_pWorking, m_nWidth, m_nHeight);
  if (m_pPreview && m_pPreview->IsCreated()) m_pPreview->Invalidate(true);
}

bool CBrightContDlg::OnInitDialog() {
  CBlackDlg::OnInitDialog();
  SetupSlider(kBrightSlider, 0, 254, m_nBrightness + 127, ui::CBlackSlider::kPlain);
  LinkSliderAndEdit(kBrightSlider, kBrightEdit, 1.0, 127);
  SetupSlider(kContSlider, 0, 254, m_nContrast + 127, ui::CBlackSlider::kPlain);
  LinkSliderAndEdit(kContSlider, kContEdit, 1.0, 127);
  UpdateData(false);
  ReRender();
  return true;
}

void CBrightContDlg::OnScroll(Orientation o, int code, int pos, Window* sender) {
  m_nBrightness = GetSliderPos(kBrightSlider) - 127;
  m_nContrast = GetSliderPos(kContSlider) - 127;
  ReRender();
  UpdateData(false);
  CBlackDlg::OnScroll(o, code, pos, sender);
}

void CBrightContDlg::OnReset() {
  SetSliderPos(kBrightSlider, 127);
  SetSliderPos(kContSlider, 127);
  OnScroll(Orientation::Horizontal, 8, 0, GetControl(kBrightSlider));
}

bool CBrightContDlg::OnCommand(int id, int code, Window* sender) {
  if (id == kReset && code == BN_CLICKED) {
    OnReset();
    return true;
  }
  return CBlackDlg::OnCommand(id, code, sender);
}

bool CBrightContDlg::OnMouseWheel(unsigned keys, int delta, Point screen) {
  bool done = RouteMouseWheelToSlider(kBrightSlider, keys, delta, screen);
  done = RouteMouseWheelToSlider(kContSlider, keys, delta, screen) || done;
  done = RouteMouseWheelToEdit(kBrightEdit, keys, delta, screen) || done;
  done = RouteMouseWheelToEdit(kContEdit, keys, delta, screen) || done;
  return CBlackDlg::OnMouseWheel(keys, delta, screen) || done;
}

void CBrightContDlg::OnOK() {
  if (!UpdateData(true)) return;
  EndDialog(IDOK);
}

}  // namespace wyl
