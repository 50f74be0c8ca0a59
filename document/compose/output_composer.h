// COutputComposer: the output composition. It rebuilds the output from the
// painting as the run left it in the fixed order (canvas, light, outline,
// colour, layers, signature) and applies and removes each step for the side
// panes (document/compose/).
#pragma once

#include <utility>

#include "document/doc_types.h"

namespace wyl {

class CWYLDoc;

class COutputComposer : public DocTypes {
 public:
  explicit COutputComposer(CWYLDoc& doc) : m_doc(doc) {}
  COutputComposer(const COutputComposer&) = delete;
  COutputComposer& operator=(const COutputComposer&) = delete;

  // --- output composition (doc_compose.cpp) ---
  // Rebuilds the output from the unprocessed output in the fixed order:
  // base (canvas colour or retouch, canvas texture), light at order 0,
  // outline, colour, texture, the pre-layers copy, light at order 1, layers,
  // signature, light at order 2.
  void ComposeOutput();
  void FinishPaneCommit();
  void ApplyLightToPainting();
  void RemoveLightFromPainting();
  void ApplyCanvasToPainting();
  void RemoveCanvasFromPainting();
  void ApplyOutlineToPainting();
  void RemoveOutlineFromPainting();
  void ApplyColorToPainting();
  void RemoveColorFromPainting();
  void ApplyLayersToPainting();
  void RemoveLayersFromPainting();
  void ApplyRetouchToPainting();
  void RemoveRetouchFromPainting();
  void ApplySignatureToPainting();
  void RemoveSignatureFromPainting();
  void ApplyReliefLight(CISImageEx* image, CReliefLight* model);
  void RenderSignature(CISImageEx* target);
  void DragSignature(int32_t dx, int32_t dy);
  void BuildFlatAreaMap();
  double GetTenuityFactor(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* curve);
  // The texture's darkening F weighed by the paint tenuity type of the pixel
  // (R, G, B): 0 thin in the lights, 1 thin in the darks, 2 the same
  // everywhere, 3 the custom profile's 256-entry table by the grey.
  static int WeighByTenuity(int32_t mode, int F, int R, int G, int B, const uint8_t* curve);
  int32_t GetMaxThickness();
  // The fit of a w x h picture into 90 % of a cw x ch client area.
  static void GetDisplayFitSize(int32_t w, int32_t h, int32_t cw, int32_t ch, int32_t& fw, int32_t& fh);
  // The output fitted into the view, sharpened a little, as the display
  // bitmap (UI thread: the view draws it); then the views are redrawn.
  void UpdateOutputDisplayBitmap();
  void RefreshOutputView();

  // --- colour grade and the Color pane adjustment (doc_grade.cpp) ---
  // The grade (output colour corrections above) applied in place to a 24-bit
  // image and/or a 32-bit bitmap; each step only when it changes something.
  bool HasLevelsAdjustment() const;
  void ApplyColorAdjustments(CISImageEx* image, CQuickBitmap* bitmap);
  // The Color pane's table (levels, micro hue shift, pigment brilliance,
  // sharpen) on a 24-bit image; nothing without an input.
  void ApplyColorPaneAdjustment(CISImageEx* image, const CGraphParameter* params, int withSharpen);
  // Makes sure "wyltemp_procinp.tmp" (the graded input at the output size) exists.
  void PrepareProcessedInput();

