// CPlanarBitmap: life cycle, 8-bit conversions, derived single-channel
// images, element-wise arithmetic and rectangle statistics.

#include "imaging/planar_bitmap.h"

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <new>

#include "imaging/quick_bitmap.h"  // CheckedImageBytes

namespace wyl {

namespace {
inline uint8_t ToByte(float v) { return static_cast<uint8_t>(std::min(255.0f, std::max(0.0f, 255 * v))); }
}  // namespace

CPlanarBitmap::~CPlanarBitmap() { Free(); }

void CPlanarBitmap::Free() {
  delete[] m_pData;
  m_pData = nullptr;
  m_nWidth = m_nHeight = 0;
}

void CPlanarBitmap::Reallocate(int width, int height, int channels) {
  if (m_pData && width == m_nWidth && height == m_nHeight && channels == m_nChannels) return;
  Free();
  m_nChannels = channels;
  if (width <= 0 || height <= 0 || channels <= 0) return;
  const size_t n = CheckedImageBytes(width, height, channels);
  m_pData = new float[n];
  m_nWidth = width;
  m_nHeight = height;
}

void CPlanarBitmap::Create(int width, int height, int channels) {
  Reallocate(width, height, channels);
  if (m_pData) std::fill(m_pData, m_pData + Count(), 0.0f);
}

void CPlanarBitmap::CopyFrom(const CPlanarBitmap* other) {
  if (!other || other->IsEmpty() || other == this) return;
  Create(other->m_nWidth, other->m_nHeight, other->m_nChannels);
  std::memcpy(m_pData, other->m_pData, Count() * sizeof(float));
}

void CPlanarBitmap::SetFromBGRA(const uint8_t* bgra, int width, int height) {
  if (!bgra) return;
  Reallocate(width, height, 3);
  if (!m_pData) return;
  for (int r = 0; r < height; ++r) {
    const uint8_t* s = bgra + static_cast<size_t>(height - 1 - r) * width * 4;
    float* d = m_pData + static_cast<size_t>(r) * width * 3;
    for (int x = 0; x < width; ++x, s += 4, d += 3) {
      d[0] = s[2] / 255.0f;
      d[1] = s[1] / 255.0f;
      d[2] = s[0] / 255.0f;
    }
  }
}

void CPlanarBitmap::SetFromRGB(const uint8_t* rgb, int width, int height) {
  if (!rgb) return;
  Reallocate(width, height, 3);
  if (!m_pData) return;
  const size_t n = Count();
  for (size_t i = 0; i < n; ++i) m_pData[i] = rgb[i] / 255.0f;
}

void CPlanarBitmap::CopyToBGRA(uint8_t* bgra, int width, int height) const {
  if (!bgra || !m_pData || width != m_nWidth || height != m_nHeight) return;
  if (m_nChannels != 1 && m_nChannels != 3) return;
  for (int r = 0; r < height; ++r) {
    uint8_t* d = bgra + static_cast<size_t>(height - 1 - r) * width * 4;
    const float* s = m_pData + static_cast<size_t>(r) * width * m_nChannels;
    for (int x = 0; x < width; ++x, d += 4, s += m_nChannels) {
      if (m_nChannels == 3) {
        d[2] = ToByte(s[0]);
        d[1] = ToByte(s[1]);
        d[0] = ToByte(s[2]);
      } else {
        d[0] = d[1] = d[2] = ToByte(s[0]);
      }
    }
  }
}

void CPlanarBitmap::CopyToRGB(uint8_t* rgb, int width, int height) const {
  if (!rgb || !m_pData || width != m_nWidth || height != m_nHeight) return;
  if (m_nChannels != 1 && m_nChannels != 3) return;
  const size_t n = static_cast<size_t>(width) * height;
  for (size_t i = 0; i < n; ++i) {
    if (m_nChannels == 3)
      for (int k = 0; k < 3; ++k) rgb[i * 3 + k] = ToByte(m_pData[i * 3 + k]);
    else
      rgb[i * 3] = rgb[i * 3 + 1] = rgb[i * 3 + 2] = ToByte(m_pData[i]);
  }
}

void CPlanarBitmap::LuminanceFrom(const CPlanarBitmap& src) {
  if (src.m_nChannels != 3 || src.IsEmpty() || &src == this) return;
  Create(src.m_nWidth, src.m_nHeight, 1);
  const size_t n = Count();
  for (size_t i = 0; i < n; ++i)
    m_pData[i] = 0.299f * src.m_pData[i * 3] + 0.587f * src.m_pData[i * 3 + 1] + 0.114f * src.m_pData[i * 3 + 2];
}

void CPlanarBitmap::LuminanceOf(const CPlanarBitmap* src) {
  if (!src || src->IsEmpty() || src == this) return;
  Free();
  LuminanceFrom(*src);
}

void CPlanarBitmap::ExtractChannel(const CPlanarBitmap* src, int channel) {
  if (!src || src->IsEmpty() || src->m_nChannels != 3 || channel < 0 || channel > 2 || src == this) return;
  Create(src->m_nWidth, src->m_nHeight, 1);
  const size_t n = Count();
  for (size_t i = 0; i < n; ++i) m_pData[i] = src->m_pData[i * 3 + channel];
}

void CPlanarBitmap::Add(const CPlanarBitmap& o) {
  if (!m_pData || !o.m_pData || o.m_nWidth != m_nWidth || o.m_nHeight != m_nHeight || o.m_nChannels != m_nChannels)
    return;
  const size_t n = Count();
  for (size_t i = 0; i < n; ++i) m_pData[i] += o.m_pData[i];
}

void CPlanarBitmap::Scale(float f) {
  if (!m_pData || f == 1.0f) return;
  const size_t n = Count();
  for (size_t i = 0; i < n; ++i) m_pData[i] *= f;
}

void CPlanarBitmap::Invert(float x) {
  if (!m_pData) return;
  const size_t n = Count();
  for (size_t i = 0; i < n; ++i) m_pData[i] = x - m_pData[i];
}

void CPlanarBitmap::Fill(float x) {
  if (m_pData) std::fill(m_pData, m_pData + Count(), x);
}

void CPlanarBitmap::Clamp(float low, float high) {
  if (!m_pData) return;
  const size_t n = Count();
  for (size_t i = 0; i < n; ++i) {
    float v = m_pData[i];
    if (v < low) v = low;
    if (v > high) v = high;
    m_pData[i] = v;
  }
}

void CPlanarBitmap::MaxWithChannel(const CPlanarBitmap& o, int channel) {
  if (!m_pData || m_nChannels != 1 || !o.m_pData || o.m_nChannels != 3 || channel < 0 || channel > 2 ||
      o.m_nWidth != m_nWidth || o.m_nHeight != m_nHeight)
    return;
  const size_t n = Count();
  for (size_t i = 0; i < n; ++i) m_pData[i] = std::max(m_pData[i], o.m_pData[i * 3 + channel]);
}

void CPlanarBitmap::MinWithChannel(const CPlanarBitmap& o, int channel) {
  if (!m_pData || m_nChannels != 1 || !o.m_pData || o.m_nChannels != 3 || channel < 0 || channel > 2 ||
      o.m_nWidth != m_nWidth || o.m_nHeight != m_nHeight)
    return;
  const size_t n = Count();
  for (size_t i = 0; i < n; ++i) m_pData[i] = std::min(m_pData[i], o.m_pData[i * 3 + channel]);
}

float CPlanarBitmap::MaxInRect(int left, int top, int right, int bottom) const {
  float best = 0;
  if (!m_pData) return best;
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, m_nWidth);
  bottom = std::min(bottom, m_nHeight);
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) best = std::max(best, m_pData[(static_cast<size_t>(y) * m_nWidth + x) * m_nChannels]);
  return best;
}

float CPlanarBitmap::MinInRect(int left, int top, int right, int bottom) const {
  float best = FLT_MAX;
  if (!m_pData) return best;
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, m_nWidth);
  bottom = std::min(bottom, m_nHeight);
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) best = std::min(best, m_pData[(static_cast<size_t>(y) * m_nWidth + x) * m_nChannels]);
  return best;
}

}  // namespace wyl
