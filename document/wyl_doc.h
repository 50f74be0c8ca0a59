// CWYLDoc: the document, the hub of the program. It holds the input, the
// output, the template's settings (its base class and the parameter
// registries) and the command state, and owns the parts that work on them,
// each with its own header and sources in a subfolder of document/:
//   Canvas()    CStrokeCanvas     canvas/    slots, tips, maps, stamp, score, search, sweep
//   StrokeFx()  CStrokeEffects    strokefx/  flow ink, swirl and sky, detail field, wobble
//   PaintRun()  CPaintingRun      run/       the worker's stages, cycles, pause, masks, log
//   Flashback() CFlashbackStates  flashback/ the run's states and their thumbnails
//   Composer()  COutputComposer   compose/   the output composition and its apply/remove
//   Panes()     CPanePreviews     panes/     display, pane previews, outline, retouch, views
//   Effects()   CEffectInserts    effects/   the template's effect files over working images
// The functions the windows call are on the hub itself (those of a part
// forward to it). A part reaches the hub and its siblings through the
// document it was made with. Everything the document asks of the windows
// goes through one DocumentHost (document/document_host.h); the rule for
// errors and reports is document/ERRORS.md.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "document/doc_types.h"
#include "document/document_host.h"
#include "document/effects/effect_inserts.h"
#include "document/canvas/stroke_canvas.h"
#include "document/strokefx/stroke_effects.h"
#include "document/run/painting_run.h"
#include "document/flashback/flashback_states.h"
#include "document/compose/output_composer.h"
#include "document/panes/pane_previews.h"
#include "document/commands/doc_command_set.h"
#include "document/batch/batch_loops.h"

namespace wyl {

struct DocTestAccess;
struct AppSettingKey;

class CWYLDoc : public StyleSettingsFields, public DocTypes {
 public:

  CWYLDoc();
  CWYLDoc(const CWYLDoc&) = delete;
  CWYLDoc& operator=(const CWYLDoc&) = delete;

  PainterSettings& App() { return *m_pSettings; }
  void SetPainterSettings(PainterSettings* settings) { m_pSettings = settings ? settings : &m_ownSettings; }

  // --- parameter registries (doc_params.cpp) --------------------------------
  void BuildParamCatalogue();
  // Application and template settings into the catalogue and the knob panel.
  // A template that is present but damaged is refused (damaged): the template
  // values of the catalogue stay as they were and nothing is cached.
  DocStatus LoadKnobValues();
  void CreateVariationFromKnobs();
  void ApplyKnobPanelToSettings(int changedId);
  void UpdateFeatureFollowMonitors(int changedId, bool force);

  // --- template settings record (doc_template.cpp) -------------------------
  // Done when the file was read; refused (no text) when it is missing or does
  // not open; damaged when it does not read (the fields keep their values).
  DocStatus LoadTemplateSettings(const std::filesystem::path& path);
  // Reads one record; a record that ends early throws ArchiveError and leaves
  // every field as it was.
  void ReadTemplateSettings(Archive& ar);
  void ResetTemplateFields();
  void ResetEffectParamValues();
  void UpdateFollowPreview();
  void ShowFollowPreview(bool redraw);

  // --- palettes and outline record (doc_palettes.cpp) ----------------------
  std::string ReadPaletteFile(const std::filesystem::path& path, int index);
  std::filesystem::path ExtractTemplateData(const std::filesystem::path& path, int index);
  std::filesystem::path ReadTemplateDataBlock(Archive& ar, int index);
  void WriteOutlineSettings(Archive& ar) const;
  // An outline record (the template's own part ".oln" or an outline preset
  // ".prs") into the outline settings; a missing (refused) or damaged file
  // changes nothing.
  DocStatus LoadOutlinePart(const std::filesystem::path& path);

  // --- presets (doc_presets.cpp) -------------------------------------------
  std::string GetPresetNameForOutput() const;
  int GetPresetFeatures(const std::filesystem::path& presetPath, int& follow, int& curved,
                        int& palette, int& flowInk);
  // Writes the metadata of every preset file named in `presets` (stock first,
  // then user; the first of equal lower-case names wins). Returns the count
  // written; `scanned` receives the count scanned.
  int RebuildPresetMetadata(const std::vector<std::filesystem::path>& presets, int* scanned = nullptr);
  // Stores the output, fitted in 512 x 512 and sharpened, as the preset's
  // quick-preview JPEG. False when nothing was written.
  bool UpdateQuickPreviewImage();

