// The shock filter of the float image class (CFloatImg::Sharpen with the
// shock switch, no pre-blur, no tensor blur) on the colour bytes of a 32-bit
// picture, with rows in parallel and the eigenvectors in closed form.
#pragma once

#include <cstdint>

namespace wyl::engine {

// bgra: w x h pixels; bytes 0..2 are sharpened in place (alpha untouched):
// velocities from the structure tensors (one-sided differences), scaled so
// that the largest moves `amplitude` levels, the result cut to the range the
// values had and to 0..255, truncated. Nothing for an empty picture.
void ShockSharpenBGRA(uint8_t* bgra, int w, int h, float amplitude, float edge);

}  // namespace wyl::engine
