// CQuickBitmap: buffers, copies, crops, loaders, writers and pixel access.
// Rows are bottom-up; "from the top" coordinates address memory row
// height - 1 - y.

#include "imaging/quick_bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace wyl {

size_t CheckedImageBytes(int64_t width, int64_t height, int64_t bytesPerPixel) {
  if (width < 0 || height < 0 || bytesPerPixel < 0) throw std::bad_alloc();
  const uint64_t w = static_cast<uint64_t>(width), h = static_cast<uint64_t>(height),
                 b = static_cast<uint64_t>(bytesPerPixel);
  const uint64_t limit = static_cast<uint64_t>(std::numeric_limits<ptrdiff_t>::max());
  if (w != 0 && h > limit / w) throw std::bad_alloc();
  if (w * h != 0 && b > limit / (w * h)) throw std::bad_alloc();
  return static_cast<size_t>(w * h * b);
}

namespace {

// The write rule of a channel: byte = clamp((int)v, 0, 255), hundredths =
// clamp((int)((v - (int)v) * 100), 0, 255), both truncating toward zero.
// Computed through trunc so that values beyond the int range stay defined.
template <class T>
inline void SplitChannel(T v, uint8_t& byte, uint8_t& hundredths) {
  if (std::isnan(v)) {
    byte = hundredths = 0;
    return;
  }
  const T i = std::trunc(v);
  byte = i > T(255) ? 255 : (i < T(0) ? 0 : static_cast<uint8_t>(i));
  const T f = std::trunc((v - i) * T(100));
  hundredths = f > T(255) ? 255 : (f < T(0) ? 0 : static_cast<uint8_t>(f));
}

inline uint8_t ClampAlpha(double a) {
  if (std::isnan(a)) return 0;
  const double i = std::trunc(a);
  return i > 255 ? 255 : (i < 0 ? 0 : static_cast<uint8_t>(i));
}

}  // namespace

CQuickBitmap::~CQuickBitmap() {
  std::free(m_pHeader);
  std::free(m_pBits);
  std::free(m_pFraction);
}

void CQuickBitmap::FreeFraction() {
  std::free(m_pFraction);
  m_pFraction = nullptr;
}

void CQuickBitmap::AllocFraction() {
  FreeFraction();
  const size_t bytes = CheckedImageBytes(m_nWidth, m_nHeight, 3);
  if (bytes == 0) return;
  m_pFraction = static_cast<uint8_t*>(std::calloc(bytes, 1));
  if (!m_pFraction) throw std::bad_alloc();
}

void CQuickBitmap::Create(int width, int height) {
  ReleaseCache();
  m_bDiscMark = 0;
  if (m_pBits && width == m_nWidth && height == m_nHeight) {
    FreeFraction();
    if (m_bHighPrecision) {
      try {
        AllocFraction();
      } catch (const std::bad_alloc&) {
        Free();
        throw;
      }
    }
    Clear();
    return;
  }
  Free();
  if (width <= 0 || height <= 0) return;  // no pixels: not valid
  const size_t bytes = CheckedImageBytes(width, height, 4);
  auto* header = static_cast<BitmapInfoHeader*>(std::malloc(sizeof(BitmapInfoHeader)));
  auto* bits = static_cast<uint8_t*>(std::calloc(bytes, 1));
  if (!header || !bits) {
    std::free(header);
    std::free(bits);
    throw std::bad_alloc();
  }
  *header = BitmapInfoHeader{};
  header->biWidth = width;
  header->biHeight = height;
  m_pHeader = header;
  m_pBits = bits;
  m_nWidth = width;
  m_nHeight = height;
  m_nBitCount = 32;
  if (m_bHighPrecision) {
    try {
      AllocFraction();
    } catch (const std::bad_alloc&) {
      Free();
      throw;
    }
  }
}