  // --- resets and post-colour steps (doc_resets.cpp) -----------------------
  void BuildPostColorSteps();
  void ResetColorAdjustments();
  void ResetAppliedEffects();
  void ResetBrushBans();
  void ResetBrushSelection();
  void FreePreviewBuffers();

  // --- settings snapshots (doc_snapshot.cpp) -------------------------------
  std::filesystem::path WriteSettingsSnapshot(const std::filesystem::path& folder);
  // Reads a snapshot back; a damaged file changes nothing and returns false.
  bool ApplySettingsSnapshot(const std::filesystem::path& path);

  static int FileExists(const std::filesystem::path& path);

  // --- the host ---------------------------------------------------------------
  // Whoever hosts the document (document/document_host.h); null: nobody
  // (every call does its default). The host outlives the document.
  void SetHost(DocumentHost* host) { m_pHost = host ? host : &NullDocumentHost(); }
  DocumentHost& Host() const { return *m_pHost; }
  // Shows a page in the quick-help pane unless it is the page asked for last.
  void ShowHelpPage(const std::string& page) {
    if (page == m_sHelpPage) return;
    m_sHelpPage = page;
    m_pHost->ShowQuickHelp(page);
  }
  // The stop request of the long passes: the run's own while it goes, else
  // the host's.
  bool HostStopRequested() const {
    return m_bRunServesPasses.load() ? IsStopRequestedByUser() : m_pHost->StopRequested();
  }
  // The host's temporary folder, else `fallback`.
  std::filesystem::path HostTempFolder(const std::filesystem::path& fallback) const {
    std::filesystem::path t = m_pHost->TempFolder();
    return t.empty() ? fallback : t;
  }
  // --- input (doc_load.cpp) ---
  // Reads the file first; only a successful read replaces the input. A file
  // that reads only in part (damaged) loads what it holds: done, with a
  // notice as the message.
  DocStatus LoadInput(const std::filesystem::path& path);
  // A new picture forgets the crop selection and the masks painted over the
  // previous one; a tool that edits the same picture (keepSelections) keeps them.
  bool SetInputFromImage(const CISImageEx& image, const std::string& title, bool keepSelections = false);
  void MakeWorkingInputCopies();
  // Writes the image as the one new-input file ("wyl_newinput.bmp") and
  // returns its path; empty when it could not be written.
  std::filesystem::path SaveNewInputFile(const CISImageEx& image);
  std::filesystem::path GetNewInputFilePath() const;
  // --- sizes and saving (doc_save.cpp) ---
  // Working size of an input side: c = resolution + 2, t = (c * side) / 2,
  // working = t - t mod c; the output is twice that.
  static int32_t WorkingSide(int32_t side, int32_t resolution);
  void UpdateOutputSizeText();
  // The proposed save name: the path name's file name with its last
  // extension replaced by suffix and (optionally) the preset part.
  // With replace false an empty path name stays empty (no title fallback).
  std::string MakeProposedName(const std::string& suffix, bool withPreset = true, bool replace = true) const;
  // Writes the output (else the input at twice the working size); refused
  // when nothing was written.
  DocStatus WriteOutputFile(const std::filesystem::path& path, int32_t maxSide);
  bool DoSave(const std::filesystem::path& path, bool replace);
  DocStatus OnSaveDocument(const std::filesystem::path& path);
  // Writes the output enlarged to twice its size, its fine detail boosted by
  // the "CrispLevelResize" amount; refused when nothing was written.
  DocStatus WriteDoubleSizeOutput(const std::filesystem::path& path);
  // Refuses a read-only file or an unknown picture type; else gives the
  // resolution to write with.
  DocStatus CheckSaveTarget(const std::filesystem::path& path, int* dpi);
  // --- run control (doc_run.cpp) ---
  // The destructor stops a running painting and waits for the worker: it
  // uses the document's members until its next stop check.
  ~CWYLDoc();
  bool IsPainting() const { return m_paintThread.IsRunning(); }

