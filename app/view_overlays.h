// The rules of the canvas view's in-canvas controls, without windows: the
// flashback bar (its cells, the cell under the pointer, the position line),
// the reveal bar and the two value sets of the live-adjustment strip, the
// video-capture badge, and the brush outline of the retouch and inpaint
// panes. The view (wyl_view.cpp) draws and hit-tests with them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/colorref.h"
#include "platform/core/geometry.h"

namespace wyl {

// The flashback bar: the client narrowed by 20 px on both sides, from
// bottom - 50 to bottom - 30, in N = cells + 1 cells of W = width / N pixels;
// a cell stands for `strokesPerCell` strokes.
struct FlashbackBar {
  Rect bar;
  int cells = 41;  // N
  int cellWidth = 0;  // W
  int strokesPerCell = 150;  // S

  static FlashbackBar Make(const Rect& client, int cellCount, int strokesPerCell);
  // The cell (0-based) under client x, -1 outside the bar or without cells.
  int CellAt(Point pt) const;
  // How many cells are drawn after `recorded` snapshots: all of them once
  // the snapshots fill the bar, else one a snapshot.
  int DrawnCells(int recorded) const { return recorded < cells - 1 ? recorded : cells; }
  // Cell i (1-based) from left + (i - 1) W to left + i W, over the bar's height.
  Rect CellRect(int i) const;
  // Whether cell i (1-based) holds a stroke count: (i - 1) S <= n <= i S.
  bool Holds(int i, int64_t strokes) const;
  // The x of the position line: position W + ((strokes - offset) mod S) W / S.
  int PositionX(int position, int64_t strokes, int64_t offset) const;
};

// The reveal bar's value under client x: 255 / width x (x - left), 0..255.
int RevealValueAt(const Rect& bar, int x);
// The 12-pixel cells of the reveal bar: their count, the first one's offset,
// the value cell and the marker cell (the template's own value).
struct RevealCells {
  int count = 0, first = 0, value = 0, marker = 0;
};
RevealCells RevealCellsOf(const Rect& bar, int value, int marker);

// The live-adjustment values of the two control sets (0 normal, 1 portrait):
// overlay, dark and light stroke strengths and the reveal value.
struct RevealValues {
  int overlay = 128, dark = 128, light = 128, reveal = 255;
  friend bool operator==(const RevealValues&, const RevealValues&) = default;
};
struct RevealSets {
  RevealValues set[2];
  int active = 0;
  // Both sets from the values the run shows now.
  void Begin(const RevealValues& now, int activeSet);
  // The control set flips: the current values are kept for the set being
  // left and the other set's values come back.
  RevealValues Flip(const RevealValues& current);
};

// The video-capture badge: its text's colours and its button.
struct CaptureLook {
  Colorref text = RGB(255, 255, 255), fill = RGB(180, 0, 0);
  std::string button;
  Colorref buttonFill = 0, buttonFrame = 0;
};
CaptureLook CaptureLookOf(bool capturePaused, bool blink, bool pressed);
// The badge: text width + height wide, text height tall; its left at half
// the client width - 60 at the top, or, in display mode 1, its top-right at
// the image's top-right. The button: 80 px, right-aligned, 5 px above it.
Rect CaptureBadgeRect(const Rect& client, Size text, bool fittedOutput, const Rect& image);
Rect CaptureButtonRect(const Rect& badge, int height);

// The brush outline of the retouch (7) and inpaint (8) panes: a circle of
// the brush's size scaled to the picture, centred on the pointer. Empty when
// it would not touch the picture or the image has no width.
Rect BrushOutlineRect(Point centre, int brushSize, int shownWidth, int imageWidth);
// The ends of the line joining the clone-source circle and the brush circle,
// each trimmed by its circle's radius; false when the circles overlap.
bool CloneLink(Point source, int sourceRadius, Point brush, int brushRadius, Point& a, Point& b);

}  // namespace wyl

namespace wyl {

// What decides the canvas view's cursor.
struct ViewCursorState {
  bool favoritesOpen = false;
  int paneMode = 0;         // 7 retouch, 8 inpaint, 3 layers, 5 outline
  int retouchTool = 1, inpaintTool = 20;
  int layerHover = 0;       // the layer stack's hover code
  bool outlineMask = false; // the outline pane paints its mask
  bool rightPressed = false;
  bool painting = false, paused = false, view100 = false;
  bool dragging = false;
  bool overFlashback = false;
};
// The cursor resource of the view (0: the default arrow; -1: leave it).
int ViewCursorFor(const ViewCursorState& s);

}  // namespace wyl
