// The palette strip: a picture of vertical colour bands measured from the
// first 50 cells of a brush sheet (the colour and alpha maps), widest band
// for the cell with the most opaque, not-black pixels. The template editor
// shows it as the "Default" palette's swatch.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace wyl {

class CISImageEx;
struct PaletteSwatch;

// Fills `target` (24-bit, its size is the strip's) from two maps. With an
// object count below 4 the strip is the picture `stockStrip`, resized to the
// target (true even when that picture cannot be read, the target then
// unchanged). False when either map holds no pixels or their sizes differ.
bool MakePaletteStrip(const CISImageEx& colourMap, const CISImageEx& alphaMap, int objectCount,
                      const std::filesystem::path& stockStrip, CISImageEx& target);
// The same from two map JPEG files' bytes, decoded at a reduced scale
// (size hint 100 x 100).
bool MakePaletteStrip(std::span<const uint8_t> colourJpeg, std::span<const uint8_t> alphaJpeg,
                      int objectCount, const std::filesystem::path& stockStrip, CISImageEx& target);
// The strip as a palette swatch of width x height.
bool MakePaletteSwatch(std::span<const uint8_t> colourJpeg, std::span<const uint8_t> alphaJpeg,
                       int objectCount, const std::filesystem::path& stockStrip, int width, int height,
                       PaletteSwatch* out);

}  // namespace wyl
