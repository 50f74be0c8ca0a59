#pragma once
// A painter's last lines with a liner brush: the thin lines of the picture
// that the strokes laid over (a tower's lattice, a wheel's spokes, a cat's
// whiskers, a window's bars) drawn again in the picture's colour, so the
// structure reads through the paint while the broad places stay as the
// strokes laid them.
#include <cstdint>

namespace wyl {

struct ThinLines {
  // The painting, width x height words 0x00RRGGBB, changed in place.
  uint32_t* paint = nullptr;
  int32_t width = 0, height = 0;
  // The picture (bytes red, green, blue and a fourth, as an image's RGBA copy
  // holds them, no row padding) covering the same view at any size; its
  // scales follow its long side, the run's working size of 800 pixels being
  // the reference.
  const uint32_t* picture = nullptr;
  int32_t pictureWidth = 0, pictureHeight = 0;
  // Percent, 0..100: how much of the picture's colour a clear line takes.
  int32_t amount = 0;
  // How far each place of the picture lies within a face, 0..1, as many
  // values as the picture has pixels; none when null. A face's wrinkles are
  // left to its strokes.
  const float* faces = nullptr;
};

void DrawThinLines(const ThinLines& p);

}  // namespace wyl
