// The brush flow view's logic: picture tint and fit, the three tracing
// densities, glyph pens, sweep paths over a field, and the field edits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numbers>
#include <vector>

#include "painting/brush_flow_field.h"
#include "tools/brush_flow_view.h"

namespace wyl {
namespace {

TEST(BrushFlowView, TintTable) {
  struct Case {
    uint8_t in[3];
    bool edit;
    uint8_t out[3];
  } cases[] = {
      {{0, 0, 0}, false, {119, 143, 174}},
      {{255, 255, 255}, false, {255, 255, 255}},
      {{0, 0, 0}, true, {144, 144, 144}},
      {{255, 255, 255}, true, {254, 254, 254}},  // 255 x 255 >> 8
      {{30, 60, 90}, false, {255 + (60 - 255) * 136 / 255, 255 + (60 - 255) * 112 / 255, 255 + (60 - 255) * 81 / 255}},
  };
  for (const Case& c : cases) {
    uint8_t px[3];
    std::memcpy(px, c.in, 3);
    TintFlowPicture(px, 1, c.edit);
    EXPECT_EQ(px[0], c.out[0]) << int(c.in[0]) << " edit " << c.edit;
    EXPECT_EQ(px[1], c.out[1]);
    EXPECT_EQ(px[2], c.out[2]);
  }
}

TEST(BrushFlowView, FitLevelsAndMinimumPoints) {
  EXPECT_EQ(FitFlowPictureSize(1000, 600, 400, 200), Size(900, 450));
  EXPECT_EQ(FitFlowPictureSize(1000, 400, 400, 200), Size(720, 360));
  EXPECT_EQ(FitFlowPictureSize(100, 600, 400, 200), Size(400, 200));  // too narrow: left as copied
  EXPECT_EQ(FitFlowPictureSize(600, 50, 400, 200), Size(400, 200));
  const int w800[3] = {80, 50, 28};
  for (int level = 0; level < 3; ++level) {
    EXPECT_EQ(FlowLevelStep(800, level), w800[level]);
    EXPECT_EQ(FlowLevelStep(100, level), 12);
  }
  EXPECT_EQ(FlowMinPoints(80, 0, 2.0), 3);
  EXPECT_EQ(FlowMinPoints(80, 100, 2.0), 40);
  EXPECT_EQ(FlowMinPoints(80, 400, 2.0), 60);  // counts as 150
  EXPECT_FALSE(FlowGlyphUsesSecondPen(0.0));
  EXPECT_FALSE(FlowGlyphUsesSecondPen(std::numbers::pi / 2 + 0.15));
  EXPECT_TRUE(FlowGlyphUsesSecondPen(std::numbers::pi));
  EXPECT_TRUE(FlowGlyphUsesSecondPen(3 * std::numbers::pi / 2 + 0.29));
  EXPECT_FALSE(FlowGlyphUsesSecondPen(3 * std::numbers::pi / 2 + 0.3));
}

// A field of one angle with full strength.
void Uniform(CBrushFlowField& f, int n, uint8_t angle) {
  f.Init(n, angle);
  std::fill_n(f.GetStrengthMap(), size_t(n) * n, uint8_t(255));
}

TEST(BrushFlowView, SweepPathsFollowTheFieldAtThreeDensities) {
  CBrushFlowField sweep;
  BrushFlowSource s;
  s.sweepField = &sweep;
  s.sweepEnable = true;
  EXPECT_TRUE(BuildFlowPaths(s, 400, 200).empty());  // no angles and no builder
  int builds = 0;
  s.buildSweepField = [&] {
    ++builds;
    Uniform(sweep, 40, 0);  // every cell pointing right
    return true;
  };
  const std::vector<FlowPath> paths = BuildFlowPaths(s, 400, 200);
  EXPECT_EQ(builds, 1);
  ASSERT_FALSE(paths.empty());
  int perLevel[3] = {0, 0, 0};
  for (const FlowPath& p : paths) {
    ASSERT_GE(p.points.size(), 3u);
    ++perLevel[p.level];
    // Horizontal flow: a path keeps its row.
    EXPECT_NEAR(p.points.back().y, p.points.front().y, 2);
    EXPECT_GT(std::abs(p.points.back().x - p.points.front().x), 10);
  }
  EXPECT_GT(perLevel[0], 0);
  EXPECT_GT(perLevel[1], perLevel[0]);
  EXPECT_GT(perLevel[2], perLevel[1]);
  EXPECT_TRUE(BuildFlowPaths(s, 7, 200).empty());
}

TEST(BrushFlowView, EditsReachTheTargetField) {
  CBrushFlowField under, detail, automatic;
  Uniform(under, 20, 0);
  Uniform(detail, 20, 0);
  Uniform(automatic, 20, 64);
  BrushFlowSource s;
  s.underpaint = &under;
  s.detail = &detail;
  s.automatic = &automatic;
  s.brushSize = 60;
  auto changed = [](const CBrushFlowField& f, uint8_t from) {
    return std::any_of(f.GetAngleMap(), f.GetAngleMap() + 400, [&](uint8_t a) { return a != from; });
  };
  s.editTarget = BrushFlowSource::kDetail;
  s.editTool = BrushFlowSource::kRandom;
  ApplyFlowEdit(s, {100, 100}, {140, 100}, 0, 200, 200);
  EXPECT_TRUE(changed(detail, 0));
  EXPECT_FALSE(changed(under, 0));
  s.editTarget = BrushFlowSource::kUnderpaint;
  s.editTool = BrushFlowSource::kAutoFollow;
  ApplyFlowEdit(s, {100, 100}, {140, 100}, 0, 200, 200);
  EXPECT_EQ(under.GetAngleMap()[10 * 20 + 11], 64);
  s.editTarget = BrushFlowSource::kBoth;
  s.editTool = BrushFlowSource::kDirectional;
  ApplyFlowEdit(s, {20, 20}, {40, 20}, std::numbers::pi / 2, 200, 200);
  EXPECT_EQ(under.GetAngleMap()[2 * 20 + 3], 64);
  EXPECT_TRUE(std::equal(under.GetAngleMap(), under.GetAngleMap() + 400, detail.GetAngleMap()));
  // The drag direction is smoothed: a first step right gives angle 0.
  FlowDrag d;
  d.Start({10, 10});
  EXPECT_DOUBLE_EQ(d.Update({20, 10}), 0.0);
}

}  // namespace
}  // namespace wyl
