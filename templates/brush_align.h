// The windowless half of the brush template preview: tiles of a 10 x 10
// brush sheet, the ink centroid shown by the orientation marker, the angle a
// tile's ink suggests, the name of the template's brush-angle file and the
// description under the sweep preview.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "templates/brush_sweep.h"

namespace wyl {

inline constexpr int kSheetTiles = 10;  // tiles a row and a column

// Tile k (0..99) of a top-down 24-bit sheet, 3 bytes a pixel; coordinates
// clamped to the sheet's last column and row.
std::vector<uint8_t> CopySheetTile(const uint8_t* rgb, int sheetW, int sheetH, int tileSize, int k);
// Channel 0 of a 3-byte tile.
std::vector<uint8_t> TileChannel0(const std::vector<uint8_t>& tileRgb);
// Value-weighted centroid of the pixels above (max - min) x 0.6 + min; the
// tile centre when there are none.
void TileInkCentroid(const std::vector<uint8_t>& tileRgb, int tileSize, float& cx, float& cy);

struct BrushAngleGuess {
  bool found = false;  // an angle was found
  bool empty = false;  // the check found too few ink pixels
  float angle = 0;     // radians, counter-clockwise with y up, 0..2 pi
  float cx = 0, cy = 0;  // ink centroid above the robust threshold
};
// With the check, tiles with too few ink pixels (empty) or coherence below
// 0.1 (round) give no angle. The angle keeps the direction of the stored one.
BrushAngleGuess GuessTileAngle(const std::vector<uint8_t>& tileRgb, int tileSize, float storedAngle, bool check);

// The template name with its last three characters replaced by "br7".
std::string BrushAnglesFileName(const std::string& templateName);

// The text under the sweep preview for DrawSweepPreview's result.
std::string SweepPreviewDescription(int result, const SweepPreviewStats& stats, const SweepPreviewSettings& settings,
                                    bool sweepEnabled);

}  // namespace wyl
