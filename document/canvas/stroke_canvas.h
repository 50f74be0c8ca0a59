// CStrokeCanvas: the document's stroke canvas. It holds the 2,560 numbered image
// slots, the brush tips' profiles, the coverage, height and transparency maps,
// the direction fields and maps the strokes read, and the renderers that lay,
// score, search and sweep strokes over them (document/canvas/).
#pragma once

#include "document/canvas/behind_worker.h"
#include "document/doc_types.h"

namespace wyl {

class CWYLDoc;
struct DocTestAccess;

class CStrokeCanvas : public DocTypes {
 public:
  explicit CStrokeCanvas(CWYLDoc& doc) : m_doc(doc) {}
  CStrokeCanvas(const CStrokeCanvas&) = delete;
  CStrokeCanvas& operator=(const CStrokeCanvas&) = delete;

  ImageSlot* GetImageSlot(int n) { return IsValidSlot(n) ? &m_imageSlots[n] : nullptr; }
  const ImageSlot* GetImageSlot(int n) const { return IsValidSlot(n) ? &m_imageSlots[n] : nullptr; }
  // False (nothing changed) for a bad slot number or size; bad_alloc when the
  // memory is not there (the slot then keeps the new size and no buffer).
  bool AllocImageSlot(int n, int32_t width, int32_t height);
  void FreeImageSlot(int n);
  bool IsImageSlotEmpty(int n) const;
  void ClearImageSlot(int n);
  void DownsampleImageSlot(int dst, int src);
  void UpdateZoomLoupe(int shown, int source, bool enabled);
  // The run's slot set-up: 1100, 1110 (2W x 2H), 1000 and 0, each cleared;
  // the working size and the coverage map follow.
  bool PrepareStrokeSlots(int32_t width, int32_t height);
  void ResetCoverageMap();
  // Each lays one stamp of a tip where `at` puts it.
  void StampBrush(const StampPlacement& at, int32_t* errorMap, const StampParams& p);
  void StampBrushPaintLayer(const StampPlacement& at, const StampParams& p);
  void StampBrushPaintLayerCube(const StampPlacement& at, const StampParams& p);
  void StampBrushTinted(const StampPlacement& at, const StampParams& p);
  void StampBrushTintedCube(const StampPlacement& at, const StampParams& p);
  // The paint-layer stamp (tinted or not) laid behind the caller when stamps
  // run in parallel, so that the next stroke's search goes on meanwhile (the
  // search reads none of what it writes); at once when they run serially.
  // FinishLayerStamps waits for them: everything else that reads or writes the
  // paint layer, its height or its transparency calls it first.
  void StampLayerBehind(const StampPlacement& at, const StampParams& p, bool tinted);
  void FinishLayerStamps() { m_layerBehind.Wait(); }
  // Image and colour brushes, footprint marker and footprint colour.
  void StampImageThroughBrush(const StampPlacement& at, int32_t* errorMap, const CISImageEx& image, int32_t opacity);
  void StampImageThroughBrushPaintLayer(const StampPlacement& at, const CISImageEx& image, int32_t opacity);
  void StampGreyThroughBrush(const StampPlacement& at, int32_t* errorMap, int32_t strokeType, uint8_t grey,
                             int32_t opacity);
  void StampColourThroughBrushPaintLayer(const StampPlacement& at, int32_t strokeType, uint32_t colour,
                                         int32_t opacity);
  void MarkBrushFootprint(const StampPlacement& at, uint8_t* map, int32_t mapW, int32_t mapH, uint8_t value) const;
  // The colour a blended stroke takes from `source` under its footprint: the
  // tip-weighted mean, with the pixels far from it in colour set aside, so a
  // footprint that reaches a little over an edge keeps its own side's colour.
  uint32_t SampleFootprintMeanColour(const StampPlacement& at, const uint32_t* source) const;

