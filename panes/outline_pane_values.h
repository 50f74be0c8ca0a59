// The outline pane's windowless rules: the pressure slider's mapping, what
// the pane's controls show for the document's outline settings, and how
// their positions go back into the document.
#pragma once

#include <string>

#include "document/doc_types.h"

namespace wyl {

// The positions of the outline pane's controls.
struct OutlinePaneControls {
  int method = 0, source = 0, style = 0, mode = 0;
  int simplify = 50, density = 250, brushSize = 100, strength = 255, pressure = 127, sharpness = 0;
  Colorref colour = 0;
};

// The pressure of a "Pressure" position: 1.0 at 127 and 128, else
// (255 - p) / p clamped to 0.1 .. 10.
double OutlinePressureOfPosition(int position);
// The position the slider starts at for a pressure: 255 / (d + 1), truncated.
int OutlinePositionOfPressure(double pressure);
// The raw position the document keeps: 128 is the neutral 127.
inline int OutlineRawPressure(int position) { return position == 128 ? 127 : position; }

// The controls for the document's settings (`doc` null: the pane's defaults).
OutlinePaneControls OutlineControlsOf(const OutlineSettings* doc);
// Every setting but the method, style and brush path, as a full update writes them.
void WriteOutlineControls(const OutlinePaneControls& c, OutlineSettings& doc);
// Only the colouring, as a light update writes it (the strokes stay).
void WriteOutlineLook(const OutlinePaneControls& c, OutlineSettings& doc);

// The outline controls but the method combo, the grid and the zoom are live
// only with a painting, no run and a method other than "None".
inline bool OutlineSettingsLive(bool enabled, int method) { return enabled && method != 0; }

// The brush path's file-name part, as a preset stores it.
std::string OutlineBrushFileName(const std::string& brushPath);

}  // namespace wyl
