#pragma once
// The washes stopped short of the sheet's edges. A watercolourist seldom
// carries the washes out to the paper's edges: they end a little way in,
// along a ragged line where the brush ran dry or the water stopped, and the
// white paper frames the picture. Where a wash ended its pigment dried into
// a slightly deeper rim. Here the painting fades to the paper within a band
// along its four sides, along an edge that wanders in and out of the band,
// with that rim just inside it.
#include <cstdint>

namespace wyl {

struct WashMargin {
  // The painting: width x height words 0xTTRRGGBB, row 0 first; its colour
  // changed in place, the top byte kept.
  uint32_t* paint = nullptr;
  int32_t width = 0, height = 0;
  uint32_t paper = 0xFFFFFF;  // 0x00RRGGBB
  // How far in from the sides the washes end, in per mille of the long side
  // but at most a twenty-fifth of the short one (0: they reach the edges);
  // how far their edge wanders in and out of that
  // line, in percent of it; and how deep the rim is, in percent.
  int32_t band = 0, ragged = 0, rim = 0;
  uint32_t seed = 1;  // the edge's wandering
};

void EndWashesShortOfTheEdges(const WashMargin& m);

}  // namespace wyl
