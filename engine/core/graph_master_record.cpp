// The graph record (file form and snapshot form) and the undo snapshots
// taken in its snapshot form.
#include "engine/core/graph_master.h"

#include <climits>

#include "engine/core/record.h"

namespace wyl::engine {

void CGraphMaster::SerializeGraph(CRecord& ar, int no_images) {
  if (ar.IsStoring()) {
    if (no_images) {
      ar.WriteInt(m_nOpenGroup);
    } else {
      RepairGroups();
      RemoveEmptyGroup();
      RemoveDuplicateGroup();
    }
    int lo = INT_MAX, hi = 0;
    for (auto& n : m_Nodes) {
      lo = std::min(lo, n->GetId());
      hi = std::max(hi, n->GetId());
    }
    ar.WriteInt(lo);
    ar.WriteInt(hi);
    ar.WriteInt(GetNodeCount());
    for (auto& n : m_Nodes) {
      ar.WriteInt(n->GetTypeId());
      n->SerializeNode(ar, no_images);
    }
    ar.WriteInt(GetGroupCount());
    for (auto& g : m_Groups) g->Serialize(ar, no_images);
    ar.WriteInt(0);
    return;
  }

  if (no_images) m_nOpenGroup = ar.ReadInt();
  m_Nodes.clear();
  ar.ReadInt();
  ar.ReadInt();
  // A node record is at least its ints, three strings and a parameter count.
  const int n = ar.ReadCount(kMaxNodes, 160);
  m_nNextId = 0;
  for (int i = 0; i < n; ++i) {
    const int type = ar.ReadInt();
    std::unique_ptr<CGraphNode> node(CreateNode(type, true));
    node->SerializeNode(ar, no_images);
    if (node->GetId() > m_nNextId) m_nNextId = node->GetId();
    m_Nodes.push_back(std::move(node));
  }
  m_Groups.clear();
  const int g = ar.ReadCount(kMaxGroups, 32);
  for (int i = 0; i < g; ++i) {
    auto group = std::make_unique<CGraphGroup>();
    group->Serialize(ar, no_images);
    m_Groups.push_back(std::move(group));
  }
  ar.ReadInt();
  for (size_t i = 0; i < m_Nodes.size(); ++i) m_Nodes[i]->OnGraphLoaded();
  if (!no_images) RefreshPublishedMarks();
}

// --- undo ------------------------------------------------------------------------

void CUndo::Checkpoint() {
  Archive a = Archive::ForStoring();
  CRecord r(a);
  Serialize(r, 1);
  m_undo.push_back(a.TakeBuffer());
  if (m_undo.size() > kLevels) m_undo.erase(m_undo.begin());
  m_redo.clear();
}

static void Restore(CUndo& u, const std::vector<uint8_t>& bytes) {
  Archive a = Archive::ForLoading(std::span<const uint8_t>(bytes));
  CRecord r(a);
  u.Serialize(r, 1);
}

bool CUndo::Undo() {
  if (m_undo.empty()) return false;
  Archive now = Archive::ForStoring();
  CRecord r(now);
  Serialize(r, 1);
  std::vector<uint8_t> snap = std::move(m_undo.back());
  m_undo.pop_back();
  Restore(*this, snap);
  m_redo.push_back(now.TakeBuffer());
  return true;
}

bool CUndo::Redo() {
  if (m_redo.empty()) return false;
  Archive now = Archive::ForStoring();
  CRecord r(now);
  Serialize(r, 1);
  std::vector<uint8_t> snap = std::move(m_redo.back());
  m_redo.pop_back();
  Restore(*this, snap);
  m_undo.push_back(now.TakeBuffer());
  return true;
}

}  // namespace wyl::engine
