// The sky vortex strokes: tapered strokes traced along the swirl field from
// random sky points, coloured from a sky palette, lighter or darker than the
// paint below, blended in where the sky mask marks sky; with an optional
// deep-shade flood, ring halos about anchored vortices and a final softening.
#pragma once

#include <cstdint>

#include "painting/flow_ink_params.h"
#include "painting/stop_check.h"
#include "painting/swirl_field.h"

namespace wyl {

// picture: bpp (3 or 4) bytes a pixel, red at redOffset (0 or 2), green 1,
// blue 2 - redOffset, rows with no gap; sky mask of the map size.
void PaintSkyVortexStrokes(uint8_t* picture, int width, int height, int bpp, int redOffset,
                           const CSwirlField& field, const uint8_t* skyMask, int mapWidth,
                           int mapHeight, const SkyVortexParams& params, uint32_t seed,
                           const StopCheck& stop = {});

}  // namespace wyl
