// CCanvasSettingsDlg: the "Settings" dialog of the lowest canvas resolution,
// two integer fields beside the canvas size help page. The caller fills the
// width and height, runs it modally and reads them back after OK.
#pragma once

#include "help/windows/wyl_qhtm_wnd.h"
#include "ui/black_dlg.h"

namespace wyl::help {

class CCanvasSettingsDlg : public ui::CBlackDlg {
 public:
  static constexpr int kWidthId = 1001;
  static constexpr int kHeightId = 1009;
  static constexpr int kPlaceholderId = 1200;
  static constexpr int kPageId = 103;

  explicit CCanvasSettingsDlg(Window* parent = nullptr);
  static DialogTemplate Template();

  int m_nWidth = 0;
  int m_nHeight = 0;
  CWylQhtmWnd& PageWindow() { return m_page; }

 protected:
  bool OnInitDialog() override;
  bool OnNotify(int id, int code, Window* sender) override;

 private:
  CWylQhtmWnd m_page;
};

}  // namespace wyl::help
