#include "app/panel_template_editor.h"

#include "app/main_frame_wnd.h"
#include "app/panel_presets.h"
#include "document/wyl_doc.h"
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

void EditPresetInTemplateEditor(CMainFrame& frame, const std::string& path) {
  CWYLDoc& doc = frame.Document();
  auto* presets = dynamic_cast<CPanelPresets*>(frame.Panes().GetContent(4010));
  std::string resolved = presets ? presets->Overlay().ResolvePath(path) : std::string();
  if (resolved.empty()) resolved = path;
  const TemplateEditorOutcome r = RunTemplateEditor(&frame, resolved);
  // The next load reads the (maybe changed) template again.
  doc.m_sKnobCacheTemplate.clear();
  doc.m_sKnobCacheVariation.clear();
  if (!r.saved) return;
  frame.RescanPresets();
  // What the editor saved, else the preset chosen before.
  std::filesystem::path chosen = r.savedPath;
  if (chosen.empty() && !doc.App().m_sPresetFileName.empty()) chosen = doc.App().m_sTemplatePath;
  if (chosen.empty()) return;
  std::string e;
  if (!frame.SelectTemplate(chosen, &e)) {
    if (!e.empty()) doc.Host().MessageBox(e);
    return;
  }
  doc.App().m_sPresetFileName = chosen.filename().string();
  if (presets) presets->SelectPresetByFileName(chosen.filename().string());
}

}  // namespace wyl
