// The arithmetic both parameter panels share: the program's (ui/multi_control)
// and the effect engine's (engine/windows/multi_control). A slider row keeps
// a knob position that moves linearly under the mouse; the non-linear rows
// derive their value from it:
//   square law (11):        v = min + t^2 r,                 t = (p - min) / r
//   inverse log (13, 0..10): v = round(100 / 10^(2t - 1)) / 100   (10 .. 1 .. 0.1)
//   logarithmic (14):       v = min + (round(10^(2t - 1) 100) / 100 - 0.1) / 9.9 r
// with round(x) = floor(x + 0.5) and r = max - min. The engine keeps its own
// copy of this code as a library of its own must; both are compiled from
// this one header.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace wyl::panel {

inline double RoundHalfUp(double x) { return std::floor(x + 0.5); }

// The value of a non-linear slider at knob position p (p within min..max).
inline double ValueFromKnob(int type, double p, double min, double max) {
  const double r = max - min;
  if (r <= 0) return min;
  const double t = std::clamp((p - min) / r, 0.0, 1.0);
  const double c = (t - 0.5) * 2;
  switch (type) {
    case 11: return min + t * t * r;
    case 13: return RoundHalfUp(100 / std::pow(10.0, c)) / 100;
    case 14: return min + (RoundHalfUp(std::pow(10.0, c) * 100) / 100 - 0.1) / 9.9 * r;
    default: return min + t * r;
  }
}

// The knob position of value v (v within min..max), kept within min..max.
inline double KnobFromValue(int type, double v, double min, double max) {
  double r = max - min;
  switch (type) {
    case 11:
      if (r <= 0) r = 1;
      return min + std::sqrt(std::max(0.0, (v - min) / r)) * r;
    case 13:
      if (v <= 0) v = 1;  // a value of 0 stands for 1
      return std::clamp(min + (std::log10(1 / v) * 0.5 + 0.5) * r, min, max);
    case 14: {
      if (r <= 0) return min;
      const double q = std::max(1e-12, (v - min) / r * 9.9 + 0.1);
      return std::clamp(min + (std::log10(q) * 0.5 + 0.5) * r, min, max);
    }
    default: return v;
  }
}

// The value text of a slider row: type 0 shows "%d" of the truncated value
// when the maximum is 100 or more or the second value is 1; the others (and
// type 0 otherwise) "%.3f" for a range of at most 1, else "%.2f". Other row
// types have no value text.
inline std::string FormatSliderValue(int type, double value, double min, double max, double second) {
  char buf[64];
  if (type == 0 && (max >= 100 || second == 1)) {
    std::snprintf(buf, sizeof buf, "%d", int(value));
  } else if (type == 0 || type == 11 || type == 13 || type == 14) {
    std::snprintf(buf, sizeof buf, max - min <= 1 ? "%.3f" : "%.2f", value);
  } else {
    return {};
  }
  return buf;
}

// The position word of a panel notification: the value truncated to int,
// shifted into the high word of a 64-bit wParam beside the code; the high
// word keeps its low 16 bits (-1 gives 0xFFFF).
inline int NotifyPosition(double value) {
  const int64_t w = (int64_t(int(value)) << 16) | 5;
  return int((w >> 16) & 0xFFFF);
}

// One channel of the integer HLS model on a 0..360 scale: the hue brought
// into 0..360 once, then the ramp between m1 and m2.
template <class T>
T HlsHueToChannel(T m1, T m2, T hue) {
  if (hue < 0) hue += 360;
  if (hue > 360) hue -= 360;
  if (hue < 60) return m1 + ((m2 - m1) * hue + 30) / 60;
  if (hue < 180) return m2;
  if (hue < 240) return m1 + ((m2 - m1) * (240 - hue) + 30) / 60;
  return m1;
}

// HLS to RGB of the hue strip: lightness 220 and saturation 300 on a 0..360
// scale, blended with a bluish grey: 3 bytes (red, green, blue) per pixel.
inline std::vector<uint8_t> BuildHueStrip(int n) {
  std::vector<uint8_t> out(size_t(std::max(0, n)) * 3);
  const double L = 220, S = 300;
  const double m2 = L > 180 ? L + S - (L * S + 180) / 360 : ((S + 360) * L + 180) / 360;
  const double m1 = 2 * L - m2;
  auto channel = [&](double h) { return HlsHueToChannel(m1, m2, h); };
  for (int x = 0; x < n; ++x) {
    const double H = 360.0 * x / n;
    const double r = channel(H + 120), g = channel(H), b = channel(H - 120);
    out[size_t(x) * 3 + 0] = uint8_t(std::min(255, int(0.6 * r + 52.8)));
    out[size_t(x) * 3 + 1] = uint8_t(std::min(255, int(0.6 * g + 54.8)));
    out[size_t(x) * 3 + 2] = uint8_t(std::min(255, int(0.6 * b + 60)));
  }
  return out;
}

// The items of a "|"-separated label, split at most `limit` times (no
// limit when negative); a non-empty rest is the last item.
inline std::vector<std::string> SplitItems(const std::string& label, int limit = -1) {
  std::vector<std::string> items;
  size_t start = 0;
  int splits = 0;
  while (limit < 0 || splits < limit) {
    const size_t bar = label.find('|', start);
    if (bar == std::string::npos) break;
    items.push_back(label.substr(start, bar - start));
    start = bar + 1;
    ++splits;
  }
  if (start < label.size()) items.push_back(label.substr(start));
  return items;
}

// Item k of a label; when the items run out, the rest of the label after
// the last "|" repeats.
inline std::string LabelItem(const std::string& label, int k) {
  size_t start = 0;
  for (int i = 0; i < k; ++i) {
    const size_t bar = label.find('|', start);
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  const size_t bar = label.find('|', start);
  return label.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
}

}  // namespace wyl::panel