  // --- scoring (doc_score.cpp), error map and the candidate searches (doc_search.cpp) ---
  int64_t ScoreStrokeFine(int s, int32_t x, int32_t y, int32_t hw, int32_t hh, float k, float theta,
                          int64_t bar, const int32_t* D, int refSlot) const;
  int64_t ScoreStrokeCoarse(int s, int32_t x, int32_t y, int32_t hw, int32_t hh, float k, float theta,
                            int64_t bar, const int32_t* D, int refSlot) const;
  // The brush search's score, in pixel units (the lattice sum times the
  // pixels a lattice point stands for): the coarse lattice for strokes wide
  // enough to hold several of its points across, finer ones for narrower
  // strokes, so that a small stroke is seen by its own pixels and not lost
  // between the coarse points. The bar is in the same units. While the run
  // searches a blended stroke (m_nScoreMix > 0) the colour scored is the
  // one the stroke lays. The refinement's score is the same on every pixel.
  int64_t ScoreStrokeSearch(int s, int32_t x, int32_t y, int32_t hw, int32_t hh, float k, float theta,
                            int64_t bar, const int32_t* D, int refSlot) const;
  // The same with its passes kept: the probe, and the finer sum when the
  // probe cleared the bar. The score for any other bar b follows from them
  // without scoring again: the probe when 4 b >= 5 probe, else the finer sum.
  struct SearchPasses {
    int64_t probe = 0, full = 0;
    bool finer = false;
  };
  int64_t ScoreStrokeSearch(int s, int32_t x, int32_t y, int32_t hw, int32_t hh, float k, float theta,
                            int64_t bar, const int32_t* D, int refSlot, SearchPasses& passes) const;
  int64_t ScoreStrokeRefine(int s, int32_t x, int32_t y, int32_t hw, int32_t hh, float k, float theta,
                            int64_t bar, const int32_t* D, int refSlot) const;
  // The score on every pixel of a stroke that lays `colour` (0x00RRGGBB)
  // mixed into its tip by `mix` (0..255, as the stamp mixes it; 0: the tip's
  // own colours): above 0 where it brings its footprint nearer the picture.
  int64_t ScoreStrokeLaidColour(int s, int32_t x, int32_t y, int32_t hw, int32_t hh, float k, float theta,
                                const int32_t* D, int refSlot, int32_t mix, uint32_t colour) const;
  int SampleStrokeFootprint(int s, int32_t x, int32_t y, int32_t hw, int32_t hh, float k, float theta,
                            const uint8_t* mask, int32_t maskW, int32_t maskH) const;
  float SampleValueMap(float x, float y, float minimum, float range, float fallback) const;
  int32_t ScaleJitterByStructure(int32_t jitter, int32_t x, int32_t y) const;
  void ComputeDifferenceMap(int32_t* map) const;
  // One candidate search. Per-candidate tasks draw from their own Mersenne
  // Twister seeded task * 7919 + base + 7919; each task's bar is the best
  // known when its wave of tasks starts and ties go to the lowest task, so
  // serial and parallel runs choose the same stroke.
  StrokeCandidate RunCandidateSearch(const StrokeSearchPlan& search, SearchRandom& threadRng, bool parallel);
  StrokeCandidate RunBrushSearch(const StrokeSearchPlan& search, SearchRandom& threadRng, bool parallel);
  // The brush tip's own stroke angle (brush-angle table, radians).
  float GetBrushTipAngle(int brushIndex) const;

  // --- brush analysis and curved strokes (doc_sweep.cpp) ---
  const BrushTipProfile* AnalyzeBrushTip(int slot, float axisAngle);
  void RenderPathStroke(int slot, const PathPoint* path, int n, float step, float scale, float cap,
                        float ceiling, float axisAngle, int target, int32_t* errorMap, const StampParams& p,
                        const uint32_t* pathColours);
  // `full` holds the full canvas's stamp values; null: the same as `p`.
  int PaintCurvedStrokes(int slot, float axisAngle, int64_t G, int32_t x, int32_t y, float scale,
                         float rotation, int32_t* errorMap, const StampParams& p,
                         const StampParams* full = nullptr);
  int64_t ScoreSweepPath(int slot, const PathPoint* path, int n, float step, float scale, float cap,
                         float ceiling, float axisAngle, const int32_t* errorMap);
  bool IsProtectedAt(int32_t x, int32_t y, int32_t threshold) const;
  int32_t GetDetailFieldAt(int32_t x, int32_t y) const;
  bool IsDetailFieldLow(int32_t x, int32_t y) const;
  int32_t GetSweepFieldSmooth() const;

