#include "help/windows/guide_dlg.h"

#include "help/help_topic.h"
#include "platform/core/profile.h"

namespace wyl::help {

namespace {
GuideHooks& Hooks() {
  static GuideHooks h;
  return h;
}
}  // namespace

void SetGuideHooks(GuideHooks hooks) { Hooks() = std::move(hooks); }

CGuideDlg::CGuideDlg(Window* parent) : CBlackDlg(Template(), parent) { BindBool(kCheckId, &m_bDoNotShow); }

DialogTemplate CGuideDlg::Template() {
  DialogTemplate t;
  t.id = 224;
  t.caption = "Easy Start";
  t.size = {372, 311};
  t.controls = {
      {ControlKind::StaticText, kPlaceholderId, {7, 4, 365, 266}, "", ws::kHidden},
      {ControlKind::CheckBox, kCheckId, {7, 290, 220, 302}, "Do not Show  ( Get it back by F1 )", ws::kHidden},
      {ControlKind::PushButton, IDCANCEL, {258, 288, 308, 304}, "Cancel", ws::kHidden},
      {ControlKind::PushButton, IDOK, {314, 288, 364, 304}, "OK", ws::kDefaultButton},
  };
  return t;
}

bool CGuideDlg::OnInitDialog() {
  CBlackDlg::OnInitDialog();
  const Rect r = GetControl(kPlaceholderId)->GetRectInParent();
  ShowControl(IDCANCEL, false);
  ShowControl(kCheckId, false);
  if (!m_sCheckCaption.empty()) {
    SetControlText(kCheckId, m_sCheckCaption);
    if (m_sCheckCaption == "-") ShowControl(kCheckId, false);
  }
  m_page.Create(this, r, kPageId, "<body>Missing Help file</body>", ws::kChild | ws::kVisible | ws::kBorder);
  ShowPage(m_sPage);
  return true;
}

void CGuideDlg::ShowPage(const std::string& name) {
  const std::filesystem::path p = HelpPagePath(name);
  if (!p.empty()) m_page.LoadPage(p);
}

void CGuideDlg::OnTimer(int id) {
  KillTimer(id);
  CBlackDlg::OnTimer(id);
  if (UpdateData(true)) EndDialog(IDOK);
}

bool CGuideDlg::OnNotify(int id, int code, Window* sender) {
  if (id != kPageId || code != CWylQhtmWnd::kNotifyLink) return CBlackDlg::OnNotify(id, code, sender);
  const std::string* link = m_page.GetClickedLink();
  GuideLinkAction a = ClassifyGuideLink(link ? link->c_str() : nullptr);
  m_page.SetLinkResult(a.result);
  switch (a.kind) {
    case GuideLinkAction::kShowPage: ShowPage(a.page); break;
    case GuideLinkAction::kGuideOn:
      Profile::App().WriteProfileInt("Guide", "Onscreen", 1);
      if (Hooks().on_screen_guide) Hooks().on_screen_guide(true);
      ShowPage(a.page);
      break;
    case GuideLinkAction::kGuideOff:
      Profile::App().WriteProfileInt("Guide", "Onscreen", 0);
      if (Hooks().on_screen_guide) Hooks().on_screen_guide(false);
      ShowPage(a.page);
      break;
    case GuideLinkAction::kCommand: m_nCommand = a.command; break;
    case GuideLinkAction::kClose: SetTimer(kCloseTimer, 200); break;
    case GuideLinkAction::kManual:
      if (Hooks().run_command) Hooks().run_command(kManualCommand);
      break;
    case GuideLinkAction::kContinuous:
      if (Hooks().set_paint_non_stop) Hooks().set_paint_non_stop();
      break;
    case GuideLinkAction::kPreset:
      if (Hooks().select_preset) Hooks().select_preset(a.preset);
      break;
    case GuideLinkAction::kCloseWithResult:
      m_sResult = a.result_text;
      SetTimer(kCloseTimer, 200);
      break;
    default: break;
  }
  return true;
}

}  // namespace wyl::help
