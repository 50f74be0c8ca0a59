// The advanced brush-engine block of a style template: 67 integers with
// defaults (feature following, detail-cycle override, curved sweep strokes,
// engine switches, flat-area blending, the vortex engine, pre-blend), their
// tagged archive, the reset of sections an archive lacked, the per-paint seed
// and the swirl and pre-blend records.
#pragma once

#include <cstdint>

namespace wyl {

class Archive;

struct CSwirlParams {
  int32_t count = 0;
  float radius = 0, jitter = 0;
  int32_t seed = 0;
  float spiral = 0, core = 0;
  int32_t compactFalloff = 0;
  int32_t spin = 0;
  float driftAngle = 0, driftStrength = 0, residual = 0;
  int32_t anchorToLights = 0;
  int32_t anchoredCount = 0;
};

struct CPreBlendParams {
  int32_t strength = 0, length = 0, edge = 0, cover = 0, structure = 0, busyThreshold = 0,
          freeAngles = 0;
};

// A plain record: copying copies all fields; it owns nothing.
class CBrushEngineParams {
 public:
  CBrushEngineParams() { SetDefaults(); }

  void SetDefaults();
  // Stores the block, or loads it (defaults first; a truncated archive throws
  // ArchiveError with the fields read so far kept).
  void Serialize(Archive& ar);
  void ResetMissingSections(int mosaicMode);
  void NewSeed();
  void GetSwirlParams(CSwirlParams& out, int fallbackDriftAngle) const;
  void GetPreBlendParams(CPreBlendParams& out) const;

  // Section bits of m_nSectionFlags.
  enum : int32_t {
    kSec254 = 1, kSec248 = 2, kSec247 = 4, kSec244 = 8, kSec243 = 16, kSec241 = 32,
    kSec240 = 64, kSec239 = 128, kSec238 = 256, kAllSections = 511,
  };

  int32_t m_nSectionFlags;
  int32_t m_nRegularization;
  int32_t m_nInitialBrushOrientDegrees;
  int32_t m_nTensorMapSize;
  int32_t m_nTensorThreshold;
  int32_t m_nThreshAngleDegrees;
  int32_t m_nTensorThreshType;
  int32_t m_bTensorUse;
  int32_t m_bDetailCycleOverride;
  int32_t m_nDCThreshold;
  int32_t m_nDCThresholdAngle;
  int32_t m_bSweepEnable;
  int32_t m_nSweepStretchCeil;
  int32_t m_nSweepCapFraction;
  int32_t m_nSweepTurnLimit;
  int32_t m_nSweepColorTol;
  int32_t m_nSweepMaxChain;
  int32_t m_bSweepScoring;
  int32_t m_nSweepFieldSmooth;
  int32_t m_nSweepAmpThresh;
  int32_t m_nSweepMinLen;
  int32_t m_nSweepPrecision;
  int32_t m_bSweepScoring2;
  int32_t m_nSweepPrecision2;
  int32_t m_bSweepFlowing;
  int32_t m_bLowFreqUnderpaint;
  int32_t m_bResidualSeeding;
  int32_t m_bCoverageTopUp;
  int32_t m_bSweepFairScore;
  int32_t m_nSweepMinSpan;
  int32_t m_bBlendFlatAreas;
  int32_t m_nBlendStrength;
  int32_t m_nBlendLength;
  int32_t m_nBlendEdgeProtect;
  int32_t m_nBlendCover;
  int32_t m_bProtectBlended;
  int32_t m_bCoherentDabAngles;
  int32_t m_bSweepPathColor;
  int32_t m_nSweepChainGap;
  int32_t m_bLongDetailStrokes;
  int32_t m_bLongUnderpaintStrokes;
  int32_t m_nSwirlRadius;
  int32_t m_nSwirlSpiral;
  int32_t m_nSwirlJitter;
  int32_t m_nSwirlCore;
  int32_t m_nSwirlDriftW;
  int32_t m_nSwirlDrift;
  int32_t m_nSwirlSpin;
  int32_t m_nSwirlFalloff;
  int32_t m_nSwirlCount;
  int32_t m_nSwirlSeed;
  int32_t m_nSwirlSeedLive;
  int32_t m_nSwirlMapSize;
  int32_t m_nSwirlAnchor;
  int32_t m_nSwirlAnchorN;
  int32_t m_nSwirlFlatThresh;
  int32_t m_nSwirlFlatBlur;
  int32_t m_nSwirlResidual;
  int32_t m_nSwirlBake;
  int32_t m_bPreBlend;
  int32_t m_nPreBlendStrength;
  int32_t m_nPreBlendLength;
  int32_t m_nPreBlendEdge;
  int32_t m_nPreBlendCover;
  int32_t m_nPreBlendStructure;
  int32_t m_nPreBlendDetail;
  int32_t m_nPreBlendDir;

  friend bool operator==(const CBrushEngineParams&, const CBrushEngineParams&) = default;
};

}  // namespace wyl
