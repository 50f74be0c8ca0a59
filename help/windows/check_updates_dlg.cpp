#include "help/windows/check_updates_dlg.h"

#include "help/help_topic.h"
#include "help/news_page.h"
#include "help/web_addresses.h"
#include "platform/core/files_util.h"
#include "platform/core/known_folders.h"
#include "platform/core/profile.h"
#include "platform/core/text.h"

namespace wyl::help {

CCheckUpdatesDlg::CCheckUpdatesDlg(Window* parent) : CBlackDlg(Template(), parent) {
  const WebAddresses web = WebAddresses::Load(Profile::App());
  m_sUrl = web.news_version_page;
  m_settings.extra_headers = "Referer: " + web.site_root + "\r\nAccept: */*\r\n";
  m_settings.max_body_bytes = 2 << 20;
}

CCheckUpdatesDlg::~CCheckUpdatesDlg() {
  // No request thread may post to this window once it is going.
  SetWakeCallback(nullptr);
}

DialogTemplate CCheckUpdatesDlg::Template() {
  DialogTemplate t;
  t.id = 313;
  t.caption = "News and Updates";
  t.size = {407, 365};
  t.controls = {
      {ControlKind::StaticText, kPlaceholderId, {7, 4, 400, 320}, "", ws::kHidden},
      {ControlKind::StaticText, kStatusId, {7, 342, 250, 352}, "Static"},
      {ControlKind::PushButton, kRetryId, {290, 340, 340, 356}, "Retry"},
      {ControlKind::PushButton, IDOK, {350, 340, 400, 356}, "Close", ws::kDefaultButton},
  };
  return t;
}

bool CCheckUpdatesDlg::OnInitDialog() {
  CBlackDlg::OnInitDialog();
  const Rect r = GetControl(kPlaceholderId)->GetRectInParent();
  m_page.Create(this, r, kPageId, "<body>Missing Help file</body>", ws::kChild | ws::kVisible | ws::kBorder);
  SetWakeCallback([this] { Post(kMsgHttp); });
  Start();
  return true;
}

void CCheckUpdatesDlg::ShowHelpPage(const std::string& name) {
  const std::filesystem::path p = HelpPagePath(name);
  if (!p.empty()) m_page.LoadPage(p);
}

void CCheckUpdatesDlg::Start() {
  ShowHelpPage("loading.htm");
  SetTimer(kStartTimer, 400);
}

void CCheckUpdatesDlg::OnTimer(int id) {
  if (id == kCollectorTimer) {
    ProcessEvents();
    if (RunningCount() == 0 && RetiredCount() == 0) KillTimer(kCollectorTimer);
    return;
  }
  KillTimer(id);
  m_settings.url = m_sUrl;
  m_settings.timeout_ms = m_nTimeoutMs;
  ShowControl(kRetryId, false);
  SetControlText(kStatusId, "Connecting...");
  m_nRequestId = StartRequest(m_settings);
  SetTimer(kCollectorTimer, 100);
  m_sReceived.clear();
  CBlackDlg::OnTimer(id);
}

intptr_t CCheckUpdatesDlg::OnMessage(int message, intptr_t w, intptr_t l) {
  if (message == kMsgHttp) {
    ProcessEvents();
    return 0;
  }
  return CBlackDlg::OnMessage(message, w, l);
}

void CCheckUpdatesDlg::Failed() {
  SetControlText(kStatusId, "Error, cannot connect to server");
  ShowControl(kRetryId, true);
  ShowHelpPage("loadingerr.htm");
}

void CCheckUpdatesDlg::OnResponseHeaders(FCHttpRequest& r) {
  if (r.GetResponseInfo().status_code != 0) {
    SetControlText(kStatusId, "Receiving...");
    return;
  }
  RetireRequest(r.GetRequestId());
  Failed();
}

void CCheckUpdatesDlg::OnRequestTimeout(FCHttpRequest&) {
  // The manager retires the request after this.
  Failed();
}

void CCheckUpdatesDlg::OnRequestComplete(FCHttpRequest& r) {
  const FCHttpResponseInfo& info = r.GetResponseInfo();
  if (!IsGoodNewsResponse(info.status_code, info.content_length, r.GetReceiveBuffer().received.load(),
                          info.completed)) {
    SetControlText(kStatusId, "Response Failed!");
    return;
  }
  SetControlText(kStatusId, "HTTP Response Received");
  m_sReceived = r.TakeReceived();
  m_sNewsPath = GetUserDataFolder() / "news.htm";
  // The page is outside input: valid UTF-8, then text and links only.
  std::string page = ProcessNewsPage(Utf16ToUtf8(Utf8ToUtf16(m_sReceived)));
  page = SanitizeNetworkHtml(page);
  std::error_code ec;
  std::filesystem::create_directories(m_sNewsPath.parent_path(), ec);
  AtomicSave(m_sNewsPath, std::string_view(page));
  m_page.LoadPage(m_sNewsPath);
  m_page.Invalidate();
}

bool CCheckUpdatesDlg::OnCommand(int id, int code, Window* sender) {
  if (id == kRetryId) {
    Start();
    return true;
  }
  return CBlackDlg::OnCommand(id, code, sender);
}

bool CCheckUpdatesDlg::OnNotify(int id, int code, Window* sender) {
  if (id != kPageId || code != CWylQhtmWnd::kNotifyLink) return CBlackDlg::OnNotify(id, code, sender);
  const std::string* link = m_page.GetClickedLink();
  if (!link) return true;
  const std::string low = ToLowerAscii(*link);
  if (low.rfind("http:", 0) == 0 || low.rfind("https:", 0) == 0 || low.rfind("mailto:", 0) == 0) {
    m_page.SetLinkResult(1);
  } else {
    m_page.SetLinkResult(0);
    ShowHelpPage(*link);
  }
  return true;
}

void CCheckUpdatesDlg::OnOK() {
  RetireRequest(m_nRequestId);
  EndDialog(IDOK);
}

void CCheckUpdatesDlg::OnCancel() { OnOK(); }

}  // namespace wyl::help
