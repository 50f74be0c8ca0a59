#include "engine/core/hls_color.h"

namespace wyl::engine {

namespace {

float Level(float m1, float m2, float h) {
  if (h < 0) h += 360;
  if (h > 360) h -= 360;
  if (h < 60) return m1 + ((m2 - m1) * h + 30) / 60;
  if (h < 180) return m2;
  if (h < 240) return m1 + ((m2 - m1) * (240 - h) + 30) / 60;
  return m1;
}

int Channel(float v) {
  const float c = (v * 255 + 180) / 360;
  return c <= 0 ? 0 : c >= 255 ? 255 : static_cast<int>(c);
}

}  // namespace

Colorref HlsToRgb(double hue, double lightness, double saturation) {
  const float h = static_cast<float>(hue), l = static_cast<float>(lightness), s = static_cast<float>(saturation);
  if (s == 0) {
    const float g = l * 255 / 360;
    const int v = g <= 0 ? 0 : g >= 255 ? 255 : static_cast<int>(g);
    return RGB(v, v, v);
  }
  const float m2 = l <= 180 ? (l * (s + 360) + 180) / 360 : l + s - (l * s + 180) / 360;
  const float m1 = 2 * l - m2;
  return RGB(Channel(Level(m1, m2, h + 120)), Channel(Level(m1, m2, h)), Channel(Level(m1, m2, h - 120)));
}

}  // namespace wyl::engine
