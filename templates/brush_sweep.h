// The geometry behind the brush template preview: the analysis of one brush
// tile along its stroke angle (is it stroke-like, how long and wide, where its
// centre line runs), a tile swept along a polyline with unstretched caps and a
// stretched middle, and the preview picture of a short chain of such sweeps
// on a gentle S-shaped path. Pure computation on caller-owned buffers.
#pragma once

#include <cstdint>
#include <vector>

namespace wyl {

struct SweepPoint {
  float x = 0, y = 0;
};

class CBrushAxisProfile {
 public:
  int32_t m_nProfileHalf = 0;   // R
  int32_t m_nProfileCount = 0;  // N = 2R + 1; position i is axis coordinate i - R
  int32_t m_nFirstInked = -1;
  int32_t m_nLastInked = -1;
  float m_fNaturalLength = 0;   // last - first + 1
  float m_fFirstOffset = 0;     // first - R
  float m_fHalfWidth = 0;       // across the axis, plus 2
  std::vector<float> m_centerLine;  // N entries

  // Raises (never lowers) mask pixels with the tile swept along the path.
  void SweepAlongPath(const uint8_t* tile, int tileW, int tileH, const SweepPoint* pts, int count, float spacing,
                      float scale, float capFraction, float maxStretch, float angle, uint8_t* mask, int maskW,
                      int maskH) const;
};

// 1 when the tile is stroke-like along the angle (radians). On 0 the first
// inked position is -1 for a tile without ink, else the span was too short
// (the natural length is then filled too).
int AnalyzeBrushAxis(const uint8_t* tile, int w, int h, float angle, int minSpan, CBrushAxisProfile& out);

struct SweepPreviewSettings {
  int32_t maxLength = 180;    // percent
  int32_t capFraction = 16;   // percent
  int32_t chain = 3;          // extra links after the first
  int32_t chainGap = 12;      // percent; negative overlaps
  int32_t minSpan = 8;        // pixels
};

struct SweepPreviewStats {
  float naturalLength = 0;
  float halfWidth = 0;
  int32_t inkedSpan = 0;
  int32_t linksDrawn = 0;
};

inline constexpr int kPreviewCurvePoints = 2049;
// A curve of 2049 points with the step length / 2048 (*step receives it).
std::vector<SweepPoint> BuildPreviewCurve(float length, float* step);
SweepPoint PointAtDistance(const std::vector<SweepPoint>& curve, float step, float distance);

// rgb: top-down, 3 bytes a pixel (red, green, blue); colours 0xRRGGBB.
// 0 drawn, 1 nothing to draw, 2 inked but not stroke-like along the angle.
int DrawSweepPreview(const uint8_t* tile, int tileW, int tileH, float angle, const SweepPreviewSettings& settings,
                     uint8_t* rgb, int w, int h, uint32_t ink, uint32_t background, SweepPreviewStats* stats);

}  // namespace wyl
