#pragma once
// The skin of a painted face laid smoother than the rest of the picture: the
// small crisp dabs the last strokes leave across a cheek (a highlight or a
// wrinkle caught by a stroke the size of a grain of rice) read as grit on
// skin, where on grass or fur they read as texture. Within the found faces
// each place of the paint is drawn toward an edge-keeping blend of its
// neighbours, so the flecks melt into the skin while an eye, the rim of a
// pair of glasses or a mouth, which stand far apart in colour from their
// surroundings, stay as they were. Only the paint's colour changes: its
// height, and so the light on the strokes' ridges, is left.
#include <cstdint>

namespace wyl {

struct FaceSkin {
  uint32_t* paint = nullptr;  // the painting, blue, green, red and a fourth byte kept as it is
  int32_t width = 0, height = 0;
  // How far each place of the picture lies inside a face, 0..1, at the
  // picture's own size, which may be smaller than the painting's.
  const float* faces = nullptr;
  int32_t facesWidth = 0, facesHeight = 0;
  // How far a place fully inside a face is drawn to the smooth blend (percent).
  int32_t percent = 0;
};

void SmoothSkinInFaces(const FaceSkin& s);

}  // namespace wyl