  // --- brush pack and sheet cutting (doc_template.cpp) ---
  // The pack's brush count (0 when missing or not a pack); its two sheets
  // are returned as image file bytes.
  int LoadBrushPack(const std::filesystem::path& path, std::vector<uint8_t>& colourSheet,
                    std::vector<uint8_t>& alphaSheet);
  // Cuts count brushes into slots 2.. (first set) or 302.. (second set);
  // false ("Error 1") when a sheet cannot be read, the slots then unchanged.
  bool CutBrushSheet(const std::vector<uint8_t>& colourSheet, const std::vector<uint8_t>& alphaSheet, int count,
                     bool monochrome, bool secondSet = false);

  // --- run commands and their update rules (doc_commands.cpp) ---
  // The Painter pane's choice of a template for the headless command and the
  // tests: the template's own painter values, then its panel file's values.
  DocStatus SelectTemplateForRun(const std::filesystem::path& templatePath, int variation);
  static CommandUpdate CommandUpdateRule(int commandId, const CommandState& s);
  CommandState GetCommandState() const;
  // Start/Continue: starts a run when none goes (through the Painter pane
  // when there is one), resumes a paused one, else nothing.
  DocStatus OnStartContinue();
  // --- the command map (document/commands/) ---
  // The rule of an id over the document's state now; OnCommand carries an
  // enabled command out (refused: disabled, unknown, cancelled or failed).
  CommandUpdate UpdateCommand(int commandId) const;
  DocStatus OnCommand(int commandId);
  CDocCommands& Commands() { return m_commands; }
  const CDocCommands& Commands() const { return m_commands; }
  // --- the batch loops (document/batch/) ---
  CBatchLoops& Batch() { return m_batch; }
  const CBatchLoops& Batch() const { return m_batch; }
  bool OnBatchFiles() { return m_batch.OnBatchFiles(); }
  bool OnBatchTemplates() { return m_batch.OnBatchTemplates(); }
  bool OnBatchModulation() { return m_batch.OnBatchModulation(); }
  void BatchStep() { m_batch.BatchStep(); }
  int GetBatchTotal() const { return m_batch.GetBatchTotal(); }

  // === effect inserts (document/effects/effect_inserts.h) ===================
  CEffectInserts& Effects() { return m_effects; }
  const CEffectInserts& Effects() const { return m_effects; }
  bool RunVortrelEffectStep(uint8_t* pixels, int32_t width, int32_t height, std::string effectName,
                            double mainValue, const VEVevEffectSlot* slots) {
    return m_effects.RunVortrelEffectStep(pixels, width, height, std::move(effectName), mainValue, slots);
  }
  bool RunVortrelEffectStepColors(uint32_t* colors, int32_t width, int32_t height, std::string effectName,
                                  double mainValue, const VEVevEffectSlot* slots) {
    return m_effects.RunVortrelEffectStepColors(colors, width, height, std::move(effectName), mainValue, slots);
  }
  bool RunOutlineEffect(CISImageEx& source, int32_t method, double d) {
    return m_effects.RunOutlineEffect(source, method, d);
  }
  std::filesystem::path GetOutlineEffectFolder() const { return m_effects.GetOutlineEffectFolder(); }
  std::string GetRunningEffectName() const { return m_effects.GetRunningEffectName(); }

  // --- state files (doc_state.cpp) ---
  // ".wyl": the template path, the 23 Painter settings, the impression and the
  // portrait switch. Load: a file that does not open or is damaged gives
  // refused or damaged and changes nothing; values are brought into their
  // ranges; "Paint Non-Stop" is switched on. Save: written atomically.
  DocStatus LoadSaveState(const std::filesystem::path& path, bool load);
  // "Load State..." and "Save State...": the file dialog (filter "WYL State
  // Files|*.WYL||"; false on cancel) starts in the remembered state folder,
  // and the chosen file's folder is remembered.
  void OnLoadState();
  void OnSaveState();
  Profile& DocProfile();
  std::string ProposedSaveName(SaveVariant variant, int64_t strokes = 0, bool replace = true) const;
  // Writes an image through a temporary file beside the target, renamed into
  // place; the old file stays untouched on failure.
  static DocStatus SaveImageFileAtomically(const CISImageEx& image, const std::filesystem::path& path);
  bool IsIdle() { return App().m_bIdle.load() != 0; }