void CQuickBitmap::Clear() {
  if (!m_pBits) return;
  std::memset(m_pBits, 0, PixelCount() * 4);
  if (m_pFraction) std::memset(m_pFraction, 0, PixelCount() * 3);
  ReleaseCache();
}

void CQuickBitmap::ClearFraction() {
  if (m_pFraction) std::memset(m_pFraction, 0, PixelCount() * 3);
}

void CQuickBitmap::Free() {
  std::free(m_pHeader);
  std::free(m_pBits);
  FreeFraction();
  m_pHeader = nullptr;
  m_pBits = nullptr;
  m_nWidth = m_nHeight = 0;
  ReleaseCache();
}

void CQuickBitmap::SetHighPrecision(bool on) {
  m_bHighPrecision = on ? 1 : 0;
  if (!on) {
    FreeFraction();
  } else if (m_pBits) {
    AllocFraction();  // a failure leaves the image without a plane
  }
}

void CQuickBitmap::Attach(uint8_t* pixels, int width, int height) {
  std::free(m_pHeader);
  std::free(m_pBits);
  m_pHeader = nullptr;
  m_pBits = nullptr;
  m_nWidth = m_nHeight = 0;
  ReleaseCache();
  if (!pixels) throw std::bad_alloc();
  auto* header = static_cast<BitmapInfoHeader*>(std::malloc(sizeof(BitmapInfoHeader)));
  if (!header) {
    std::free(pixels);
    throw std::bad_alloc();
  }
  *header = BitmapInfoHeader{};
  header->biWidth = width;
  header->biHeight = height;
  m_pHeader = header;
  m_pBits = pixels;
  m_nWidth = width;
  m_nHeight = height;
  m_nBitCount = 32;
}

int64_t CQuickBitmap::GetByteSize() const {
  int64_t n = static_cast<int64_t>(m_nWidth) * m_nHeight * 4;
  if (m_pFraction) n += static_cast<int64_t>(m_nWidth) * m_nHeight * 3;
  return n;
}

std::string CQuickBitmap::GetInfoText() const {
  const double mb = static_cast<double>(GetByteSize()) / 1048576.0;
  if (mb == 0.0) return "n/a";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2fMB %s", mb, m_pFraction ? "(48 bit)" : "");
  return buf;
}

void CQuickBitmap::CopyTags(const CQuickBitmap& src) {
  m_nTag1 = src.m_nTag1;
  m_nTag2 = src.m_nTag2;
}

void CQuickBitmap::TakeOver(CQuickBitmap& fresh) {
  // Same outcome as CopyFrom(fresh), without the copy.
  Free();
  m_pHeader = fresh.m_pHeader;
  m_pBits = fresh.m_pBits;
  m_pFraction = fresh.m_pFraction;
  m_nWidth = fresh.m_nWidth;
  m_nHeight = fresh.m_nHeight;
  m_bHighPrecision = fresh.m_bHighPrecision;
  m_nTag1 = fresh.m_nTag1;
  m_nTag2 = fresh.m_nTag2;
  m_bDiscMark = 0;
  fresh.m_pHeader = nullptr;
  fresh.m_pBits = nullptr;
  fresh.m_pFraction = nullptr;
  fresh.m_nWidth = fresh.m_nHeight = 0;
}

// ---------------------------------------------------------------------------
// Copies, crops and placement

void CQuickBitmap::CopyFrom(const CQuickBitmap& src) {
  if (!src.IsValid() || &src == this) return;
  m_bHighPrecision = src.m_bHighPrecision;
  Create(src.m_nWidth, src.m_nHeight);
  std::memcpy(m_pBits, src.m_pBits, PixelCount() * 4);
  CopyTags(src);
  if (m_pFraction && src.m_pFraction) std::memcpy(m_pFraction, src.m_pFraction, PixelCount() * 3);
}

