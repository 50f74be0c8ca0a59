// Shape, text and screen nodes: Simple Shape is built here; Draw Text,
// Halftone and Screen Mask are declared with it.
#pragma once

#include "engine/nodes/effect_node.h"

namespace wyl::engine {

class CGraphPrimitive : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  void UpdateParams(int index) override;

 protected:
  int Apply(const CQuickBitmap& in) override;
};

}  // namespace wyl::engine