  // === the parts =============================================================
  CStrokeCanvas& Canvas() { return m_canvas; }
  const CStrokeCanvas& Canvas() const { return m_canvas; }
  CStrokeEffects& StrokeFx() { return m_strokeFx; }
  const CStrokeEffects& StrokeFx() const { return m_strokeFx; }
  CPaintingRun& PaintRun() { return m_paintRun; }
  const CPaintingRun& PaintRun() const { return m_paintRun; }
  CFlashbackStates& Flashback() { return m_flashback; }
  const CFlashbackStates& Flashback() const { return m_flashback; }
  COutputComposer& Composer() { return m_composer; }
  const COutputComposer& Composer() const { return m_composer; }
  CPanePreviews& Panes() { return m_panes; }
  const CPanePreviews& Panes() const { return m_panes; }

  // === what the windows call on the parts =====================================
  // --- CPaintingRun ---
  DocStatus StartPainting() { return m_paintRun.StartPainting(); }
  bool Start() { return m_paintRun.Start(); }
  void Pause() { return m_paintRun.Pause(); }
  void Continue() { return m_paintRun.Continue(); }
  bool StopPainting(int graceMs = 3000) { return m_paintRun.StopPainting(graceMs); }
  bool IsStopRequestedByUser() const { return m_paintRun.IsStopRequestedByUser(); }
  void SetCropSelection(const Rect& rect, int32_t refWidth, int32_t refHeight) { return m_paintRun.SetCropSelection(rect, refWidth, refHeight); }
  void ClearCropSelection() { return m_paintRun.ClearCropSelection(); }
  bool GetCropFractions(double f[4]) const { return m_paintRun.GetCropFractions(f); }
  std::vector<std::string> GetLogLines() const { return m_paintRun.GetLogLines(); }
  void OnSavePaused() { return m_paintRun.OnSavePaused(); }
  void RequestPausedSave(const std::string& path) { return m_paintRun.RequestPausedSave(path); }
  DocStatus QuickSave(const std::filesystem::path& path) { return m_paintRun.QuickSave(path); }
  bool OnSaveDoubleSize() { return m_paintRun.OnSaveDoubleSize(); }
  std::string GetStatusLine1() const { return m_paintRun.GetStatusLine1(); }
  std::string GetStatusLine2() const { return m_paintRun.GetStatusLine2(); }
  // --- CFlashbackStates ---
  bool GetFlashbackThumbnail(int index, CISImageEx& out) const { return m_flashback.GetFlashbackThumbnail(index, out); }
  // --- COutputComposer ---
  void ComposeOutput() { return m_composer.ComposeOutput(); }
  void FinishPaneCommit() { return m_composer.FinishPaneCommit(); }
  void ApplyLightToPainting() { return m_composer.ApplyLightToPainting(); }
  void RemoveLightFromPainting() { return m_composer.RemoveLightFromPainting(); }
  void ApplyCanvasToPainting() { return m_composer.ApplyCanvasToPainting(); }
  void RemoveCanvasFromPainting() { return m_composer.RemoveCanvasFromPainting(); }
  void ApplyOutlineToPainting() { return m_composer.ApplyOutlineToPainting(); }
  void RemoveOutlineFromPainting() { return m_composer.RemoveOutlineFromPainting(); }
  void ApplyColorToPainting() { return m_composer.ApplyColorToPainting(); }
  void RemoveColorFromPainting() { return m_composer.RemoveColorFromPainting(); }
  void ApplyLayersToPainting() { return m_composer.ApplyLayersToPainting(); }
  void RemoveLayersFromPainting() { return m_composer.RemoveLayersFromPainting(); }
  void ApplyRetouchToPainting() { return m_composer.ApplyRetouchToPainting(); }
  void RemoveRetouchFromPainting() { return m_composer.RemoveRetouchFromPainting(); }
  void ApplySignatureToPainting() { return m_composer.ApplySignatureToPainting(); }
  void RemoveSignatureFromPainting() { return m_composer.RemoveSignatureFromPainting(); }
  void DragSignature(int32_t dx, int32_t dy) { return m_composer.DragSignature(dx, dy); }
  static int WeighByTenuity(int32_t mode, int F, int R, int G, int B, const uint8_t* curve) { return COutputComposer::WeighByTenuity(mode, F, R, G, B, curve); }
  static void GetDisplayFitSize(int32_t w, int32_t h, int32_t cw, int32_t ch, int32_t& fw, int32_t& fh) { return COutputComposer::GetDisplayFitSize(w, h, cw, ch, fw, fh); }
  void UpdateOutputDisplayBitmap() { return m_composer.UpdateOutputDisplayBitmap(); }
  void RefreshOutputView() { return m_composer.RefreshOutputView(); }
  // --- CPanePreviews ---
  void ResetFlowFields(int which, int angle) { return m_panes.ResetFlowFields(which, angle); }
  void RecomputeFollowField(int which) { return m_panes.RecomputeFollowField(which); }
  void RecomputeFollowFieldBoth() { return m_panes.RecomputeFollowFieldBoth(); }
  DocStatus LoadFollowFields(const std::filesystem::path& path) { return m_panes.LoadFollowFields(path); }
  DocStatus SaveFollowFields(const std::filesystem::path& path) { return m_panes.SaveFollowFields(path); }
  void OnCustomFlowChanged(bool clearRunField) { return m_panes.OnCustomFlowChanged(clearRunField); }
  void OnTemplateChanged() { return m_panes.OnTemplateChanged(); }
  void RefreshCustomFlowWindow() { return m_panes.RefreshCustomFlowWindow(); }
  void ReloadCustomFlowWindow() { return m_panes.ReloadCustomFlowWindow(); }
  void SetCustomFlowTool(int tool) { return m_panes.SetCustomFlowTool(tool); }
  void OpenFullScreenEditor() { return m_panes.OpenFullScreenEditor(); }
  void PushPreviewToFullScreen(bool invalidate) { return m_panes.PushPreviewToFullScreen(invalidate); }
  void SyncFullScreenRunState() { return m_panes.SyncFullScreenRunState(); }
  void CloseFullScreenEditor(int result) { return m_panes.CloseFullScreenEditor(result); }
  void OnFullScreenRunChanged(bool started) { return m_panes.OnFullScreenRunChanged(started); }
  void ClosePanoramaWindow() { return m_panes.ClosePanoramaWindow(); }
  void CloseBrushFlowView() { return m_panes.CloseBrushFlowView(); }
  void CloseKnobPalette() { return m_panes.CloseKnobPalette(); }
  void CloseViewOverlays() { return m_panes.CloseViewOverlays(); }
  void ShowPanoramaView() { return m_panes.ShowPanoramaView(); }
  void ShowBrushFlowView() { return m_panes.ShowBrushFlowView(); }
  void ShowKnobPalette() { return m_panes.ShowKnobPalette(); }
  void ShowImpressionsOverlay(const std::string& name, bool show) { return m_panes.ShowImpressionsOverlay(name, show); }
  void RefreshKnobPalette() { return m_panes.RefreshKnobPalette(); }
  void CloseWindowsExcept(std::initializer_list<int> keep, int open) { return m_panes.CloseWindowsExcept(keep, open); }
  void FreePaneBitmaps() { return m_panes.FreePaneBitmaps(); }
  void GetOutputFitSize(int32_t& w, int32_t& h) const { return m_panes.GetOutputFitSize(w, h); }
  void ShowImageInDisplay(const CISImageEx& image, int zoom) { return m_panes.ShowImageInDisplay(image, zoom); }
  void RestoreOutputDisplay() { return m_panes.RestoreOutputDisplay(); }
  void UpdateDisplayBitmap() { return m_panes.UpdateDisplayBitmap(); }
  void EnterMaterialPreview() { return m_panes.EnterMaterialPreview(); }
  void UpdateMaterialPreview() { return m_panes.UpdateMaterialPreview(); }
  void LeaveMaterialPreview() { return m_panes.LeaveMaterialPreview(); }
  void EnterCanvasPreview() { return m_panes.EnterCanvasPreview(); }
  void UpdateCanvasPreview() { return m_panes.UpdateCanvasPreview(); }
  void LeaveCanvasPreview() { return m_panes.LeaveCanvasPreview(); }
  void EnterLayersPreview() { return m_panes.EnterLayersPreview(); }
  void UpdateLayersPreview(bool mini) { return m_panes.UpdateLayersPreview(mini); }
  void LeaveLayersPreview() { return m_panes.LeaveLayersPreview(); }
  void EnterColorPreview() { return m_panes.EnterColorPreview(); }
  void UpdateColorPreview(bool withSharpen) { return m_panes.UpdateColorPreview(withSharpen); }
  void LeaveColorPreview() { return m_panes.LeaveColorPreview(); }
  void EnterOutlinePreview() { return m_panes.EnterOutlinePreview(); }
  void LeaveOutlinePreview() { return m_panes.LeaveOutlinePreview(); }
  void EnterRetouchPreview() { return m_panes.EnterRetouchPreview(); }
  void LeaveRetouchPreview() { return m_panes.LeaveRetouchPreview(); }
  void ActivateInpaintPane() { return m_panes.ActivateInpaintPane(); }
  void LeaveInpaintMode() { return m_panes.LeaveInpaintMode(); }
  void ActivateGradePane() { return m_panes.ActivateGradePane(); }
  void EnterGradePreview(bool redraw) { return m_panes.EnterGradePreview(redraw); }
  void LeaveGradePreview() { return m_panes.LeaveGradePreview(); }
  void EnterPanoramaPreview() { return m_panes.EnterPanoramaPreview(); }
  void UpdatePanoramaPreview() { return m_panes.UpdatePanoramaPreview(); }
  void LeavePanoramaPreview() { return m_panes.LeavePanoramaPreview(); }
  void LeaveFollowPreview() { return m_panes.LeaveFollowPreview(); }
  void EnterSignaturePreview() { return m_panes.EnterSignaturePreview(); }
  void UpdateSignaturePreview() { return m_panes.UpdateSignaturePreview(); }
  void LeaveSignaturePreview() { return m_panes.LeaveSignaturePreview(); }
  void EnterKnobsPane() { return m_panes.EnterKnobsPane(); }
  void LeaveKnobsPane() { return m_panes.LeaveKnobsPane(); }
  bool ConvertEquirectToCubic(int size) { return m_panes.ConvertEquirectToCubic(size); }
  bool ConvertCubicToEquirect(int width, bool duplicateSeams) { return m_panes.ConvertCubicToEquirect(width, duplicateSeams); }
  void RenderOutline(CISImageEx* image, CQuickBitmap8* mask) { return m_panes.RenderOutline(image, mask); }
  void UpdateOutlinePreview() { return m_panes.UpdateOutlinePreview(); }
  void ClearOutlineMaskOverlay() { return m_panes.ClearOutlineMaskOverlay(); }
  void PaintSoftMaskDab(double fx, double fy, bool restore) { return m_panes.PaintSoftMaskDab(fx, fy, restore); }
  void CommitOutlineMaskStroke(bool restore) { return m_panes.CommitOutlineMaskStroke(restore); }
  void SetCloneSource(int32_t x, int32_t y) { return m_panes.SetCloneSource(x, y); }
  void SetCloneOffset(int32_t x, int32_t y) { return m_panes.SetCloneOffset(x, y); }
  void HoverCloneTool(int32_t x, int32_t y, bool ctrl) { return m_panes.HoverCloneTool(x, y, ctrl); }
  void UpdateRetouchPreview(bool redraw) { return m_panes.UpdateRetouchPreview(redraw); }
  void ApplyRetouchDab(int32_t x, int32_t y, bool dragging) { return m_panes.ApplyRetouchDab(x, y, dragging); }
  void ResetRetouch() { return m_panes.ResetRetouch(); }
  void FillRetouchWithTool() { return m_panes.FillRetouchWithTool(); }
  void EnterInpaintMode(bool redraw) { return m_panes.EnterInpaintMode(redraw); }
  void ApplyInpaintDab(int32_t x, int32_t y, bool dragging, bool ctrl) { return m_panes.ApplyInpaintDab(x, y, dragging, ctrl); }
  void CommitInpaintClone() { return m_panes.CommitInpaintClone(); }
  void PreviewInpaintPatch() { return m_panes.PreviewInpaintPatch(); }
  void ApplyInpaintPatch() { return m_panes.ApplyInpaintPatch(); }
  bool SelectInpaintPatch() { return m_panes.SelectInpaintPatch(); }
  static constexpr int kHealNothingMarked = CPanePreviews::kHealNothingMarked;
  static constexpr int kHealCancelled = CPanePreviews::kHealCancelled;
  int HealInpaintMask(int32_t radius, const std::function<bool(int percent)>& progress) {
    return m_panes.HealInpaintMask(radius, progress);
  }

