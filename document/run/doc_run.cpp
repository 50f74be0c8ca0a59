// Run control and the worker's body. The UI side starts a run with
// StartPainting, pauses and continues it, and stops it by setting the idle
// flag (the stop request) and waiting; the worker reports through message
// 2049 (started, progress, messages, stopped) and marks the application idle
// as its very last step, after everything it writes is written.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <new>
#include <stdexcept>

#include "document/wyl_doc.h"
#include "files/preset_records.h"
#include "platform/core/crt_rand.h"
#include "platform/core/files_util.h"
#include "platform/core/parallel.h"

namespace wyl {

namespace {
// The run's generator seeds (the first of the standard run's four seeds).
constexpr uint32_t kRunSeed = 291;
// How long closing a document waits for its run to reach a stop check.
constexpr int kCloseGraceMs = 10000;
}  // namespace

CWYLDoc::~CWYLDoc() {
  App().m_bIdle = 1;
  // On the UI thread the wait serves the windows, so a worker inside a
  // synchronous report is answered and reaches its next stop check. A body
  // still inside one long step after the grace period cannot be left
  // running over a destroyed document: it is said and then joined (still
  // serving the windows) once that step ends.
  if (!m_paintThread.Stop(kCloseGraceMs)) {
    std::fprintf(stderr, "wylvora: the painting run is slow to stop\n");
    m_paintThread.Join();
  }
  // The video frames of this document's runs go with it.
  if (!PaintRun().VideoFramesFolder().empty()) PaintRun().ClearCapturedFrames();
}

void CPaintingRun::ReportWorker(int code, int value, const std::string& text) {
  m_doc.Host().OnWorkerMessage(code, value, text);
}

void CPaintingRun::EnterRunStage(int stage) {
  m_nRunStage.store(stage);
  m_doc.Host().OnRunStage(stage);
}

bool CPaintingRun::IsStopRequestedByUser() const {
  return m_doc.App().m_bIdle.load() != 0 || m_doc.m_paintThread.IsStopRequested();
}

DocStatus CPaintingRun::StartPainting() {
  if (m_doc.App().m_sTemplatePath.empty()) return DocStatus::Refused("Error\nSelect Template from Presets.");
  // Start pressed while a run goes stops that run (the stop request); the
  // worker reports its own end.
  if (m_doc.IsPainting()) {
    m_bStoppedByUser = true;
    m_doc.App().m_bIdle = 1;
    return DocStatus::Refused();
  }
  if (!m_doc.m_imgInput.HasImage() || !m_doc.m_imgInputFile.HasImage())
    return DocStatus::Refused("Input Image\nLoad input image first");
  // A run that saves at its end finds out now, not after minutes of
  // painting, that its file cannot be written (the save itself is still the
  // atomic one at the end).
  if (!m_doc.m_sRunOutputPath.empty()) {
    int dpi = 0;
    if (DocStatus target = m_doc.CheckSaveTarget(m_doc.m_sRunOutputPath, &dpi); !target) return target;
    std::string why;
    if (!CanSaveTo(m_doc.m_sRunOutputPath, &why))
      return DocStatus::Refused("Error\nThe painting can't be saved to " + m_doc.m_sRunOutputPath.string() + ": " +
                                why + ".");
  }
  UpdateQuickSaveName();
  // A template that paints with a portrait mask asks for it first.
  if (DocStatus portrait = m_doc.Commands().PortraitStepBeforeStart(); !portrait) return portrait;
  m_doc.App().m_bPaused = 0;
  m_doc.App().m_bIdle = 0;
  m_nStrokesLaid.store(0);
  m_bStoppedByUser = false;
  m_nRunStage.store(kStagePreparation);
  if (!m_doc.m_paintThread.Start([this] { RunPainting(); })) {
    m_doc.App().m_bIdle = 1;
    m_nRunStage.store(kStageIdle);
    return DocStatus::Refused("Error\nThe painting could not be started.");
  }
  AddRecentPreset(m_doc.App().m_sTemplatePath.filename().string(), m_doc.DocProfile());
  return DocStatus::Ok();
}

bool CPaintingRun::Start() {
  if (m_doc.IsPainting()) {
    Continue();
    return true;
  }
  return StartPainting().IsOk();
}

void CPaintingRun::Pause() {
  if (!m_doc.IsPainting()) return;
  m_doc.App().m_bPaused = m_doc.App().m_bPaused.load() ? 0 : 1;
  m_doc.Host().OnRefreshPainterPause();
  m_doc.Host().OnNotifyPause(m_doc.App().m_bPaused.load());
}

void CPaintingRun::Continue() { m_doc.App().m_bPaused = 0; }

bool CPaintingRun::StopPainting(int graceMs) {
  m_doc.App().m_bIdle = 1;  // the stop request
  m_doc.App().m_bPaused = 0;
  if (!m_doc.m_paintThread.IsRunning()) {
    m_doc.m_paintThread.WaitForEnd(0);
    return true;
  }
  m_bStoppedByUser = true;
  SetStatusLine1("Stopping");
  if (!m_doc.m_paintThread.Stop(graceMs)) return false;
  m_nPaintState = 3;
  m_nGuideStep = 19;
  // After the run's own last word ("Finished" from its finish): the
  // painting was stopped, and the info pane says so.
  SetStatusLine1("Stopped");
  return true;
}

void CPaintingRun::RunPainting() {
  m_doc.m_sRunError.clear();
  crt_srand(1);
  m_doc.Canvas().StrokeRng().seed(kRunSeed + m_doc.App().m_nRunSeed);
  m_nStrokeCounter = 1;
  const int previousLimit = GetParallelThreadLimit();
  SetParallelThreadLimit(m_doc.App().m_bMultithreading ? std::max(0, m_doc.App().m_nThreads) : 1);
  // The run answers the stop request of its passes, keeps the stage banner
  // code of its effect inserts and reports their failures itself.
  m_doc.m_bRunServesPasses = true;
  ResetRunState();
  m_nRunQualitySaved = m_doc.App().m_nQuality;
  const int32_t maxZoomAtStart = m_doc.App().m_nMaxZoom, minZoomAtStart = m_doc.App().m_nMinZoom;
  m_nPaintState = 5;
  m_nGuideStep = 12;
  m_nProgress = 0;
  m_nStrokeCount = m_nTotalStrokes = 1;
  m_nCycle = 1;
  ReportWorker(kWorkerStarted);
  StartVideoCapture();
  try {
    EnterRunStage(kStagePreparation);
    std::string error;
    if (!LoadRunTemplate(error)) {
      m_doc.m_sRunError = error;
    } else if (!IsStopRequestedByUser() && PrepareRunInput()) {
      BuildRunMaps();
      if (!IsStopRequestedByUser()) {
        PrepareRunCanvas();
        RunPrePasses();
        const bool completed =
            !IsStopRequestedByUser() && (m_bPaintedBySegmentationBrush || RunStrokeCycles());
        FinishRun(completed);
        if (m_bCaptureVideo) {
          CaptureVideoFrame(1110, m_pCanvasTexture, m_nCanvasLevel, nullptr);
          FinishVideoCapture(m_doc.m_output);
        }
      }
    }
  } catch (const std::bad_alloc&) {
    m_doc.m_sRunError = "Error\nOut of memory: the painting was stopped.";
  } catch (const std::exception& e) {
    m_doc.m_sRunError = std::string("Painting Error\n") + e.what();
  }
  if (!m_doc.m_sRunError.empty()) ReportWorker(kWorkerMessageText, 0, m_doc.m_sRunError);
  else AddLogLine("Painting Thread Stopping", true, 0);
  // Run-scoped buffers go whatever the exit.
  m_runErrorMap.clear();
  m_runErrorMap.shrink_to_fit();
  m_doc.Canvas().SetCoverageTracking(0);
  m_doc.m_bRunServesPasses = false;
  // The application values the run changed for its own use come back.
  if (m_doc.App().m_nQuality != m_nRunQualitySaved) m_doc.App().m_nQuality = m_nRunQualitySaved;
  m_doc.App().m_nMaxZoom = maxZoomAtStart;
  m_doc.App().m_nMinZoom = minZoomAtStart;
  m_runMatchMaps.clear();
  m_runMatchMaps.shrink_to_fit();
  // An error or the user's Stop ends on "stopped", else the finish's
  // "finished" stays (also after a stop point the run raised itself).
  if (!m_doc.m_sRunError.empty() || m_bStoppedByUser.load()) {
    m_nPaintState = 3;
    m_nGuideStep = 19;
  } else {
    m_nPaintState = 2;
  }
  SetParallelThreadLimit(previousLimit);
  m_nRunStage.store(kStageIdle);
  // A painting of a batch hands over to the batch's next step instead of
  // reporting the end.
  if (m_doc.m_bBatchMode) m_doc.Host().StartBatchTimer(1000);
  else ReportWorker(kWorkerStopped);
  m_doc.App().m_bPaused = 0;
  m_doc.App().m_bIdle = 1;
}

}  // namespace wyl
