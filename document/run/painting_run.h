// CPaintingRun: the painting run. It paints the input on the document's worker
// thread through the stages preparation, underpaint, detail and finish: the
// working values, the cycle plan, the stroke cycles with their stop points and
// pause, saves while paused, the size graph, the run's masks and processes,
// video capture, the display refresh and the run's log (document/run/).
#pragma once

#include "document/doc_types.h"

namespace wyl {

class CWYLDoc;
struct DocTestAccess;

class CPaintingRun : public DocTypes {
 public:
  explicit CPaintingRun(CWYLDoc& doc) : m_doc(doc) {}
  CPaintingRun(const CPaintingRun&) = delete;
  CPaintingRun& operator=(const CPaintingRun&) = delete;

  float WalkStrokeSegment(float x0, float y0, float x1, float y1, int32_t depth, float minLength);
  float WalkStrokeSegmentAlt(float x0, float y0, float x1, float y1, int32_t depth, float minLength);
  int32_t FindSegmentSplit(float x0, float y0, float x1, float y1) const;
  float AccumulateSegmentColour(float x0, float y0, float x1, float y1);
  void AverageSimplifyRow(int32_t row);
  // Checks the template and the input and starts a new run.
  DocStatus StartPainting();
  bool Start();        // Start/Continue: continues a paused run, else starts one
  void Pause();        // toggles the pause of a running painting
  void Continue();
  // Asks the worker to stop and waits up to graceMs; true when it ended.
  bool StopPainting(int graceMs = 3000);
  bool IsStopRequestedByUser() const;
  // --- run stages (doc_prepare.cpp, doc_cycles.cpp, doc_post.cpp) ---
  bool LoadRunTemplate(std::string& error);
  bool PrepareRunInput();
  void BuildRunMaps();
  // The pre-passes of the painting types that have one (doc_prepass.cpp).
  void RunPrePasses();
  // Everything after the stroke cycles: coverage top-up, output composition,
  // the output write (doc_finish.cpp). A stopped run still composes what it
  // painted.
  void FinishRun(bool completed);
  void ComposeRunOutput();
  void ReportWorker(int code, int value = 0, const std::string& text = {});
  void EnterRunStage(int stage);
  // The settings area (its first 86 bytes; shorter areas read as zero there).
  void ReadSettingsArea(const uint8_t* area, size_t size);
  void TakeKnobPanelValues();
  void CompleteWorkingValues();
  static CyclePlan MakeCyclePlan(int32_t cycleType, int32_t brushCount, int32_t details, int32_t numStrokes);
  // Search tries per brush (T) and refinement tries per round (R).
  static int32_t SearchTries(bool highSpeed, int32_t resolution);
  static int32_t RefineTries(bool highSpeed, int32_t resolution);

  void RefillWorkingInput(const CISImageEx& image);
  bool ChangeTemplateWhilePainting();

  // Writes the backup state and picture; false (code 4 reported) on failure.
  bool MakeAutoBackup();
  // Slot resampling and blurring of the pre-passes (bilinear, packed colours).
  void ResampleImageSlot(int dst, int src);

  // --- segmentation-brush process (doc_segbrush.cpp) ---
  void RunSegmentationBrushProcess(int32_t mode, int32_t steps, const std::string& finalStatus,
                                   int32_t detectBorder, int32_t resolution, SearchRandom& rng,
                                   const CISImageEx* canvasTexture, int32_t canvasLevel, int32_t opacityNormal,
                                   int32_t opacityPortrait, int32_t hardLightNormal, int32_t hardLightPortrait,
                                   int32_t usePortraitMask, int32_t splitCount, float minSegment,
                                   int32_t segmentMode, int32_t borderSoftness, int32_t vignetteMode,
                                   const CISImageEx* extraImage);
  // Roughens a soft 8-bit mask of w x h by turbulence of strength `amount`
  // (0..255), measured against the fitted input's width; nothing on a cube
  // cross (doc_mask_warp.cpp).
  void WarpMaskWithTurbulence(uint8_t* map, int32_t w, int32_t h, int32_t amount);

  // --- simplify painting processes (doc_simplify.cpp) ---
  // A and B are the two variants of the one process below.
  void RunSimplifyProcessA(int32_t amount, const std::string& finalStatus, int32_t resolution, SearchRandom& rng,
                           const CISImageEx* canvasTexture, int32_t canvasLevel, int32_t splitCount,
                           float minSegment);
  void RunSimplifyProcess(bool variantB, int32_t amount, const std::string& finalStatus, int32_t resolution,
                          SearchRandom& rng, const CISImageEx* canvasTexture, int32_t canvasLevel,
                          int32_t splitCount, float minSegment);

  // --- status words of the processes (doc_segbrush.cpp) ---
  void ProcessStatus(const std::string& line1, const std::string& line2);

