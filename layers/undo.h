// CUndo: snapshots of an object's archive record kept in memory. The layer
// stack derives from it; the program takes snapshots and restores none.
#pragma once

#include <cstdint>
#include <cstddef>
#include <deque>
#include <vector>

namespace wyl {

class Archive;

class CUndo {
 public:
  CUndo() = default;
  virtual ~CUndo() = default;
  CUndo(const CUndo&) = delete;
  CUndo& operator=(const CUndo&) = delete;

  // The object's archive operation, which a snapshot stores.
  virtual void Serialize(Archive& ar) = 0;

  // Takes one snapshot: the record written into a memory block, appended
  // once complete (a failure appends nothing). At most levels + 1 kept.
  void CheckPoint();

  size_t GetUndoCount() const { return m_Undo.size(); }
  size_t GetRedoCount() const { return m_Redo.size(); }
  const std::vector<uint8_t>& GetSnapshot(size_t i) const { return m_Undo[i]; }

  int32_t m_nGrowSize = 32768;
  int32_t m_nLevels = 100;
  int32_t m_nSuspend = 0;

 private:
  std::deque<std::vector<uint8_t>> m_Undo;  // oldest first
  std::deque<std::vector<uint8_t>> m_Redo;
};

}  // namespace wyl
