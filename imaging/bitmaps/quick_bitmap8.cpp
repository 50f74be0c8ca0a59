// CQuickBitmap8: life cycle, loaders and writers, point operations, content
// box and resizing.

#include "imaging/quick_bitmap8.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "imaging/2pass_scale.h"
#include "imaging/quick_bitmap.h"  // CheckedImageBytes

namespace wyl {

CQuickBitmap8::~CQuickBitmap8() { std::free(m_pData); }

CQuickBitmap8& CQuickBitmap8::operator=(CQuickBitmap8&& o) noexcept {
  if (this != &o) {
    std::free(m_pData);
    m_pData = o.m_pData;
    m_nWidth = o.m_nWidth;
    m_nHeight = o.m_nHeight;
    o.m_pData = nullptr;
    o.m_nWidth = o.m_nHeight = 0;
  }
  return *this;
}

void CQuickBitmap8::Create(int width, int height) {
  if (m_pData && width == m_nWidth && height == m_nHeight) {
    std::memset(m_pData, 0, PixelCount());
    return;
  }
  Free();
  if (width <= 0 || height <= 0) return;
  const size_t bytes = CheckedImageBytes(width, height, 1);
  m_pData = static_cast<uint8_t*>(std::calloc(bytes, 1));
  if (!m_pData) throw std::bad_alloc();
  m_nWidth = width;
  m_nHeight = height;
}

void CQuickBitmap8::Clear() {
  if (m_pData) std::memset(m_pData, 0, PixelCount());
}

void CQuickBitmap8::Fill(uint8_t value) {
  if (m_pData) std::memset(m_pData, value, PixelCount());
}

void CQuickBitmap8::FillWhite() { Fill(255); }

void CQuickBitmap8::Free() {
  std::free(m_pData);
  m_pData = nullptr;
  m_nWidth = m_nHeight = 0;
}

void CQuickBitmap8::Attach(uint8_t* buffer, int width, int height) {
  Free();
  if (width <= 0 || height <= 0) return;  // the buffer stays the caller's
  if (!buffer) throw std::bad_alloc();
  m_pData = buffer;
  m_nWidth = width;
  m_nHeight = height;
}

void CQuickBitmap8::CopyFrom(const CQuickBitmap8* src) {
  if (!src || !src->IsValid() || src == this) return;
  Create(src->m_nWidth, src->m_nHeight);
  std::memcpy(m_pData, src->m_pData, PixelCount());
}

void CQuickBitmap8::Reuse(int width, int height) {
  if (!m_pData || width != m_nWidth || height != m_nHeight) Create(width, height);
}

// ---------------------------------------------------------------------------
// Loaders

void CQuickBitmap8::SetFromBytes(const uint8_t* src, int width, int height) {
  Create(width, height);
  if (IsValid() && src) std::memcpy(m_pData, src, PixelCount());
}

void CQuickBitmap8::SetFromRGBGray(const uint8_t* rgb, int width, int height) {
  Create(width, height);
  if (!IsValid() || !rgb) return;
  const size_t n = PixelCount();
  for (size_t i = 0; i < n; ++i) m_pData[i] = static_cast<uint8_t>((rgb[i * 3] + rgb[i * 3 + 1] + rgb[i * 3 + 2]) / 3);
}

void CQuickBitmap8::SetFromRGBGrayFlipped(const uint8_t* rgb, int width, int height) {
  Create(width, height);
  if (!IsValid() || !rgb) return;
  for (int r = 0; r < m_nHeight; ++r) {
    const uint8_t* s = rgb + static_cast<size_t>(m_nHeight - 1 - r) * m_nWidth * 3;
    uint8_t* d = m_pData + static_cast<size_t>(r) * m_nWidth;
    for (int x = 0; x < m_nWidth; ++x, s += 3) d[x] = static_cast<uint8_t>((s[0] + s[1] + s[2]) / 3);
  }
}

void CQuickBitmap8::SetFromBGRAGray(const uint8_t* bgra, int width, int height) {
  Create(width, height);
  if (!IsValid() || !bgra) return;
  const size_t n = PixelCount();
  for (size_t i = 0; i < n; ++i)
    m_pData[i] = static_cast<uint8_t>((bgra[i * 4] + bgra[i * 4 + 1] + bgra[i * 4 + 2]) / 3);
}

void CQuickBitmap8::SetFromAlpha(const uint8_t* bgra, int width, int height) {
  Create(width, height);
  if (!IsValid() || !bgra) return;
  const size_t n = PixelCount();
  for (size_t i = 0; i < n; ++i) m_pData[i] = bgra[i * 4 + 3];
}

void CQuickBitmap8::SetFromAlpha2(const uint8_t* bgra, int width, int height) { SetFromAlpha(bgra, width, height); }

void CQuickBitmap8::LoadAlpha(const uint8_t* bgra, int width, int height) { LoadChannel(bgra, width, height, 3); }

void CQuickBitmap8::LoadChannel(const uint8_t* bgra, int width, int height, int channel) {
  if (!bgra || channel < 0 || channel > 3) return;
  Reuse(width, height);
  if (!IsValid()) return;
  const size_t n = PixelCount();
  for (size_t i = 0; i < n; ++i) m_pData[i] = bgra[i * 4 + channel];
}

// ---------------------------------------------------------------------------
// Writers

void CQuickBitmap8::CopyToAlpha(uint8_t* bgra, int width, int height) const {
  if (!bgra || !Matches(width, height)) return;
  const size_t n = PixelCount();
  for (size_t i = 0; i < n; ++i) bgra[i * 4 + 3] = m_pData[i];
}

void CQuickBitmap8::CopyToAlpha2(uint8_t* bgra, int width, int height) const { CopyToAlpha(bgra, width, height); }

void CQuickBitmap8::CopyToAlphaFlipped(uint8_t* bgra, int width, int height) const {
  if (!bgra || !Matches(width, height)) return;
  for (int r = 0; r < m_nHeight; ++r) {
    const uint8_t* s = m_pData + static_cast<size_t>(r) * m_nWidth;
    uint8_t* d = bgra + static_cast<size_t>(m_nHeight - 1 - r) * m_nWidth * 4;
    for (int x = 0; x < m_nWidth; ++x) d[x * 4 + 3] = s[x];
  }
}

void CQuickBitmap8::CopyToGray32(uint8_t* bgra, int width, int height) const {
  if (!bgra || !Matches(width, height)) return;
  const size_t n = PixelCount();
  for (size_t i = 0; i < n; ++i) bgra[i * 4] = bgra[i * 4 + 1] = bgra[i * 4 + 2] = m_pData[i];
}

void CQuickBitmap8::CopyToRGBGray(uint8_t* rgb, int width, int height) const {
  if (!rgb || !Matches(width, height)) return;
  const size_t n = PixelCount();
  for (size_t i = 0; i < n; ++i) rgb[i * 3] = rgb[i * 3 + 1] = rgb[i * 3 + 2] = m_pData[i];
}

void CQuickBitmap8::CopyToRGBGrayFlipped(uint8_t* rgb, int width, int height) const {
  if (!rgb || !Matches(width, height)) return;
  for (int r = 0; r < m_nHeight; ++r) {
    const uint8_t* s = m_pData + static_cast<size_t>(r) * m_nWidth;
    uint8_t* d = rgb + static_cast<size_t>(m_nHeight - 1 - r) * m_nWidth * 3;
    for (int x = 0; x < m_nWidth; ++x) d[x * 3] = d[x * 3 + 1] = d[x * 3 + 2] = s[x];
  }
}

// ---------------------------------------------------------------------------
// Point operations

void CQuickBitmap8::Invert() {
  if (!IsValid()) return;
  const size_t n = PixelCount();
  for (size_t i = 0; i < n; ++i) m_pData[i] = static_cast<uint8_t>(255 - m_pData[i]);
}

void CQuickBitmap8::Threshold(int t) {
  if (!IsValid()) return;
  const size_t n = PixelCount();
  for (size_t i = 0; i < n; ++i) m_pData[i] = m_pData[i] > t ? 255 : 0;
}

void CQuickBitmap8::ClipLevels(int low, int high) {
  if (!IsValid()) return;
  const size_t n = PixelCount();
  for (size_t i = 0; i < n; ++i) {
    const int w = m_pData[i] < low ? 0 : m_pData[i];
    m_pData[i] = static_cast<uint8_t>(w >= high ? 255 : w);
  }
}

void CQuickBitmap8::EaseOut2() {
  if (!IsValid()) return;
  uint8_t lut[256];
  for (int v = 0; v < 256; ++v) {
    const double u = 1.0 - v / 255.0;
    lut[v] = static_cast<uint8_t>(static_cast<int>((1.0 - u * u) * 255));
  }
  const size_t n = PixelCount();
  for (size_t i = 0; i < n; ++i) m_pData[i] = lut[m_pData[i]];
}

void CQuickBitmap8::EaseOut3() {
  if (!IsValid()) return;
  uint8_t lut[256];
  for (int v = 0; v < 256; ++v) {
    const double u = 1.0 - v / 255.0;
    lut[v] = static_cast<uint8_t>(static_cast<int>((1.0 - u * u * u) * 255));
  }
  const size_t n = PixelCount();
  for (size_t i = 0; i < n; ++i) m_pData[i] = lut[m_pData[i]];
}

namespace {
void MinMaxBytes(const uint8_t* p, size_t n, int& mn, int& mx) {
  uint8_t lo = 255, hi = 0;
  size_t i = 0;
#if defined(__SSE2__)
  if (n >= 16) {
    __m128i vlo = _mm_set1_epi8(static_cast<char>(0xFF)), vhi = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      vlo = _mm_min_epu8(vlo, v);
      vhi = _mm_max_epu8(vhi, v);
    }
    alignas(16) uint8_t a[16], b[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(a), vlo);
    _mm_store_si128(reinterpret_cast<__m128i*>(b), vhi);
    for (int k = 0; k < 16; ++k) {
      lo = std::min(lo, a[k]);
      hi = std::max(hi, b[k]);
    }
  }
#endif
  for (; i < n; ++i) {
    lo = std::min(lo, p[i]);
    hi = std::max(hi, p[i]);
  }
  mn = lo;
  mx = hi;
}
}  // namespace

