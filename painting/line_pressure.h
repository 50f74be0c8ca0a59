#pragma once
// A pencil's pressure follows the tone it draws: a draughtsman shades a light
// place with light lines and presses hard only in the shadows. A drawing laid
// in lines of one darkness shows its light places as scattered dark ticks on
// white paper. Here its lines are lifted toward the paper where the tone it
// draws is light: not at all below tone `from` of that tone, taken over the
// place around each pixel, easing in up to `lift` percent at tone `to` and
// above.
#include <cstdint>

namespace wyl {

struct LinePressure {
  // The drawing: width x height words 0xTTRRGGBB, row 0 first; its colour is
  // changed in place, the top byte (the paint's thickness) is kept.
  uint32_t* paint = nullptr;
  int32_t width = 0, height = 0;
  // The tone the drawing draws, grey (one byte a pixel, `toneStride` bytes a
  // row), covering the same picture at any size; read through a soft blur,
  // so that a line follows the tone of its place and not of the single pixel
  // under it.
  const uint8_t* tone = nullptr;
  int32_t toneWidth = 0, toneHeight = 0;
  uint32_t toneStride = 0;
  int32_t from = 0, to = 255;  // tones, from < to
  int32_t lift = 0;            // percent, 0..100; 0 leaves the drawing as it is
};

void EaseLinesInLights(const LinePressure& p);

// A drawing or painting finished after the picture it was made from.
struct PaintOverPicture {
  // The drawing, as for LinePressure.
  uint32_t* paint = nullptr;
  int32_t width = 0, height = 0;
  // The picture (bytes red, green, blue and a fourth, as an image's RGBA copy
  // holds them, no row padding) covering the same view at any size; its
  // scales follow its long side, the run's working size of 800 pixels being
  // the reference.
  const uint32_t* picture = nullptr;
  int32_t pictureWidth = 0, pictureHeight = 0;
  // How far each place of the picture lies within a face, 0..1, as many
  // values as the picture has pixels; none when null.
  const float* faces = nullptr;
};

// A draughtsman draws a picture's small features with care: an eye's pupil,
// the line of a mouth, a nostril, the bars of a window come out darker than
// the broad hatching around them could say. Here the small darks of the
// picture the drawing draws (how far each place is darker than its
// surroundings a few pixels around) are pressed into the drawing where the
// picture has small features: by `amount` percent of that difference (less
// for a dark only a few grey levels deep, such as a fine wrinkle), each
// pixel darkened at most by `most` percent. Its small lights (an eye's white,
// a catchlight, teeth between the lips), which the broad hatching darkens
// with their surroundings, are lifted toward the paper by `lights` percent of
// how far they are lighter, by at most `most` percent too. Broad, calm areas
// are left to the hatching. Within a face a dark is deepened at most to the
// picture's own tone there, and a light lifted at most to it: across skin a
// wrinkle or the rim of glasses drawn darker than it is reads as a crack, and
// a glint on glasses drawn whiter as glare.
struct FeatureDarks : PaintOverPicture {
  int32_t amount = 0;  // percent, 0..1000; 0 leaves the darks as they are
  int32_t most = 100;  // percent, 0..100
  int32_t lights = 0;  // percent, 0..1000; 0 leaves the lights as they are
  // Only the darks a lighter place encloses on every side count: the dark
  // side of an edge between a light and a dark place is left as it is.
  bool enclosed = false;
  // Only the darks dark in their own light count, as a painter lays them: a
  // place whose brightest channel is light (an orange fleck in a lamp's
  // glare, a pore on pale skin) is left as it is. A draughtsman still draws
  // a pale face's nostril and the line of its smile firmly.
  bool lightFlecksKept = false;
};

void PressFeatureDarks(const FeatureDarks& p);

}  // namespace wyl