  // --- state shared with the other parts of the document ---
  // The relief lighting model of the output composition and material preview.
  CReliefLight& ReliefLight() { return m_reliefLight; }
  const CReliefLight& ReliefLight() const { return m_reliefLight; }
  // The painting as the run left it.
  CISImageEx& UnprocessedOutput() { return m_imgUnprocessedOutput; }
  const CISImageEx& UnprocessedOutput() const { return m_imgUnprocessedOutput; }
  // Its colour before the canvas texture (output size).
  CISImageEx& FinalCanvasRGB() { return m_imgFinalCanvasRGB; }
  const CISImageEx& FinalCanvasRGB() const { return m_imgFinalCanvasRGB; }
  // 8-bit paint thickness (output size).
  CISImageEx& FinalThickness() { return m_imgFinalThickness; }
  const CISImageEx& FinalThickness() const { return m_imgFinalThickness; }
  // The composition just before the layer stack.
  CISImageEx& PreLayers() { return m_imgPreLayers; }
  const CISImageEx& PreLayers() const { return m_imgPreLayers; }
  // The material pane's live model (none while the pane is closed).
  CReliefLight* PaneReliefLight() const { return m_pPaneReliefLight; }
  void SetPaneReliefLight(CReliefLight* model) { m_pPaneReliefLight = model; }
  // The applied layer stack and the live one the Layers pane edits.
  CLayerMaster& Layers() { return m_Layers; }
  const CLayerMaster& Layers() const { return m_Layers; }
  CLayerMaster& Layers2() { return m_Layers2; }
  const CLayerMaster& Layers2() const { return m_Layers2; }
  // The colour pane's adjustment with the applied step table, run by the
  // composition while the colour step is applied.
  void SetComposeColour(std::function<void(CISImageEx& image)> adjust) { m_composeColour = std::move(adjust); }
  // Canvas pane, the applied set (Apply copies the live set into it).
  int32_t CanvasMode() const { return m_nCanvasMode; }
  int32_t CanvasPaneStrength() const { return m_nCanvasPaneStrength; }
  const std::array<uint8_t, 256>& CanvasCurve() const { return m_CanvasCurve; }
  const std::filesystem::path& CanvasTexture() const { return m_sCanvasTexture; }
  // Canvas pane, the live set the pane edits.
  int32_t CanvasModeLive() const { return m_nCanvasModeLive; }
  void SetCanvasModeLive(int32_t mode) { m_nCanvasModeLive = mode; }
  int32_t CanvasStrengthLive() const { return m_nCanvasStrengthLive; }
  void SetCanvasStrengthLive(int32_t strength) { m_nCanvasStrengthLive = strength; }
  const std::array<uint8_t, 256>& CanvasCurveLive() const { return m_CanvasCurveLive; }
  void SetCanvasCurveLive(const std::array<uint8_t, 256>& curve) { m_CanvasCurveLive = curve; }
  const std::filesystem::path& CanvasTextureLive() const { return m_sCanvasTextureLive; }
  void SetCanvasTextureLive(std::filesystem::path texture) { m_sCanvasTextureLive = std::move(texture); }
  int32_t CanvasInFlatAreas() const { return m_bCanvasInFlatAreas; }
  void SetCanvasInFlatAreas(int32_t on) { m_bCanvasInFlatAreas = on; }
  // The texture level of the last texture the canvas preview loaded.
  int32_t CanvasTextureLevel() const { return m_nCanvasTextureLevel; }
  void SetCanvasTextureLevel(int32_t level) { m_nCanvasTextureLevel = level; }
  // Relief height from the paint thickness or from the thickness curve.
  int32_t UseHeightMap() const { return m_bUseHeightMap; }
  void SetUseHeightMap(int32_t on) { m_bUseHeightMap = on; }
  // The paint thickness changed: GetMaxThickness measures it again.
  void ForgetMaxThickness() { m_nMaxThickness = -1; }
  // Signature: its mask, place (corner 1 left, else right; margins in sixths
  // of the output's width from that corner and the bottom), colour, opacity
  // and blend.
  CQuickBitmap8& SignatureBitmap() { return m_bmpSignature; }
  const CQuickBitmap8& SignatureBitmap() const { return m_bmpSignature; }
  double SignatureMarginX() const { return m_dSignatureMarginX; }
  void SetSignatureMarginX(double margin) { m_dSignatureMarginX = margin; }
  double SignatureMarginY() const { return m_dSignatureMarginY; }
  void SetSignatureMarginY(double margin) { m_dSignatureMarginY = margin; }
  int32_t SignatureCorner() const { return m_nSignatureCorner; }
  void SetSignatureCorner(int32_t corner) { m_nSignatureCorner = corner; }
  const uint8_t* SignatureColor() const { return m_bySignatureColor; }
  void SetSignatureColor(uint8_t r, uint8_t g, uint8_t b) {
    m_bySignatureColor[0] = r, m_bySignatureColor[1] = g, m_bySignatureColor[2] = b;
  }
  int32_t SignatureOpacity() const { return m_nSignatureOpacity; }
  void SetSignatureOpacity(int32_t opacity) { m_nSignatureOpacity = opacity; }
  int32_t SignatureBlend() const { return m_nSignatureBlend; }
  void SetSignatureBlend(int32_t blend) { m_nSignatureBlend = blend; }
  int32_t SignatureApplied() const { return m_bSignatureApplied; }
  void SetSignatureApplied(int32_t on) { m_bSignatureApplied = on; }
  // The retouched painting is the composition's base.
  int32_t RetouchApplied() const { return m_bRetouchApplied; }
  void SetRetouchApplied(int32_t on) { m_bRetouchApplied = on; }
  // The template's post-processing switches and presets are template fields
  // (m_bApplyColor, m_bApplyOutline, m_bApplyLayer, m_sOutlinePreset,
  // m_sLayerPreset, m_nOverideOutlineStrength).
  // The colour pane's applied step table (the colour pass reads it).
  CGraphParameter& PostColorStepsApplied() { return m_postColorStepsApplied; }
  const CGraphParameter& PostColorStepsApplied() const { return m_postColorStepsApplied; }
  // The canvas texture pressed into an image at the texture's level (the
  // layered save's canvas layer uses it too).
  void ApplyCanvasPack(CISImageEx* image, const CISImageEx* texture, int32_t level);
  // The painting settings' canvas texture applied to an image (Repaint Mask).
  void ApplyDefaultCanvas(CISImageEx* image);
  // The paint-thickness curve: the relief height of each brightness when no
  // brush height map is used (the material pane hands its curve in).
  void SetHeightCurve(const std::array<uint8_t, 256>& table) { m_HeightCurve = table; }
  const std::array<uint8_t, 256>& GetHeightCurve() const { return m_HeightCurve; }

