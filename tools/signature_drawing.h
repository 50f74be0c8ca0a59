// The model behind the signature drawing surface: mouse strokes recorded as
// points normalised to the surface, thinned and curve-fitted when the button
// goes up, refitted as a whole by Relax; the geometry of its anti-aliased
// paint; and the two file inputs of the draw-signature dialog (a traced line
// drawing and the outlines of an SVG file), placed on the surface.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/geometry.h"
#include "tools/signature_strokes.h"

namespace wyl {

// The drawing surface's state. The surface tells it its client size; every
// point is stored as (x / width, y / height).
struct SignatureDrawing {
  static constexpr double kSimplifyTolerance = 0.9;  // pixels

  CSignatureStrokes strokes;
  int32_t capturing = 0;
  int32_t fitTolerance = 60;  // squared pixels
  uint8_t drawingEnabled = 1;
  uint8_t smoothingEnabled = 0;
  int32_t strokeStart = 0;
  int width = 0, height = 0;  // client size

  void SetClientSize(int w, int h) { width = w, height = h; }
  // Clears the strokes and gives them the surface's shape.
  void ClearStrokes();
  int AddMousePoint(Point p, uint8_t type);
  // Mouse handling; each returns true when the surface must be redrawn (and,
  // for Press, that it takes the mouse capture).
  bool Press(Point p);
  bool Move(Point p);
  bool Release();
  // Refits every stroke from its flattened polyline with the current tolerance.
  void RelaxAll();
  void RefitStroke(const CSignatureStrokes& stroke);
  // Appends `source` to `out` as a polyline: curves flattened at the size W x H.
  static void StrokesToPolyline(CSignatureStrokes& out, const CSignatureStrokes& source, int W, int H);
};

// The box a drawing of height-to-width `ratio` takes in a W x H rectangle: full width, or
// full height centred when the width would make it too high.
struct SignatureBox {
  int w = 0, h = 0, ox = 0, oy = 0;
};
SignatureBox FitSignatureBox(double ratio, int W, int H);
// The drawing's figures as pixel polylines in `box`, curves flattened.
std::vector<std::vector<Point>> SignatureFigures(const CSignatureStrokes& strokes, const SignatureBox& box);

// The draw-signature dialog's file inputs.
inline constexpr const char* kSvgReadError = "Error reading svg";
// The last three characters in lower case for a path longer than four, else "".
std::string SignatureInputExtension(const std::string& path);
// Traces a line drawing (dark lines on light) into `drawing`, placed at the
// top-left with a 5% margin in 90% of the largest box of the picture's
// proportions. False, drawing unchanged, for a file that does not load.
bool TraceSignatureImage(const std::string& path, SignatureDrawing& drawing, std::string* error = nullptr);
// Reads the outlines of an SVG file into `drawing` (3% margin, 94% of the
// fitted box). Refuses a file that is too large, nested too deep, holds too
// many elements or refers to anything outside itself, with *error; the
// drawing is unchanged then.
bool ReadSignatureSvg(const std::string& path, SignatureDrawing& drawing, std::string* error = nullptr);

}  // namespace wyl
