// The font faces the system names ("Arial", "Tahoma", "MS Sans Serif" ...)
// and the installed families of similar metrics that stand in for them. One
// table for the window layer and for text drawn into images, so that a face
// looks the same on screen and in a picture.
#pragma once

#include <span>
#include <string>

namespace wyl {

struct FontFaceMapping {
  const char* face;    // lower case
  const char* family;
};

// Every face of the table, with its family.
std::span<const FontFaceMapping> KnownFontFaces();

// The family that stands in for a face the system names, or nullptr when the
// face is not one of them (compared without regard to case).
const char* KnownFontFamily(const std::string& face);

// The family used when a face is neither known nor installed, and for the
// system's user-interface font.
inline constexpr const char* kFallbackFontFamily = "DejaVu Sans";

}  // namespace wyl
