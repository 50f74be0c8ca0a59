// The online guide: CInlineBrowser, a child window over the canvas view with
// a "Close" button, and CHtmlGuide, the "News" dialog with "Display on Start".
// Both fetch the guide page of the maker's site on a thread of their own and
// show it as text and links (nothing of it runs); when the site cannot be
// reached they show the offline copy in the help folder (CHtmlGuide writes a
// small error page when there is none).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/gui/dialog.h"
#include "ui/black_dlg.h"
#include "ui/my_html.h"

namespace wyl::help {

// One fetch of a guide page on a thread of its own; the result is posted to
// the target window as message `message` (w = 1 online, 0 offline). The
// target may go away first: it calls Cancel() before it does.
class GuideFetch {
 public:
  struct Result {
    bool online = false;
    std::filesystem::path file;  // what to show
  };
  static std::shared_ptr<GuideFetch> Start(Window* target, int message, const std::string& address,
                                           const std::string& offline_page, bool write_error_page,
                                           int timeout_ms);
  void Cancel();
  Result Get();

 private:
  std::mutex m_;
  Window* target_ = nullptr;
  Result result_;
};

// Where online copies of guide pages are kept for showing.
std::filesystem::path OnlineCopyFolder();

class CInlineBrowser : public ui::CBlackDlg {
 public:
  static constexpr int kBrowserId = 1357;
  static constexpr int kShowTimer = 1;
  static constexpr int kMsgFetched = 0x8101;

  CInlineBrowser();
  ~CInlineBrowser() override;
  static DialogTemplate Template();
  // Creates the window over `over`'s rectangle, as a child of `over`'s parent.
  bool CreateOver(Window* over);
  void CloseBrowser();

  std::string m_sAddress;
  int m_bLoading = 1;
  int m_nTimeoutMs = 6000;
  std::function<void()> m_onClose;  // the view closes the browser
  ui::CMyHtml& Browser() { return m_browser; }
  bool IsOnline() const { return m_bOnline; }

 protected:
  bool OnInitDialog() override;
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;
  void OnTimer(int id) override;
  bool OnEraseBackground(Dc& dc) override { return true; }
  void OnPaint(Dc& dc) override;
  void OnSize(int cx, int cy) override;
  bool OnCommand(int id, int code, Window* sender) override;
  intptr_t OnMessage(int message, intptr_t w, intptr_t l) override;
  bool PreTranslateMessage(const InputMessage& m) override;

 private:
  ui::CMyHtml m_browser;
  std::shared_ptr<GuideFetch> m_fetch;
  bool m_bOnline = false;
};

class CHtmlGuide : public Dialog {
 public:
  static constexpr int kBrowserId = 1357;
  static constexpr int kCheckId = 1006;
  static constexpr int kMsgFetched = 0x8102;

  explicit CHtmlGuide(Window* parent = nullptr);
  ~CHtmlGuide() override;
  static DialogTemplate Template();

  std::string m_sAddress;
  std::string m_sOfflinePage;
  int m_bShowCheckBox = 1;
  bool m_bDisplayOnStart = false;
  int m_nTimeoutMs = 6000;
  ui::CMyHtml& Browser() { return m_browser; }
  bool IsOnline() const { return m_bOnline; }

 protected:
  bool OnInitDialog() override;
  void OnScroll(Orientation o, int code, int pos, Window* sender) override;
  void OnPaint(Dc& dc) override;
  intptr_t OnMessage(int message, intptr_t w, intptr_t l) override;

 private:
  ui::CMyHtml m_browser;
  std::shared_ptr<GuideFetch> m_fetch;
  bool m_bOnline = false;
};

}  // namespace wyl::help
