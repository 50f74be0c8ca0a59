#pragma once
// The skin of a painted face laid smoother than the rest of the picture: the
// small crisp dabs the last strokes leave across a cheek (a highlight or a
// wrinkle caught by a stroke the size of a grain of rice) read as grit on
// skin, where on grass or fur they read as texture. Within the found faces
// each place of the paint is drawn toward an edge-keeping blend of its
// neighbours, so the flecks melt into the skin while an eye, the rim of a
// pair of glasses or a mouth, which stand far apart in colour from their
// surroundings, stay as they were. Only the paint's colour changes: its
// height, and so the light on the strokes' ridges, is left. The skin's
// colour can also be held to a natural richness (HoldSkinColourInFaces).
#include <cstdint>

namespace wyl {

// A painting and the faces found in its picture.
struct FacesOnPaint {
  uint32_t* paint = nullptr;  // the painting, blue, green, red and a fourth byte kept as it is
  int32_t width = 0, height = 0;
  // How far each place of the picture lies inside a face, 0..1, at the
  // picture's own size, which may be smaller than the painting's.
  const float* faces = nullptr;
  int32_t facesWidth = 0, facesHeight = 0;
};

struct FaceSkin : FacesOnPaint {
  // How far a place fully inside a face is drawn to the smooth blend (percent).
  int32_t percent = 0;
};

void SmoothSkinInFaces(const FaceSkin& s);

// The colour of a painted face's skin held to a natural richness. A place of
// the paint inside a face whose colour is richer (its brightest channel
// further above its darkest) than both the photo's own there (and a
// twentieth more) and `ceiling` is drawn toward its own grey until it is no
// richer than the larger of the two. A pale face may still be painted
// warmer than the photo shows it; a face the photo already shows hot is not
// laid hotter still, where the paint's extra colour turned the skin a
// sunburnt orange.
struct SkinColour : FacesOnPaint {
  // The photo at the faces' size (blue, green, red and a fourth byte, as the
  // painting).
  const uint32_t* photo = nullptr;
  // The richness any skin may reach, 0..255 (0: none held).
  int32_t ceiling = 0;
  // What the light laid over the finished painting later does to a flat
  // place's red, green and blue: the richness is held as the light will
  // show it, where a light that brightens a face by a quarter would also
  // make it a quarter richer again.
  float lit[3] = {1.0f, 1.0f, 1.0f};
};

void HoldSkinColourInFaces(const SkinColour& s);

}  // namespace wyl