 private:
  void ApplyCanvasTexture(CISImageEx* dst, const CISImageEx* src, const std::filesystem::path& path,
                          int32_t strength, int32_t mode, const uint8_t* curve);

  friend struct DocTestAccess;  // tests that set up a state no pane makes

  CWYLDoc& m_doc;
  // The relief lighting model of the output composition and material preview.
  CReliefLight m_reliefLight;

  CISImageEx m_imgUnprocessedOutput;  // the painting as the run left it
  CISImageEx m_imgFinalCanvasRGB;     // its colour before the canvas texture (output size)
  CISImageEx m_imgFinalThickness;     // 8-bit paint thickness (output size)
  CISImageEx m_imgPreLayers;          // the composition just before the layer stack
  CReliefLight* m_pPaneReliefLight = nullptr;   // the material pane's live model
  // The applied layer stack and the live one the Layers pane edits.
  CLayerMaster m_Layers, m_Layers2;
  // The colour pane's adjustment with m_postColorStepsApplied (filled in by
  // the colour adjustment).
  std::function<void(CISImageEx& image)> m_composeColour;
  // Canvas pane: applied and live sets; texture level of the last texture.
  int32_t m_nCanvasMode = 0, m_nCanvasModeLive = 0;
  int32_t m_nCanvasPaneStrength = 100, m_nCanvasStrengthLive = 100;
  std::array<uint8_t, 256> m_CanvasCurve = IdentityCurve(), m_CanvasCurveLive = IdentityCurve();
  std::filesystem::path m_sCanvasTexture, m_sCanvasTextureLive;
  int32_t m_nCanvasTextureLevel = 0;
  int32_t m_bCanvasInFlatAreas = 0, m_bFlatAreasFromInput = 1, m_nCanvasGamma = 180;
  int32_t m_bThicknessMax = 1, m_nThicknessMaxValue = 225, m_nMaxThickness = -1;
  // Relief height from the paint thickness.
  int32_t m_bUseHeightMap = 1, m_nThicknessSoftness = 50, m_nHeightDepth = 400;
  int32_t m_bParallelRelief = 1;
  // Signature.
  CQuickBitmap8 m_bmpSignature;
  double m_dSignatureMarginX = 0.15, m_dSignatureMarginY = 0.1;
  int32_t m_nSignatureCorner = 1;            // 1 left, else right
  uint8_t m_bySignatureColor[3] = {0, 0, 0};
  int32_t m_nSignatureOpacity = 75, m_nSignatureBlend = 0;
  int32_t m_bSignatureApplied = 0;
  int32_t m_bRetouchApplied = 0;            // the retouched painting is the composition's base
  CGraphParameter m_postColorStepsApplied;  // the colour pane's applied step table
  std::vector<uint8_t> m_FlatAreaMap;
  int32_t m_nFlatAreaW = 0, m_nFlatAreaH = 0;
  std::array<uint8_t, 256> m_HeightCurve = IdentityCurve();
};

}  // namespace wyl
