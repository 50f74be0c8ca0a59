// CPlanarBitmap: a small float image of 1 or 3 channels (values normally 0..1)
// stored interleaved, pixel after pixel, rows from the top, with conversions
// from and to the 32-bit bitmap's and the imaging library's 8-bit layouts.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wyl {

// Sizes are computed in 64 bits; an allocation that fails raises
// std::bad_alloc and leaves the image empty.
class CPlanarBitmap {
 public:
  CPlanarBitmap() = default;
  virtual ~CPlanarBitmap();
  CPlanarBitmap(const CPlanarBitmap&) = delete;
  CPlanarBitmap& operator=(const CPlanarBitmap&) = delete;

  void Free();
  void Create(int width, int height, int channels);
  float* GetData() const { return m_pData; }
  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }
  int GetChannels() const { return m_nChannels; }
  int64_t GetCount() const { return static_cast<int64_t>(m_nWidth) * m_nHeight * m_nChannels; }
  bool IsEmpty() const { return m_pData == nullptr; }
  void CopyFrom(const CPlanarBitmap* other);

  void SetFromBGRA(const uint8_t* bgra, int width, int height);
  void SetFromRGB(const uint8_t* rgb, int width, int height);
  void CopyToBGRA(uint8_t* bgra, int width, int height) const;
  void CopyToRGB(uint8_t* rgb, int width, int height) const;

  void LuminanceFrom(const CPlanarBitmap& src);
  void LuminanceOf(const CPlanarBitmap* src);
  void ExtractChannel(const CPlanarBitmap* src, int channel);

  void Add(const CPlanarBitmap& other);
  void Scale(float factor);
  void Invert(float x);
  void Fill(float x);
  void Clamp(float low, float high);
  void MaxWithChannel(const CPlanarBitmap& other, int channel);
  void MinWithChannel(const CPlanarBitmap& other, int channel);

  float MaxInRect(int left, int top, int right, int bottom) const;
  float MinInRect(int left, int top, int right, int bottom) const;

 private:
  void Reallocate(int width, int height, int channels);  // without clearing
  size_t Count() const { return static_cast<size_t>(GetCount()); }

  float* m_pData = nullptr;
  int m_nWidth = 0;
  int m_nHeight = 0;
  int m_nChannels = 3;
};

}  // namespace wyl
