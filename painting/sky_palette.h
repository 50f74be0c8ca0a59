// The sky vortex strokes' palette: three sky shades (deep, mid, pale) and an
// accent, from a fixed hue or from the picture's own sky and its most
// colourful hue outside it; HSV conversions and the pull of a stroke colour
// towards a shade at the stroke's own brightness.
#pragma once

#include <cstdint>

namespace wyl {

void RgbToHsv(int r, int g, int b, float& h, float& s, float& v);
void HsvToRgb(float h, float s, float v, int& r, int& g, int& b);
// shades: deep, mid, pale as nine integers; accentHue < 0 is automatic.
void BuildSkyPalette(float h, float s, float v, int shades[9], int accent[3], float accentHue);
// Picture: bpp bytes a pixel, red at redOffset, green at 1, blue at
// 2 - redOffset, rows with no gap; sky mask of the map size.
void AnalyseSkyColours(const uint8_t* picture, int bpp, int redOffset, int width, int height,
                       const uint8_t* skyMask, int mapWidth, int mapHeight, int shades[9],
                       int accent[3]);
void BlendTowardsShade(int colour[3], const int target[3], float amount, bool exact,
                       float paleLift, float midValue);

}  // namespace wyl