  // === the document's own state ============================================

  CKnobPanel m_knobPanel;
  CKnobPanel m_paramCatalogue;
  std::filesystem::path m_sKnobCacheTemplate;   // load cache of LoadKnobValues
  std::filesystem::path m_sKnobCacheVariation;
  bool m_bKnobPanelOpen = false;
  // The painter values the chosen style's panel set, each with the value the
  // style gave it and the one it had before: when another style is chosen,
  // a value the user left as the style set it goes back to its own.
  struct StylePanelValue {
    const AppSettingKey* key = nullptr;
    int32_t styleValue = 0;
    int32_t before = 0;
  };
  std::vector<StylePanelValue> m_stylePanelValues;

  // The template copy of the brush-engine block (the working block is
  // m_brushEngine of the template fields).
  CBrushEngineParams m_brushEngineTemplate;
  std::filesystem::path m_sLastFollowTemplate;
  std::filesystem::path m_sPaintingTemplate;    // template of the current painting
  // The template's brush angles (".br7"; no table = the template has none).
  CBrushAngles m_brushAngles;

  CGraphParameter m_postColorSteps;
  CGraphParameter m_postColorStepsSaved;

  OutlineSettings m_outline;
  int32_t m_bOutlineApplied = 0;

  // Output colour corrections.
  double m_dLevelGamma[3] = {1.0, 1.0, 1.0};
  int32_t m_nLevelPoints[12] = {};
  int32_t m_nBrightness = 0, m_nContrast = 0;
  int32_t m_nHue = 0, m_nSaturation = 0, m_nLightness = 0;
  int32_t m_bAdaptiveSaturation = 0;
  int32_t m_nGradeHue[3] = {}, m_nGradeAmount[3] = {};
  std::array<uint8_t, 256> m_gradeCurve{};
  uint8_t m_bGradeCurve = 0;