  // The sweep-path values: structure smoothness, detail sensitivity,
  // minimum stroke length (percent), curvature (tenths of a degree) and
  // flowing strokes. The painting uses the custom set while it is on, else
  // its own (the template's); the custom set starts from the painting's the
  // first time it is switched on.
  struct SweepValues {
    int32_t smooth = 20, sensitivity = 6, minLength = 55, curvature = 50, flowing = 0;
    friend bool operator==(const SweepValues&, const SweepValues&) = default;
  };
  bool IsCustomSweep() const { return m_bCustomSweep != 0; }
  void SetCustomSweep(bool on) { m_bCustomSweep = on ? 1 : 0; }
  bool IsCustomSweepInitialised() const { return m_bCustomSweepInit != 0; }
  void MarkCustomSweepInitialised() { m_bCustomSweepInit = 1; }
  SweepValues CustomSweep() const;
  void SetCustomSweepValues(const SweepValues& v);
  SweepValues PaintingSweep() const;
  SweepValues TemplateSweep() const;
  SweepValues EffectiveSweep() const { return IsCustomSweep() ? CustomSweep() : PaintingSweep(); }

  // --- coverage top-up (doc_coverage.cpp) ---
  void RunCoveragePass(const CoveragePassArgs& args);

  // --- brush-sheet recolouring (doc_colour_adjust.cpp) ---
  static void AdjustHueLightSat(uint8_t* buffer, int32_t width, int32_t height, int32_t bytesPerPixel,
                                int32_t hue, int32_t lightness, int32_t saturation);

  // --- canvas finishing (doc_canvas.cpp) ---
  void ApplyCanvasToImageSlot(int slot, const CISImageEx* texture, int32_t level, bool withOversketch,
                              const CISImageEx* layer);
  void ApplyOversketchToImageSlot(int slot);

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
  StrokeCandidate ChooseRunStroke(const RunStrokeSettings& turn);
  bool LayRunStroke(const StrokeCandidate& c, const RunStrokeSettings& turn);
  float DrawRunAngle(SearchRandom& rng, int slot, int32_t x, int32_t y) const;
  // The edges of the working input (slot 1100) at the scale of the detail
  // strokes (doc_edges.cpp): where the picture has a clear local edge, the
  // direction along it; elsewhere none. The run builds them when its detail
  // strokes begin, and the strokes then lie along such edges instead of
  // following the direction field, which is smoothed over larger forms and
  // would lay them across a mouth or a window frame.
  void BuildEdgeTangents();
  void ClearEdgeTangents();
  // The angle along the edge at (x, y) (the image's counter-clockwise angle,
  // in radians) and true, or false where there is no clear edge.
  bool EdgeTangentAt(int32_t x, int32_t y, float& angle) const;
  // Where the detail strokes go (doc_edges.cpp): each detail stroke's search
  // keeps near one site, drawn over the working size by the error map (most
  // where the painting misses the picture's edges), so that the detail
  // strokes spread over all the places that need them instead of piling up
  // where the error is largest. The map is built from the error map now and
  // then while the detail strokes run; DrawDetailPosition is false (and
  // draws nothing) without it.
  void BuildDetailNeed(const int32_t* errorMap);
  void ClearDetailNeed();
  // The faces of the picture (0..1 a working pixel; empty: none): a
  // portrait's face draws more of the detail strokes than the rest, as a
  // painter spends the most care on the eyes and the mouth.
  void SetDetailFaces(std::vector<float> faces);
  bool HasDetailNeed() const { return m_nNeedTotal > 0; }
  bool DrawDetailPosition(SearchRandom& rng, int32_t& x, int32_t& y) const;
  // A place within a few pixels of the site (sx, sy), on the canvas.
  bool DrawNearDetailSite(SearchRandom& rng, int32_t sx, int32_t sy, int32_t& x, int32_t& y) const;
  // The detail strokes' scores (doc_score.cpp): while prepared, the search's
  // and the refinement's scores are divided by the fourth root of the
  // stroke's footprint, so that a small stroke that fits a small form beats
  // a large one whose sum is larger only for its size, while on broad even
  // forms the larger stroke still wins. RawDetailScore turns such a score
  // back into the plain sum (the curved strokes measure against that).
  void PrepareDetailScores();
  void ClearDetailScores();
  int64_t RawDetailScore(int s, float k, int64_t score) const;

  // The eight-pixel AVX2 form of a row run of count stamped pixels from
  // column x0 (tip position tx, ty) of a stamp without value map, fade or
  // jitter (and not the tinted family's type 3), the last block masked;
  // returns the count of pixels stamped (doc_strokes_avx2.cpp).
  static int32_t StampLayerRunAvx2(const PaintLayerStampState& st, int32_t y, int32_t x0, int32_t count,
                                   int64_t tx, int64_t ty);

