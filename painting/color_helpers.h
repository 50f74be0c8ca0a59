// Colour conversions of the stroke engine: integer HSL on a 0..255 scale (hue
// jitter of strokes), integer luma and YCbCr in 1/256 fixed point (colorize
// while keeping brightness), float HSL (blend modes) and a Hermite smooth
// step. The stamp loops rely on the exact integer results; nothing allocates.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace wyl {

// How far apart two packed colours are: the sum of their three channels'
// differences (the low three bytes; the fourth is not read).
inline int PackedColourDistance(uint32_t a, uint32_t b) {
  int d = 0;
  for (int shift = 0; shift <= 16; shift += 8)
    d += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
  return d;
}

// Cells are read as red, green, blue; callers that pass a pixel's bytes in
// memory order (blue, green, red) get a consistent round trip.
inline int HslHueComponent(double m1, double m2, double h) {
  if (h > 255) h -= 255;
  else if (h < 0) h += 255;
  double v;
  if (h < 42.5) v = m1 + (m2 - m1) * h / 42.5;
  else if (h < 127.5) v = m2;
  else if (h < 170) v = m1 + (m2 - m1) * (170 - h) / 42.5;
  else v = m1;
  return static_cast<int>(std::clamp(v * 255.0, 0.0, 255.0));
}

inline void RgbToHslInPlace(int& first, int& second, int& third) {
  const int p = first, q = second, r = third;
  const int mx = std::max(p, std::max(q, r)), mn = std::min(p, std::min(q, r));
  const double l = (mx + mn) * 0.5;
  double hue = 0, sat = 0;
  if (mx != mn) {
    const double d = mx - mn;
    // 511, not 510: keeps the saturation of near-white colours below 256.
    sat = l < 128 ? d * 255 / (mx + mn) : d * 255 / (511 - mx - mn);
    if (p == mx) hue = (q - r) / d;
    else if (q == mx) hue = (r - p) / d + 2;
    else hue = (p - q) / d + 4;
    hue *= 42.5;
    if (hue < 0) hue += 255;
    else if (hue > 255) hue -= 255;
  }
  first = static_cast<int>(hue);
  second = static_cast<int>(l);
  third = static_cast<int>(sat);
}

inline void HslToRgbInPlace(int& first, int& second, int& third) {
  const double h = first, l = second, s = third;
  if (third == 0) {
    first = third = second;
    return;
  }
  const double m2 = l < 128 ? (s + 255) * l / 65025 : (s + l - s * l / 255) / 255;
  const double m1 = l / 127.5 - m2;
  first = HslHueComponent(m1, m2, h + 85);
  second = HslHueComponent(m1, m2, h);
  third = HslHueComponent(m1, m2, h - 85);
}

inline void RgbToLumaInPlace(int& first, int& second, int& third) {
  first = (77 * first + 150 * second + 29 * third) >> 8;
}

inline void RgbToYCbCrInPlace(int& first, int& second, int& third) {
  const int p = first, q = second, r = third;
  first = (77 * p + 150 * q + 29 * r) >> 8;
  second = (128 * r - 85 * q - 43 * p + 32768) >> 8;
  third = (128 * p - 107 * q - 21 * r + 32768) >> 8;
}

inline void YCbCrToRgbInPlace(int& first, int& second, int& third) {
  const int y = first, cb = second, cr = third;
  first = std::clamp(y + ((359 * cr - 45952) >> 8), 0, 255);
  second = std::clamp(y - ((183 * cr - 23424) >> 8) - ((88 * cb - 11264) >> 8), 0, 255);
  third = std::clamp(y + ((454 * cb - 58112) >> 8), 0, 255);
}

inline float SmoothStep(float e0, float e1, float x) {
  if (e0 > x) return 0.0f;
  if (x >= e1 || e0 == e1) return 1.0f;
  const float t = (x - e0) / (e1 - e0);
  return t * t * (3.0f - 2.0f * t);
}

inline void RgbToHslFloat(int a, int b, int c, float& hue, float& light, float& sat) {
  const float fa = a / 255.0f, fb = b / 255.0f, fc = c / 255.0f;
  const float mx = std::max(fa, std::max(fb, fc)), mn = std::min(fa, std::min(fb, fc));
  light = (mx + mn) / 2;
  if (mx == mn) {
    hue = sat = 0;
    return;
  }
  const float d = mx - mn;
  sat = light < 0.5f ? d / (mx + mn) : d / (2 - mx - mn);
  if (fa == mx) hue = (fb - fc) / d;
  else if (fb == mx) hue = (fc - fa) / d + 2;
  else hue = (fa - fb) / d + 4;
  hue /= 6;
  if (hue < 0) hue += 1;
}

inline float HueToChannel(float p, float q, float t) {
  if (t < 0) t += 1;
  else if (t > 1) t -= 1;
  if (6 * t < 1) return p + (q - p) * 6 * t;
  if (2 * t < 1) return q;
  if (3 * t < 2) return p + (q - p) * (0.6666667f - t) * 6;
  return p;
}

inline bool HslToRgbFloat(float h, float l, float s, int& first, int& second, int& third) {
  if (s == 0) {
    first = second = third = static_cast<int>(l * 255);
    return true;
  }
  const float q = l <= 0.5f ? l * (1 + s) : l + s - l * s;
  const float p = 2 * l - q;
  first = static_cast<int>(HueToChannel(p, q, h + 0.33333334f) * 255);
  second = static_cast<int>(HueToChannel(p, q, h) * 255);
  third = static_cast<int>(HueToChannel(p, q, h - 0.33333334f) * 255);
  return true;
}

}  // namespace wyl
