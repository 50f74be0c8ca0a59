// CMixZefsDlg: "ZEF Remix (Just a fun little tool)". The templates of the
// chosen kind are listed; up to five go into the underpaint slots and five
// into the detail slots; Generate shuffles their brush cells into a new
// template of the user's (TemplateRemix does the work).
#pragma once

#include "templates/packs/template_remix.h"
#include "ui/black_dlg.h"
#include "ui/black_list_box.h"
#include "ui/head_static.h"
#include "ui/mac_progress_ctrl.h"

namespace wyl {

class CMixZefsDlg : public ui::CBlackDlg {
 public:
  enum {
    kTemplateId = 256,
    kUnderpaintName = 1001,  // 1001..1005
    kDetailName = 1006,      // 1006..1010
    kDescription = 1011, kPrefix = 1012, kAddUnderpaint = 1015, kAddDetail = 1016,
    kHeadList = 1035, kHeadUnderpaint = 1036, kHeadDetail = 1037, kHeadDetails = 1038,
    kStandard = 1040, kHD = 1041, kList = 1061, kStatus = 1116, kFileName = 1194, kProgress = 1240,
    kClearUnderpaint = 1254,  // 1254..1258
    kClearDetail = 1259,      // 1259..1263
  };
  CMixZefsDlg(Window* parent, uint32_t seed);
  static DialogTemplate MakeTemplate();

  TemplateRemix& Remix() { return m_remix; }
  ui::CMacProgressCtrl& Progress() { return m_progress; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  bool OnCommand(int id, int code, Window* sender) override;

 private:
  void ReadControls();
  void ShowMembers();
  void FillList();

  TemplateRemix m_remix;
  int m_nKind = 0;
  std::string m_names[10];
  ui::CBlackListBox m_list;
  ui::CHeadStatic m_heads[5];
  ui::CMacProgressCtrl m_progress;
};

}  // namespace wyl
