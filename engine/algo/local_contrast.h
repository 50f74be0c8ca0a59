// The local contrast operator: edge-aware recursive lower and upper envelopes
// of the local brightness, a linear stretch of every pixel from its envelope
// range to [0, 1], an optional minimum range (the strength), and a power
// curve per pixel that lifts shadows and tames highlights.
#pragma once

#include <cstdint>

#include "engine/algo/planar_bitmap.h"

namespace wyl::engine {

// The one-channel maps are caches: Process rebuilds only what a setter marked
// as changed or what is missing. SetImage invalidates everything.
class CLocalContrast {
 public:
  CLocalContrast();
  virtual ~CLocalContrast() = default;

  void SetImage(const uint8_t* bgra, int width, int height);
  void SetMode(int mode);  // 0 intensity envelopes, 1 channel min / max
  void SetChannelSmoothing(float s);
  void SetRadius(float r);
  void SetStrength(float s);
  void SetHaloRadius(float h);
  void SetRecovery(float shadow, float highlight);
  void Process();
  void WriteResult(uint8_t* bgra, int width, int height) const;
  void ReleaseMaps();

  // The filters, public for the tests and the nodes that reuse them.
  static void Smooth(CPlanarBitmap& map, float r);
  static void MaxEnvelopeUniform(CPlanarBitmap& map, float r);
  static void MinEnvelopeUniform(CPlanarBitmap& map, float r);
  void MaxEnvelope(CPlanarBitmap& map, float r) const;
  void MinEnvelope(CPlanarBitmap& map, float r) const;

  const CPlanarBitmap& GetImage() const { return m_image; }
  const CPlanarBitmap& GetLower() const { return m_lower; }
  const CPlanarBitmap& GetUpper() const { return m_upper; }
  const CPlanarBitmap& GetEdgeWeights() const { return m_edges; }

 private:
  void UpdateEdgeMap();
  void RowEdges(CPlanarBitmap& out) const;
  void ColumnEdges(CPlanarBitmap& out) const;
  void EnsureIntensity();
  void EnvelopesFromIntensity(float r);
  void EnvelopesFromChannels(float r);
  void WidenRange();
  void Normalize();
  void NormalizeWithRecovery();
  template <bool kMax>
  void EdgeAwareEnvelope(CPlanarBitmap& map, float r) const;

  CPlanarBitmap m_intensity;
  CPlanarBitmap m_chanMin;
  CPlanarBitmap m_chanMax;
  CPlanarBitmap m_lower;
  CPlanarBitmap m_upper;
  CPlanarBitmap m_smoothed;
  CPlanarBitmap m_edges;
  uint8_t m_bEnvelopesChanged = 1;
  uint8_t m_bRecoveryChanged = 1;
  uint8_t m_bEdgesChanged = 1;
  double m_dLnHalf;
  CPlanarBitmap m_image;
  int m_nMode = 1;
  float m_fChannelSmoothing = 20.0f;
  float m_fRadius = 10.0f;
  float m_fStrength = 0.6f;
  float m_fHaloRadius = 0.0f;
  float m_fShadowRecovery = 0.0f;
  float m_fHighlightRecovery = 0.0f;
};

}  // namespace wyl::engine
