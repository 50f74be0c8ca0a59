// The factory's type table.
#include "engine/core/node_type.h"

#include <map>
#include <mutex>

#include "engine/core/graph_pin.h"

namespace wyl::engine {

namespace {
std::mutex g_table_mutex;
std::map<int, const NodeTypeInfo*>& Table() {
  static std::map<int, const NodeTypeInfo*> table{{kTypeBridgePin, &kBridgePinType}};
  return table;
}
}  // namespace

bool CNodeTypeTable::Register(const NodeTypeInfo& info) {
  std::lock_guard lock(g_table_mutex);
  auto [it, inserted] = Table().emplace(info.type_id, &info);
  return inserted || it->second == &info;
}

const NodeTypeInfo* CNodeTypeTable::Find(int type_id) {
  std::lock_guard lock(g_table_mutex);
  auto it = Table().find(type_id);
  return it == Table().end() ? nullptr : it->second;
}

std::vector<const NodeTypeInfo*> CNodeTypeTable::All() {
  std::lock_guard lock(g_table_mutex);
  std::vector<const NodeTypeInfo*> v;
  for (auto& [id, info] : Table()) v.push_back(info);
  return v;
}

}  // namespace wyl::engine
