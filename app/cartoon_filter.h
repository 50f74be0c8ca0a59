// The input's "Cartoon" look: each channel folded against its blurred
// surroundings, then sharpened twice.
#pragma once

namespace wyl {

class CISImageEx;

// Works in place on a 24-bit image; false (and nothing changed) for any
// other image or one too small to blur.
bool ApplyCartoonFilter(CISImageEx& image);

}  // namespace wyl
