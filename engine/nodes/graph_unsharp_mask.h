// Sharpen nodes: unsharp mask, 3 x 3 sharpen, matrix (inverse diffusion)
// sharpen and high pass; the other sharpen types are declared with them.
#pragma once

#include "engine/nodes/effect_node.h"

namespace wyl::engine {

WYL_SIMPLE_NODE(CGraphUnsharpMask)
WYL_SIMPLE_NODE(CGraphSharpenSimple)
WYL_SIMPLE_NODE(CGraphHighPass)

// Matrix Sharpen ignores the render context.
class CGraphSharpenInv : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  int SetRenderContext(int, int, int, int, double, double, double, double, double) override { return 0; }

 protected:
  int Apply(const CQuickBitmap& in) override;
};

}  // namespace wyl::engine
