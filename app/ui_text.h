// Anti-aliased interface text: one font per size and weight class for the
// life of the process, and a string drawn into a rectangle with simple
// alignment flags. The canvas view, the panes and the selectors draw their
// captions through it.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/colorref.h"
#include "platform/core/geometry.h"
#include "platform/gui/font.h"

namespace wyl {

class Graphics;

// Flags of DrawTextGdiplus.
namespace uitext {
constexpr unsigned kCenter = 0x1;    // else kRight, else left
constexpr unsigned kRight = 0x2;
constexpr unsigned kVCenter = 0x4;   // else top
constexpr unsigned kEllipsis = 0x8000;
}  // namespace uitext

// The cached font of an em size (its absolute value, in pixels) and weight
// class (below 600 regular, else bold). The table keeps 16 pairs; a further
// pair gets a font that is kept apart for the life of the process as well.
const Font& GetCachedUiFont(int32_t emSize, int32_t weight);
// The number of pairs in the table (tests).
int CachedUiFontCount();

void DrawTextGdiplus(Graphics& g, const Rect& r, std::string_view text, int32_t emSize, int32_t weight,
                     Colorref colour, unsigned flags);

}  // namespace wyl
