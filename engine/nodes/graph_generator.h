// Pattern and noise generator nodes: the Generator's checkerboards, input
// copies and solid fills and the two gradients are built here; the noises, Neural
// Pattern and Pixel Disperse are declared with it.
#pragma once

#include "engine/nodes/effect_node.h"

namespace wyl::engine {

WYL_SIMPLE_NODE(CGraphGenerator)

// Colour gradient over the picture (linear, radial, square or cone); a
// thumbnail of the result goes into the icon bitmap.
class CGraphGradient : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;

 protected:
  int Apply(const CQuickBitmap& in) override;
};

// Alpha ramp (linear, bi-linear or radial) placed in picture fractions.
class CGraphGradient2 : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;

 protected:
  int Apply(const CQuickBitmap& in) override;
};

// The thumbnail of a generator's output in its icon bitmap.
void StoreThumbnail(CQuickBitmap& icon, const CQuickBitmap& out);

}  // namespace wyl::engine