void CQuickBitmap8::Normalize() {
  if (!IsValid()) return;
  int m, M;
  MinMaxBytes(m_pData, PixelCount(), m, M);
  if (M == 0 || m == 255 || M - m < 1) return;
  const double f = 255.0 / (M - m);
  uint8_t lut[256];
  for (int v = 0; v < 256; ++v) lut[v] = static_cast<uint8_t>(std::clamp(static_cast<int>((v - m) * f), 0, 255));
  const size_t n = PixelCount();
  for (size_t i = 0; i < n; ++i) m_pData[i] = lut[m_pData[i]];
}

void CQuickBitmap8::AddSaturate(const CQuickBitmap8* other) {
  if (!IsValid() || !other || !other->Matches(m_nWidth, m_nHeight)) return;
  const size_t n = PixelCount();
  for (size_t i = 0; i < n; ++i) m_pData[i] = static_cast<uint8_t>(std::min(255, m_pData[i] + other->m_pData[i]));
}

void CQuickBitmap8::SubtractSaturate(const CQuickBitmap8* other) {
  if (!IsValid() || !other || !other->Matches(m_nWidth, m_nHeight)) return;
  const size_t n = PixelCount();
  for (size_t i = 0; i < n; ++i) m_pData[i] = static_cast<uint8_t>(std::max(0, m_pData[i] - other->m_pData[i]));
}