void CQuickBitmap::CopyPixelsFrom(const CQuickBitmap* src) {
  if (!src || !src->IsValid() || src == this) return;
  Create(src->m_nWidth, src->m_nHeight);
  std::memcpy(m_pBits, src->m_pBits, PixelCount() * 4);
  CopyTags(*src);
}

void CQuickBitmap::Crop(int left, int row0, int right, int row1) {
  if (!IsValid()) return;
  const int64_t nw = static_cast<int64_t>(right) - left, nh = static_cast<int64_t>(row1) - row0;
  if (nw < 1 || nh < 1) return;
  if (nw > std::numeric_limits<int>::max() || nh > std::numeric_limits<int>::max()) throw std::bad_alloc();
  CQuickBitmap fresh;
  fresh.Create(static_cast<int>(nw), static_cast<int>(nh));
  for (int64_t r = 0; r < nh; ++r) {
    const int64_t sy = row0 + r;
    if (sy < 0 || sy >= m_nHeight) continue;
    uint8_t* d = fresh.Row(static_cast<int>(r));
    const uint8_t* s = Row(static_cast<int>(sy));
    const int64_t c0 = std::max<int64_t>(0, -static_cast<int64_t>(left));
    const int64_t c1 = std::min<int64_t>(nw, static_cast<int64_t>(m_nWidth) - left);
    if (c1 > c0) std::memcpy(d + c0 * 4, s + (left + c0) * 4, static_cast<size_t>(c1 - c0) * 4);
  }
  TakeOver(fresh);
}

void CQuickBitmap::CropFrom(const CQuickBitmap& srcIn, int x0, int y0, int x1, int y1, double scale) {
  if (!srcIn.IsValid()) return;
  CQuickBitmap selfCopy;
  const CQuickBitmap* src = &srcIn;
  if (src == this) {
    selfCopy.CopyFrom(srcIn);
    src = &selfCopy;
  }
  const int sw = src->m_nWidth, sh = src->m_nHeight;
  y0 = std::clamp(y0, 0, sh - 1);
  x0 = std::clamp(x0, 0, sw - 1);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  int width = std::max(std::min(sw, x1) - x0, 10);
  int height = std::max(std::min(sh, y1) - y0, 10);
  if (src->m_pFraction) SetHighPrecision(true);
  Create(width, height);
  const int cols = std::min(width, sw - x0);
  for (int t = 0; t < height && y0 + t < sh; ++t) {
    const size_t sIdx = src->PixelOffset(x0, y0 + t);
    const size_t dIdx = PixelOffset(0, t);
    std::memcpy(m_pBits + dIdx * 4, src->m_pBits + sIdx * 4, static_cast<size_t>(cols) * 4);
    if (m_pFraction && src->m_pFraction)
      std::memcpy(m_pFraction + dIdx * 3, src->m_pFraction + sIdx * 3, static_cast<size_t>(cols) * 3);
  }
  if (scale != 1.0) {
    const double nw = std::trunc(width * scale), nh = std::trunc(height * scale);
    if (nw >= 1 && nh >= 1 && nw <= std::numeric_limits<int>::max() && nh <= std::numeric_limits<int>::max())
      Resize(static_cast<int>(nw), static_cast<int>(nh));
  }
}

void CQuickBitmap::SetFromRegion(const CQuickBitmap& srcIn, int width, int height, int x, int y) {
  CQuickBitmap selfCopy;
  const CQuickBitmap* src = &srcIn;
  if (src == this) {
    selfCopy.CopyFrom(srcIn);
    src = &selfCopy;
  }
  Create(width, height);
  if (!src->IsValid() || !IsValid()) return;
  for (int t = 0; t < src->m_nHeight; ++t) {
    const int64_t ty = static_cast<int64_t>(t) + y;
    if (ty < 0 || ty >= m_nHeight) continue;
    const int64_t c0 = std::max<int64_t>(0, -static_cast<int64_t>(x));
    const int64_t c1 = std::min<int64_t>(src->m_nWidth, static_cast<int64_t>(m_nWidth) - x);
    if (c1 <= c0) continue;
    std::memcpy(m_pBits + (PixelOffset(0, static_cast<int>(ty)) + x + c0) * 4,
                src->m_pBits + (src->PixelOffset(0, t) + c0) * 4, static_cast<size_t>(c1 - c0) * 4);
  }
}

