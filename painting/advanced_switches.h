// CAdvancedSwitches: the settings block of the flow-ink effect and the sky
// vortex strokes, 43 integers with defaults and a tagged archive that the
// template settings record embeds, and its conversion into the records the
// flow-ink engine and the sky vortex strokes consume.
#pragma once

#include <cstdint>

namespace wyl {

class Archive;
struct FlowInkParams;
struct SkyVortexParams;

class CAdvancedSwitches {
 public:
  CAdvancedSwitches() { SetDefaults(); }
  void SetDefaults();
  // Storing writes 55 ints (220 bytes). Loading sets the defaults first, reads
  // the sections present and converts an older edge-thickness stage.
  void Serialize(Archive& ar);

  bool EdgesActive() const { return m_bEdgeOn != 0 && m_nEdgeStrength > 0; }
  bool LinesActive() const { return m_bLineOn != 0 && m_nLineStrength > 0; }
  bool SkyActive() const { return m_bSky != 0 && m_nSkyStrength > 0; }
  bool IsActive() const { return EdgesActive() || LinesActive() || SkyActive(); }

  // Write the block-derived fields over a record the caller constructed (its
  // other fields keep the engine constants); the block is not changed.
  void GetFlowInkParams(FlowInkParams& p) const;
  void GetSkyVortexParams(SkyVortexParams& p) const;

  int32_t m_bEnable, m_nTiming, m_bEdgeOn, m_bLineOn, m_nEdgeStrength, m_nEdgeCutoff,
      m_nEdgeSolid, m_nEdgeInk, m_nEdgeThick, m_nEdgeSoft, m_bEdgeSketch, m_nEdgeOvershoot,
      m_nEdgeThickScale, m_nSketchDens, m_nLineStrength, m_nLineDensity, m_nLineSmooth,
      m_nLineThick, m_nLineRich, m_nLineTaper, m_nLineInk, m_nLineSpread, m_nColorBoost,
      m_nBaseGamma, m_bSky, m_nSkyStrength, m_nSkyBand, m_nSkyPalette, m_nSkyGold, m_nSkyLen,
      m_nSkyWidth, m_nSkyCoverage, m_nSkyHalo, m_nSkySoften, m_nSkyPalMode, m_nSkyGate,
      m_nSkyTol, m_nSkyFeather, m_nSkyPalHue, m_nSkyFill, m_nSkyPaleShare, m_nSkyPaleLift,
      m_nSkyLightBias;

  friend bool operator==(const CAdvancedSwitches&, const CAdvancedSwitches&) = default;
};

}  // namespace wyl
