// The stroke cycles of a run: one stroke a turn, chosen by the brush search
// and laid on both canvases; the phases (underpaint, medium detail, detail)
// or the cycles of all brushes, the size range, the refresh cadence, the wet
// canvas, the detail entry, the stop points and the pause with its watch for
// changed settings. Every turn checks the stop request, so Stop takes effect
// within a stroke, and a pause holds the worker at the same stroke.
#include <algorithm>
#include <chrono>
#include <thread>

#include "document/canvas/paint_height.h"
#include "document/wyl_doc.h"
#include "platform/core/parallel.h"
#include "platform/core/saturate.h"
#include "imaging/gaussian_rec_blur.h"

namespace wyl {

namespace {
constexpr int kFirstBrushSlot = 2;
// The detail strokes may shrink to this share of the smallest size of the
// range: the size that fits a lip line or a tower's strut is smaller than
// the one that paints a cheek.
constexpr double kDetailMinShare = 0.5;
// The detail strokes' places follow the error map as it was at most this
// many turns ago.
constexpr int64_t kDetailNeedEvery = 16;
// A detail turn lays this many strokes, each searched with that share of
// the tries: the detail strokes are small and their places are drawn where
// they are needed, so fewer tries find them, and a face or a tower needs
// many of them.
constexpr int32_t kDetailStrokesPerTurn = 5;
// How long the search's threads wait for the next search before they sleep:
// longer than laying most strokes takes, even on a busy machine where a
// waiting thread that yields its core may get it back only after a while.
// Waking a sleeping team costs the painting thread more than the wait.
constexpr int64_t kTeamHoldMicroseconds = 2000;
}  // namespace

int32_t CPaintingRun::RunBlendLevel() const { return std::min(255, m_doc.App().m_nArtsy * 16 + m_run.mixOffset); }

bool CPaintingRun::RunStrokeCycles() {
  PainterSettings& a = m_doc.App();
  const int32_t W = m_doc.Canvas().WorkWidth(), H = m_doc.Canvas().WorkHeight();
  const int32_t res = std::clamp(a.m_nResolution, 0, 6);
  int32_t details = std::clamp(a.m_nDetails, 1, 7);
  CyclePlan plan = MakeCyclePlan(m_run.cycleType, m_nRunBrushCount, details, a.m_nNumStrokes);
  // Speed of the run.
  m_nRunQualitySaved = a.m_nQuality;
  if (m_doc.m_nVer6PaintSpeedOfLight == 1) a.m_nQuality = 2;
  else if (m_doc.m_nVer6PaintSpeedOfLight == 2) a.m_nQuality = 1;
  else if (m_doc.m_nVer6PaintSpeedOfLight == 3) a.m_nQuality = 6;
  if (a.m_nQuality != m_nRunQualitySaved) ReportWorker(kWorkerPainterValues);
  // Brush sizes: multiples of the tip size.
  const int32_t maxAtStart = a.m_nMaxZoom, minAtStart = a.m_nMinZoom;
  if (a.m_bSizeGraph)
    a.m_nMaxZoom = SaturateCast<int32_t>(((a.m_pSizeGraph[0] * 0.50279329 + 10.1) / 100.0) * a.m_nMaxZoom);
  const double detailScale = a.m_bScaleBr ? (res - 1) * 0.5 + 1 : 1.0;
  double sizeScale = 1.0;
  bool detailSizes = false;
  auto sizes = [&](int32_t cycle, float& m, float& r) {
    double mm = a.m_nMinZoom / 1000.0, rr = a.m_nMaxZoom / 1000.0 - mm;
    if (plan.mode == 0) {
      mm /= std::max(1, cycle);
      rr /= std::max(1, cycle);
    }
    mm *= sizeScale;
    rr *= sizeScale;
    if ((detailSizes || (plan.mode == 0 && cycle >= 2)) && rr >= 0.001) {
      rr += mm * (1 - kDetailMinShare);
      mm *= kDetailMinShare;
    }
    if (rr < 0.001) rr = 0;
    if (mm < 0.01) mm = 0.01;
    m = static_cast<float>(mm);
    r = static_cast<float>(rr);
  };
  RunStrokeSettings turn;
  sizes(1, turn.m, turn.r);
  m_fRunSizeMin0 = turn.m;
  m_fRunSizeSpan0 = turn.r;
  const int32_t baseTries = SearchTries(m_doc.m_bStartHighSpeed != 0, res);
  const int32_t baseRefineTries = RefineTries(m_doc.m_bStartHighSpeed != 0, res);
  turn.tries = baseTries;
  turn.refineTries = baseRefineTries;
  turn.step = plan.step;
  const bool parallel = a.m_bMultithreading != 0;
  m_doc.Canvas().SetMultiThreading(parallel ? 1 : 0);
  m_nPauseDistance = SaturateCast<int64_t>((res * 0.5 + 1) * m_doc.m_nPauseDetailStrokes);
  // The budget the progress counts against: every counted turn of every cycle.
  const int64_t planned = std::max<int64_t>(1, static_cast<int64_t>(plan.cycles) * (plan.budget - 1));
  m_nStrokeBudget.store(planned);
  m_nStrokeCount = 1;
  m_nTotalStrokes = 1;
  m_nStrokeCounter = 1;
  m_nCycle = 1;
  m_nStageCode = 1;
  m_bInDetailPhase = 0;
  m_bDetailCycle = 0;
  m_nDetailStartStroke = 0;
  m_bStopPointFired = 0;
  m_nDryRevealStroke = -1;
  ReleaseRevealImages();
  ShowBrushSize(1, "Starting...Be Patient!");
  SetStatusLine1(RunPresetName());

  // The mask the full-scale strokes receive: from the start when every
  // stroke is a detail stroke, else from the end of the underpaint; an
  // underpaint mask made by an effect holds the underpaint back meanwhile.
  const size_t fullSize = static_cast<size_t>(4) * W * H;
  const bool detailMask = m_runDetailMask.size() == static_cast<size_t>(W) * H;
  bool maskSetUp = false, underpaintMask = false;
  m_runCombinedMask.clear();
  if (detailMask && (details == 7 || m_nDetailMaskValue != 0)) {
    m_runCombinedMask = ResampleMaskToFull(m_runDetailMask.data(), W, H);
    maskSetUp = true;
  }
  if (!m_doc.m_sAddonUnderpaint.empty() && m_doc.m_bMakeUnderpaintMask && !IsStopRequestedByUser()) {
    std::vector<uint8_t> under =
        MakeEffectMask(m_doc.m_sAddonUnderpaint, m_doc.m_nAdditionalUnderpaint, m_doc.m_bMakeUnderpaintMaskInvert != 0, kSlotAddonUnderpaint);
    if (under.size() == fullSize) {
      m_runCombinedMask.swap(under);
      underpaintMask = true;
      m_doc.m_knobPanel.SetMonitorImage("MONITORUNDER", m_runCombinedMask.data(), 2 * W, 2 * H, 1, 0);
      // The mosaic keeps the underpaint out of where its mask holds it back.
      if (m_doc.m_nEnableMosaic == 1 || m_doc.m_nEnableMosaic == 2 || m_doc.m_nEnableMosaic == 4)
        MergeMaskIntoMosaic(m_runCombinedMask, kMosaicSet);
    }
  }
  if (detailMask) m_doc.m_knobPanel.SetMonitorImage("MONITORDETAILM", m_runDetailMask.data(), W, H, 1, 0);
  if (m_runCombinedMask.size() == fullSize)
    m_doc.m_knobPanel.SetMonitorImage("MONITORDETAILCOMM", m_runCombinedMask.data(), 2 * W, 2 * H, 1, 0);
  // The detail mask of the detail strokes, from an effect or the run's own.
  auto detailCombinedMask = [&](bool withMosaic) {
    if (m_doc.m_bMakeDetailMask && !m_doc.m_sAddonDetail.empty()) {
      std::vector<uint8_t> made =
          MakeEffectMask(m_doc.m_sAddonDetail, m_doc.m_nAdditionalDetail, m_doc.m_bMakeDetailMaskInvert != 0, kSlotAddonDetail);
      if (made.size() == fullSize) {
        if (withMosaic) MergeMaskIntoMosaic(made, kMosaicAdd);
        if (m_run.nMinDetail > 0 || m_run.nMaxDetail < 255)
          for (uint8_t& b : made) b = static_cast<uint8_t>(std::clamp<int>(b, m_run.nMinDetail, m_run.nMaxDetail));
        m_runCombinedMask.swap(made);
        m_doc.m_knobPanel.SetMonitorImage("MONITORDETAILCOMM", m_runCombinedMask.data(), 2 * W, 2 * H, 1, 0);
        return;
      }
    }
    if (detailMask) m_runCombinedMask = ResampleMaskToFull(m_runDetailMask.data(), W, H);
  };

  // Fill canvas: a regular grid of the template's fill brush on the full canvas.
  // The canvas brush chosen in the Canvas Color dialog replaces the template's.
  const int32_t fill = m_doc.m_bCanvasChanged && m_doc.m_nCanvasBrush > 0 ? m_doc.m_nCanvasBrush : m_run.nFillCanvas;
  if (a.m_bClearCanvas && fill > 0 && fill <= m_nRunBrushCount && !m_doc.Canvas().IsImageSlotEmpty(fill + 1)) {
    const ImageSlot& tip = m_doc.Canvas().ImageSlots()[fill + 1];
    const float size = 2 * (turn.m + turn.r);
    const int32_t cw = std::max(1, static_cast<int32_t>(tip.width * (turn.m + turn.r) / 2.5f));
    const int32_t ch = std::max(1, static_cast<int32_t>(tip.height * (turn.m + turn.r) / 2.5f));
    StampParams p;
    for (int pass = 0; pass < 2 && !IsStopRequestedByUser(); ++pass)
      for (int32_t y = pass * ch / 2; y < 2 * H + ch && !IsStopRequestedByUser(); y += ch)
        for (int32_t x = pass * cw / 2; x < 2 * W + cw; x += cw) {
          const float angle = m_doc.Canvas().DrawRunAngle(m_doc.Canvas().StrokeRng(), fill + 1, x / 2, y / 2);
          m_doc.Canvas().StampBrushPaintLayer({fill + 1, x, y, tip.width / 2, tip.height / 2, size, angle}, p);
        }
    m_doc.Canvas().DownsampleImageSlot(0, 1110);
    m_doc.Canvas().ComputeDifferenceMap(m_runErrorMap.data());
  }
  // The cleared canvas, for the reveal and retouch tools.
  if (!m_bRunContinued) {
    CISImageEx canvas;
    const ImageSlot* full = m_doc.Canvas().GetImageSlot(1110);
    if (full && full->pixels() && canvas.Create(full->width, full->height, 24) == 0) {
      for (int32_t y = 0; y < full->height; ++y) {
        uint8_t* o = canvas.GetPixels() + static_cast<size_t>(y) * canvas.GetRowBytes();
        const uint32_t* q = full->pixels() + static_cast<size_t>(y) * full->width;
        for (int32_t x = 0; x < full->width; ++x) {
          o[3 * x] = static_cast<uint8_t>(q[x] >> 16);
          o[3 * x + 1] = static_cast<uint8_t>(q[x] >> 8);
          o[3 * x + 2] = static_cast<uint8_t>(q[x]);
        }
      }
      canvas.StoreTempImage("wyltempclr.tmp");
    }
  }

  m_nPaintState = 6;
  m_nGuideStep = 13;
  if (!IsStopRequestedByUser()) SetStatusLine1("U.Paint");
  if (!m_bRunContinued) m_doc.Canvas().ResetCoverageMap();
  turn.coverageWeight = plan.mode != 0 && !m_doc.Canvas().CoverageMap().empty();
  EnterRunStage(kStageUnderpaint);
  m_doc.Flashback().BeginFlashbackStates();
  // The softened map: the underpaint measures itself against a blurred input.
  if (m_doc.m_brushEngine.m_bLowFreqUnderpaint && plan.mode != 0 && !IsStopRequestedByUser()) SoftenWorkingInput();

  // Once-per-run steps and the loop's place; a restored flashback state puts
  // the place back (the loop block), the once-per-run passes stay done.
  bool detailEntered = false, coverageDone = false, blendDone = false, insertDone = false, underpaintEnded = false,
       mode2MaskDone = false, detailStarted = false, inputReplaced = false, edgesBuilt = false;
  bool dryRevealPending = DryRevealDue();
  m_bWorkingInputReplaced = 0;
  int64_t lastReported = -1;
  int32_t lastSlot = -1, sameBrush = 0, lastLabel = -1;
  bool detail = false, detailStrokes = false;
  int stage = 1;
  // The phase check: the stage, its brush range and, once, the detail entry.
  auto phase = [&]() -> bool {
    if (plan.mode != 0 && a.m_nDetails != details) {
      details = std::clamp(a.m_nDetails, 1, 7);
      const CyclePlan again = MakeCyclePlan(m_run.cycleType, m_nRunBrushCount, details, a.m_nNumStrokes);
      plan.underpaintEnd = again.underpaintEnd;
      plan.mediumEnd = again.mediumEnd;
    }
    stage = 1;
    if (plan.mode == 0) {
      turn.first = plan.underFirst, turn.end = plan.underEnd;
      stage = m_nCycle;
    } else if (m_nStrokeCount < plan.underpaintEnd) {
      turn.first = plan.underFirst, turn.end = plan.underEnd;
      m_nStageCode = 1;
      if (plan.underpaintEnd > 0) m_nProgress = static_cast<int32_t>(m_nStrokeCount * 1000 / plan.underpaintEnd);
    } else if (plan.mode == 2 && m_nStrokeCount < plan.mediumEnd) {
      turn.first = plan.mediumFirst, turn.end = plan.mediumEnd2;
      m_nStageCode = 2;
      stage = 3;
    } else {
      turn.first = plan.detailFirst, turn.end = plan.detailEnd;
      m_nStageCode = 10;
      stage = 4;
    }
    if (m_nStrokeCount > 10000) m_nStageCode = 1;
    detail = plan.mode != 0 && stage == 4;
    if (detail && !detailEntered) {
      m_doc.Canvas().FinishLayerStamps();
      // Detail entry: again after a restore to a state before it, but each
      // pass only once per run and the dry reveal while it is pending.
      detailEntered = true;
      m_bInDetailPhase = 1;
      m_bDetailCycle = 1;
      RestoreSharpInput();
      if (turn.coverageWeight && m_doc.m_brushEngine.m_bCoverageTopUp && !coverageDone) {
        coverageDone = true;
        turn.coverageWeight = false;
        CoveragePassArgs c;
        c.errorMap = m_runErrorMap.data();
        c.firstSlot = kFirstBrushSlot;
        c.endSlot = kFirstBrushSlot + plan.detailFirst;
        c.slotStep = plan.step;
        c.bankOffset = m_nRunPackCount > 0 ? 300 : 0;
        c.minScale = turn.m;
        c.scaleRange = turn.r;
        c.strokeType = m_nPaintType;
        c.mixAmount = RunBlendLevel();
        c.mixMode = m_run.mixType == 0 ? 1 : 0;
        c.useField = m_bRunDirectionField;
        c.userFlow = m_bRunCustomFollow;
        c.colorJitter = m_doc.m_nColorJitter;
        c.colorJitterHue = m_doc.m_bColorJitterHUE;
        if (c.endSlot > c.firstSlot) m_doc.Canvas().RunCoveragePass(c);
      }
      if (!blendDone) {
        blendDone = true;
        m_doc.Canvas().BlendFlatAreas(m_runErrorMap.data());
      }
      // The insert after the underpaint runs on the painting itself.
      if (!insertDone && m_doc.m_nVrelInsUnderpaint && !m_doc.m_sVrelInsUnderpaintVEVEV.empty() && !IsStopRequestedByUser()) {
        insertDone = true;
        ImageSlot* full = m_doc.Canvas().GetImageSlot(1110);
        std::vector<uint32_t> colours(full->pixels(), full->pixels() + static_cast<size_t>(full->width) * full->height);
        if (RunRunInsertColors(colours.data(), full->width, full->height, m_doc.m_sVrelInsUnderpaintVEVEV,
                               m_doc.m_nVrelInsUnderpaint / 255.0, kSlotVrelInsUnderpaint)) {
          for (size_t i = 0; i < colours.size(); ++i)
            full->pixels()[i] = (full->pixels()[i] & 0xFF000000u) | (colours[i] & 0x00FFFFFFu);
          m_doc.Canvas().DownsampleImageSlot(0, 1110);
          m_doc.Canvas().ComputeDifferenceMap(m_runErrorMap.data());
        }
      }
      m_nPaintState = 12;
      m_nGuideStep = 16;
      if (dryRevealPending && !IsStopRequestedByUser()) {
        dryRevealPending = false;
        RunDryRevealStep();
      }
      SetStatusLine1("Detail");
      if (!detailStarted) {
        detailStarted = true;
        m_nDetailStartStroke = m_nTotalStrokes;
      }
      if (!m_doc.m_bValueMaskingInDetails) m_runValueMap.clear();
      if (plan.mode == 2 && !mode2MaskDone) {
        mode2MaskDone = true;
        detailCombinedMask(false);
      }
      sizeScale = detailScale;
      detailSizes = true;
      sizes(m_nCycle, turn.m, turn.r);
      if (m_doc.m_bVer6LightSpeedDetails && a.m_nQuality != 1) {
        a.m_nQuality = 1;
        ReportWorker(kWorkerPainterValues);
      }
      EnterRunStage(kStageDetail);
    }
    // Underpaint end: the detail input becomes the reference, and the
    // detail strokes get their mask.
    if (plan.mode != 0 && !underpaintEnded && ((plan.mode == 2 && stage == 3) || stage == 4)) {
      m_doc.Canvas().FinishLayerStamps();
      underpaintEnded = true;
      if (m_imgDetailInput.HasImage()) {
        RefillWorkingInput(m_imgDetailInput);
        inputReplaced = true;
        m_bWorkingInputReplaced = 1;
      }
      if (!maskSetUp) {
        maskSetUp = true;
        if (m_doc.m_nEnableMosaic == 4) std::fill(m_runMosaicMask.begin(), m_runMosaicMask.end(), uint8_t{0});
        if (plan.mode == 2 && m_portraitMask.size() == static_cast<size_t>(W) * H) {
          m_runCombinedMask = ResampleMaskToFull(m_portraitMask.data(), W, H);
        } else {
          if (underpaintMask) {
            // The places the underpaint was held back from are open again.
            MergeMaskIntoMosaic(m_runCombinedMask, kMosaicSubtract);
            m_runCombinedMask.clear();
            underpaintMask = false;
          }
          detailCombinedMask(true);
        }
      }
    }
    // The detail strokes (of the detail phase, or of the cycles after the
    // first) lie along the picture's own edges, go where the painting misses
    // the picture and are scored by their fit.
    detailStrokes = detail || (plan.mode == 0 && m_nCycle >= 2);
    if (detailStrokes && !edgesBuilt) {
      edgesBuilt = true;
      m_doc.Canvas().BuildEdgeTangents();
      m_doc.Canvas().PrepareDetailScores();
      // A painted portrait's faces draw more of the detail strokes; a
      // drawing's hatching keeps its even hand.
      CISImageEx picture;
      if (m_nPaintType != 1 && m_imgRunInput.HasImage() && m_imgRunInput.ConvertToRGBAInto(picture) == 0 &&
          static_cast<int32_t>(picture.m_nWidth) == W && static_cast<int32_t>(picture.m_nHeight) == H)
        m_doc.Canvas().SetDetailFaces(FacesOf(picture));
      m_doc.Canvas().BuildDetailNeed(m_runErrorMap.data());
    } else if (!detailStrokes && edgesBuilt) {
      edgesBuilt = false;
      m_doc.Canvas().ClearEdgeTangents();
      m_doc.Canvas().ClearDetailNeed();
      m_doc.Canvas().SetDetailFaces({});
      m_doc.Canvas().ClearDetailScores();
    }
    return !IsStopRequestedByUser();
  };
  if (!phase()) return false;
  // The search's thread team stays awake while a stroke is laid, ready for
  // the next stroke's search.
  const BurstSession keepTeamAwake(kTeamHoldMicroseconds);
  while (true) {
    if (IsStopRequestedByUser()) break;
    // One stroke.
    const bool mouse = MousePointActive();
    int32_t S = a.m_nQuality < 7 ? a.m_nQuality : 2 * a.m_nQuality;
    if (m_nTotalStrokes < 100 && S < 14) S = std::min(S, 2);
    turn.speed = std::max(1, S);
    turn.detailPhase = detail;
    turn.parallel = parallel;
    turn.blendLevel = RunBlendLevel();
    turn.wetness = std::min(255, a.m_nWetDry * 32);
    CStrokeCanvas& canvas = m_doc.Canvas();
    // Detail turns lay several strokes (the last one stands for the turn).
    const int32_t strokesThisTurn = detailStrokes && !mouse ? kDetailStrokesPerTurn : 1;
    turn.tries = strokesThisTurn > 1 ? std::max(1, baseTries / strokesThisTurn) : baseTries;
    turn.refineTries = strokesThisTurn > 1 ? std::max(1, baseRefineTries / strokesThisTurn) : baseRefineTries;
    StrokeCandidate c;
    for (int32_t each = 0; each < strokesThisTurn && !IsStopRequestedByUser(); ++each) {
      const StrokeCandidate found = canvas.ChooseRunStroke(turn);
      if (!found.valid()) continue;
      c = found;
      const bool thinPaint = detailStrokes && m_nRunDetailRise > 0 && !canvas.HeightMap().empty();
      const int32_t modeBefore = canvas.HeightLevelMode(), rateBefore = canvas.HeightRate(),
                    ceilingBefore = canvas.HeightCeiling();
      if (thinPaint) {
        // The small brushes carry thin paint: a detail stroke raises what it
        // covers by a share of what is left below the top, its bristle
        // grooves and edges less, so its marks stay small bumps on the paint
        // below instead of slabs at levels of their own, which would break
        // an eye or a mouth into chips of light and shadow.
        canvas.SetHeightLevelMode(kHeightLevel);
        canvas.SetHeightRate(m_nRunDetailRise);
        canvas.SetHeightCeiling(255);
      } else if (!canvas.HeightMap().empty() && canvas.HeightLevelMode()) {
        // Each stroke lays its paint at its own level, a little above or below
        // what it covers: the height then keeps the edges of the top strokes
        // and, where a tip's cover is thin, the grooves of its bristles,
        // instead of piling up to one flat top. The level follows the stroke's
        // number, so a repeated run lays the same relief.
        uint32_t k = static_cast<uint32_t>(m_nTotalStrokes) * 2654435761u + static_cast<uint32_t>(each) * 40503u;
        k ^= k >> 15;
        k *= 2246822519u;
        k ^= k >> 13;
        const int spread = static_cast<int>(k % 2001u) - 1000;
        const int lift = detail ? canvas.HeightGain() / 3 : 0;
        canvas.SetHeightCeiling(std::clamp(128 + lift + spread * canvas.HeightGain() / 1000, 0, 255));
      }
      canvas.LayRunStroke(c, turn);
      if (thinPaint) {
        // Back to the underpaint's way for every other pass that stamps.
        canvas.SetHeightLevelMode(modeBefore);
        canvas.SetHeightRate(rateBefore);
        canvas.SetHeightCeiling(ceilingBefore);
      }
    }
    if (detailStrokes && canvas.HasDetailNeed() && m_nTotalStrokes % kDetailNeedEvery == 0)
      canvas.BuildDetailNeed(m_runErrorMap.data());
    // Count the turn; strokes at the mouse point are not counted.
    int64_t laid = m_nStrokesLaid.load();
    if (!mouse) {
      ++m_nStrokeCount;
      ++m_nTotalStrokes;
      // The smart brush size reads the map only once the run has laid its
      // first strokes.
      ++m_nStrokeCounter;
      laid = m_nStrokesLaid.fetch_add(1) + 1;
      // A flashback state keeps the loop's place; a restored one puts the
      // counters back to its stroke.
      int32_t loop[kLoopBlockSize] = {};
      loop[kLoopDryRevealPending] = dryRevealPending ? 1 : 0;
      loop[kLoopMode2MaskDone] = mode2MaskDone ? 1 : 0;
      loop[kLoopStage] = stage;
      loop[kLoopDetailMaskDone] = maskSetUp ? 1 : 0;
      loop[kLoopInputReplaced] = inputReplaced ? 1 : 0;
      loop[kLoopFirstBrush] = turn.first;
      loop[kLoopBrushCount] = m_nRunBrushCount;
      loop[kLoopEndBrush] = turn.end;
      // A state written or restored holds the paint layer as it is.
      if (m_doc.Flashback().IsFlashbackOn() && !m_doc.m_bBatchMode) canvas.FinishLayerStamps();
      if (m_doc.Flashback().WriteFlashbackState(loop)) {
        // The loop goes on from the state's place: a state from before the
        // dry reveal makes it pending again, one from the underpaint leaves
        // the detail phase and its input; the phase check follows the
        // restored counters from the next turn on.
        dryRevealPending = loop[kLoopDryRevealPending] != 0 && DryRevealDue();
        if (dryRevealPending) m_nDryRevealStroke = -1;
        mode2MaskDone = loop[kLoopMode2MaskDone] != 0;
        maskSetUp = loop[kLoopDetailMaskDone] != 0;
        inputReplaced = loop[kLoopInputReplaced] != 0;
        m_bWorkingInputReplaced = inputReplaced ? 1 : 0;
        stage = loop[kLoopStage];
        const int32_t count = std::clamp(loop[kLoopBrushCount], 0, m_nRunBrushCount);
        turn.first = std::clamp(loop[kLoopFirstBrush], 0, count);
        turn.end = std::clamp(loop[kLoopEndBrush], turn.first, count);
        if (plan.mode != 0 && stage != 4) {
          detail = detailEntered = false;
          m_bInDetailPhase = 0;
          m_bDetailCycle = 0;
          sizeScale = 1.0;
          detailSizes = false;
          underpaintEnded = plan.mode == 2 && stage == 3;
        }
      }
      const int64_t now = m_nStrokesLaid.load();
      if (now != laid) {
        laid = now;
        m_nTotalStrokes = now + 1;
        m_nCycle = std::clamp(m_nCycle, 1, plan.cycles);
        m_nStrokeCount = plan.mode == 0 ? std::max<int64_t>(1, now - (m_nCycle - 1) * (plan.budget - 1) + 1) : now + 1;
        sizes(m_nCycle, turn.m, turn.r);
      }
    }
    const int64_t T = m_nTotalStrokes;
    // Wet canvas: the full canvas is blurred now and then.
    if (m_nPaintType == 2 && !m_bClickPainting.load()) {
      ImageSlot* full = m_doc.Canvas().GetImageSlot(1110);
      const bool under = plan.mode == 0 || m_nStrokeCount < plan.underpaintEnd;
      if (under ? (T % 50 == 0 && m_nCycle < 2) : (T % 100 == 0)) {
        canvas.FinishLayerStamps();
        CGaussianRecBlur().StackBlurBGRA(reinterpret_cast<uint8_t*>(full->pixels()), full->width, full->height,
                                         under ? 2 : 1, under ? 2 : 1);
      }
    }
    // Refresh: the display canvas from the full one at the cadence of the speed.
    bool refresh = false;
    if (S >= 14) refresh = true;
    else if (lastSlot >= 0 && c.slot != lastSlot) {
      if (T > 99) refresh = S > 2 ? T % 10 == 0 : S == 2 ? T % 20 == 0 : T % 40 == 0;
      else refresh = T % 20 == 0;
    } else if (++sameBrush > 50) {
      refresh = true;
      sameBrush = 0;
    }
    if (mouse || !m_runMosaicMask.empty()) refresh = true;
    if (c.valid()) lastSlot = c.slot;
    const bool paused = a.m_bPaused.load();
    if (refresh || paused) {
      canvas.FinishLayerStamps();
      // The size box: the stage and how large the stroke was in its range.
      int32_t level = 0;
      if (turn.r > 0.01f && plan.mode != 0 && c.valid()) {
        const double q = 1 - (c.scale - turn.m) / turn.r;
        level = std::clamp(static_cast<int32_t>(std::floor((stage == 4 ? 2 : 3) * q)), 0, 2);
      }
      RefreshLoopDisplay(paused);
      CaptureAtRefresh(plan.mode == 0 || m_nStrokeCount >= plan.underpaintEnd, m_bClickPainting.load() != 0, 1110,
                       m_pCanvasTexture, m_nCanvasLevel, nullptr);
      turn.blendLevel = RunBlendLevel();
      turn.wetness = std::min(255, a.m_nWetDry * 32);
      const int64_t E = plan.mode == 2 ? plan.mediumEnd : plan.underpaintEnd;
      if (ApplySizeGraph(T, plan.mode, E, maxAtStart, minAtStart)) {
        sizes(m_nCycle, turn.m, turn.r);
        RefreshPainterSizes();
      }
      const int32_t v = stage + level;
      if (v != lastLabel) {
        lastLabel = v;
        int32_t shown = v != 1 ? std::min(v, 5) : (m_nPaintType == 2 && m_nCycle < 2 ? 0 : 1);
        std::string text;
        if (plan.mode == 1) text = stage == 1 ? "Underpainting" : "Detail Brushes";
        else if (plan.mode == 2) text = stage == 1 ? "Underpainting" : stage == 3 ? "Medium Detail" : "Detail Brushes";
        else if (v >= 2) text = "Detail Brush " + std::to_string(v);
        else text = "Underpainting";
        ShowBrushSize(shown, text);
      }
    } else if (S > 1 && (T > 99 || T % 5 == 1)) {
      RefreshStrokeNumber();
    }
    // Progress in per mille of the planned turns, rising.
    const int64_t permille = std::min<int64_t>(1000, laid * 1000 / planned);
    if (permille > lastReported && (permille % 10 == 0 || permille == 1000)) {
      lastReported = permille;
      ReportWorker(kWorkerBars, static_cast<int>(permille));
    }
    // Stop points after the detail phase began.
    const int64_t D0 = m_nDetailStartStroke;
    if (m_doc.m_nPauseStop == 1 && D0 > 0 && !m_bStopPointFired && D0 + m_nPauseDistance < T) {
      m_bStopPointFired = 1;
      canvas.FinishLayerStamps();
      // The pause flag first: whoever sees the pause banner may answer it.
      PauseAtStopPoint();
      m_nPaintState = 4;
    } else if (m_doc.m_nPauseStop == 2 && D0 > 0) {
      if (D0 < T && m_nPauseDistance > 0) {
        m_nProgress = static_cast<int32_t>(std::min<int64_t>(1000, (T - D0) * 1000 / m_nPauseDistance));
        m_nPaintState = 8;
        m_nGuideStep = 16;
      }
      if (D0 + m_nPauseDistance < T && !a.m_bNonStop) {
        canvas.FinishLayerStamps();
        BeepQuestion();
        m_nPaintState = 2;
        break;
      }
    } else if (m_doc.m_nPauseStop == 0 && D0 > 0 && D0 + 1000 < T && m_nDryRevealStroke > 0) {
      m_nPaintState = 9;
      m_nGuideStep = 18;
      SetStatusLine1("Non-Stop");
    }
    // Pause, then the phase of the next turn.
    if (!HoldWhilePaused()) break;
    if (!phase()) break;
    // Cycle check.
    if (plan.mode == 0 && a.m_nDetails != details) {
      details = std::clamp(a.m_nDetails, 1, 7);
      plan.cycles = details;
      plan.budget = std::max<int64_t>(2, a.m_nNumStrokes / plan.cycles);
      m_nCycle = static_cast<int32_t>(std::max<int64_t>(1, m_nTotalStrokes / plan.budget + 1));
      sizes(m_nCycle, turn.m, turn.r);
    }
    if (m_nStrokeCount >= plan.budget) {
      if (m_nCycle < plan.cycles) {
        ++m_nCycle;
        m_nStrokeCount = 1;
        sizes(m_nCycle, turn.m, turn.r);
        if (plan.mode == 0 && m_nCycle == 2) {
          m_bDetailCycle = 1;
          canvas.FinishLayerStamps();
          EnterRunStage(kStageDetail);
        }
      } else if (!a.m_bNonStop) {
        break;
      }
    }
  }
  // The loop's own buffers go; the finish reads the canvases.
  m_doc.Canvas().FinishLayerStamps();
  ReleaseRevealImages();
  m_doc.Canvas().ClearEdgeTangents();
  m_doc.Canvas().ClearDetailNeed();
  m_doc.Canvas().SetDetailFaces({});
  m_doc.Canvas().ClearDetailScores();
  RestoreSharpInput();
  m_runCombinedMask.clear();
  m_runCombinedMask.shrink_to_fit();
  a.m_nMaxZoom = maxAtStart;
  a.m_nMinZoom = minAtStart;
  if (IsStopRequestedByUser() && m_nPaintState != 2) return false;
  if (lastReported < 1000) ReportWorker(kWorkerBars, 1000);
  return true;
}

bool CPaintingRun::HoldWhilePaused() {
  PainterSettings& a = m_doc.App();
  // A mouse button held over the painting paints by hand instead of waiting.
  if (!a.m_bPaused.load() || IsStopRequestedByUser() || m_bClickPainting.load()) return !IsStopRequestedByUser();
  m_doc.Canvas().FinishLayerStamps();
  // The canvas choice before the pause banner goes up (the UI may change it
  // from then on, and the worker reads it again only after the pause).
  const int32_t realCanvas = a.m_bRealCanvas, canvas = a.m_nCanvasTexture;
  const int32_t before = m_nPaintState.exchange(4);
  RefreshLoopDisplay(true);
  ProcessStatus("Paused...", "(R-click)");
  bool changed = false;
  while (a.m_bPaused.load() && !IsStopRequestedByUser() && !m_bClickPainting.load()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ServePausedSaveRequest();
    if (changed) ProcessOverlayText("Changed...(R-click)");
    if (!changed) {
      std::lock_guard<SettingsLock> lock(a.m_changeLock);
      changed = a.m_sTemplatePath != m_sRunTemplatePath || a.m_nPaletteIndex != m_nRunPaletteIndex ||
                a.m_sImpression != m_sRunImpression || a.m_nDynamic != m_nRunDynamic ||
                a.m_nSureal != m_nRunSureal || a.m_nColorShift != m_nRunColorShift ||
                a.m_nBrushHue != m_nBrushHue;
    }
  }
  if (IsStopRequestedByUser()) return false;
  if (before == 1) {
    m_nPaintState = 12;
    m_nGuideStep = 16;
  } else {
    m_nPaintState = before;
  }
  // Another canvas chosen while paused is loaded before painting goes on;
  // the 100 % view shows nothing of the canvas meanwhile.
  if (a.m_bRealCanvas != realCanvas || a.m_nCanvasTexture != canvas) {
    m_bCanvasChanging = 1;
    ProcessOverlayText("Preparing Canvas...");
    ProcessStatus("Preparing", "Canvas...");
    LoadRunCanvasTexture();
  }
  if (changed) {
    m_bCanvasChanging = 1;
    ChangeTemplateWhilePainting();
  }
  m_bCanvasChanging = 0;
  RefreshDisplay(1000, false);
  ProcessStatus(RunPresetName(), "");
  return true;
}

}  // namespace wyl