  // Canvas settings.
  Colorref m_crCanvas = RGB(255, 255, 255);
  int32_t m_nCanvasBrush = 0, m_bCanvasBaseColor = 0, m_bCanvasChanged = 0;

  // Applied-to-painting flags of the side panes.
  int32_t m_bAppliedMaterial = 0, m_bAppliedCanvas = 0, m_bAppliedLayers = 0,
          m_bAppliedColor = 0, m_bAppliedFinal = 0, m_bAppliedOutline = 0,
          m_bAppliedOther = 0;  // (the retouch pane's flag is m_bRetouchApplied)

  // Mouse-assisted painting.
  std::array<uint8_t, 100> m_bBrushBanned{};
  std::array<uint8_t, 100> m_nBrushProbability{};
  int32_t m_nPanelOpacity = 255;
  int32_t m_nPanelBrush = 0;

  int32_t m_nBrushSetRevision = 0;
  int32_t m_bBatchKeepAdjustments = 0;

  // === input, output and run state, behind their accessors ===================
  // The output image (the finished or current painting).
  CISImageEx& Output() { return m_output; }
  const CISImageEx& Output() const { return m_output; }
  bool HasInput() const { return m_bHasInput; }
  bool HasOutput() const { return m_bHasOutput; }
  // The input: as read (capped 2400 a side), fitted into 800 x 800, and twice
  // that; its alpha channel (empty: the input had none).
  const CISImageEx& InputFileImage() const { return m_imgInputFile; }
  const CISImageEx& InputImage() const { return m_imgInput; }
  // A tool that edits the fitted input in place (then MakeWorkingInputCopies).
  CISImageEx& InputImage() { return m_imgInput; }
  const CISImageEx& InputImage2() const { return m_imgInput2; }
  const CQuickBitmap8& InputAlpha() const { return m_bmpInputAlpha; }
  // The file that holds the input at up to 2400 a side: the opened file, or
  // the new-input file when the input was reduced or made in memory (empty:
  // an edit kept in memory only).
  const std::filesystem::path& InputPath() const { return m_sInputPath; }
  void SetInputPath(std::filesystem::path path) { m_sInputPath = std::move(path); }
  // The path the user opened: the document's name for proposed file names.
  const std::filesystem::path& OpenedPath() const { return m_sOpenedPath; }
  void SetOpenedPath(std::filesystem::path path) { m_sOpenedPath = std::move(path); }
  const std::string& DocTitle() const { return m_sDocTitle; }
  int32_t OutputWidth() const { return m_nOutputWidth; }
  int32_t OutputHeight() const { return m_nOutputHeight; }
  // The painting worker (WaitForEnd, IsRunning); the run itself starts it.
  CThread& PaintThread() { return m_paintThread; }
  const CThread& PaintThread() const { return m_paintThread; }
  // When set, the finish also writes the output there (batch and command line).
  const std::filesystem::path& RunOutputPath() const { return m_sRunOutputPath; }
  void SetRunOutputPath(std::filesystem::path path) { m_sRunOutputPath = std::move(path); }
  const std::string& RunError() const { return m_sRunError; }  // the last run's error, if any
  bool BatchMode() const { return m_bBatchMode != 0; }
  void SetBatchMode(bool on) { m_bBatchMode = on ? 1 : 0; }
  // The settings store (null: the program's own, see DocProfile).
  void SetProfile(Profile* profile) { m_pProfile = profile; }
  // The video capture's cycle skips (the options dialog edits them).
  int32_t VideoDetailCycleSkip() const { return m_nVideoDetailCycleSkip; }
  int32_t VideoDetailCycleSkipClick() const { return m_nVideoDetailCycleSkipClick; }
  int32_t VideoUnderCycleSkipClick() const { return m_nVideoUnderCycleSkipClick; }
  void SetVideoCycleSkips(int32_t detail, int32_t detailClick, int32_t underClick) {
    m_nVideoDetailCycleSkip = detail;
    m_nVideoDetailCycleSkipClick = detailClick;
    m_nVideoUnderCycleSkipClick = underClick;
  }
  // The running painting shown at 100 percent (read by the worker's display
  // step, so an atomic).
  bool Is100PercentView() const { return m_b100PercentView.load() != 0; }
  void Set100PercentView(bool on) { m_b100PercentView = on ? 1 : 0; }

