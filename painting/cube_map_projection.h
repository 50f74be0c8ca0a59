// Conversions between an equirectangular 360-degree panorama (longitude along
// x with longitude 0 at x = 0, the zenith at y = 0) and the 4 x 3 horizontal
// cube cross that the painter paints like an ordinary picture (top face in
// column 1 of row 0, left, front, right and back faces along row 1, bottom
// face in column 1 of row 2). Sampling is bicubic, clamped at the edges and
// never wrapped across the 0/360-degree seam; the six empty cells of a new
// cross are filled with a fan of the neighbouring face edges. The 360 pane's
// commands and the video export both convert through this class.
// Every picture here is a 24-bit CISImageEx (red, green, blue; top row first).
#pragma once

#include <cstddef>
#include <cstdint>

namespace wyl {

class CISImageEx;

class CCubeMapProjection {
 public:
  // The angle constants of these conversions (slightly above the true values).
  static constexpr double kHalfPi = 1.570796335, kPi = 3.14159267, kThreeHalfPi = 4.712389005,
                          kTwoPi = 6.28318534;

  // Replaces the panorama by a 4F x 3F cross, F = faceSize made even by
  // dropping its lowest bit. False (the image unchanged) for a picture that
  // is not 24-bit, a face size below 2 or a failed allocation.
  bool EquirectToCubeCross(CISImageEx& image, int faceSize);
  // Replaces a cross by an N x (N / 2) panorama; with `repair` the edge lines
  // of every face but the front are copied from their inner neighbours (the
  // seams show the face's own pixels twice instead of a neighbour's). False
  // (the image unchanged) when the cross holds no face or N is below 2.
  bool CubeCrossToEquirect(CISImageEx& image, int outputWidth, bool repair);

  // A 24-bit picture of w x h pixels (rows of 3 w bytes).
  struct Plane {
    uint8_t* pixels;
    int width, height;
    uint8_t* At(int x, int y) const { return pixels + (static_cast<size_t>(y) * width + x) * 3; }
  };
  // The bicubic sample (cubic convolution, a = -1) of `src` at (u, v) into
  // pixel (x, y) of `dst`, x and y clamped into it.
  static void SampleBicubic(const Plane& src, double u, double v, const Plane& dst, int x, int y);
  static uint8_t InterpolateChannel(const Plane& src, const int xs[4], const int ys[4], const double wx[4],
                                    const double wy[4], int channel);
  // A face-sized block out of the cross at (x0, y0), or back into it;
  // pixels outside the cross are skipped.
  static void ExtractFace(const Plane& face, const Plane& cross, int x0, int y0);
  static void PasteFace(const Plane& face, const Plane& cross, int x0, int y0);
  // Each flag copies the inner neighbour line over that edge line.
  static void RepairFaceEdges(const Plane& face, bool top, bool bottom, bool left, bool right);
};

}  // namespace wyl