  // --- what the other parts of the document read and set ---
  // The oversketch images (.pn1, .pn2, .pn3) and their mode, strength and offset.
  const CISImageEx* Oversketch(int i) const { return m_pOversketch[i]; }
  void SetOversketch(int i, const CISImageEx* image) { m_pOversketch[i] = image; }
  int32_t OversketchMode() const { return m_nOversketchMode; }
  void SetOversketchMode(int32_t mode) { m_nOversketchMode = mode; }
  int32_t OversketchStrength() const { return m_nOversketchStrength; }
  void SetOversketchStrength(int32_t strength) { m_nOversketchStrength = strength; }
  int32_t OversketchOffset() const { return m_nOversketchOffset; }
  void SetOversketchOffset(int32_t offset) { m_nOversketchOffset = offset; }

  // The numbered slots (GetImageSlot checks the number) and the tips' profiles.
  std::array<ImageSlot, kImageSlotCount>& ImageSlots() { return m_imageSlots; }
  const std::array<ImageSlot, kImageSlotCount>& ImageSlots() const { return m_imageSlots; }
  const std::array<std::unique_ptr<BrushTipProfile>, kImageSlotCount>& BrushProfiles() const {
    return m_brushProfiles;
  }
  // The brush tips changed: the profiles made of the old ones are stale.
  int32_t BrushGeneration() const { return m_nBrushGeneration; }
  void NextBrushGeneration() { ++m_nBrushGeneration; }
  int64_t ScratchCapacity() const { return m_nScratchCapacity; }
  // The working size W x H (set by PrepareStrokeSlots).
  int32_t WorkWidth() const { return m_nWorkWidth; }
  int32_t WorkHeight() const { return m_nWorkHeight; }

  // Coverage (W x H), transparency and height (2W x 2H) maps; empty = absent.
  std::vector<uint8_t>& CoverageMap() { return m_coverageMap; }
  const std::vector<uint8_t>& CoverageMap() const { return m_coverageMap; }
  int32_t CoverageTracking() const { return m_bCoverageTracking; }
  void SetCoverageTracking(int32_t on) { m_bCoverageTracking = on; }
  std::vector<uint8_t>& TransparencyMap() { return m_transparencyMap; }
  const std::vector<uint8_t>& TransparencyMap() const { return m_transparencyMap; }
  std::vector<uint8_t>& HeightMap() { return m_heightMap; }
  const std::vector<uint8_t>& HeightMap() const { return m_heightMap; }
  int32_t HeightLevelMode() const { return m_bHeightLevelMode; }
  void SetHeightLevelMode(int32_t mode) { m_bHeightLevelMode = mode; }
  int32_t HeightCeiling() const { return m_nHeightCeiling; }
  void SetHeightCeiling(int32_t ceiling) { m_nHeightCeiling = ceiling; }
  int32_t HeightRate() const { return m_nHeightRate; }
  void SetHeightRate(int32_t rate) { m_nHeightRate = rate; }
  int32_t HeightGain() const { return m_nHeightGain; }
  void SetHeightGain(int32_t gain) { m_nHeightGain = gain; }
  // The run's divided colour: each blended stroke's colour turned from its
  // place's toward warm or cool by chance, by up to this many levels (0:
  // none), each dot of the coverage top-up by up to topUp.
  void SetDivideAmount(int32_t amount, int32_t topUp) {
    m_nDivide = amount;
    m_nTopUpDivide = topUp;
  }
  int32_t ThicknessIncrement() const { return m_nThicknessIncrement; }
  bool Is360Mode() const { return m_b360Mode != 0; }
  // The application's switch: row-parallel stamps.
  int32_t MultiThreading() const { return m_bMultiThreading; }
  void SetMultiThreading(int32_t on) { m_bMultiThreading = on; }
  // On while the run lays its stroke: the curved strokes' paint-layer paths
  // are then drawn and laid behind too.
  int32_t LayBehind() const { return m_bLayBehind; }

