// The effect details: name display, graph picture and the templates that
// use the effect.
#include "effects_bridge/windows/vf_box_detail_dlg.h"

#include "effects_bridge/effect_uses.h"
#include "effects_bridge/windows/sibling_pages.h"
#include "platform/gui/cursor.h"

namespace wyl {

CVFBoxDetailDlg::CVFBoxDetailDlg(Window* parent) : CBlackDlg(MakeTemplate(), parent) {
  Attach(kFlowHeader, m_headFlow);
  Attach(kUsedHeader, m_headUsed);
  BindText(kUsedEdit, &usedInText);
}

DialogTemplate CVFBoxDetailDlg::MakeTemplate() {
  DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Effect VEVEV Details";
  t.size = {360, 280};
  t.controls = {
      {ControlKind::StaticText, kNameFrame, {7, 4, 353, 20}, ""},
      {ControlKind::StaticText, kFlowHeader, {7, 26, 353, 34}, "Vortrel Flow"},
      {ControlKind::StaticText, kFlowFrame, {7, 38, 353, 160}, ""},
      {ControlKind::StaticText, kUsedHeader, {7, 166, 353, 174}, "Used in Templates"},
      {ControlKind::Edit, kUsedEdit, {7, 178, 353, 232}, "",
       ws::kClientEdge | ws::kMultiLine | ws::kReadOnly | ws::kVScroll},
      {ControlKind::PushButton, kPoweredBy, {7, 262, 120, 276},
       std::string(kLinkCaptionPrefix) + "Powered by Vortrel", ws::kTabStop},
      {ControlKind::PushButton, IDOK, {293, 262, 353, 276}, "Close", ws::kDefaultButton | ws::kTabStop},
  };
  return t;
}

bool CVFBoxDetailDlg::OnInitDialog() {
  CBlackDlg::OnInitDialog();
  std::string shown = effectName;
  shown.resize(kNameColumns, ' ');  // padded or cut to one line of the display
  m_Name.SetColumns(kNameColumns);
  m_Name.CreateOverControl(this, GetControl(kNameFrame));
  m_Name.SetText(shown);
  if (Window* frame = GetControl(kFlowFrame)) {
    m_Picture.CreateOver(this, frame);
    frame->ShowWindow(false);
    if (graphImage && graphImage->IsValid()) m_Picture.SetImage(graphImage, true);
  }
  {
    OverrideCursor busy;
    usedInText.clear();
    for (const std::string& use : CollectEffectUses(effectName)) usedInText += use + "\r\n";
  }
  UpdateData(false);
  return true;
}

bool CVFBoxDetailDlg::OnCommand(int id, int code, Window* sender) {
  if (id == kPoweredBy) {
    OpenSiblingPage("vortrel");
    return true;
  }
  return CBlackDlg::OnCommand(id, code, sender);
}

}  // namespace wyl
