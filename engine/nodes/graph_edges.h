// Edge and distance nodes: edge outlines, the normalised gradient, the
// Euclidean norm and the distance field are built here; Simple Edge
// Detection and Emboss are declared with them.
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

WYL_SIMPLE_NODE(CGraphEdges)
WYL_SIMPLE_NODE(CGraphGradientNorm)
WYL_SIMPLE_NODE(CGraphEucliNorm)

}  // namespace wyl::engine
