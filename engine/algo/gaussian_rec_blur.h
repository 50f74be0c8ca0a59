// The engine's blurs on 8-bit interleaved pixel buffers: a fourth-order
// Deriche recursive Gaussian (with an exact integer kernel for small radii),
// the third-order Young-van Vliet Gaussian, stack blur, an unsharp mask built
// on the Deriche blur, and a 3 x 3 sharpen.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace wyl::engine {

// Every operation works in place on a caller-owned buffer whose rows lie back
// to back (the unsharp mask writes into a second buffer). The filters are
// symmetric in the vertical direction, so the row order does not matter.
//
// By default every operation runs serially on the calling thread, as the
// engine's nodes expect. Constructed with parallel = true, the same
// operations split their independent lines over the parallel-for pool; each
// line is filtered by the same code, so the bytes are identical.
class CGaussianRecBlur {
 public:
  explicit CGaussianRecBlur(bool parallel = false) : m_bParallel(parallel) {}
  virtual ~CGaussianRecBlur() = default;

  // Deriche Gaussian of every channel (1, 3 or 4 bytes a pixel), vertical
  // pass with ry first, then horizontal with rx. Unless both radii are
  // strictly above 1 the whole call goes to BlurSmallKernel. Columns are
  // copied for 1, 3 and 4 bytes a pixel only: with other counts only the
  // rows are blurred.
  void BlurDeriche(uint8_t* data, int width, int height, double rx, double ry, int channels) const;
  // Integer-kernel Gaussian: vertical pass when ry > 0, then horizontal when rx > 0.
  void BlurSmallKernel(uint8_t* data, int width, int height, double rx, double ry, int channels) const;
  // Young-van Vliet Gaussian of one byte a pixel, sigma = size / 2; rows,
  // then columns. Nothing unless size >= 0.62 and width >= 3; an image of
  // fewer than 3 rows has only its rows blurred. Bytes are clamped.
  void BlurGray8(uint8_t* data, int width, int height, double size) const;
  // The same on bytes 0, 1 and 2 of pixels of step (3 or 4) bytes.
  void BlurColor8(uint8_t* data, int width, int height, double size, int step) const;
  // Stack blur: horizontal with rx, then vertical with ry; radius 0 skips its
  // pass, 255 or more is taken as 254.
  void StackBlurGray8(uint8_t* data, int width, int height, unsigned rx, unsigned ry) const;
  void StackBlurColor(uint8_t* data, int width, int height, unsigned rx, unsigned ry, int step) const;
  // StackBlurColor with 4 bytes a pixel; a negative radius skips its pass.
  void StackBlurBGRA(uint8_t* data, int width, int height, int rx, int ry) const;
  // destination = source sharpened against its Deriche blur, every byte
  // (alpha included); the source stays unchanged.
  void UnsharpMaskDeriche(const uint8_t* source, uint8_t* destination, int width, int height,
                          double radius, double amount, int threshold, int channels) const;
  // 3 x 3 sharpen in place (1, 3 or 4 channels; the fourth byte is kept).
  void Sharpen(uint8_t* data, int width, int height, int channels, int amount) const;

  // The coefficient sets of the Deriche filter for one sigma.
  struct DericheCoeffs {
    double N[5];   // causal numerators
    double M[5];   // anticausal numerators
    double D[5];   // denominators (D[0] = 0)
    double Gp;     // boundary gain of the causal filter
    double Gm;     // boundary gain of the anticausal filter
  };
  static DericheCoeffs DericheCoefficients(double sigma);
  // Radius to sigma: the Gaussian falls to 1/255 at |r| + 1.
  static double RadiusToSigma(double r);

  // The integer kernel of the small-radius path.
  struct IntKernel {
    int h = 0;                  // half-width
    std::vector<int32_t> taps;  // 2h + 1 taps, taps[h] = 255
    int32_t divisor = 0;        // sum of the taps
    std::vector<int32_t> prefix;  // prefix[i] = sum of taps[0 .. i - 1]
  };
  static IntKernel MakeIntKernel(double sigma);
  // Convolution of a padded line (h copies of each end sample around the N
  // samples) into out[0 .. n - 1]; both loops give the same results.
  static void ConvolveLine(const IntKernel& k, const int32_t* padded, int n, int32_t* out);
  static void ConvolveRuns(const IntKernel& k, const int32_t* padded, const int32_t* runs, int n,
                           int32_t* out);

  // One column (or rows first .. first + count - 1 of it) of 1-, 3- or 4-byte
  // pixels between the image and a packed line; out-of-range does nothing.
  static void GetColumn(const uint8_t* data, int width, int height, int channels, int column,
                        uint8_t* line, int first = 0, int count = -1);
  static void PutColumn(uint8_t* data, int width, int height, int channels, int column,
                        const uint8_t* line, int first = 0, int count = -1);
  // result byte = y+ + y- clamped to 0..255 (NaN gives 0), truncated.
  static void AddToBytes(const double* yp, const double* ym, int count, uint8_t* out);

  static void SharpenRowGray(const uint8_t* above, const uint8_t* row, const uint8_t* below,
                             const int32_t* t1, const int32_t* t2, int width, uint8_t* out);
  static void SharpenRowRGB(const uint8_t* above, const uint8_t* row, const uint8_t* below,
                            const int32_t* t1, const int32_t* t2, int width, uint8_t* out);
  static void SharpenRowRGBA(const uint8_t* above, const uint8_t* row, const uint8_t* below,
                             const int32_t* t1, const int32_t* t2, int width, uint8_t* out);

 private:
  // Runs body(lo, hi) over [0, count) in one piece or over the pool.
  void ForLines(int count, const std::function<void(int64_t, int64_t)>& body) const;
  void BlurColorPlanes(uint8_t* data, int width, int height, double size, int step, int planes) const;
  void StackBlurPlanes(uint8_t* data, int width, int height, unsigned rx, unsigned ry, int step,
                       int planes) const;
  bool m_bParallel = false;
};

}  // namespace wyl::engine
