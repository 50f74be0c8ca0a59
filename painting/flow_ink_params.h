// FlowInkParams and SkyVortexParams: the parameter records of the flow-ink
// engine and of the sky vortex strokes. CAdvancedSwitches fills them from the
// template's block; the constructor values of FlowInkParams not taken from
// the block are the engine's constants.
#pragma once

#include <cstdint>

namespace wyl {

struct FlowInkParams {
  int32_t mode = 1;             // 0 flow lines only, 1 edge layer only, 2 both
  float lineDensity = 0.75f;
  float lineSmoothness = 0.5f;
  float lineSpread = 0.0f;
  int32_t inkLevel = 3;         // must be positive or the engine does nothing
  float lineStrength = -1.0f;   // negative: 0.25 * inkLevel + 0.15
  float lineThickness = -1.0f;  // negative: automatic
  uint8_t scaleLineWidth = 0;
  float edgeCutoff = 0.3f;
  float edgeSolid = 0.75f;
  float edgeStrength = 0.85f;
  float edgeExponent = 0.45f;
  float edgeThickness = 0.0f;   // 0..5: below 1 thins, above 1 widens
  float edgeSoftness = 0.0f;
  float baseGamma = 1.4f;
  int32_t edgeInk = 0;          // 0 black, 1 white, 2 colour
  int32_t lineInk = 0;
  float colorBoost = 0.6f;
  int32_t workSize = 1100;
  float dogSigmaCentre = 1.0f;
  float dogSigmaSurround = 1.6f;
  float surroundWeight = 0.985f;
  float flowSigma = 3.0f;
  float lineExponent = 0.45f;
  float lineStep = 1.5f;
  float maxTurnDegrees = 35.0f;
  int32_t lineFieldPasses = 3;
  int32_t maxLinePoints = 4000;
  float lineGamma = 0.7f;
  float lineTaper = 0.15f;
  float sketchOvershoot = 0.0f;  // 0 = no sketch lines
  float sketchDensity = 0.75f;
  int32_t useTextureMeasure = 1;
  const uint8_t* skyMask = nullptr;  // 255 = sky, no ink there; not owned
  int32_t skyMaskWidth = 0;
  int32_t skyMaskHeight = 0;
};

struct SkyVortexParams {
  int32_t m_nSkyStrength = 0, m_nSkyBand = 0, m_nSkyPalette = 0, m_nSkyGold = 0,
          m_nSkyLen = 0, m_nSkyWidth = 0, m_nSkyCoverage = 0, m_nSkyHalo = 0,
          m_nSkySoften = 0, m_nSkyPalMode = 0, m_nSkyPalHue = 0, m_nSkyFill = 0,
          m_nSkyLightBias = 0, m_nSkyPaleShare = 0, m_nSkyPaleLift = 0, m_nSkyGate = 0,
          m_nSkyTol = 0, m_nSkyFeather = 0;
};

}  // namespace wyl
