// Morphology nodes: box erode and dilate, disc shrink and expand; Skeleton,
// Shape Burst, Reduce Colors and Segmentation are declared with them.
#pragma once

#include "engine/nodes/effect_node.h"

namespace wyl::engine {

WYL_SIMPLE_NODE(CGraphMorpho)
WYL_SIMPLE_NODE(CGraphThinExpand)

}  // namespace wyl::engine
