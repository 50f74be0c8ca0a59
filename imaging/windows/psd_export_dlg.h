// CPSDExportDlg: the "PSD Export" dialog in which the user chooses between a
// single-layer file and two kinds of layered file, and which remembers the
// choice in the settings ("Settings", "PSDType").
#pragma once

#include "platform/core/profile.h"
#include "ui/black_dlg.h"
#include "ui/head_static.h"

namespace wyl {

class CPSDExportDlg : public ui::CBlackDlg {
 public:
  enum { kTemplateId = 221, kSingleHeading = 1034, kMultiHeading = 1035, kSimple = 1040, kOriginal = 1041,
         kHdr = 1042, kPictureSimple = 1043, kPictureOriginal = 1044, kPictureHdr = 1045 };
  enum Kind { kSimpleFile = 0, kWithOriginal = 1, kWithHdr = 2 };

  explicit CPSDExportDlg(Window* parent, Profile& profile = Profile::App());
  static DialogTemplate MakeTemplate();

  // 0 simple file, 1 layered with the input image, 2 layered with HDR data.
  int m_nPSDType = kWithHdr;
  // Set before showing: 1 disables "With Original 0EV:", 2 "With HDR data 0EV:".
  int m_nDisableOption = 0;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  Profile& m_profile;
  ui::CHeadStatic m_headSingle, m_headMulti;
};

}  // namespace wyl
