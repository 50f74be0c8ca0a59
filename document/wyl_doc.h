// CWYLDoc: the document, the hub of the program. It holds the input, the
// output, the template's settings (its base class and the parameter
// registries) and the command state, and owns the parts that work on them:
// the stroke canvas, the painting run with its log, the flashback states, the
// output composition, the pane previews and the effect inserts. Everything it
// asks of the windows goes through one DocumentHost (document/document_host.h);
// the rule for errors and reports is document/ERRORS.md. Member functions live
// in doc_<subject>.cpp in the subfolder of their subject.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "imaging/is_image_ex.h"
#include "imaging/quick_bitmap.h"
#include "imaging/quick_bitmap8.h"
#include "painting/brush_flow_field.h"
#include "painting/brush_tip_profile.h"
#include "painting/stamp_params.h"
#include "painting/stroke_path_tracer.h"
#include "painting/stop_check.h"
#include "painting/stroke_search.h"
#include "painting/swirl_field.h"
#include "painting/advanced_switches.h"  // stroke effects
#include "painting/relief_light.h"       // stroke effects
#include "painting/graph_parameter.h"
#include "painting/knob_panel.h"
#include "platform/core/colorref.h"
#include "platform/core/guarded.h"
#include "templates/brush_angles.h"
#include "templates/make_zef_model.h"
#include "templates/style_settings_record.h"
#include "document/painter_settings.h"  // painting run
#include "document/paint_reporter.h"    // painting run
#include "painting/thread.h"            // painting run
#include "document/document_host.h"
#include "document/flashback/flashback_thumbnails.h"
#include "document/run/run_log.h"
#include "document/effects/effect_inserts.h"
#include "layers/layer_master.h"        // run finish
#include "painting/general_brush.h"      // run processes and pane services
#include "imaging/my_trace.h"               // run processes and pane services

namespace wyl {

class Archive;
class Profile;

// The application's Painter settings (document/painter_settings.h): the
// application object owns the real set and points the document at it.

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
  int32_t strength = 255;   // opacity 0..255 ("Strength"), also the template's override
  int32_t sharpness = 0;
};

class CWYLDoc : public StyleSettingsFields {
 public:
  // The host's types, as the document's own.
  using SaveDialogRequest = wyl::SaveDialogRequest;
  using IFullScreenEditor = wyl::IFullScreenEditor;
  using ViewWindow = wyl::ViewWindow;
  using enum wyl::ViewWindow;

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

  // --- the host ---------------------------------------------------------------
  // Whoever hosts the document (document/document_host.h); null: nobody
  // (every call does its default). The host outlives the document.
  void SetHost(DocumentHost* host) { m_pHost = host ? host : &NullDocumentHost(); }
  DocumentHost& Host() const { return *m_pHost; }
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

  // --- members ---------------------------------------------------------------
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

  // === the stroke canvas: slots, tips, renderers, scores (document/canvas/) ==
  // --- image slots (doc_slots.cpp) ---
  // 2560 numbered 32-bit buffers, top row first, pixel (x, y) at y * width + x,
  // blue in bits 0-7, green 8-15, red 16-23, alpha 24-31. Slot 0 working
  // canvas, 2.. and 302.. brush banks, 1000 display copy, 1100 reference,
  // 1110 double-size paint layer (thickness in alpha), 2555 curved-stroke
  // scratch, 2556 saved reference. Slot numbers out of 0..2559 are refused.
  static constexpr int kImageSlotCount = 2560;
  struct ImageSlot {
    int32_t width = 0, height = 0;          // kept when freed
    std::unique_ptr<uint32_t[]> data;       // null = empty
    uint32_t* pixels() const { return data.get(); }
  };
  static bool IsValidSlot(int n) { return n >= 0 && n < kImageSlotCount; }
  ImageSlot* GetImageSlot(int n) { return IsValidSlot(n) ? &m_imageSlots[n] : nullptr; }
  const ImageSlot* GetImageSlot(int n) const { return IsValidSlot(n) ? &m_imageSlots[n] : nullptr; }
  // False (nothing changed) for a bad slot number or size; bad_alloc when the
  // memory is not there (the slot then keeps the new size and no buffer).
  bool AllocImageSlot(int n, int32_t width, int32_t height);
  void FreeImageSlot(int n);
  bool IsImageSlotEmpty(int n) const;
  void ClearImageSlot(int n);
  void FreeAllImageSlots();
  void DownsampleImageSlot(int dst, int src);
  void UpdateZoomLoupe(int shown, int source, bool enabled);
  // The run's slot set-up: 1100, 1110 (2W x 2H), 1000 and 0, each cleared;
  // the working size and the coverage map follow.
  bool PrepareStrokeSlots(int32_t width, int32_t height);
  void ResetCoverageMap();

  // --- stroke renderers (doc_strokes.cpp) ---
  struct PaintLayerStampState {
    StampGeometry geo;
    StampParams p;
    int32_t valueKind = 0;
    float tolerance = 0.001f;
    uint32_t* layer = nullptr;
    uint8_t* transparency = nullptr;
    uint8_t* height = nullptr;
    int32_t thicknessIncrement = 1;
    int32_t heightLevelMode = 0, heightCeiling = 255, heightRate = 100, heightGain = 255;
    int32_t colourCb = 0, colourCr = 0;  // colorize chroma of the colour, once per stamp
    bool mix = false;
    bool cube = false;
    bool avx2 = false;  // rows take the eight-pixel path where it applies
  };
  // Each lays one stamp of a tip where `at` puts it.
  void StampBrush(const StampPlacement& at, int32_t* errorMap, const StampParams& p);
  void StampBrushPaintLayer(const StampPlacement& at, const StampParams& p);
  void StampBrushPaintLayerCube(const StampPlacement& at, const StampParams& p);
  void StampBrushPaintLayerParallel(const StampPlacement& at, const StampParams& p);
  void StampBrushTinted(const StampPlacement& at, const StampParams& p);
  void StampBrushTintedCube(const StampPlacement& at, const StampParams& p);
  void StampBrushTintedParallel(const StampPlacement& at, const StampParams& p);
  // Row bodies of the parallel forms (also run serially, same bytes).
  void StampPaintLayerRows(int32_t row, const PaintLayerStampState& st) const;
  void StampTintedRows(int32_t row, const PaintLayerStampState& st) const;
  // The eight-pixel AVX2 form of a row run of count stamped pixels from
  // column x0 (tip position tx, ty) of a stamp without value map, fade or
  // jitter (and not the tinted family's type 3), the last block masked;
  // returns the count of pixels stamped (doc_strokes_avx2.cpp).
  static int32_t StampLayerRunAvx2(const PaintLayerStampState& st, int32_t y, int32_t x0, int32_t count,
                                   int64_t tx, int64_t ty);
  // Image and colour brushes, footprint marker and footprint colour.
  void StampImageThroughBrush(const StampPlacement& at, int32_t* errorMap, const CISImageEx& image, int32_t opacity);
  void StampImageThroughBrushPaintLayer(const StampPlacement& at, const CISImageEx& image, int32_t opacity);
  void StampGreyThroughBrush(const StampPlacement& at, int32_t* errorMap, int32_t strokeType, uint8_t grey,
                             int32_t opacity);
  void StampColourThroughBrushPaintLayer(const StampPlacement& at, int32_t strokeType, uint32_t colour,
                                         int32_t opacity);
  void MarkBrushFootprint(const StampPlacement& at, uint8_t* map, int32_t mapW, int32_t mapH, uint8_t value) const;
  uint32_t SampleFootprintMeanColour(const StampPlacement& at, const uint32_t* source) const;

