// CHelpPaneDlg: the quick-help pane (docking pane 4002). It shows one local
// HTML page at a time; other parts of the program change the page to match
// what the user is doing, and links in the pages switch pages or trigger a
// few program commands.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "help/windows/wyl_qhtm_wnd.h"
#include "ui/black_dlg.h"

namespace wyl {
class CWYLDoc;
}

namespace wyl::help {

class CHelpPaneDlg : public ui::CBlackDlg {
 public:
  static constexpr int kTemplateId = 132, kPageId = 102;
  explicit CHelpPaneDlg(Window* parent = nullptr);
  static DialogTemplate Template();

  // Shows a page ("index.htm" is the home page); nothing without a window.
  void ShowPage(const std::string& page);
  void SetDocument(CWYLDoc* doc) { m_pDoc = doc; }
  // The folder of the pages (default: the stock help folder).
  void SetHelpFolder(const std::filesystem::path& folder) { m_helpFolder = folder; }
  CWylQhtmWnd& Page() { return m_page; }

  // What the links ask of the program: a command to the main window
  // (32807 manual, 32820 browser, 57604 save as) and the non-stop switch.
  std::function<void(int command)> m_fnCommand;
  std::function<void()> m_fnPaintNonStop;
  // The overlay's copy of a page ("" when none); default: the "objectpacks" overlay.
  std::function<std::string(const std::string&)> m_fnInOverlay;

 protected:
  bool OnInitDialog() override;
  void OnSize(int cx, int cy) override;
  bool OnNotify(int id, int code, Window* sender) override;
  bool PreTranslateMessage(const InputMessage& m) override;

 private:
  CWylQhtmWnd m_page;
  CWYLDoc* m_pDoc = nullptr;
  std::filesystem::path m_helpFolder;
};

}  // namespace wyl::help
