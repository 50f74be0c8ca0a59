// Pre-blend: short scraping strokes of their own mean colour through the
// coarse-flat areas of the prepared input, kept away from real edges, along
// the image's structure (or at random angles), before any stroke is painted.
#pragma once

#include <cstdint>
#include <vector>

#include "painting/brush_engine_params.h"
#include "painting/stop_check.h"

namespace wyl {

// pixels: rows of width * bpp bytes; red at byte redIndex (0 or 2), green 1,
// blue 2 - redIndex. mask (optional) receives the blend mask.
void ApplyPreBlend(uint8_t* pixels, int width, int height, int bpp, int redIndex,
                   const CPreBlendParams& params, uint32_t seed, std::vector<uint8_t>* mask,
                   const StopCheck& stop = {});
// Three passes of a running-sum box mean (rows then columns) in place.
void TripleBoxBlur8(uint8_t* plane, int width, int height, int radius);
// Structure orientation (radians) on a gw x gh grid of Sobel tensors.
void BuildOrientationGrid(const uint8_t* plane, int width, int height, int gw, int gh,
                          int passes, std::vector<float>& angles);

}  // namespace wyl
