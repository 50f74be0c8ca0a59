// The image, pixel and random-number types scripts of the script node use:
// "image" (CByteImage, 8-bit BGRA), "fimage" (CFloatImage, float BGRA), the
// value types "pixel", "RGBQUAD", "fpixel" and the generator "rndgen".
// Script coordinates are top-down (y = 0 is the top of the picture) while the
// engine's bitmaps are bottom-up, so every transfer reverses the rows.
#pragma once

#include <cstdint>
#include <memory>

#include "imaging/quick_bitmap.h"

namespace wyl::engine {

// Largest image a script may make, in pixels.
inline constexpr uint64_t kMaxScriptImagePixels = 1ull << 26;

class CByteImage {
 public:
  CByteImage() = default;
  virtual ~CByteImage() = default;
  uint32_t Width() const { return m_nWidth; }
  uint32_t Height() const { return m_nHeight; }
  uint8_t* Data() const { return m_pPixels.get(); }
  // Zero pixels of the new size (false, unchanged, when too large).
  bool SetSize(uint32_t w, uint32_t h);
  void LoadFromBitmap(const CQuickBitmap& bmp);
  void StoreToBitmap(CQuickBitmap& bmp) const;
  void CopyOf(const CByteImage& other);
  void Resize(uint32_t w, uint32_t h);
  void Blur(float radius);
  void Sharpen(uint32_t amount);
  void Fill(int r, int g, int b, int a);
  void RGB2YUV();
  void YUV2RGB();
  uint8_t* PixelPtr(uint32_t x, uint32_t y) const { return m_pPixels.get() + (static_cast<size_t>(y) * m_nWidth + x) * 4; }

  uint32_t m_nWidth = 0, m_nHeight = 0;
  int m_nRef = 1;

 private:
  void Replace(std::shared_ptr<uint8_t[]> p, uint32_t w, uint32_t h);
  std::shared_ptr<uint8_t[]> m_pPixels;
};

class CFloatImage {
 public:
  CFloatImage() = default;
  virtual ~CFloatImage() = default;
  uint32_t Width() const { return m_nWidth; }
  uint32_t Height() const { return m_nHeight; }
  float* Data() const { return m_pPixels.get(); }
  bool SetSize(uint32_t w, uint32_t h);
  void LoadFromBitmap(const CQuickBitmap& bmp);
  void StoreToBitmap(CQuickBitmap& bmp) const;
  void CopyOf(const CFloatImage& other);
  void ResizeWidth(uint32_t n);
  void ResizeHeight(uint32_t n);
  float* PixelPtr(uint32_t x, uint32_t y) const { return m_pPixels.get() + (static_cast<size_t>(y) * m_nWidth + x) * 4; }

  uint32_t m_nWidth = 0, m_nHeight = 0;
  int m_nRef = 1;

 private:
  void Replace(std::shared_ptr<float[]> p, uint32_t w, uint32_t h);
  std::shared_ptr<float[]> m_pPixels;
};

class CRndGen {
 public:
  uint32_t m_nSeed = 0;
  int m_nRef = 1;
  void Randomize();
  float GetFloat() {
    m_nSeed = m_nSeed * 69069u + 1u;
    return static_cast<float>(m_nSeed & 32767u) / 32768.0f;
  }
};

}  // namespace wyl::engine