  // --- scoring (doc_score.cpp), error map and the candidate searches (doc_search.cpp) ---
  int64_t ScoreStrokeFine(int s, int32_t x, int32_t y, int32_t hw, int32_t hh, float k, float theta,
                          int64_t bar, const int32_t* D, int refSlot) const;
  int64_t ScoreStrokeCoarse(int s, int32_t x, int32_t y, int32_t hw, int32_t hh, float k, float theta,
                            int64_t bar, const int32_t* D, int refSlot) const;
  // Eight-lane AVX2 twins: the same scores; the scorers hand over to them
  // while the stroke engine's AVX2 switch is on.
  int64_t ScoreStrokeFineAvx2(int s, int32_t x, int32_t y, int32_t hw, int32_t hh, float k, float theta,
                              int64_t bar, const int32_t* D, int refSlot) const;
  int64_t ScoreStrokeCoarseAvx2(int s, int32_t x, int32_t y, int32_t hw, int32_t hh, float k, float theta,
                                int64_t bar, const int32_t* D, int refSlot) const;
  int SampleStrokeFootprint(int s, int32_t x, int32_t y, int32_t hw, int32_t hh, float k, float theta,
                            const uint8_t* mask, int32_t maskW, int32_t maskH) const;
  float SampleValueMap(float x, float y, float minimum, float range, float fallback) const;
  int32_t ScaleJitterByStructure(int32_t jitter, int32_t x, int32_t y) const;
  void ComputeDifferenceMap(int32_t* map) const;
  // One candidate search. Per-candidate tasks draw from their own Mersenne
  // Twister seeded task * 7919 + base + 7919; each task's bar is the best
  // known when its wave of tasks starts and ties go to the lowest task, so
  // serial and parallel runs choose the same stroke.
  StrokeCandidate RunCandidateSearch(const StrokeSearchSpec& search, SearchRandom& threadRng, bool parallel);
  StrokeCandidate RunBrushSearch(const StrokeSearchSpec& search, SearchRandom& threadRng, bool parallel);
  void ScoreRandomCandidateTask(int task, uint32_t base, const StrokeSearchSpec& search,
                                StrokeSearchShared& shared) const;
  void BrushCandidateTask(int task, uint32_t base, const StrokeSearchSpec& search,
                          StrokeSearchShared& shared) const;
  StrokeCandidate SearchBrushCandidates(int brush, SearchRandom& rng, const StrokeSearchSpec& search,
                                        StrokeCandidate best) const;
  // The brush tip's own stroke angle (brush-angle table, radians).
  float GetBrushTipAngle(int brushIndex) const;

  // --- brush analysis and curved strokes (doc_sweep.cpp) ---
  const BrushTipProfile* AnalyzeBrushTip(int slot, float axisAngle);
  void RenderPathStroke(int slot, const PathPoint* path, int n, float step, float scale, float cap,
                        float ceiling, float axisAngle, int target, int32_t* errorMap, const StampParams& p,
                        const uint32_t* pathColours);
  void SamplePathColors(const PathPoint* path, int n, float offset, std::vector<uint32_t>& colours) const;
  struct SweepContext {
    int slot = 0;
    float scale = 1, step = 2, cap = 0.16f, stretch = 1.8f, axisAngle = 0;
    int32_t* errorMap = nullptr;
    StampParams p;      // the working canvas
    StampParams full;   // the full canvas (wetness, value map and detail mask)
  };
  void PaintSweepPath(const std::vector<PathPoint>& path, const SweepContext& ctx);
  // `full` holds the full canvas's stamp values; null: the same as `p`.
  int PaintCurvedStrokes(int slot, float axisAngle, int64_t G, int32_t x, int32_t y, float scale,
                         float rotation, int32_t* errorMap, const StampParams& p,
                         const StampParams* full = nullptr);
  int64_t ScoreSweepPath(int slot, const PathPoint* path, int n, float step, float scale, float cap,
                         float ceiling, float axisAngle, const int32_t* errorMap);
  bool IsProtectedAt(int32_t x, int32_t y, int32_t threshold) const;
  int32_t GetDetailFieldAt(int32_t x, int32_t y) const;
  bool IsDetailFieldLow(int32_t x, int32_t y) const;
  int32_t GetSweepAmpThreshold() const;
  int32_t GetSweepFieldSmooth() const;

  // --- coverage top-up (doc_coverage.cpp) ---
  void RunCoveragePass(const CoveragePassArgs& args);

  // --- brush-sheet recolouring (doc_colour_adjust.cpp) ---
  static void AdjustHueLightSat(uint8_t* buffer, int32_t width, int32_t height, int32_t bytesPerPixel,
                                int32_t hue, int32_t lightness, int32_t saturation);

  // --- simplify segments (doc_simplify.cpp) ---
  // Buffers set up by the run: source w x h (red 16-23, green 8-15, blue
  // 0-7), output with its row stride, four accumulators of w x h.
  struct SimplifyBuffers {
    const uint32_t* source = nullptr;
    int32_t w = 0, h = 0;
    uint32_t* output = nullptr;
    int32_t outStride = 0;
    std::vector<uint32_t> count, red, green, blue;
  };
  float WalkStrokeSegment(float x0, float y0, float x1, float y1, int32_t depth, float minLength);
  float WalkStrokeSegmentAlt(float x0, float y0, float x1, float y1, int32_t depth, float minLength);
  int32_t FindSegmentSplit(float x0, float y0, float x1, float y1) const;
  float AccumulateSegmentColour(float x0, float y0, float x1, float y1);
  float AccumulateSegmentColourAtomic(float x0, float y0, float x1, float y1);
  void AverageSimplifyRow(int32_t row);
  SimplifyBuffers m_simplify;

  // --- canvas finishing (doc_canvas.cpp) ---
  void ApplyCanvasToImageSlot(int slot, const CISImageEx* texture, int32_t level, bool withOversketch,
                              const CISImageEx* layer);
  void ApplyOversketchToImageSlot(int slot);
  void OversketchPixel(int slot, size_t index, const uint8_t* t1, const uint8_t* t2, const uint8_t* t3, double a);
  const CISImageEx* m_pOversketch[3] = {nullptr, nullptr, nullptr};  // .pn1, .pn2, .pn3
  int32_t m_nOversketchMode = 0, m_nOversketchStrength = 0, m_nOversketchOffset = 0;

  // --- Impress tone step (doc_impress.cpp) ---
  void ApplyImpressTone(uint8_t* image, int32_t width, int32_t height, double toneMix, double colourKeep,
                        double saturation, double tiles, double strength, double clip, double gamma);
  static void EqualizeLuminanceTiles(float* Y, float* E, int32_t width, int32_t height, int32_t tiles,
                                     double strength, double clip);

  // --- flat-area blending (doc_blend.cpp) ---
  void BlendFlatAreas(int32_t* errorMap);

  // --- sharpening and the pencil outline (doc_high_freq.cpp) ---
  // rgb: 3 bytes a pixel; amount 0 or a side below 10 does nothing, amounts
  // above 100 act as 100.
  void BoostHighFrequencies(int amount, uint8_t* rgb, int32_t width, int32_t height);
  // The built-in outline at strength 0..5 (0 = none), measured at the input's
  // scale by the application's working resolution.
  void ApplyBuiltinOutline(CISImageEx& image, int strength);
  void ApplyBuiltinOutlinePacked(uint32_t* pixels, int32_t width, int32_t height, int strength);

  // --- structure map and sweep field (doc_maps.cpp) ---
  void BuildStructureMap();
  bool BuildSweepField();

  // --- stroke-engine state ---
  std::array<ImageSlot, kImageSlotCount> m_imageSlots;
  std::array<std::unique_ptr<BrushTipProfile>, kImageSlotCount> m_brushProfiles;
  int32_t m_nBrushGeneration = 0;
  int64_t m_nScratchCapacity = 0;
  int32_t m_nWorkWidth = 0, m_nWorkHeight = 0;
  std::vector<uint8_t> m_coverageMap;     // W x H, empty = absent
  int32_t m_bCoverageTracking = 0;
  std::vector<uint8_t> m_transparencyMap;  // 2W x 2H, empty = absent
  std::vector<uint8_t> m_heightMap;        // 2W x 2H, empty = absent
  int32_t m_bHeightLevelMode = 0, m_nHeightCeiling = 255, m_nHeightRate = 100, m_nHeightGain = 255;
  int32_t m_nThicknessIncrement = 1;
  int32_t m_b360Mode = 0;
  int32_t m_bMultiThreading = 1;           // the application's switch: row-parallel stamps
  int32_t m_bPaused = 0, m_bAppPaused = 0, m_bTemplateChanging = 0;
  int32_t m_bDetailCycle = 0, m_bLowFreqActive = 0;
  int32_t m_nStrokeCounter = 1;
  // Canvas texture of the loupe and finishing.
  const CISImageEx* m_pCanvasTexture = nullptr;
  int32_t m_nCanvasLevel = 128, m_nCanvasStrength = 100, m_bCanvasBrightness = 0;
  CQuickBitmap m_zoomLoupe;
  double m_dLoupeX = 0, m_dLoupeY = 0;     // relative mouse position over the picture
  // Mouse-assisted painting and the curved strokes.
  double m_dMousePaintX = 0, m_dMousePaintY = 0;
  int32_t m_nMouseBrushMode = 0;
  float m_fLastSweepStart[2] = {-1.0f, -1.0f};
  int32_t m_bCustomSweep = 0, m_nCustomSweepSmooth = 20, m_nCustomSweepThresh = 6,
          m_nCustomSweepMinLen = 55, m_nCustomSweepTurn = 50, m_bCustomSweepFlowing = 0;
  // Direction fields and maps.
  CBrushFlowField m_featureField;
  CBrushFlowField m_sweepField;
  CSwirlField m_swirlField;
  std::vector<uint8_t> m_structureMap;
  int32_t m_nStructureW = 0, m_nStructureH = 0;
  std::vector<uint8_t> m_flatBlendMap;
  int32_t m_nFlatBlendW = 0, m_nFlatBlendH = 0;
  std::vector<uint8_t> m_smartSizeMap;
  int32_t m_nSmartSizeW = 0, m_nSmartSizeH = 0;
  std::vector<uint8_t> m_detailFieldMap;
  int32_t m_nDetailFieldW = 0, m_nDetailFieldH = 0;
  // (The detail-field switch and threshold, m_bDetailField and
  // m_nDetailFieldThresh, are template fields of the base class.)
  // The brush tips' own angles (radians, 100 entries; empty = no table).
  std::vector<float> m_brushTipAngles;
  // The photograph the sweep field is built from (set by the run).
  const CISImageEx* m_pStrokeInput = nullptr;
  SearchRandom m_strokeRng;                // the painting thread's generator
  // === end of the brush-stroke engine ========================================

