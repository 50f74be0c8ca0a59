#include "app/frame_document_commands.h"

#include "app/main_frame_wnd.h"
#include "document/commands/doc_command_set.h"
#include "document/wyl_doc.h"
#include "templates/windows/backup_dlg.h"
#include "tools/windows/batch_modulation_dlg.h"
#include "tools/windows/batch_process_dlg.h"
#include "tools/windows/batch_template_dlg.h"

namespace wyl {
namespace {

MenuItem Item(int id) {
  const DocCommandEntry* e = FindDocumentCommand(id);
  return {id, e ? e->text : ""};
}

std::vector<MenuItem> Items(std::initializer_list<int> ids) {
  std::vector<MenuItem> m;
  for (int id : ids) m.push_back(id ? Item(id) : MenuItem::Separator());
  return m;
}

}  // namespace

std::vector<MenuItem> FileDocumentItems() {
  std::vector<MenuItem> m = Items({doccmd::kReload, doccmd::kNextInFolder, doccmd::kPreviousInFolder, 0});
  m.push_back(MenuItem::Popup(
      "Save &Variants",
      Items({doccmd::kSaveHalf, doccmd::kSaveDouble, doccmd::kSaveNoCanvas, doccmd::kSaveInputCrop,
             doccmd::kSaveWithAlpha, 0, doccmd::kSaveTransparentPng, doccmd::kSaveThickness, 0,
             doccmd::kSaveSimplePsd, doccmd::kSaveFullPsd, 0, doccmd::kSaveState, doccmd::kLoadState})));
  // The coverage layers a run keeps, as transparencies or 32-bit layers.
  m.push_back(MenuItem::Popup(
      "Transparency &Layers",
      Items({doccmd::kSaveUnderpaintTransparency, doccmd::kSaveDetailTransparency, 0, doccmd::kSaveUnderpaint32,
             doccmd::kSaveDetail32, 0, doccmd::kKeepTransparencyLayers, doccmd::kAutoReset32})));
  for (MenuItem& i : Items({0, doccmd::kBatchFiles, doccmd::kBatchTemplates, doccmd::kBatchModulation}))
    m.push_back(std::move(i));
  return m;
}

std::vector<MenuItem> ToolsDocumentItems() { return Items({doccmd::kAutoBackup}); }

std::vector<MenuItem> ImageDocumentItems() { return Items({doccmd::kFlipHorizontal, doccmd::kFlipVertical}); }

std::vector<MenuItem> PaintDocumentItems() {
  std::vector<MenuItem> m = Items({doccmd::kClearCanvasOnStart, doccmd::kPaintNonStop, 0});
  m.push_back(MenuItem::Popup("Reset Layer (Pause)",
                              Items({doccmd::kResetUnderpaintLayer, doccmd::kResetDetailLayer})));
  return m;
}

std::vector<MenuItem> MaskDocumentItems() {
  return Items({doccmd::kDefocusMask, doccmd::kDetailMask, doccmd::kRepaintMask, 0, doccmd::kRemoveUnwanted});
}

bool UpdateDocumentCommand(const CWYLDoc& doc, CommandUi& ui) {
  if (!FindDocumentCommand(ui.id())) return false;
  const auto u = doc.UpdateCommand(ui.id());
  ui.Enable(u.enabled);
  if (u.hasCheck) ui.SetCheck(u.checked ? 1 : 0);
  return true;
}

bool RouteDocumentCommand(CWYLDoc& doc, int id, std::string* error) {
  if (!FindDocumentCommand(id)) return false;
  const DocStatus done = doc.OnCommand(id);
  if (error && done.HasMessage() && !done) *error = done.Message();
  return true;
}

// --- the batch dialogs and the batch's step timer ---------------------------------------------

bool CMainFrame::BatchProcessDialog(BatchFilesRequest& request) {
  CBatchProcessDlg dlg(this, m_doc.DocProfile());
  dlg.m_pBatchList = request.list;
  dlg.m_Values.m_bKeepFiles = request.keepFiles;
  dlg.m_Values.m_nStopAfter = request.stopAfter;
  if (dlg.DoModal() != IDOK) return false;
  request.stopAfter = dlg.m_Values.m_nStopAfter;
  return true;
}

bool CMainFrame::BatchTemplateDialog(BatchTemplatesRequest& request) {
  CBatchTemplateDlg dlg(this, m_doc.DocProfile());
  dlg.m_Values.m_strInputPath = request.inputPath;
  dlg.m_pBatchEntries = request.entries;
  dlg.m_Values.m_bResize = request.resize;
  dlg.m_Values.m_nResizeTo = request.resizeTo;
  dlg.m_Values.m_nStopAfter = request.stopAfter;
  if (dlg.DoModal() != IDOK) return false;
  request.resize = dlg.m_Values.m_bResize;
  request.resizeTo = dlg.m_Values.m_nResizeTo;
  request.stopAfter = dlg.m_Values.m_nStopAfter;
  return true;
}

bool CMainFrame::BatchModulationDialog(BatchModulationRequest& request) {
  CBatchModulationDlg dlg(this, m_doc.DocProfile());
  dlg.m_pKnobPanel = request.knobPanel;
  dlg.m_Values.m_strInputPath = request.inputPath;
  dlg.m_Values.m_strTemplatePath = request.templatePath;
  dlg.m_Values.m_bResize = request.resize;
  dlg.m_Values.m_nResizeTo = request.resizeTo;
  dlg.m_Values.m_nSteps = request.steps;
  dlg.m_Values.m_nStopAfter = request.stopAfter;
  if (dlg.DoModal() != IDOK) return false;
  request.resize = dlg.m_Values.m_bResize;
  request.resizeTo = dlg.m_Values.m_nResizeTo;
  request.steps = dlg.m_Values.m_nSteps;
  request.stopAfter = dlg.m_Values.m_nStopAfter;
  return true;
}

bool CMainFrame::TemplateToolDialog(int commandId, const CISImageEx* output) {
  (void)output;
  if (commandId != doccmd::kAutoBackup) return false;
  CBackupDlg dlg(this, m_doc.DocProfile(), &m_doc.App().m_bDoBackup);
  return dlg.DoModal() == IDOK;
}

void CMainFrame::StartBatchTimer(int ms) {
  // This comes from the painting worker at the end of its run.
  RunOnUi([&] { SetTimer(kTimerBatch, std::max(1, ms)); });
}

}  // namespace wyl
