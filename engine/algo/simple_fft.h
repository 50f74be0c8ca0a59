// A radix-2 fast Fourier transform in single precision for lines and planes
// whose sides are powers of two, as the FFT Convolution node uses it.
#pragma once

#include <vector>

namespace wyl::engine {

// Twiddles are advanced by a two-term recurrence from per-level tables, so no
// sine or cosine is evaluated inside a transform. The object must have at
// least as many levels as the largest stage count asked of it; a transform
// asked for more stages than the object has levels leaves its data unchanged.
class CSimpleFFT {
 public:
  explicit CSimpleFFT(int levels);
  virtual ~CSimpleFFT() = default;

  // Butterflies on data already in bit-reversed order. Direction +1 uses the
  // kernel e^(-2 pi i jk / n); -1 uses e^(+2 pi i jk / n) and divides by n.
  void FFT(int n, int stages, int direction, float* re, float* im) const;
  // FFT with an imaginary part of zeros that is discarded afterwards.
  void FFTRealPart(int n, int stages, int direction, float* re) const;
  // Bit-reversal reordering, then FFTRealPart; forward when the low byte of
  // the flag is non-zero.
  void RealFFT(float* data, int stages, int n, int forward) const;
  // Complex transform of every row, then of every column. The inverse divides
  // by width x height in total.
  void FFT2D(float* re, float* im, int width, int height, int forward) const;
  // RealFFT of every row, then of every column: the forward result is the
  // cosine transform sum value(x, y) cos(2 pi u x / w) cos(2 pi v y / h).
  void RealFFT2D(float* data, int width, int height, int forward) const;

  int GetLevels() const { return m_nLevels; }

  // Exchanges elements into bit-reversed order (its own inverse).
  static void BitReverse(float* data, int n);

 private:
  int m_nLevels = 0;
  std::vector<float> m_sinHalf;   // sin(t / 2), kept for completeness
  std::vector<float> m_cosStep;   // cos t - 1, as -2 sin^2(t / 2)
  std::vector<float> m_sinStep;   // sin t
};

}  // namespace wyl::engine
