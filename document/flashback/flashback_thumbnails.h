// The thumbnails of a run's flashback states, one per state index. The
// worker puts a state's thumbnail in when it writes the state; the flashback
// pane reads them from the UI thread. The lock guards the list.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "imaging/is_image_ex.h"

namespace wyl {

class CFlashbackThumbnails {
 public:
  // Forgets every thumbnail and makes room for `count` states (0: none kept).
  void Reset(size_t count);
  // Takes the thumbnail of state `index` over (it is left empty); nothing
  // when the index is out of the room made or the thumbnail is empty.
  void Put(int index, CISImageEx& thumbnail);
  // A copy of state `index`'s thumbnail; false when there is none.
  bool Get(int index, CISImageEx& out) const;

 private:
  mutable std::mutex m_historyMutex;
  std::vector<std::unique_ptr<CISImageEx>> m_History;  // guarded by m_historyMutex
};

}  // namespace wyl
