// Fetching guide pages with their offline fallback, and the two windows that show them.
#include "help/windows/online_guide.h"

#include <thread>

#include "help/help_topic.h"
#include "help/news_page.h"
#include "help/offline_copy.h"
#include "help/web_addresses.h"
#include "platform/core/files_util.h"
#include "platform/core/known_folders.h"
#include "platform/core/process.h"
#include "platform/core/profile.h"
#include "platform/core/text.h"
#include "platform/gui/control_theme.h"
#include "platform/gui/dc.h"
#include "platform/gui/metrics.h"
#include "platform/net/http_request.h"

namespace wyl::help {

namespace fs = std::filesystem;

fs::path OnlineCopyFolder() { return GetUserDataFolder() / "Help" / "online"; }

std::shared_ptr<GuideFetch> GuideFetch::Start(Window* target, int message, const std::string& address,
                                              const std::string& offline_page, bool write_error_page,
                                              int timeout_ms) {
  auto f = std::make_shared<GuideFetch>();
  f->target_ = target;
  std::thread([f, message, address, offline_page, write_error_page, timeout_ms] {
    Result r;
    if (IsWebAddress(address)) {
      FCHttpRequestSettings s;
      s.url = address;
      s.connect_timeout_ms = timeout_ms;
      s.total_timeout_ms = 3 * timeout_ms;
      s.max_body_bytes = 2 << 20;
      HttpResult h = HttpGet(s);
      if (h.ok && h.status_code >= 200 && h.status_code < 300 && !h.body.empty()) {
        std::string name = OfflineRelativePath(address);
        name = name.empty() ? "page.htm" : fs::path(name).filename().string();
        const fs::path file = OnlineCopyFolder() / name;
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        if (AtomicSave(file, std::string_view(SanitizeNetworkHtml(Utf16ToUtf8(Utf8ToUtf16(h.body)))))) {
          r.online = true;
          r.file = file;
        }
      }
    }
    if (!r.online) {
      r.file = OfflineCopyPath(address, offline_page);
      std::error_code ec;
      if (write_error_page && (r.file.empty() || !fs::is_regular_file(r.file, ec))) {
        const fs::path err = GetUserDataFolder() / "Help" / "error.html";
        fs::create_directories(err.parent_path(), ec);
        AtomicSave(err, std::string_view(OfflineErrorPage(address, r.file)));
        r.file = err;
      }
    }
    std::lock_guard<std::mutex> g(f->m_);
    f->result_ = r;
    if (f->target_) f->target_->Post(message, r.online ? 1 : 0);
  }).detach();
  return f;
}

void GuideFetch::Cancel() {
  std::lock_guard<std::mutex> g(m_);
  target_ = nullptr;
}

GuideFetch::Result GuideFetch::Get() {
  std::lock_guard<std::mutex> g(m_);
  return result_;
}

// ---- CInlineBrowser ----------------------------------------------------------------

CInlineBrowser::CInlineBrowser() : CBlackDlg(Template(), nullptr) {
  m_sAddress = WebAddresses::Load(Profile::App()).online_guide;
  Attach(kBrowserId, m_browser);
}

CInlineBrowser::~CInlineBrowser() {
  if (m_fetch) m_fetch->Cancel();
}

DialogTemplate CInlineBrowser::Template() {
  DialogTemplate t;
  t.id = 320;
  t.size = {554, 223};
  t.style = ws::kChild;
  t.controls = {{ControlKind::PushButton, IDCANCEL, {2, 2, 52, 16}, "Close"},
                {ControlKind::StaticText, kBrowserId, {0, 22, 554, 223}, "", ws::kHidden}};
  return t;
}

bool CInlineBrowser::CreateOver(Window* over) {
  if (!over || !over->GetParent()) return false;
  Window* parent = over->GetParent();
  const Rect r = parent->ScreenToClient(over->GetWindowRect());
  if (!CreateModeless(parent, false)) return false;
  MoveWindow(r);
  ShowWindow(true);
  return true;
}

bool CInlineBrowser::OnInitDialog() {
  m_browser.m_pNotifyWnd = this;
  CBlackDlg::OnInitDialog();
  SetDialogKeys(false);
  m_browser.ShowWindow(false);
  m_browser.SetRootFolder(GetHelpFolder());
  m_browser.SetLinkHandler([](const std::string& href) {
    if (IsWebAddress(href)) ShellOpen(href);
  });
  m_fetch = GuideFetch::Start(this, kMsgFetched, m_sAddress, {}, false, m_nTimeoutMs);
  SetTimer(kShowTimer, 2000);
  const Rect c = GetClientRect();
  OnSize(c.Width(), c.Height());
  return true;
}

intptr_t CInlineBrowser::OnMessage(int message, intptr_t w, intptr_t l) {
  if (message == kMsgFetched) {
    GuideFetch::Result r = m_fetch->Get();
    m_bOnline = r.online;
    if (!m_browser.Navigate(r.file)) m_browser.SetHtml("<body>" + EscapeHtml(r.file.string()) + "</body>");
    return 0;
  }
  return CBlackDlg::OnMessage(message, w, l);
}

void CInlineBrowser::OnScroll(Orientation o, int code, int pos, Window* sender) {
  if (o == Orientation::Horizontal && code == 8 && m_bLoading) SetTimer(kShowTimer, 200);
  CBlackDlg::OnScroll(o, code, pos, sender);
}

void CInlineBrowser::OnTimer(int id) {
  KillTimer(id);
  m_browser.m_bNavigated = 1;
  m_browser.ShowWindow(true);
  CBlackDlg::OnTimer(id);
}

void CInlineBrowser::OnPaint(Dc& dc) {
  const Rect c = GetClientRect();
  dc.FillSolidRect(Rect(0, 0, c.right, 31), RGB(45, 45, 48));
  dc.FillSolidRect(Rect(0, 30, c.right, c.bottom), RGB(30, 30, 30));
  dc.FillSolidRect(Rect(0, 29, c.right, 31), RGB(60, 60, 60));
  Font f = Metrics::SystemFont(SystemFontKind::Menu);
  f.height = -22;
  f.weight = FW_BOLD;
  dc.SelectFont(f);
  dc.SetTextColor(RGB(212, 212, 212));
  dc.SetBkMode(BkMode::Transparent);
  dc.DrawText("Loading Pages...", Rect(0, 32, c.right, std::min(c.bottom, 300)),
              dt::kCenter | dt::kVCenter | dt::kSingleLine);
}

void CInlineBrowser::OnSize(int cx, int cy) {
  CBlackDlg::OnSize(cx, cy);
  if (m_browser.IsCreated()) m_browser.MoveWindow(Rect(0, 30, std::max(cx, 100), 30 + (cy < 100 ? 70 : cy - 30)));
  if (Window* b = GetDlgItem(IDCANCEL)) b->MoveWindow(Rect(4, 4, 84, 26));
}

bool CInlineBrowser::OnCommand(int id, int code, Window* sender) {
  if (id == IDCANCEL) {
    if (m_onClose) m_onClose();
    return true;
  }
  return CBlackDlg::OnCommand(id, code, sender);
}

void CInlineBrowser::CloseBrowser() {
  if (IsCreated()) KillTimer(kShowTimer);
  m_bLoading = 0;
  if (m_fetch) m_fetch->Cancel();
  m_browser.DestroyWindow();
  DestroyWindow();
}

bool CInlineBrowser::PreTranslateMessage(const InputMessage& m) {
  if (m.kind == InputMessage::Kind::KeyDown && (m.vk == vk::kEscape || m.vk == vk::kReturn)) return true;
  return CBlackDlg::PreTranslateMessage(m);
}

// ---- CHtmlGuide ---------------------------------------------------------------------

CHtmlGuide::CHtmlGuide(Window* parent) : Dialog(Template(), parent) {
  Attach(kBrowserId, m_browser);
  BindBool(kCheckId, &m_bDisplayOnStart);
}

CHtmlGuide::~CHtmlGuide() {
  if (m_fetch) m_fetch->Cancel();
}

DialogTemplate CHtmlGuide::Template() {
  DialogTemplate t;
  t.id = 319;
  t.caption = "News";
  t.size = {453, 319};
  t.controls = {{ControlKind::StaticText, kBrowserId, {7, 7, 446, 290}, "", ws::kHidden},
                {ControlKind::CheckBox, kCheckId, {7, 298, 150, 310}, "Display on Start"},
                {ControlKind::PushButton, IDOK, {396, 296, 446, 312}, "Close", ws::kDefaultButton}};
  return t;
}

bool CHtmlGuide::OnInitDialog() {
  m_browser.m_pNotifyWnd = this;
  Dialog::OnInitDialog();
  ApplyControlTheme(*this, DarkControlTheme());
  if (!m_bShowCheckBox) GetDlgItem(kCheckId)->ShowWindow(false);
  m_browser.ShowWindow(false);
  m_browser.SetRootFolder(GetHelpFolder());
  m_browser.SetLinkHandler([](const std::string& href) {
    if (IsWebAddress(href)) ShellOpen(href);
  });
  m_fetch = GuideFetch::Start(this, kMsgFetched, m_sAddress, m_sOfflinePage, true, m_nTimeoutMs);
  return true;
}

intptr_t CHtmlGuide::OnMessage(int message, intptr_t w, intptr_t l) {
  if (message == kMsgFetched) {
    GuideFetch::Result r = m_fetch->Get();
    m_bOnline = r.online;
    m_browser.Navigate(r.file);
    return 0;
  }
  return Dialog::OnMessage(message, w, l);
}

void CHtmlGuide::OnScroll(Orientation o, int code, int pos, Window* sender) {
  if (o == Orientation::Horizontal && code == 8) m_browser.ShowWindow(true);
  Dialog::OnScroll(o, code, pos, sender);
}

void CHtmlGuide::OnPaint(Dc& dc) {
  const Rect c = GetClientRect();
  dc.FillSolidRect(c, RGB(37, 37, 38));
  Font f = Metrics::SystemFont(SystemFontKind::Menu);
  f.height = -22;
  f.weight = FW_BOLD;
  dc.SelectFont(f);
  dc.SetTextColor(RGB(212, 212, 212));
  dc.SetBkMode(BkMode::Transparent);
  dc.DrawText("Loading...", c, dt::kCenter | dt::kVCenter | dt::kSingleLine);
}

}  // namespace wyl::help
