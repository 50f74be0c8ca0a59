// CSmartBuffer: heap blocks below the threshold, anonymous mappings above it.

#include "imaging/smart_buffer.h"

#include <sys/mman.h>

#include <cstdlib>
#include <limits>
#include <mutex>

namespace wyl {

namespace {
std::mutex g_hookMutex;
std::function<void(const std::string&)> g_hook;

void Report(const std::string& text) {
  std::function<void(const std::string&)> hook;
  {
    std::lock_guard<std::mutex> lock(g_hookMutex);
    hook = g_hook;
  }
  if (hook) hook(text);
}
}  // namespace

void CSmartBuffer::SetMessageHook(std::function<void(const std::string&)> hook) {
  std::lock_guard<std::mutex> lock(g_hookMutex);
  g_hook = std::move(hook);
}

bool CSmartBuffer::AllocateMapped(int64_t size) {
  if (size <= 0 || static_cast<uint64_t>(size) > std::numeric_limits<size_t>::max() - kMappingSlack) return false;
  const size_t length = static_cast<size_t>(size) + kMappingSlack;
  void* view = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (view == MAP_FAILED) return false;
  m_pView = view;
  m_nMappedLength = length;
  m_pData = static_cast<uint8_t*>(view);
  return true;
}

bool CSmartBuffer::Allocate(int64_t size) {
  if (m_pData && size == m_nSize) return true;
  Free();
  if (size <= 0) return false;
  if (size <= m_nThreshold) {
    m_pData = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(size)));
  } else if (!AllocateMapped(size) && static_cast<uint64_t>(size) <= std::numeric_limits<size_t>::max()) {
    m_pData = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(size)));
  }
  if (!m_pData) {
    // The size is recorded only for a block that exists, so a repeated
    // request cannot answer true with a null pointer.
    Report("Out of memory");
    return false;
  }
  m_nSize = size;
  return true;
}

void CSmartBuffer::Free() {
  if (m_pView) {
    munmap(m_pView, m_nMappedLength);
  } else {
    std::free(m_pData);
  }
  m_pView = nullptr;
  m_nMappedLength = 0;
  m_pData = nullptr;
  m_nSize = 0;
}

}  // namespace wyl
