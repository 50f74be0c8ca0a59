// CWYLDoc: the document, the hub of the program. This header holds the
// members that the parameter model works on: the two parameter registries
// (catalogue and knob panel), the current template's settings, the
// post-colour table, the outline settings, the output colour corrections, the
// applied flags and the mouse-assisted painting values. Later parts of the
// program add their members here; member functions live in doc_<subject>.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "imaging/is_image_ex.h"
#include "imaging/quick_bitmap.h"
#include "imaging/quick_bitmap8.h"
#include "painting/graph_parameter.h"
#include "painting/knob_panel.h"
#include "platform/core/colorref.h"
#include "templates/make_zef_model.h"
#include "templates/style_settings_record.h"

namespace wyl {

class Archive;

// The application's Painter settings that the document reads and writes. The
// application object owns the real set and points the document at it.
struct PainterSettings {
  // The 17 painting settings, named by their catalogue keys.
  int32_t m_nNumStrokes = 2500, m_nSureal = 0, m_nDynamic = 0, m_nDetails = 4, m_nQuality = 4,
          m_nOutline = 0, m_bCoverPaint = 0, m_bRealCanvas = 0, m_bClearCanvas = 0, m_bBorder = 0,
          m_bScaleBr = 0, m_nMinZoom = 100, m_nMaxZoom = 500, m_nArtsy = 4, m_nWetDry = 4,
          m_bProtectPortrait = 0, m_bBrushSmartSize = 0;
  // Further Painter values that settings snapshots store.
  int32_t m_nSharpen = 0, m_nBorderSize = 0, m_bWatercolorBorders = 0, m_nCanvasTexture = 0,
          m_nColorShift = 0, m_nPaintingTypeOverride = 0, m_nResolution = 0, m_nPaletteIndex = 0,
          m_bNS = 0;
  std::string m_sImpression;
  // The current preset.
  std::filesystem::path m_sTemplatePath;   // may be empty
  std::filesystem::path m_sVariationPath;  // empty when none
  std::string m_sPresetFileName;           // with its extension
  std::string m_sVariationName;
  int32_t m_bIdle = 1;                     // 1 while no painting runs
  // The template overlay's current relative sub folder ("\\Portraits"; empty
  // at the root) and the resize sharpening (registry values / 1000).
  std::string m_sTemplateRelativeFolder;
  float m_fResizeRadius = 0.6f;
  float m_fResizeAmount = 0.5f;
};

// What the document asks of the windows and the application above it. The
// application fills these in when it starts; each is optional.
struct DocHost {
  std::function<void(const std::string& text)> messageBox;   // "title\nbody"
  std::function<void()> storePainterSettings;
  std::function<void()> refreshPanesFromSettings;
  std::function<void()> rescanPresets;
  std::function<void(const std::string& presetFile)> openPresetInPainter;
  std::function<void()> closeFloatingWindows;
  std::function<void(bool redraw)> redrawViews;
  // The Save Variation dialog: in: template path, help page, initial
  // description; out: variation file name and description. False on cancel.
  std::function<bool(const std::filesystem::path& templatePath, const std::string& helpPage,
                     std::string& fileName, std::string& description)>
      saveVariationDialog;
  // The template overlay: the user copy when it exists, else the stock copy;
  // empty when neither exists.
  std::function<std::filesystem::path(const std::filesystem::path& nameOrPath)> resolveTemplatePath;
  // The template overlay's user-folder path of a file name, existing or not.
  std::function<std::filesystem::path(const std::string& fileName)> userTemplateFilePath;
  // The per-process temporary folder.
  std::function<std::filesystem::path()> tempFolder;
  // The user's "WYL/Preview" folder path of a quick-preview file name.
  std::function<std::filesystem::path(const std::string& fileName)> previewFilePath;
};

// The outline pane's values that the outline record stores.
struct OutlineSettings {
  int32_t method = 0;       // 0..3
  int32_t source = 0;       // 0 input image, 1 dry reveal
  double simplify = 0;      // slider position / 10
  double density = 40;      // 40 - slider position / 10
  int32_t style = 0;        // 0..3
  double brushSize = 0;     // slider position / 100
  Colorref colour = 0;
  int32_t pressure = 127;
  std::string brushPath;
  int32_t mixMode = 0;      // 0..6
  int32_t strength = 255;
  int32_t sharpness = 0;
};

class CWYLDoc : public StyleSettingsFields {
 public:
  CWYLDoc();
  CWYLDoc(const CWYLDoc&) = delete;
  CWYLDoc& operator=(const CWYLDoc&) = delete;

  PainterSettings& App() { return *m_pSettings; }
  void SetPainterSettings(PainterSettings* settings) { m_pSettings = settings ? settings : &m_ownSettings; }

  // --- parameter registries (doc_params.cpp) --------------------------------
  void BuildParamCatalogue();
  // Application and template settings into the catalogue and the knob panel.
  // A template that is present but damaged is refused: the template values of
  // the catalogue stay as they were, nothing is cached, and *error says why.
  bool LoadKnobValues(std::string* error = nullptr);
  void CreateVariationFromKnobs();
  void ApplyKnobPanelToSettings(int changedId);
  void UpdateFeatureFollowMonitors(int changedId, bool force);

  // --- template settings record (doc_template.cpp) -------------------------
  // 1 when the file was read; 0 when it is missing or does not open; -1 when
  // it is damaged (the fields keep their values; *error says why).
  int LoadTemplateSettings(const std::filesystem::path& path, std::string* error = nullptr);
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

  // --- members ---------------------------------------------------------------
  DocHost m_host;

  CKnobPanel m_knobPanel;
  CKnobPanel m_paramCatalogue;
  std::filesystem::path m_sKnobCacheTemplate;   // load cache of LoadKnobValues
  std::filesystem::path m_sKnobCacheVariation;
  bool m_bKnobPanelOpen = false;

  // The template copy of the brush-engine block (the working block is
  // m_brushEngine of the template fields).
  CBrushEngineParams m_brushEngineTemplate;
  std::filesystem::path m_sLastFollowTemplate;
  std::filesystem::path m_sPaintingTemplate;    // template of the current painting
  // HOOK: the template's brush-angle table (100 angles; empty = no table)
  // until the brush-angle class takes its place.
  std::vector<int32_t> m_brushAngles;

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
          m_bAppliedRetouch = 0, m_bAppliedOther = 0;

  // Mouse-assisted painting.
  std::array<uint8_t, 100> m_bBrushBanned{};
  std::array<uint8_t, 100> m_nBrushProbability{};
  int32_t m_nPanelOpacity = 255;
  int32_t m_nPanelBrush = 0;

  // The output image (the finished or current painting).
  CISImageEx m_output;

  // Side-pane images.
  CISImageEx m_paneBase[2];
  CQuickBitmap m_panePreview[2];
  CISImageEx m_paneWork[6];
  CQuickBitmap8 m_paneMask;
  int32_t m_nPaneMode = 0;
  int32_t m_nPaneZoomMode = 0;
  bool m_bHasInput = false;
  bool m_bHasOutput = false;

 private:
  PainterSettings m_ownSettings;
  PainterSettings* m_pSettings = &m_ownSettings;
};

}  // namespace wyl
