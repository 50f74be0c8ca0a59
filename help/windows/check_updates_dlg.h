// CCheckUpdatesDlg: "News and Updates". Downloads the news page of the
// maker's site on a request thread, marks in it whether a newer version
// exists, keeps it as text and links only, stores it as the local page
// "news.htm" and shows it. While the download runs it shows the help folder's
// placeholder pages. The dialog is its own request manager: the request
// threads post it message 32816, and timer 30 delivers time-outs and
// collects finished requests.
#pragma once

#include <filesystem>
#include <string>

#include "help/windows/wyl_qhtm_wnd.h"
#include "platform/net/http_request.h"
#include "ui/black_dlg.h"

namespace wyl::help {

class CCheckUpdatesDlg : public ui::CBlackDlg, public FCHttpRequestManager {
 public:
  static constexpr int kPageId = 102;
  static constexpr int kPlaceholderId = 1053;
  static constexpr int kStatusId = 1350;
  static constexpr int kRetryId = 1349;
  static constexpr int kStartTimer = 10;
  static constexpr int kCollectorTimer = 30;
  static constexpr int kMsgHttp = 32816;

  explicit CCheckUpdatesDlg(Window* parent = nullptr);
  ~CCheckUpdatesDlg() override;
  static DialogTemplate Template();

  // The version page's address (from the settings; replaceable before the dialog runs).
  std::string m_sUrl;
  // How long a request may take before it counts as failed.
  int m_nTimeoutMs = 20000;
  int m_nRequestId = -1;
  std::string m_sReceived;
  std::filesystem::path m_sNewsPath;

  CWylQhtmWnd& PageWindow() { return m_page; }
  std::string GetStatusText() const { return GetControlText(kStatusId); }

 protected:
  bool OnInitDialog() override;
  void OnTimer(int id) override;
  bool OnCommand(int id, int code, Window* sender) override;
  bool OnNotify(int id, int code, Window* sender) override;
  intptr_t OnMessage(int message, intptr_t w, intptr_t l) override;
  void OnOK() override;
  void OnCancel() override;
  void OnResponseHeaders(FCHttpRequest& r) override;
  void OnRequestComplete(FCHttpRequest& r) override;
  void OnRequestTimeout(FCHttpRequest& r) override;

 private:
  void Start();
  void Failed();
  void ShowHelpPage(const std::string& name);
  FCHttpRequestSettings m_settings;
  CWylQhtmWnd m_page;
};

}  // namespace wyl::help
