#include "help/windows/help_pane_dlg.h"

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
}

void CHelpPaneDlg::OnSize(int cx, int cy) {
  CBlackDlg::OnSize(cx, cy);
  if (m_page.IsCreated()) m_page.MoveWindow(Rect(0, 0, cx, cy));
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