void CQuickBitmap::PasteRGB(int x, int y, const CQuickBitmap& srcIn) {
  if (!IsValid() || !srcIn.IsValid()) return;
  CQuickBitmap selfCopy;
  const CQuickBitmap* src = &srcIn;
  if (src == this) {
    selfCopy.CopyFrom(srcIn);
    src = &selfCopy;
  }
  for (int t = 0; t < src->m_nHeight; ++t) {
    const int64_t ty = static_cast<int64_t>(t) + y;
    if (ty < 0 || ty >= m_nHeight) continue;
    const int64_t c0 = std::max<int64_t>(0, -static_cast<int64_t>(x));
    const int64_t c1 = std::min<int64_t>(src->m_nWidth, static_cast<int64_t>(m_nWidth) - x);
    uint8_t* d = m_pBits + (PixelOffset(0, static_cast<int>(ty)) + x) * 4;
    const uint8_t* s = src->m_pBits + src->PixelOffset(0, t) * 4;
    for (int64_t c = c0; c < c1; ++c) {
      d[c * 4 + 0] = s[c * 4 + 0];
      d[c * 4 + 1] = s[c * 4 + 1];
      d[c * 4 + 2] = s[c * 4 + 2];
    }
  }
}

void CQuickBitmap::OverlayAt(const CQuickBitmap& srcIn, int x, int y, int mode) {
  if (!IsValid() || !srcIn.IsValid()) return;
  CQuickBitmap selfCopy;
  const CQuickBitmap* src = &srcIn;
  if (src == this) {
    selfCopy.CopyFrom(srcIn);
    src = &selfCopy;
  }
  for (int t = 0; t < src->m_nHeight; ++t) {
    const int64_t ty = static_cast<int64_t>(t) + y;
    if (ty < 0 || ty >= m_nHeight) continue;
    const int64_t c0 = std::max<int64_t>(0, -static_cast<int64_t>(x));
    const int64_t c1 = std::min<int64_t>(src->m_nWidth, static_cast<int64_t>(m_nWidth) - x);
    uint8_t* d = m_pBits + (PixelOffset(0, static_cast<int>(ty)) + x) * 4;
    const uint8_t* s = src->m_pBits + src->PixelOffset(0, t) * 4;
    for (int64_t c = c0; c < c1; ++c) {
      uint8_t* dp = d + c * 4;
      const uint8_t* sp = s + c * 4;
      if (mode == 1) {
        int k = (sp[0] + sp[1] + sp[2]) / 3;
        k = std::min(255, (k * k) >> 1);
        for (int i = 0; i < 3; ++i) dp[i] = static_cast<uint8_t>((sp[i] * k + dp[i] * (255 - k)) >> 8);
      } else {
        dp[0] = sp[0];
        dp[1] = sp[1];
        dp[2] = sp[2];
      }
      dp[3] = sp[3];
    }
  }
}

void CQuickBitmap::ExpandToAspect(double ratio) {
  if (!IsValid() || !std::isfinite(ratio) || ratio <= 0) return;
  double nh = std::trunc(m_nWidth * ratio), nw = m_nWidth;
  if (nh < m_nHeight) {
    nh = m_nHeight;
    nw = std::trunc(m_nHeight / ratio);
  }
  if (nw < 1 || nh < 1) return;
  if (nw > std::numeric_limits<int>::max() || nh > std::numeric_limits<int>::max()) throw std::bad_alloc();
  const int newW = static_cast<int>(nw), newH = static_cast<int>(nh);
  const int mx = (newW - m_nWidth) / 2, my = (newH - m_nHeight) / 2;
  CQuickBitmap fresh;
  fresh.m_bHighPrecision = m_bHighPrecision;
  fresh.Create(newW, newH);
  for (int r = 0; r < m_nHeight; ++r)
    std::memcpy(fresh.Row(r + my) + static_cast<size_t>(mx) * 4, Row(r), RowBytes());
  fresh.m_nTag1 = m_nTag1;
  fresh.m_nTag2 = m_nTag2;
  TakeOver(fresh);
}

