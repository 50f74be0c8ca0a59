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
#include "ui/black_scroll_bar.h"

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
  // The pane's own vertical bar at its right edge, shown while the page can
  // scroll.
  ui::CBlackScrollBar& ScrollBar() { return m_scroll; }
  static constexpr int kScrollBarWidth = 11;

  // A wheel turn the main frame passes on (screen point): scrolls the page
  // three lines a notch when the point is over it; 0 when it is not.
  int HandleMouseWheel(unsigned keys, int delta, Point screen);
  // Brings the bar up to date with the page's scroll state.
  void UpdateScrollBar();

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
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;
  intptr_t OnMessage(int message, intptr_t w, intptr_t l) override;

 private:
  CWylQhtmWnd m_page;
  ui::CBlackScrollBar m_scroll;
  int m_nWheelRemainder = 0;
  static constexpr int kMsgRangeChanged = 0x8047 + 0x10001;  // the pane's own
  CWYLDoc* m_pDoc = nullptr;
  std::filesystem::path m_helpFolder;
};

}  // namespace wyl::help
