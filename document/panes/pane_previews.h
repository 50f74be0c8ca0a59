// CPanePreviews: what the view draws and the side panes preview: the display
// bitmap and pane modes, the outline and its mask brush, the retouch, clone
// and inpaint brushes, the brush-follow fields and the view's floating
// windows (document/panes/).
#pragma once

#include <atomic>
#include <cstdint>

#include "document/doc_types.h"

namespace wyl {

class CWYLDoc;

class CPanePreviews : public DocTypes {
 public:
  explicit CPanePreviews(CWYLDoc& doc) : m_doc(doc) {}
  CPanePreviews(const CPanePreviews&) = delete;
  CPanePreviews& operator=(const CPanePreviews&) = delete;

  // --- brush-follow fields (doc_follow.cpp) ---
  void PrepareFollowFields();
  void ResetFlowFields(int which, int angle);
  void RecomputeFollowField(int which);
  void RecomputeFollowFieldBoth();
  // A file that does not open, or whose records are damaged, is refused and
  // changes nothing (refused or damaged, with the text).
  DocStatus LoadFollowFields(const std::filesystem::path& path);
  DocStatus SaveFollowFields(const std::filesystem::path& path);
  void OnCustomFlowChanged(bool clearRunField);
  void OnTemplateChanged();
  void RefreshCustomFlowWindow();
  void ReloadCustomFlowWindow();
  void SetCustomFlowTool(int tool);

  // --- the windows of the view (doc_fullscreen.cpp) ---
  void OpenFullScreenEditor();
  void PushPreviewToFullScreen(bool invalidate);
  void SyncFullScreenRunState();
  void CloseFullScreenEditor(int result);
  // A run started or stopped (the UI side of the worker's codes 6 and 7):
  // the full-screen window's controls are disabled while the run goes, its
  // indicator follows and it repaints.
  void OnFullScreenRunChanged(bool started);
  void ClosePanoramaWindow();
  void CloseBrushFlowView();
  void CloseKnobPalette();
  void CloseViewOverlays();
  void ShowPanoramaView();
  void ShowBrushFlowView();
  void ShowKnobPalette();
  void ShowImpressionsOverlay(const std::string& name, bool show);
  void RefreshKnobPalette();
  void CloseWindowsExcept(std::initializer_list<int> keep, int open);
  // Pane modes: the enter, preview and leave operations.
  void FreePaneBitmaps();
  void GetOutputFitSize(int32_t& w, int32_t& h) const;
  void ShowImageInDisplay(const CISImageEx& image, int zoom);
  void RestoreOutputDisplay();
  void UpdateDisplayBitmap();
  void EnterMaterialPreview();
  void UpdateMaterialPreview();
  void LeaveMaterialPreview();
  void EnterCanvasPreview();
  void UpdateCanvasPreview();
  void LeaveCanvasPreview();
  void EnterLayersPreview();
  void UpdateLayersPreview(bool mini);
  void LeaveLayersPreview();
  void EnterColorPreview();
  void UpdateColorPreview(bool withSharpen);
  void LeaveColorPreview();
  void EnterOutlinePreview();
  void LeaveOutlinePreview();
  void EnterRetouchPreview();
  void LeaveRetouchPreview();
  void ActivateInpaintPane();
  void LeaveInpaintMode();
  void ActivateGradePane();
  void EnterGradePreview(bool redraw);
  void LeaveGradePreview();
  void EnterPanoramaPreview();
  void UpdatePanoramaPreview();
  void LeavePanoramaPreview();
  void LeaveFollowPreview();
  void EnterSignaturePreview();
  void UpdateSignaturePreview();
  void LeaveSignaturePreview();
  void EnterKnobsPane();
  void LeaveKnobsPane();
  bool ConvertEquirectToCubic(int size);
  bool ConvertCubicToEquirect(int width, bool duplicateSeams);
  bool ReplaceInputImage(CISImageEx& image);

  // --- outline (doc_outline.cpp) ---
  void ComputeOutlineMask();
  void TraceFlowLines(const unsigned char* rgb, int width, int height);
  void RenderOutline(CISImageEx* image, CQuickBitmap8* mask);
  void UpdateOutlinePreview();
  static double OutlineGammaFromPressure(int pressure);

  // --- outline mask brush (doc_outline_mask.cpp) ---
  void ClearOutlineMaskOverlay();
  void PaintSoftMaskDab(double fx, double fy, bool restore);
  void CommitOutlineMaskStroke(bool restore);