void CQuickBitmap::CopyAlphaFrom(const CQuickBitmap& src) {
  if (!IsValid() || !src.IsValid() || src.m_nWidth != m_nWidth || src.m_nHeight != m_nHeight) return;
  const size_t n = PixelCount();
  for (size_t i = 0; i < n; ++i) m_pBits[i * 4 + 3] = src.m_pBits[i * 4 + 3];
}

void CQuickBitmap::SetAlphaFrom8(const uint8_t* buf, int width, int height) {
  if (!IsValid() || !buf || width != m_nWidth || height != m_nHeight) return;
  const size_t n = PixelCount();
  for (size_t i = 0; i < n; ++i) m_pBits[i * 4 + 3] = buf[i];
}

// ---------------------------------------------------------------------------
// Loading from other layouts

void CQuickBitmap::SetFromRGB(const uint8_t* rgb, int width, int height) {
  Create(width, height);
  if (!IsValid() || !rgb) return;
  for (int t = 0; t < m_nHeight; ++t) {
    const uint8_t* s = rgb + static_cast<size_t>(t) * m_nWidth * 3;
    uint8_t* d = Row(m_nHeight - 1 - t);
    for (int x = 0; x < m_nWidth; ++x, s += 3, d += 4) {
      d[0] = s[2];
      d[1] = s[1];
      d[2] = s[0];
      d[3] = 255;
    }
  }
}

void CQuickBitmap::SetFromRGBA(const uint8_t* rgba, int width, int height) {
  Create(width, height);
  if (!IsValid() || !rgba) return;
  for (int t = 0; t < m_nHeight; ++t) {
    const uint8_t* s = rgba + static_cast<size_t>(t) * m_nWidth * 4;
    uint8_t* d = Row(m_nHeight - 1 - t);
    for (int x = 0; x < m_nWidth; ++x, s += 4, d += 4) {
      d[0] = s[2];
      d[1] = s[1];
      d[2] = s[0];
      d[3] = s[3];
    }
  }
}

void CQuickBitmap::SetFromRGBCentered(int width, int height, const uint8_t* rgb, int srcWidth, int srcHeight,
                                      Colorref margin) {
  Create(width, height);
  if (!IsValid()) return;
  const bool haveSource = rgb && srcWidth > 0 && srcHeight > 0;
  const int mx = (width - srcWidth) / 2, my = (height - srcHeight) / 2;
  for (int r = 0; r < m_nHeight; ++r) {
    uint8_t* d = Row(r);
    const int sr = r - my;  // from the source's bottom row
    for (int j = 0; j < m_nWidth; ++j, d += 4) {
      const int sc = j - mx;
      if (!haveSource || sc < 0 || sc >= srcWidth || sr < 0 || sr >= srcHeight) {
        d[0] = GetBValue(margin);
        d[1] = GetGValue(margin);
        d[2] = GetRValue(margin);
        d[3] = 0;
      } else {
        const uint8_t* s = rgb + (static_cast<size_t>(srcHeight - 1 - sr) * srcWidth + sc) * 3;
        d[0] = s[2];
        d[1] = s[1];
        d[2] = s[0];
        d[3] = 255;
      }
    }
  }
}