  // --- video frame capture (doc_video.cpp) ---
  void StartVideoCapture();
  void CaptureVideoFrame(int slot, const CISImageEx* texture, int32_t level, const CISImageEx* effect);
  void FinishVideoCapture(const CISImageEx& image);
  void ClearCapturedFrames();
  // One display refresh of the stroke loop: captures by the cadence; true
  // when a frame was written.
  bool CaptureAtRefresh(bool detailPhase, bool clickPainting, int slot, const CISImageEx* texture,
                        int32_t level, const CISImageEx* effect);
  // A mask of the run (W x H, already in the crop's space: the masks painted
  // over the whole input are cut to the crop when they enter the run) scaled
  // (bilinear) to 2W x 2H; empty for an empty mask.
  std::vector<uint8_t> ResampleMaskToFull(const uint8_t* mask, int32_t width, int32_t height) const;
  // The opacity of a blended stroke at (x, y) by the detail field.
  int32_t TaperByValueMask(int32_t x, int32_t y, int32_t opacity) const;
  // The brush-size box of the painter pane: level and label.
  void ShowBrushSize(int32_t level, const std::string& label);
  // The size graph at a refresh: the maximum (and, tied, the minimum) size
  // for stroke T; true when the maximum changed.
  bool ApplySizeGraph(int64_t T, int32_t mode, int64_t underpaintEnd, int32_t maxAtStart, int32_t minAtStart);
  bool MousePointActive() const { return m_dMouseX.load() != 0 && m_dMouseY.load() != 0; }
  // Lays the stroke of tools 2, 4 and 5 at the mouse point; false when the
  // tool lays nothing there.
  bool LayPointToolStroke(const StrokeCandidate& c, const RunStrokeSettings& turn, int tool);
  void BuildRunDetailMask();
  // --- run reset (doc_run_reset.cpp) ---
  // The run state every run starts from: flags, counters, named working
  // images and the kept layers of the previous run.
  void ResetRunState();
  void SetCropSelection(const Rect& rect, int32_t refWidth, int32_t refHeight);
  void ClearCropSelection();
  // f = left, right, top, bottom as fractions of the picture; false without a crop.
  bool GetCropFractions(double f[4]) const;
  // The picture size w x h the run sizes itself from: the fitted input, or
  // the crop fitted into the default canvas half size.
  void GetRunInputSize(int32_t& w, int32_t& h) const;
  // The crop region of an 8-bit map (sw x sh, over the whole input)
  // resampled bilinearly to dw x dh; the whole map without a crop.
  std::vector<uint8_t> CopyCropRegion(const uint8_t* src, int32_t sw, int32_t sh, int32_t dw, int32_t dh) const;
  const CISImageEx& RunSourceImage() const;
  // The log of the last 10 lines ("0hh:mm:ss text"); safe from any thread.
  void AddLogLine(const std::string& text, bool withTime, int colour);
  void ClearLog() { m_Log.Clear(); }
  std::vector<std::string> GetLogLines() const;
  void BlendSwirlIntoFlowField();
  void MergeMaskIntoMosaic(const std::vector<uint8_t>& fullMask, MosaicMerge how);
  // --- save while paused and the quick save (doc_pause_save.cpp) ---
  // The request is a one-shot handshake: the UI writes the path (a guarded
  // value) and then raises m_bSaveWhilePausedRequest; the paused
  // worker copies the path, saves and only then clears the flag.
  void OnSavePaused();                                   // "Save (Paused)...": the path is asked
  void RequestPausedSave(const std::string& path);
  // While paused: a request with this path; while idle: the output written
  // there, then the next quick-save name. Refused when nothing was written
  // or asked for (with the text of a write that failed).
  DocStatus QuickSave(const std::filesystem::path& path);
  // The final pane's base name: the title cut before " #%;/\", its
  // extension replaced by "_WYL_" and the template's title.
  std::string UpdateQuickSaveName();
  // "Save Double (2x) Size...": dialog, then the enlarged output.
  bool OnSaveDoubleSize();
  // The save dialog with the fixed-folder and remembered-folder rules.
  bool AskSavePath(const SaveDialogRequest& request, std::filesystem::path& chosen);
  std::string GetStatusLine1() const;
  std::string GetStatusLine2() const;
  void RefreshFullCanvasDisplay(int slot, bool withStatus);
  std::string RunPresetName() const;

  // An 8-bit map resampled bilinearly to dw x dh.
  static std::vector<uint8_t> ResampleMask8(const uint8_t* src, int32_t sw, int32_t sh, int32_t dw, int32_t dh);

  float AccumulateSegmentColourAtomic(float x0, float y0, float x1, float y1);

