// The advanced switches block: defaults and the tagged archive (255 down to
// 245, then 0).
#include "painting/advanced_switches.h"

#include <algorithm>
#include <initializer_list>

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

}  // namespace wyl
