// The logic of the brush flow view: what the view reads of the document (a
// plain source the caller fills and keeps current), the tint and fit of its
// follow picture, the sweep paths traced from a grid of start points at three
// densities, the glyph pens, and the mouse edits of the direction fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/colorref.h"
#include "platform/core/geometry.h"

namespace wyl {

class CBrushFlowField;

// The document's values the view shows and edits. Fields are not owned.
struct BrushFlowSource {
  enum Target { kUnderpaint = 0, kDetail = 1, kBoth = 2 };
  enum Tool { kDirectional = 0, kAutoFollow = 1, kRandom = 2 };

  bool editMode = false;  // custom brush follow
  int glyphLength = 10, gridStep = 10;
  int brushSize = 50;  // 0..100
  int editTarget = kUnderpaint;
  int editTool = kDirectional;
  CBrushFlowField* underpaint = nullptr;
  CBrushFlowField* detail = nullptr;
  const CBrushFlowField* automatic = nullptr;
  CBrushFlowField* sweepField = nullptr;
  int sweepFieldVersion = 0;
  // Builds the sweep field when it has no angle map; false when it cannot.
  std::function<bool()> buildSweepField;
  bool noAlignedBrushes = false;
  // The follow pane's custom sweep values, used when customSweep is on.
  bool customSweep = false;
  int customCurvature = 0;  // tenths of a degree
  int customDetailThreshold = 6;
  int customMinLength = 0;
  bool customFlowing = false;
  // The template's sweep parameters.
  bool sweepEnable = false;
  int sweepTurnLimit = 0;  // tenths of a degree
  bool sweepFlowing = false;
  int sweepMinLen = 0;
  int sweepStrengthThreshold = 6;
};

struct FlowPath {
  int level = 0;  // 0 coarse .. 2 dense
  std::vector<Point> points;
};

struct FlowLevel {
  int divisions;
  double fraction;  // trace length as a fraction of the picture width
};
inline constexpr FlowLevel kFlowLevels[3] = {{10, 0.5}, {16, 0.4}, {28, 0.3}};

inline constexpr Colorref kFlowBackground = RGB(37, 37, 38);
inline constexpr const char* kNoAlignedTitle = "This preset has no aligned brushes";
inline constexpr const char* kNoAlignedText =
    "For brushes to follow the image structure they need angles. You can set them in the preset template "
    "editor, Feature Follow tab.";

// Tints 24-bit pixels: a blue-grey of their brightness, or a white wash in
// edit mode.
void TintFlowPicture(uint8_t* rgb, size_t pixelCount, bool editMode);
// The size the picture is fitted to in the client area (90% of it, the
// picture's proportions); the picture's own size for a client of 100 x 50
// or less.
Size FitFlowPictureSize(int clientW, int clientH, int picW, int picH);
// The grid step of a density level for a picture width.
int FlowLevelStep(int pictureWidth, int level);
// The fewest points a kept path has: max(3, trunc(step x h / tracer step)),
// h the minimum stroke length clamped to 0..150, in hundredths.
int FlowMinPoints(int step, int minStrokeLength, double tracerStep);
// Glyphs pointing to the left half use the second pen.
bool FlowGlyphUsesSecondPen(double angle);
void FlowGlyphPens(bool editMode, Colorref& first, Colorref& second);
Colorref FlowPathColour(int level, bool strong);
// Traces the sweep paths for a w x h picture. Nothing for a side of 7 or
// less, or without a sweep field that has (or can build) angles.
std::vector<FlowPath> BuildFlowPaths(BrushFlowSource& source, int w, int h);

// The smoothed direction of a mouse drag and the edit it applies.
struct FlowDrag {
  Point anchor;
  double sx = 0, sy = 0;
  void Start(Point p) { anchor = p, sx = sy = 0; }
  // Smooths the step from the anchor and returns the angle (y up).
  double Update(Point p);
};
// Applies one drag segment (picture coordinates) with the source's tool to
// the field(s) of its target.
void ApplyFlowEdit(BrushFlowSource& source, Point from, Point to, double angle, int picW, int picH);

}  // namespace wyl