  // --- the run's progress and state as the view reads them ---
  int RunStage() const { return m_nRunStage.load(); }
  void SetRunStage(int stage) { m_nRunStage = stage; }
  // Strokes of the current or last run.
  int64_t StrokesLaid() const { return m_nStrokesLaid.load(); }
  void SetStrokesLaid(int64_t n) { m_nStrokesLaid = n; }
  int32_t StrokeCounter() const { return m_nStrokeCounter; }
  void SetStrokeCounter(int32_t n) { m_nStrokeCounter = n; }
  // Counters of the run's stroke cycles.
  int64_t StrokeCount() const { return m_nStrokeCount; }
  int64_t TotalStrokes() const { return m_nTotalStrokes; }
  // The cycle counter kept by the flashback states.
  int32_t Cycle() const { return m_nCycle; }
  void SetCycle(int32_t n) { m_nCycle = n; }
  int32_t DetailCycle() const { return m_bDetailCycle; }
  int32_t LowFreqActive() const { return m_bLowFreqActive; }
  int32_t PaintState() const { return m_nPaintState.load(); }
  int32_t ExchangePaintState(int32_t code) { return m_nPaintState.exchange(code); }
  // A click over the painting-state picture dismisses it.
  void ClearPaintState() { m_nPaintState = 0; }
  int32_t GuideStep() const { return m_nGuideStep.load(); }
  void SetGuideStep(int32_t step) { m_nGuideStep = step; }
  int32_t SimplifyRunning() const { return m_bSimplifyRunning.load(); }
  int32_t SaveWhilePausedRequest() const { return m_bSaveWhilePausedRequest.load(); }
  int32_t CanvasChanging() const { return m_bCanvasChanging.load(); }
  // Modifier keys as the UI thread last saw them (bit 0 Shift, 1 Control, 2 Alt).
  int32_t ModifierKeys() const { return m_nModifierKeys.load(); }
  void SetModifierKeys(int32_t keys) { m_nModifierKeys = keys; }
  // The mouse point (mouse-point mode when both are non-zero) and a mouse
  // button held over the canvas.
  double MouseX() const { return m_dMouseX.load(); }
  double MouseY() const { return m_dMouseY.load(); }
  void SetMouseX(double x) { m_dMouseX = x; }
  void SetMouseY(double y) { m_dMouseY = y; }
  int32_t ClickPainting() const { return m_bClickPainting.load(); }
  void SetClickPainting(int32_t on) { m_bClickPainting = on; }
  // Clears the flag and says whether it was set.
  bool TakeClickPainting() { return m_bClickPainting.exchange(0) != 0; }

  // --- the reveal tuning the view shows while the dry reveal is paused ---
  int32_t RevealTuning() const { return m_bRevealTuning.load(); }
  int32_t RevealTuningChanged() const { return m_bRevealTuningChanged.load(); }
  void SetRevealTuningChanged(int32_t changed) { m_bRevealTuningChanged = changed; }
  int32_t RevealPortraitSet() const { return m_bRevealPortraitSet.load(); }
  void SetRevealPortraitSet(int32_t on) { m_bRevealPortraitSet = on; }
  int32_t RevealOpacity() const { return m_nRevealOpacity.load(); }
  void SetRevealOpacity(int32_t v) { m_nRevealOpacity = v; }
  int32_t RevealHardLight() const { return m_nRevealHardLight.load(); }
  void SetRevealHardLight(int32_t v) { m_nRevealHardLight = v; }
  int32_t RevealDarken() const { return m_nRevealDarken.load(); }
  void SetRevealDarken(int32_t v) { m_nRevealDarken = v; }
  int32_t RevealLighten() const { return m_nRevealLighten.load(); }
  void SetRevealLighten(int32_t v) { m_nRevealLighten = v; }
  int32_t RevealStrength() const { return m_nRevealStrength.load(); }
  // Hard light, darken, lighten, opacity last used.
  const int32_t* LastRevealValues() const { return m_nLastRevealValues; }

  // --- the run's working values and maps the strokes read ---
  RunWorkingValues& Run() { return m_run; }
  const RunWorkingValues& Run() const { return m_run; }
  int32_t RunBrushCount() const { return m_nRunBrushCount; }
  int32_t PaintType() const { return m_nPaintType; }
  std::vector<int32_t>& RunErrorMap() { return m_runErrorMap; }
  const std::vector<int32_t>& RunErrorMap() const { return m_runErrorMap; }
  // Per brush, (W/2) x (H/2), 0..255.
  const std::vector<uint8_t>& RunMatchMaps() const { return m_runMatchMaps; }
  int32_t MatchW() const { return m_nMatchW; }
  int32_t MatchH() const { return m_nMatchH; }
  // W x H (empty = none).
  std::vector<uint8_t>& RunDetailMask() { return m_runDetailMask; }
  const std::vector<uint8_t>& RunDetailMask() const { return m_runDetailMask; }
  std::vector<uint8_t>& RunMosaicMask() { return m_runMosaicMask; }
  const std::vector<uint8_t>& RunMosaicMask() const { return m_runMosaicMask; }
  // 2W x 2H (empty = none).
  std::vector<uint8_t>& RunCombinedMask() { return m_runCombinedMask; }
  const std::vector<uint8_t>& RunCombinedMask() const { return m_runCombinedMask; }
  std::vector<uint8_t>& RunValueMap() { return m_runValueMap; }
  const std::vector<uint8_t>& RunValueMap() const { return m_runValueMap; }

  // --- the canvas texture of the loupe and finishing ---
  const CISImageEx* CanvasTexture() const { return m_pCanvasTexture; }
  int32_t CanvasLevel() const { return m_nCanvasLevel; }
  int32_t CanvasStrength() const { return m_nCanvasStrength; }
  int32_t CanvasBrightness() const { return m_bCanvasBrightness; }

