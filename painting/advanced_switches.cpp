// The advanced switches block: defaults and the tagged archive (255 down to
// 245, then 0).
#include "painting/advanced_switches.h"

#include <algorithm>
#include <initializer_list>

#include "painting/flow_ink_params.h"
#include "platform/core/archive.h"

namespace wyl {

void CAdvancedSwitches::SetDefaults() {
  m_bEnable = 0; m_nTiming = 1; m_bEdgeOn = 0; m_bLineOn = 0; m_nEdgeStrength = 85;
  m_nEdgeCutoff = 30; m_nEdgeSolid = 75; m_nEdgeInk = 0; m_nEdgeThick = 3; m_nEdgeSoft = 0;
  m_bEdgeSketch = 0; m_nEdgeOvershoot = 60; m_nEdgeThickScale = 2; m_nSketchDens = 75;
  m_nLineStrength = 65; m_nLineDensity = 75; m_nLineSmooth = 50; m_nLineThick = 3;
  m_nLineRich = 55; m_nLineTaper = 15; m_nLineInk = 0; m_nLineSpread = 0; m_nColorBoost = 80;
  m_nBaseGamma = 100; m_bSky = 0; m_nSkyStrength = 34; m_nSkyBand = 9; m_nSkyPalette = 30;
  m_nSkyGold = 7; m_nSkyLen = 130; m_nSkyWidth = 110; m_nSkyCoverage = 320; m_nSkyHalo = 0;
  m_nSkySoften = 2; m_nSkyPalMode = 0; m_nSkyGate = 0; m_nSkyTol = 95; m_nSkyFeather = 3;
  m_nSkyPalHue = 220; m_nSkyFill = 0; m_nSkyPaleShare = 28; m_nSkyPaleLift = 0;
  m_nSkyLightBias = 68;
}

void CAdvancedSwitches::Serialize(Archive& ar) {
  struct Section {
    int32_t tag;
    std::initializer_list<int32_t*> fields;
  };
  const Section sections[] = {
      {255, {&m_bEnable, &m_nTiming, &m_nEdgeStrength, &m_nEdgeCutoff, &m_nEdgeSolid, &m_nEdgeInk,
             &m_nLineStrength, &m_nLineDensity, &m_nLineSmooth, &m_nLineThick, &m_nLineRich,
             &m_nLineTaper, &m_nLineInk, &m_nColorBoost, &m_nBaseGamma}},
      {254, {&m_nEdgeThick, &m_nEdgeSoft}},
      {253, {&m_nLineSpread}},
      {252, {&m_bSky, &m_nSkyStrength, &m_nSkyBand, &m_nSkyPalette, &m_nSkyGold, &m_nSkyLen,
             &m_nSkyWidth, &m_nSkyCoverage, &m_nSkyHalo, &m_nSkySoften, &m_nSkyPalMode,
             &m_nSkyGate, &m_nSkyTol, &m_nSkyFeather}},
      {251, {&m_nSkyLightBias}},
      {250, {&m_nSkyPalHue}},
      {249, {&m_bEdgeOn, &m_bLineOn}},
      {248, {&m_nSkyFill}},
      {247, {&m_bEdgeSketch, &m_nEdgeOvershoot, &m_nSketchDens}},
      {246, {&m_nEdgeThickScale}},
      {245, {&m_nSkyPaleShare, &m_nSkyPaleLift}},
  };
  if (ar.IsStoring()) {
    for (const Section& s : sections) {
      ar.WriteInt32(s.tag);
      for (int32_t* f : s.fields) ar.WriteInt32(*f);
    }
    ar.WriteInt32(0);
    return;
  }

  SetDefaults();
  bool complete = false;
  if (ar.ReadInt32() == 255) {
    m_nEdgeThickScale = 0;
    for (int32_t* f : sections[0].fields) *f = ar.ReadInt32();
    if (m_nLineThick <= 0) m_nLineThick = 3;
    m_bEdgeOn = (m_bEnable != 0 && m_nEdgeStrength > 0) ? 1 : 0;
    m_bLineOn = (m_bEnable != 0 && m_nLineStrength > 0) ? 1 : 0;
    complete = true;
    for (size_t i = 1; i < std::size(sections); ++i) {
      if (ar.ReadInt32() != sections[i].tag) {
        complete = false;
        break;
      }
      for (int32_t* f : sections[i].fields) *f = ar.ReadInt32();
    }
    if (complete) ar.ReadInt32();  // end marker
  }
  // Older stages of the edge thickness.
  if (m_nEdgeThickScale < 1) {
    m_nEdgeThick = std::min(m_nEdgeThick + 1, 6);
    m_nEdgeThickScale = 1;
  }
  if (m_nEdgeThickScale == 1) {
    m_nEdgeThick = std::clamp(2 * m_nEdgeThick - 1, 1, 11);
    m_nEdgeThickScale = 2;
  }
}

namespace {
float Percent(int32_t v) { return static_cast<float>(v) / 100.0f; }
}  // namespace

void CAdvancedSwitches::GetFlowInkParams(FlowInkParams& p) const {
  // Lines without edges still give 0, which the engine reads as lines only.
  p.mode = !EdgesActive() ? 0 : (LinesActive() ? 2 : 1);
  p.edgeStrength = Percent(m_nEdgeStrength);
  p.edgeCutoff = Percent(m_nEdgeCutoff);
  p.edgeSolid = Percent(m_nEdgeSolid);
  p.edgeInk = m_nEdgeInk;
  p.edgeThickness = static_cast<float>(std::clamp(m_nEdgeThick, 1, 11) - 1) * 0.5f;
  p.edgeSoftness = Percent(m_nEdgeSoft);
  p.sketchOvershoot =
      m_bEdgeSketch == 0 ? 0.0f : std::max(0.02f, Percent(std::clamp(m_nEdgeOvershoot, 0, 150)));
  p.inkLevel = 3;
  p.sketchDensity = Percent(std::clamp(m_nSketchDens, 0, 150));
  p.lineStrength = Percent(m_nLineStrength);
  p.lineDensity = Percent(m_nLineDensity);
  p.lineSmoothness = Percent(m_nLineSmooth);
  p.lineSpread = Percent(m_nLineSpread);
  p.scaleLineWidth = 1;
  int t = std::min(m_nLineThick, 10);
  if (t < 1) t = 3;
  p.lineThickness = static_cast<float>(t - 1) * 0.5f;
  p.lineExponent = Percent(100 - m_nLineRich);
  p.lineTaper = Percent(m_nLineTaper);
  p.lineInk = m_nLineInk;
  p.colorBoost = Percent(m_nColorBoost);
  p.baseGamma = Percent(m_nBaseGamma);
}

void CAdvancedSwitches::GetSkyVortexParams(SkyVortexParams& p) const {
  p.m_nSkyStrength = m_nSkyStrength; p.m_nSkyBand = m_nSkyBand; p.m_nSkyPalette = m_nSkyPalette;
  p.m_nSkyGold = m_nSkyGold; p.m_nSkyLen = m_nSkyLen; p.m_nSkyWidth = m_nSkyWidth;
  p.m_nSkyCoverage = m_nSkyCoverage; p.m_nSkyHalo = m_nSkyHalo; p.m_nSkySoften = m_nSkySoften;
  p.m_nSkyPalMode = m_nSkyPalMode; p.m_nSkyPalHue = m_nSkyPalHue; p.m_nSkyFill = m_nSkyFill;
  p.m_nSkyLightBias = m_nSkyLightBias; p.m_nSkyPaleShare = m_nSkyPaleShare;
  p.m_nSkyPaleLift = m_nSkyPaleLift; p.m_nSkyGate = m_nSkyGate; p.m_nSkyTol = m_nSkyTol;
  p.m_nSkyFeather = m_nSkyFeather;
}

}  // namespace wyl
