#include "engine/algo/planar_bitmap.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace wyl::engine {
namespace {

uint8_t ToByte(float v) {
  const double d = static_cast<double>(v) * 255.0;
  if (!(d > 0.0)) return 0;
  if (d >= 255.0) return 255;
  return static_cast<uint8_t>(d);
}

}  // namespace

CPlanarBitmap::~CPlanarBitmap() { delete[] m_pData; }

bool CPlanarBitmap::Alloc(int width, int height, int channels) {
  if (m_pData && width == m_nWidth && height == m_nHeight && channels == m_nChannels) return false;
  const uint64_t count = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) *
                         static_cast<uint64_t>(channels);
  if (count > static_cast<uint64_t>(std::numeric_limits<int>::max())) throw std::bad_alloc();
  delete[] m_pData;
  m_pData = nullptr;
  m_nWidth = m_nHeight = 0;
  m_pData = new float[static_cast<size_t>(count)];
  m_nWidth = width;
  m_nHeight = height;
  m_nChannels = channels;
  return true;
}

void CPlanarBitmap::Create(int width, int height, int channels) {
  if (width <= 0 || height <= 0 || channels <= 0) {
    Free();
    return;
  }
  Alloc(width, height, channels);
  std::fill(m_pData, m_pData + GetCount(), 0.0f);
}

void CPlanarBitmap::Free() {
  delete[] m_pData;
  m_pData = nullptr;
  m_nWidth = m_nHeight = 0;
}

void CPlanarBitmap::CopyFrom(const CPlanarBitmap& src) {
  if (src.IsEmpty() || &src == this) return;
  Alloc(src.m_nWidth, src.m_nHeight, src.m_nChannels);
  std::memcpy(m_pData, src.m_pData, sizeof(float) * static_cast<size_t>(GetCount()));
}

void CPlanarBitmap::FromBitmap32(const uint8_t* bgra, int width, int height) {
  if (!bgra || width <= 0 || height <= 0) return;
  Alloc(width, height, 3);
  constexpr double k = 1.0 / 255.0;
  for (int y = 0; y < height; ++y) {
    const uint8_t* s = bgra + static_cast<size_t>(height - 1 - y) * width * 4;
    float* d = m_pData + static_cast<size_t>(y) * width * 3;
    for (int x = 0; x < width; ++x, s += 4, d += 3) {
      d[0] = static_cast<float>(s[2] * k);
      d[1] = static_cast<float>(s[1] * k);
      d[2] = static_cast<float>(s[0] * k);
    }
  }
}

void CPlanarBitmap::ToBitmap32(uint8_t* bgra, int width, int height) const {
  if (!bgra || !m_pData || width != m_nWidth || height != m_nHeight) return;
  if (m_nChannels != 1 && m_nChannels != 3) return;
  for (int y = 0; y < height; ++y) {
    uint8_t* d = bgra + static_cast<size_t>(height - 1 - y) * width * 4;
    const float* s = m_pData + static_cast<size_t>(y) * width * m_nChannels;
    if (m_nChannels == 3) {
      for (int x = 0; x < width; ++x, s += 3, d += 4) {
        d[2] = ToByte(s[0]);
        d[1] = ToByte(s[1]);
        d[0] = ToByte(s[2]);
      }
    } else {
      for (int x = 0; x < width; ++x, ++s, d += 4) d[0] = d[1] = d[2] = ToByte(*s);
    }
  }
}

void CPlanarBitmap::Luminance(const CPlanarBitmap& src) {
  if (src.IsEmpty() || src.m_nChannels != 3 || &src == this) return;
  Alloc(src.m_nWidth, src.m_nHeight, 1);
  const size_t n = static_cast<size_t>(m_nWidth) * m_nHeight;
  const float* s = src.m_pData;
  for (size_t i = 0; i < n; ++i, s += 3) m_pData[i] = 0.299f * s[0] + 0.587f * s[1] + 0.114f * s[2];
}

void CPlanarBitmap::ExtractChannel(const CPlanarBitmap& src, int channel) {
  if (src.IsEmpty() || src.m_nChannels != 3 || channel < 0 || channel > 2 || &src == this) return;
  Alloc(src.m_nWidth, src.m_nHeight, 1);
  const size_t n = static_cast<size_t>(m_nWidth) * m_nHeight;
  for (size_t i = 0; i < n; ++i) m_pData[i] = src.m_pData[i * 3 + channel];
}

void CPlanarBitmap::MaxWithChannel(const CPlanarBitmap& src, int channel) {
  if (IsEmpty() || src.IsEmpty() || m_nChannels != 1 || src.m_nChannels != 3 || channel < 0 ||
      channel > 2 || src.m_nWidth != m_nWidth || src.m_nHeight != m_nHeight)
    return;
  const size_t n = static_cast<size_t>(m_nWidth) * m_nHeight;
  for (size_t i = 0; i < n; ++i) m_pData[i] = std::max(m_pData[i], src.m_pData[i * 3 + channel]);
}

void CPlanarBitmap::MinWithChannel(const CPlanarBitmap& src, int channel) {
  if (IsEmpty() || src.IsEmpty() || m_nChannels != 1 || src.m_nChannels != 3 || channel < 0 ||
      channel > 2 || src.m_nWidth != m_nWidth || src.m_nHeight != m_nHeight)
    return;
  const size_t n = static_cast<size_t>(m_nWidth) * m_nHeight;
  for (size_t i = 0; i < n; ++i) m_pData[i] = std::min(m_pData[i], src.m_pData[i * 3 + channel]);
}

void CPlanarBitmap::Add(const CPlanarBitmap& other) {
  if (IsEmpty() || other.IsEmpty() || other.m_nWidth != m_nWidth || other.m_nHeight != m_nHeight ||
      other.m_nChannels != m_nChannels || GetCount() < 1)
    return;
  const int n = GetCount();
  for (int i = 0; i < n; ++i) m_pData[i] += other.m_pData[i];
}

void CPlanarBitmap::Scale(float factor) {
  if (IsEmpty() || factor == 1.0f) return;
  const int n = GetCount();
  for (int i = 0; i < n; ++i) m_pData[i] *= factor;
}

void CPlanarBitmap::SubtractFrom(float x) {
  if (IsEmpty()) return;
  const int n = GetCount();
  for (int i = 0; i < n; ++i) m_pData[i] = x - m_pData[i];
}

void CPlanarBitmap::Clamp(float low, float high) {
  if (IsEmpty()) return;
  const int n = GetCount();
  for (int i = 0; i < n; ++i) {
    float v = m_pData[i];
    if (v < low) v = low;
    if (!(v <= high)) v = high;
    m_pData[i] = v;
  }
}

}  // namespace wyl::engine
