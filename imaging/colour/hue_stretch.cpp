// CHueStretch: conversions, the remap with its seam blend, the before/after
// hue band, the archive record and the flat-hue effect.

#include "imaging/hue_stretch.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "imaging/segmentation.h"
#include "platform/core/archive.h"

namespace wyl {

void CHueStretch::Reset() {
  m_bEnabled = 0;
  m_dFactor = 1.0;
  m_nCentre = 45;
  m_dWidth = 0.15;
}

void CHueStretch::Serialize(Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteInt32(m_bEnabled);
    ar.WriteInt32(m_nCentre);
    ar.WriteDouble(m_dFactor);
    ar.WriteDouble(m_dWidth);
    ar.WriteInt32(0);
    return;
  }
  ar.RequireRemaining(28);
  const int32_t enabled = ar.ReadInt32();
  const int32_t centre = ar.ReadInt32();
  const double factor = ar.ReadDouble();
  const double width = ar.ReadDouble();
  (void)ar.ReadInt32();  // reserved
  if (!std::isfinite(factor) || !std::isfinite(width)) throw ArchiveError("damaged hue remap record");
  m_bEnabled = enabled;
  m_nCentre = centre;
  m_dFactor = factor;
  m_dWidth = width;
}

void CHueStretch::RGBToHSV(int r8, int g8, int b8, double& h, double& s, double& v) {
  const double r = r8 / 255.0, g = g8 / 255.0, b = b8 / 255.0;
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
  v = mx;
  s = mx == 0 ? 0 : d / mx;
  if (s == 0) {
    h = -1;
    return;
  }
  const double rc = (mx - r) / d, gc = (mx - g) / d, bc = (mx - b) / d;
  if (r == mx) h = bc - gc;
  else if (g == mx) h = 2 + rc - bc;
  else h = 4 + gc - rc;
  h *= 60;
  if (h < 0) h += 360;
}

void CHueStretch::HSVToRGB(double h, double s, double v, int& r, int& g, int& b) {
  double R, G, B;
  if (h == -1 || s == 0 || !std::isfinite(h)) {
    R = G = B = v;
  } else {
    if (h == 360) h = 0;
    const double a = h / 60;
    const double sector = std::max(0.0, std::floor(a));
    const double f = a - sector;
    const double p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
    switch (static_cast<int>(std::min(sector, 6.0))) {
      case 1: R = q; G = v; B = p; break;
      case 2: R = p; G = v; B = t; break;
      case 3: R = p; G = q; B = v; break;
      case 4: R = t; G = p; B = v; break;
      case 5: R = v; G = p; B = q; break;
      default: R = v; G = t; B = p; break;
    }
  }
  r = static_cast<int>(std::floor(255 * R + 0.5));
  g = static_cast<int>(std::floor(255 * G + 0.5));
  b = static_cast<int>(std::floor(255 * B + 0.5));
}

double CHueStretch::Wrap(double x, bool limitTop) {
  const double i = std::trunc(x);
  double w = std::fmod(i, 360.0) + (x - i);
  if (w < -360) w += 360;
  if (w < 0) w += 360;
  if (limitTop && w > 360) w -= 360;
  return w;
}

void CHueStretch::Apply(uint8_t* rgb, int width, int height) const {
  if (!rgb || width <= 0 || height <= 0 || !m_bEnabled || m_dFactor == 1.0) return;
  const double z = Wrap((0 - m_nCentre) * m_dFactor + m_nCentre, true);
  const double span = m_dWidth * 360, s0 = 360 - span;
  const size_t n = static_cast<size_t>(width) * height;
  for (size_t i = 0; i < n; ++i, rgb += 3) {
    double h, s, v;
    RGBToHSV(rgb[0], rgb[1], rgb[2], h, s, v);
    const double h2 = h == -1 ? -1 : Wrap((h - m_nCentre) * m_dFactor + m_nCentre, true);
    int R, G, B;
    HSVToRGB(h2, s, v, R, G, B);
    if (h >= s0 && span > 0) {
      int R0, G0, B0;
      HSVToRGB(z > 360 ? z - 360 : z, s, v, R0, G0, B0);
      const double f = (h - s0) / span;
      R = static_cast<int>(R * (1 - f) + R0 * f);
      G = static_cast<int>(G * (1 - f) + G0 * f);
      B = static_cast<int>(B * (1 - f) + B0 * f);
    }
    rgb[0] = static_cast<uint8_t>(std::clamp(R, 0, 255));
    rgb[1] = static_cast<uint8_t>(std::clamp(G, 0, 255));
    rgb[2] = static_cast<uint8_t>(std::clamp(B, 0, 255));
  }
}

