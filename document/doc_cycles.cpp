// The stroke cycles of a run: the underpaint with large brushes, the detail
// with small ones, each stroke chosen by the candidate search against the
// error map and laid at the working and the double size. Every stroke checks
// the stop request and holds while the run is paused, so Stop takes effect
// within a stroke and Continue goes on from the same stroke.
#include <algorithm>
#include <chrono>
#include <thread>

#include "document/wyl_doc.h"

namespace wyl {

namespace {
constexpr int kFirstBrushSlot = 2;
constexpr double kUnderpaintShare = 0.4;  // share of the budget painted with large brushes
constexpr int kProgressSteps = 100;
}  // namespace

bool CWYLDoc::RunStrokeCycles() {
  const int32_t W = m_nWorkWidth, H = m_nWorkHeight;
  const int64_t budget = std::max<int64_t>(1, App().m_nNumStrokes);
  m_nStrokeBudget.store(budget);
  const bool parallel = App().m_bMultithreading != 0;
  m_bMultiThreading = parallel ? 1 : 0;
  int32_t tipLong = 1;
  for (int i = 0; i < m_nRunBrushCount; ++i) {
    const auto* s = GetImageSlot(kFirstBrushSlot + i);
    tipLong = std::max({tipLong, s->width, s->height});
  }
  const float side = static_cast<float>(std::max(W, H));
  StrokeSearchSpec search;
  search.firstSlot = kFirstBrushSlot;
  search.slotCount = m_nRunBrushCount;
  search.x1 = W;
  search.y1 = H;
  search.field = &m_featureField;
  search.sweepField = m_sweepField.HasAngleMap() ? &m_sweepField : nullptr;
  search.errorMap = m_runErrorMap.data();
  search.candidates = 32;
  search.wave = 16;
  const uint32_t* ref = GetImageSlot(1100)->pixels();
  const int64_t underpaint = static_cast<int64_t>(budget * kUnderpaintShare);
  const int64_t progressEvery = std::max<int64_t>(1, budget / kProgressSteps);
  EnterRunStage(kStageUnderpaint);
  BeginFlashbackStates();
  for (int64_t i = m_nStrokesLaid.load(); i < budget; i = m_nStrokesLaid.load()) {
    if (i == underpaint) EnterRunStage(kStageDetail);
    while (App().m_bPaused.load() && !IsStopRequestedByUser())
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (IsStopRequestedByUser()) return false;
    // Brush size falls from about a twelfth of the picture in the underpaint
    // to a fortieth at the end of the detail.
    const double t = static_cast<double>(i) / budget;
    const float target = i < underpaint ? side / (12.0f + 10.0f * static_cast<float>(t / kUnderpaintShare))
                                        : side / (22.0f + 18.0f * static_cast<float>((t - kUnderpaintShare) / (1 - kUnderpaintShare)));
    const float scale = std::max(0.05f, target / tipLong);
    search.minScale = 0.7f * scale;
    search.scaleRange = 0.6f * scale;
    const StrokeCandidate c = RunCandidateSearch(search, m_strokeRng, parallel);
    if (c.valid()) {
      const auto* tip = GetImageSlot(c.slot);
      const int hw = tip->width / 2, hh = tip->height / 2;
      StampParams p;
      p.colour = SampleFootprintMeanColour(c.slot, c.x, c.y, hw, hh, c.scale, c.angle, ref);
      p.mixAmount = 230;
      p.mixMode = 1;
      StampBrushTinted(c.slot, 2 * c.x, 2 * c.y, hw, hh, 2 * c.scale, c.angle, p);
      StampBrush(c.slot, c.x, c.y, hw, hh, c.scale, c.angle, m_runErrorMap.data(), p);
      ++m_nStrokeCounter;
    }
    const int64_t laid = m_nStrokesLaid.fetch_add(1) + 1;
    WriteFlashbackState();
    if (laid % progressEvery == 0 || laid == budget)
      ReportWorker(kWorkerBars, static_cast<int>(laid * 1000 / budget));
  }
  return true;
}

}  // namespace wyl
