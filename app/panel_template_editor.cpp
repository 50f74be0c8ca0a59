#include "app/panel_template_editor.h"

#include <algorithm>

#include "app/main_frame_wnd.h"
#include "app/panel_presets.h"
#include "document/wyl_doc.h"
#include "files/user_diff_data.h"
#include "imaging/windows/dry_reveal_tune_dlg.h"
#include "platform/core/archive.h"
#include "templates/windows/make_zef_dlg.h"

namespace wyl {

void ConnectTemplateEditor(CMakeZefDlg& dlg, CWYLDoc& doc) {
  dlg.m_pDoc = &doc;
  dlg.SetSourceImage(&doc.InputImage());
  // The ink preview is shown at the painting's own resolution step.
  dlg.SetPaintingResolution(std::clamp(doc.App().m_nResolution, 0, 6));
  // The run keeps them as overlay (hard light), darken, lighten, strength.
  const int32_t* last = doc.PaintRun().LastRevealValues();
  dlg.SetRevealLastUsed(last[1], last[2], last[0], last[3]);
  Window* owner = &dlg;
  dlg.m_fnVisualAdjust = [owner](int32_t (&v)[8]) {
    // The sheet's order: overlay, darken, lighten, strength of Normal, then
    // of Portrait; the tuning dialog's: darken, lighten, overlay, strength
    // of Portrait, then of Normal.
    static constexpr int kFromSheet[8] = {5, 6, 4, 7, 1, 2, 0, 3};
    CDryRevealTuneDlg tune(owner);
    for (int i = 0; i < 8; ++i) tune.m_nValues[i] = std::clamp(v[kFromSheet[i]], 0, 255);
    if (tune.DoModal() != IDOK) return false;
    for (int i = 0; i < 8; ++i) v[kFromSheet[i]] = std::clamp(tune.m_nValues[i], 0, 255);
    return true;
  };
  dlg.m_fnGrab = [&doc](bool layers, const std::filesystem::path& target) {
    std::error_code ec;
    if (layers) {
      CLayerMaster& stack = doc.Composer().Layers();
      if (stack.GetLayerCount() == 0 || stack.IsBaseOnly()) return 0;  // nothing painted or set yet
      std::filesystem::create_directories(target.parent_path(), ec);
      return stack.SavePreset(target) ? 1 : -1;
    }
    if (!doc.m_bOutlineApplied) return 0;
    std::filesystem::create_directories(target.parent_path(), ec);
    Archive ar = Archive::ForStoring();
    doc.WriteOutlineSettings(ar);
    return ar.SaveToFile(target) ? 1 : -1;
  };
  dlg.m_fnPostColorSteps = [&doc](std::vector<double>& steps) {
    steps.clear();
    for (int i = 0; i < doc.m_postColorSteps.GetCount(); ++i)
      if (const CGraphParamEntry* e = doc.m_postColorSteps.GetEntry(i)) steps.push_back(e->value);
    return !steps.empty();
  };
}

TemplateEditorOutcome RunTemplateEditor(Window* parent, const std::filesystem::path& startTemplate) {
  CUserDiffData overlay(kUserDiffProduct, "objectpacks");
  CMakeZefDlg dlg(parent);
  dlg.m_pOverlay = &overlay;
  dlg.m_stockFolder = overlay.GetStockRoot();
  dlg.m_userFolder = overlay.CreateUserFolders();
  dlg.m_sStartTemplatePath = startTemplate;
  if (auto* frame = dynamic_cast<CMainFrame*>(parent)) ConnectTemplateEditor(dlg, frame->Document());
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
