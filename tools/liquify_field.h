// CLiquifyField: the warp of the Caricature tool. A backward map: the
// output pixel p shows the source at p + D(p), D the displacement stored for
// p. Each brush dab composes a small local deformation with the current map
// (push, expand, shrink, turn) or pulls the map back towards zero
// (restore), so strokes accumulate without resampling the image more than
// once. The source and output are 32-bit bitmaps (blue, green, red, fourth
// byte) with bottom-up rows; field and bitmaps use x to the right and y
// upwards, row 0 being the bottom row.
//
// A dab and a full render are computed row by row in parallel; every row
// reads only the field as it was before the step and writes only its own
// pixels, so the parallel path gives exactly the serial path's result.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/geometry.h"

namespace wyl {

class CLiquifyField {
 public:
  enum Mode { kExpand = 0, kShrink = 1, kPush = 2, kRestore = 3, kTurnClockwise = 4, kTurnCounterClockwise = 5 };
  static constexpr int kMaxRadius = 250;
  static constexpr int kFalloffSize = 250;

  struct Vec {
    double x = 0, y = 0;
    bool operator==(const Vec&) const = default;
  };

  CLiquifyField();

  // Loads a top-down 24-bit RGB picture into the source and the output and
  // starts again from a zero field. False (nothing changed) for a null
  // buffer or a size that is not positive.
  bool SetImage(const uint8_t* rgb, int width, int height);
  // A zero field of the source's size.
  void ResetField();

  int Width() const { return m_nWidth; }
  int Height() const { return m_nHeight; }
  const std::vector<uint8_t>& Source() const { return m_Source; }
  const std::vector<uint8_t>& Output() const { return m_Output; }
  const std::vector<Vec>& Field() const { return m_Field; }
  Vec FieldAt(int x, int y) const { return m_Field[size_t(y) * size_t(m_nWidth) + size_t(x)]; }
  void SetFieldAt(int x, int y, Vec d) { m_Field[size_t(y) * size_t(m_nWidth) + size_t(x)] = d; }
  static double Falloff(int i);

  // Bilinear lookup of the field; (0, 0) outside 0 <= x < W - 1, 0 <= y < H - 1.
  Vec SampleDisplacement(double x, double y) const;
  // Bilinear (or nearest) sample of the source's blue, green and red.
  void SampleSource(double x, double y, uint8_t bgr[3]) const;

  // One dab at the field point (cx, cy); the push vector counts in push mode
  // only. Returns the field rectangle it visited (x from left to right - 1,
  // y from top to bottom - 1 in field rows), empty when it missed the image.
  Rect ApplyBrush(int cx, int cy, Vec push);
  // A push stroke from the last point to the current one: dabs at most R/2
  // apart whose push vector is minus the step, so the content follows the
  // drag. Returns the union of the dabs' rectangles.
  Rect PushStroke(Vec last, Vec current);
  // One dab or stroke of the current mode, as the mouse does it.
  Rect Stroke(Vec last, Vec current);

  // Every output pixel from the field.
  void RenderAll();
  // Applies the warp to a picture of another size (top-down 24-bit RGB):
  // the field is scaled by the width ratio, the picture becomes the source
  // and the output is rendered and written back into it. A picture of the
  // output's size gets the output as it stands.
  bool ApplyToImage(uint8_t* rgb, int width, int height);
  // The output as top-down 24-bit RGB.
  void WriteOutputRGB(uint8_t* rgb) const;

  int m_nRadius = 25;        // 1..150 in the dialog
  double m_dStrength = 0.4;  // 0..1
  int m_nMode = kPush;
  bool m_bBilinear = true;
  bool m_bParallel = true;  // false: the serial path (same result)

 private:
  void ForRows(int y0, int y1, const auto& body) const;
  void LoadRGB(const uint8_t* rgb, int width, int height);

  int m_nWidth = 0, m_nHeight = 0;
  std::vector<uint8_t> m_Source, m_Output;
  std::vector<Vec> m_Field;
  std::vector<Vec> m_Patch;  // (2 x 250 + 1)^2 new displacements of one dab
  double m_Falloff[kFalloffSize];
};

}  // namespace wyl