 private:
  // The hub and its parts are one component: the parts work on this state
  // directly; the windows and commands go through the accessors above.
  friend class CStrokeCanvas;
  friend class CStrokeEffects;
  friend class CPaintingRun;
  friend class CFlashbackStates;
  friend class COutputComposer;
  friend class CPanePreviews;
  friend class CEffectInserts;
  friend class CDocCommands;
  friend class CBatchLoops;
  friend struct DocTestAccess;  // tests that set up a state no command makes

  CISImageEx m_output;
  // Side-pane images.
  CISImageEx m_paneBase[2];
  CQuickBitmap m_panePreview[2];
  CISImageEx m_paneWork[6];
  CQuickBitmap8 m_paneMask;
  int32_t m_nPaneZoomMode = 0;
  bool m_bHasInput = false;
  bool m_bHasOutput = false;

  CThread m_paintThread;
  // Set by the worker for the run's length: the run answers the stop request
  // of its passes and keeps the banner code of its effect inserts.
  std::atomic<bool> m_bRunServesPasses{false};
  std::filesystem::path m_sRunOutputPath;
  std::string m_sRunError;
  std::filesystem::path m_sInputPath;
  std::filesystem::path m_sOpenedPath;
  std::string m_sDocTitle;
  CISImageEx m_imgInputFile, m_imgInput, m_imgInput2;
  CQuickBitmap8 m_bmpInputAlpha;
  int32_t m_nOutputWidth = 0, m_nOutputHeight = 0;
  int32_t m_bBatchMode = 0;
  Profile* m_pProfile = nullptr;
  int32_t m_nVideoDetailCycleSkip = 5, m_nVideoDetailCycleSkipClick = 20, m_nVideoUnderCycleSkipClick = 3;
  std::atomic<int32_t> m_b100PercentView{0};

  CEffectInserts m_effects{*this};
  DocumentHost* m_pHost = &NullDocumentHost();
  std::string m_sHelpPage;
  PainterSettings m_ownSettings;
  PainterSettings* m_pSettings = &m_ownSettings;
  CStrokeCanvas m_canvas{*this};
  CStrokeEffects m_strokeFx{*this};
  CPaintingRun m_paintRun{*this};
  CFlashbackStates m_flashback{*this};
  COutputComposer m_composer{*this};
  CPanePreviews m_panes{*this};
  CDocCommands m_commands{*this};
  CBatchLoops m_batch{*this};
};

}  // namespace wyl
