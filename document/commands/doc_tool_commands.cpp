// The tool commands the document serves itself: the base canvas size, the
// output as quick preview, the presets' metadata rebuild and the reinstall of
// the stock effect files. The dialogs belong to the host.
#include <system_error>

#include "document/wyl_doc.h"

namespace wyl {

void CDocCommands::OnTemplateEditor() {
  CWYLDoc& d = m_doc;
  if (!d.IsIdle()) return;
  d.Host().WaitCursor();
  const CPaintingRun& run = d.PaintRun();
  TemplateEditorRequest r;
  r.revealDarken = run.RevealDarken();
  r.revealLighten = run.RevealLighten();
  r.revealHardLight = run.RevealHardLight();
  r.revealOpacity = run.RevealOpacity();
  r.source = d.m_imgInput.HasImage() ? &d.m_imgInput : nullptr;
  d.Host().TemplateEditorDialog(r);
  // The knob values are read again from the (maybe changed) template.
  d.m_sKnobCacheTemplate.clear();
  d.m_sKnobCacheVariation.clear();
  d.OnTemplateChanged();
  if (r.saved) {
    d.Host().RescanPresets();
    if (!r.savedPath.empty()) d.Host().OpenPresetInPainter(r.savedPath.string());
  }
}

bool CDocCommands::OnTemplateTool(int commandId) {
  CWYLDoc& d = m_doc;
  switch (commandId) {
    case doccmd::kTemplateRemix:
      if (!d.IsIdle()) return false;
      d.Host().TemplateToolDialog(commandId, nullptr);
      d.Host().RescanPresets();
      return true;
    case doccmd::kDistributeTemplate:
      d.Host().TemplateToolDialog(commandId, d.m_output.HasImage() ? &d.m_output : nullptr);
      d.Host().RescanPresets();
      return true;
    case doccmd::kInstallTemplate:
      if (!d.Host().TemplateToolDialog(commandId, nullptr)) return false;
      d.Host().RescanPresets();
      return true;
    case doccmd::kAlphaHelper: case doccmd::kColorHelper: case doccmd::kAutoBackup:
      return d.Host().TemplateToolDialog(commandId, nullptr);
    default:
      return false;
  }
}

bool CDocCommands::OnDefaultCanvasSize() {
  CWYLDoc& d = m_doc;
  if (d.m_imgInput.HasImage()) return false;  // bounds the next input only
  CPaintingRun& run = d.PaintRun();
  int w = 2 * run.DefaultCanvasHalfWidth(), h = 2 * run.DefaultCanvasHalfHeight();
  if (!d.Host().CanvasSizeDialog(w, h)) return false;
  // A half of 0 would leave no working size; the dialog's fields are numeric only.
  if (w < 2 || h < 2) return false;
  run.SetDefaultCanvasHalfWidth(w / 2);
  run.SetDefaultCanvasHalfHeight(h / 2);
  return true;
}

bool CDocCommands::OnUseOutputAsQuickPreview() {
  CWYLDoc& d = m_doc;
  if (!d.m_output.HasImage()) return false;
  if (!d.Host().AskYesNo("Set Quick Preview\nUse the current output as a Quick-Preview for the currently selected template?"))
    return false;
  return d.UpdateQuickPreviewImage();
}

bool CDocCommands::OnRebuildPresetMetadata() {
  CWYLDoc& d = m_doc;
  if (!d.IsIdle()) {
    d.Host().MessageBox("Stop painting before rebuilding preset metadata.");
    return false;
  }
  if (!d.Host().AskYesNo(
          "Rebuild Preset Metadata\n\nScans every preset in the factory and user objectpacks folders and (re)writes "
          "its .meta sidecar, tagging the stroke engine (Follow / Sweep).\n\nExisting descriptions are preserved. "
          "This can take a moment. Continue?"))
    return false;
  d.Host().WaitCursor();
  d.RebuildPresetMetadata(d.Host().PresetFiles());
  d.Host().RescanPresets();
  return true;
}

int CDocCommands::ReinstallFactoryFiles(const std::filesystem::path& stockFolder,
                                        const std::filesystem::path& userFolder) {
  if (stockFolder.empty() || userFolder.empty()) return 0;
  std::error_code ec;
  if (std::filesystem::equivalent(stockFolder, userFolder, ec)) return 0;  // never the stock files themselves
  int deleted = 0;
  for (std::filesystem::directory_iterator it(stockFolder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code e2;
    if (!it->is_regular_file(e2)) continue;
    const std::filesystem::path user = userFolder / it->path().filename();
    if (std::filesystem::is_regular_file(user, e2) && std::filesystem::remove(user, e2)) ++deleted;
  }
  return deleted;
}

bool CDocCommands::OnReinstallStockEffects() {
  CWYLDoc& d = m_doc;
  if (!d.Host().AskYesNo("Reinstall factory VEVEV files\nThis will remove any changes you have made to stock VEVEV "
                         "files.\nYour own files will stay unchanged.\nContinue?"))
    return false;
  const auto [stock, user] = d.Host().StockAndUserFolders("WYL", "Vortrel");
  ReinstallFactoryFiles(stock, user);
  d.Host().MessageBox(
      "Stock Vortrel Files reinstalled\nThe VEVEV files had been reinstalled to the factory default.\nIt is advisable "
      "when modifying VEVEV files to save them under NEW names to avoid modifying the factory sets.");
  return true;
}

}  // namespace wyl
