// Pattern and noise generator nodes: the Generator's checkerboards, input
// copies and solid fills are built here; the gradients, noises, Neural
// Pattern and Pixel Disperse are declared with it.
#pragma once

#include "engine/nodes/effect_node.h"

namespace wyl::engine {

WYL_SIMPLE_NODE(CGraphGenerator)

}  // namespace wyl::engine