  // --- what the run prepared and found, as the other parts read it ---
  SimplifyBuffers& Simplify() { return m_simplify; }
  const SimplifyBuffers& Simplify() const { return m_simplify; }
  int32_t TemplateChanging() const { return m_bTemplateChanging; }
  // The prepared input at W x H and the detail phase's input (may be empty).
  const CISImageEx& RunInput() const { return m_imgRunInput; }
  const CISImageEx& DetailInput() const { return m_imgDetailInput; }
  // The input at 2W x 2H (kept when needed).
  const CISImageEx& RunInputFull() const { return m_imgRunInputFull; }
  // The run's working input, fitted into 50 x 30.
  const CISImageEx& InputThumb() const { return m_imgInputThumb; }
  // The cropped source of the current run is made again by the next run.
  void FreeRunSource() { m_imgRunSource.Free(); }
  int32_t RunReduceColors() const { return m_nRunReduceColors; }
  const std::string& OversketchName() const { return m_sOversketchName; }
  int32_t RunPackCount() const { return m_nRunPackCount; }
  const std::filesystem::path& RunLayerCompanion() const { return m_sRunLayerCompanion; }
  int32_t BrushHue() const { return m_nBrushHue; }
  void SetBrushHue(int32_t hue) { m_nBrushHue = hue; }
  int32_t RunDynamic() const { return m_nRunDynamic; }
  const std::string& TemplateChangeLabel() const { return m_sTemplateChangeLabel; }
  int32_t Crisp() const { return m_bCrisp; }
  int32_t CrispLevel() const { return m_nCrispLevel; }
  const PrePassValues& PrePass() const { return m_prePass; }
  int32_t PaintedBySegmentationBrush() const { return m_bPaintedBySegmentationBrush; }
  int32_t SoftRevealReady() const { return m_bSoftRevealReady; }
  int32_t BorderFound() const { return m_bBorderFound; }
  int32_t SoftenedInput() const { return m_bSoftenedInput; }
  int64_t DryRevealStroke() const { return m_nDryRevealStroke; }
  int32_t SimplifyPasses() const { return m_nSimplifyPasses; }
  const CISImageEx& UnderpaintThumbnail() const { return m_imgUnderpaintThumbnail; }
  const CISImageEx& DryRevealThumbnail() const { return m_imgDryRevealThumbnail; }
  const CISImageEx& CanvasOverlayWork() const { return m_imgCanvasOverlayWork; }
  // The switches of the run's direction and sweep fields the stroke search reads.
  int32_t RunDirectionField() const { return m_bRunDirectionField; }
  int32_t RunCustomFollow() const { return m_bRunCustomFollow; }
  int32_t UseCustomFlow() const { return m_bUseCustomFlow; }
  int32_t CropActive() const { return m_bCropActive; }

  // --- the coverage layers kept for the layer saves ---
  int32_t KeepTransparencyLayers() const { return m_bKeepTransparencyLayers; }
  void SetKeepTransparencyLayers(int32_t keep) { m_bKeepTransparencyLayers = keep; }
  int32_t TransparencyLayersKept() const { return m_bTransparencyLayersKept; }
  const std::vector<uint8_t>& UnderpaintLayer32() const { return m_pUnderpaintLayer32; }

  // --- video frame capture ---
  int32_t AppCaptureVideo() const { return m_bAppCaptureVideo; }
  void SetAppCaptureVideo(int32_t on) { m_bAppCaptureVideo = on; }
  int32_t CaptureFrameLabel() const { return m_bCaptureFrameLabel.load(); }
  void SetCaptureFrameLabel(int32_t held) { m_bCaptureFrameLabel = held; }
  const std::filesystem::path& VideoFramesFolder() const { return m_sVideoFramesFolder; }
  const std::vector<std::filesystem::path>& CapturedFrames() const { return m_CapturedFrames; }
  const std::string& CaptureCaption() const { return m_sCaptureCaption; }
  int32_t CaptureMarkA() const { return m_nCaptureMarkA; }
  int32_t CaptureMarkB() const { return m_nCaptureMarkB; }

  // --- the user's masks over the input and the working box ---
  std::vector<uint8_t>& DefocusMask() { return m_defocusMask; }
  const std::vector<uint8_t>& DefocusMask() const { return m_defocusMask; }
  int32_t DefocusMaskW() const { return m_nDefocusMaskW; }
  int32_t DefocusMaskH() const { return m_nDefocusMaskH; }
  void SetDefocusMaskSize(int32_t w, int32_t h) { m_nDefocusMaskW = w, m_nDefocusMaskH = h; }
  double DefocusAmount() const { return m_dDefocusAmount; }
  void SetDefocusAmount(double amount) { m_dDefocusAmount = amount; }
  std::vector<uint8_t>& DetailMask() { return m_detailMask; }
  const std::vector<uint8_t>& DetailMask() const { return m_detailMask; }
  int32_t DetailMaskW() const { return m_nDetailMaskW; }
  int32_t DetailMaskH() const { return m_nDetailMaskH; }
  void SetDetailMaskSize(int32_t w, int32_t h) { m_nDetailMaskW = w, m_nDetailMaskH = h; }
  int32_t DetailMaskValue() const { return m_nDetailMaskValue; }
  void SetDetailMaskValue(int32_t v) { m_nDetailMaskValue = v; }
  // The portrait mask at the working size (empty = none).
  std::vector<uint8_t>& PortraitMask() { return m_portraitMask; }
  const std::vector<uint8_t>& PortraitMask() const { return m_portraitMask; }
  int32_t PortraitMaskValue() const { return m_nPortraitMaskValue; }
  void SetPortraitMaskValue(int32_t v) { m_nPortraitMaskValue = v; }
  // What belonged to the previous picture: the defocus, detail and portrait
  // masks, their sizes and the detail mask's value.
  void ClearUserMasks();
  // The box the input is fitted into (half the default canvas).
  int32_t DefaultCanvasHalfWidth() const { return m_nDefaultCanvasHalfWidth; }
  int32_t DefaultCanvasHalfHeight() const { return m_nDefaultCanvasHalfHeight; }
  void SetDefaultCanvasHalfWidth(int32_t w) { m_nDefaultCanvasHalfWidth = w; }
  void SetDefaultCanvasHalfHeight(int32_t h) { m_nDefaultCanvasHalfHeight = h; }

