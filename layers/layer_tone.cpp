// Tone adjustment layers: transfer formulas of Brightness/Contrast, the
// levels tables, the curve table, channel inversion and the weighted
// desaturation of the BW filter.
#include "layers/layer_tone.h"

#include <algorithm>
#include <cmath>

#include "imaging/lut_func.h"

namespace wyl {

namespace {

double LevelsLookup(const uint32_t* e, double v) {
  float t = static_cast<float>(v / 255.0);
  t = std::clamp(t, 0.0f, 1.0f);
  if (t == 1.0f) return e[255];
  const float p = t * 255.0f;
  int k = std::clamp(static_cast<int>(p), 0, 254);
  return static_cast<double>(e[k]) +
         (static_cast<double>(e[k + 1]) - static_cast<double>(e[k])) * static_cast<double>(p - static_cast<float>(k));
}
}  // namespace

// --- Brightness/Contrast ------------------------------------------------------

CLayerBrContrast::CLayerBrContrast() { InitFromType(23); }

double CLayerBrContrast::Transfer(double x, double b, double c) {
  if (b < 0)
    x = x * (1 + b);
  else
    x = x + (1 - x) * b;
  double e = x > 0.5 ? 1 - x : x;
  if (e < 0) e = 0;
  double p;
  if (c < 0)
    p = 1 + c;
  else if (c > 0.9)
    p = 10;
  else
    p = 1 / (1 - c);
  const double f = std::pow(2 * e, p);
  return x > 0.5 ? 1 - f / 2 : f / 2;
}

int CLayerBrContrast::Process(CQuickBitmap& image, double) {
  const double b = GetParamValue(0) * 0.5 / 100, c = GetParamValue(1) / 100;
  if (b == 0 && c == 0) return 1;
  const bool luma = IsParamAtMax(2);
  ForEachPixelParallel(image, [&](double& r, double& g, double& bl) {
    if (luma) {
      RGBToYCbCr(r, g, bl);
      r = Transfer(r / 255, b, c) * 255;
      YCbCrToRGB(r, g, bl);
    } else {
      r = Transfer(r / 255, b, c) * 255;
      g = Transfer(g / 255, b, c) * 255;
      bl = Transfer(bl / 255, b, c) * 255;
    }
  });
  return 1;
}

int CLayerBrContrast::Reset(int, int) {
  SetParamValue(0, 0);
  SetParamValue(1, 0);
  return 1;
}

// --- Levels -------------------------------------------------------------------

CLayerLevels::CLayerLevels() { InitFromType(16); }

int CLayerLevels::Process(CQuickBitmap& image, double) {
  CLUTfunc lut;
  lut.ResetIdentity();
  const int ch = static_cast<int>(GetParamValue(0));
  const int is = static_cast<int>(GetParamValue(2)), ih = static_cast<int>(GetParamValue(4));
  const int os = static_cast<int>(GetParamValue(6)), oh = static_cast<int>(GetParamValue(7));
  const double gamma = GetParamValue(3);
  if (ch == 0 || ch == 1) lut.SetLevelsRed(is, ih, os, oh, gamma);
  if (ch == 0 || ch == 2) lut.SetLevelsGreen(is, ih, os, oh, gamma);
  if (ch == 0 || ch == 3) lut.SetLevelsBlue(is, ih, os, oh, gamma);
  const uint32_t *R = lut.Red(), *G = lut.Green(), *B = lut.Blue();
  ForEachPixelParallel(image, [&](double& r, double& g, double& b) {
    r = LevelsLookup(R, r);
    g = LevelsLookup(G, g);
    b = LevelsLookup(B, b);
  });
  return 1;
}

int CLayerLevels::Reset(int, int button) {
  if (button == 1) {
    SetParamValue(0, 0);
    SetParamValue(2, 0);
    SetParamValue(3, 1);
    SetParamValue(4, 255);
    SetParamValue(6, 0);
    SetParamValue(7, 255);
  } else {
    SetParamValue(3, 1);
  }
  return 1;
}

// --- Curves -------------------------------------------------------------------

CLayerCurves::CLayerCurves() {
  InitFromType(13);
  AllocLUT();
  for (int i = 0; i < 256; ++i) m_LUT[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
  AddCurvePoint(0, 0);
  AddCurvePoint(1, 1);
}

int CLayerCurves::Process(CQuickBitmap& image, double) {
  if (!HasLUT()) return 0;
  const uint8_t* t = GetLUT();
  ForEachPixelParallel(image, [&](double& r, double& g, double& b) {
    r = LookupTable256(t, r);
    g = LookupTable256(t, g);
    b = LookupTable256(t, b);
  });
  return 1;
}

// --- Invert -------------------------------------------------------------------

CLayerInvert::CLayerInvert() { InitFromType(10); }

int CLayerInvert::Process(CQuickBitmap& image, double) {
  const bool ir = IsParamAtMax(0), ig = IsParamAtMax(1), ib = IsParamAtMax(2);
  ForEachPixelParallel(image, [&](double& r, double& g, double& b) {
    if (ir) r = 255 - r;
    if (ig) g = 255 - g;
    if (ib) b = 255 - b;
  });
  return 1;
}

// --- BW Filter ----------------------------------------------------------------

void PadDistances(double x, double y, int& dA, int& dB, int& dC) {
  const int px = std::clamp(static_cast<int>(std::trunc(std::clamp(x, -1.0, 2.0) * 255)), 0, 255);
  const int py = std::clamp(static_cast<int>(std::trunc(std::clamp(y, -1.0, 2.0) * 255)), 0, 255);
  auto dist = [&](int cx, int cy) {
    return static_cast<int>(std::sqrt(static_cast<double>((px - cx) * (px - cx) + (py - cy) * (py - cy))));
  };
  dA = dist(0, 255);
  dB = dist(127, 0);
  dC = dist(255, 255);
}

void PadWeights(double x, double y, bool alwaysNormalise, double& wA, double& wB, double& wC) {
  int dA, dB, dC;
  PadDistances(x, y, dA, dB, dC);
  wA = std::max(0.0, 1 - dA / 255.0);
  wB = std::max(0.0, 1 - dB / 255.0);
  wC = std::max(0.0, 1 - dC / 255.0);
  const double sum = wA + wB + wC;
  if (alwaysNormalise) {
    if (sum > 0) {
      wA /= sum;
      wB /= sum;
      wC /= sum;
    } else {
      wA = wB = wC = 0.3333;
    }
  } else if (sum > 1) {
    wA /= sum;
    wB /= sum;
    wC /= sum;
  }
}

CLayerBW::CLayerBW() { InitFromType(9); }

int CLayerBW::Process(CQuickBitmap& image, double) {
  double wA, wB, wC;
  PadWeights(GetParamValue(2), GetParamAux(2), false, wA, wB, wC);
  const int mode = static_cast<int>(GetParamValue(4));
  const float D = static_cast<float>(GetParamValue(0) / 100);
  ForEachPixelParallel(image, [&](double& r, double& g, double& b) {
    double Y;
    if (mode == 1) {
      Y = std::max(0.0, r * wA + g * wB + b * wC + 0.001 - ((b - r) * 0.5 + (b - g) * 0.5));
    } else if (mode == 2) {
      const int k = static_cast<int>((b - (r + g) * 0.5) * 1.6);
      Y = std::max(0.0, r * wA + g * wC + b * wB - k);
    } else {
      Y = r * wA + g * wC + b * wB;
    }
    if (D == 1.0f) {
      r = g = b = Y;
    } else {
      const double d = D;
      r = r * (1 - d) + d * Y;
      g = g * (1 - d) + d * Y;
      b = b * (1 - d) + d * Y;
    }
  });
  return 1;
}

int CLayerBW::Reset(int, int) {
  SetParamValue(0, 100);
  SetParamValue(2, 0.38);
  SetParamAux(2, 0.38);
  return 1;
}

}  // namespace wyl
