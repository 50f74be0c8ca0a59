// CGaussianRecBlur: the blur toolbox of the painting engine. Stateless
// operations that blur, sharpen and premultiply caller-owned pixel buffers in
// place: Young-van Vliet and Deriche recursive Gaussians, a small-radius
// integer kernel, stack blur, unsharp masks and a 3 x 3 sharpen.
//
// Buffers hold rows one after another with no gap (stride = width x pixel
// size); which row comes first does not matter. The operations report
// nothing: arguments outside their guards leave the buffer unchanged, and a
// failed allocation ends the call with std::bad_alloc.
#pragma once

#include <cstdint>

namespace wyl {

// Non-zero lets the recursive and stack blurs take their parallel path (one
// task per row, then one per column) for images of at least 64 x 64 pixels.
// Both paths give identical results. 1 from the start.
extern int g_bParallelBlur;
// The widest vectors the 8-bit recursive blurs (grey, and colour of 3 or 4
// bytes a pixel) may run on: 0 none (the scalar path), 1 four lanes where
// the processor has AVX2, 2 eight lanes where it has AVX-512 (else four
// where it has AVX2). Every width gives the scalar path's results bit for
// bit. 2 from the start.
extern int g_bVectorBlur;

class CGaussianRecBlur {
 public:
  CGaussianRecBlur() = default;
  virtual ~CGaussianRecBlur() = default;

  // ---- Young-van Vliet recursive Gaussian. d is twice the standard
  // deviation in pixels. Nothing happens for d < 0.62, a width or height
  // below 3, or (colour forms) a step below 3.
  void BlurGray8(uint8_t* buf, int width, int height, double d);
  void BlurGray16(uint16_t* buf, int width, int height, double d);
  // Blurs the first three bytes of every pixel; bytes beyond the third come
  // back 0.
  void BlurColor8(uint8_t* buf, int width, int height, double d, int step);
  // The same from src into dst, which is src itself or does not overlap it:
  // dst receives what BlurColor8 makes of a copy of src (src unchanged where
  // the guards refuse); the row pass reads src, so nothing is copied first.
  void BlurColor8(const uint8_t* src, uint8_t* dst, int width, int height, double d, int step);
  void BlurColor16(uint16_t* buf, int width, int height, double d, int step);
  // Blurs the first three floats of every pixel; further floats are kept.
  void BlurFloat(float* buf, int width, int height, double d, int step);

  void BlurGray8Parallel(uint8_t* buf, int width, int height, double d);
  void BlurGray16Parallel(uint16_t* buf, int width, int height, double d);
  void BlurColor8Parallel(uint8_t* buf, int width, int height, double d, int step);

  // next = b3*y3 + ((B*x + b1*y1) + b2*y2), in exactly this order.
  static double IirStep(double B, double b1, double b2, double b3, double x, double y1,
                        double y2, double y3) {
    return b3 * y3 + ((B * x + b1 * y1) + b2 * y2);
  }

  // ---- Deriche fourth-order recursive Gaussian over every channel (1, 3 or 4
  // bytes a pixel); rx steers the row pass, ry the column pass. A radius of
  // at most 1 hands the whole job to BlurKernel8.
  static void BlurDeriche(uint8_t* img, int width, int height, double rx, double ry,
                          int channels);
  struct DericheCoefs {
    double n[5];   // causal numerators
    double m[5];   // anticausal numerators
    double d[5];   // denominators
    double V = 0;  // causal steady-state gain
    double Q = 0;  // anticausal steady-state gain
  };
  static void DericheCoefficients(double radius, DericheCoefs& c);
  static void StoreSum8(const double* causal, const double* anticausal, uint8_t* out,
                        int length, int channels);

  // ---- Integer-kernel Gaussian for small radii: column pass with ry, then
  // row pass with rx; a radius of 0 or below skips its pass.
  static void BlurKernel8(uint8_t* img, int width, int height, double rx, double ry,
                          int channels);
  struct IntKernel {
    int h = 0;          // half-width; taps w[-h..h]
    int* w = nullptr;   // 2h+1 taps, w[0] at index h
    int* P = nullptr;   // prefix sums P[-h..h+1] at index j+h
    int D = 0;          // sum of all taps
  };
  static void MakeKernel(double sigma, IntKernel& k);
  static void FreeKernel(IntKernel& k);
  static double KernelSigma(double radius);  // x = |r|+1; falls to 1/255 at x
  // One channel of one padded line (n + 2h samples, pad = h copies of each
  // end) into every channels-th byte of out.
  static void ConvolveLine(const IntKernel& k, const int* padded, int n, uint8_t* out,
                           int channels);
  static void ConvolveLineRuns(const IntKernel& k, const int* padded, const int* runs, int n,
                               uint8_t* out, int channels);