  // --- the skip of the dry reveal and the kept layers' size ---
  // The view's "Skip Dry Reveal (Debug)" button: the dry reveal lays its
  // layer at full strength at once and the detail cycles follow. The worker
  // polls it; every run, and every reveal when done, clears it.
  void RequestSkipDryReveal() { m_bFinishRevealRequest = 1; }
  bool SkipDryRevealRequested() const { return m_bFinishRevealRequest.load() != 0; }
  // The engine strengths of the two control sets (0 normal, 1 portrait) and
  // the reveal's engine mode (the strip's engine row shows in mode 2), handed
  // to the view when the reveal waits; the view's changes are taken into the
  // reveal with the other tuned values.
  int32_t RevealEngineMode() const { return m_nRevealEngineMode.load(); }
  int32_t RevealEngineStrength(int set) const { return m_nRevealEngineStrength[set ? 1 : 0].load(); }
  void SetRevealEngineStrength(int set, int32_t value) { m_nRevealEngineStrength[set ? 1 : 0] = value; }
  void OfferRevealEngine(int32_t mode, int32_t normal, int32_t portrait) {
    m_nRevealEngineStrength[0] = normal;
    m_nRevealEngineStrength[1] = portrait;
    m_nRevealEngineMode = mode;
  }
  // The Outline pane's tool: 1 its mask brush paints on the view, 0 the hand.
  int32_t OutlineMaskTool() const { return m_bOutlineMaskTool; }
  void SetOutlineMaskTool(int32_t tool) { m_bOutlineMaskTool = tool ? 1 : 0; }
  // The size of the kept coverage layers (2W x 2H of their run).
  int32_t KeptLayerWidth() const { return m_nKeptLayerWidth; }
  int32_t KeptLayerHeight() const { return m_nKeptLayerHeight; }

 private:
  friend struct DocTestAccess;  // tests that set up a state no run makes

