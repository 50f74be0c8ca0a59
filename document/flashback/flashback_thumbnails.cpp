#include "document/flashback/flashback_thumbnails.h"

namespace wyl {

void CFlashbackThumbnails::Reset(size_t count) {
  std::lock_guard<std::mutex> lock(m_historyMutex);
  m_History.clear();
  m_History.resize(count);
}

void CFlashbackThumbnails::Put(int index, CISImageEx& thumbnail) {
  std::lock_guard<std::mutex> lock(m_historyMutex);
  if (index < 0 || index >= static_cast<int>(m_History.size()) || !thumbnail.HasImage()) return;
  auto t = std::make_unique<CISImageEx>();
  t->TakeOver(thumbnail);
  m_History[static_cast<size_t>(index)] = std::move(t);
}

bool CFlashbackThumbnails::Get(int index, CISImageEx& out) const {
  std::lock_guard<std::mutex> lock(m_historyMutex);
  if (index < 0 || index >= static_cast<int>(m_History.size()) || !m_History[static_cast<size_t>(index)]) return false;
  return out.Copy(*m_History[static_cast<size_t>(index)]) == 0;
}

}  // namespace wyl
