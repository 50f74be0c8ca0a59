// The document's batch loops over files, templates and modulation values.
#include "document/batch/batch_loops.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "document/batch/batch_output_names.h"
#include "document/batch/batch_template_names.h"
#include "document/run/paint_reporter.h"
#include "document/wyl_doc.h"
#include "files/user_diff_data.h"

namespace wyl {

namespace {

std::string FileNameOf(const std::string& path) {
  const size_t p = path.find_last_of("/\\");
  return p == std::string::npos ? path : path.substr(p + 1);
}

constexpr int kBatchTimerMs = 1000;

}  // namespace

void CBatchLoops::Log(const std::string& text, int colour, bool withTime) {
  m_doc.PaintRun().AddLogLine(text, withTime, colour);
  m_BatchLog.push_back(text);
}

void CBatchLoops::SaveList() {
  std::string error;
  const bool ok = m_sBatchListFile.empty() ? m_BatchList.Save(&error) : m_BatchList.SaveTo(m_sBatchListFile, &error);
  if (!ok) Log("Error: " + error.substr(error.find('\n') + 1), 1);
}

void CBatchLoops::EndBatch() {
  Log("Batch Ended", 0);
  m_bBatchEnded = true;
  m_doc.Host().OnWorkerMessage(kWorkerStopped, 0, std::string());
}

int CBatchLoops::GetBatchTotal() const {
  if (!m_doc.m_bBatchMode) return 0;
  if (m_bModulationBatch) return m_nModulationSteps + 1;
  if (m_doc.m_bBatchKeepAdjustments) return static_cast<int>(m_BatchTemplates.size());
  return m_BatchList.GetCount();
}

std::string CBatchLoops::GetBatchProgressText() const {
  const int total = GetBatchTotal();
  if (!m_doc.m_bBatchMode || total <= 0) return {};
  char text[64];
  std::snprintf(text, sizeof text, "Processing File %d of %d", std::min(m_nBatchIndex, total), total);
  return text;
}

void CBatchLoops::StopBatch() {
  if (!m_doc.m_bBatchMode) return;
  const int total = GetBatchTotal();
  m_doc.m_bBatchMode = 0;
  if (m_bBatchEnded) return;
  // The painting going now is not saved: what is done is what was saved.
  char text[96];
  std::snprintf(text, sizeof text, "Batch Stopped: %d of %d done", static_cast<int>(m_BatchSaved.size()), total);
  Log(text, 0);
  m_bBatchEnded = true;
  m_doc.Host().MessageBox(std::string("Batch stopped\n") + (text + 15));
}

// --- the commands --------------------------------------------------------------

bool CBatchLoops::OnBatchFiles() {
  if (m_doc.IsPainting()) return false;
  if (m_doc.DocProfile().GetProfileInt("Settings", "BatchKeepFiles", 1)) {
    std::string error;
    const bool ok = m_sBatchListFile.empty() ? m_BatchList.Load(&error) : m_BatchList.LoadFrom(m_sBatchListFile, &error);
    // A damaged list is refused as a whole: it is said, and the dialog
    // starts from an empty list rather than from part of the damaged one.
    if (!ok) {
      m_doc.Host().MessageBox(error);
      m_BatchList.RemoveAll();
    }
  } else {
    m_BatchList.RemoveAll();
  }
  BatchFilesRequest request;
  request.list = &m_BatchList;
  request.keepFiles = m_doc.DocProfile().GetProfileInt("Settings", "BatchKeepFiles", 1);
  request.stopAfter = m_nBatchStopStrokes;
  if (!m_doc.Host().BatchProcessDialog(request)) {
    SaveList();
    return false;
  }
  m_nBatchStopStrokes = request.stopAfter;
  m_doc.m_bBatchMode = 1;
  if (!m_BatchList.HasPending()) {
    if (!m_doc.Host().AskYesNo("All files in the Batch have been previously processed or are unchecked. Reset All "
                               "checks and start again?")) {
      m_doc.m_bBatchMode = 0;  // nothing runs, so nothing may wait for a step
      return false;
    }
    m_BatchList.ResetChecks();
  }
  SaveList();
  return StartFilesBatch();
}

bool CBatchLoops::OnBatchTemplates() {
  if (m_doc.IsPainting() || !m_doc.m_imgInput.HasImage()) return false;
  BatchTemplatesRequest request;
  request.resize = m_bBatchLimitSize;
  request.resizeTo = m_nBatchMaxSide;
  request.inputPath = (m_doc.m_sOpenedPath.empty() ? m_doc.m_sInputPath : m_doc.m_sOpenedPath).string();
  request.entries = &m_BatchTemplates;
  request.stopAfter = m_nBatchStopStrokes;
  if (!m_doc.Host().BatchTemplateDialog(request)) return false;
  m_bBatchLimitSize = request.resize;
  m_nBatchMaxSide = request.resizeTo;
  m_nBatchStopStrokes = request.stopAfter;
  return StartTemplateBatch();
}

bool CBatchLoops::OnBatchModulation() {
  if (m_doc.IsPainting() || !m_doc.m_imgInput.HasImage()) return false;
  if (m_doc.m_knobPanel.CountModulators() == 0) {
    m_doc.Host().MessageBox(
        "Not valid\r\nFor the Batch Modulation you need to add modulation object to any parameters in the Panel tab.");
    return false;
  }
  BatchModulationRequest request;
  request.knobPanel = &m_doc.m_knobPanel;
  request.resize = m_bBatchLimitSize;
  request.resizeTo = m_nBatchMaxSide;
  request.inputPath = (m_doc.m_sOpenedPath.empty() ? m_doc.m_sInputPath : m_doc.m_sOpenedPath).string();
  request.templatePath = m_doc.App().m_sTemplatePath.string();
  request.steps = m_nModulationSteps + 1;
  request.stopAfter = m_nBatchStopStrokes;
  if (!m_doc.Host().BatchModulationDialog(request)) return false;
  m_bBatchLimitSize = request.resize;
  m_nBatchMaxSide = request.resizeTo;
  m_nModulationSteps = request.steps < 2 ? 1 : request.steps - 1;
  m_dModulationStepPercent = 100.0 / m_nModulationSteps;
  m_nBatchStopStrokes = request.stopAfter;
  return StartModulationBatch();
}

// --- the starts -------------------------------------------------------------------

namespace {
enum class BatchKind { kFiles, kTemplates, kModulation };
}

static bool BeginBatch(CWYLDoc& doc, BatchKind kind) {
  doc.CloseViewOverlays();
  if (kind == BatchKind::kFiles && doc.App().m_sTemplatePath.empty()) {
    doc.Host().MessageBox("Error\nSelect Template from Presets first.");
    doc.SetBatchMode(false);
    return false;
  }
  // A run going now is asked to stop; the batch is not started.
  if (doc.IsPainting()) {
    doc.App().m_bIdle = 1;
    return false;
  }
  doc.SetBatchMode(true);
  doc.m_bBatchKeepAdjustments = kind == BatchKind::kTemplates ? 1 : 0;
  doc.PaintRun().ClearLog();
  return true;
}

void CBatchLoops::ResetBatchState(bool modulation) {
  m_bModulationBatch = modulation ? 1 : 0;
  m_nBatchIndex = 0;
  m_sBatchOutputPath.clear();
  m_BatchSaved.clear();
  m_BatchLog.clear();
}

bool CBatchLoops::StartFilesBatch() {
  if (!BeginBatch(m_doc, BatchKind::kFiles)) return false;
  ResetBatchState(false);
  m_bBatchEnded = false;
  Log("Batch Started", 0);
  BatchStep();
  return true;
}

bool CBatchLoops::StartTemplateBatch() {
  if (!BeginBatch(m_doc, BatchKind::kTemplates)) return false;
  ResetBatchState(false);
  m_bBatchEnded = false;
  Log("Template Batch Started", 0);
  TemplateBatchStep();
  return true;
}

bool CBatchLoops::StartModulationBatch() {
  if (!BeginBatch(m_doc, BatchKind::kModulation)) return false;
  ResetBatchState(true);
  m_bBatchEnded = false;
  Log("Modulation Batch Started", 0);
  ModulationBatchStep();
  return true;
}

// --- the steps ----------------------------------------------------------------------

void CBatchLoops::StopWorker() {
  if (m_doc.StopPainting(10000)) return;
  m_doc.m_paintThread.Join();
}

void CBatchLoops::SavePreviousResult(int32_t maxSide) {
  if (m_nBatchIndex <= 0 || m_sBatchOutputPath.empty() || !m_doc.m_output.HasImage()) return;
  // The name was free when the painting began; a file that has come there
  // since is kept and the painting takes the next free name.
  std::string error;
  const std::string path = FreeBatchOutputPath(m_sBatchOutputPath, &error);
  if (path.empty()) {
    Log("Error: " + error.substr(error.find('\n') + 1), 1);
    return;
  }
  Log("Saving: ", 2);
  Log("  " + FileNameOf(path), 2, false);
  if (const DocStatus written = m_doc.WriteOutputFile(path, maxSide); !written) {
    Log("Error: " + std::string(written.Body()), 1);
    return;
  }
  m_BatchSaved.push_back(path);
}

void CBatchLoops::PrepareAndStart(bool modulation, bool fullPreparation) {
  if (fullPreparation) {
    CISImageEx::DeleteTempImage("wyltempinp.tmp");
    m_doc.Panes().OutlineMask().Free();
    m_doc.Panes().OutlineErase().Free();
    m_doc.Panes().Tracer().ClearPoints();
    m_doc.m_output.Free();
    m_doc.Composer().FinalCanvasRGB().Free();
    m_doc.PaintRun().SetDetailMaskValue(0);
    m_doc.App().m_bClearCanvas = 1;
  }
  m_doc.UpdateOutputSizeText();
  StopWorker();
  m_doc.Panes().SetPaneMode(0);
  if (modulation) m_doc.ApplyKnobPanelToSettings(-1);
  if (const DocStatus started = m_doc.StartPainting(); !started) {
    // Nothing can be painted (no template, no input): the batch ends here.
    Log("Error: " + std::string(started.Body()), 1);
    SaveListIfFiles();
    EndBatch();
  }
}

void CBatchLoops::SaveListIfFiles() {
  if (!m_bModulationBatch && !m_doc.m_bBatchKeepAdjustments) SaveList();
}

void CBatchLoops::BatchStep() {
  // A Stop while the batch waited for this step ends it.
  if (!m_doc.m_bBatchMode || m_bBatchEnded) return;
  if (m_bModulationBatch) return ModulationBatchStep();
  if (m_doc.m_bBatchKeepAdjustments) return TemplateBatchStep();
  for (;;) {
    const size_t saved = m_BatchSaved.size();
    SavePreviousResult(0);
    if (m_BatchSaved.size() > saved) m_BatchList.SetStatus(m_nBatchIndex - 1, kBatchDone);
    // Only one save per painting: an unreadable entry below steps on.
    m_sBatchOutputPath.clear();
    StopWorker();
    if (m_nBatchIndex >= m_BatchList.GetCount()) {
      SaveList();
      EndBatch();
      return;
    }
    const std::string path = NextBatchFile();
    if (path == "END") {
      SaveList();
      return;
    }
    CISImageEx::DeleteTempImage("wyltempinp.tmp");
    m_doc.Panes().OutlineMask().Free();
    m_doc.Panes().OutlineErase().Free();
    m_doc.Panes().Tracer().ClearPoints();
    CISImageEx read;
    const uint32_t status = read.LoadFile(path);
    // A picture that reads only in part is a damaged one: it is not painted.
    if (status != 0 || !read.HasImage() || read.m_bDamaged) {
      m_BatchList.SetStatus(m_nBatchIndex, kBatchSkipped);
      Log("Error: " + FileNameOf(path), 1);
      ++m_nBatchIndex;
      SaveList();
      continue;
    }
    std::string error;
    m_sBatchOutputPath = MakeBatchOutputNameFromSettings(path, &error, m_doc.DocProfile());
    if (m_sBatchOutputPath.empty()) {
      // The naming settings cannot name this painting: nothing of the batch can.
      Log("Error: " + error.substr(error.find('\n') + 1), 1);
      SaveList();
      EndBatch();
      return;
    }
    Log("Loaded: " + FileNameOf(path), 1);
    m_BatchList.SetStatus(m_nBatchIndex, kBatchInProgress);
    SaveList();
    m_doc.m_output.Free();
    m_doc.Composer().FinalCanvasRGB().Free();
    // The picture replaces the input as the painting's source; the pane
    // adjustments stay for every file, and the document keeps its name.
    if (!m_doc.SetInputFromImage(read, FileNameOf(path), true)) {
      m_BatchList.SetStatus(m_nBatchIndex, kBatchSkipped);
      Log("Error: " + FileNameOf(path), 1);
      m_sBatchOutputPath.clear();
      ++m_nBatchIndex;
      SaveList();
      continue;
    }
    m_doc.m_sInputPath = path;
    m_doc.PaintRun().ClearCropSelection();
    m_doc.PaintRun().ClearUserMasks();
    m_doc.App().m_bClearCanvas = 1;
    m_doc.UpdateDisplayBitmap();
    if (!m_doc.m_imgInput.HasImage()) return;
    ++m_nBatchIndex;
    PrepareAndStart(false, false);
    return;
  }
}

std::string CBatchLoops::NextBatchFile() {
  auto statusOf = [this](int index) {
    const std::string p = m_BatchList.GetPath(index);
    if (!CWYLDoc::FileExists(p)) m_BatchList.SetStatus(index, kBatchSkipped);
    return m_BatchList.GetStatus(index);
  };
  int status = statusOf(m_nBatchIndex);
  while (status == kBatchDone || status == kBatchSkipped) {
    Log("Skipping: " + FileNameOf(m_BatchList.GetPath(m_nBatchIndex)), 3);
    ++m_nBatchIndex;
    if (m_nBatchIndex >= m_BatchList.GetCount()) {
      m_BatchList.ResetChecks();
      EndBatch();
      return "END";
    }
    status = statusOf(m_nBatchIndex);
  }
  return m_BatchList.GetPath(m_nBatchIndex);
}

void CBatchLoops::ModulationBatchStep() {
  if (!m_doc.m_bBatchMode || m_bBatchEnded) return;
  SavePreviousResult(m_bBatchLimitSize ? m_nBatchMaxSide : 0);
  m_sBatchOutputPath.clear();
  if (m_nBatchIndex > m_nModulationSteps) {
    StopWorker();
    EndBatch();
    return;
  }
  const int p = std::min(100, static_cast<int>(m_nBatchIndex * m_dModulationStepPercent + 0.5));
  char text[48];
  std::snprintf(text, sizeof text, "Modulation Value: %d %%", p);
  Log(text, 3);
  m_doc.m_knobPanel.ModulateAll(p / 100.0);
  StopWorker();
  if (m_doc.m_sOpenedPath.empty()) m_doc.m_sOpenedPath = m_doc.m_sInputPath;
  std::string error;
  m_sBatchOutputPath = MakeModulationOutputNameFromSettings(m_doc.m_sOpenedPath.string(),
                                                            m_doc.App().m_sTemplatePath.string(), p, &error,
                                                            m_doc.DocProfile());
  if (m_sBatchOutputPath.empty()) {
    Log("Error: " + error.substr(error.find('\n') + 1), 1);
    EndBatch();
    return;
  }
  ++m_nBatchIndex;
  PrepareAndStart(true, true);
}

// The template file and variation number of a template batch entry: a
// template ("x.zef", "x.hdzef") or a numbered variation ("x.001") beside its
// template; a relative entry is found through the template overlay.
static bool ResolveTemplateEntry(CWYLDoc& doc, const std::string& entry, std::filesystem::path& templatePath,
                                 int& variation) {
  auto resolve = [&doc](const std::string& name) -> std::filesystem::path {
    if (!name.empty() && name.front() == '/') return CWYLDoc::FileExists(name) ? std::filesystem::path(name) : "";
    if (auto p = doc.Host().ResolveTemplatePath(name); p && !p->empty()) return *p;
    CUserDiffData overlay(kUserDiffProduct, "objectpacks");
    return overlay.ResolveRelativePath(name);
  };
  variation = std::max(0, GetVariationNumber(entry));
  if (variation == 0 && GetVariationNumber(entry) < 0) {
    templatePath = resolve(entry);
    return !templatePath.empty();
  }
  const std::string stem = entry.substr(0, entry.rfind('.'));
  for (const char* ext : {".zef", ".hdzef"}) {
    templatePath = resolve(stem + ext);
    if (!templatePath.empty()) return true;
  }
  return false;
}

void CBatchLoops::TemplateBatchStep() {
  if (!m_doc.m_bBatchMode || m_bBatchEnded) return;
  for (;;) {
    SavePreviousResult(m_bBatchLimitSize ? m_nBatchMaxSide : 0);
    m_sBatchOutputPath.clear();
    if (m_nBatchIndex >= static_cast<int>(m_BatchTemplates.size())) {
      StopWorker();
      EndBatch();
      return;
    }
    StopWorker();
    const std::string t = m_BatchTemplates[static_cast<size_t>(m_nBatchIndex)];
    Log("Loading: '" + t + "'", 1);
    std::filesystem::path templatePath;
    int variation = 0;
    std::string error;
    if (!ResolveTemplateEntry(m_doc, t, templatePath, variation) ||
        !m_doc.SelectTemplateForRun(templatePath, variation)) {
      // A template that is missing or damaged is passed over.
      Log("Error: " + FileNameOf(t), 1);
      ++m_nBatchIndex;
      continue;
    }
    m_doc.Host().OpenPresetInPainter(templatePath.filename().string());
    if (m_doc.m_sOpenedPath.empty()) m_doc.m_sOpenedPath = m_doc.m_sInputPath;
    m_sBatchOutputPath = MakeTemplateBatchOutputName(m_doc.m_sOpenedPath.string(), t, &error, m_doc.DocProfile());
    if (m_sBatchOutputPath.empty()) {
      Log("Error: " + error.substr(error.find('\n') + 1), 1);
      EndBatch();
      return;
    }
    ++m_nBatchIndex;
    PrepareAndStart(false, true);
    return;
  }
}

}  // namespace wyl
