// CVFBoxDetailDlg: "Effect VEVEV Details": one effect file's name on an LCD
// display, the picture of its node graph (rendered by the opener with the
// engine) and the style templates and variations whose effect slots use it.
#pragma once

#include <string>

#include "imaging/quick_bitmap.h"
#include "ui/black_dlg.h"
#include "ui/c1602lcd_disp.h"
#include "ui/head_static.h"
#include "ui/preview_wnds.h"

namespace wyl {

class CVFBoxDetailDlg : public ui::CBlackDlg {
 public:
  enum { kTemplateId = 311, kNameFrame = 1059, kFlowHeader = 1036, kFlowFrame = 1058, kUsedHeader = 1034,
         kUsedEdit = 1001, kPoweredBy = 1278, kNameColumns = 37 };

  explicit CVFBoxDetailDlg(Window* parent = nullptr);
  static DialogTemplate MakeTemplate();

  std::string effectName;
  const CQuickBitmap* graphImage = nullptr;  // not owned; may stay null
  std::string usedInText;

  ui::C1602lcdDisp& GetNameDisplay() { return m_Name; }
  ui::CPreviewWndSimple& GetPicture() { return m_Picture; }

 protected:
  bool OnInitDialog() override;
  bool OnCommand(int id, int code, Window* sender) override;

 private:
  ui::C1602lcdDisp m_Name;
  ui::CPreviewWndSimple m_Picture;
  ui::CHeadStatic m_headFlow, m_headUsed;
};

}  // namespace wyl
