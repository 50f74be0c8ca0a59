// CQuickBitmap8: the single-channel image of masks, brush tips, coverage and
// analysis maps. Rows keep the order of the buffer they came from, so a mask
// loaded from a 32-bit bitmap lines up with it byte for byte.
#pragma once

#include <cstdint>

#include "platform/core/geometry.h"

namespace wyl {

// The data is owned and comes from the C heap (malloc/free). Sizes are
// computed in 64 bits; a failed allocation raises std::bad_alloc and leaves
// the image without data.
class CQuickBitmap8 {
 public:
  CQuickBitmap8() = default;
  virtual ~CQuickBitmap8();
  CQuickBitmap8(const CQuickBitmap8&) = delete;
  CQuickBitmap8& operator=(const CQuickBitmap8&) = delete;
  CQuickBitmap8(CQuickBitmap8&& o) noexcept : m_pData(o.m_pData), m_nWidth(o.m_nWidth), m_nHeight(o.m_nHeight) {
    o.m_pData = nullptr;
    o.m_nWidth = o.m_nHeight = 0;
  }
  CQuickBitmap8& operator=(CQuickBitmap8&& o) noexcept;

  // --- life cycle ------------------------------------------------------------
  void Create(int width, int height);
  void Clear();
  void Fill(uint8_t value);
  void FillWhite();
  void Free();
  void Attach(uint8_t* buffer, int width, int height);
  void CopyFrom(const CQuickBitmap8* src);
  uint8_t* GetData() const { return m_pData; }
  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }
  bool IsValid() const { return m_pData && m_nWidth > 0 && m_nHeight > 0; }

  // --- loaders -----------------------------------------------------------------
  void SetFromBytes(const uint8_t* src, int width, int height);
  void SetFromRGBGray(const uint8_t* rgb, int width, int height);
  void SetFromRGBGrayFlipped(const uint8_t* rgb, int width, int height);
  void SetFromBGRAGray(const uint8_t* bgra, int width, int height);
  void SetFromAlpha(const uint8_t* bgra, int width, int height);
  void SetFromAlpha2(const uint8_t* bgra, int width, int height);
  void LoadAlpha(const uint8_t* bgra, int width, int height);
  void LoadChannel(const uint8_t* bgra, int width, int height, int channel);

  // --- writers -----------------------------------------------------------------
  void CopyToAlpha(uint8_t* bgra, int width, int height) const;
  void CopyToAlpha2(uint8_t* bgra, int width, int height) const;
  void CopyToAlphaFlipped(uint8_t* bgra, int width, int height) const;
  void CopyToGray32(uint8_t* bgra, int width, int height) const;
  void CopyToRGBGray(uint8_t* rgb, int width, int height) const;
  void CopyToRGBGrayFlipped(uint8_t* rgb, int width, int height) const;

  // --- point operations ------------------------------------------------------
  void Invert();
  void Threshold(int t);
  void ClipLevels(int low, int high);
  void EaseOut2();
  void EaseOut3();
  void Normalize();
  void AddSaturate(const CQuickBitmap8* other);
  void SubtractSaturate(const CQuickBitmap8* other);

  // --- queries -----------------------------------------------------------------
  bool HasValue(int value) const;
  bool HasValueBelow(int value) const;
  float ShapedValueAt(int shape, int x, int y) const;
  Point GetContentCenter() const;
  void FindContentBox(int threshold, int& x0, int& y0, int& x1, int& y1) const;

  // --- geometry ----------------------------------------------------------------
  void Crop(int x0, int y0, int x1, int y1);
  void CropToContent(int threshold, int& x0, int& y0, int& x1, int& y1);
  void Resize(int width, int height);
  void ResizeFrom(const CQuickBitmap8& src, int width, int height);

  size_t PixelCount() const { return static_cast<size_t>(m_nWidth) * static_cast<size_t>(m_nHeight); }

 private:
  bool Matches(int width, int height) const { return IsValid() && width == m_nWidth && height == m_nHeight; }
  void Reuse(int width, int height);  // re-create only at another size

  uint8_t* m_pData = nullptr;
  int m_nWidth = 0;
  int m_nHeight = 0;
};

}  // namespace wyl
