#include "help/windows/help_pane_dlg.h"

#include <cstdlib>

#include "files/user_diff_data.h"
#include "help/help_pane_page.h"
#include "help/help_topic.h"

namespace wyl::help {

DialogTemplate CHelpPaneDlg::Template() {
  DialogTemplate t;
  t.id = kTemplateId;
  t.size = {130, 196};
  t.style = ws::kChild;
  return t;
}

CHelpPaneDlg::CHelpPaneDlg(Window* parent) : CBlackDlg(Template(), parent) {}

bool CHelpPaneDlg::OnInitDialog() {
  CBlackDlg::OnInitDialog();
  m_page.Create(this, GetClientRect(), kPageId, "", ws::kChild | ws::kVisible | ws::kBorder);
  m_page.Send(CWylQhtmWnd::kMsgMargins, 11, 10);
  m_scroll.m_bHorizontal = 0;
  // The page settles its layout after a load or resize: the bar follows
  // (posted, as the change can come in the middle of the toolkit's layout).
  m_page.m_fnScrollRangeChanged = [this] { Post(kMsgRangeChanged); };
  ShowPage("index.htm");
  return true;
}

void CHelpPaneDlg::ShowPage(const std::string& page) {
  if (!IsCreated() || !m_page.IsCreated()) return;
  const std::filesystem::path folder = m_helpFolder.empty() ? GetHelpFolder() : m_helpFolder;
  auto inOverlay = m_fnInOverlay ? m_fnInOverlay : [](const std::string& name) {
    CUserDiffData overlay(kUserDiffProduct, "objectpacks");
    return overlay.ResolvePath(name);
  };
  m_page.LoadPage(ResolveHelpPanePage(page, folder, inOverlay));
  UpdateScrollBar();
}

void CHelpPaneDlg::OnSize(int cx, int cy) {
  CBlackDlg::OnSize(cx, cy);
  if (m_page.IsCreated()) m_page.MoveWindow(Rect(0, 0, cx, cy));
  UpdateScrollBar();
}

void CHelpPaneDlg::UpdateScrollBar() {
  if (!IsCreated() || !m_page.IsCreated()) return;
  const HtmlView::ScrollInfo info = m_page.GetVScrollInfo();
  const Rect c = GetClientRect();
  if (info.page > 0 && info.page < info.max) {
    if (c.Height() - 2 < 2) return;
    const Rect r(c.right - kScrollBarWidth, c.top + 1, c.right - 1, c.bottom - 1);
    if (!m_scroll.IsCreated() && !m_scroll.Create(this, r, 0, {}, ws::kChild | ws::kVertical))
      return;
    m_scroll.MoveWindow(r);
    m_scroll.BringToTop();
    m_scroll.SetScrollInfo(info.min, info.max, info.page, info.pos);
    m_scroll.ShowWindow(true);
  } else if (m_scroll.IsCreated()) {
    m_scroll.ShowWindow(false);
  }
}

int CHelpPaneDlg::HandleMouseWheel(unsigned, int delta, Point screen) {
  if (!m_page.IsCreated() || !m_page.IsWindowVisible() || !IsWindowVisible()) return 0;
  if (!m_page.GetClientRect().PtInRect(m_page.ScreenToClient(screen))) return 0;
  m_nWheelRemainder += delta;
  const int notches = m_nWheelRemainder / 120;
  if (notches == 0) return 1;
  m_nWheelRemainder %= 120;
  const int code = notches > 0 ? SB_LINEUP : SB_LINEDOWN;
  for (int i = 0; i < 3 * std::abs(notches); ++i) m_page.SendScroll(Orientation::Vertical, code, 0, nullptr);
  UpdateScrollBar();
  return 1;
}

void CHelpPaneDlg::OnScroll(Orientation o, int code, int pos, Window* sender) {
  if (sender != &m_scroll || o != Orientation::Vertical) {
    CBlackDlg::OnScroll(o, code, pos, sender);
    return;
  }
  if (code == SB_THUMBPOSITION || code == SB_THUMBTRACK) {
    m_page.Send(CWylQhtmWnd::kMsgScrollTo, pos);
    return;
  }
  m_page.SendScroll(Orientation::Vertical, code, pos, nullptr);
  m_scroll.SetScrollPos(m_page.GetVScrollInfo().pos);
  m_scroll.Invalidate();
}

intptr_t CHelpPaneDlg::OnMessage(int message, intptr_t w, intptr_t l) {
  if (message == CWylQhtmWnd::kMsgScrolled || message == kMsgRangeChanged) {
    UpdateScrollBar();
    return 0;
  }
  return CBlackDlg::OnMessage(message, w, l);
}

bool CHelpPaneDlg::OnNotify(int id, int code, Window* sender) {
  if (id != kPageId || code != CWylQhtmWnd::kNotifyLink) return CBlackDlg::OnNotify(id, code, sender);
  const std::string* link = m_page.GetClickedLink();
  m_page.SetLinkResult(0);
  switch (ClassifyHelpPaneLink(link)) {
    case HelpPaneLink::kExternal: m_page.SetLinkResult(1); break;
    case HelpPaneLink::kManual:
      if (m_fnCommand) m_fnCommand(32807);
      break;
    case HelpPaneLink::kBrowser:
      if (m_fnCommand) m_fnCommand(32820);
      break;
    case HelpPaneLink::kSave:
      if (m_fnCommand) m_fnCommand(57604);
      break;
    case HelpPaneLink::kContinuous:
      if (m_fnPaintNonStop) m_fnPaintNonStop();
      break;
    case HelpPaneLink::kPage: ShowPage(*link); break;
    default: break;
  }
  return true;
}

bool CHelpPaneDlg::PreTranslateMessage(const InputMessage& m) {
  // Escape and Enter never close the docked pane.
  if (m.kind == InputMessage::Kind::KeyDown && (m.vk == vk::kEscape || m.vk == vk::kReturn)) return true;
  return CBlackDlg::PreTranslateMessage(m);
}

}  // namespace wyl::help
