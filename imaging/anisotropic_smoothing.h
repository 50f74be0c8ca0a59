// CAnisotropicSmoothing: operations on interleaved 8-bit buffers in place.
// Most run a fixed chain of float-image operations (CFloatImg) with built-in
// constants: the gradient outline, anisotropic smoothing along diffusion
// tensors, sharpening, tone and region operations. Two run a grey dilation
// or erosion by a disc with per-column running extremes.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace wyl {

class CAnisotropicSmoothing {
 public:
  CAnisotropicSmoothing() = default;
  virtual ~CAnisotropicSmoothing() = default;

  // Shown around the long operations (the application's wait cursor); the
  // program's start-up sets it, tests leave it empty.
  static std::function<void(bool busy)>& WaitCursorHook();

  // 24-bit forms (three bytes a pixel); 32-bit forms keep byte 3.
  void GradientOutline(uint8_t* buf, int width, int height, float sigma, float percent, float,
                       float);
  void GradientOutline32(uint8_t* buf, int width, int height, float sigma, float percent, float,
                         float);
  void BlurRGB32(uint8_t* buf, int width, int height, float sigma);
  void GradientMap32(uint8_t* buf, int width, int height, float power, float sigma, float low,
                     float high);
  void AnisotropicSmooth(uint8_t* buf, int width, int height);
  void TensorSmoothSharpen(uint8_t* buf, int width, int height);
  void LocalTone(uint8_t* buf, int width, int height);
  void SmoothRegions(uint8_t* buf, int width, int height);
  void RegionFlatten(uint8_t* buf, int width, int height);
  void ShockSharpen(uint8_t* buf, int width, int height);
  void StructureMap(uint8_t* buf, int width, int height);

  // Grey dilation and erosion by a disc of radius r. channel 0 works on the
  // mean of bytes 0..2 and writes all three; channel c = 1..3 on byte c - 1
  // (above 3: byte 2, below 0: byte 0). Nothing for r <= 0.
  void DilateDisc(uint8_t* buf, int width, int height, int r, int channel, int bytesPerPixel);
  void ErodeDisc(uint8_t* buf, int width, int height, int r, int channel, int bytesPerPixel);
  // V(j) for j = -r..r: V(0) = r, else floor(sqrt(r^2 - (|j| - 0.5)^2) + 0.5).
  static std::vector<int> DiscHalfWidths(int r);
  static void ReadChannelLine(const uint8_t* row, int width, int channel, int bpp, uint8_t* out);
  static void WriteChannelLine(uint8_t* row, int width, int channel, int bpp, const uint8_t* in);

 private:
  void DiscMorphology(uint8_t* buf, int width, int height, int r, int channel, int bpp,
                      bool dilate);
};

}  // namespace wyl
