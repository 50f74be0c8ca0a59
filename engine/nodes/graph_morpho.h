// Morphology and segmentation nodes: box erode and dilate, disc shrink and
// expand, Zhang-Suen skeleton, shape burst bevel, colour reduction and
// graph-based segmentation.
#pragma once

#include <cstdint>

#include "engine/nodes/effect_node.h"
#include "engine/nodes/graph_captions.h"

namespace wyl::engine {

WYL_CAPTIONED_NODE(CGraphMorpho)
WYL_CAPTIONED_NODE(CGraphThinExpand)
WYL_SIMPLE_NODE(CGraphThining)
WYL_CAPTIONED_NODE(CGraphShapeBurst)
WYL_SIMPLE_NODE(CGraphMorphoSegment)

// One edge of the segmentation's pixel graph: the colour distance of two
// pixels (index y * width + x).
struct SegEdge {
  float w;
  uint32_t a, b;
};

// The segmentation's edge order: a quicksort by weight with the middle
// element as pivot, whose swaps decide the order of equal weights. The serial
// form sorts [lo, hi]; SortSegEdges leaves the same order using all threads.
void SortSegEdgesSerial(SegEdge* e, int64_t lo, int64_t hi);
void SortSegEdges(SegEdge* e, int64_t count);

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
