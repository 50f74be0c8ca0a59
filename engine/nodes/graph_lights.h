// Light nodes: the vignette is built here; Light and Material and Light
// Studio are declared with it.
#pragma once

#include "engine/nodes/effect_node.h"

namespace wyl::engine {

class CGraphVignette : public CEffectNode {
 public:
  using CEffectNode::CEffectNode;
  int OnParamChanged(int index, int value) override;

 protected:
  int Apply(const CQuickBitmap& in) override;
};

}  // namespace wyl::engine
