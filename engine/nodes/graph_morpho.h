// Morphology and segmentation nodes: box erode and dilate, disc shrink and
// expand, Zhang-Suen skeleton, shape burst bevel, colour reduction and
// graph-based segmentation.
#pragma once

#include "engine/nodes/effect_node.h"
#include "engine/nodes/graph_captions.h"

namespace wyl::engine {

WYL_CAPTIONED_NODE(CGraphMorpho)
WYL_CAPTIONED_NODE(CGraphThinExpand)
WYL_SIMPLE_NODE(CGraphThining)
WYL_CAPTIONED_NODE(CGraphShapeBurst)
WYL_SIMPLE_NODE(CGraphMorphoSegment)

// Segmentation into patches of solid colour (Felzenszwalb and Huttenlocher);
// with "2nd Image Color Source" the patch colours come from a second input.
class CGraphSegmentation : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  int Process2(CQuickBitmap* in1, CQuickBitmap* in2) override;
  void UpdateParams(int index) override;

 protected:
  int Apply(const CQuickBitmap& in) override;

 private:
  int Segment(const CQuickBitmap& in, const CQuickBitmap* source);
};

}  // namespace wyl::engine