  // === stroke effects (document/strokefx/) ==================================
  // The stop request of the long passes (HostStopRequested).
  StopCheck StrokeStop() const;
  // --- flow-ink step (doc_flowink.cpp) ---
  // The step on a 24-bit image (red first) and on a 32-bit slot buffer (blue
  // first); both do nothing unless m_advancedSwitches is active.
  void RunFlowInk(CISImageEx& image);
  void RunFlowInkOnBuffer(uint8_t* bgra, int32_t width, int32_t height);
  // --- swirl and sky step (doc_swirl_sky.cpp) ---
  void BuildSwirlAndSkyMaps(const CISImageEx* image, int32_t border);
  void ResetSwirlAndSkyMaps();
  bool IsSwirlNeeded() const;
  // --- detail field (doc_detail_field.cpp) ---
  // Builds m_detailFieldMap from slot 1100 at the working size (once a run).
  void BuildDetailField();
  // --- pre-blend (doc_preblend.cpp) ---
  // On the prepared input (24-bit, red first), when m_brushEngine.m_bPreBlend.
  void RunPreBlend(CISImageEx* image);
  // --- wobbly-edge warp (doc_wobble.cpp) ---
  // picture: packed 24-bit, red first; nothing in the 360 cube mode.
  void ApplyWobblyEdge(uint8_t* picture, int32_t width, int32_t height, int32_t knob);

  // The advanced switches block of the current template (flow ink, sky).
  CAdvancedSwitches m_advancedSwitches;
  // The relief lighting model of the output composition and material preview.
  CReliefLight m_reliefLight;
  // Swirl and sky state: working-size maps (m_swirlField is built over them).
  std::vector<uint8_t> m_swirlLumMap, m_swirlFlatMask, m_skyMask;
  int32_t m_nSwirlMapW = 0, m_nSwirlMapH = 0;
  int32_t m_bSwirlMapsValid = 0;
  // === end of the stroke effects ============================================

  // === the painting run (document/run/) =====================================
  // The run paints the input on the worker thread (m_paintThread): stages
  // preparation, underpaint, detail and finish, reported through
  // the host's run reports (message 2049). The UI side starts, pauses, continues and
  // stops it; the flags they share are atomic (PainterSettings::m_bIdle,
  // m_bPaused) and the output is only touched by the worker while it runs.
  enum RunStage : int { kStageIdle = 0, kStagePreparation = 1, kStageUnderpaint = 2, kStageDetail = 3,
                        kStageFinish = 4 };
  // --- input (doc_load.cpp) ---
  // Reads the file first; only a successful read replaces the input. A file
  // that reads only in part (damaged) loads what it holds and sets *notice.
  bool LoadInput(const std::filesystem::path& path, std::string* error = nullptr, std::string* notice = nullptr);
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
  // Writes the output (else the input at twice the working size); 1 when
  // written, 0 when refused or failed (*error says why).
  int WriteOutputFile(const std::filesystem::path& path, int32_t maxSide, std::string* error = nullptr);
  bool DoSave(const std::filesystem::path& path, bool replace);
  bool OnSaveDocument(const std::filesystem::path& path, std::string* error = nullptr);
  // Writes the output enlarged to twice its size, its fine detail boosted by
  // the "CrispLevelResize" amount; 1 when written, 0 when refused or failed.
  int WriteDoubleSizeOutput(const std::filesystem::path& path, std::string* error = nullptr);
  // Refuses a read-only file or an unknown picture type (*error says why);
  // else gives the resolution to write with.
  bool CheckSaveTarget(const std::filesystem::path& path, int* dpi, std::string* error);
  // --- run control (doc_run.cpp) ---
  // The destructor stops a running painting and waits for the worker: it
  // uses the document's members until its next stop check.
  ~CWYLDoc();
  // Checks the template and the input and starts a new run.
  bool StartPainting(std::string* error = nullptr);
  bool Start();        // Start/Continue: continues a paused run, else starts one
  void Pause();        // toggles the pause of a running painting
  void Continue();
  // Asks the worker to stop and waits up to graceMs; true when it ended.
  bool StopPainting(int graceMs = 3000);
  bool IsPainting() const { return m_paintThread.IsRunning(); }
  bool IsStopRequestedByUser() const;
  void RunPainting();  // the worker's body
  // --- run stages (doc_prepare.cpp, doc_cycles.cpp, doc_post.cpp) ---
  bool LoadRunTemplate(std::string& error);
  bool PrepareRunInput();
  void BuildRunMaps();
  void PrepareRunCanvas();
  bool RunStrokeCycles();  // false when stopped
  // The pre-passes of the painting types that have one (doc_prepass.cpp).
  void RunPrePasses();
  // Everything after the stroke cycles: coverage top-up, output composition,
  // the output write (doc_finish.cpp). A stopped run still composes what it
  // painted.
  void FinishRun(bool completed);
  void ComposeRunOutput();
  void ReportWorker(int code, int value = 0, const std::string& text = {});
  void EnterRunStage(int stage);

  CThread m_paintThread;
  // Set by the worker for the run's length: the run answers the stop request
  // of its passes and keeps the banner code of its effect inserts.
  std::atomic<bool> m_bRunServesPasses{false};
  std::atomic<int> m_nRunStage{kStageIdle};
  std::atomic<int64_t> m_nStrokesLaid{0};    // strokes of the current or last run
  std::atomic<int64_t> m_nStrokeBudget{0};
  // When set, the finish also writes the output there (batch and command line).
  std::filesystem::path m_sRunOutputPath;
  std::string m_sRunError;                   // the last run's error message, if any
  // The file that holds the input at up to 2400 a side: the opened file, or
  // the new-input file when the input was reduced or made in memory.
  std::filesystem::path m_sInputPath;
  // The path the user opened: the document's name for proposed file names.
  std::filesystem::path m_sOpenedPath;
  std::string m_sDocTitle;
  // The input: as read (capped 2400 a side), fitted into 800 x 800, and twice that.
  CISImageEx m_imgInputFile, m_imgInput, m_imgInput2;
  int32_t m_nOutputWidth = 0, m_nOutputHeight = 0;
  // Run-scoped working state.
  CISImageEx m_imgRunInput;                  // prepared input at W x H
  int32_t m_nRunBrushCount = 0;
  int32_t m_nRunReduceColors = 0;           // the template's colour reduction (0 = none)
  std::vector<int32_t> m_runErrorMap;