void CQuickBitmap::SetFromBGRACentered(int width, int height, const uint8_t* bgra, int srcWidth,
                                       int srcHeight, Colorref margin, bool transparentMargins) {
  Create(width, height);
  if (!IsValid()) return;
  const bool haveSource = bgra && srcWidth > 0 && srcHeight > 0;
  const int mx = (width - srcWidth) / 2, my = (height - srcHeight) / 2;
  const uint8_t ma = transparentMargins ? 0 : 255;
  for (int r = 0; r < m_nHeight; ++r) {
    uint8_t* d = Row(r);
    const int sr = r - my;
    for (int j = 0; j < m_nWidth; ++j, d += 4) {
      const int sc = j - mx;
      if (!haveSource || sc < 0 || sc >= srcWidth || sr < 0 || sr >= srcHeight) {
        d[0] = GetBValue(margin);
        d[1] = GetGValue(margin);
        d[2] = GetRValue(margin);
        d[3] = ma;
      } else {
        std::memcpy(d, bgra + (static_cast<size_t>(sr) * srcWidth + sc) * 4, 4);
      }
    }
  }
}

void CQuickBitmap::SetFromGray8(const uint8_t* gray, int width, int height) {
  Create(width, height);
  if (!IsValid() || !gray) return;
  const size_t n = PixelCount();
  for (size_t i = 0; i < n; ++i) {
    uint8_t* d = m_pBits + i * 4;
    d[0] = d[1] = d[2] = gray[i];
    d[3] = 255;
  }
}

void CQuickBitmap::SetFromBGR24(const uint8_t* bgr, int width, int height) {
  Create(width, height);
  if (!IsValid() || !bgr) return;
  const size_t n = PixelCount();
  for (size_t i = 0; i < n; ++i) {
    uint8_t* d = m_pBits + i * 4;
    d[0] = bgr[i * 3];
    d[1] = bgr[i * 3 + 1];
    d[2] = bgr[i * 3 + 2];
    d[3] = 0;
  }
}

void CQuickBitmap::SetFromBGRA(const uint8_t* bgra, int width, int height) {
  Create(width, height);
  if (!IsValid() || !bgra) return;
  std::memcpy(m_pBits, bgra, PixelCount() * 4);
}

void CQuickBitmap::SetFromAlphaAsGray(const uint8_t* bgra, int width, int height) {
  Create(width, height);
  if (!IsValid() || !bgra) return;
  const size_t n = PixelCount();
  for (size_t i = 0; i < n; ++i) {
    uint8_t* d = m_pBits + i * 4;
    d[0] = d[1] = d[2] = bgra[i * 4 + 3];
    d[3] = 255;
  }
}

void CQuickBitmap::SetFromGrayOf32(const uint8_t* bgra, int width, int height, bool useAlpha) {
  Create(width, height);
  if (!IsValid() || !bgra) return;
  const size_t n = PixelCount();
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* s = bgra + i * 4;
    uint8_t* d = m_pBits + i * 4;
    d[0] = d[1] = d[2] = useAlpha ? s[3] : static_cast<uint8_t>((s[0] + s[1] + s[2]) / 3);
    d[3] = 255;
  }
}

void CQuickBitmap::SetFromFloatRGB(const float* rgb, int width, int height) {
  if (!IsValid() || !rgb || width != m_nWidth || height != m_nHeight) return;
  const size_t n = PixelCount();
  for (size_t i = 0; i < n; ++i) {
    uint8_t* d = m_pBits + i * 4;
    uint8_t fr, fg, fb;
    SplitChannel(rgb[i * 3 + 0], d[2], fr);
    SplitChannel(rgb[i * 3 + 1], d[1], fg);
    SplitChannel(rgb[i * 3 + 2], d[0], fb);
    if (m_pFraction) {
      m_pFraction[i * 3 + 0] = fb;
      m_pFraction[i * 3 + 1] = fg;
      m_pFraction[i * 3 + 2] = fr;
    }
  }
}

