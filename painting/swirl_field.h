// The swirl field: rotating vortices laid over a small working map, evaluated
// once per cell into a byte angle map that strokes then sample. Built by the
// swirl and sky step and by previews; read concurrently by stroke tasks.
#pragma once

#include <cstdint>
#include <vector>

namespace wyl {

struct SwirlParams {
  int32_t vortexCount = 0;
  float radiusFraction = 0.26f;
  float scatter = 0.7f;
  uint32_t seed = 12345;
  float spiral = 0.32f;
  float calmCentre = 0.18f;
  int32_t compactFalloff = 0;
  int32_t spinMode = 0;
  float driftAngle = 0;  // degrees
  float driftStrength = 0.45f;
  float residual = 0.25f;
  int32_t anchorToLights = 0;
  int32_t anchoredCount = 3;
};

struct CSwirlParams;
// The field's parameters from the template's swirl knobs.
SwirlParams SwirlParamsFromKnobs(const CSwirlParams& knobs);

struct SwirlVortex {
  float x, y, radius;
  int32_t spin;
  int32_t anchored;
};

// Owns its vortex list and its three byte maps; Build copies the masks it is
// given. Build must not overlap any query; queries only read.
class CSwirlField {
 public:
  static constexpr int32_t kMaxSide = 8192;
  CSwirlField() = default;

  // A side under 2 stores only the size and the parameters and empties every
  // map and the vortex list, so no query can index maps of another shape.
  void Build(int32_t width, int32_t height, const SwirlParams& params, const uint8_t* placementMask,
             const uint8_t* guide, const uint8_t* skyWeight);

  bool GetVectorAt(float x, float y, float& vx, float& vy) const;
  bool IsInMask(float u, float v) const;
  void EvaluateAt(float x, float y, float& ux, float& uy) const;
  float SkyWeightAt(float x, float y) const;

  int32_t GetWidth() const { return m_nWidth; }
  int32_t GetHeight() const { return m_nHeight; }
  const SwirlParams& GetParams() const { return m_params; }
  const std::vector<SwirlVortex>& GetVortices() const { return m_vortices; }
  const uint8_t* GetAngleMap() const { return m_angleMap.empty() ? nullptr : m_angleMap.data(); }

 private:
  void PlaceVortices(const uint8_t* mask, const uint8_t* guide);

  int32_t m_nWidth = 0, m_nHeight = 0;
  SwirlParams m_params;
  std::vector<SwirlVortex> m_vortices;
  std::vector<uint8_t> m_angleMap;
  std::vector<uint8_t> m_mask;
  std::vector<uint8_t> m_sky;
};

}  // namespace wyl