  // --- retouch, clone and inpaint brushes (doc_retouch.cpp) ---
  void ClearCloneSource();
  void SetCloneSource(int32_t x, int32_t y);
  void SetCloneOffset(int32_t x, int32_t y);
  // The pointer hovering with a clone tool: a linked anchor follows it; Ctrl unlinks.
  void HoverCloneTool(int32_t x, int32_t y, bool ctrl);
  void UpdateRetouchPreview(bool redraw);
  void ApplyRetouchDab(int32_t x, int32_t y, bool dragging);
  // The Retouch pane's "Reset All" and "Fill with selected Paint Tool".
  void ResetRetouch();
  void FillRetouchWithTool();
  void EnterInpaintMode(bool redraw);
  void ApplyInpaintDab(int32_t x, int32_t y, bool dragging, bool ctrl);
  void CommitInpaintClone();
  void PreviewInpaintPatch();
  void ApplyInpaintPatch();
  bool SelectInpaintPatch();
  // The Inpaint pane's "2. Heal !" (doc_heal.cpp): heals the pixels that the
  // spot-heal tool (6) marked in the mask from a ring of the radius around
  // them. The progress callback gets a percentage and returns true to
  // cancel. The mask is cleared; only a finished heal changes the working
  // image, marks it edited and becomes the committed state. Returns the
  // heal's result (0 done), kHealNothingMarked or kHealCancelled.
  static constexpr int kHealNothingMarked = -1;
  static constexpr int kHealCancelled = -2;
  int HealInpaintMask(int32_t radius, const std::function<bool(int percent)>& progress);
  bool MapPatchPixel(int32_t x, int32_t y, int32_t w, int32_t h, int32_t& sx, int32_t& sy) const;

  // --- state shared with the other parts of the document ---
  // The side pane open now (0 none).
  int32_t PaneMode() const { return m_nPaneMode; }
  void SetPaneMode(int32_t mode) { m_nPaneMode = mode; }
  // The brush-follow fields: underpaint, detail and the two together; the
  // run's detail direction field; its revision counts each change.
  CBrushFlowField& FollowFlowUnderpaint() { return m_FollowFlowUnderpaint; }
  const CBrushFlowField& FollowFlowUnderpaint() const { return m_FollowFlowUnderpaint; }
  CBrushFlowField& FollowFlowDetail() { return m_FollowFlowDetail; }
  const CBrushFlowField& FollowFlowDetail() const { return m_FollowFlowDetail; }
  CBrushFlowField& FollowFlowBoth() { return m_FollowFlowBoth; }
  const CBrushFlowField& FollowFlowBoth() const { return m_FollowFlowBoth; }
  CBrushFlowField& FlowDetail() { return m_FlowDetail; }
  const CBrushFlowField& FlowDetail() const { return m_FlowDetail; }
  int32_t FlowRevision() const { return m_nFlowRevision; }
  int32_t FlowWindowOpen() const { return m_bFlowWindowOpen; }
  void SetFlowWindowOpen(int32_t open) { m_bFlowWindowOpen = open; }
  int32_t CustomBrushFollow() const { return m_bCustomBrushFollow; }
  void SetCustomBrushFollow(int32_t on) { m_bCustomBrushFollow = on; }
  // The full-screen editor while it is open.
  IFullScreenEditor* FullScreenWnd() const { return m_pFullScreenWnd.get(); }
  // The floating window open now, -1 none.
  int32_t OpenViewWindow() const { return m_nOpenViewWindow; }