void CQuickBitmap::SetFromFloatRGB01(const float* rgb, int width, int height) {
  if (!IsValid() || !rgb || width != m_nWidth || height != m_nHeight) return;
  const size_t n = PixelCount();
  for (size_t i = 0; i < n; ++i) {
    uint8_t* d = m_pBits + i * 4;
    uint8_t fr, fg, fb;
    SplitChannel(rgb[i * 3 + 0] * 255.0f, d[2], fr);
    SplitChannel(rgb[i * 3 + 1] * 255.0f, d[1], fg);
    SplitChannel(rgb[i * 3 + 2] * 255.0f, d[0], fb);
    if (m_pFraction) {
      m_pFraction[i * 3 + 0] = fb;
      m_pFraction[i * 3 + 1] = fg;
      m_pFraction[i * 3 + 2] = fr;
    }
  }
}

void CQuickBitmap::SetFromRGB16(const uint16_t* rgb, int width, int height) {
  if (!IsValid() || !rgb || width != m_nWidth || height != m_nHeight) return;
  const size_t n = PixelCount();
  for (size_t i = 0; i < n; ++i) WriteChannels(i, rgb[i * 3] / 255.0, rgb[i * 3 + 1] / 255.0, rgb[i * 3 + 2] / 255.0);
}

// ---------------------------------------------------------------------------
// Writing to other layouts

void CQuickBitmap::CopyToRGB(uint8_t* rgb, int width, int height) const {
  if (!IsValid() || !rgb || width != m_nWidth || height != m_nHeight) return;
  for (int t = 0; t < m_nHeight; ++t) {
    const uint8_t* s = Row(m_nHeight - 1 - t);
    uint8_t* d = rgb + static_cast<size_t>(t) * m_nWidth * 3;
    for (int x = 0; x < m_nWidth; ++x, s += 4, d += 3) {
      d[0] = s[2];
      d[1] = s[1];
      d[2] = s[0];
    }
  }
}

void CQuickBitmap::CopyToBGR24(uint8_t* bgr, int width, int height) const {
  if (!IsValid() || !bgr || width != m_nWidth || height != m_nHeight) return;
  const size_t n = PixelCount();
  for (size_t i = 0; i < n; ++i) {
    bgr[i * 3] = m_pBits[i * 4];
    bgr[i * 3 + 1] = m_pBits[i * 4 + 1];
    bgr[i * 3 + 2] = m_pBits[i * 4 + 2];
  }
}

void CQuickBitmap::CopyToRGBAt(uint8_t* rgb, int width, int height, int x, int y) const {
  if (!IsValid() || !rgb || width <= 0 || height <= 0) return;
  for (int t = 0; t < m_nHeight; ++t) {
    const int64_t ty = static_cast<int64_t>(t) + y;
    if (ty < 0 || ty >= height) continue;
    const int64_t c0 = std::max<int64_t>(0, -static_cast<int64_t>(x));
    const int64_t c1 = std::min<int64_t>(m_nWidth, static_cast<int64_t>(width) - x);
    const uint8_t* s = m_pBits + PixelOffset(0, t) * 4;
    uint8_t* d = rgb + (static_cast<size_t>(ty) * width + x) * 3;
    for (int64_t c = c0; c < c1; ++c) {
      d[c * 3 + 0] = s[c * 4 + 2];
      d[c * 3 + 1] = s[c * 4 + 1];
      d[c * 3 + 2] = s[c * 4 + 0];
    }
  }
}

void CQuickBitmap::CopyToFloatRGB(float* rgb, int width, int height) const {
  if (!IsValid() || !rgb || width != m_nWidth || height != m_nHeight) return;
  const size_t n = PixelCount();
  for (size_t i = 0; i < n; ++i) {
    double r, g, b;
    ReadChannels(i, r, g, b);
    rgb[i * 3] = static_cast<float>(r);
    rgb[i * 3 + 1] = static_cast<float>(g);
    rgb[i * 3 + 2] = static_cast<float>(b);
  }
}

