// The registration of every node type into the factory's table.
#pragma once

#include "engine/core/node_type.h"

namespace wyl::engine {

#define WYL_NODE_TYPE(decl) extern const NodeTypeInfo decl;
#include "engine/nodes/node_types.inc"
#undef WYL_NODE_TYPE

// Registers every type of node_types.inc (once; later calls do nothing).
// Whoever builds the first graph calls it: the exported interface, the tests.
void RegisterNodeTypes();

}  // namespace wyl::engine