  // What the view draws and the images the side panes preview from.
  CQuickBitmap& DisplayBitmap() { return m_bmpDisplay; }
  const CQuickBitmap& DisplayBitmap() const { return m_bmpDisplay; }
  // Counts the painting's refreshes of the display bitmap, so that a view
  // copying it at every report of the run copies only what is new.
  uint64_t DisplayVersion() const { return m_nDisplayVersion.load(); }
  void TouchDisplay() { ++m_nDisplayVersion; }
  // 0 input, 1 pane preview, 2 output.
  int32_t DisplayMode() const { return m_nDisplayMode; }
  void SetDisplayMode(int32_t mode) { m_nDisplayMode = mode; }
  CQuickBitmap& PanePreview() { return m_bmpPanePreview; }
  const CQuickBitmap& PanePreview() const { return m_bmpPanePreview; }
  CQuickBitmap& PaneOverlay() { return m_bmpPaneOverlay; }
  const CQuickBitmap& PaneOverlay() const { return m_bmpPaneOverlay; }
  CQuickBitmap& LayersPreview() { return m_bmpLayersPreview; }
  const CQuickBitmap& LayersPreview() const { return m_bmpLayersPreview; }
  int32_t LayersPreviewMini() const { return m_bLayersPreviewMini; }
  // 0 fit, 1 twice the fit size, 2 actual pixels.
  void SetPreviewZoom(int32_t zoom) { m_nPreviewZoom = zoom; }
  // The input being edited by the inpaint pane, as it was when the pane
  // opened, and the source its clone and patch tools take from.
  CISImageEx& InputWork() { return m_imgInputWork; }
  const CISImageEx& InputWork() const { return m_imgInputWork; }
  CISImageEx& InputAtOpen() { return m_imgInputAtOpen; }
  const CISImageEx& InputAtOpen() const { return m_imgInputAtOpen; }
  CISImageEx& InputSource() { return m_imgInputSource; }
  const CISImageEx& InputSource() const { return m_imgInputSource; }
  CQuickBitmap8& InpaintMask() { return m_bmpInpaintMask; }
  const CQuickBitmap8& InpaintMask() const { return m_bmpInpaintMask; }
  CISImageEx& Panorama() { return m_imgPanorama; }
  const CISImageEx& Panorama() const { return m_imgPanorama; }
  int32_t CubeCross() const { return m_bCubeCross; }
  void SetCubeCross(int32_t on) { m_bCubeCross = on; }
  // The outline is computed again at its next preview.
  void SetOutlineDirty(int32_t dirty) { m_bOutlineDirty = dirty; }
  CQuickBitmap8& OutlineMask() { return m_bmpOutlineMask; }
  const CQuickBitmap8& OutlineMask() const { return m_bmpOutlineMask; }
  CQuickBitmap8& OutlineErase() { return m_bmpOutlineErase; }
  const CQuickBitmap8& OutlineErase() const { return m_bmpOutlineErase; }
  CMyTrace& Tracer() { return m_Tracer; }
  const CMyTrace& Tracer() const { return m_Tracer; }
  // Times the curves were computed (the pane's cache).
  int32_t OutlineCurveRuns() const { return m_nOutlineCurveRuns; }
  // The retouch and inpaint panes' brush.
  CGeneralBrush& Brush() { return m_Brush; }
  const CGeneralBrush& Brush() const { return m_Brush; }
  // The clone tools' source point (-1, -1 none) and offset.
  const int32_t* CloneAnchor() const { return m_ptCloneAnchor; }
  const int32_t* CloneOffset() const { return m_ptCloneOffset; }
  CISImageEx& RetouchImage() { return m_imgRetouch; }
  const CISImageEx& RetouchImage() const { return m_imgRetouch; }
  CISImageEx& RetouchStrokeStart() { return m_imgRetouchStrokeStart; }
  const CISImageEx& RetouchStrokeStart() const { return m_imgRetouchStrokeStart; }
  CISImageEx& RetouchSource() { return m_imgRetouchSource; }
  const CISImageEx& RetouchSource() const { return m_imgRetouchSource; }
  int32_t RetouchTool() const { return m_nRetouchTool; }
  void SetRetouchTool(int32_t tool) { m_nRetouchTool = tool; }
  int32_t InpaintTool() const { return m_nInpaintTool; }
  void SetInpaintTool(int32_t tool) { m_nInpaintTool = tool; }
  int32_t InputEdited() const { return m_bInputEdited; }
  void SetInputEdited(int32_t edited) { m_bInputEdited = edited; }
  int32_t InpaintMaskUsed() const { return m_bInpaintMaskUsed; }
  void SetInpaintMaskUsed(int32_t used) { m_bInpaintMaskUsed = used; }
  // The patch tool's colour blend levels, mask expansion and soft edges.
  int32_t PatchBlendLevels() const { return m_nPatchBlendLevels; }
  void SetPatchBlendLevels(int32_t levels) { m_nPatchBlendLevels = levels; }
  int32_t PatchExpand() const { return m_nPatchExpand; }
  void SetPatchExpand(int32_t expand) { m_nPatchExpand = expand; }
  int32_t PatchSoftEdges() const { return m_nPatchSoftEdges; }
  void SetPatchSoftEdges(int32_t soft) { m_nPatchSoftEdges = soft; }
  void SetPatchFlipX(uint8_t flip) { m_bPatchFlipX = flip; }
  void SetPatchFlipY(uint8_t flip) { m_bPatchFlipY = flip; }
  // The retouch and inpaint panes' brush outline shown over the view while
  // the brush size is being set; the next dab takes it away.
  bool BrushPreview() const { return m_bBrushPreview != 0; }
  void SetBrushPreview(bool on) { m_bBrushPreview = on ? 1 : 0; }