  // --- working values of a run (doc_working_values.cpp) ---
  // The values a run paints with that have no document field of their own:
  // the template's settings area (defaults, then the header, the variation
  // and the knob panel), completed by the clamps, the painting type and the
  // palette mode. cBGColor is 0x00RRGGBB.
  struct RunWorkingValues {
    int32_t paintingType = 0, cycleType = 0, nUseSmudge = 2, nSmudgeTransp = 190, nSmudgeOverlay = 20,
            nArtsyType = 0, nArtsyOffset = 0, nSmudgeTranspMask = 220, nSmudgeOverlayMask = 20,
            bSmudgeOutside = 0, segmentSplit = 0, simplifySplit = 0, nMinDetail = 0, nMaxDetail = 255,
            segmentSteps = 100, simplifyAmount = 100, segmentLength = 100, simplifyLength = 100,
            nSmudgeFidelity = 6, nSmudgeSmooth = 100, nSmudgeTime = 100, nFocusRing = 0,
            nSmudgeBorderType = 0, nLevelsMin = 0, nLevelsMax = 255, nSaturation = 100, prepassBlur = 0,
            segmentBlur = 0, nFillCanvas = 0, searchSetting = 0, brushLock = 0, gridX = 0, gridY = 0,
            nReduceColors = 0, bBGColor = 0, bBGColorAsWhite = 1;
    uint32_t cBGColor = 0xFFFFFF;
    int32_t reflection = 0;  // opack.reflection (header byte 14)
    // Completed by CompleteWorkingValues.
    int32_t monochrome = 0, mixType = 0, mixOffset = 0;
  };
  // The settings area (its first 86 bytes; shorter areas read as zero there).
  void ReadSettingsArea(const uint8_t* area, size_t size);
  void TakeKnobPanelValues();
  void CompleteWorkingValues();
  // The stroke cycles' plan from the cycle type, the brush count, "Detail
  // Brushes" (1..7) and "Strokes". Ranges are brush indices [first, end).
  struct CyclePlan {
    int32_t mode = 0, step = 1, cycles = 1;
    bool allBrushesDetail = false;
    int64_t budget = 2, underpaintEnd = 0, mediumEnd = 0;  // N, P and D
    int32_t underFirst = 0, underEnd = 0, mediumFirst = 0, mediumEnd2 = 0, detailFirst = 0, detailEnd = 0;
  };
  static CyclePlan MakeCyclePlan(int32_t cycleType, int32_t brushCount, int32_t details, int32_t numStrokes);
  // P of modes 1 and 2 (D in mode 2) for "Detail Brushes" 1..7.
  static int64_t DetailShare(int32_t details, int64_t budget);
  // Search tries per brush (T) and refinement tries per round (R).
  static int32_t SearchTries(bool highSpeed, int32_t resolution);
  static int32_t RefineTries(bool highSpeed, int32_t resolution);
  RunWorkingValues m_run;
  std::string m_sOversketchName;
  int32_t m_nSmudgeDarken = 0, m_nSmudgeDarkenMask = 0, m_nSmudgeLighten = 0, m_nSmudgeLightenMask = 0;
  int32_t m_nPaintType = 0;
  int32_t m_nRunPaletteIndex = 0;
  int32_t m_nRunPackCount = 0;          // brushes of a brush pack (0 = none)
  int32_t m_nRunQualitySaved = 4;       // the Speed value of the run's start
  std::string m_sRunVariationNumber = "000";
  std::filesystem::path m_sRunLayerCompanion, m_sRunOutlineCompanion;

  // --- brush pack and sheet cutting (doc_template.cpp) ---
  // The pack's brush count (0 when missing or not a pack); its two sheets
  // are returned as image file bytes.
  int LoadBrushPack(const std::filesystem::path& path, std::vector<uint8_t>& colourSheet,
                    std::vector<uint8_t>& alphaSheet);
  // Cuts count brushes into slots 2.. (first set) or 302.. (second set);
  // false ("Error 1") when a sheet cannot be read, the slots then unchanged.
  bool CutBrushSheet(const std::vector<uint8_t>& colourSheet, const std::vector<uint8_t>& alphaSheet, int count,
                     bool monochrome, bool secondSet = false);
  int32_t m_nBrushSetRevision = 0;
  int32_t m_nBrushHue = 0;

  // --- run preparation state (doc_prepare.cpp) ---
  // Effect inserts of the run: a named effect that cannot run is reported
  // (code 4) and the run paints on without it.
  bool RunRunInsert(uint8_t* rgb, int32_t w, int32_t h, const std::string& effect, double value, int slot);
  bool RunRunInsertColors(uint32_t* colors, int32_t w, int32_t h, const std::string& effect, double value, int slot);
  std::filesystem::path RunProgramFolder();
  // The template's colour and effect steps on m_imgRunInput (and the detail
  // input), and slot 1100 refilled from an image of the working size.
  void BuildRunInputColours();
  void RefillWorkingInput(const CISImageEx& image);
  void BuildBrushMatchMaps();
  void MirrorRunBrushes();
  // Loads the canvas texture of the painter's choice; returns its level.
  int32_t LoadRunCanvasTexture();
  CISImageEx m_imgOversketch[3];
  CISImageEx m_imgDetailInput;           // the detail phase's input (may be empty)
  CISImageEx m_imgCanvasTexture, m_imgCanvasTextureHalf;
  std::vector<uint8_t> m_runMatchMaps;   // per brush, (W/2) x (H/2), 0..255
  int32_t m_nMatchW = 0, m_nMatchH = 0;
  std::vector<uint8_t> m_runDetailMask;  // W x H (empty = none)
  std::vector<uint8_t> m_runMosaicMask;  // W x H (empty = none)
  int32_t m_nBorderMargin = 0;           // natural border width at the working size
  uint32_t m_nRunFillColour = 0xFFFFFF;
  int32_t m_bRunContinued = 0;            // the run goes on over the previous painting

  // --- stroke cycles, stop points and pause (doc_cycles.cpp) ---
  // Counters of the run (the UI reads them through the atomics above).
  int64_t m_nStrokeCount = 1, m_nTotalStrokes = 1;
  int32_t m_nStageCode = 1;  // (m_nCycle: with the flashback states)
  std::atomic<int32_t> m_nPaintState{0};
  std::atomic<int32_t> m_nGuideStep{0};
  std::atomic<int32_t> m_nProgress{0};
  int32_t m_bStopPointFired = 0;
  int32_t m_bInDetailPhase = 0;
  int64_t m_nDetailStartStroke = 0;
  // One stroke of the run: chosen by the brush and refinement searches and
  // laid on both canvases (doc_search.cpp).
  struct RunStrokeSettings {
    int32_t first = 0, end = 0, step = 1;  // brush indices
    float m = 0.1f, r = 0.1f;              // size minimum and span (tip multiples)
    int32_t speed = 1, tries = 1, refineTries = 1;
    bool detailPhase = false, parallel = false, coverageWeight = false;
    int32_t blendLevel = 0, wetness = 0;
  };
  StrokeCandidate ChooseRunStroke(const RunStrokeSettings& turn);
  bool LayRunStroke(const StrokeCandidate& c, const RunStrokeSettings& turn);
  void PlaceRunPosition(int32_t& x, int32_t& y) const;
  float DrawRunAngle(SearchRandom& rng, int slot, int32_t x, int32_t y) const;
  int64_t m_nPauseDistance = 0;          // PD
  // While the run searches: the blend its strokes are laid with (0 = the
  // tips' own colours); the scorers measure the mixed colour.
  int32_t m_nScoreBlend = 0;
  // Template watch while paused: the values of the run's start.
  std::filesystem::path m_sRunTemplatePath;
  int32_t m_nRunDynamic = 0, m_nRunSureal = 0, m_nRunColorShift = 0, m_nRunPaletteChoice = 0;
  std::string m_sRunImpression;
  bool HoldWhilePaused();                // false when stopped while holding
  bool ChangeTemplateWhilePainting();

  // --- run commands and their update rules (doc_commands.cpp) ---
  // The Painter pane's choice of a template for the headless command and the
  // tests: the template's own painter values, then its panel file's values.
  bool SelectTemplateForRun(const std::filesystem::path& templatePath, int variation, std::string* error);
  // The states the update rules of the document's commands read, and the
  // rules themselves: a pure function of those states.
  struct CommandState {
    bool idle = true, paused = false, input = false, output = false, workInput = false, kept = false,
         underpaintLayer = false, detailLayer = false, path = false, strokesStarted = false,
         simplifyRunning = false, defocusMask = false, detailMask = false, portraitMask = false, nonStop = false,
         clearCanvas = false, keepTransparency = false, autoReset = false, onScreenGuide = false,
         tamsorPending = false, vortrelPending = false, inputAlpha = false;
  };
  struct CommandUpdate {
    bool enabled = true;
    bool hasCheck = false, checked = false;
  };
  static CommandUpdate CommandUpdateRule(int commandId, const CommandState& s);
  CommandState GetCommandState() const;
  // Start/Continue: starts a run when none goes, resumes a paused one.
  bool OnStartContinue(std::string* error = nullptr);
  // === end of the painting run ==============================================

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


