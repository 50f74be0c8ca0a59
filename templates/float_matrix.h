// CFloatMatrix: a width x height array of floats, element (x, y) at
// x + y * width, used by the painting run's tone step. The owner fills every
// element before reading it and calls Release (safe twice) when done.
#pragma once

#include <cstdint>
#include <memory>
#include <new>

namespace wyl {

class CFloatMatrix {
 public:
  CFloatMatrix(int width, int height) : m_nWidth(width), m_nHeight(height) {
    const int64_t n = int64_t(width) * int64_t(height);
    if (width < 0 || height < 0 || n < 0) throw std::bad_alloc();
    m_pData.reset(new float[static_cast<size_t>(n)]);
  }
  void Release() { m_pData.reset(); }
  float* GetData() const { return m_pData.get(); }
  float& At(int x, int y) { return m_pData[static_cast<size_t>(x) + static_cast<size_t>(y) * m_nWidth]; }
  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }

 private:
  std::unique_ptr<float[]> m_pData;
  int m_nWidth = 0;
  int m_nHeight = 0;
};

}  // namespace wyl
