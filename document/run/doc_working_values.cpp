// The working values of a run: the template's settings area read with its
// zero rules, the knob panel's values copied by key, the clamps, the painting
// type and the palette modes, and the cycle plan the stroke loop follows.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string_view>

#include "document/wyl_doc.h"
#include "painting/param_catalogue.h"
#include "templates/style_settings_record.h"

namespace wyl {

namespace {

// The working values of the settings area that a knob of the catalogue names.
std::array<std::pair<const char*, int32_t*>, 22> KeyedRunValues(CWYLDoc::RunWorkingValues& v) {
  return {{
      {"nArtsyOffset", &v.nArtsyOffset}, {"nArtsyType", &v.nArtsyType}, {"opack.reflection", &v.reflection},
      {"bBGColor", &v.bBGColor}, {"bBGColorAsWhite", &v.bBGColorAsWhite}, {"nFillCanvas", &v.nFillCanvas},
      {"nReduceColors", &v.nReduceColors}, {"nLevelsMin", &v.nLevelsMin}, {"nLevelsMax", &v.nLevelsMax},
      {"nSaturation", &v.nSaturation}, {"nSmudgeFidelity", &v.nSmudgeFidelity}, {"nUseSmudge", &v.nUseSmudge},
      {"nSmudgeSmooth", &v.nSmudgeSmooth}, {"nSmudgeTime", &v.nSmudgeTime}, {"nFocusRing", &v.nFocusRing},
      {"nSmudgeBorderType", &v.nSmudgeBorderType}, {"nSmudgeOverlay", &v.nSmudgeOverlay},
      {"nSmudgeOverlayMask", &v.nSmudgeOverlayMask}, {"nSmudgeTransp", &v.nSmudgeTransp},
      {"nSmudgeTranspMask", &v.nSmudgeTranspMask}, {"nMaxDetail", &v.nMaxDetail}, {"nMinDetail", &v.nMinDetail}}};
}

}  // namespace

void CPaintingRun::ReadSettingsArea(const uint8_t* area, size_t size) {
  uint8_t b[86] = {};
  if (area) std::memcpy(b, area, std::min<size_t>(size, sizeof b));
  RunWorkingValues& v = m_run;
  v.paintingType = b[0];
  v.cycleType = b[3];
  v.nUseSmudge = b[10];
  v.nSmudgeTransp = b[11];
  v.nSmudgeOverlay = b[12];
  if (b[11] == 0) {
    v.nSmudgeTransp = 220;
    v.nSmudgeOverlay = 10;
  }
  v.nArtsyType = b[14];
  v.nArtsyOffset = b[15];
  v.nSmudgeTranspMask = b[16] ? b[16] : 220;
  v.nSmudgeOverlayMask = b[17];
  v.bSmudgeOutside = b[18];
  v.segmentSplit = b[19];
  v.simplifySplit = b[20];
  v.nMinDetail = b[21];
  v.nMaxDetail = b[22] ? b[22] : 255;
  v.segmentSteps = b[24] ? b[24] : 100;
  v.simplifyAmount = b[25] ? b[25] : 100;
  v.segmentLength = b[26] ? b[26] : 100;
  v.simplifyLength = b[27] ? b[27] : 100;
  v.nSmudgeFidelity = b[28] ? b[28] : 6;
  v.nSmudgeSmooth = b[29] ? b[29] : 100;
  v.nSmudgeTime = b[30] ? b[30] : 100;
  v.nFocusRing = b[31];
  v.nSmudgeBorderType = b[32];
  v.nLevelsMin = b[33];
  v.nLevelsMax = b[34] ? b[34] : 255;
  v.nSaturation = b[35] ? b[35] : 100;
  v.prepassBlur = b[36];
  v.segmentBlur = b[37];
  v.nFillCanvas = b[38];
  v.searchSetting = b[39];
  v.brushLock = b[40];
  v.gridX = b[41];
  v.gridY = b[42];
  m_sOversketchName.clear();
  for (int i = 43; i <= 71; ++i)
    if (b[i] != 0) m_sOversketchName += static_cast<char>(b[i]);
  m_doc.Canvas().SetOversketchMode(b[72]);
  m_doc.Canvas().SetOversketchStrength(b[73]);
  m_doc.Canvas().SetOversketchOffset(static_cast<int32_t>(b[74]) - 128);
  m_nSmudgeDarken = b[76];
  m_nSmudgeDarkenMask = b[77];
  m_nSmudgeLighten = b[78];
  m_nSmudgeLightenMask = b[79];
  v.nReduceColors = b[80];
  v.bBGColor = b[81];
  v.bBGColorAsWhite = b[82];
  v.cBGColor = (static_cast<uint32_t>(b[83]) << 16) | (static_cast<uint32_t>(b[84]) << 8) | b[85];
}

void CPaintingRun::TakeKnobPanelValues() {
  CKnobPanel& k = m_doc.m_knobPanel;
  if (!k.IsActive()) return;
  k.Randomize();
  RunWorkingValues& v = m_run;
  const auto workInts = KeyedRunValues(v);
  for (const auto& [key, target] : workInts) k.GetIntValue(key, *target);
  Colorref bg = RGB((v.cBGColor >> 16) & 255, (v.cBGColor >> 8) & 255, v.cBGColor & 255);
  Colorref before = bg;
  k.GetColorValue("cBGColor", bg);
  if (bg != before)
    v.cBGColor = (static_cast<uint32_t>(GetRValue(bg)) << 16) | (static_cast<uint32_t>(GetGValue(bg)) << 8) |
                 GetBValue(bg);
  k.GetBoolValue("bDisableRotate", v.brushLock);
  k.GetBoolValue("bDisableSize", v.brushLock);
  k.GetBoolValue("bSmudgeOutside", v.bSmudgeOutside);

  CBrushEngineParams& e = m_doc.m_brushEngine;
  const std::pair<const char*, int32_t*> docInts[] = {
      {"m_nOpacityMin", &m_doc.m_nOpacityMin}, {"m_nOpacityMax", &m_doc.m_nOpacityMax}, {"m_nColorJitter", &m_doc.m_nColorJitter},
      {"m_nAdditionalAllCycles", &m_doc.m_nAdditionalAllCycles}, {"m_bVer6ApplyAddonFirst", &m_doc.m_bVer6ApplyAddonFirst},
      {"m_nAdditionalUnderpaint", &m_doc.m_nAdditionalUnderpaint}, {"m_nAdditionalDetail", &m_doc.m_nAdditionalDetail},
      {"m_nSmudgeDarken", &m_nSmudgeDarken}, {"m_nSmudgeDarkenMask", &m_nSmudgeDarkenMask},
      {"m_nSmudgeLighten", &m_nSmudgeLighten}, {"m_nSmudgeLightenMask", &m_nSmudgeLightenMask},
      {"m_nDryRevealVortrel", &m_doc.m_nDryRevealVortrel}, {"m_nDryRevealVortrelStrength", &m_doc.m_nDryRevealVortrelStrength},
      {"m_nDryRevealVortrelValue", &m_doc.m_nDryRevealVortrelValue}, {"m_nDryRevealMaskStrength", &m_doc.m_nDryRevealMaskStrength},
      {"m_nDryRevealMaskValue", &m_doc.m_nDryRevealMaskValue}, {"m_nEnableMosaic", &m_doc.m_nEnableMosaic},
      {"m_nBrushLimitAngle", &m_doc.m_nBrushLimitAngle}, {"m_nBrushLimitAngleOffset", &m_doc.m_nBrushLimitAngleOffset},
      {"m_nVrelInsUnderpaint", &m_doc.m_nVrelInsUnderpaint}, {"m_nVrelInsDryReveal", &m_doc.m_nVrelInsDryReveal},
      {"m_nVrelInsChangeInput", &m_doc.m_nVrelInsChangeInput}, {"m_nVrelInsDetailSource", &m_doc.m_nVrelInsDetailSource},
      {"m_nVrelInsDetail", &m_doc.m_nVrelInsDetail}, {"m_nVrelInsDetailStrength", &m_doc.m_nVrelInsDetailStrength},
      {"m_nVrelInsDetailMode", &m_doc.m_nVrelInsDetailMode}, {"m_nPauseStop", &m_doc.m_nPauseStop},
      {"m_nPauseDetailStrokes", &m_doc.m_nPauseDetailStrokes}, {"m_nVer6PaintSpeedOfLight", &m_doc.m_nVer6PaintSpeedOfLight},
      {"m_nValueMaskingEffValue", &m_doc.m_nValueMaskingEffValue}, {"m_nValueMaskingType", &m_doc.m_nValueMaskingType},
      {"m_nForceColor", &m_doc.m_colorMatch.m_nForceColor}, {"m_nCMStrength", &m_doc.m_colorMatch.m_nCMStrength},
      {"m_nPellixUnderpaintStrength", &m_doc.m_nPellixUnderpaintStrength}, {"m_nPellixStrength", &m_doc.m_nPellixStrength},
      {"m_nInkTiming", &m_doc.m_advSwitches.m_nTiming}, {"m_nInkEdgeStrength", &m_doc.m_advSwitches.m_nEdgeStrength},
      {"m_nInkLineStrength", &m_doc.m_advSwitches.m_nLineStrength}, {"m_nSkyStrength", &m_doc.m_advSwitches.m_nSkyStrength},
      {"m_bTensorUse", &e.m_bTensorUse}, {"m_nInitialBrushOrientDegrees", &e.m_nInitialBrushOrientDegrees},
      {"m_nTensorMapSize", &e.m_nTensorMapSize}, {"m_nRegularization", &e.m_nRegularization},
      {"m_nTensorThreshType", &e.m_nTensorThreshType}, {"m_nTensorThreshold", &e.m_nTensorThreshold},
      {"m_nThreshAngleDegrees", &e.m_nThreshAngleDegrees}, {"m_bDetailCycleOverride", &e.m_bDetailCycleOverride},
      {"m_nDCThreshold", &e.m_nDCThreshold}, {"m_nDCThresholdAngle", &e.m_nDCThresholdAngle},
      {"m_bSREunderpaint", &m_doc.m_bSREunderpaint}, {"m_bSREDetail", &m_doc.m_bSREDetail},
      {"m_bSweepEnable", &e.m_bSweepEnable}, {"m_nSweepStretchCeil", &e.m_nSweepStretchCeil},
      {"m_nSweepCapFraction", &e.m_nSweepCapFraction}, {"m_nSweepTurnLimit", &e.m_nSweepTurnLimit},
      {"m_nSweepColorTol", &e.m_nSweepColorTol}, {"m_nSweepMaxChain", &e.m_nSweepMaxChain},
      {"m_nSweepChainGap", &e.m_nSweepChainGap}, {"m_nSweepFieldSmooth", &e.m_nSweepFieldSmooth},
      {"m_nSweepMinLen", &e.m_nSweepMinLen}, {"m_nSweepMinSpan", &e.m_nSweepMinSpan},
      {"m_nSweepPrecision", &e.m_nSweepPrecision}, {"m_bSweepScoring", &e.m_bSweepScoring},
      {"m_nSweepPrecision2", &e.m_nSweepPrecision2}, {"m_bSweepScoring2", &e.m_bSweepScoring2},
      {"m_bSweepFlowing", &e.m_bSweepFlowing}, {"m_bBlendFlatAreas", &e.m_bBlendFlatAreas},
      {"m_bProtectBlended", &e.m_bProtectBlended}, {"m_bApplyLayer", &m_doc.m_bApplyLayer},
      {"m_bApplyOutline", &m_doc.m_bApplyOutline}, {"m_bApplyColor", &m_doc.m_bApplyColor}};
  for (const auto& [key, target] : docInts) {
    k.GetIntValue(key, *target);
    if (std::strcmp(key, "m_nEnableMosaic") == 0 && m_doc.m_nEnableMosaic >= 1)
      m_doc.m_brushEngine.ResetMissingSections(m_doc.m_nEnableMosaic);
  }
  const std::pair<const char*, int32_t*> docSwitches[] = {
      {"m_bColorJitterHUE", &m_doc.m_bColorJitterHUE}, {"m_bMakeUnderpaintMask", &m_doc.m_bMakeUnderpaintMask},
      {"m_bMakeUnderpaintMaskInvert", &m_doc.m_bMakeUnderpaintMaskInvert}, {"m_bMakeDetailMask", &m_doc.m_bMakeDetailMask},
      {"m_bMakeDetailMaskInvert", &m_doc.m_bMakeDetailMaskInvert}, {"m_bMakeDryRevealMask", &m_doc.m_bMakeDryRevealMask},
      {"m_bMakePortraitMask", &m_doc.m_bMakePortraitMask}, {"m_bVer7AutogenDetailMask", &m_doc.m_bVer7AutogenDetailMask},
      {"m_bVer7StructAmplDetailMask", &m_doc.m_bVer7StructAmplDetailMask},
      {"m_bVer7StructAmplDetailMaskX2", &m_doc.m_bVer7StructAmplDetailMaskX2}, {"m_bPauseDryReveal", &m_doc.m_bPauseDryReveal},
      {"m_bStartHighSpeed", &m_doc.m_bStartHighSpeed}, {"m_bVer6LightSpeedDetails", &m_doc.m_bVer6LightSpeedDetails},
      {"m_bValueMaskingEnable", &m_doc.m_bValueMaskingEnable}, {"m_bValueMaskingInDetails", &m_doc.m_bValueMaskingInDetails},
      {"m_bCMKeepIntensity", &m_doc.m_colorMatch.m_bCMKeepIntensity}, {"m_bCMEqualize", &m_doc.m_colorMatch.m_bCMEqualize},
      {"m_bColorStretchAfterPellix", &m_doc.m_bColorStretchAfterPellix}, {"m_bPellixKeepFine", &m_doc.m_bPellixKeepFine},
      {"m_bEdgeOn", &m_doc.m_advSwitches.m_bEdgeOn}, {"m_bLineOn", &m_doc.m_advSwitches.m_bLineOn},
      {"m_bSky", &m_doc.m_advSwitches.m_bSky}};
  for (const auto& [key, target] : docSwitches) k.GetBoolValue(key, *target);
  k.GetDoubleValue("m_dValueMaskingCutOff", m_doc.m_dValueMaskingCutOff);
  k.GetDoubleValue("m_dSoftBorder", m_doc.m_hueStretch.m_dWidth);
  double stretch = 0;
  if (k.TryGetDoubleValue("m_dStretchHue", stretch)) {
    const int s = static_cast<int>(stretch);
    m_doc.m_hueStretch.m_dFactor = s < 0 ? 1.0 / std::max(0.001, 1.0 - s / 100.0) : s == 0 ? 1.0 : s / 100.0 + 1.0;
  }
  int unusedMain = 0;
  k.GetEffectValue("m_sPellixRandomizer", m_doc.m_sPellixRandomizer, nullptr, unusedMain);
  PainterSettings& a = m_doc.App();
  struct EffectKey {
    const char* key;
    std::string* name;
    int slot;
    int32_t* value;
  };
  const EffectKey effects[] = {
      {"m_sFaithfullVEVEV", &m_doc.m_sFaithfullVEVEV, kSlotFaithfull, &a.m_nDynamic},
      {"m_sRealVEVEV", &m_doc.m_sRealVEVEV, kSlotReal, &a.m_nSureal},
      {"m_sAddonAll", &m_doc.m_sAddonAll, kSlotAddonAll, &m_doc.m_nAdditionalAllCycles},
      {"m_sAddonUnderpaint", &m_doc.m_sAddonUnderpaint, kSlotAddonUnderpaint, &m_doc.m_nAdditionalUnderpaint},
      {"m_sOutlineVEVEV", &m_doc.m_sOutlineVEVEV, kSlotOutline, &a.m_nOutline},
      {"m_sAddonDetail", &m_doc.m_sAddonDetail, kSlotAddonDetail, &m_doc.m_nAdditionalDetail},
      {"m_sDryRevealVEVEV", &m_doc.m_sDryRevealVEVEV, kSlotDryReveal, &m_doc.m_nDryRevealVortrelValue},
      {"m_sDryRevealMaskVEVEV", &m_doc.m_sDryRevealMaskVEVEV, kSlotDryRevealMask, &m_doc.m_nDryRevealMaskValue},
      {"m_sVrelInsUnderpaintVEVEV", &m_doc.m_sVrelInsUnderpaintVEVEV, kSlotVrelInsUnderpaint, &m_doc.m_nVrelInsUnderpaint},
      {"m_sVrelInsDryRevealVEVEV", &m_doc.m_sVrelInsDryRevealVEVEV, kSlotVrelInsDryReveal, &m_doc.m_nVrelInsDryReveal},
      {"m_sVrelInsChangeInputVEVEV", &m_doc.m_sVrelInsChangeInputVEVEV, kSlotVrelInsChangeInput, &m_doc.m_nVrelInsChangeInput},
      {"m_sVrelInsDetailVEVEV", &m_doc.m_sVrelInsDetailVEVEV, kSlotVrelInsDetail, &m_doc.m_nVrelInsDetail},
      {"m_sDryRevealValueMask", &m_doc.m_sDryRevealValueMask, kSlotValueMask, &m_doc.m_nValueMaskingEffValue}};
  for (const EffectKey& fx : effects) {
    int main = *fx.value;
    k.GetEffectValue(fx.key, *fx.name, &m_doc.m_slots[fx.slot], main);
    *fx.value = main;
  }
}

void CPaintingRun::CompleteWorkingValues() {
  RunWorkingValues& v = m_run;
  // The settings area's bytes as far as their knobs reach (before the zero
  // rules, whose defaults are the run's own). The colour mix offset is the
  // exception: its knob stops at 64, but the template keeps a whole byte
  // (the template editor takes 0..255), and a style that paints with the
  // photo's own colour needs the mix to reach 255.
  for (const auto& [key, target] : KeyedRunValues(v))
    if (std::string_view(key) != "nArtsyOffset") BoundToCatalogue(key, *target);
  v.nArtsyOffset = std::clamp(v.nArtsyOffset, 0, 255);
  m_doc.m_nOpacityMax = std::clamp(m_doc.m_nOpacityMax, 0, 255);
  m_doc.m_nOpacityMin = std::clamp(m_doc.m_nOpacityMin, 0, 255);
  if (m_doc.m_nOpacityMax < m_doc.m_nOpacityMin) std::swap(m_doc.m_nOpacityMax, m_doc.m_nOpacityMin);
  for (int32_t* p : {&v.segmentLength, &v.simplifyLength, &v.nSmudgeSmooth, &v.nSmudgeTime, &v.segmentSteps,
                     &v.simplifyAmount})
    if (*p == 0) *p = 100;
  if (v.nSmudgeFidelity == 0) v.nSmudgeFidelity = 6;
  if (v.nSmudgeTranspMask == 0) v.nSmudgeTranspMask = 220;
  if (v.nMaxDetail == 0) v.nMaxDetail = 255;
  // Values a knob may set outside a byte's range are brought back into it.
  v.nLevelsMin = std::clamp(v.nLevelsMin, 0, 255);
  v.nLevelsMax = std::clamp(v.nLevelsMax, 0, 255);
  // Levels with no span between their ends would map the whole picture to
  // one tone: such a pair counts as no levels change.
  if (v.nLevelsMin >= v.nLevelsMax) v.nLevelsMin = 0, v.nLevelsMax = 255;
  v.nReduceColors = std::clamp(v.nReduceColors, 0, 256);
  v.nFillCanvas = std::clamp(v.nFillCanvas, 0, 100);
  // Painting type: the painter's override, else the template's.
  const int32_t override = m_doc.App().m_nPaintingTypeOverride;
  if (override >= 1) v.paintingType = override - 1;
  m_nPaintType = v.paintingType;
  v.monochrome = v.paintingType == 1 ? 1 : 0;
  // Palette modes.
  const int32_t P = m_nRunPaletteChoice;
  v.mixOffset = v.nArtsyOffset;
  v.mixType = P == 100 ? 0 : v.nArtsyType;
  if (P == 101) {
    v.mixType = 1;
    v.mixOffset = std::max(v.mixOffset, 64);
  }
  if (P == 102) v.monochrome = 1;
  if (P == 100) v.mixOffset = std::max(v.mixOffset, 127);
}

int64_t CPaintingRun::DetailShare(int32_t details, int64_t budget) {
  static constexpr double kShare[7] = {1.1, 0.84, 0.67, 0.5, 0.34, 0.17, 0.0};
  const int32_t d = std::clamp(details, 1, 7);
  return static_cast<int64_t>(static_cast<double>(budget) * kShare[d - 1]);
}

CWYLDoc::CyclePlan CPaintingRun::MakeCyclePlan(int32_t cycleType, int32_t brushCount, int32_t details,
                                          int32_t numStrokes) {
  CyclePlan p;
  p.mode = cycleType == 3 || cycleType == 4 ? 1 : cycleType;
  if (p.mode < 0 || p.mode > 2) p.mode = 0;
  p.allBrushesDetail = cycleType == 3;
  p.step = cycleType == 4 ? 2 : 1;
  if (p.mode == 2 && brushCount < 62) p.mode = 1;
  if (p.mode == 1 && brushCount < 52) p.mode = 0;
  if (p.mode == 0) {
    p.allBrushesDetail = false;
    p.step = 1;
  }
  p.cycles = (p.mode != 0 || details < 1) ? 1 : details;
  p.budget = std::max<int64_t>(2, static_cast<int64_t>(numStrokes) / p.cycles);
  const int32_t n = std::max(0, brushCount);
  switch (p.mode) {
    case 1:
      p.underpaintEnd = DetailShare(details, p.budget);
      p.mediumEnd = p.underpaintEnd;
      p.underFirst = 0, p.underEnd = std::min(50, n);
      p.detailFirst = p.allBrushesDetail ? 0 : 50, p.detailEnd = n;
      break;
    case 2:
      p.mediumEnd = DetailShare(details, p.budget);
      p.underpaintEnd = static_cast<int64_t>(p.mediumEnd * 0.5);
      p.underFirst = 0, p.underEnd = 40;
      p.mediumFirst = 40, p.mediumEnd2 = 60;
      p.detailFirst = p.allBrushesDetail ? 0 : 60, p.detailEnd = n;
      break;
    default:
      p.underpaintEnd = p.mediumEnd = 0;
      p.underFirst = p.detailFirst = 0;
      p.underEnd = p.detailEnd = n;
      break;
  }
  return p;
}

int32_t CPaintingRun::SearchTries(bool highSpeed, int32_t resolution) {
  return std::max(1, static_cast<int32_t>((highSpeed ? 10 : 20) / (resolution * 0.5 + 1)));
}

int32_t CPaintingRun::RefineTries(bool highSpeed, int32_t resolution) {
  return std::max(1, static_cast<int32_t>((highSpeed ? 25 : 50) / (resolution * 0.5 + 1)));
}

}  // namespace wyl
