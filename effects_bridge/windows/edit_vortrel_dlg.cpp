// The effect-editor hand-over note: fixed instructions, the caller's two
// lines, a screenshot and the product page link.
#include "effects_bridge/windows/edit_vortrel_dlg.h"

#include "effects_bridge/windows/sibling_pages.h"
#include "platform/core/known_folders.h"

namespace wyl {

CEditVortrelDlg::CEditVortrelDlg(Window* parent) : CBlackDlg(MakeTemplate(), parent) {
  Attach(kHeader, m_head);
  BindText(kLine1, &m_strLine1);
  BindText(kLine2, &m_strLine2);
}

DialogTemplate CEditVortrelDlg::MakeTemplate() {
  DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Editing in Vortrel";
  t.size = {334, 164};
  t.controls = {
      {ControlKind::StaticText, kHeader, {7, 6, 200, 14}, "Edit virtual effect in the Vortrel (v 1.1)"},
      {ControlKind::PushButton, kWhatIs, {7, 18, 120, 30}, std::string(kLinkCaptionPrefix) + "What is Vortrel?",
       ws::kTabStop},
      {ControlKind::StaticText, -1, {7, 34, 200, 58},
       "In Vortrel: When you finish editing, just press Save Project Button.\nThe project will be saved as VEVEV "
       "file."},
      {ControlKind::StaticText, -1, {7, 60, 200, 68}, "Note you need to have Vortrel 1.1 or newer."},
      {ControlKind::StaticText, -1, {7, 72, 200, 96},
       "All VEVEV files for WYL are in the Vortrel sub-folder but are sorted by a relevant search word in the name "
       "such as 'outline' or 'addon'."},
      {ControlKind::StaticText, kLine1, {7, 100, 327, 108}, ""},
      {ControlKind::StaticText, kLine2, {7, 111, 327, 119}, ""},
      {ControlKind::StaticText, kPicture, {207, 6, 327, 96}, ""},
      {ControlKind::PushButton, IDOK, {227, 144, 327, 158}, "Finish / Reload Effects",
       ws::kDefaultButton | ws::kTabStop},
  };
  return t;
}

bool CEditVortrelDlg::OnInitDialog() {
  CBlackDlg::OnInitDialog();
  m_Picture.m_nMarkerStyle = 0;
  m_Picture.CreateOver(this, GetControl(kPicture));
  m_Picture.LoadImageFile(GetStockContentFolder() / "Help" / "vortrel.jpg");
  return true;
}

bool CEditVortrelDlg::OnCommand(int id, int code, Window* sender) {
  if (id == kWhatIs) {
    OpenSiblingPage("vortrel");
    return true;
  }
  return CBlackDlg::OnCommand(id, code, sender);
}

}  // namespace wyl
