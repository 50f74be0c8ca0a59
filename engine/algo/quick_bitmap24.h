// A packed image of three bytes a pixel (red, green, blue), rows back to back,
// as the Reduce Colors and Noise nodes hand it to their algorithms.
#pragma once

#include <cstdint>

namespace wyl::engine {

// Owns its pixels. Conversions from and to the 32-bit image belong to that
// image class (CopyToRGB / SetFromRGB), not to this buffer.
class CQuickBitmap24 {
 public:
  CQuickBitmap24() = default;
  virtual ~CQuickBitmap24();
  CQuickBitmap24(const CQuickBitmap24&) = delete;
  CQuickBitmap24& operator=(const CQuickBitmap24&) = delete;

  // A zeroed width x height buffer; with the current size the bytes are
  // zeroed in place. A side of 0 or less changes nothing. When memory cannot
  // be had, std::bad_alloc leaves the object without data and with its
  // previous width and height.
  void Create(int width, int height);

  uint8_t* GetData() const { return m_pData; }
  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }
  bool IsValid() const { return m_pData != nullptr && m_nWidth > 0 && m_nHeight > 0; }

 private:
  uint8_t* m_pData = nullptr;
  int m_nWidth = 0;
  int m_nHeight = 0;
};

}  // namespace wyl::engine
