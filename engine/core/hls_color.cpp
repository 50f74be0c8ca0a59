#include "engine/core/hls_color.h"

#include "painting/panel_row_math.h"

namespace wyl::engine {

namespace {

float Level(float m1, float m2, float h) { return panel::HlsHueToChannel(m1, m2, h); }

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
