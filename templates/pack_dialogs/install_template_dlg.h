// CInstallTemplateDlg: the "Install Template" dialog shown before a template
// pack is unpacked: the pack's title, picture, information, copyright and
// usage texts, and the sub-folder of the user's template folder it goes
// into. It only checks and makes that sub-folder; the installer unpacks.
#pragma once

#include <string>

#include "imaging/is_image_ex.h"
#include "ui/black_dlg.h"
#include "ui/head_static.h"
#include "ui/image_wnd.h"

namespace wyl {

struct InstallOffer;

class CInstallTemplateDlg : public ui::CBlackDlg {
 public:
  enum {
    kTemplateId = 258,
    kSubFolder = 1001,
    kTitle = 1034,
    kInfo = 1035,
    kCopyright = 1036,
    kUsage = 1037,
    kPicture = 1053,
    kUsageHead = 1258,
    kCopyrightHead = 1259,
  };
  explicit CInstallTemplateDlg(Window* parent);
  static DialogTemplate MakeTemplate();
  // The caller's values: the pack's texts, its thumbnail (a JPEG file image)
  // and the proposed sub-folder.
  void SetOffer(const InstallOffer& offer);

  std::string m_sTitle, m_sInfo, m_sCopyright, m_sUsage, m_sSubFolder;
  CISImageEx m_thumbnail;
  ui::CImgWnd& Picture() { return m_picture; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  ui::CHeadStatic m_headTitle, m_headUsage, m_headCopyright;
  ui::CImgWnd m_picture;
};

}  // namespace wyl
