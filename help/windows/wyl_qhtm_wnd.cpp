// The HTML page window: a frame around an HTML view that hands its links to the parent.
#include "help/windows/wyl_qhtm_wnd.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>

#include "platform/core/process.h"
#include "platform/core/text.h"
#include "platform/gui/dc.h"

namespace wyl::help {

namespace {
constexpr int64_t kMaxPageBytes = 4 << 20;

std::string Hex(Colorref c) {
  char b[8];
  std::snprintf(b, sizeof b, "#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
  return b;
}
}  // namespace

class CWylQhtmWnd::View : public HtmlView {
 public:
  explicit View(CWylQhtmWnd& owner) : owner_(owner) {}

 protected:
  void OnLinkClicked(const std::string& href) override { owner_.ClickLink(href); }

 private:
  CWylQhtmWnd& owner_;
};

std::string StyledPageHtml(const std::string& body, int sideMargin, int topMargin) {
  std::string margins;
  if (sideMargin > 0 || topMargin > 0)
    margins = " margin: " + std::to_string(std::max(0, topMargin)) + "px " + std::to_string(std::max(0, sideMargin)) +
              "px;";
  const std::string style = "<style>body { background-color: " + Hex(CWylQhtmWnd::kPageColours[0]) + "; color: " +
                            Hex(CWylQhtmWnd::kPageColours[1]) + ";" + margins + " } a { color: " +
                            Hex(CWylQhtmWnd::kPageColours[2]) + "; }</style>";
  return style + body;
}

CWylQhtmWnd::CWylQhtmWnd() : m_view(std::make_unique<View>(*this)) {}
CWylQhtmWnd::~CWylQhtmWnd() = default;

bool CWylQhtmWnd::OnCreate() {
  SetBackgroundColor(kPageColours[0]);
  const int inset = (GetStyle() & ws::kBorder) ? 1 : 0;
  const Rect c = GetClientRect();
  m_view->Create(this, Rect(inset, inset, c.right - inset, c.bottom - inset), 1);
  m_view->SetControlColors(kPageColours[1], kPageColours[0]);
  m_view->SetScrollRangeHandler([this] {
    if (m_fnScrollRangeChanged) m_fnScrollRangeChanged();
  });
  m_html = GetWindowText();
  ShowHtml();
  return Window::OnCreate();
}

void CWylQhtmWnd::Layout() {
  if (!m_view->IsCreated()) return;
  const int inset = (GetStyle() & ws::kBorder) ? 1 : 0;
  const Rect c = GetClientRect();
  m_view->MoveWindow(Rect(inset, inset, std::max(inset, c.right - inset), std::max(inset, c.bottom - inset)));
}

void CWylQhtmWnd::OnSize(int cx, int cy) {
  Layout();
  Window::OnSize(cx, cy);
}

void CWylQhtmWnd::OnPaint(Dc& dc) {
  const Rect c = GetClientRect();
  dc.FillSolidRect(c, kPageColours[0]);
  if (GetStyle() & ws::kBorder) dc.FrameRect(c, RGB(60, 60, 60));
}

bool CWylQhtmWnd::LoadPage(const std::filesystem::path& file) {
  m_page = file;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return false;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec || size > uint64_t(kMaxPageBytes)) return false;
  std::ifstream f(file, std::ios::binary);
  std::string bytes(size_t(size), '\0');
  if (size > 0 && !f.read(bytes.data(), std::streamsize(size))) return false;
  m_html = Utf16ToUtf8(Utf8ToUtf16(bytes));
  ShowHtml();
  Invalidate();
  return true;
}

void CWylQhtmWnd::ShowHtml() {
  m_view->SetHtml(StyledPageHtml(m_html, m_nSideMargin, m_nTopMargin),
                  m_page.empty() ? std::filesystem::path() : m_page.parent_path());
}

std::string CWylQhtmWnd::GetPlainText() const { return m_view->GetPlainText(); }

intptr_t CWylQhtmWnd::OnMessage(int message, intptr_t w, intptr_t l) {
  if (message == kMsgLoadPage) {
    if (l) LoadPage(*reinterpret_cast<const std::filesystem::path*>(l));
    return 0;
  }
  if (message == kMsgMargins) {
    // Margins beyond a quarter of a typical pane would hide the page.
    m_nSideMargin = int(std::clamp<intptr_t>(w, 0, 64));
    m_nTopMargin = int(std::clamp<intptr_t>(l, 0, 64));
    if (m_view->IsCreated()) ShowHtml();
    return 0;
  }
  if (message == kMsgScrollTo) {
    m_view->SetVScrollPos(int(std::clamp<intptr_t>(w, 0, INT32_MAX)));
    return 0;
  }
  if (message == kMsgScrolled + 0x10000) {
    m_bScrollPosted = false;
    if (Window* p = GetParent()) p->Post(kMsgScrolled, 0, 0);
    return 0;
  }
  return Window::OnMessage(message, w, l);
}

HtmlView::ScrollInfo CWylQhtmWnd::GetVScrollInfo() const { return m_view->GetVScrollInfo(); }

void CWylQhtmWnd::OnScroll(Orientation o, int code, int pos, Window* sender) {
  if (o != Orientation::Vertical || !m_view->IsCreated()) {
    Window::OnScroll(o, code, pos, sender);
    return;
  }
  switch (code) {
    case SB_LINEUP: m_view->ScrollLines(-1); break;
    case SB_LINEDOWN: m_view->ScrollLines(1); break;
    case SB_PAGEUP: m_view->ScrollPages(-1); break;
    case SB_PAGEDOWN: m_view->ScrollPages(1); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: m_view->SetVScrollPos(pos); break;
    case SB_TOP: m_view->SetVScrollPos(0); break;
    case SB_BOTTOM: m_view->SetVScrollPos(m_view->GetVScrollInfo().max); break;
    default: break;
  }
  if (Window* p = GetParent()) p->Post(kMsgScrolled, 0, 0);
}

bool CWylQhtmWnd::PreTranslateMessage(const InputMessage& m) {
  // Keys and wheel turns scroll the page: the parent hears of it once each.
  // One event can pass here more than once on its way up (a wheel turn the
  // page does not take): a notice already on its way covers it.
  if ((m.kind == InputMessage::Kind::KeyDown || m.kind == InputMessage::Kind::Wheel) && !m_bScrollPosted) {
    m_bScrollPosted = true;
    Post(kMsgScrolled + 0x10000);
  }
  return Window::PreTranslateMessage(m);
}

void CWylQhtmWnd::ClickLink(const std::string& href) {
  m_link = href;
  m_nResult = 0;
  if (Window* p = GetParent()) p->Send(msg::kNotify, GetDlgCtrlID(), kNotifyLink);
  const int result = m_nResult;
  m_link.reset();
  if (result == 1) ShellOpen(href);
}

}  // namespace wyl::help
