#include "templates/pack_dialogs/install_template_dlg.h"

#include "platform/gui/message_box.h"
#include "templates/packs/archive_installer.h"

namespace wyl {

CInstallTemplateDlg::CInstallTemplateDlg(Window* parent) : CBlackDlg(MakeTemplate(), parent) {
  Attach(kTitle, m_headTitle);
  Attach(kUsageHead, m_headUsage);
  Attach(kCopyrightHead, m_headCopyright);
  BindText(kTitle, &m_sTitle);
  BindText(kInfo, &m_sInfo);
  BindText(kCopyright, &m_sCopyright);
  BindText(kUsage, &m_sUsage);
  BindText(kSubFolder, &m_sSubFolder);
}

DialogTemplate CInstallTemplateDlg::MakeTemplate() {
  DialogTemplate t;
  t.id = kTemplateId;
  t.caption = "Install Template";
  t.size = {344, 258};
  t.font_face = "MS Shell Dlg";
  t.controls = {
      {ControlKind::StaticText, kTitle, {7, 4, 337, 14}, ""},
      {ControlKind::StaticText, kPicture, {7, 20, 175, 152}, "", ws::kHidden},
      {ControlKind::StaticText, kInfo, {183, 20, 337, 118}, ""},
      {ControlKind::StaticText, kCopyrightHead, {183, 124, 337, 134}, "Copyright"},
      {ControlKind::StaticText, kCopyright, {183, 137, 337, 152}, ""},
      {ControlKind::StaticText, kUsageHead, {7, 158, 337, 168}, "Usage"},
      {ControlKind::StaticText, kUsage, {7, 171, 337, 188}, ""},
      {ControlKind::StaticText, -1, {7, 191, 220, 200}, "Install in Subfolder (Leave Empty for root)"},
      {ControlKind::Edit, kSubFolder, {7, 201, 220, 213}, "", ws::kTabStop | ws::kClientEdge},
      {ControlKind::PushButton, IDOK, {230, 240, 282, 254}, "Install", ws::kDefaultButton | ws::kTabStop},
      {ControlKind::PushButton, IDCANCEL, {286, 240, 337, 254}, "Cancel", ws::kTabStop},
  };
  return t;
}

void CInstallTemplateDlg::SetOffer(const InstallOffer& offer) {
  m_sTitle = offer.templateName;
  m_sInfo = offer.info;
  m_sCopyright = offer.copyright;
  m_sUsage = offer.legal;
  m_sSubFolder = offer.proposedSubFolder;
  m_thumbnail.Free();
  if (!offer.thumbnail.empty()) m_thumbnail.LoadJPGFromMemory(offer.thumbnail.data(), offer.thumbnail.size());
}

bool CInstallTemplateDlg::OnInitDialog() {
  CBlackDlg::OnInitDialog();
  m_picture.m_nMarkerStyle = 0;
  m_picture.CreateOver(this, GetControl(kPicture));
  if (m_thumbnail.HasImage()) {
    m_picture.GetImage()->Copy(m_thumbnail);
    m_thumbnail.Free();
  }
  m_picture.Invalidate();
  UpdateData(false);
  return true;
}

void CInstallTemplateDlg::OnOK() {
  if (!UpdateData(true)) return;
  if (!PrepareInstallSubFolder(m_sSubFolder)) {
    MessageBox(this, kSubFolderError, {}, MB_OK | MB_ICONWARNING);
    UpdateData(false);
    return;
  }
  EndDialog(IDOK);
}

}  // namespace wyl
