// The stock pictures and small files outside the templates: list and folder
// pictures, badges, colour-match references, stage pictures, pane-preset
// defaults, outline brushes, colour-randomizer palettes and canvases.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "content/generators/gen_common.h"

namespace wyl::gen {

// A colour-randomizer palette file: reserved 0, the colours sorted by luma
// (r, g, b, luma bytes), the seven settings at their defaults, a final 0.
std::vector<uint8_t> BuildPellixFile(const std::vector<Rgb>& colours);
// luma = trunc(0.7152 G + 0.2126 R + 0.0722 B)
uint8_t PellixLuma(uint8_t r, uint8_t g, uint8_t b);

// Writes every picture and small file into the stock tree at `share`.
void WritePictures(const fs::path& share);

}  // namespace wyl::gen
