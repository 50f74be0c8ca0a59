// Edge and distance nodes: the distance field is built here; Edges, Simple
// Edge Detection, Emboss, Normalized Gradient and Norm Euclidean are declared
// with it.
#pragma once

#include "engine/nodes/effect_node.h"

namespace wyl::engine {

// The distance field ignores the render context.
class CGraphDistance : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  int SetRenderContext(int, int, int, int, double, double, double, double, double) override { return 0; }

 protected:
  int Apply(const CQuickBitmap& in) override;
};

}  // namespace wyl::engine
