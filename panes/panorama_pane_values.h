// The 360 pane's values and rules: the cube face size choice, the width and
// seam switch of the conversion back, which of the four steps are open in
// which state of the document, and the save of the 360 result.
#pragma once

#include <string>

namespace wyl {

class CWYLDoc;

struct PanoramaPaneValues {
  static constexpr int kMinWidth = 200, kMaxWidth = 10000;
  int faceChoice = 0;       // 0 "2K", 1 "4K", 2 "8K"
  int width = 3000;         // of the equirectangular result
  int duplicateSeams = 1;

  // 512, 960 or 1920 pixels.
  static int FaceSize(int choice);
  // Brings the width into 200..10000.
  void ClampWidth();
};

// Where the 360 workflow stands.
struct PanoramaState {
  bool input = false;    // idle, and the document holds an input
  bool cubic = false;    // the input was turned into a cube cross
  bool result = false;   // the 360 result exists
  bool painted = false;  // a finished painting exists
};

// Which controls are open.
struct PanoramaControls {
  bool zoom = false;        // Fit, Zoom, 100%
  bool viewer = false;      // 360
  bool toCubic = false;     // step 1 and the face size
  bool paint = false;       // step 2
  bool toEquirect = false;  // step 3, its width and seams
  bool finish = false;      // Reset Step 3 and step 4
};

PanoramaControls PanoramaEnabled(const PanoramaState& s);
// The document's state as the pane reads it.
PanoramaState ReadPanoramaState(CWYLDoc& doc);

// "Save 360 Panorama": the save dialog, then the result written atomically.
// False when nothing was written (no result, cancelled, or *error says why).
bool SavePanoramaResult(CWYLDoc& doc, std::string* error = nullptr);

}  // namespace wyl
