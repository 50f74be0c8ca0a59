// Brush flow view logic: tint, fit, sweep paths and field edits.
#include "tools/brush_flow_view.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "painting/brush_flow_field.h"
#include "painting/stroke_path_tracer.h"

namespace wyl {

void TintFlowPicture(uint8_t* rgb, size_t pixelCount, bool editMode) {
  if (!rgb) return;
  for (size_t i = 0; i < pixelCount; ++i, rgb += 3) {
    if (editMode) {
      for (int k = 0; k < 3; ++k) rgb[k] = uint8_t((255 * 145 + 110 * rgb[k]) >> 8);
    } else {
      const int m = (rgb[0] + rgb[1] + rgb[2]) / 3;
      rgb[0] = uint8_t(255 + (m - 255) * 136 / 255);
      rgb[1] = uint8_t(255 + (m - 255) * 112 / 255);
      rgb[2] = uint8_t(255 + (m - 255) * 81 / 255);
    }
  }
}

Size FitFlowPictureSize(int clientW, int clientH, int picW, int picH) {
  if (clientW <= 100 || clientH <= 50 || picW <= 0 || picH <= 0) return {picW, picH};
  const int W = int(0.9 * clientW), H = int(0.9 * clientH);
  const double r = double(picH) / picW;
  if (H >= int(W * r)) return {W, std::max(1, int(W * r))};
  return {std::max(1, int(H / r)), H};
}

int FlowLevelStep(int pictureWidth, int level) {
  return std::max(12, pictureWidth / kFlowLevels[std::clamp(level, 0, 2)].divisions);
}

int FlowMinPoints(int step, int minStrokeLength, double tracerStep) {
  const double h = std::clamp(minStrokeLength, 0, 150) / 100.0;
  return std::max(3, tracerStep > 0 ? int(step * h / tracerStep) : 3);
}

bool FlowGlyphUsesSecondPen(double angle) {
  return angle > std::numbers::pi / 2 + 0.15 && angle < 3 * std::numbers::pi / 2 + 0.3;
}

void FlowGlyphPens(bool editMode, Colorref& first, Colorref& second) {
  first = editMode ? RGB(0, 0, 64) : RGB(100, 100, 128);
  second = editMode ? RGB(192, 0, 0) : RGB(128, 100, 100);
}

Colorref FlowPathColour(int level, bool strong) {
  static constexpr Colorref kStrong[3] = {RGB(208, 32, 32), RGB(16, 128, 48), RGB(32, 64, 192)};
  static constexpr Colorref kPale[3] = {RGB(206, 160, 160), RGB(162, 192, 170), RGB(166, 176, 206)};
  level = std::clamp(level, 0, 2);
  return strong ? kStrong[level] : kPale[level];
}

std::vector<FlowPath> BuildFlowPaths(BrushFlowSource& source, int w, int h) {
  std::vector<FlowPath> paths;
  if (w <= 7 || h <= 7 || !source.sweepField) return paths;
  CBrushFlowField& field = *source.sweepField;
  if (!field.HasAngleMap() && source.buildSweepField) source.buildSweepField();
  if (!field.HasAngleMap()) return paths;
  if (!field.HasSmoothedMaps()) field.Smooth(20, 3);

  CStrokePathTracer tracer;
  tracer.m_pField = &field;
  tracer.m_nWidth = w;
  tracer.m_nHeight = h;
  tracer.m_bIgnoreStrength = 0;
  const bool custom = source.customSweep;
  const int curvature = custom ? source.customCurvature : source.sweepTurnLimit;
  if (curvature > 0) tracer.m_fTurnLimit = float(curvature * std::numbers::pi / 1800.0);
  tracer.m_bSmooth = (custom ? source.customFlowing : source.sweepFlowing) ? 1 : 0;
  const int threshold = custom ? source.customDetailThreshold : source.sweepStrengthThreshold;
  tracer.m_nStrengthThreshold = threshold <= 0 ? 1 : std::min(threshold, 60);
  const int minLength = custom ? source.customMinLength : source.sweepMinLen;

  std::vector<PathPoint> path;
  for (int level = 0; level < 3; ++level) {
    const int t = FlowLevelStep(w, level);
    const int v = FlowMinPoints(t, minLength, tracer.m_fStep);
    const float length = float(w * kFlowLevels[level].fraction);
    for (int y = t / 2; y < h; y += t)
      for (int x = t / 2; x < w; x += t) {
        path.clear();
        tracer.Trace(float(x), float(y), length, path, 0, 0);
        if (int(path.size()) < v) continue;
        FlowPath& kept = paths.emplace_back();
        kept.level = level;
        kept.points.reserve(path.size());
        for (const PathPoint& p : path) kept.points.push_back({int(p.x), int(p.y)});
      }
  }
  return paths;
}

double FlowDrag::Update(Point p) {
  sx = (p.x - anchor.x) * 0.1 + sx * 0.9;
  sy = (p.y - anchor.y) * 0.1 + sy * 0.9;
  return std::atan2(-sy, sx);
}

void ApplyFlowEdit(BrushFlowSource& source, Point from, Point to, double angle, int picW, int picH) {
  CBrushFlowField* field = source.editTarget == BrushFlowSource::kDetail ? source.detail : source.underpaint;
  if (!field || picW <= 0 || picH <= 0) return;
  const double size = source.brushSize;
  switch (source.editTool) {
    case BrushFlowSource::kDirectional:
      field->SetAngleAlongStroke(from.x, from.y, to.x, to.y, picW, picH, angle, size);
      break;
    case BrushFlowSource::kAutoFollow:
      if (source.automatic) field->CopyAnglesAlongStroke(from.x, from.y, to.x, to.y, picW, picH, source.automatic, size);
      break;
    case BrushFlowSource::kRandom: field->RandomizeAlongStroke(from.x, from.y, to.x, to.y, picW, picH, size); break;
    default: break;
  }
  if (source.editTarget == BrushFlowSource::kBoth && source.detail) source.detail->CopyFrom(source.underpaint);
}

}  // namespace wyl