  void RunPainting();  // the worker's body
  void PrepareRunCanvas();
  bool RunStrokeCycles();  // false when stopped
  // P of modes 1 and 2 (D in mode 2) for "Detail Brushes" 1..7.
  static int64_t DetailShare(int32_t details, int64_t budget);
  // --- run preparation state (doc_prepare.cpp) ---
  // Effect inserts of the run: a named effect that cannot run is reported
  // (code 4) and the run paints on without it.
  bool RunRunInsert(uint8_t* rgb, int32_t w, int32_t h, const std::string& effect, double value, int slot);
  bool RunRunInsertColors(uint32_t* colors, int32_t w, int32_t h, const std::string& effect, double value, int slot);
  // The template's add-on over the whole picture (24-bit rows without
  // padding), the faces found in it spared as far as the style's material
  // asks. False when there is none or it could not run.
  bool RunAddonAll(uint8_t* rgb, int32_t w, int32_t h);
  std::filesystem::path RunProgramFolder();
  // How far each place of the picture (the run's prepared input, 32 bits)
  // lies within a face, 0..1; empty when it shows none or the stock face
  // cascade is missing.
  std::vector<float> FacesOf(const CISImageEx& picture);
  // The same for a colour picture whose pixels start with red, green, blue.
  std::vector<float> FacesIn(const uint8_t* pixels, int32_t w, int32_t h, size_t pixelBytes, size_t rowBytes);
  // A run that went on over the previous painting: one byte for each pixel
  // of the full canvas, 1 where its strokes left the paint as it began
  // (colour and height); empty for a run on a cleared canvas.
  std::vector<uint8_t> UnpaintedSinceStart();
  // The template's colour and effect steps on m_imgRunInput (and the detail
  // input), and slot 1100 refilled from an image of the working size.
  void BuildRunInputColours();
  void BuildBrushMatchMaps();
  void MirrorRunBrushes();
  // Loads the canvas texture of the painter's choice; returns its level.
  int32_t LoadRunCanvasTexture();
  bool HoldWhilePaused();                // false when stopped while holding
  // --- finish of a run (doc_finish.cpp, doc_post.cpp, doc_backup.cpp) ---
  void RunPostProcessing(bool detailEntered);
  bool ReadPrePassValues(PrePassValues& v);
  void BlurImageSlot(int slot, int32_t rx, int32_t ry);
  // Lays segments (four floats each) through the segment walk: serially, or
  // in parallel with atomic sums followed by the row averages.
  void WalkSegmentList(const std::vector<float>& lines, int32_t splitCount, float minSegment, bool parallel);
  // Points the segment walk at source slot `src`, output slot `out` and the
  // four accumulation slots 2210-2213.
  bool BindSimplifyBuffers(int src, int out);
  void RunSimplifyProcessB(int32_t amount, const std::string& finalStatus, int32_t resolution, SearchRandom& rng,
                           const CISImageEx* canvasTexture, int32_t canvasLevel, int32_t splitCount,
                           float minSegment);
  void ProcessOverlayText(const std::string& text);
  void RefreshProcessDisplay(const CISImageEx* canvasTexture, int32_t canvasLevel);
  std::filesystem::path GetVideoFramesFolder();
  // The working input at 2W x 2H through an effect; the mean grey of the
  // result (inverted unless invert is set). Empty when the effect fails.
  std::vector<uint8_t> MakeEffectMask(const std::string& effect, int32_t strength, bool invert, int slot);
  // The softened working input of the underpaint (sharp copy in slot 2556).
  bool SoftenWorkingInput();
  void RestoreSharpInput();
  // The dry reveal at the detail entry; true when it ran.
  bool RunDryRevealStep();
  // The colour of the repaint tool: the template's canvas colour when it
  // uses one (0x00RRGGBB), else white with every bit set.
  uint32_t RepaintColour() const;
  void ReleaseRevealImages();
  // --- coverage layers, overlay and size notice (doc_run_loop.cpp) ---
  // With m_bKeepTransparencyLayers the run collects the coverage of its
  // full-scale strokes in m_transparencyMap (the live detail layer, 2W x 2H);
  // the dry reveal, or else the finish, moves it into m_pUnderpaintLayer32
  // and clears it (m_bTransparencyLayersKept = 1).
  void AllocateTransparencyLayers();
  void KeepUnderpaintCoverage();
  // The dry reveal is due at the detail entry: a portrait mask, the
  // template's dry-reveal type 2, or a batch run.
  bool DryRevealDue() const;
  void ResampleOverlayForDisplay();
  // The size graph changed the brush sizes: the painter pane and the
  // full-screen editor re-read them (the frame takes the call to the UI).
  void RefreshPainterSizes();
  // The template's layer stack (m_sRunLayerCompanion, a ".lyr" file) into
  // m_Layers; false when there is none or it is damaged (then reported).
  bool LoadLayerCompanion();
  // A pane preset of the program's stock folder (its first letter in either
  // case), or empty when there is none.
  std::filesystem::path PanePresetFile(const std::string& folder, const std::string& name,
                                       const std::string& extension);
  // --- template change while paused (doc_template_change.cpp) ---
  // The working input made again for changed Faithful/Impress, Wobbly or
  // impression values; the outline goes into detailInput.
  void RebuildInputForTemplateChange(CISImageEx& detailInput);
  // --- input steps (doc_input_steps.cpp) ---
  bool NeedsOutputSizeInput() const;    // a later effect of the run reads the 2W x 2H input
  void ApplyDefocusMask(CISImageEx& image);
  void RunPellixRandomizer();
  // --- run masks (doc_run_masks.cpp) ---
  // The value map (2W x 2H) when value masking is on, and the detail mask
  // with the portrait limits and the border fade (stored at W x H).
  void BuildRunValueMap();
  // The picture the run paints, cropped: the input file read again at full
  // resolution (not for camera raw files), else the loaded input.
  void MakeRunSourceImage();
  // --- the run's direction and sweep fields (doc_run_fields.cpp) ---
  // From the grey working input: the direction field (the Follow pane's own
  // field when "Custom Brush Follow" is on), the sweep field with the sky's
  // swirl blended in, and the switches the stroke search reads.
  void BuildRunDirectionFields(const uint8_t* grey, int32_t W, int32_t H);
  // Writes the slot with the canvas texture applied (to the slot, which is
  // restored before the call returns). An empty path asks with the dialog.
  // A failed write reports its message (code 4); false unless written.
  bool SavePausedImage(const std::string& path, int slot, const CISImageEx* texture, int32_t level,
                       const CISImageEx* overlay);
  void ServePausedSaveRequest();                         // the pause loop's poll
  // The run holds at a stop point (or the dry reveal): the flag, the beep
  // and the panes' pause notice.
  void PauseAtStopPoint();
  void BeepQuestion();
  // --- display refresh and status lines (doc_display.cpp) ---
  // The two status lines of the main frame's info pane (through
  // the host); the last texts are kept for GetStatusLine1/2.
  void SetStatusLine1(const std::string& text);
  void SetStatusLine2(const std::string& text);
  // The display bitmap from a W x H slot, or from the full canvas (2W x 2H)
  // with the canvas relief; with status the stroke number (or the spinner
  // while a mouse button is held) goes to status line 2.
  void RefreshDisplay(int slot, bool withStatus);
  void RefreshStrokeNumber();
  // The stroke loop's display step: the full canvas at 100 % while that view
  // is on and the run goes, else the display canvas with its texture.
  void RefreshLoopDisplay(bool paused);

  CWYLDoc& m_doc;
  // --- the run's state, read by the other parts through the accessors above ---
  SimplifyBuffers m_simplify;
  int32_t m_bTemplateChanging = 0;
  // Canvas texture of the loupe and finishing.
  const CISImageEx* m_pCanvasTexture = nullptr;
  int32_t m_nCanvasLevel = 128, m_nCanvasStrength = 100, m_bCanvasBrightness = 0;
  // The style's thin paint of the detail strokes: percent of the headroom
  // each raises the paint's height (0: they lay their own level).
  int32_t m_nRunDetailRise = 0;
  // Run-scoped working state.
  CISImageEx m_imgRunInput;                  // prepared input at W x H
  int32_t m_nRunReduceColors = 0;           // the template's colour reduction (0 = none)
  std::string m_sOversketchName;
  int32_t m_nSmudgeDarken = 0, m_nSmudgeDarkenMask = 0, m_nSmudgeLighten = 0, m_nSmudgeLightenMask = 0;
  int32_t m_nRunPaletteIndex = 0;
  int32_t m_nRunPackCount = 0;          // brushes of a brush pack (0 = none)
  std::filesystem::path m_sRunLayerCompanion, m_sRunOutlineCompanion;
  int32_t m_nBrushHue = 0;
  CISImageEx m_imgDetailInput;           // the detail phase's input (may be empty)

