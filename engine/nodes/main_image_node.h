// The two nodes of every graph: the main image node (type 0), whose output
// is the image the host hands in, and the output node (type 1), a plain
// node without an output pin whose image is the graph's result.
#pragma once

#include "engine/core/graph_node.h"

namespace wyl::engine {

class CGraphMainImage : public CGraphNode {
 public:
  explicit CGraphMainImage(const NodeTypeInfo& info) : CGraphNode(info) {}
};

}  // namespace wyl::engine