void CQuickBitmap::CopyToFloatRGB01(float* rgb, int width, int height) const {
  if (!IsValid() || !rgb || width != m_nWidth || height != m_nHeight) return;
  const size_t n = PixelCount();
  for (size_t i = 0; i < n; ++i) {
    double r, g, b;
    ReadChannels(i, r, g, b);
    rgb[i * 3] = static_cast<float>(r / 255.0);
    rgb[i * 3 + 1] = static_cast<float>(g / 255.0);
    rgb[i * 3 + 2] = static_cast<float>(b / 255.0);
  }
}

namespace {
inline uint16_t To16(double v) {
  const int i = static_cast<int>(v * 255);
  return static_cast<uint16_t>(std::clamp(i, 0, 65535));
}
}  // namespace

void CQuickBitmap::CopyToRGB16(uint16_t* rgb, int width, int height) const {
  if (!IsValid() || !rgb || width != m_nWidth || height != m_nHeight) return;
  const size_t n = PixelCount();
  for (size_t i = 0; i < n; ++i) {
    double r, g, b;
    ReadChannels(i, r, g, b);
    rgb[i * 3] = To16(r);
    rgb[i * 3 + 1] = To16(g);
    rgb[i * 3 + 2] = To16(b);
  }
}

int CQuickBitmap::CopyToRGB16TopDown(uint16_t* rgb, int width, int height) const {
  if (!IsValid() || !rgb || width != m_nWidth || height != m_nHeight) return 0;
  for (int t = 0; t < m_nHeight; ++t) {
    const size_t base = static_cast<size_t>(m_nHeight - 1 - t) * m_nWidth;
    uint16_t* d = rgb + static_cast<size_t>(t) * m_nWidth * 3;
    for (int x = 0; x < m_nWidth; ++x, d += 3) {
      double r, g, b;
      ReadChannels(base + x, r, g, b);
      d[0] = To16(r);
      d[1] = To16(g);
      d[2] = To16(b);
    }
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Pixel access

void CQuickBitmap::GetPixelRGBAt(int64_t index, double& r, double& g, double& b) const {
  if (!m_pBits) return;
  ReadChannels(static_cast<size_t>(index), r, g, b);
}

void CQuickBitmap::GetPixelRGBA(int x, int y, double& r, double& g, double& b, double& a) const {
  if (!m_pBits) return;
  const size_t i = PixelOffset(x, y);
  ReadChannels(i, r, g, b);
  a = m_pBits[i * 4 + 3];
}

void CQuickBitmap::GetPixelRGBFloat(int x, int y, float& r, float& g, float& b) const {
  if (!m_pBits) return;
  double rd, gd, bd;
  ReadChannels(PixelOffset(x, y), rd, gd, bd);
  r = static_cast<float>(rd);
  g = static_cast<float>(gd);
  b = static_cast<float>(bd);
}

void CQuickBitmap::SetPixelRGBAt(int64_t index, double r, double g, double b) {
  if (!m_pBits) return;
  WriteChannels(static_cast<size_t>(index), r, g, b);
}

void CQuickBitmap::SetPixelRGBA(int x, int y, double r, double g, double b, double a) {
  if (!m_pBits) return;
  const size_t i = PixelOffset(x, y);
  WriteChannels(i, r, g, b);
  m_pBits[i * 4 + 3] = ClampAlpha(a);
}

void CQuickBitmap::SetPixelRGBFloat(int x, int y, float r, float g, float b) {
  if (!m_pBits) return;
  const size_t i = PixelOffset(x, y);
  uint8_t* p = m_pBits + i * 4;
  uint8_t fr, fg, fb;
  SplitChannel(b, p[0], fb);
  SplitChannel(g, p[1], fg);
  SplitChannel(r, p[2], fr);
  if (m_pFraction) {
    uint8_t* f = m_pFraction + i * 3;
    f[0] = fb;
    f[1] = fg;
    f[2] = fr;
  }
}

}  // namespace wyl
