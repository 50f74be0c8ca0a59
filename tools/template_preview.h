// The brush template preview: a colour map and an alpha map of the same
// size, each a 10 x 10 grid of square cells (one brush per cell), combined
// into one buffer, and one cell scaled to the preview and composed by its
// alpha over a background (a checkerboard or a colour).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/colorref.h"

namespace wyl {

class CISImageEx;

// The backgrounds of the radio buttons "Checkboard", "Dark", "Light",
// "Neutral", "Red", "Green", "Blue", "Yellow"; 0 is the checkerboard.
Colorref TemplatePreviewBackground(int index);

struct TemplatePreviewMaps {
  // W x H values, top row first: alpha x 2^24 + R x 2^16 + G x 2^8 + B.
  std::vector<uint32_t> combined;
  int width = 0, height = 0;
  bool IsLoaded() const { return !combined.empty(); }
};

// Combines two loaded 24-bit maps: red, green and blue from the colour map,
// alpha from the first byte of the alpha map. The error text ("Error 1",
// "Error\nColor and Alpha maps are not the same size!") when they do not fit.
bool CombineTemplateMaps(const CISImageEx& colour, const CISImageEx& alpha, TemplatePreviewMaps& out,
                         std::string& error);

// Renders cell `number` (1..100) into a pw x ph top-down 24-bit RGB picture.
void RenderTemplateCell(const TemplatePreviewMaps& maps, int number, Colorref background, uint8_t* rgb, int pw,
                        int ph);

// "C%d" and "R%d" of a cell number.
std::string TemplateCellColumnText(int number);
std::string TemplateCellRowText(int number);

}  // namespace wyl
