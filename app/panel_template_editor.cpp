#include "app/panel_template_editor.h"

#include "files/user_diff_data.h"
#include "templates/windows/make_zef_dlg.h"

namespace wyl {

TemplateEditorOutcome RunTemplateEditor(Window* parent, const std::filesystem::path& startTemplate) {
  CUserDiffData overlay(kUserDiffProduct, "objectpacks");
  CMakeZefDlg dlg(parent);
  dlg.m_pOverlay = &overlay;
  dlg.m_stockFolder = overlay.GetStockRoot();
  dlg.m_userFolder = overlay.CreateUserFolders();
  dlg.m_sStartTemplatePath = startTemplate;
  dlg.DoModal();
  TemplateEditorOutcome out;
  out.saved = !dlg.m_sLastSaved.empty();
  out.savedPath = dlg.m_sLastSaved;
  return out;
}

}  // namespace wyl
