// Geometry nodes: Flip and Rotate and Polar Coordinates (Little Planet and
// Mosaic are declared with them).
#pragma once

#include "engine/nodes/effect_node.h"

namespace wyl::engine {

class CGraphFlip : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;

 protected:
  int Apply(const CQuickBitmap& in) override;
};

class CGraphPolar : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  // The source position of output pixel (x, y) for mode 0 (rectangular to
  // polar) or 1 (polar to rectangular).
  static void MapPoint(int mode, int x, int y, int width, int height, float& sx, float& sy);

 protected:
  int Apply(const CQuickBitmap& in) override;
};

}  // namespace wyl::engine
