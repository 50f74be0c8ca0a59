// Fills the factory's table from node_types.inc.
#include "engine/nodes/node_types.h"

#include <mutex>

#include "platform/core/safe_assert.h"

namespace wyl::engine {

void RegisterNodeTypes() {
  static std::once_flag once;
  std::call_once(once, [] {
#define WYL_NODE_TYPE(decl) WYL_SAFE_ASSERT(CNodeTypeTable::Register(decl));
#include "engine/nodes/node_types.inc"
#undef WYL_NODE_TYPE
  });
}

}  // namespace wyl::engine