// ---------------------------------------------------------------------------
// Queries

bool CQuickBitmap8::HasValue(int value) const {
  if (!IsValid()) return false;
  const size_t n = PixelCount();
  for (size_t i = 0; i < n; ++i)
    if (m_pData[i] == value) return true;
  return false;
}

bool CQuickBitmap8::HasValueBelow(int value) const {
  if (!IsValid()) return false;
  const size_t n = PixelCount();
  for (size_t i = 0; i < n; ++i)
    if (m_pData[i] < value) return true;
  return false;
}

float CQuickBitmap8::ShapedValueAt(int shape, int x, int y) const {
  if (!IsValid()) return 0.0f;
  x = std::clamp(x, 0, m_nWidth - 1);
  y = std::clamp(y, 0, m_nHeight - 1);
  const float e = static_cast<float>(m_pData[static_cast<size_t>(y) * m_nWidth + x] / 255.0);
  switch (shape) {
    case 1: {
      float f = e - static_cast<float>(static_cast<int>(e));
      if (f < 0) f += 1.0f;
      return (f < 0.5f ? f : 1.0f - f) * 2.0f;
    }
    case 2:
      return 1.0f - std::sqrt(1.0f - e * e);
    case 3: {
      constexpr float k = 1.0f / 0.75f - 2.0f;
      return e < 0.5f ? e / ((1.0f - 2.0f * e) * k + 1.0f) : e;
    }
    default:
      return e;
  }
}

