// Hue, lightness and saturation tables applied in the integer HSL space; the
// brush-sheet loader rotates a sheet's hue with it.
#include <algorithm>

#include "document/wyl_doc.h"
#include "painting/color_helpers.h"

namespace wyl {

void CStrokeCanvas::AdjustHueLightSat(uint8_t* buffer, int32_t width, int32_t height, int32_t bytesPerPixel, int32_t hue,
                                int32_t lightness, int32_t saturation) {
  int H[256], L[256], S[256];
  const int s = hue * 255 / 360;
  for (int k = 0; k < 256; ++k) {
    int v = k + s;
    if (v > 255) v -= 255;
    else if (v < 0) v += 255;
    H[k] = v;
  }
  const int b = lightness * 127 / 100;
  for (int k = 0; k < 256; ++k) {
    if (b > 255) {
      L[k] = 255;
      continue;
    }
    const int bb = std::max(b, -255);
    L[k] = bb >= 0 ? k + (255 - k) * bb / 255 : (bb + 255) * k / 255;
  }
  const int c = std::clamp(saturation * 255 / 100, -255, 255);
  for (int k = 0; k < 256; ++k) S[k] = std::clamp((c + 255) * k / 255, 0, 255);
  if (!buffer || width < 1 || height < 1 || bytesPerPixel < 3) return;
  const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
  for (size_t i = 0; i < n; ++i) {
    uint8_t* p = buffer + i * bytesPerPixel;
    int a = p[2], g = p[1], r = p[0];
    RgbToHslInPlace(a, g, r);
    a = H[std::clamp(a, 0, 255)];
    g = L[std::clamp(g, 0, 255)];
    r = S[std::clamp(r, 0, 255)];
    HslToRgbInPlace(a, g, r);
    p[2] = static_cast<uint8_t>(a);
    p[1] = static_cast<uint8_t>(g);
    p[0] = static_cast<uint8_t>(r);
  }
}

}  // namespace wyl
