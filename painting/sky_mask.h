// Sky detection of the swirl and sky step: a box downscale to a luminance
// map, a flat-area mask (cells without texture) and a sky mask grown from the
// top edge through cells whose colour stays close to the upper sky's. Masks
// are bytes of the map size, 255 inside; an inside test asks for >= 128.
#pragma once

#include <cstdint>
#include <vector>

namespace wyl {

// Picture: interleaved 8-bit pixels of bpp bytes, rows with no gap, red at
// byte redOffset (0 or 2), green at 1, blue at 2 - redOffset.
void DownscaleRgbForSky(const uint8_t* picture, int width, int height, int bpp, int redOffset,
                        int mapWidth, int mapHeight, std::vector<uint8_t>& lum);

void DetectSkyMask(const uint8_t* lum, int mapWidth, int mapHeight, int flatThreshold,
                   int blurRadius, std::vector<uint8_t>& flat);

// Returns the share of the map taken by the grown sky in whole percent, 0
// when it cannot grow.
int RefineSkyMask(const uint8_t* picture, int width, int height, int bpp, int redOffset,
                  const uint8_t* flat, int mapWidth, int mapHeight, int tolerance,
                  int featherPasses, std::vector<uint8_t>& sky, int perColumnReference,
                  int greyException, int maxGreyChroma, int lumaMargin);

}  // namespace wyl
