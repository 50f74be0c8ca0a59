// CGuideDlg: the modal "Easy Start" dialog that shows one guide page of the
// help folder; the page's links show further pages, switch the on-screen
// guide setting, pick a preset, start a command or close the dialog.
#pragma once

#include <functional>
#include <string>

#include "help/guide_links.h"
#include "help/windows/wyl_qhtm_wnd.h"
#include "ui/black_dlg.h"

namespace wyl::help {

// What the guide's links reach outside the dialog; unset hooks do nothing.
struct GuideHooks {
  std::function<void(int command)> run_command;      // "manual": 32807
  std::function<void()> set_paint_non_stop;          // "Continuous"
  std::function<void(const std::string&)> select_preset;
  std::function<void(bool shown)> on_screen_guide;   // "guide_on", "guide_off"
};
void SetGuideHooks(GuideHooks hooks);

class CGuideDlg : public ui::CBlackDlg {
 public:
  static constexpr int kPageId = 102;
  static constexpr int kPlaceholderId = 1053;
  static constexpr int kCheckId = 1006;
  static constexpr int kCloseTimer = 1;
  static constexpr int kManualCommand = 32807;

  explicit CGuideDlg(Window* parent = nullptr);
  static DialogTemplate Template();
  void SetPage(const std::string& page) { m_sPage = page; }

  bool m_bDoNotShow = false;
  int m_nCommand = 0;
  std::string m_sResult;
  std::string m_sCheckCaption;
  std::string m_sPage;

  CWylQhtmWnd& PageWindow() { return m_page; }
  // Shows a page of the help folder (a name that is not a plain file name shows nothing).
  void ShowPage(const std::string& name);

 protected:
  bool OnInitDialog() override;
  void OnTimer(int id) override;
  bool OnNotify(int id, int code, Window* sender) override;

 private:
  CWylQhtmWnd m_page;
};

}  // namespace wyl::help
