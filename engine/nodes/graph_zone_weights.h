// The zone weight tables that Tone Correction and Three-Way Correction share
// (shadows, midtones, highlights; 256 doubles each) and the double-precision
// HSL conversions (hue in degrees) both nodes use.
#pragma once

#include <cmath>

namespace wyl::engine {

struct CZoneWeights {
  double S[256] = {};
  double M[256] = {};
  double H[256] = {};
  bool filled = false;

  bool Filled() const { return filled; }
  // Bernstein weights (1 - x)^2, 2x(1 - x), x^2 for x = i / 255.
  void FillBernstein() {
    for (int i = 0; i < 256; ++i) {
      const double x = i / 255.0;
      S[i] = (1 - x) * (1 - x);
      M[i] = 2 * x * (1 - x);
      H[i] = x * x;
    }
    filled = true;
  }
  // Gaussian weights: d_k = exp(-6 (k/255)^2), S[k] = d_k, H[255 - k] = d_k,
  // and a bell of half the width in the middle.
  void FillGaussian() {
    for (int k = 0; k < 256; ++k) {
      const double t = k / 255.0;
      const double d = std::exp(-6 * t * t);
      S[k] = d;
      H[255 - k] = d;
    }
    for (int j = 0; j < 128; ++j) {
      M[j] = H[2 * j];
      M[128 + j] = S[2 * j];
    }
    filled = true;
  }
};

// r, g, b in 0..1 to hue (degrees), lightness and saturation; ties favour
// red, then green.
inline void RgbToHsl(double r, double g, double b, double& hue, double& L, double& S) {
  const double mx = std::fmax(r, std::fmax(g, b)), mn = std::fmin(r, std::fmin(g, b));
  L = (mx + mn) / 2;
  if (mx == mn) {
    hue = 0;
    S = 0;
    return;
  }
  const double d = mx - mn;
  S = L >= 0.5 ? d / (2 - mx - mn) : d / (mx + mn);
  if (r == mx) hue = (g - b) / d;
  else if (g == mx) hue = (b - r) / d + 2;
  else hue = (r - g) / d + 4;
  hue *= 60;
  if (hue < 0) hue += 360;
}

inline double HueToChannel(double p, double q, double h) {
  if (h > 360) h -= 360;
  else if (h < 0) h += 360;
  if (h < 60) return p + (q - p) * h / 60;
  if (h < 180) return q;
  if (h < 240) return p + (q - p) * (240 - h) / 60;
  return p;
}

inline void HslToRgb(double hue, double L, double S, double& r, double& g, double& b) {
  if (S == 0) {
    r = g = b = L;
    return;
  }
  const double q = L >= 0.5 ? S + L - S * L : (S + 1) * L;
  const double p = 2 * L - q;
  r = HueToChannel(p, q, hue + 120);
  g = HueToChannel(p, q, hue);
  b = HueToChannel(p, q, hue - 120);
}

}  // namespace wyl::engine
