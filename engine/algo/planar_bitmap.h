// The engine's float image: width x height pixels of one or three float
// channels (0 to 1), the channels of a pixel stored together, rows back to
// back. Row 0 is the last row of the 32-bit buffer it was converted from.
#pragma once

#include <cstdint>

namespace wyl::engine {

// Owns its data. Copies go through CopyFrom; the operations on two images do
// nothing unless the sizes and channel counts match as each one states.
class CPlanarBitmap {
 public:
  CPlanarBitmap() = default;
  virtual ~CPlanarBitmap();
  CPlanarBitmap(const CPlanarBitmap&) = delete;
  CPlanarBitmap& operator=(const CPlanarBitmap&) = delete;

  // Reallocates unless size, channels and data already match; always zeroes.
  // A side or channel count of 0 or less frees the data.
  void Create(int width, int height, int channels);
  // Frees the data; width and height 0, the channel count stays.
  void Free();
  bool IsEmpty() const { return m_pData == nullptr; }
  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }
  int GetChannels() const { return m_nChannels; }
  int GetCount() const { return m_nWidth * m_nHeight * m_nChannels; }
  float* GetData() const { return m_pData; }

  void CopyFrom(const CPlanarBitmap& src);
  // Three channels R, G, B = bytes 2, 1, 0 / 255 of the 32-bit pixel
  // (x, height - 1 - y); reallocated only when size or channels differ.
  void FromBitmap32(const uint8_t* bgra, int width, int height);
  // Back to 32-bit rows (alpha untouched): v x 255 clamped to 0..255 (NaN 0)
  // and truncated; one channel fills all three bytes. Nothing unless the size
  // matches and there is data.
  void ToBitmap32(uint8_t* bgra, int width, int height) const;
  void Luminance(const CPlanarBitmap& src);
  void ExtractChannel(const CPlanarBitmap& src, int channel);
  void MaxWithChannel(const CPlanarBitmap& src, int channel);
  void MinWithChannel(const CPlanarBitmap& src, int channel);
  void Add(const CPlanarBitmap& other);
  void Scale(float factor);
  void SubtractFrom(float x);
  void Clamp(float low, float high);

 private:
  bool Alloc(int width, int height, int channels);  // true when it reallocated

  float* m_pData = nullptr;
  int m_nWidth = 0;
  int m_nHeight = 0;
  int m_nChannels = 3;
};

}  // namespace wyl::engine
