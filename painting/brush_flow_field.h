// The stroke direction field: a grid of byte angles (b/256 of a turn) with an
// optional strength map, the lookups strokes make, the smoothed doubled-angle
// maps, the mouse edits of the brush flow view, the glyph drawing of the
// monitors, the stored record and the builders from a photograph.
#pragma once

#include <cstdint>
#include <vector>

namespace wyl {

class Archive;
class CSwirlField;

// Owns its four maps; the swirl field is only referenced. Lookups are
// read-only and may run on many threads at once; builders, Smooth, Init,
// Clear and the copies must not overlap them.
class CBrushFlowField {
 public:
  enum Mode : int32_t { kRandomAngle = 0, kDefaultAngle = 1, kVortexEngine = 2 };
  static constexpr int32_t kMaxCells = 2000;

  CBrushFlowField() = default;

  // --- life cycle ----------------------------------------------------------
  void Init(int32_t n, uint8_t angleByte);
  void Clear();
  void FreeStrengthMap() { m_strength.clear(); }
  void FreeSmoothedMaps() {
    m_smoothed.clear();
    m_coherence.clear();
  }
  void CopyFrom(const CBrushFlowField* src);
  void CopyAnglesFrom(const CBrushFlowField* src);
  bool SameAngles(const CBrushFlowField* other) const;
  // Stores or loads the record. Loading refuses a record whose size is
  // negative, above 2000 cells a side, or non-zero without an angle map: the
  // field is then left empty and false is returned (a short record throws
  // ArchiveError, also leaving the field empty).
  bool Serialize(Archive& ar);

  // --- builders ------------------------------------------------------------
  void ComputeFromImage(const uint8_t* grey, int32_t w, int32_t h, double regularization, int32_t size);
  void AnalyzeGradients(const uint8_t* buf, int32_t w, int32_t h, int32_t channels);
  void RecomputeStrength(const uint8_t* grey, int32_t w, int32_t h, double regularization);
  void ComputeStructureTensor(const uint8_t* grey, int32_t w, int32_t h, double regularization,
                              int32_t size, int32_t radius);
  void Smooth(int32_t radius, int32_t passes);

  // --- lookups -------------------------------------------------------------
  double GetAngleAt(int32_t x, int32_t y, int32_t w, int32_t h, double fallback, double offset) const;
  double SampleAt(int32_t x, int32_t y, int32_t w, int32_t h, double fallback, double offset,
                  int32_t minWeight, const CBrushFlowField* fallbackField) const;
  bool GetSmoothedAngleAt(int32_t x, int32_t y, int32_t w, int32_t h, double& angle) const;
  double GetRawAngleAt(int32_t x, int32_t y, int32_t w, int32_t h, double offset) const;

  // --- editing (view coordinates) -------------------------------------------
  void SetAngleInEllipse(int32_t x, int32_t y, int32_t viewW, int32_t viewH, double angle, double size);
  void CopyAnglesInEllipse(int32_t x, int32_t y, int32_t viewW, int32_t viewH, double size,
                           const CBrushFlowField* src);
  void RandomizeInEllipse(int32_t x, int32_t y, int32_t viewW, int32_t viewH, double size);
  void SetAngleAlongStroke(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t viewW, int32_t viewH,
                           double angle, double size);
  void CopyAnglesAlongStroke(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t viewW,
                             int32_t viewH, const CBrushFlowField* src, double size);
  void RandomizeAlongStroke(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t viewW,
                            int32_t viewH, double size);

  void DrawGlyphs(uint8_t* buf, int32_t w, int32_t h, int32_t spacing) const;

  // --- access --------------------------------------------------------------
  int32_t GetWidth() const { return m_nWidth; }
  int32_t GetHeight() const { return m_nHeight; }
  bool HasAngleMap() const { return !m_angles.empty(); }
  bool HasStrengthMap() const { return !m_strength.empty(); }
  bool HasSmoothedMaps() const { return !m_smoothed.empty() && !m_coherence.empty(); }
  const uint8_t* GetAngleMap() const { return m_angles.empty() ? nullptr : m_angles.data(); }
  const uint8_t* GetStrengthMap() const { return m_strength.empty() ? nullptr : m_strength.data(); }
  uint8_t* GetAngleMap() { return m_angles.empty() ? nullptr : m_angles.data(); }
  uint8_t* GetStrengthMap() { return m_strength.empty() ? nullptr : m_strength.data(); }
  const uint8_t* GetSmoothedAngleMap() const { return m_smoothed.empty() ? nullptr : m_smoothed.data(); }
  const uint8_t* GetCoherenceMap() const { return m_coherence.empty() ? nullptr : m_coherence.data(); }

  float m_fDefaultAngle = 0;  // radians, answer of mode 1
  int32_t m_nMode = kRandomAngle;
  int32_t m_nThreshold = 240;
  const CSwirlField* m_pSwirl = nullptr;  // mode 2, not owned
  int32_t m_nAngleOffset = 0;             // degrees, baked into built angles

 private:
  bool CellOf(int32_t x, int32_t y, int32_t w, int32_t h, int32_t& cx, int32_t& cy) const;
  template <class Op>
  void ForEllipse(int32_t x, int32_t y, int32_t viewW, int32_t viewH, double size, Op op);
  template <class Op>
  void AlongStroke(int32_t x0, int32_t y0, int32_t x1, int32_t y1, double size, Op op);

  int32_t m_nWidth = 0, m_nHeight = 0;
  std::vector<uint8_t> m_angles, m_strength, m_smoothed, m_coherence;
};

// Box mean of radius r along one line of `count` samples `stride` apart,
// dividing by the number of samples inside the line (single-precision
// running sum). `line` is scratch of count floats.
void BoxPassLine(float* data, int32_t count, int32_t stride, int32_t r, float* line);
void BoxPass2D(float* plane, int32_t w, int32_t h, int32_t r);
void FindMinMax(const float* values, int32_t w, int32_t h, float& mn, float& mx);
void NormalizeRange(float* values, int32_t w, int32_t h, float a, float b);

}  // namespace wyl