  // --- stroke cycles, stop points and pause (doc_cycles.cpp) ---
  // How much of a stroke's colour is the picture's rather than its tip's
  // (0..255), from the Expressive/Realistic slider and the template's offset.
  int32_t RunBlendLevel() const;
  // Set by the Stop command while a run goes: the run then ends on the
  // "stopped by the user" banner instead of the finished one.
  std::atomic<bool> m_bStoppedByUser{false};
  int64_t m_nDetailStartStroke = 0;
  int64_t m_nPauseDistance = 0;          // PD
  // Template watch while paused: the values of the run's start.
  std::filesystem::path m_sRunTemplatePath;
  int32_t m_nRunDynamic = 0, m_nRunSureal = 0, m_nRunColorShift = 0, m_nRunPaletteChoice = 0;
  std::string m_sRunImpression;
  CISImageEx m_imgFinalThumbnail, m_imgUnderpaintThumbnail;
  int32_t m_bDoBackup = 0;
  int32_t m_bCrisp = 0, m_nCrispLevel = 0;
  int32_t m_bUpdatePreview = 0;
  PrePassValues m_prePass;
  int32_t m_bPrePassValuesSet = 0;        // 1: m_prePass is used as it stands (tests, batch)
  int32_t m_bPaintedBySegmentationBrush = 0;  // the run's painting came from the segmentation brush
  int32_t m_bUnderpaintRevealReady = 0, m_bSoftRevealReady = 0, m_bBorderFound = 0;
  CISImageEx m_imgDryRevealThumbnail;      // layer thumbnail of "wyltemp_dr.tmp"
  // The portrait mask at the working size (empty = none) and the overlay of
  // the detail insert.
  std::vector<uint8_t> m_portraitMask;
  CISImageEx m_imgCanvasOverlay;
  int32_t m_nSimplifyPasses = 0;           // canvas updates of the last simplify process
  std::string m_sProcessStatus1, m_sProcessStatus2, m_sProcessOverlay;
  mutable std::mutex m_statusLock;         // guards m_sProcessStatus1/2 for readers
  int32_t m_bAppCaptureVideo = 0;          // the advanced pane's "Capture Video Frames"
  SharedInt32 m_bCaptureFrameLabel = 0;    // capture held by a click on the indicator
  std::filesystem::path m_sVideoFramesFolder;
  std::vector<std::filesystem::path> m_CapturedFrames;
  std::string m_sCaptureCaption;
  int32_t m_nCaptureMarkA = 0, m_nCaptureMarkB = 0;

  int64_t m_nDryRevealStroke = -1;         // total strokes when the dry reveal ran
  int32_t m_bSoftenedInput = 0;            // slot 2556 holds the sharp input
  int32_t m_bKeepTransparencyLayers = 1;   // "Keep Transparency Layers"
  int32_t m_bTransparencyLayersKept = 0;
  std::vector<uint8_t> m_pUnderpaintLayer32;
  // The canvas overlay (2W x 2H) at W x H for the display of the loop.
  CISImageEx m_imgCanvasOverlayWork;
  // What status line 1 shows after a template change: "+" and the run's
  // template name; empty when the change gave up.
  std::string m_sTemplateChangeLabel;
  CISImageEx m_imgRunInputFull;         // the input at 2W x 2H (kept when needed)
  // The user's masks (8-bit, each at its own size; empty = none).
  std::vector<uint8_t> m_defocusMask, m_detailMask;
  int32_t m_nDefocusMaskW = 0, m_nDefocusMaskH = 0, m_nDetailMaskW = 0, m_nDetailMaskH = 0;
  double m_dDefocusAmount = 50.0;