  // The zoom loupe and the relative mouse position over the picture it shows.
  const CQuickBitmap& ZoomLoupe() const { return m_zoomLoupe; }
  double LoupeX() const { return m_dLoupeX; }
  double LoupeY() const { return m_dLoupeY; }
  void SetLoupeX(double x) { m_dLoupeX = x; }
  void SetLoupeY(double y) { m_dLoupeY = y; }
  // Mouse-assisted painting: the panel's tool and its selected brush; the
  // point and the curved strokes' last start.
  int32_t MouseBrushMode() const { return m_nMouseBrushMode; }
  void SetMouseBrushMode(int32_t mode) { m_nMouseBrushMode = mode; }
  int32_t SelectedBrush() const { return m_nSelectedBrush.load(); }
  void SetSelectedBrush(int32_t brush) { m_nSelectedBrush = brush; }
  double MousePaintX() const { return m_dMousePaintX; }
  double MousePaintY() const { return m_dMousePaintY; }
  const float* LastSweepStart() const { return m_fLastSweepStart; }

  // Direction fields and maps.
  CBrushFlowField& FeatureField() { return m_featureField; }
  const CBrushFlowField& FeatureField() const { return m_featureField; }
  CBrushFlowField& SweepField() { return m_sweepField; }
  const CBrushFlowField& SweepField() const { return m_sweepField; }
  const std::vector<uint8_t>& StructureMap() const { return m_structureMap; }
  int32_t StructureW() const { return m_nStructureW; }
  int32_t StructureH() const { return m_nStructureH; }
  const std::vector<uint8_t>& FlatBlendMap() const { return m_flatBlendMap; }
  int32_t FlatBlendW() const { return m_nFlatBlendW; }
  int32_t FlatBlendH() const { return m_nFlatBlendH; }
  std::vector<uint8_t>& SmartSizeMap() { return m_smartSizeMap; }
  const std::vector<uint8_t>& SmartSizeMap() const { return m_smartSizeMap; }
  int32_t SmartSizeW() const { return m_nSmartSizeW; }
  int32_t SmartSizeH() const { return m_nSmartSizeH; }
  void SetSmartSizeW(int32_t w) { m_nSmartSizeW = w; }
  void SetSmartSizeH(int32_t h) { m_nSmartSizeH = h; }
  // The brush tips' own angles (radians, 100 entries; empty = no table).
  std::vector<float>& BrushTipAngles() { return m_brushTipAngles; }
  const std::vector<float>& BrushTipAngles() const { return m_brushTipAngles; }
  // The photograph the sweep field is built from (set by the run).
  const CISImageEx* StrokeInput() const { return m_pStrokeInput; }
  void SetStrokeInput(const CISImageEx* image) { m_pStrokeInput = image; }
  // The painting thread's generator.
  SearchRandom& StrokeRng() { return m_strokeRng; }
  // Natural border width at the working size.
  int32_t BorderMargin() const { return m_nBorderMargin; }
  void SetBorderMargin(int32_t margin) { m_nBorderMargin = margin; }

 private:
  friend struct DocTestAccess;  // tests that set up a state no run makes

  void FreeAllImageSlots();
  void StampBrushPaintLayerParallel(const StampPlacement& at, const StampParams& p);
  void StampBrushTintedParallel(const StampPlacement& at, const StampParams& p);
  // Row bodies of the parallel forms (also run serially, same bytes).
  void StampPaintLayerRows(int32_t row, const PaintLayerStampState& st) const;
  void StampTintedRows(int32_t row, const PaintLayerStampState& st) const;
  // Eight-lane AVX2 twins: the same scores; the scorers hand over to them
  // while the stroke engine's AVX2 switch is on.
  int64_t ScoreStrokeFineAvx2(int s, int32_t x, int32_t y, int32_t hw, int32_t hh, float k, float theta,
                              int64_t bar, const int32_t* D, int refSlot) const;
  int64_t ScoreStrokeCoarseAvx2(int s, int32_t x, int32_t y, int32_t hw, int32_t hh, float k, float theta,
                                int64_t bar, const int32_t* D, int refSlot) const;
  void ScoreRandomCandidateTask(int task, uint32_t base, const StrokeSearchPlan& search,
                                StrokeSearchShared& shared) const;
  void BrushCandidateTask(int task, uint32_t base, const StrokeSearchPlan& search,
                          StrokeSearchShared& shared) const;
  StrokeCandidate SearchBrushCandidates(int brush, SearchRandom& rng, const StrokeSearchPlan& search,
                                        StrokeCandidate best) const;
  void SamplePathColors(const PathPoint* path, int n, float offset, std::vector<uint32_t>& colours) const;
  void PaintSweepPath(const std::vector<PathPoint>& path, const SweepContext& ctx);
  int32_t GetSweepAmpThreshold() const;
  void OversketchPixel(int slot, size_t index, const uint8_t* t1, const uint8_t* t2, const uint8_t* t3, double a);
  void PlaceRunPosition(int32_t& x, int32_t& y) const;

