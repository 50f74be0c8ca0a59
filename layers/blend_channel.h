// The per-channel formulas of the blend modes, in the exact order of
// operations the stored results depend on.
#pragma once

#include <algorithm>
#include <cmath>

namespace wyl::blend {

inline double LinearLight(double b, double l) {
  if (l < 128) {
    const double t = 2 * l + b;
    return t < 255 ? 0 : t - 255;
  }
  return std::min(255.0, 2 * (l - 128) + b);
}
inline double VividLight(double b, double l) {
  if (l < 128) {
    const double x = 2 * l;
    return x == 0 ? 0 : std::max(0.0, 255 - (255 - b) * 255 / x);
  }
  const double x = 2 * (l - 128);
  return x == 255 ? 255 : std::min(255.0, b * 255 / (255 - x));
}
inline double PinLight(double b, double l) {
  if (l < 128) return b < 2 * l ? b : 2 * l;
  const double x = 2 * (l - 128);
  return x > b ? x : b;
}
// One channel of modes 0..17 and 22..26 (other modes give the base). Inline,
// so that the row blend of one mode compiles to that mode's formula alone.
inline double Channel(int mode, double b, double l, int psd) {
  switch (mode) {
    case 0:
    case 26: return l;
    case 1: return b * l / 255;
    case 2: return 255 - (255 - b) * (255 - l) / 255;
    case 3: return b < 128 ? l * 2 * b / 255 : 255 - 2 * (255 - l) * (255 - b) / 255;
    case 4: return l < b ? l : b;
    case 5: return b > l ? b : l;
    case 6: {
      const double m = 0.5 * l + 64;
      return b < 128 ? 2 * m * (b / 255) : 255 - (255 - b) * 2 * (255 - m) / 255;
    }
    case 7: return l < 128 ? 2 * b * l / 255 : 255 - 2 * (255 - b) * (255 - l) / 255;
    case 8: return std::fabs(l - b);
    case 9:
      if (psd) return l == 255 ? 255 : std::min(255.0, b * 255 / (255 - l));
      return b == 255 ? 255 : std::min(255.0, l * 255 / (255 - b));
    case 10:
      if (psd) return l == 0 ? 0 : std::max(0.0, 255 - (255 - b) * 255 / l);
      return b == 0 ? 0 : std::max(0.0, 255 - (255 - l) * 255 / b);
    case 11:
    case 24: return std::min(255.0, b + l);
    case 12:
    case 25: {
      const double t = b + l;
      return t < 255 ? 0 : t - 255;
    }
    case 13: return psd ? LinearLight(b, l) : LinearLight(l, b);
    case 14: return psd ? VividLight(b, l) : VividLight(l, b);
    case 15: return psd ? PinLight(b, l) : PinLight(l, b);
    case 16: return b == 255 ? 255 : std::min(255.0, l * l / (255 - b));
    case 17: return l == 255 ? 255 : std::min(255.0, b * b / (255 - l));
    case 22: return 255 - std::fabs(255 - l - b);
    case 23: return b + l - l * 2 * b / 255;
    default: return b;
  }
}

}  // namespace wyl::blend
