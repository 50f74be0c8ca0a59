// LensCorrection: the radial lens correction of the lens dialog, windowless.
// It removes barrel distortion (wide-angle lenses) or pincushion distortion
// (long zooms) of a 24-bit top-down RGB picture with the factor
//   barrel      f(r) = (1 + k) - k r^2
//   pincushion  f(r) = (1 - k) + k r^2,      k = amount / 1000,
// r being the distance from the centre in units of half the shorter side, so
// points at r = 1 stay in place. The dialog holds one and calls it for its
// preview and, after OK, for the full-size picture.
#pragma once

#include <cstdint>

namespace wyl {

struct LensCorrection {
  int m_nAmount = 0;          // 0..100
  int m_nQuality = 2;         // 1 bilinear, 2 bicubic
  int m_nCorrectionType = 0;  // 0 barrel, 1 pincushion
  int m_bOverlayGrid = 0;

  // out (same size as in, its own buffer) receives the corrected picture;
  // samples that fall outside the input are black.
  void ApplyCorrection(const uint8_t* in, uint8_t* out, int width, int height) const;
  // The sample point of output pixel (j, i), as ApplyCorrection uses it.
  void SamplePoint(int width, int height, int j, int i, double* x, double* y) const;

  // Grey (127, 127, 127) lines every width / 20 columns and height / 20 rows,
  // the first column and row included. A direction whose cell would be 0
  // pixels (a picture under 20 pixels) gets no lines.
  static void DrawOverlayGrid(uint8_t* rgb, int width, int height);
};

}  // namespace wyl
