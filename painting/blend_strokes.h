// The soft blending strokes of the flat-area blend: each stroke averages the
// canvas colour along its centre line inside the flat map and pulls every
// pixel of its span toward that average by the map's weight.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace wyl {

struct BlendStroke {
  float x, y;   // flat-map coordinates
  float dx, dy;  // cos a, -sin a
};

// Paints the strokes in list order; each sees the canvas as the previous
// ones left it. The top byte of every pixel is kept.
void PaintBlendStrokes(const BlendStroke* strokes, size_t count, uint32_t* canvas, int32_t cw, int32_t ch,
                       const uint8_t* map, int32_t mw, int32_t mh, float scale, int32_t length, int32_t width,
                       float strength);

}  // namespace wyl
