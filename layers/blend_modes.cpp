// The 27 blend modes of the layer stack: per-channel formulas in the exact
// order of operations the stored results depend on, the HSL modes, and the
// free per-pixel BlendPixel.
#include <cmath>
#include <cstdlib>

#include "layers/blend_channel.h"
#include "layers/layer_master.h"
#include "layers/layer_types.h"

namespace wyl {

namespace {
// Single-precision thirds widened to double, as the conversions use them.
constexpr double kThird = static_cast<double>(1.0f / 3.0f);
constexpr double kTwoThirds = static_cast<double>(2.0f / 3.0f);
}  // namespace

double BlendChannel(int mode, double b, double l, int psd) { return blend::Channel(mode, b, l, psd); }

void RGBToHSL(double R, double G, double B, double& H, double& S, double& L) {
  const double r = R / 255, g = G / 255, b = B / 255;
  const double mn = std::min({r, g, b}), mx = std::max({r, g, b});
  L = (mn + mx) / 2;
  if (mx == mn) {
    H = S = 0;
    return;
  }
  const double d = mx - mn;
  S = L < 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
  if (r == mx)
    H = (g - b) / d;
  else if (g == mx)
    H = (b - r) / d + 2;
  else
    H = (r - g) / d + 4;
  H = H / 6;
  if (H < 0) H += 1;
}

double HueToRGB(double p, double q, double t) {
  if (t < 0) t += 1;
  if (t > 1) t -= 1;
  if (6 * t < 1) return p + (q - p) * 6 * t;
  if (2 * t < 1) return q;
  if (3 * t < 2) return p + (q - p) * (kTwoThirds - t) * 6;
  return p;
}

void HSLToRGB(double H, double L, double S, double& R, double& G, double& B) {
  if (S == 0) {
    R = G = B = L * 255;
    return;
  }
  const double q = L <= 0.5 ? L * (1 + S) : L + S - L * S;
  const double p = 2 * L - q;
  R = HueToRGB(p, q, H + kThird) * 255;
  G = HueToRGB(p, q, H) * 255;
  B = HueToRGB(p, q, H - kThird) * 255;
}

void BlendRGB(int mode, int psd, double br, double bg, double bb, double lr, double lg, double lb, double& r,
              double& g, double& b) {
  if (mode >= 18 && mode <= 21) {
    double bh, bs, bl, lh, ls, ll;
    RGBToHSL(br, bg, bb, bh, bs, bl);
    RGBToHSL(lr, lg, lb, lh, ls, ll);
    double h = bh, s = bs, L = bl;
    switch (mode) {
      case 18: h = lh; break;
      case 19: s = ls; break;
      case 20: h = lh; s = ls; break;
      default: L = ll; break;
    }
    HSLToRGB(h, L, s, r, g, b);
    return;
  }
  if (mode < 0 || mode > 26) {
    r = br;
    g = bg;
    b = bb;
    return;
  }
  r = BlendChannel(mode, br, lr, psd);
  g = BlendChannel(mode, bg, lg, psd);
  b = BlendChannel(mode, bb, lb, psd);
}

void BlendPixel(int mode, double br, double bg, double bb, double lr, double lg, double lb, double& r, double& g,
                double& b) {
  if (mode < 0 || mode > 25) {
    r = lr;
    g = lg;
    b = lb;
    return;
  }
  BlendRGB(mode, 0, br, bg, bb, lr, lg, lb, r, g, b);
}

const char* GetBlendModeName(int mode) {
  static const char* const kNames[kBlendModeCount] = {
      "Normal",      "Multiply",    "Screen",       "Overlay",     "Darken",     "Lighten",    "Soft Light",
      "Hard Light",  "Difference",  "Color Dodge",  "Color Burn",  "Linear Dodge", "Linear Burn", "Linear Light",
      "Vivid Light", "Pin Light",   "Reflect",      "Glow",        "Hue",        "Saturation", "Color",
      "Luminosity",  "Negation",    "Exclusion",    "Add",         "Subtract",   "Mask Layer"};
  return mode >= 0 && mode < kBlendModeCount ? kNames[mode] : "";
}

}  // namespace wyl
