// The hue ramp colours of the parameter panel and the slider node: hue,
// lightness and saturation on a 0..360 scale to a COLORREF.
#pragma once

#include "platform/core/colorref.h"

namespace wyl::engine {

// For S = 0 every channel is L x 255 / 360; otherwise the usual two-level
// form with m2 = (L (S + 360) + 180) / 360 for L <= 180, else
// L + S - (L S + 180) / 360, and m1 = 2 L - m2; computed in single precision,
// each channel truncated and held to 0..255.
Colorref HlsToRgb(double hue, double lightness, double saturation);

}  // namespace wyl::engine
