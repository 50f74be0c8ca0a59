#include "app/options_dialog.h"

namespace wyl {

namespace {
ControlTemplate Text(int l, int t, int r, int b, const char* s) {
  return ControlTemplate(ControlKind::StaticText, -1, Rect(l, t, r, b), s);
}
ControlTemplate Head(int id, int t, const char* s) {
  return ControlTemplate(ControlKind::StaticText, id, Rect(7, t, 324, t + 10), s);
}
ControlTemplate Field(int id, int l, int t) { return ControlTemplate(ControlKind::Edit, id, Rect(l, t, l + 38, t + 12)); }
// A note beside a field, two lines at most.
ControlTemplate Note(int t, const char* s) { return ControlTemplate(ControlKind::StaticText, -1, Rect(196, t, 326, t + 18), s); }
ControlTemplate Check(int id, int t, const char* s) {
  return ControlTemplate(ControlKind::CheckBox, id, Rect(14, t, 324, t + 10), s);
}
}  // namespace

DialogTemplate COptionsDlg::Template() {
  DialogTemplate t;
  t.id = 195;
  t.caption = "Options";
  t.size = Size(331, 286);
  t.controls = {
      Head(1035, 4, "Add Realism / Dry Reveal Cycle  (Legacy)"),
      Check(1006, 16, "Use Dry Reveal Cycle"),
      Text(22, 27, 324, 36, "(This will be reset to YES on application start)"),
      Text(22, 36, 324, 45, "Without Dry Reveal half of the things in WYL will not work properly"),
      Head(1034, 50, "High Frequency Sharpenning"),
      Text(14, 62, 84, 72, "Super-Crisp HFS"), Text(86, 62, 118, 72, "Level"), Field(1001, 120, 60),
      Text(162, 62, 192, 72, "( 30 )"), Note(62, "Applies if Super-Crisp is enabled in Advanced tab"),
      Text(14, 80, 84, 90, "Resize Up HFS"), Text(86, 80, 118, 90, "Level"), Field(1002, 120, 78),
      Text(162, 80, 192, 90, "( 15 )"), Note(80, "Applies to Save 2x and Bake/Resize"),
      Text(14, 98, 84, 108, "Resize Down IIR "), Text(86, 98, 118, 108, "Radius"), Field(1009, 120, 96),
      Text(162, 98, 192, 108, "( 1.5 )"), Note(98, "Applies to Save Half Size and Template Batch"),
      Text(86, 116, 118, 126, "Amount"), Field(1010, 120, 114), Text(162, 116, 192, 126, "( 1.0 )"),
      Head(1036, 132, "Other Options"),
      Check(1007, 144, "Automatically Switch into Tablet mode for 2-in-1 systems"),
      Check(1021, 156, "Always Update Quick-Preview (in presets) from last painted image"),
      Head(1037, 172, "Video frame capture"),
      Text(14, 188, 84, 198, "Underpaint"), Text(150, 188, 226, 198, "When clicked, every "), Field(1005, 228, 186),
      Text(270, 188, 320, 198, "Def: 3"),
      Text(14, 204, 84, 214, "Detail cycle, every"), Field(1003, 86, 202), Text(127, 204, 152, 214, "Def: 5"),
      Text(154, 204, 232, 214, "When clicked, every "), Field(1004, 232, 202), Text(274, 204, 322, 214, "Def: 20"),
      ControlTemplate(ControlKind::PushButton, IDOK, Rect(212, 264, 264, 280), "OK"),
      ControlTemplate(ControlKind::PushButton, IDCANCEL, Rect(270, 264, 322, 280), "Cancel"),
  };
  return t;
}

COptionsDlg::COptionsDlg(Window* parent) : CBlackDlg(Template(), parent) {
  BindBool(1006, &m_dry);
  BindInt(1001, &m_crisp, 0, OptionsValues::kLevelMax);
  BindInt(1002, &m_crispResize, 0, OptionsValues::kLevelMax);
  BindDouble(1009, &m_radius, OptionsValues::kRadiusMin, OptionsValues::kRadiusMax);
  BindDouble(1010, &m_amount, OptionsValues::kAmountMin, OptionsValues::kAmountMax);
  BindBool(1007, &m_tablet);
  BindBool(1021, &m_preview);
  BindInt(1003, &m_video3, 1, OptionsValues::kIntervalMax);
  BindInt(1004, &m_video4, 1, OptionsValues::kIntervalMax);
  BindInt(1005, &m_video5, 1, OptionsValues::kIntervalMax);
}

int COptionsDlg::DoModal() {
  OptionsValues v = m_values;
  v.Clamp();
  m_dry = v.dryReveal, m_tablet = v.autoTablet, m_preview = v.updatePreview;
  m_crisp = v.crispLevel, m_crispResize = v.crispLevelResize;
  m_radius = v.resizeRadius, m_amount = v.resizeAmount;
  m_video3 = v.videoDetailCycleSkip, m_video4 = v.videoDetailCycleSkipClick, m_video5 = v.videoUnderCycleSkipClick;
  return CBlackDlg::DoModal();
}

bool COptionsDlg::OnInitDialog() { return CBlackDlg::OnInitDialog(); }

void COptionsDlg::OnOK() {
  if (!UpdateData(true)) return;
  m_values.dryReveal = m_dry, m_values.autoTablet = m_tablet, m_values.updatePreview = m_preview;
  m_values.crispLevel = m_crisp, m_values.crispLevelResize = m_crispResize;
  m_values.resizeRadius = m_radius, m_values.resizeAmount = m_amount;
  m_values.videoDetailCycleSkip = m_video3, m_values.videoDetailCycleSkipClick = m_video4;
  m_values.videoUnderCycleSkipClick = m_video5;
  EndDialog(IDOK);
}

}  // namespace wyl
