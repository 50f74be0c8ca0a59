// Vignette and Mysterious Light (elliptical light masks and tone tables),
// Polarizer (pad-weighted channel dominance) and Orton (luma re-weighting,
// self-screen and a multiplied blurred copy).
#include "layers/layer_light.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "imaging/gaussian_rec_blur.h"
#include "layers/layer_tone.h"

namespace wyl {

void BuildToneTable(double k, int L, int T[256]) {
  for (int i = 0; i < 256; ++i) {
    const double c = (i / 255.0) * (1 - k / 255);
    const double g = L == 255 ? 0 : (255 * c - L) / (255 - L);
    const double v = g * 255 + 0.5;
    T[i] = v < 0 ? 0 : (v >= 255 ? 255 : static_cast<int>(v));
  }
}

double LookupTone(const int T[256], double v) {
  const double t = std::clamp(v / 255, 0.0, 1.0);
  if (t == 1) return T[255];
  const double p = t * 255;
  const int n = std::clamp(static_cast<int>(p), 0, 254);
  return T[n] + (T[n + 1] - T[n]) * (p - std::trunc(p));
}

namespace {
// One ellipse into the mask: a new light (screen = false) or screened over
// what is there.
void AddEllipse(std::vector<uint8_t>& m, int W, int H, double c, double x, double y, bool screen) {
  const int rx = static_cast<int>(W * c), ry = static_cast<int>(H * c);
  const int mx = static_cast<int>(W * x), my = static_cast<int>(H * y);
  if (rx <= 0 || ry <= 0) return;
  const double rx2 = static_cast<double>(rx) * rx, ry2 = static_cast<double>(ry) * ry;
  for (int j = 0; j < H; ++j)
    for (int i = 0; i < W; ++i) {
      const double q = static_cast<double>(static_cast<int64_t>(i - mx) * (i - mx)) / rx2 +
                       static_cast<double>(static_cast<int64_t>(j - my) * (j - my)) / ry2;
      uint8_t& b = m[static_cast<size_t>(j) * static_cast<size_t>(W) + static_cast<size_t>(i)];
      if (q < 1) {
        if (screen)
          b = static_cast<uint8_t>(std::clamp(255 - (255 - (1 - q) * 255) * (255 - b) / 255, 0.0, 255.0));
        else
          b = static_cast<uint8_t>((1 - q) * 255);
      }
    }
}

// v := T(v) (1 - m) + v m per channel, with the mask rows from the top.
void BlendThroughTables(CQuickBitmap& image, const std::vector<uint8_t>& mask, const int* TR, const int* TG,
                        const int* TB) {
  const int W = image.GetWidth(), H = image.GetHeight();
  parallel_for(0, H, [&](int64_t yy) {
    const int y = static_cast<int>(yy);
    for (int x = 0; x < W; ++x) {
      const double m = mask[static_cast<size_t>(y) * static_cast<size_t>(W) + static_cast<size_t>(x)] / 255.0;
      double r, g, b;
      image.GetPixelRGB(x, y, r, g, b);
      r = LookupTone(TR, r) * (1 - m) + r * m;
      g = LookupTone(TG, g) * (1 - m) + g * m;
      b = LookupTone(TB, b) * (1 - m) + b * m;
      image.SetPixelRGB(x, y, r, g, b);
    }
  });
}

void SoftenMask(std::vector<uint8_t>& mask, int W, int H, double r) {
  if (r > 0) CGaussianRecBlur::BlurDeriche(mask.data(), W, H, r, r, 1);
}
}  // namespace

// --- Vignette -----------------------------------------------------------------

CLayerVignette::CLayerVignette() {
  InitFromType(17);
  m_nPreviewShape = 1;
}

int CLayerVignette::PrepareData() {
  const int opaque = IsParamAtMax(5) ? 1 : 0;
  m_bSource = opaque;
  if (opaque != m_bLastOpaque) {
    m_bLastOpaque = opaque;
    return 1;
  }
  return 0;
}

int CLayerVignette::Process(CQuickBitmap& image, double) {
  const bool opaque = IsParamAtMax(5);
  m_bSource = opaque ? 1 : 0;
  const int W = image.GetWidth(), H = image.GetHeight();
  if (!image.IsValid() || W < 5 || H < 5) return 1;
  std::vector<uint8_t> mask(static_cast<size_t>(W) * static_cast<size_t>(H), 0);
  AddEllipse(mask, W, H, GetParamValue(0), GetParamValue(1), GetParamAux(1), false);
  SoftenMask(mask, W, H, GetParamValue(2) / 100 * W * 0.5);
  if (opaque) image.Fill(RGB(255, 255, 255), 255);
  int T[256];
  BuildToneTable(GetParamValue(4), static_cast<int>(GetParamValue(3)), T);
  BlendThroughTables(image, mask, T, T, T);
  return 1;
}

// --- Mysterious Light ---------------------------------------------------------

CLayerMysterious::CLayerMysterious() {
  InitFromType(18);
  m_nPreviewShape = 1;
}

int CLayerMysterious::Process(CQuickBitmap& image, double) {
  const int W = image.GetWidth(), H = image.GetHeight();
  if (!image.IsValid() || W < 5 || H < 5) return 1;
  std::vector<uint8_t> mask(static_cast<size_t>(W) * static_cast<size_t>(H), 0);
  const double c = GetParamValue(0);
  AddEllipse(mask, W, H, c, GetParamValue(1), GetParamAux(1), false);
  AddEllipse(mask, W, H, c, GetParamValue(2), GetParamAux(2), true);
  SoftenMask(mask, W, H, GetParamValue(3) / 100 * W * 0.5);
  int dR, dG, dB;
  PadDistances(GetParamValue(4), GetParamAux(4), dR, dG, dB);
  int TR[256], TG[256], TB[256];
  BuildToneTable(GetParamValue(5), static_cast<int>(dR / 255.0 * 128), TR);
  BuildToneTable(GetParamValue(6), static_cast<int>(dG / 255.0 * 128), TG);
  BuildToneTable(GetParamValue(7), static_cast<int>(dB / 255.0 * 128), TB);
  BlendThroughTables(image, mask, TR, TG, TB);
  return 1;
}

// --- Polarizer ----------------------------------------------------------------

CLayerPolarizer::CLayerPolarizer() { InitFromType(26); }

int CLayerPolarizer::Process(CQuickBitmap& image, double) {
  if (!image.IsValid()) return 1;
  double wR, wG, wB;
  PadWeights(GetParamValue(2), GetParamAux(2), true, wR, wG, wB);
  const double a = GetParamValue(0) / 100;
  ForEachPixelParallel(image, [&](double& R, double& G, double& B) {
    const double F = 0.5 * (wR * (2 * R - G - B) + wG * (2 * G - R - B) + wB * (2 * B - R - G));
    const double r = (R - F) * a + R * (1 - a), g = (G - F) * a + G * (1 - a), b = (B - F) * a + B * (1 - a);
    R = r;
    G = g;
    B = b;
  });
  return 1;
}

// --- Orton --------------------------------------------------------------------

CLayerOrton::CLayerOrton() { InitFromType(11); }

int CLayerOrton::Reset(int, int) {
  SetParamValue(0, 70);
  SetParamValue(2, 0.38);
  SetParamAux(2, 0.38);
  return 1;
}

int CLayerOrton::Process(CQuickBitmap& image, double s) {
  if (!image.IsValid()) return 1;
  const double sigma = static_cast<float>(GetParamValue(0) / 1000 * 500 * s);
  double wR, wG, wB;
  PadWeights(GetParamValue(2), GetParamAux(2), true, wR, wG, wB);
  const int W = image.GetWidth(), H = image.GetHeight();
  CQuickBitmap K;
  K.CopyFrom(image);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      double R = 0, G = 0, B = 0;
      image.GetPixelRGB(x, y, R, G, B);
      const double I = R * wR + G * wG + B * wB + 0.001;
      double Y = R, Cb = G, Cr = B;
      RGBToYCbCr(Y, Cb, Cr);
      Y = std::min(255.0, I);
      YCbCrToRGB(Y, Cb, Cr);
      double v[3] = {Y, Cb, Cr};
      for (double& c : v) c = 255 - (255 - c) * (255 - c) / 255;
      image.SetPixelRGB(x, y, v[0], v[1], v[2]);
      K.SetPixelRGB(x, y, v[0], v[1], v[2]);
    }
  CGaussianRecBlur blur;
  blur.BlurColor8(K.GetData(), W, H, sigma, 4);
  K.ClearFraction();
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      double R = 0, G = 0, B = 0, kr = 0, kg = 0, kb = 0;
      image.GetPixelRGB(x, y, R, G, B);
      K.GetPixelRGB(x, y, kr, kg, kb);
      image.SetPixelRGB(x, y, kr * R / 255, kg * G / 255, kb * B / 255);
    }
  return 1;
}

}  // namespace wyl