  // === run finish: flashback, state files, composition, saving ==============
  // What comes after the stroke cycles and what is kept: the flashback states
  // of a run, state files, the output composition of the side panes, the
  // finish of a run with its auto-backup, and saving.
  // --- flashback states (doc_flashback.cpp) ---
  // The loop block: the eight values the stroke loop needs to resume.
  enum FlashbackLoopValue : int { kLoopDryRevealPending = 0, kLoopMode2MaskDone, kLoopStage,
                                  kLoopDetailMaskDone, kLoopInputReplaced, kLoopFirstBrush,
                                  kLoopBrushCount, kLoopEndBrush, kLoopBlockSize };
  // <temp folder>/wyl_temp%03d.flb.
  std::filesystem::path FlashbackFileName(int index) const;
  // 1 written, 0 failed (the half-written file is gone; a write error is reported).
  int SaveFlashbackState(int index, const std::filesystem::path& file, const int32_t* diffMap, int32_t W,
                         int32_t H, const int32_t* loopBlock);
  // 1 read, 0 failed. The whole state is read and checked before anything is
  // taken over: a missing, damaged, truncated or stale state (other sizes)
  // changes nothing.
  int RestoreFlashbackState(int index, const std::filesystem::path& file, int32_t* diffMap, int32_t W,
                            int32_t H, int32_t* loopBlock);
  // The slot's colour as a JPEG stream (quality 96) appended to out; its
  // length, 0 when the slot is empty or the encoder failed. thumbnail: when
  // given, the slot fitted to a height of 50.
  uint32_t EncodeSlotJpeg(int slot, std::vector<uint8_t>& out, CISImageEx* thumbnail);
  // Decodes a JPEG stream into 0x00RRGGBB pixels of the slot's size; false
  // when the stream is bad or its size differs.
  bool DecodeSlotJpeg(int slot, const uint8_t* bytes, size_t count, std::vector<uint32_t>& pixels) const;
  bool SaveSlotJpeg(int slot, const std::filesystem::path& path, int quality = 95);
  int LoadSlotFromFile(int slot, const std::filesystem::path& path);
  // Set-up before the first stroke, and the turn after every counted stroke:
  // a restore when the UI asked for one, else a state on the interval.
  // loopBlock: the loop's eight values (null: zeros; a restore fills it).
  void BeginFlashbackStates();
  // True when a state asked for was restored (loopBlock then holds its block).
  bool WriteFlashbackState(int32_t* loopBlock = nullptr);
  // Deletes every temporary file the run listed (states, kept input).
  void DeleteRunTempFiles();
  // Thumbnail of state i (empty when none); safe from the UI thread.
  bool GetFlashbackThumbnail(int index, CISImageEx& out) const;

  // The application's flashback switches (set before a run).
  int32_t m_bFlashback = 0;
  int32_t m_nFlashbackInterval = 200;
  int32_t m_nFlashbackMax = 20;
  int32_t m_bFlashbackLossless = 0;          // states keep the canvases raw (exact, larger)
  std::atomic<int64_t> m_nFlashbackStroke{0}; // total strokes of the last state written or restored
  std::atomic<int32_t> m_nFlashbackRestore{-1};  // index asked for by the UI, -1 none
  int32_t m_nFlashbackIndex = 0, m_nFlashbackHighest = 0;
  int64_t m_nFlashbackFullAt = 0, m_nFlashbackLastStroke = 0;
  CFlashbackThumbnails m_History;           // the states' thumbnails, with their lock
  std::vector<std::filesystem::path> m_runTempFiles;
  int32_t m_nCycle = 0;                      // cycle counter kept by the states
  int32_t m_bBatchMode = 0, m_bBatchKeepAdjustments = 0;

  // --- state files (doc_state.cpp) ---
  // ".wyl": the template path, the 23 Painter settings, the impression and the
  // portrait switch. Load: a file that does not open or is damaged gives
  // false and changes nothing; values are brought into their ranges; "Paint
  // Non-Stop" is switched on. Save: written atomically; false on failure.
  bool LoadSaveState(const std::filesystem::path& path, bool load, std::string* error = nullptr);
  // "Load State..." and "Save State...": the file dialog (filter "WYL State
  // Files|*.WYL||"; false on cancel) starts in the remembered state folder,
  // and the chosen file's folder is remembered.
  void OnLoadState();
  void OnSaveState();
  // The settings store (null: the program's own).
  Profile* m_pProfile = nullptr;
  Profile& DocProfile();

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
  void ApplyCanvasTexture(CISImageEx* dst, const CISImageEx* src, const std::filesystem::path& path,
                          int32_t strength, int32_t mode, const uint8_t* curve);
  void ApplyDefaultCanvas(CISImageEx* image);
  void ApplyCanvasPack(CISImageEx* image, const CISImageEx* texture, int32_t level);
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

