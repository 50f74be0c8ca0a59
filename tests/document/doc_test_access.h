// Test access to the document's private state, for fixtures that set up a
// state no command makes (an input without a file, an output flag alone).
#pragma once

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "document/wyl_doc.h"

namespace wyl {

struct DocTestAccess {
  static bool& HasInput(CWYLDoc& d) { return d.m_bHasInput; }
  static bool& HasOutput(CWYLDoc& d) { return d.m_bHasOutput; }
  static std::string& DocTitle(CWYLDoc& d) { return d.m_sDocTitle; }
  static CISImageEx& InputFileImage(CWYLDoc& d) { return d.m_imgInputFile; }
  static CISImageEx& InputImage(CWYLDoc& d) { return d.m_imgInput; }
  static CISImageEx& InputImage2(CWYLDoc& d) { return d.m_imgInput2; }
  static CQuickBitmap8& InputAlpha(CWYLDoc& d) { return d.m_bmpInputAlpha; }
  static std::string& RunError(CWYLDoc& d) { return d.m_sRunError; }
  static int32_t& OutputWidth(CWYLDoc& d) { return d.m_nOutputWidth; }
  static int32_t& OutputHeight(CWYLDoc& d) { return d.m_nOutputHeight; }
  // The stroke effects' maps and switches.
  static CAdvancedSwitches& AdvancedSwitches(CWYLDoc& d) { return d.StrokeFx().m_advancedSwitches; }
  static CSwirlField& SwirlField(CWYLDoc& d) { return d.StrokeFx().m_swirlField; }
  static std::vector<uint8_t>& DetailFieldMap(CWYLDoc& d) { return d.StrokeFx().m_detailFieldMap; }
  static int32_t& DetailFieldW(CWYLDoc& d) { return d.StrokeFx().m_nDetailFieldW; }
  static int32_t& DetailFieldH(CWYLDoc& d) { return d.StrokeFx().m_nDetailFieldH; }
  static std::vector<uint8_t>& SkyMask(CWYLDoc& d) { return d.StrokeFx().m_skyMask; }
  static int32_t& SwirlMapW(CWYLDoc& d) { return d.StrokeFx().m_nSwirlMapW; }
  static int32_t& SwirlMapH(CWYLDoc& d) { return d.StrokeFx().m_nSwirlMapH; }
  static int32_t& SwirlMapsValid(CWYLDoc& d) { return d.StrokeFx().m_bSwirlMapsValid; }
  // The output composer's applied canvas and its relief and flat-area settings.
  static std::filesystem::path& CanvasTexture(CWYLDoc& d) { return d.Composer().m_sCanvasTexture; }
  static int32_t& CanvasMode(CWYLDoc& d) { return d.Composer().m_nCanvasMode; }
  static int32_t& CanvasGamma(CWYLDoc& d) { return d.Composer().m_nCanvasGamma; }
  static int32_t& ParallelRelief(CWYLDoc& d) { return d.Composer().m_bParallelRelief; }
  // The pane previews' clone source point (x, y).
  static int32_t* CloneAnchor(CWYLDoc& d) { return d.Panes().m_ptCloneAnchor; }
  // The stroke canvas's sizes, maps and switches.
  static int32_t& WorkWidth(CWYLDoc& d) { return d.Canvas().m_nWorkWidth; }
  static int32_t& WorkHeight(CWYLDoc& d) { return d.Canvas().m_nWorkHeight; }
  static int32_t& ThicknessIncrement(CWYLDoc& d) { return d.Canvas().m_nThicknessIncrement; }
  static int32_t& Mode360(CWYLDoc& d) { return d.Canvas().m_b360Mode; }
  static int32_t& LayBehind(CWYLDoc& d) { return d.Canvas().m_bLayBehind; }
  static double& MousePaintX(CWYLDoc& d) { return d.Canvas().m_dMousePaintX; }
  static std::vector<uint8_t>& StructureMap(CWYLDoc& d) { return d.Canvas().m_structureMap; }
  static int32_t& StructureW(CWYLDoc& d) { return d.Canvas().m_nStructureW; }
  static int32_t& StructureH(CWYLDoc& d) { return d.Canvas().m_nStructureH; }
  static std::vector<uint8_t>& FlatBlendMap(CWYLDoc& d) { return d.Canvas().m_flatBlendMap; }
  static int32_t& FlatBlendW(CWYLDoc& d) { return d.Canvas().m_nFlatBlendW; }
  static int32_t& FlatBlendH(CWYLDoc& d) { return d.Canvas().m_nFlatBlendH; }
  static int32_t& ScoreMix(CStrokeCanvas& c) { return c.m_nScoreMix; }
  // The painting run's progress, state and reveal tuning.
  static int32_t& StrokeCounter(CPaintingRun& r) { return r.m_nStrokeCounter; }
  static int64_t& StrokeCount(CPaintingRun& r) { return r.m_nStrokeCount; }
  static int64_t& TotalStrokes(CPaintingRun& r) { return r.m_nTotalStrokes; }
  static int32_t& DetailCycle(CPaintingRun& r) { return r.m_bDetailCycle; }
  static int32_t& LowFreqActive(CPaintingRun& r) { return r.m_bLowFreqActive; }
  static std::vector<float> FacesOf(CPaintingRun& r, const CISImageEx& picture) { return r.FacesOf(picture); }
  static void ResetRunState(CPaintingRun& r) { r.ResetRunState(); }
  static void PrepareRunCanvas(CPaintingRun& r) { r.PrepareRunCanvas(); }
  static std::atomic<int32_t>& PaintState(CPaintingRun& r) { return r.m_nPaintState; }
  static std::atomic<int32_t>& SimplifyRunning(CPaintingRun& r) { return r.m_bSimplifyRunning; }
  static std::atomic<int32_t>& SaveWhilePausedRequest(CPaintingRun& r) { return r.m_bSaveWhilePausedRequest; }
  static std::atomic<int32_t>& CanvasChanging(CPaintingRun& r) { return r.m_bCanvasChanging; }
  static std::atomic<int32_t>& RevealTuning(CPaintingRun& r) { return r.m_bRevealTuning; }
  static std::atomic<int32_t>& RevealStrength(CPaintingRun& r) { return r.m_nRevealStrength; }
  static int32_t* LastRevealValues(CPaintingRun& r) { return r.m_nLastRevealValues; }
  static int32_t& PaintType(CPaintingRun& r) { return r.m_nPaintType; }
  // The run's canvas texture, kept layers, template watch and pre-pass
  // values as a test sets them up.
  static const CISImageEx*& CanvasTexture(CPaintingRun& r) { return r.m_pCanvasTexture; }
  static int32_t& CanvasLevel(CPaintingRun& r) { return r.m_nCanvasLevel; }
  static int32_t& CanvasStrength(CPaintingRun& r) { return r.m_nCanvasStrength; }
  static int32_t& CanvasBrightness(CPaintingRun& r) { return r.m_bCanvasBrightness; }
  static CISImageEx& CanvasOverlay(CPaintingRun& r) { return r.m_imgCanvasOverlay; }
  static CISImageEx& DetailInput(CPaintingRun& r) { return r.m_imgDetailInput; }
  static int32_t& TransparencyLayersKept(CPaintingRun& r) { return r.m_bTransparencyLayersKept; }
  static std::vector<uint8_t>& UnderpaintLayer32(CPaintingRun& r) { return r.m_pUnderpaintLayer32; }
  static std::vector<std::filesystem::path>& CapturedFrames(CPaintingRun& r) { return r.m_CapturedFrames; }
  static std::string& CaptureCaption(CPaintingRun& r) { return r.m_sCaptureCaption; }
  static int32_t& CaptureMarkA(CPaintingRun& r) { return r.m_nCaptureMarkA; }
  static int32_t& CaptureMarkB(CPaintingRun& r) { return r.m_nCaptureMarkB; }
  static int64_t& DetailStartStroke(CPaintingRun& r) { return r.m_nDetailStartStroke; }
  static int64_t& PauseDistance(CPaintingRun& r) { return r.m_nPauseDistance; }
  static std::filesystem::path& RunTemplatePath(CPaintingRun& r) { return r.m_sRunTemplatePath; }
  static int32_t& RunDynamic(CPaintingRun& r) { return r.m_nRunDynamic; }
  static int32_t& RunSureal(CPaintingRun& r) { return r.m_nRunSureal; }
  static int32_t& RunPaletteChoice(CPaintingRun& r) { return r.m_nRunPaletteChoice; }
  static int32_t& RunPaletteIndex(CPaintingRun& r) { return r.m_nRunPaletteIndex; }
  static std::string& RunImpression(CPaintingRun& r) { return r.m_sRunImpression; }
  static CWYLDoc::PrePassValues& PrePass(CPaintingRun& r) { return r.m_prePass; }
  static int32_t& PrePassValuesSet(CPaintingRun& r) { return r.m_bPrePassValuesSet; }
};

}  // namespace wyl
