// CUndo: archive snapshots in memory.
#include "layers/undo.h"

#include "platform/core/archive.h"

namespace wyl {

void CUndo::CheckPoint() {
  if (m_nSuspend > 0) return;
  Archive ar = Archive::ForStoring();
  Serialize(ar);
  std::vector<uint8_t> bytes = ar.TakeBuffer();
  if (m_Undo.size() > static_cast<size_t>(m_nLevels)) m_Undo.pop_front();
  m_Undo.push_back(std::move(bytes));
  m_Redo.clear();
}

}  // namespace wyl
