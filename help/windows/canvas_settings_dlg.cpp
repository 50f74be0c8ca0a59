#include "help/windows/canvas_settings_dlg.h"

#include <climits>

#include "help/help_topic.h"

namespace wyl::help {

CCanvasSettingsDlg::CCanvasSettingsDlg(Window* parent) : CBlackDlg(Template(), parent) {
  BindInt(kWidthId, &m_nWidth, INT_MIN, INT_MAX);
  BindInt(kHeightId, &m_nHeight, INT_MIN, INT_MAX);
}

DialogTemplate CCanvasSettingsDlg::Template() {
  DialogTemplate t;
  t.id = 236;
  t.caption = "Settings";
  t.size = {295, 178};
  t.controls = {
      {ControlKind::StaticText, -1, {7, 4, 288, 14}, "The changes made here will be valid untill you exit the application."},
      {ControlKind::StaticText, -1, {7, 20, 130, 30}, "Basic (Lowest) Canvas resolution"},
      {ControlKind::Edit, kWidthId, {134, 18, 174, 30}, "", ws::kClientEdge | ws::kTabStop},
      {ControlKind::StaticText, -1, {178, 20, 186, 30}, "x"},
      {ControlKind::Edit, kHeightId, {190, 18, 230, 30}, "", ws::kClientEdge | ws::kTabStop},
      {ControlKind::StaticText, kPlaceholderId, {7, 36, 288, 134}, "", ws::kHidden},
      {ControlKind::PushButton, IDOK, {182, 156, 232, 170}, "OK", ws::kDefaultButton},
      {ControlKind::PushButton, IDCANCEL, {238, 156, 288, 170}, "Cancel"},
  };
  return t;
}

bool CCanvasSettingsDlg::OnInitDialog() {
  CBlackDlg::OnInitDialog();
  const Rect r = GetControl(kPlaceholderId)->GetRectInParent();
  m_page.Create(this, r, kPageId, "<body>Missing Help file</body>", ws::kChild | ws::kVisible | ws::kBorder);
  m_page.LoadPage(HelpPagePath("size.htm"));
  return true;
}

bool CCanvasSettingsDlg::OnNotify(int id, int code, Window* sender) {
  if (id == kPageId && code == CWylQhtmWnd::kNotifyLink) {
    if (m_page.GetClickedLink()) m_page.SetLinkResult(0);
    return true;
  }
  return CBlackDlg::OnNotify(id, code, sender);
}

}  // namespace wyl::help