void CHueStretch::DrawHueWheel(uint8_t* rgb, int width, int height) const {
  if (!rgb || width <= 0 || height <= 0) return;
  const double c = 360.0 / width;
  const int k = static_cast<int>(m_nCentre / 360.0 * width);
  const int n = height / 2;
  const double span = m_dWidth * 360, s0 = 360 - span;
  const double z = Wrap((0 - m_nCentre) * m_dFactor + m_nCentre, false);
  int R0, G0, B0;
  HSVToRGB(z > 360 ? z - 360 : z, 1, 1, R0, G0, B0);
  auto put = [&](int x, int y, int r, int g, int b) {
    uint8_t* p = rgb + (static_cast<size_t>(y) * width + x) * 3;
    p[0] = static_cast<uint8_t>(std::clamp(r, 0, 255));
    p[1] = static_cast<uint8_t>(std::clamp(g, 0, 255));
    p[2] = static_cast<uint8_t>(std::clamp(b, 0, 255));
  };
  for (int i = 0; i < width; ++i) {
    int r, g, b;
    HSVToRGB(i * c, 1, 1, r, g, b);
    double h2 = Wrap((i * c - m_nCentre) * m_dFactor + m_nCentre, false);
    if (h2 > 360) h2 -= 360;
    int r2, g2, b2;
    HSVToRGB(h2, 1, 1, r2, g2, b2);
    if (i * c >= s0 && span > 0) {
      const double m = (i * c - s0) / span;
      r2 = static_cast<int>(R0 * m + r2 * (1 - m));
      g2 = static_cast<int>(G0 * m + g2 * (1 - m));
      b2 = static_cast<int>(B0 * m + b2 * (1 - m));
    }
    for (int y = 0; y < height; ++y) {
      if (i == k) put(i, y, 255, 255, 255);
      else if (y < n) {
        if (y == n - 1) put(i, y, 32, 32, 32);
        else put(i, y, r, g, b);
      } else {
        put(i, y, r2, g2, b2);
      }
    }
  }
}

void CHueStretch::PosterizeByHue(uint8_t* rgb, int width, int height) {
  if (!rgb || width <= 0 || height <= 0) return;
  int hues[360], lum[360];
  for (int i = 0; i < 360; ++i) {
    int r, g, b;
    HSVToRGB(i, 1, 1, r, g, b);
    hues[i] = i;
    lum[i] = std::min(255, static_cast<int>(0.2126 * r + 0.7152 * g + 0.0722 * b));
  }
  for (int pass = 0; pass < 255; ++pass)
    for (int j = 0; j < 255; ++j)
      if (lum[j + 1] < lum[j]) {
        std::swap(lum[j], lum[j + 1]);
        std::swap(hues[j], hues[j + 1]);
      }
  CSegmentation seg;
  seg.Segment(rgb, width, height, 3.0, 30.0, 1.0);
  const size_t n = static_cast<size_t>(width) * height;
  for (size_t i = 0; i < n; ++i) {
    uint8_t* p = rgb + i * 3;
    const int g = static_cast<int>(0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]);
    int r, gg, b;
    if (g <= 29) r = gg = b = 0;
    else if (g > 168) r = gg = b = 255;
    else HSVToRGB(hues[std::min(g, 255)], 1, 1, r, gg, b);
    p[0] = static_cast<uint8_t>(r);
    p[1] = static_cast<uint8_t>(gg);
    p[2] = static_cast<uint8_t>(b);
  }
}

}  // namespace wyl