Point CQuickBitmap8::GetContentCenter() const {
  Point result(0, 0);
  if (!IsValid()) return result;
  int minX = m_nWidth, maxX = -1, minY = m_nHeight, maxY = -1;
  for (int y = 0; y < m_nHeight; ++y) {
    const uint8_t* row = m_pData + static_cast<size_t>(y) * m_nWidth;
    for (int x = 0; x < m_nWidth; ++x) {
      if (row[x]) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
    }
  }
  if (maxX > minX && maxY > minY) result = Point(minX + (maxX - minX) / 2, minY + (maxY - minY) / 2);
  return result;
}

void CQuickBitmap8::FindContentBox(int t, int& x0, int& y0, int& x1, int& y1) const {
  x0 = 0;
  y0 = m_nHeight;
  x1 = m_nWidth;
  y1 = m_nHeight;
  if (!IsValid()) return;
  int minX = m_nWidth, maxX = -1, minY = m_nHeight, maxY = -1;
  for (int y = 0; y < m_nHeight; ++y) {
    const uint8_t* row = m_pData + static_cast<size_t>(y) * m_nWidth;
    for (int x = 0; x < m_nWidth; ++x) {
      if (row[x] > t) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
    }
  }
  if (maxX < 0) return;
  x0 = minX;
  y0 = minY;
  x1 = maxX + 1;
  y1 = maxY + 1;
}

// ---------------------------------------------------------------------------
// Geometry

void CQuickBitmap8::Crop(int x0, int y0, int x1, int y1) {
  if (!IsValid()) return;
  const int64_t nw = static_cast<int64_t>(x1) - x0, nh = static_cast<int64_t>(y1) - y0;
  if (nw < 1 || nh < 1) return;
  if (nw > INT32_MAX || nh > INT32_MAX) throw std::bad_alloc();
  CQuickBitmap8 fresh;
  fresh.Create(static_cast<int>(nw), static_cast<int>(nh));
  for (int64_t r = 0; r < nh; ++r) {
    const int64_t sy = y0 + r;
    if (sy < 0 || sy >= m_nHeight) continue;
    const int64_t c0 = std::max<int64_t>(0, -static_cast<int64_t>(x0));
    const int64_t c1 = std::min<int64_t>(nw, static_cast<int64_t>(m_nWidth) - x0);
    if (c1 > c0)
      std::memcpy(fresh.m_pData + r * nw + c0, m_pData + sy * m_nWidth + x0 + c0, static_cast<size_t>(c1 - c0));
  }
  CopyFrom(&fresh);
}

void CQuickBitmap8::CropToContent(int threshold, int& x0, int& y0, int& x1, int& y1) {
  FindContentBox(threshold, x0, y0, x1, y1);
  Crop(x0, y0, x1, y1);
}

void CQuickBitmap8::Resize(int width, int height) {
  if (!IsValid() || width <= 0 || height <= 0 || (width == m_nWidth && height == m_nHeight)) return;
  std::vector<uint8_t> temp(CheckedImageBytes(width, height, 1));
  C2PassScale<CBilinearFilter, CDataBYTE>().Scale(m_pData, m_nWidth, m_nHeight, temp.data(), width, height);
  Create(width, height);
  std::memcpy(m_pData, temp.data(), temp.size());
}

void CQuickBitmap8::ResizeFrom(const CQuickBitmap8& src, int width, int height) {
  if (!src.IsValid() || width <= 0 || height <= 0) return;
  if (&src == this) {
    Resize(width, height);
    return;
  }
  Create(width, height);
  C2PassScale<CBilinearFilter, CDataBYTE>().Scale(src.m_pData, src.m_nWidth, src.m_nHeight, m_pData, width, height);
}

}  // namespace wyl
