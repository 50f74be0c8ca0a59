#include "engine/algo/quick_bitmap24.h"

#include <cstring>
#include <new>

namespace wyl::engine {

CQuickBitmap24::~CQuickBitmap24() { delete[] m_pData; }

void CQuickBitmap24::Create(int width, int height) {
  if (width <= 0 || height <= 0) return;
  const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 3u;
  if (m_pData && width == m_nWidth && height == m_nHeight) {
    std::memset(m_pData, 0, bytes);
    return;
  }
  delete[] m_pData;
  m_pData = nullptr;
  m_pData = new uint8_t[bytes];  // bad_alloc leaves no data, old size kept
  m_nWidth = width;
  m_nHeight = height;
  std::memset(m_pData, 0, bytes);
}

}  // namespace wyl::engine
