// CIntImage: an image of signed 16-bit values with three or four interleaved
// channels (pixel after pixel, row after row, no padding), the level type of
// the Laplacian pyramids. The buffer is owned: a heap block, or with the
// page-file option an anonymous memory mapping.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wyl {

class CIntImage {
 public:
  CIntImage() = default;
  virtual ~CIntImage() { Free(); }
  CIntImage(const CIntImage&) = delete;
  CIntImage& operator=(const CIntImage&) = delete;

  // Frees, then a buffer of width x channels x height values (uninitialised).
  // 1, or 0 when no buffer was obtained (or a side is not positive).
  int Create(int width, int height);
  void Free();
  // 3 or 4; takes effect at the next Create.
  void SetChannels(int n) {
    if (n == 3 || n == 4) m_nChannels = n;
  }
  int GetChannels() const { return m_nChannels; }
  void CopyFrom(const CIntImage& src);
  void Fill(int16_t c0, int16_t c1, int16_t c2, int16_t c3);
  void FromRGB24(const uint8_t* buf, int width, int height);
  void FromRGB32(const uint8_t* buf, int width, int height);   // 3-channel images only
  void FromRGBA32(const uint8_t* buf, int width, int height);  // 4-channel images only
  // Only into a buffer of the image's size; values clamped to 0..255.
  void ToRGB24(uint8_t* buf, int width, int height) const;
  void ToRGB32(uint8_t* buf, int width, int height) const;  // byte 3 untouched

  int16_t* GetData() { return m_pData; }
  const int16_t* GetData() const { return m_pData; }
  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }
  bool IsValid() const { return m_pData && m_nWidth != 0 && m_nHeight != 0; }
  bool IsMapped() const { return m_pMapping != nullptr; }
  // Keep buffers in an anonymous mapping instead of the heap (off by default).
  void SetUsePageFile(bool on) { m_bUsePageFile = on; }
  // Maps width x channels x height values; 1 when the buffer lives there.
  int CreateMapping(int width, int height);

 private:
  int16_t* m_pData = nullptr;
  int m_nWidth = 0;
  int m_nHeight = 0;
  int m_nChannels = 3;
  bool m_bUsePageFile = false;
  void* m_pMapping = nullptr;  // the mapped view, when the buffer is mapped
  size_t m_nMappedBytes = 0;
};

}  // namespace wyl
