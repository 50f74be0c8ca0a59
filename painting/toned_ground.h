#pragma once
// A ground toned from the picture itself. Before the first stroke a painter
// may lay the picture's big masses in thinly, duller and darker than they
// will be, so that what the strokes leave bare reads as the shade of the
// place it lies in: a face keeps its warmth between broken strokes and a sky
// its blue, where a flat ground shows as patches of a foreign colour.
#include <cstdint>

namespace wyl {

struct GroundTone {
  // The masses are the picture blurred over its long side / blur pixels;
  // 0: the ground stays flat.
  int32_t blur = 0;
  // Percent of the flat ground's colour mixed into them, 0..100.
  int32_t mix = 0;
  // Percent of their light kept, 0..100.
  int32_t light = 100;
  // 1: into a mass darker than the ground, the ground's colour goes at the
  // mass's own light (the sum of its channels). Its hue still warms or cools
  // the mass, but a navy coat or a black helmet keeps its depth instead of
  // being lifted toward the ground's colour. 0: at the ground's own light,
  // as a toned paper shows its colour in the darks too.
  int32_t deep = 0;
  bool On() const { return blur > 0; }
};

// `picture` and `out`: width x height words 0x00RRGGBB, row 0 first (`out`
// may be `picture`); `ground` is the flat ground's colour 0x00RRGGBB.
void ToneGroundFromPicture(const uint32_t* picture, int32_t width, int32_t height, uint32_t ground,
                           const GroundTone& tone, uint32_t* out);

}  // namespace wyl
