// The colour-template helper's steps: a texture (typically a painting with
// visible brush strokes) is cut into a grid of square tiles, the tiles are
// ranked by how calm they are on a quadtree uniformity map, and the 100
// calmest are assembled into a 10 x 10 colour map.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/geometry.h"

namespace wyl {

class CISImageEx;

// Columns C = trunc(w / h x 10), rows R = ceil(100 / C); C x R >= 100. A
// texture narrower than a tenth of its height gives C = 0: no grid.
struct TemplateGrid {
  int columns = 0, rows = 0;
  bool IsValid() const { return columns > 0 && rows > 0; }
};
TemplateGrid TemplateHelperGrid(int w, int h);

// The 300-pixel preview of a w x h texture.
Size TemplateHelperPreviewSize(int w, int h);
// The calmness map of a preview (top-down 24-bit RGB): the grey mean of each
// pixel, the quadtree leaf widths, a stack blur of radius 20 and the range
// stretched to 0..255. Top-down, one byte a pixel.
std::vector<uint8_t> TemplateCalmnessMap(const uint8_t* rgb, int w, int h);
// The size the texture is worked at for tiles of t pixels.
Size TemplateHelperTarget(int w, int h, TemplateGrid g, int t);

struct TemplateTile {
  std::vector<uint8_t> rgb;  // t x t, top-down 24-bit; black where nothing was copied
  int score = 0;             // the integer mean of the calmness over the copied pixels
};
// The tile of row i and column j of a W x H working picture with its
// calmness map of the same size.
TemplateTile CutTemplateTile(const uint8_t* rgb, const uint8_t* calm, int W, int H, int i, int j, TemplateGrid g,
                             int t);
// Highest score first; equal scores keep their row-by-row order.
void RankTemplateTiles(std::vector<TemplateTile>& tiles);
// The 10 t x 10 t colour map of the first 100 tiles (top-down 24-bit).
std::vector<uint8_t> AssembleColourMap(const std::vector<TemplateTile>& tiles, int t);

// Process: the whole chain from the full texture and the preview's calmness
// map (pw x ph) to the colour map, for tiles of t pixels (300 or 600 in the
// dialog). False for an empty texture or one without a grid.
bool BuildColourMap(const CISImageEx& texture, const std::vector<uint8_t>& calm, int pw, int ph, int t,
                    CISImageEx& map);

}  // namespace wyl
