// Procedural brush sheets: 10 x 10 tips of one brush kind, each tip in a
// 100 x 100 cell, as colour (the paint's relief, grey) and alpha (coverage).
// Tips are laid lengthwise along x, the stroke's direction; within a sheet
// they vary in size, shape and hair pattern as a real brush's dabs do.
#pragma once

#include <string>
#include <vector>

#include "content/generators/gen_common.h"

namespace wyl::gen {

inline constexpr int kSheetCells = 10;
inline constexpr int kCellSide = 100;

// The brush kinds by name: round, flat, filbert, fan, dry, knife, airbrush,
// wash, pencil, charcoal, sponge, spatter, dots, graphite (hatching strokes
// of pencil lines), pen (hatching strokes of ink lines).
const std::vector<std::string>& BrushKinds();
bool IsBrushKind(const std::string& kind);
// The whole sheet (1000 x 1000, alpha in Picture::alpha).
Picture MakeBrushSheet(const std::string& kind, uint32_t seed);

// The painting run paints with the brushes' own colours: it picks, near each
// place, the brushes whose colours fit the picture there, and mixes them
// toward the picture's colour by the template's mix level. The template's
// sheet therefore carries colour: each tip one colour of a chart spread over
// light and hue, shaded by the tip's relief (the hairs' light and dark).
// Tip colour sets by name:
//   chart   every hue at ten lightnesses and a grey column (the default)
//   vivid   the chart with stronger colour, for broken-colour styles
//   soft    the chart lighter and chalkier, ordered by lightness alone (washes)
//   chalk   the soft colours in the paint sets' order, for pastel
//   earth   warm earths, ochres and muted greens and blues, for classic oil
//   graphite  greys from soft black to silver, for pencil and charcoal
//   ink     blue-blacks and warm blacks, for pen and ink
const std::vector<std::string>& TipColourSets();
bool IsTipColourSet(const std::string& set);
// The colour of tip `cell` in a set.
Rgb TipColour(const std::string& set, int cell, uint32_t seed);
// A relief sheet (as MakeBrushSheet gives) coloured tip by tip; the relief
// shades each tip by +-`relief` of its colour.
Picture ColourBrushSheet(const Picture& reliefSheet, const std::string& set, uint32_t seed, float relief = 0.28f);

}  // namespace wyl::gen

namespace wyl::gen {

// Lays tip `cell` of a sheet onto `dst` centred at (x, y), turned by `angle`
// (radians), scaled so that the cell's side spans `size` pixels, in colour c
// shaded by the tip's relief, with the given opacity.
void StampTip(Picture& dst, const Picture& sheet, int cell, double x, double y, double angle,
              double size, Rgb c, float opacity, float reliefStrength = 0.35f);

}  // namespace wyl::gen
