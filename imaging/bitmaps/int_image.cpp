// 16-bit integer images: creation (heap or anonymous mapping), copies,
// conversions from and to 8-bit buffers.
#include "imaging/int_image.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace wyl {

namespace {
// Sizes in 64-bit arithmetic: width x channels x height values of 2 bytes.
size_t ByteCount(int width, int height, int channels) {
  return static_cast<size_t>(width) * static_cast<size_t>(channels) * static_cast<size_t>(height) *
         sizeof(int16_t);
}
}  // namespace

int CIntImage::CreateMapping(int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  const size_t bytes = ByteCount(width, height, m_nChannels);
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return 0;
  m_pMapping = p;
  m_nMappedBytes = bytes;
  m_pData = static_cast<int16_t*>(p);
  return 1;
}

int CIntImage::Create(int width, int height) {
  Free();
  if (width <= 0 || height <= 0) return 0;
  if (!(m_bUsePageFile && CreateMapping(width, height))) {
    const size_t count = ByteCount(width, height, m_nChannels) / sizeof(int16_t);
    m_pData = new (std::nothrow) int16_t[count];
    if (!m_pData) return 0;
  }
  m_nWidth = width;
  m_nHeight = height;
  return 1;
}

void CIntImage::Free() {
  if (m_pMapping) {
    munmap(m_pMapping, m_nMappedBytes);
    m_pMapping = nullptr;
    m_nMappedBytes = 0;
  } else {
    delete[] m_pData;
  }
  m_pData = nullptr;
  m_nWidth = m_nHeight = 0;
}

void CIntImage::CopyFrom(const CIntImage& src) {
  if (!src.IsValid() || &src == this) return;
  if (!Create(src.m_nWidth, src.m_nHeight)) return;
  const int64_t n = static_cast<int64_t>(m_nWidth) * m_nHeight;
  const int sc = src.m_nChannels, dc = m_nChannels;
  for (int64_t i = 0; i < n; ++i) {
    const int16_t* s = src.m_pData + i * sc;
    int16_t* d = m_pData + i * dc;
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
    if (dc == 4) d[3] = sc == 4 ? s[3] : 0;
  }
}

void CIntImage::Fill(int16_t c0, int16_t c1, int16_t c2, int16_t c3) {
  if (!IsValid()) return;
  const int64_t n = static_cast<int64_t>(m_nWidth) * m_nHeight;
  for (int64_t i = 0; i < n; ++i) {
    int16_t* d = m_pData + i * m_nChannels;
    d[0] = c0;
    d[1] = c1;
    d[2] = c2;
    if (m_nChannels == 4) d[3] = c3;
  }
}

namespace {
void FromBytes(CIntImage& img, const uint8_t* buf, int width, int height, int stride,
               int count) {
  if (!buf || width <= 0 || height <= 0) return;
  if (!(img.IsValid() && img.GetWidth() == width && img.GetHeight() == height))
    if (!img.Create(width, height)) return;
  const int64_t n = static_cast<int64_t>(width) * height;
  const int ch = img.GetChannels();
  int16_t* d = img.GetData();
  for (int64_t i = 0; i < n; ++i)
    for (int c = 0; c < count; ++c) d[i * ch + c] = buf[i * stride + c];
}

void ToBytes(const CIntImage& img, uint8_t* buf, int width, int height, int stride) {
  if (!buf || !img.IsValid() || width != img.GetWidth() || height != img.GetHeight()) return;
  const int64_t n = static_cast<int64_t>(width) * height;
  const int ch = img.GetChannels();
  const int16_t* s = img.GetData();
  for (int64_t i = 0; i < n; ++i)
    for (int c = 0; c < 3; ++c)
      buf[i * stride + c] = static_cast<uint8_t>(std::clamp<int>(s[i * ch + c], 0, 255));
}
}  // namespace

void CIntImage::FromRGB24(const uint8_t* buf, int width, int height) {
  FromBytes(*this, buf, width, height, 3, 3);
}

void CIntImage::FromRGB32(const uint8_t* buf, int width, int height) {
  if (m_nChannels != 3) return;
  FromBytes(*this, buf, width, height, 4, 3);
}

void CIntImage::FromRGBA32(const uint8_t* buf, int width, int height) {
  if (m_nChannels != 4) return;
  FromBytes(*this, buf, width, height, 4, 4);
}

void CIntImage::ToRGB24(uint8_t* buf, int width, int height) const {
  ToBytes(*this, buf, width, height, 3);
}

void CIntImage::ToRGB32(uint8_t* buf, int width, int height) const {
  ToBytes(*this, buf, width, height, 4);
}

}  // namespace wyl
