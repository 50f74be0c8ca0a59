// The built-in pencil outline: darkens a picture along its lines and contours
// like pencil on paper, from a compass line response on a blurred grey copy.
// Used by the painting run on its detail-cycle source and, packed, on the
// reference picture in the finishing mode.
#pragma once

#include <cstdint>
#include <functional>

namespace wyl {

class CISImageEx;

// Line response 0..255 of a 3 x 3 grey neighbourhood given column by column:
// left (above, level, below), middle, right.
int CompassLineResponse(const uint8_t n[9]);
// Pencil value of a response at strength 1..5: 255 off the lines, down to
// 255 x (1 - h) on the strongest, h = min(1, 0.25 strength + 0.15).
int PencilValue(int response, int strength);

// 24-bit image (red first, top-down) in place; the size is unchanged. With
// resolution > 0 the lines are measured at the input's own scale: the image
// is reduced by resolution x 0.5 + 1 (triangle filter) and enlarged back.
// stop, when given, is polled once per row; a stopped call leaves the image
// at its size with the rows done so far outlined.
void ApplyBuiltinOutline(CISImageEx& image, int strength, int resolution,
                         const std::function<bool()>& stop = {});
// Packed 0x00RRGGBB pixels in place; the top byte becomes 0.
void ApplyBuiltinOutlinePacked(uint32_t* pixels, int32_t width, int32_t height, int strength,
                               const std::function<bool()>& stop = {});

}  // namespace wyl
