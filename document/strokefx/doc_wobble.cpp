// The wobbly-edge warp of the prepared input.
#include "document/wyl_doc.h"
#include "painting/wobble_warp.h"

namespace wyl {

void CStrokeEffects::ApplyWobblyEdge(uint8_t* picture, int32_t width, int32_t height, int32_t knob) {
  if (m_doc.Canvas().Is360Mode()) return;
  WobbleWarpParams p;
  p.noiseScale = 450;
  p.octaves = 3;
  p.isotropy = 15;
  p.coherenceWeight = 60;
  p.smoothing = 90;
  p.gridSize = 512;
  p.seed = 1290517;
  SetWobbleStrength(knob, p);
  ApplyWobbleWarp(picture, width, height, 3, 0, p, StrokeStop());
}

}  // namespace wyl
