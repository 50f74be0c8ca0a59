// Sharpen (an unsharp mask on 16-bit channels that carry the hundredths),
// Micro Contrast (bilateral filter of the inverted image, integer vivid
// light and an overlay), Paint Effect (oil paint) and Noise Generate.
#include "layers/layer_library.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "imaging/gaussian_rec_blur.h"
#include "layers/layer_image_ops.h"

namespace wyl {

CLayerSharpen::CLayerSharpen() {
  InitFromType(20);
  m_nPreviewMode = 2;
}

int CLayerSharpen::Process(CQuickBitmap& image, double s) {
  if (!image.IsValid()) return 1;
  const double a = GetParamValue(0), r = GetParamValue(1) * s;
  const int t = static_cast<int>(GetParamValue(2));
  const int W = image.GetWidth(), H = image.GetHeight();
  std::vector<uint16_t> buf(static_cast<size_t>(W) * H * 3);
  image.CopyToRGB16(buf.data(), W, H);
  CGaussianRecBlur blur;
  blur.UnsharpMask16(buf.data(), W, H, r, a, t * 255, 3);
  image.SetFromRGB16(buf.data(), W, H);
  return 1;
}

CLayerMicroSharpen::CLayerMicroSharpen() { InitFromType(25); }

int CLayerMicroSharpen::VividLight(int o, int f) {
  if (f >= 128) return std::min(o * 255 / (511 - 2 * f), 255);
  if (f == 0) return 0;
  return std::max((o - 255) * 255 / (2 * f) + 255, 0);
}

int CLayerMicroSharpen::Process(CQuickBitmap& image, double) {
  const int T = static_cast<int>(GetParamValue(1));
  const double R = GetParamValue(2), S = GetParamValue(3) * 100;
  if (S <= 0 || !image.IsValid()) return 1;
  const int W = image.GetWidth(), H = image.GetHeight();
  image.ClearFraction();
  CISImageEx A;
  if (A.CreateFromBGRA(image.GetData(), W, H) != kISOk) return 1;
  CISImageEx C, D;
  C.Copy(A);
  C.Invert();
  D.Copy(A);
  if (!LayerBilateralFilter(C.GetPixels(), W, H, 3, W * 3, D.GetPixels(), W * 3, static_cast<int>(R * 100), T, S, 263))
    return 1;  // no filter: the image stays as it was
  C.Copy(A);
  uint8_t* c = C.GetPixels();
  const uint8_t* d = D.GetPixels();
  const size_t n = static_cast<size_t>(W) * H * 3;
  // Every pair of bytes looked up in a table of the blend (the integer
  // divisions are the same for each of the pixels).
  static const std::vector<uint8_t> kVivid = [] {
    std::vector<uint8_t> t(256 * 256);
    for (int f = 0; f < 256; ++f)
      for (int o = 0; o < 256; ++o) t[static_cast<size_t>(f) * 256 + o] = static_cast<uint8_t>(VividLight(o, f));
    return t;
  }();
  for (size_t i = 0; i < n; ++i) c[i] = kVivid[static_cast<size_t>(d[i]) * 256 + c[i]];
  CISImageEx B;
  B.Copy(A);
  if (!LayerOverlayRGB(B.GetPixels(), W, H, W * 3, C.GetPixels(), 24)) return 1;
  image.SetFromRGB(B.GetPixels(), W, H);
  return 1;
}

CLayerPaintery::CLayerPaintery() { InitFromType(32); }

int CLayerPaintery::Process(CQuickBitmap& image, double s) {
  if (!image.IsValid()) return 1;
  const int k = static_cast<int>(std::max(1.0, GetParamValue(0) * s));
  const int d = static_cast<int>(GetParamValue(1));
  const int flags = (IsParamAtMax(2) ? 1 : 0) + (IsParamAtMax(3) ? 2 : 0);
  const int W = image.GetWidth(), H = image.GetHeight();
  std::vector<uint8_t> a(static_cast<size_t>(W) * H * 3), b(a.size());
  image.CopyToRGB(a.data(), W, H);
  if (!LayerOilPaintRGB(a.data(), W, H, W * 3, b.data(), W * 3, k, d, flags)) return 1;
  image.SetFromRGB(b.data(), W, H);
  image.ClearFraction();
  return 1;
}

CLayerNoise::CLayerNoise() {
  InitFromType(27);
  m_bSource = 1;
}

int CLayerNoise::DistributionCode(int choice) {
  static const int kCodes[5] = {2, 3, 4, 5, 0};
  return choice >= 0 && choice < 5 ? kCodes[choice] : 2;
}

int CLayerNoise::Process(CQuickBitmap& image, double s) {
  if (!image.IsValid()) return 1;
  const int q = static_cast<int>(GetParamValue(0));
  const int z = static_cast<int>(GetParamValue(1) * s);
  const uint32_t c = static_cast<uint32_t>(GetParamValue(2));
  const int W = image.GetWidth(), H = image.GetHeight();
  CISImageEx A;
  if (A.CreateFromBGRA(image.GetData(), W, H) != kISOk) return 1;
  if (LayerColoredNoise(A.GetPixels(), W, H, W * 3, c, z, DistributionCode(q))) {
    A.CopyToBGRA(image.GetData(), W, H);
  } else {
    image.Fill(c, 255);  // refused arguments: the base colour alone
  }
  image.ClearFraction();
  return 1;
}

}  // namespace wyl
