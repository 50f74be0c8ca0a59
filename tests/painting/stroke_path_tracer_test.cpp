// The stroke path tracer: strengths, axial averaging, fail flags, turn and
// border stops, preferred directions, colour stops and straight paths.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "painting/brush_flow_field.h"
#include "painting/stroke_path_tracer.h"

namespace wyl {
namespace {

CStrokePathTracer MakeTracer(const CBrushFlowField& f, int w, int h) {
  CStrokePathTracer t;
  t.m_pField = &f;
  t.m_nWidth = w;
  t.m_nHeight = h;
  return t;
}

TEST(StrokePathTracer, NoStrengthMapMeansFullStrength) {
  CBrushFlowField f;
  f.Init(16, 0);
  f.FreeStrengthMap();
  CStrokePathTracer t = MakeTracer(f, 100, 100);
  EXPECT_EQ(t.GetStrength(50, 50), 1.0);
  std::vector<PathPoint> path;
  int fail = -1;
  const int n = t.Trace(50, 50, 40, path, 0, 0, &fail);
  EXPECT_EQ(fail, 0);
  ASSERT_GE(n, 3);
  // Horizontal field: the start point sits at the index of the backward pass.
  EXPECT_NEAR(path.front().y, 50, 1e-4);
  EXPECT_LT(path.front().x, 50);
  EXPECT_GT(path.back().x, 50);
  EXPECT_LE(n, 21 + 1);
}

TEST(StrokePathTracer, AntiparallelCellsAverageToTheSameLine) {
  CBrushFlowField f;
  f.Init(2, 10);
  f.GetAngleMap()[1] = 138;
  f.GetAngleMap()[3] = 138;
  f.FreeStrengthMap();
  CStrokePathTracer t = MakeTracer(f, 100, 100);
  float dx, dy;
  ASSERT_EQ(t.GetDirection(50, 50, 1, 0, dx, dy), 1);
  const double want = 10 / 256.0 * 2 * 3.14159265358979;
  EXPECT_NEAR(std::fabs(dx), std::fabs(std::cos(want)), 1e-4);
}

TEST(StrokePathTracer, FailFlagOnlyWhenNoDirection) {
  CBrushFlowField f;
  f.Init(8, 0);  // strengths 0: no weight, no smoothed maps
  CStrokePathTracer t = MakeTracer(f, 64, 64);
  std::vector<PathPoint> path;
  int fail = 0;
  EXPECT_EQ(t.Trace(32, 32, 20, path, 0, 0, &fail), 0);
  EXPECT_EQ(fail, 1);
  t.m_nStrengthThreshold = 20;  // too little strength: fails without the flag
  EXPECT_EQ(t.Trace(32, 32, 20, path, 0, 0, &fail), 0);
  EXPECT_EQ(fail, 0);
  EXPECT_TRUE(path.empty());
}

TEST(StrokePathTracer, PreferredDirectionRunsForwardFromStart) {
  CBrushFlowField f;
  f.Init(16, 0);
  f.FreeStrengthMap();
  CStrokePathTracer t = MakeTracer(f, 200, 200);
  std::vector<PathPoint> path;
  const int n = t.Trace(100, 100, 30, path, -1, 0, nullptr);
  ASSERT_GE(n, 3);
  EXPECT_FLOAT_EQ(path.front().x, 100);
  EXPECT_LT(path.back().x, 100);
  EXPECT_LE(n, static_cast<int>(std::ceil(30 / 2.0)) + 1);
}

TEST(StrokePathTracer, TurnLimitEndsOrBends) {
  // Left half points right (byte 0), right half points up (byte 64).
  CBrushFlowField f;
  f.Init(20, 0);
  for (int y = 0; y < 20; ++y)
    for (int x = 10; x < 20; ++x) f.GetAngleMap()[y * 20 + x] = 64;
  f.FreeStrengthMap();
  CStrokePathTracer t = MakeTracer(f, 200, 200);
  std::vector<PathPoint> stopped, bent;
  t.Trace(61, 100, 120, stopped, 1, 0, nullptr);
  t.m_bSmooth = 1;
  t.Trace(61, 100, 120, bent, 1, 0, nullptr);
  EXPECT_GT(bent.size(), stopped.size());
  EXPECT_LT(stopped.back().x, 110);
}

TEST(StrokePathTracer, ColourEdgeAndBorderStop) {
  CBrushFlowField f;
  f.Init(10, 0);
  f.FreeStrengthMap();
  std::vector<uint8_t> img(100 * 100 * 3, 0);
  for (int y = 0; y < 100; ++y)
    for (int x = 60; x < 100; ++x) img[(y * 100 + x) * 3] = 255;
  CStrokePathTracer t = MakeTracer(f, 100, 100);
  t.m_pImage = img.data();
  t.m_nImageWidth = t.m_nImageHeight = 100;
  std::vector<PathPoint> path;
  t.Trace(50, 50, 80, path, 1, 0, nullptr);
  ASSERT_FALSE(path.empty());
  EXPECT_LT(path.back().x, 60);
  // Straight path with a zero direction gives nothing; a straight path keeps
  // inside the border.
  EXPECT_EQ(t.TraceStraight(50, 50, 0, 0, 30, path), 0);
  t.m_pImage = nullptr;
  const int n = t.TraceStraight(5, 50, 1, 0, 40, path);
  ASSERT_GE(n, 3);
  EXPECT_GE(path.front().x, 1.0f);
  EXPECT_FLOAT_EQ(path.back().x, 25.0f);
}

}  // namespace
}  // namespace wyl