  // Line copies between image and a line buffer; each does nothing unless the
  // buffer is present, the count is not negative and the range is inside.
  static void GetRow(const uint8_t* img, int width, int height, int channels, uint8_t* line,
                     int x0, int y, int count);
  static void SetRow(uint8_t* img, int width, int height, int channels, const uint8_t* line,
                     int x0, int y, int count);
  // Column copies handle 1, 3 or 4 bytes a pixel only.
  static void GetColumn(const uint8_t* img, int width, int height, int channels,
                        uint8_t* line, int x, int y0, int count);
  static void SetColumn(uint8_t* img, int width, int height, int channels,
                        const uint8_t* line, int x, int y0, int count);

  // ---- Stack blur. Radii above 254 are taken as 254; 0 skips the pass.
  void StackBlurGray8(uint8_t* buf, int width, int height, uint32_t rx, uint32_t ry);
  void StackBlurBGRA(uint8_t* buf, int width, int height, uint32_t rx, uint32_t ry);
  void StackBlurRGB(uint8_t* buf, int width, int height, uint32_t rx, uint32_t ry);
  // Blurs bytes 0, 1, 2 of each pixel; further bytes are never touched.
  void StackBlurColor(uint8_t* buf, int width, int height, uint32_t rx, uint32_t ry, int step);
  void StackBlurGray8Parallel(uint8_t* buf, int width, int height, uint32_t rx, uint32_t ry);
  void StackBlurColorParallel(uint8_t* buf, int width, int height, uint32_t rx, uint32_t ry,
                              int step);
  static const uint16_t kStackBlurMul[255];
  static const uint8_t kStackBlurShift[255];

  // ---- Unsharp masks: diff = o - b; keep o when |2 diff| < threshold, else
  // o + diff x amount.
  void UnsharpMask(uint8_t* buf, int width, int height, double d, double amount,
                   int threshold, int step);
  static void UnsharpMaskDeriche(const uint8_t* src, uint8_t* dst, int width, int height,
                                 double radius, double amount, int threshold, int channels);
  void UnsharpMask16(uint16_t* buf, int width, int height, double d, double amount,
                     int threshold, int step);
  void UnsharpMaskFloat(float* buf, int width, int height, double d, double amount,
                        double threshold, int step);
  void UnsharpMaskHue8(uint8_t* buf, int width, int height, double d, double amount,
                       int threshold, int step);
  void UnsharpMaskHue16(uint16_t* buf, int width, int height, double d, double amount,
                        int threshold, int step);
  // Hue, lightness and saturation on a 0..360 scale from 0..255 channels.
  static void RgbToHsl(float r, float g, float b, float& hue, float& light, float& sat);
  // Byte weight per whole degree of hue (0..360) of the hue-weighted forms.
  static const uint8_t* HueWeightTable();

  // ---- 3 x 3 sharpen (strength p in percent; 1, 3 or 4 bytes a pixel) and
  // alpha premultiplication (the last byte of each pixel is alpha).
  static void Sharpen3x3(uint8_t* img, int width, int height, int channels, int p);
  static void SharpenRow1(const int* T1, int width, const uint8_t* src, uint8_t* out,
                          const int* above, const int* at, const int* below);
  static void SharpenRow3(const int* T1, int width, const uint8_t* src, uint8_t* out,
                          const int* above, const int* at, const int* below);
  static void SharpenRow4(const int* T1, int width, const uint8_t* src, uint8_t* out,
                          const int* above, const int* at, const int* below);
  static void PremultiplyAlpha(uint8_t* px, int64_t count, int bytesPerPixel);
  static void UnpremultiplyAlpha(uint8_t* px, int64_t count, int bytesPerPixel);
};

}  // namespace wyl
