// Edge and distance nodes: edge outlines, simple edge detection (Sobel,
// Prewitt, Canny, eigenvalue), emboss, the normalised gradient, the
// Euclidean norm and the distance field.
#pragma once

#include "engine/nodes/effect_node.h"
#include "engine/nodes/graph_captions.h"

namespace wyl::engine {

// The distance field ignores the render context.
class CGraphDistance : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  void Draw(GraphPainter& dc, int ox, int oy, int selected, float zoom) override;
  int SetRenderContext(int, int, int, int, double, double, double, double, double) override { return 0; }

 protected:
  int Apply(const CQuickBitmap& in) override;
};

WYL_SIMPLE_NODE(CGraphEdges)
WYL_CAPTIONED_NODE(CGraphGradientNorm)
WYL_CAPTIONED_NODE(CGraphEucliNorm)
WYL_CAPTIONED_NODE(CGraphSobel)

class CGraphEmboss : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  int OnParamChanged(int index, int value) override;

 protected:
  int Apply(const CQuickBitmap& in) override;
};

}  // namespace wyl::engine