  CISImageEx m_imgUnprocessedOutput;  // the painting as the run left it
  CISImageEx m_imgFinalCanvasRGB;     // its colour before the canvas texture (output size)
  CISImageEx m_imgFinalThickness;     // 8-bit paint thickness (output size)
  CISImageEx m_imgPreLayers;          // the composition just before the layer stack
  CISImageEx m_imgFinalThumbnail, m_imgUnderpaintThumbnail;
  CReliefLight* m_pPaneReliefLight = nullptr;   // the material pane's live model
  // The applied layer stack and the live one the Layers pane edits.
  CLayerMaster m_Layers, m_Layers2;
  // The colour pane's adjustment with m_postColorStepsApplied (filled in by
  // the colour adjustment).
  std::function<void(CISImageEx& image)> m_composeColour;
  // The output fitted into the view, sharpened a little, as the display
  // bitmap (UI thread: the view draws it); then the views are redrawn.
  void UpdateOutputDisplayBitmap();
  void RefreshOutputView();
  // Canvas pane: applied and live sets; texture level of the last texture.
  int32_t m_nCanvasMode = 0, m_nCanvasModeLive = 0;
  int32_t m_nCanvasPaneStrength = 100, m_nCanvasStrengthLive = 100;
  static constexpr std::array<uint8_t, 256> IdentityCurve() {
    std::array<uint8_t, 256> c{};
    for (int i = 0; i < 256; ++i) c[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    return c;
  }
  std::array<uint8_t, 256> m_CanvasCurve = IdentityCurve(), m_CanvasCurveLive = IdentityCurve();
  std::filesystem::path m_sCanvasTexture, m_sCanvasTextureLive;
  int32_t m_nCanvasTextureLevel = 0;
  int32_t m_bCanvasInFlatAreas = 0, m_bFlatAreasFromInput = 1, m_nCanvasGamma = 180;
  std::vector<uint8_t> m_FlatAreaMap;
  int32_t m_nFlatAreaW = 0, m_nFlatAreaH = 0;
  int32_t m_bThicknessMax = 1, m_nThicknessMaxValue = 225, m_nMaxThickness = -1;
  // Relief height from the paint thickness.
  int32_t m_bUseHeightMap = 1, m_nThicknessSoftness = 50, m_nHeightDepth = 400;
  std::array<uint8_t, 256> m_HeightCurve = IdentityCurve();
  int32_t m_bParallelRelief = 1;
  // Signature.
  CQuickBitmap8 m_bmpSignature;
  double m_dSignatureMarginX = 0.15, m_dSignatureMarginY = 0.1;
  int32_t m_nSignatureCorner = 1;            // 1 left, else right
  uint8_t m_bySignatureColor[3] = {0, 0, 0};
  int32_t m_nSignatureOpacity = 75, m_nSignatureBlend = 0;
  int32_t m_bSignatureApplied = 0;
  int32_t m_bRetouchApplied = 0;            // the retouched painting is the composition's base

  // --- saving (doc_save.cpp) ---
  // The save variants and their proposed names (the suffix table).
  enum SaveVariant : int { kSaveOutput = 0, kSaveDouble, kSaveHalf, kSaveWithAlpha, kSaveNoCanvas, kSave360,
                           kSaveInput, kSavePaused };
  std::string ProposedSaveName(SaveVariant variant, int64_t strokes = 0, bool replace = true) const;

  // --- finish of a run (doc_finish.cpp, doc_post.cpp, doc_backup.cpp) ---
  void RunPostProcessing(bool detailEntered);
  // Writes the backup state and picture; false (code 4 reported) on failure.
  bool MakeAutoBackup();
  // The template's post-processing switches and presets are template fields
  // (m_bApplyColor, m_bApplyOutline, m_bApplyLayer, m_sOutlinePreset,
  // m_sLayerPreset, m_nOverideOutlineStrength).
  // The colour pane's applied step table (the colour pass reads it).
  CGraphParameter m_postColorStepsApplied;
  int32_t m_bDoBackup = 0;
  int32_t m_bCrisp = 0, m_nCrispLevel = 0;
  int32_t m_bUpdatePreview = 0;
  int32_t m_bPostProcessing = 0;
  // (m_nPaintState, m_nGuideStep: atomics of the painting run's block.)
  int32_t m_bDetailEntered = 0;
  // Writes an image through a temporary file beside the target, renamed into
  // place; the old file stays untouched on failure (*error says why).
  static bool SaveImageFileAtomically(const CISImageEx& image, const std::filesystem::path& path,
                                      std::string* error);
  // === end of the run finish ================================================
  // === run processes and pane services (document/run/, document/panes/) ======
  // --- pre-pass values of the template (doc_prepass.cpp) ---
  // Read from the template's settings block when the pre-passes start; the
  // painter's painting-type override replaces the painting type.
  struct PrePassValues {
    int32_t paintType = 0;
    int32_t segmentationSplits = 0, simplifySplits = 0;
    int32_t segmentationStepsPercent = 100, simplifyAmountPercent = 100;
    int32_t segmentationLength = 100, simplifyLength = 100;
    int32_t prePassBlur = 0, segmentationBlur = 0;
    int32_t smudgeFidelity = 6, smudgeSmooth = 100;
    // The dry reveal's darken and lighten pairs (away from and on the portrait).
    int32_t smudgeDarken = 0, smudgeDarkenMask = 0, smudgeLighten = 0, smudgeLightenMask = 0;
  };
  bool ReadPrePassValues(PrePassValues& v, std::string* error = nullptr);
  // Slot resampling and blurring of the pre-passes (bilinear, packed colours).
  void ResampleImageSlot(int dst, int src);
  void BlurImageSlot(int slot, int32_t rx, int32_t ry);
  PrePassValues m_prePass;
  int32_t m_bPrePassValuesSet = 0;        // 1: m_prePass is used as it stands (tests, batch)
  int32_t m_bPaintedBySegmentationBrush = 0;  // the run's painting came from the segmentation brush
  std::atomic<int32_t> m_bSimplifyRunning{0};

  // --- segmentation-brush process (doc_segbrush.cpp) ---
  void RunSegmentationBrushProcess(int32_t mode, int32_t steps, const std::string& finalStatus,
                                   int32_t detectBorder, int32_t resolution, SearchRandom& rng,
                                   const CISImageEx* canvasTexture, int32_t canvasLevel, int32_t opacityNormal,
                                   int32_t opacityPortrait, int32_t hardLightNormal, int32_t hardLightPortrait,
                                   int32_t usePortraitMask, int32_t splitCount, float minSegment,
                                   int32_t segmentMode, int32_t borderSoftness, int32_t vignetteMode,
                                   const CISImageEx* extraImage);
  // Lays segments (four floats each) through the segment walk: serially, or
  // in parallel with atomic sums followed by the row averages.
  void WalkSegmentList(const std::vector<float>& lines, int32_t splitCount, float minSegment, bool parallel);
  // Points the segment walk at source slot `src`, output slot `out` and the
  // four accumulation slots 2210-2213.
  bool BindSimplifyBuffers(int src, int out);
  // Roughens a soft 8-bit mask of w x h by turbulence of strength `amount`
  // (0..255), measured against the fitted input's width; nothing on a cube
  // cross (doc_mask_warp.cpp).
  void WarpMaskWithTurbulence(uint8_t* map, int32_t w, int32_t h, int32_t amount);
  // The reveal tuning the view shows while the dry reveal is paused.
  std::atomic<int32_t> m_bRevealTuning{0}, m_bRevealTuningChanged{0}, m_bRevealPortraitSet{0};
  std::atomic<int32_t> m_nRevealOpacity{0}, m_nRevealHardLight{0}, m_nRevealDarken{0}, m_nRevealLighten{0};
  std::array<int32_t, 9> m_RevealValues{};
  std::atomic<int32_t> m_bFinishRevealRequest{0};
  std::atomic<int32_t> m_bSaveWhilePausedRequest{0};
  std::atomic<int32_t> m_bPausePointFired{0};
  // Modifier keys as the UI thread last saw them (bit 0 Shift, 1 Control, 2 Alt).
  std::atomic<int32_t> m_nModifierKeys{0};
  int32_t m_bUnderpaintRevealReady = 0, m_bSoftRevealReady = 0, m_bBorderFound = 0;
  CISImageEx m_imgDryRevealThumbnail;      // layer thumbnail of "wyltemp_dr.tmp"
  int32_t m_nLastRevealValues[4] = {};     // hard light, darken, lighten, opacity last used
  int32_t m_nSegmentProgress = 0;          // per mille of the current process
  std::atomic<double> m_dMouseX{0}, m_dMouseY{0};  // mouse-point mode when both are non-zero
  // The portrait mask at the working size (empty = none) and the overlay of
  // the detail insert.
  std::vector<uint8_t> m_portraitMask;
  CISImageEx m_imgCanvasOverlay;

  // --- simplify painting processes (doc_simplify.cpp) ---
  // A and B are the two variants of the one process below.
  void RunSimplifyProcessA(int32_t amount, const std::string& finalStatus, int32_t resolution, SearchRandom& rng,
                           const CISImageEx* canvasTexture, int32_t canvasLevel, int32_t splitCount,
                           float minSegment);
  void RunSimplifyProcessB(int32_t amount, const std::string& finalStatus, int32_t resolution, SearchRandom& rng,
                           const CISImageEx* canvasTexture, int32_t canvasLevel, int32_t splitCount,
                           float minSegment);
  void RunSimplifyProcess(bool variantB, int32_t amount, const std::string& finalStatus, int32_t resolution,
                          SearchRandom& rng, const CISImageEx* canvasTexture, int32_t canvasLevel,
                          int32_t splitCount, float minSegment);
  int32_t m_nSimplifyPasses = 0;           // canvas updates of the last simplify process

  // --- status words of the processes (doc_segbrush.cpp) ---
  void ProcessStatus(const std::string& line1, const std::string& line2);
  void ProcessOverlayText(const std::string& text);
  void RefreshProcessDisplay(const CISImageEx* canvasTexture, int32_t canvasLevel);
  std::string m_sProcessStatus1, m_sProcessStatus2, m_sProcessOverlay;

  // --- video frame capture (doc_video.cpp) ---
  void StartVideoCapture();
  void CaptureVideoFrame(int slot, const CISImageEx* texture, int32_t level, const CISImageEx* effect);
  void FinishVideoCapture(const CISImageEx& image);
  void ClearCapturedFrames();
  // One display refresh of the stroke loop: captures by the cadence; true
  // when a frame was written.
  bool CaptureAtRefresh(bool detailPhase, bool clickPainting, int slot, const CISImageEx* texture,
                        int32_t level, const CISImageEx* effect);
  std::filesystem::path GetVideoFramesFolder();
  int32_t m_bAppCaptureVideo = 0;          // the advanced pane's "Capture Video Frames"
  SharedInt32 m_bCaptureFrameLabel = 0;    // capture held by a click on the indicator
  int32_t m_bCaptureVideo = 0;
  int32_t m_nVideoFrameNumber = 1;
  std::filesystem::path m_sVideoFramesFolder;
  std::vector<std::filesystem::path> m_CapturedFrames;
  std::string m_sCaptureCaption;
  std::atomic<int32_t> m_bVideoFrameBlink{0};
  int32_t m_nCaptureMarkA = 0, m_nCaptureMarkB = 0;
  int32_t m_nVideoDetailCycleSkip = 5, m_nVideoDetailCycleSkipClick = 20, m_nVideoUnderCycleSkipClick = 3;
  int32_t m_nVideoRefreshCounter = 0;
  int32_t m_nVideoWriteFailures = 0;

  // --- brush-follow fields (doc_follow.cpp) ---
  void PrepareFollowFields();
  void ResetFlowFields(int which, int angle);
  void RecomputeFollowField(int which);
  void RecomputeFollowFieldBoth();
  // A file that does not open, or whose records are damaged, is refused and
  // changes nothing (*error says why).
  bool LoadFollowFields(const std::filesystem::path& path, std::string* error = nullptr);
  bool SaveFollowFields(const std::filesystem::path& path, std::string* error = nullptr);
  void OnCustomFlowChanged(bool clearRunField);
  void OnTemplateChanged();
  void RefreshCustomFlowWindow();
  void ReloadCustomFlowWindow();
  void SetCustomFlowTool(int tool);
  void ComputeFollowField(CBrushFlowField& field);
  CBrushFlowField m_FollowFlowUnderpaint, m_FollowFlowDetail, m_FollowFlowBoth;
  CBrushFlowField m_FlowDetail;            // the run's detail direction field
  int32_t m_nFlowRevision = 0;
  int32_t m_bFlowWindowOpen = 0;
  int32_t m_nCustomFlowTool = 0;
  int32_t m_bCustomBrushFollow = 0;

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
  std::unique_ptr<IFullScreenEditor> m_pFullScreenWnd;
  int32_t m_nOpenViewWindow = -1;          // the floating window open now, -1 none

  // --- pane images (doc_pane_modes.cpp) ---
  // What the view draws and the images the side panes preview from.
  CQuickBitmap m_bmpDisplay;
  int32_t m_nDisplayMode = 0;              // 0 input, 1 pane preview, 2 output
  CQuickBitmap m_bmpPanePreview, m_bmpPaneOverlay, m_bmpLayersPreview;
  int32_t m_bLayersPreviewMini = 0;
  int32_t m_nPreviewZoom = 0;              // 0 fit, 1 twice the fit size, 2 actual pixels
  // m_imgFinalCanvasRGB, m_imgUnprocessedOutput, m_imgPreLayers and
  // m_nSignatureCorner belong to the output composition above.
  CISImageEx m_imgInputWork, m_imgInputAtOpen, m_imgInputSource;
  CQuickBitmap8 m_bmpInpaintMask;
  CISImageEx m_imgPanorama;
  int32_t m_bCubeCross = 0;
  CISImageEx m_imgSignatureCrop;           // the signature pane's corner crop (RGB of m_bmpPanePreview)
  // Pane modes: the enter, preview and leave operations.
  void FreePaneBitmaps();
  void FreeInputWorkImages();
  bool IsIdle() { return App().m_bIdle.load() != 0; }
  void PrepareCanvasColour();
  const CISImageEx& PanePicture() const;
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
  bool ReadInputWorkImage();
  bool ReplaceInputImage(CISImageEx& image);

  // --- outline (doc_outline.cpp) ---
  void ComputeOutlineMask();
  void TraceFlowLines(const unsigned char* rgb, int width, int height);
  void RenderOutline(CISImageEx* image, CQuickBitmap8* mask);
  void UpdateOutlinePreview();
  static double OutlineGammaFromPressure(int pressure);
  bool LoadOutlineSource(CISImageEx& source);
  // The pane's values are m_outline (method, source, simplify, density,
  // style, brush size, colour, pressure, brush, blend, strength, sharpness).
  double m_dOutlineLastSimplify = 0, m_dOutlineLastDensity = 0;
  int32_t m_bOutlineDirty = 0;
  CQuickBitmap8 m_bmpOutlineMask, m_bmpOutlineErase;
  CMyTrace m_Tracer;
  int32_t m_nOutlineCurveRuns = 0;         // times the curves were computed (the pane's cache)

  // --- outline mask brush (doc_outline_mask.cpp) ---
  void ClearOutlineMaskOverlay();
  void PaintSoftMaskDab(double fx, double fy, bool restore);
  void CommitOutlineMaskStroke(bool restore);
  int32_t m_bOutlineMaskTool = 0;
  std::atomic<int32_t> m_bClickPainting{0};  // a mouse button held over the canvas

  // --- retouch, clone and inpaint brushes (doc_retouch.cpp) ---
  void ClearCloneSource();
  void SetCloneSource(int32_t x, int32_t y);
  void SetCloneOffset(int32_t x, int32_t y);
  // The pointer hovering with a clone tool: a linked anchor follows it; Ctrl unlinks.
  void HoverCloneTool(int32_t x, int32_t y, bool ctrl);
  void UpdateRetouchPreview(bool redraw);
  void ApplyRetouchDab(int32_t x, int32_t y, bool dragging);
  void UpdateCloneSource();
  // The Retouch pane's "Reset All" and "Fill with selected Paint Tool".
  void ResetRetouch();
  void FillRetouchWithTool();
  void EnterInpaintMode(bool redraw);
  void ApplyInpaintDab(int32_t x, int32_t y, bool dragging, bool ctrl);
  void CommitInpaintClone();
  void PreviewInpaintPatch();
  void ApplyInpaintPatch();
  bool SelectInpaintPatch();
  bool MapPatchPixel(int32_t x, int32_t y, int32_t w, int32_t h, int32_t& sx, int32_t& sy) const;
  // The clone anchor rule at the start of a dab call; false: paint nothing.
  bool CloneAnchorStep(int32_t x, int32_t y, bool dragging);
  template <class Fn>
  void StepDabs(int32_t x, int32_t y, bool dragging, Fn&& dab);
  CGeneralBrush m_Brush;
  int32_t m_ptLastDab[2] = {0, 0};
  int32_t m_bBrushPreview = 0;
  int32_t m_ptCloneAnchor[2] = {-1, -1};
  int32_t m_ptCloneOffset[2] = {0, 0};
  CISImageEx m_imgRetouch, m_imgRetouchStrokeStart, m_imgRetouchSource;
  int32_t m_nRetouchTool = 1;             // (m_bRetouchApplied is the composition's)
  int32_t m_nInpaintTool = 20;
  int32_t m_bInputEdited = 0, m_bInpaintMaskUsed = 0;
  double m_dPatchScale = 0;
  int32_t m_nPatchBlendLevels = 8, m_nPatchExpand = 0, m_nPatchSoftEdges = 0;
  uint8_t m_bPatchFlipX = 0, m_bPatchFlipY = 0;
  int32_t m_nPatchClickState = 0;
  // === end of the run processes and pane services =============================

  // === steps of the stroke cycles (doc_cycle_steps.cpp, doc_point_tools.cpp) ===
  // The mask the paint-layer renderers receive (2W x 2H, empty = none) and
  // the run's value map (2W x 2H grey of the input, filled by the analysis
  // when value masking is on; empty = none).
  std::vector<uint8_t> m_runCombinedMask;
  std::vector<uint8_t> m_runValueMap;
  // A mask of the run (W x H, already in the crop's space: the masks painted
  // over the whole input are cut to the crop when they enter the run) scaled
  // (bilinear) to 2W x 2H; empty for an empty mask.
  std::vector<uint8_t> ResampleMaskToFull(const uint8_t* mask, int32_t width, int32_t height) const;
  // The working input at 2W x 2H through an effect; the mean grey of the
  // result (inverted unless invert is set). Empty when the effect fails.
  std::vector<uint8_t> MakeEffectMask(const std::string& effect, int32_t strength, bool invert, int slot);
  // The opacity of a blended stroke at (x, y) by the detail field.
  int32_t TaperByValueMask(int32_t x, int32_t y, int32_t opacity) const;
  // The softened working input of the underpaint (sharp copy in slot 2556).
  bool SoftenWorkingInput();
  void RestoreSharpInput();
  // The dry reveal at the detail entry; true when it ran.
  bool RunDryRevealStep();
  // The brush-size box of the painter pane: level and label.
  void ShowBrushSize(int32_t level, const std::string& label);
  std::string m_sBrushSizeLabel;
  int32_t m_nBrushSizeLevel = 0;
  // The size graph at a refresh: the maximum (and, tied, the minimum) size
  // for stroke T; true when the maximum changed.
  bool ApplySizeGraph(int64_t T, int32_t mode, int64_t underpaintEnd, int32_t maxAtStart, int32_t minAtStart);
  int32_t m_nDryRevealLength = 60;         // the dry reveal's stroke count
  int64_t m_nDryRevealStroke = -1;         // total strokes when the dry reveal ran
  int32_t m_bSoftenedInput = 0;            // slot 2556 holds the sharp input
  // Mouse-assisted painting: the panel's tool (m_nMouseBrushMode), its
  // selected brush and strength; the reveal images of tools 4 and 5.
  std::atomic<int32_t> m_nSelectedBrush{0};
  std::atomic<int32_t> m_nRevealStrength{255};
  int32_t m_nRevealHeld = 0;               // 4 or 5: which reveal images are held
  CISImageEx m_imgRevealFull, m_imgRevealWork;
  float m_fRunSizeMin0 = 0, m_fRunSizeSpan0 = 0;  // m0 and r0
  bool MousePointActive() const { return m_dMouseX.load() != 0 && m_dMouseY.load() != 0; }
  // Lays the stroke of tools 2, 4 and 5 at the mouse point; false when the
  // tool lays nothing there.
  bool LayPointToolStroke(const StrokeCandidate& c, const RunStrokeSettings& turn, int tool);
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
  int32_t m_bKeepTransparencyLayers = 1;   // "Keep Transparency Layers"
  int32_t m_bTransparencyLayersKept = 0;
  std::vector<uint8_t> m_pUnderpaintLayer32;
  int32_t m_nKeptLayerWidth = 0, m_nKeptLayerHeight = 0;
  // The canvas overlay (2W x 2H) at W x H for the display of the loop.
  CISImageEx m_imgCanvasOverlayWork;
  void ResampleOverlayForDisplay();
  // The size graph changed the brush sizes: the painter pane and the
  // full-screen editor re-read them (the frame takes the call to the UI).
  void RefreshPainterSizes();
  // The template's layer stack (m_sRunLayerCompanion, a ".lyr" file) into
  // m_Layers; false when there is none or it is damaged (then reported).
  bool LoadLayerCompanion();
  // --- template change while paused (doc_template_change.cpp) ---
  // The working input made again for changed Faithful/Impress, Wobbly or
  // impression values; the outline goes into detailInput.
  void RebuildInputForTemplateChange(CISImageEx& detailInput);
  // Slot 1100 holds the detail input (the underpaint has ended).
  int32_t m_bWorkingInputReplaced = 0;
  // What status line 1 shows after a template change: "+" and the run's
  // template name; empty when the change gave up.
  std::string m_sTemplateChangeLabel;
  // === end of the steps of the stroke cycles ==================================

  // === run values: grade, input steps and run masks ===========================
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
  // --- input steps (doc_input_steps.cpp) ---
  bool NeedsOutputSizeInput() const;    // a later effect of the run reads the 2W x 2H input
  void ApplyDefocusMask(CISImageEx& image);
  void RunPellixRandomizer();
  CISImageEx m_imgRunInputFull;         // the input at 2W x 2H (kept when needed)
  int32_t m_bRunFullPending = 0;        // the colour steps also treat m_imgRunInputFull
  // The user's masks (8-bit, each at its own size; empty = none).
  std::vector<uint8_t> m_defocusMask, m_detailMask;
  int32_t m_nDefocusMaskW = 0, m_nDefocusMaskH = 0, m_nDetailMaskW = 0, m_nDetailMaskH = 0;
  double m_dDefocusAmount = 50.0;
  // --- run masks (doc_run_masks.cpp) ---
  // The value map (2W x 2H) when value masking is on, and the detail mask
  // with the portrait limits and the border fade (stored at W x H).
  void BuildRunValueMap();
  void BuildRunDetailMask();
  // An 8-bit map resampled bilinearly to dw x dh.
  static std::vector<uint8_t> ResampleMask8(const uint8_t* src, int32_t sw, int32_t sh, int32_t dw, int32_t dh);
  int32_t m_nRunDetailMin = 0, m_nRunDetailMax = 255;
  // --- run reset (doc_run_reset.cpp) ---
  // The run state every run starts from: flags, counters, named working
  // images and the kept layers of the previous run.
  void ResetRunState();
  // === end of the run values ==================================================

  // === the run's input: crop, source picture, masks and direction fields ======
  // --- crop selection and the input services (doc_run_input.cpp) ---
  // The crop drawn over the view: a rectangle (left, top, right, bottom) in a
  // reference space of m_nCropRefWidth x m_nCropRefHeight. It applies while
  // m_bCropActive is set, the rectangle is not empty and the reference size
  // is not zero; a crop of the whole reference space counts as none.
  int32_t m_bCropActive = 0;
  Rect m_rcCrop;
  int32_t m_nCropRefWidth = 1, m_nCropRefHeight = 1;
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
  // The picture the run paints, cropped: the input file read again at full
  // resolution (not for camera raw files), else the loaded input.
  void MakeRunSourceImage();
  const CISImageEx& RunSourceImage() const;
  // The log of the last 10 lines ("0hh:mm:ss text"); safe from any thread.
  void AddLogLine(const std::string& text, bool withTime, int colour);
  std::vector<std::string> GetLogLines() const;
  int32_t m_nDefaultCanvasHalfWidth = 800, m_nDefaultCanvasHalfHeight = 800;
  CISImageEx m_imgRunSource;               // the cropped source of the current run
  CISImageEx m_imgInputThumb;              // the run's working input, fitted into 50 x 30
  int32_t m_nDetailMaskValue = 0, m_nPortraitMaskValue = 60;  // the mask editor's values
  CRunLog m_Log;                            // the lines, with their lock
  // --- the run's direction and sweep fields (doc_run_fields.cpp) ---
  // From the grey working input: the direction field (the Follow pane's own
  // field when "Custom Brush Follow" is on), the sweep field with the sky's
  // swirl blended in, and the switches the stroke search reads.
  void BuildRunDirectionFields(const uint8_t* grey, int32_t W, int32_t H);
  void BlendSwirlIntoFlowField();
  int32_t m_bRunDirectionField = 0;        // strokes follow the direction field
  int32_t m_bRunCustomFollow = 0;          // ... which is the Follow pane's field
  int32_t m_bUseCustomFlow = 0;            // straight strokes take the sweep field's angles
  int32_t m_nAdvSwirlMode = 0;             // 1: the flat-area mask also steers the swirl blend
  // --- the mosaic mask and the effect masks (doc_run_masks.cpp) ---
  // The inverse of a full-size (2W x 2H) mask, brought to the mosaic mask's
  // W x H, replaces it, is taken from it or added to it (saturating); the
  // mosaic then keeps strokes out where the mask holds paint back.
  enum MosaicMerge : int { kMosaicSet = 0, kMosaicSubtract, kMosaicAdd };
  void MergeMaskIntoMosaic(const std::vector<uint8_t>& fullMask, MosaicMerge how);
  // === end of the run's input ===================================================
  // === pause side: saves while paused, quick save, display ====================
  // --- save while paused and the quick save (doc_pause_save.cpp) ---
  // The request is a one-shot handshake: the UI writes the path (a guarded
  // value) and then raises m_bSaveWhilePausedRequest; the paused
  // worker copies the path, saves and only then clears the flag.
  void OnSavePaused();                                   // "Save (Paused)...": the path is asked
  void RequestPausedSave(const std::string& path);
  // While paused: a request with this path; while idle: the output written
  // there, then the next quick-save name. False when nothing was written or
  // asked for (*error says why a write failed).
  bool QuickSave(const std::filesystem::path& path, std::string* error = nullptr);
  // The final pane's base name: the title cut before " #%;/\", its
  // extension replaced by "_WYL_" and the template's title.
  std::string UpdateQuickSaveName();
  // Writes the slot with the canvas texture applied (to the slot, which is
  // restored before the call returns). An empty path asks with the dialog.
  // A failed write reports its message (code 4); false unless written.
  bool SavePausedImage(const std::string& path, int slot, const CISImageEx* texture, int32_t level,
                       const CISImageEx* overlay);
  void ServePausedSaveRequest();                         // the pause loop's poll
  // "Save Double (2x) Size...": dialog, then the enlarged output.
  bool OnSaveDoubleSize();
  // The save dialog with the fixed-folder and remembered-folder rules.
  bool AskSavePath(const SaveDialogRequest& request, std::filesystem::path& chosen);
  // The run holds at a stop point (or the dry reveal): the flag, the beep
  // and the panes' pause notice.
  void PauseAtStopPoint();
  void BeepQuestion();
  Guarded<std::string> m_sPausedSavePath;
  std::string m_sQuickSaveName;
  // --- display refresh and status lines (doc_display.cpp) ---
  // The two status lines of the main frame's info pane (through
  // the host); the last texts are kept for GetStatusLine1/2.
  void SetStatusLine1(const std::string& text);
  void SetStatusLine2(const std::string& text);
  std::string GetStatusLine1() const;
  std::string GetStatusLine2() const;
  // The display bitmap from a W x H slot, or from the full canvas (2W x 2H)
  // with the canvas relief; with status the stroke number (or the spinner
  // while a mouse button is held) goes to status line 2.
  void RefreshDisplay(int slot, bool withStatus);
  void RefreshFullCanvasDisplay(int slot, bool withStatus);
  void RefreshStrokeNumber();
  // The stroke loop's display step: the full canvas at 100 % while that view
  // is on and the run goes, else the display canvas with its texture.
  void RefreshLoopDisplay(bool paused);
  std::string RunPresetName() const;
  std::atomic<int32_t> m_b100PercentView{0};
  std::atomic<int32_t> m_bCanvasChanging{0};
  int32_t m_nSpinner = 0;
  mutable std::mutex m_statusLock;         // guards m_sProcessStatus1/2 for readers
  // === end of the pause side ==================================================

 private:
  CEffectInserts m_effects{*this};
  DocumentHost* m_pHost = &NullDocumentHost();
  PainterSettings m_ownSettings;
  PainterSettings* m_pSettings = &m_ownSettings;
};

}  // namespace wyl
