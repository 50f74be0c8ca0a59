// The stroke path tracer: walks a start point through a direction field in
// fixed steps into the polyline a curved stroke follows, bending at most by a
// turn limit a step and stopping at the border, at a sharp turn or where the
// colour under the path drifts too far. Also builds straight paths.
#pragma once

#include <cstdint>
#include <vector>

namespace wyl {

class CBrushFlowField;

struct PathPoint {
  float x, y;
};

// A small value object filled on the stack for each run; owns nothing. The
// field and the colour image must not change during a trace.
class CStrokePathTracer {
 public:
  CStrokePathTracer() = default;

  double GetStrength(float x, float y) const;
  void GetColor(float x, float y, float out[3]) const;
  int GetDirection(float x, float y, float prefX, float prefY, float& dx, float& dy) const;
  int Trace(float x, float y, float length, std::vector<PathPoint>& path, float prefX, float prefY,
            int* failFlag = nullptr) const;
  int TraceStraight(float x, float y, float dirX, float dirY, float length,
                    std::vector<PathPoint>& path) const;

  const CBrushFlowField* m_pField = nullptr;
  int32_t m_nWidth = 0, m_nHeight = 0;
  int32_t m_bIgnoreStrength = 0;
  const uint8_t* m_pImage = nullptr;
  int32_t m_nImageWidth = 0, m_nImageHeight = 0;
  int32_t m_nBytesPerPixel = 3;
  float m_fStep = 2.0f;
  float m_fTurnLimit = 0.0872665f;
  float m_fColorLimit = 60.0f;
  int32_t m_nStrengthThreshold = 6;
  int32_t m_bSmooth = 0;

 private:
  struct Cells {
    int idx[4];
    double w[4];
  };
  bool SampleCells(float x, float y, Cells& c) const;
  // One pass: appends kept points; returns nothing.
  void Walk(float x, float y, float dx, float dy, float limit, bool useField,
            std::vector<PathPoint>& out) const;
};

}  // namespace wyl
