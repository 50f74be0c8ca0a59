// CEditVortrelDlg: the modal note shown while the user edits an effect file
// in the effect editor Vortrel, which the caller has started by opening the
// file with the desktop's open verb. It shows the caller's two lines (the
// file opened and an instruction) and ends with OK when the user presses
// "Finish / Reload Effects", which tells the caller to read its effects again.
#pragma once

#include <string>

#include "ui/black_dlg.h"
#include "ui/head_static.h"
#include "ui/image_wnd.h"

namespace wyl {

class CEditVortrelDlg : public ui::CBlackDlg {
 public:
  enum { kTemplateId = 298, kHeader = 1034, kWhatIs = 1278, kPicture = 1053, kLine1 = 1116, kLine2 = 1117 };

  explicit CEditVortrelDlg(Window* parent = nullptr);
  static DialogTemplate MakeTemplate();

  std::string m_strLine1;
  std::string m_strLine2;

 protected:
  bool OnInitDialog() override;
  bool OnCommand(int id, int code, Window* sender) override;

 private:
  ui::CHeadStatic m_head;
  ui::CImgWnd m_Picture;
};

}  // namespace wyl
