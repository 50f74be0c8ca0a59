#pragma once
// Thin paint at a picture's small features. A painter lays the eyes, a mouth
// or the edge of a window with a little thin paint, not with the ridges of a
// loaded brush: here the paint's height is pulled toward its local mean
// where the photo holds small, contrasty structures, so that the light on
// the strokes' edges and grooves does not break them up, while broad, calm
// areas keep all their relief. A found face may be laid in thinner paint the
// same way, so its cheeks are not streaked by the ridges' light.
#include <cstdint>
#include <vector>

namespace wyl {

// How strongly each pixel of a picture (BGRA words as the image slots hold
// them, 0xAARRGGBB) counts as a small feature, 0..255: the local contrast of
// structures a few pixels across, spread over their surroundings. The scales
// follow the picture's long side (the run's working size of 800 pixels is
// the reference).
std::vector<uint8_t> SmallFeatureWeights(const uint32_t* picture, int32_t width, int32_t height);

// Pulls the height map `heights` (fullWidth x fullHeight bytes, any multiple of the
// picture's size, row 0 first) toward its local mean where the picture has
// small features: at a full feature weight only keepPercent of the relief
// around the mean is left, at weight 0 the height is unchanged. keepPercent
// 100 (or more) changes nothing.
void FlattenReliefAtFeatures(uint8_t* heights, int32_t fullWidth, int32_t fullHeight, const uint32_t* picture,
                             int32_t width, int32_t height, int32_t keepPercent);

// The same over the picture's found faces: `faces` (width x height, 0..1)
// tells how far each place lies inside a face; fully inside one only
// keepPercent of the relief around the local mean is left, so a cheek is
// not streaked by the light on the strokes' ridges while the painting
// around the face keeps all its relief.
void FlattenReliefInFaces(uint8_t* heights, int32_t fullWidth, int32_t fullHeight, const float* faces, int32_t width,
                          int32_t height, int32_t keepPercent);

}  // namespace wyl
