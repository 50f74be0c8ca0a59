// The brush-engine block: defaults, the tagged archive (head, marker, then
// sections 254 down to 236, 235, 233, 234 and a terminator 0), the reset of
// missing sections for mosaic templates, the seed hash and the two records.
#include "painting/brush_engine_params.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <initializer_list>

#include "platform/core/archive.h"

namespace wyl {

namespace {

std::atomic<uint32_t> g_seedCounter{0};

uint32_t TickCount() {
  using namespace std::chrono;
  return static_cast<uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void Read(Archive& ar, std::initializer_list<int32_t*> fields) {
  for (int32_t* f : fields) *f = ar.ReadInt32();
}

void Write(Archive& ar, std::initializer_list<int32_t> values) {
  for (int32_t v : values) ar.WriteInt32(v);
}

}  // namespace

void CBrushEngineParams::SetDefaults() {
  m_nSectionFlags = 0;
  m_nRegularization = 18;
  m_nInitialBrushOrientDegrees = 0;
  m_nTensorMapSize = 512;
  m_nTensorThreshold = 240;
  m_nThreshAngleDegrees = 0;
  m_nTensorThreshType = 0;
  m_bTensorUse = 0;
  m_bDetailCycleOverride = 0;
  m_nDCThreshold = 240;
  m_nDCThresholdAngle = 0;
  m_bSweepEnable = 0;
  m_nSweepStretchCeil = 180;
  m_nSweepCapFraction = 16;
  m_nSweepTurnLimit = 50;
  m_nSweepColorTol = 60;
  m_nSweepMaxChain = 3;
  m_bSweepScoring = 0;
  m_nSweepFieldSmooth = 20;
  m_nSweepAmpThresh = 6;
  m_nSweepMinLen = 55;
  m_nSweepPrecision = 60;
  m_bSweepScoring2 = 0;
  m_nSweepPrecision2 = 60;
  m_bSweepFlowing = 0;
  m_bLowFreqUnderpaint = 0;
  m_bResidualSeeding = 1;
  m_bCoverageTopUp = 1;
  m_bSweepFairScore = 1;
  m_nSweepMinSpan = 8;
  m_bBlendFlatAreas = 1;
  m_nBlendStrength = 65;
  m_nBlendLength = 44;
  m_nBlendEdgeProtect = 26;
  m_nBlendCover = 250;
  m_bProtectBlended = 1;
  m_bCoherentDabAngles = 1;
  m_bSweepPathColor = 0;
  m_nSweepChainGap = 12;
  m_bLongDetailStrokes = 0;
  m_bLongUnderpaintStrokes = 0;
  m_nSwirlRadius = 26;
  m_nSwirlSpiral = 32;
  m_nSwirlJitter = 70;
  m_nSwirlCore = 18;
  m_nSwirlDriftW = 45;
  m_nSwirlDrift = -1;
  m_nSwirlSpin = 0;
  m_nSwirlFalloff = 0;
  m_nSwirlCount = 0;
  m_nSwirlSeed = 0;
  m_nSwirlSeedLive = 12345;
  m_nSwirlMapSize = 512;
  m_nSwirlAnchor = 0;
  m_nSwirlAnchorN = 3;
  m_nSwirlFlatThresh = 14;
  m_nSwirlFlatBlur = 2;
  m_nSwirlResidual = 25;
  m_nSwirlBake = 0;
  m_bPreBlend = 0;
  m_nPreBlendStrength = 50;
  m_nPreBlendLength = 30;
  m_nPreBlendEdge = 26;
  m_nPreBlendCover = 250;
  m_nPreBlendStructure = 6;
  m_nPreBlendDetail = 0;
  m_nPreBlendDir = 0;
}

void CBrushEngineParams::Serialize(Archive& ar) {
  if (ar.IsStoring()) {
    m_nSectionFlags = kAllSections;
    Write(ar, {m_bTensorUse, m_nRegularization, m_nInitialBrushOrientDegrees, m_nTensorMapSize,
               m_nTensorThreshold, m_nThreshAngleDegrees, m_nTensorThreshType});
    Write(ar, {255, m_bDetailCycleOverride, m_nDCThreshold, m_nDCThresholdAngle});
    Write(ar, {254, m_bSweepEnable, m_nSweepStretchCeil, m_nSweepCapFraction, m_nSweepTurnLimit,
               m_nSweepColorTol, m_nSweepMaxChain});
    Write(ar, {253, m_bSweepScoring});
    Write(ar, {252, m_nSweepFieldSmooth, m_nSweepMinLen});
    Write(ar, {251, m_nSweepPrecision});
    Write(ar, {250, m_bSweepScoring2, m_nSweepPrecision2});
    Write(ar, {249, m_bSweepFlowing});
    Write(ar, {248, m_bLowFreqUnderpaint, m_bResidualSeeding, m_bCoverageTopUp});
    Write(ar, {247, m_bSweepFairScore});
    Write(ar, {245, m_nSweepMinSpan});
    Write(ar, {244, m_bBlendFlatAreas, m_nBlendStrength, m_nBlendLength, m_nBlendEdgeProtect,
               m_nBlendCover});
    Write(ar, {243, m_bProtectBlended});
    Write(ar, {242, m_nSweepAmpThresh});
    Write(ar, {241, m_bCoherentDabAngles});
    Write(ar, {240, m_bSweepPathColor});
    Write(ar, {239, m_bLongDetailStrokes});
    Write(ar, {238, m_bLongUnderpaintStrokes});
    Write(ar, {237, m_nSweepChainGap});
    Write(ar, {236, m_nSwirlRadius, m_nSwirlSpiral, m_nSwirlJitter, m_nSwirlCore, m_nSwirlDriftW,
               m_nSwirlDrift, m_nSwirlSpin, m_nSwirlFalloff, m_nSwirlCount, m_nSwirlSeed,
               m_nSwirlMapSize, m_nSwirlAnchor, m_nSwirlAnchorN, m_nSwirlFlatThresh,
               m_nSwirlFlatBlur});
    Write(ar, {235, m_nSwirlResidual});
    Write(ar, {233, m_nSwirlBake});
    Write(ar, {234, m_bPreBlend, m_nPreBlendStrength, m_nPreBlendLength, m_nPreBlendEdge,
               m_nPreBlendCover, m_nPreBlendStructure, m_nPreBlendDetail, m_nPreBlendDir});
    Write(ar, {0});
    return;
  }

  SetDefaults();
  Read(ar, {&m_bTensorUse, &m_nRegularization, &m_nInitialBrushOrientDegrees, &m_nTensorMapSize,
            &m_nTensorThreshold, &m_nThreshAngleDegrees, &m_nTensorThreshType});
  // Any non-zero marker introduces the detail-cycle integers and the sections.
  int32_t t = ar.ReadInt32();
  if (t != 0) {
    Read(ar, {&m_bDetailCycleOverride, &m_nDCThreshold, &m_nDCThresholdAngle});
    t = ar.ReadInt32();
  }
  // These two are off unless their sections are present.
  m_bSweepEnable = 0;
  m_bCoherentDabAngles = 0;

  auto section = [&](int32_t tag, int32_t bit, std::initializer_list<int32_t*> fields) {
    if (t != tag) return;
    m_nSectionFlags |= bit;
    Read(ar, fields);
    t = ar.ReadInt32();
  };
  section(254, kSec254, {&m_bSweepEnable, &m_nSweepStretchCeil, &m_nSweepCapFraction,
                         &m_nSweepTurnLimit, &m_nSweepColorTol, &m_nSweepMaxChain});
  section(253, 0, {&m_bSweepScoring});
  section(252, 0, {&m_nSweepFieldSmooth, &m_nSweepMinLen});
  section(251, 0, {&m_nSweepPrecision});
  // Without section 250 the detail cycles use the underpaint sweep settings.
  m_bSweepScoring2 = m_bSweepScoring;
  m_nSweepPrecision2 = m_nSweepPrecision;
  section(250, 0, {&m_bSweepScoring2, &m_nSweepPrecision2});
  section(249, 0, {&m_bSweepFlowing});
  section(248, kSec248, {&m_bLowFreqUnderpaint, &m_bResidualSeeding, &m_bCoverageTopUp});
  section(247, kSec247, {&m_bSweepFairScore});
  int32_t dropped = 0;
  section(246, 0, {&dropped});
  section(245, 0, {&m_nSweepMinSpan});
  section(244, kSec244, {&m_bBlendFlatAreas, &m_nBlendStrength, &m_nBlendLength,
                         &m_nBlendEdgeProtect, &m_nBlendCover});
  section(243, kSec243, {&m_bProtectBlended});
  section(242, 0, {&m_nSweepAmpThresh});
  section(241, kSec241, {&m_bCoherentDabAngles});
  section(240, kSec240, {&m_bSweepPathColor});
  section(239, kSec239, {&m_bLongDetailStrokes});
  section(238, kSec238, {&m_bLongUnderpaintStrokes});
  section(237, 0, {&m_nSweepChainGap});
  section(236, 0, {&m_nSwirlRadius, &m_nSwirlSpiral, &m_nSwirlJitter, &m_nSwirlCore,
                   &m_nSwirlDriftW, &m_nSwirlDrift, &m_nSwirlSpin, &m_nSwirlFalloff,
                   &m_nSwirlCount, &m_nSwirlSeed, &m_nSwirlMapSize, &m_nSwirlAnchor,
                   &m_nSwirlAnchorN, &m_nSwirlFlatThresh, &m_nSwirlFlatBlur});
  section(235, 0, {&m_nSwirlResidual});
  section(233, 0, {&m_nSwirlBake});
  if (t == 234) {
    Read(ar, {&m_bPreBlend, &m_nPreBlendStrength, &m_nPreBlendLength, &m_nPreBlendEdge,
              &m_nPreBlendCover, &m_nPreBlendStructure, &m_nPreBlendDetail, &m_nPreBlendDir});
    ar.ReadInt32();  // the terminator
  }
  // Any other t was the terminator.
}

void CBrushEngineParams::ResetMissingSections(int mosaicMode) {
  if (mosaicMode < 1) return;
  auto missing = [&](int32_t bit) { return (m_nSectionFlags & bit) == 0; };
  if (missing(kSec254)) m_bSweepEnable = 0;
  if (missing(kSec248)) m_bLowFreqUnderpaint = m_bResidualSeeding = m_bCoverageTopUp = 0;
  if (missing(kSec247)) m_bSweepFairScore = 0;
  if (missing(kSec244)) m_bBlendFlatAreas = 0;
  if (missing(kSec243)) m_bProtectBlended = 0;
  if (missing(kSec241)) m_bCoherentDabAngles = 0;
  if (missing(kSec240)) m_bSweepPathColor = 0;
  if (missing(kSec239)) m_bLongDetailStrokes = 0;
  if (missing(kSec238)) m_bLongUnderpaintStrokes = 0;
}

void CBrushEngineParams::NewSeed() {
  if (m_nSwirlSeed != 0) return;
  uint32_t c = ++g_seedCounter;
  uint32_t h = TickCount() ^ (c * 0x9E3779B1u);
  h ^= h >> 13;
  h *= 0x5BD1E995u;
  h ^= h >> 15;
  m_nSwirlSeedLive = static_cast<int32_t>(h % 999999u + 1u);
}

void CBrushEngineParams::GetSwirlParams(CSwirlParams& out, int fallbackDriftAngle) const {
  auto scaled = [](int32_t v, int32_t lo, int32_t hi) {
    return static_cast<float>(std::clamp(v, lo, hi)) / 100.0f;
  };
  out.count = m_nSwirlCount < 1 ? 0 : m_nSwirlCount;
  out.radius = scaled(m_nSwirlRadius, 5, 80);
  out.jitter = scaled(m_nSwirlJitter, 10, 100);
  out.seed = m_nSwirlSeed != 0 ? m_nSwirlSeed : m_nSwirlSeedLive;
  out.spiral = scaled(m_nSwirlSpiral, 5, 100);
  out.core = scaled(m_nSwirlCore, 2, 60);
  out.compactFalloff = m_nSwirlFalloff == 1 ? 1 : 0;
  out.spin = (m_nSwirlSpin >= 0 && m_nSwirlSpin <= 2) ? m_nSwirlSpin : 0;
  out.driftAngle = static_cast<float>(m_nSwirlDrift >= 0 ? m_nSwirlDrift : fallbackDriftAngle);
  out.driftStrength = scaled(m_nSwirlDriftW, 0, 200);
  out.residual = scaled(m_nSwirlResidual, 0, 100);
  out.anchorToLights = m_nSwirlAnchor == 1 ? 1 : 0;
  out.anchoredCount = m_nSwirlAnchorN > 0 ? m_nSwirlAnchorN : 3;
}

void CBrushEngineParams::GetPreBlendParams(CPreBlendParams& out) const {
  out.strength = std::clamp(m_nPreBlendStrength, 0, 100);
  out.length = std::clamp(m_nPreBlendLength, 4, 200);
  out.edge = std::clamp(m_nPreBlendEdge, 1, 255);
  out.cover = std::clamp(m_nPreBlendCover, 10, 2000);
  out.structure = std::clamp(m_nPreBlendStructure, 1, 24);
  out.busyThreshold = std::clamp(m_nPreBlendDetail, 0, 255);
  out.freeAngles = m_nPreBlendDir == 1 ? 1 : 0;
}

}  // namespace wyl
