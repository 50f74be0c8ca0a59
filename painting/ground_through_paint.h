#pragma once
// The ground through thin paint. A brush that carries little paint leaves it
// on the tops of the weave and on its own hairs, and the canvas shows in the
// breaks between the hairs and in the weave's hollows; more layers fill
// them. Here the ground's colour (the flat ground's, or a toned ground's at
// each place) is mixed back into a painting where its paint is thin, in the
// grooves of the paint's height and in the texture's dark hollows, so a dry
// brush's strokes read as broken strokes over the canvas.
#include <cstdint>

namespace wyl {

struct GroundThroughPaint {
  // The painting: width x height words 0xTTRRGGBB, with the paint's
  // thickness (layers laid) in the top byte, row 0 first; changed in place.
  uint32_t* paint = nullptr;
  int32_t width = 0, height = 0;
  // The paint's height (width x height bytes, row 0 first), or null.
  const uint8_t* heights = nullptr;
  // The canvas texture (24-bit rows, its first byte read), tiled, and the
  // level of its flat weave: darker texels are hollows.
  const uint8_t* texture = nullptr;
  int32_t textureWidth = 0, textureHeight = 0;
  uint32_t textureStride = 0;
  int32_t textureLevel = 255;
  uint32_t ground = 0xFFFFFF;  // 0x00RRGGBB
  // The ground as it lies under the paint where it was toned from the
  // picture: groundWidth x groundHeight words 0x00RRGGBB, row 0 first,
  // stretched over the painting. Null: the flat `ground` everywhere.
  const uint32_t* groundPicture = nullptr;
  int32_t groundWidth = 0, groundHeight = 0;
  int32_t percent = 0;  // how much of the ground shows at most, 0..100
};

void ShowGroundThroughThinPaint(const GroundThroughPaint& g);

}  // namespace wyl
