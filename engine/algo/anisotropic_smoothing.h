// Edge maps of 32-bit buffers through the float image, and morphology with a
// disc-shaped structuring element on bytes, for the Edges, Normalized
// Gradient and Shrink / Expand nodes. All operations work in place.
#pragma once

#include <cstdint>

namespace wyl::engine {

// Channel selector of the morphology: 0 reads the mean of bytes 0, 1 and 2
// and writes the result to all three; 1, 2, 3 read and write byte 0, 1, 2;
// above 3 means byte 2, below 0 byte 0.
class CAnisotropicSmoothing {
 public:
  CAnisotropicSmoothing() = default;
  virtual ~CAnisotropicSmoothing() = default;

  // A grey edge outline of the colour bytes (alpha untouched).
  void GradientOutline(uint8_t* bgra, int width, int height, float sigma, float percent) const;
  // A clipped, inverted gradient magnitude of the colour bytes.
  void GradientNormImage(uint8_t* bgra, int width, int height, float exponent, float sigma, float low,
                         float high) const;
  // Maximum (minimum) of the selected channel over a disc of the given
  // radius, O(r) per pixel. Nothing for a radius of 0 or less, or when the
  // selected byte lies beyond the pixel's bytes.
  void DilateDisc(uint8_t* pixels, int width, int height, int radius, int selector, int step) const;
  void ErodeDisc(uint8_t* pixels, int width, int height, int radius, int selector, int step) const;

  // table[i], i = 0..2r: the disc's vertical half-extent at horizontal
  // offset i - r, floor((a / r) sqrt(r^2 - b^2) + 0.5) with b = |i - r| - 0.5
  // (0 at the centre).
  static void MakeDiscOffsets(int* table, int r, int a);
  static void GetChannelLine(const uint8_t* pixels, int width, int firstColumn, int row, int count,
                             uint8_t* out, int selector, int step);

 private:
  template <bool kMax>
  void Morphology(uint8_t* pixels, int width, int height, int radius, int selector, int step) const;
};

}  // namespace wyl::engine