  CWYLDoc& m_doc;
  const CISImageEx* m_pOversketch[3] = {nullptr, nullptr, nullptr};  // .pn1, .pn2, .pn3
  int32_t m_nOversketchMode = 0, m_nOversketchStrength = 0, m_nOversketchOffset = 0;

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
  int32_t m_nDivide = 0;
  int32_t m_nTopUpDivide = 0;
  int32_t m_nThicknessIncrement = 1;
  int32_t m_b360Mode = 0;
  int32_t m_bLayBehind = 0;
  int32_t m_bMultiThreading = 1;           // the application's switch: row-parallel stamps
  CQuickBitmap m_zoomLoupe;
  double m_dLoupeX = 0, m_dLoupeY = 0;     // relative mouse position over the picture
  // Mouse-assisted painting and the curved strokes.
  double m_dMousePaintX = 0, m_dMousePaintY = 0;
  int32_t m_nMouseBrushMode = 0;
  float m_fLastSweepStart[2] = {-1.0f, -1.0f};
  // Direction fields and maps.
  CBrushFlowField m_featureField;
  CBrushFlowField m_sweepField;
  std::vector<float> m_edgeTangent;  // W x H angles, NaN where no clear edge
  int32_t m_nEdgeW = 0, m_nEdgeH = 0;
  std::vector<uint8_t> m_edgeWeight;  // W x H: how clear the edge is, 0..255
  std::vector<float> m_detailFaces;   // W x H: how far inside a face, 0..1 (empty: none)
  // The detail draw: cumulative need over cells of kNeedCell pixels.
  std::vector<uint64_t> m_needCumulative;
  uint64_t m_nNeedTotal = 0;
  int32_t m_nNeedCellsX = 0, m_nNeedCellsY = 0, m_nNeedW = 0, m_nNeedH = 0;
  // The opaque pixels of each tip at scale 1 (empty: plain scores).
  std::vector<float> m_detailTipArea;
  std::vector<uint8_t> m_structureMap;
  int32_t m_nStructureW = 0, m_nStructureH = 0;
  std::vector<uint8_t> m_flatBlendMap;
  int32_t m_nFlatBlendW = 0, m_nFlatBlendH = 0;
  std::vector<uint8_t> m_smartSizeMap;
  int32_t m_nSmartSizeW = 0, m_nSmartSizeH = 0;
  // (The detail-field switch and threshold, m_bDetailField and
  // m_nDetailFieldThresh, are template fields of the base class.)
  // The brush tips' own angles (radians, 100 entries; empty = no table).
  std::vector<float> m_brushTipAngles;
  // The photograph the sweep field is built from (set by the run).
  const CISImageEx* m_pStrokeInput = nullptr;
  SearchRandom m_strokeRng;                // the painting thread's generator
  int32_t m_nBorderMargin = 0;           // natural border width at the working size
  // While the run searches: the blend its strokes lay the picture's colour
  // with (0 = the tips' own colours), which the search scores measure.
  int32_t m_nScoreMix = 0;
  // Mouse-assisted painting: the panel's tool (m_nMouseBrushMode), its
  // selected brush and strength; the reveal images of tools 4 and 5.
  std::atomic<int32_t> m_nSelectedBrush{0};

  int32_t m_bCustomSweep = 0, m_nCustomSweepSmooth = 20, m_nCustomSweepThresh = 6,
          m_nCustomSweepMinLen = 55, m_nCustomSweepTurn = 50, m_bCustomSweepFlowing = 0;
  int32_t m_bCustomSweepInit = 0;
  // The stamp laid behind, queued after the ones posted before it: the tip
  // is tipPixels (tipW x tipH) where `at` puts it (its slot number unused);
  // `first` runs before it on the same thread (it may fill the tip).
  void PostLayerStamp(const uint32_t* tipPixels, int32_t tipW, int32_t tipH, const StampPlacement& at,
                      const StampParams& p, bool tinted, std::function<void()> first);
  // Buffers of the paths drawn behind, one a path queued; its job hands it
  // back when done.
  std::mutex m_behindBuffersLock;
  std::vector<std::vector<uint32_t>> m_behindBuffers;
  // Last, so that a stamp still being laid is done before the rest goes.
  BehindWorker m_layerBehind;
};

}  // namespace wyl