  // --- crop selection and the input services (doc_run_input.cpp) ---
  // The crop drawn over the view: a rectangle (left, top, right, bottom) in a
  // reference space of m_nCropRefWidth x m_nCropRefHeight. It applies while
  // m_bCropActive is set, the rectangle is not empty and the reference size
  // is not zero; a crop of the whole reference space counts as none.
  int32_t m_bCropActive = 0;
  int32_t m_nDefaultCanvasHalfWidth = 800, m_nDefaultCanvasHalfHeight = 800;
  CISImageEx m_imgRunSource;               // the cropped source of the current run
  CISImageEx m_imgInputThumb;              // the run's working input, fitted into 50 x 30
  int32_t m_nDetailMaskValue = 0, m_nPortraitMaskValue = 60;  // the mask editor's values
  int32_t m_bRunDirectionField = 0;        // strokes follow the direction field
  int32_t m_bRunCustomFollow = 0;          // ... which is the Follow pane's field
  int32_t m_bUseCustomFlow = 0;            // straight strokes take the sweep field's angles
  // The run's progress and state, and the reveal tuning (see their accessors).
  int32_t m_bDetailCycle = 0, m_bLowFreqActive = 0;
  int32_t m_nStrokeCounter = 1;
  std::atomic<int> m_nRunStage{kStageIdle};
  std::atomic<int64_t> m_nStrokesLaid{0};    // strokes of the current or last run
  int64_t m_nStrokeCount = 1, m_nTotalStrokes = 1;
  std::atomic<int32_t> m_nPaintState{0};
  std::atomic<int32_t> m_nGuideStep{0};
  int32_t m_nCycle = 0;                      // cycle counter kept by the states
  std::atomic<int32_t> m_bSimplifyRunning{0};
  std::atomic<int32_t> m_bRevealTuning{0}, m_bRevealTuningChanged{0}, m_bRevealPortraitSet{0};
  std::atomic<int32_t> m_nRevealOpacity{0}, m_nRevealHardLight{0}, m_nRevealDarken{0}, m_nRevealLighten{0};
  std::atomic<int32_t> m_bSaveWhilePausedRequest{0};
  std::atomic<int32_t> m_nModifierKeys{0};
  int32_t m_nLastRevealValues[4] = {};     // hard light, darken, lighten, opacity last used
  std::atomic<double> m_dMouseX{0}, m_dMouseY{0};  // mouse-point mode when both are non-zero
  std::atomic<int32_t> m_bClickPainting{0};  // a mouse button held over the canvas
  std::atomic<int32_t> m_nRevealStrength{255};
  std::atomic<int32_t> m_bCanvasChanging{0};
  // The run's working values and maps.
  int32_t m_nRunBrushCount = 0;
  std::vector<int32_t> m_runErrorMap;
  RunWorkingValues m_run;
  int32_t m_nPaintType = 0;
  std::vector<uint8_t> m_runMatchMaps;   // per brush, (W/2) x (H/2), 0..255
  int32_t m_nMatchW = 0, m_nMatchH = 0;
  std::vector<uint8_t> m_runDetailMask;  // W x H (empty = none)
  std::vector<uint8_t> m_runMosaicMask;  // W x H (empty = none)
  // The mask the paint-layer renderers receive (2W x 2H, empty = none) and
  // the run's value map (2W x 2H grey of the input, filled by the analysis
  // when value masking is on; empty = none).
  std::vector<uint8_t> m_runCombinedMask;
  std::vector<uint8_t> m_runValueMap;
  std::atomic<int64_t> m_nStrokeBudget{0};
  int32_t m_nRunQualitySaved = 4;       // the Speed value of the run's start
  std::string m_sRunVariationNumber = "000";
  CISImageEx m_imgOversketch[3];
  CISImageEx m_imgCanvasTexture, m_imgCanvasTextureHalf;
  uint32_t m_nRunFillColour = 0xFFFFFF;
  int32_t m_bRunContinued = 0;            // the run goes on over the previous painting
  // The full canvas and the paint's height such a run began with (empty
  // otherwise, the heights also when the previous painting had another
  // size): its finish gives back what its strokes did not paint over, which
  // had its finish when it was painted.
  std::vector<uint32_t> m_continuedCanvas;
  std::vector<uint8_t> m_continuedHeights;
  int32_t m_nStageCode = 1;  // (m_nCycle: with the flashback states)
  std::atomic<int32_t> m_nProgress{0};
  int32_t m_bStopPointFired = 0;
  int32_t m_bInDetailPhase = 0;
  int32_t m_bPostProcessing = 0;
  // (m_nPaintState, m_nGuideStep: atomics of the painting run's block.)
  int32_t m_bDetailEntered = 0;
  std::array<int32_t, 9> m_RevealValues{};
  std::atomic<int32_t> m_bFinishRevealRequest{0};
  std::atomic<int32_t> m_bPausePointFired{0};
  int32_t m_nSegmentProgress = 0;          // per mille of the current process
  int32_t m_bCaptureVideo = 0;
  int32_t m_nVideoFrameNumber = 1;
  std::atomic<int32_t> m_bVideoFrameBlink{0};
  int32_t m_nVideoRefreshCounter = 0;
  int32_t m_nVideoWriteFailures = 0;
  int32_t m_bOutlineMaskTool = 0;
  std::atomic<int32_t> m_nRevealEngineMode{0};
  std::array<std::atomic<int32_t>, 2> m_nRevealEngineStrength{};
  std::string m_sBrushSizeLabel;
  int32_t m_nBrushSizeLevel = 0;
  int32_t m_nDryRevealLength = 60;         // the dry reveal's stroke count
  int32_t m_nRevealHeld = 0;               // 4 or 5: which reveal images are held
  CISImageEx m_imgRevealFull, m_imgRevealWork;
  float m_fRunSizeMin0 = 0, m_fRunSizeSpan0 = 0;  // m0 and r0
  int32_t m_nKeptLayerWidth = 0, m_nKeptLayerHeight = 0;
  // Slot 1100 holds the detail input (the underpaint has ended).
  int32_t m_bWorkingInputReplaced = 0;
  int32_t m_bRunFullPending = 0;        // the colour steps also treat m_imgRunInputFull
  int32_t m_nRunDetailMin = 0, m_nRunDetailMax = 255;
  Rect m_rcCrop;
  int32_t m_nCropRefWidth = 1, m_nCropRefHeight = 1;
  CRunLog m_Log;                            // the lines, with their lock
  int32_t m_nAdvSwirlMode = 0;             // 1: the flat-area mask also steers the swirl blend
  Guarded<std::string> m_sPausedSavePath;
  std::string m_sQuickSaveName;
  int32_t m_nSpinner = 0;
};

}  // namespace wyl