 private:
  void ComputeFollowField(CBrushFlowField& field);
  void FreeInputWorkImages();
  void PrepareCanvasColour();
  const CISImageEx& PanePicture() const;
  bool ReadInputWorkImage();
  bool LoadOutlineSource(CISImageEx& source);
  void UpdateCloneSource();
  // The clone anchor rule at the start of a dab call; false: paint nothing.
  bool CloneAnchorStep(int32_t x, int32_t y, bool dragging);
  template <class Fn>
  void StepDabs(int32_t x, int32_t y, bool dragging, Fn&& dab);

  friend struct DocTestAccess;  // tests that set up a state no pane makes

  CWYLDoc& m_doc;
  int32_t m_nPaneMode = 0;
  CBrushFlowField m_FollowFlowUnderpaint, m_FollowFlowDetail, m_FollowFlowBoth;
  CBrushFlowField m_FlowDetail;            // the run's detail direction field
  int32_t m_nFlowRevision = 0;
  int32_t m_bFlowWindowOpen = 0;
  int32_t m_bCustomBrushFollow = 0;
  std::unique_ptr<IFullScreenEditor> m_pFullScreenWnd;
  int32_t m_nOpenViewWindow = -1;          // the floating window open now, -1 none

  // --- pane images (doc_pane_modes.cpp) ---
  // What the view draws and the images the side panes preview from.
  CQuickBitmap m_bmpDisplay;
  std::atomic<uint64_t> m_nDisplayVersion{0};
  int32_t m_nDisplayMode = 0;              // 0 input, 1 pane preview, 2 output
  CQuickBitmap m_bmpPanePreview, m_bmpPaneOverlay, m_bmpLayersPreview;
  int32_t m_bLayersPreviewMini = 0;
  int32_t m_nPreviewZoom = 0;              // 0 fit, 1 twice the fit size, 2 actual pixels
  // FinalCanvasRGB, UnprocessedOutput, PreLayers and SignatureCorner belong
  // to the output composition.
  CISImageEx m_imgInputWork, m_imgInputAtOpen, m_imgInputSource;
  CQuickBitmap8 m_bmpInpaintMask;
  CISImageEx m_imgPanorama;
  int32_t m_bCubeCross = 0;
  int32_t m_bOutlineDirty = 0;
  CQuickBitmap8 m_bmpOutlineMask, m_bmpOutlineErase;
  CMyTrace m_Tracer;
  int32_t m_nOutlineCurveRuns = 0;         // times the curves were computed (the pane's cache)
  CGeneralBrush m_Brush;
  int32_t m_ptCloneAnchor[2] = {-1, -1};
  int32_t m_ptCloneOffset[2] = {0, 0};
  CISImageEx m_imgRetouch, m_imgRetouchStrokeStart, m_imgRetouchSource;
  int32_t m_nRetouchTool = 1;             // (RetouchApplied is the composition's)
  int32_t m_nInpaintTool = 20;
  int32_t m_bInputEdited = 0, m_bInpaintMaskUsed = 0;
  int32_t m_nPatchBlendLevels = 8, m_nPatchExpand = 0, m_nPatchSoftEdges = 0;
  uint8_t m_bPatchFlipX = 0, m_bPatchFlipY = 0;
  int32_t m_nCustomFlowTool = 0;
  CISImageEx m_imgSignatureCrop;           // the signature pane's corner crop (RGB of m_bmpPanePreview)
  // The pane's values are m_outline (method, source, simplify, density,
  // style, brush size, colour, pressure, brush, blend, strength, sharpness).
  double m_dOutlineLastSimplify = 0, m_dOutlineLastDensity = 0;
  int32_t m_ptLastDab[2] = {0, 0};
  int32_t m_bBrushPreview = 0;
  double m_dPatchScale = 0;
  int32_t m_nPatchClickState = 0;
};

}  // namespace wyl
