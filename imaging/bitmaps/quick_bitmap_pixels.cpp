// CQuickBitmap: fills, checkerboards, tones, the layer preview's masks and
// the resizes built on the two-pass resampler.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "imaging/2pass_scale.h"
#include "imaging/quick_bitmap.h"
#include "platform/core/crt_rand.h"

namespace wyl {

namespace {

using BilinearRGBA = C2PassScale<CBilinearFilter, CDataRGBA_UBYTE>;
using BoxRGBA = C2PassScale<CBoxFilter, CDataRGBA_UBYTE>;
using BilinearRGB = C2PassScale<CBilinearFilter, CDataRGB_UBYTE>;

// A computed side: trunc(v) when it fits a positive int, else 0.
int SideOf(double v) {
  if (!(v >= 1.0) || v > std::numeric_limits<int>::max()) return 0;
  return static_cast<int>(v);
}

template <class Scaler>
void ScaleBGRA(const uint8_t* src, int sw, int sh, uint8_t* dst, int dw, int dh) {
  Scaler s;
  s.Scale(reinterpret_cast<const RGBA32Pixel*>(src), sw, sh, reinterpret_cast<RGBA32Pixel*>(dst), dw, dh);
}

// The checker counting: the first band and column of cells are s pixels
// wide, every later one s + 1. Calls put(pixelIndex, flag) in memory order.
template <class Put>
void WalkChecker(int width, int height, int s, Put put) {
  int rowCount = 0;
  bool rowFlag = false;
  size_t i = 0;
  for (int r = 0; r < height; ++r) {
    if (++rowCount > s) {
      rowFlag = !rowFlag;
      rowCount = 0;
    }
    bool flag = rowFlag;
    int count = 0;
    for (int x = 0; x < width; ++x, ++i) {
      if (++count > s) {
        flag = !flag;
        count = 0;
      }
      put(i, flag);
    }
  }
}

inline int TruncClamp(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 255.0) return 255;
  if (v <= 0.0) return 0;
  return static_cast<int>(v);
}

}  // namespace

// ---------------------------------------------------------------------------
// Fills and alpha

void CQuickBitmap::Fill(Colorref colour, int alpha) {
  if (!IsValid()) return;
  ReleaseCache();
  const uint8_t px[4] = {GetBValue(colour), GetGValue(colour), GetRValue(colour), static_cast<uint8_t>(alpha)};
  const size_t n = PixelCount();
  for (size_t i = 0; i < n; ++i) std::memcpy(m_pBits + i * 4, px, 4);
  ClearFraction();
}

void CQuickBitmap::SetAlpha(int alpha) {
  if (!IsValid()) return;
  const size_t n = PixelCount();
  for (size_t i = 0; i < n; ++i) m_pBits[i * 4 + 3] = static_cast<uint8_t>(alpha);
}

void CQuickBitmap::ClearAlpha() { SetAlpha(0); }

void CQuickBitmap::AlphaToGray() {
  if (!IsValid()) return;
  const size_t n = PixelCount();
  for (size_t i = 0; i < n; ++i) {
    uint8_t* p = m_pBits + i * 4;
    p[0] = p[1] = p[2] = p[3];
  }
}

void CQuickBitmap::InvertAlpha() {
  if (!IsValid()) return;
  const size_t n = PixelCount();
  for (size_t i = 0; i < n; ++i) m_pBits[i * 4 + 3] = static_cast<uint8_t>(255 - m_pBits[i * 4 + 3]);
}

void CQuickBitmap::ClearColor() {
  if (!IsValid()) return;
  const size_t n = PixelCount();
  for (size_t i = 0; i < n; ++i) m_pBits[i * 4] = m_pBits[i * 4 + 1] = m_pBits[i * 4 + 2] = 0;
  ClearFraction();
}

// ---------------------------------------------------------------------------
// Checkerboards

void CQuickBitmap::FillChecker(int cellSize, Colorref colourA, Colorref colourB) {
  if (!IsValid() || cellSize == 0) return;
  if (cellSize < 0) cellSize = m_nWidth / 8;
  const uint8_t a[3] = {GetBValue(colourA), GetGValue(colourA), GetRValue(colourA)};
  const uint8_t b[3] = {GetBValue(colourB), GetGValue(colourB), GetRValue(colourB)};
  WalkChecker(m_nWidth, m_nHeight, cellSize, [&](size_t i, bool flag) {
    std::memcpy(m_pBits + i * 4, flag ? a : b, 3);
  });
  ClearFraction();
}

void CQuickBitmap::CompositeOverChecker() {
  if (!IsValid()) return;
  CQuickBitmap checker;
  checker.Create(m_nWidth, m_nHeight);
  checker.FillChecker(m_nWidth / 15, RGB(100, 100, 100), RGB(130, 130, 130));
  const size_t n = PixelCount();
  for (size_t i = 0; i < n; ++i) {
    uint8_t* p = m_pBits + i * 4;
    const uint8_t* c = checker.m_pBits + i * 4;
    const int a = p[3];
    for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>((c[k] * (255 - a) + p[k] * a) >> 8);
  }
}

void CQuickBitmap::SetFromBGRAOverChecker(const uint8_t* bgra, int width, int height) {
  if (!bgra) return;
  Create(width, height);
  if (!IsValid()) return;
  WalkChecker(m_nWidth, m_nHeight, 8, [&](size_t i, bool flag) {
    const uint8_t* s = bgra + i * 4;
    uint8_t* d = m_pBits + i * 4;
    const int a = s[3], grey = flag ? 204 : 244;
    for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>((s[k] * a + grey * (255 - a)) >> 8);
    d[3] = s[3];
  });
}

void CQuickBitmap::SetFromRGBAOverChecker(const uint8_t* rgba, int width, int height, int cellSize) {
  if (!rgba) return;
  Create(width, height);
  if (!IsValid()) return;
  const int w = m_nWidth, h = m_nHeight;
  WalkChecker(w, h, cellSize, [&](size_t i, bool flag) {
    const size_t r = i / w, x = i % w;
    const uint8_t* s = rgba + ((h - 1 - r) * w + x) * 4;
    uint8_t* d = m_pBits + i * 4;
    const int a = s[3], grey = flag ? 204 : 244;
    d[0] = static_cast<uint8_t>((s[2] * a + grey * (255 - a)) >> 8);
    d[1] = static_cast<uint8_t>((s[1] * a + grey * (255 - a)) >> 8);
    d[2] = static_cast<uint8_t>((s[0] * a + grey * (255 - a)) >> 8);
    d[3] = 255;
  });
}

// ---------------------------------------------------------------------------
// Tones and tints

void CQuickBitmap::AddNoise(float strength) {
  if (!IsValid()) return;
  const size_t n = PixelCount();
  for (size_t i = 0; i < n; ++i) {
    const int u = crt_rand();
    double v;
    do {
      v = crt_rand() / 32767.0;
    } while (v == 0.0);
    if (strength > 0) {
      const double noise = (u / 32767.0 - 0.5) * 1.7155277699214135 / v * strength * 127;
      uint8_t* p = m_pBits + i * 4;
      for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(TruncClamp(p[k] + noise + 0.5));
    }
  }
}

void CQuickBitmap::GrayTint(Colorref colour, int weight) {
  if (!IsValid()) return;
  const int c[3] = {GetBValue(colour), GetGValue(colour), GetRValue(colour)};
  const size_t n = PixelCount();
  for (size_t i = 0; i < n; ++i) {
    uint8_t* p = m_pBits + i * 4;
    const int grey = (p[0] + p[1] + p[2]) / 3;
    for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>((c[k] * (255 - weight) + grey * weight) >> 8);
    p[3] = 0;
  }
}

namespace {
inline void CoolGrayPixel(uint8_t* p) {
  const int d = (p[0] + p[1] + p[2]) / 3;
  p[0] = static_cast<uint8_t>(std::min(255, d + 21));
  p[1] = static_cast<uint8_t>(std::min(255, d + 7));
  p[2] = static_cast<uint8_t>(std::min(255, d + 2));
  p[3] = 0;
}
}  // namespace

void CQuickBitmap::CoolGray() {
  if (!IsValid()) return;
  const size_t n = PixelCount();
  for (size_t i = 0; i < n; ++i) CoolGrayPixel(m_pBits + i * 4);
}

void CQuickBitmap::CoolGrayOutsideRect(int x, int y, int width, int height) {
  if (!IsValid()) return;
  const int64_t x1 = static_cast<int64_t>(x) + width, y1 = static_cast<int64_t>(y) + height;
  for (int t = 0; t < m_nHeight; ++t) {
    uint8_t* row = Row(m_nHeight - 1 - t);
    const bool rowOut = t < y || t > y1;
    for (int c = 0; c < m_nWidth; ++c)
      if (rowOut || c < x || c > x1) CoolGrayPixel(row + static_cast<size_t>(c) * 4);
  }
}

void CQuickBitmap::TintAdd(Colorref colourA, int weight, Colorref colourB) {
  if (!IsValid()) return;
  const int a[3] = {GetBValue(colourA), GetGValue(colourA), GetRValue(colourA)};
  const int b[3] = {GetBValue(colourB), GetGValue(colourB), GetRValue(colourB)};
  const size_t n = PixelCount();
  for (size_t i = 0; i < n; ++i) {
    uint8_t* p = m_pBits + i * 4;
    for (int k = 0; k < 3; ++k)
      p[k] = static_cast<uint8_t>(std::min(255, b[k] + ((a[k] * (255 - weight) + p[k] * weight) >> 8)));
  }
}

void CQuickBitmap::DimOutsideRect(int x0, int x1, int row0, int row1) {
  if (!IsValid()) return;
  x0 = std::clamp(x0, 0, m_nWidth);
  x1 = std::clamp(x1, 0, m_nWidth);
  row0 = std::clamp(row0, 0, m_nHeight);
  row1 = std::clamp(row1, 0, m_nHeight);
  for (int r = 0; r < m_nHeight; ++r) {
    uint8_t* row = Row(r);
    const bool rowOut = r < row0 || r > row1;
    for (int c = 0; c < m_nWidth; ++c) {
      if (rowOut || c < x0 || c > x1) {
        uint8_t* p = row + static_cast<size_t>(c) * 4;
        p[0] >>= 1;
        p[1] >>= 1;
        p[2] >>= 1;
      }
    }
  }
}

void CQuickBitmap::RGBToYUV(int& r, int& g, int& b) {
  const double R = r, G = g, B = b;
  const double Y = 0.2989 * R + 0.5866 * G + 0.1145 * B;
  const double U = -0.147 * R - 0.289 * G + 0.436 * B + 127.5;
  const double V = 0.615 * R - 0.515 * G - 0.1 * B + 127.5;
  r = std::clamp(static_cast<int>(Y), 0, 255);
  g = std::clamp(static_cast<int>(U), 0, 255);
  b = std::clamp(static_cast<int>(V), 0, 255);
}

void CQuickBitmap::YUVToRGB(int& y, int& u, int& v) {
  const double Y = y, U = u, V = v;
  const double R = (V - 127.5) * 1.14 + Y;
  const double G = Y - (U - 127.5) * 0.396 - (V - 127.5) * 0.581;
  const double B = (U - 127.5) * 2.029 + Y;
  y = std::clamp(static_cast<int>(R), 0, 255);
  u = std::clamp(static_cast<int>(G), 0, 255);
  v = std::clamp(static_cast<int>(B), 0, 255);
}

void CQuickBitmap::ToYUV() {
  if (!IsValid()) return;
  const size_t n = PixelCount();
  for (size_t i = 0; i < n; ++i) {
    uint8_t* p = m_pBits + i * 4;
    int r = p[2], g = p[1], b = p[0];
    RGBToYUV(r, g, b);
    p[2] = static_cast<uint8_t>(r);  // Y
    p[1] = static_cast<uint8_t>(g);  // U
    p[0] = static_cast<uint8_t>(b);  // V
  }
}

void CQuickBitmap::FromYUV() {
  if (!IsValid()) return;
  const size_t n = PixelCount();
  for (size_t i = 0; i < n; ++i) {
    uint8_t* p = m_pBits + i * 4;
    int y = p[2], u = p[1], v = p[0];
    YUVToRGB(y, u, v);
    p[2] = static_cast<uint8_t>(y);
    p[1] = static_cast<uint8_t>(u);
    p[0] = static_cast<uint8_t>(v);
  }
}

// ---------------------------------------------------------------------------
// Masks and frames of the layer preview

void CQuickBitmap::MakeRoundMask() {
  if (!IsValid()) return;
  const int w = m_nWidth, h = m_nHeight;
  m_bDiscMark = 1;
  const int D = static_cast<int>(std::min(w, h) * 0.685);
  const int R = std::max(D / 2, 1);
  if (D == 1) {
    m_pBits[(static_cast<size_t>(h / 2) * w + w / 2) * 4 + 3] = 255;
    return;
  }
  const double A = 2.0 * R * R, B = 2.0 * (R + 1) * (R + 1), C = 2.0 * (R - 3) * (R - 3),
               E = 2.0 * (R - 4) * (R - 4);
  const int cx = (w - D) / 2 + R, cy = (h - D) / 2 + R;
  std::vector<uint8_t> temp(RowBytes());
  for (int r = 0; r < h; ++r) {
    if (r < h / 2) {
      std::memcpy(temp.data(), Row(r), RowBytes());
      std::memcpy(Row(r), Row(h - 1 - r), RowBytes());
      std::memcpy(Row(h - 1 - r), temp.data(), RowBytes());
    }
    uint8_t* row = Row(r);
    for (int x = 0; x < w; ++x) {
      uint8_t* p = row + static_cast<size_t>(x) * 4;
      const double q = static_cast<double>(x - cx) * (x - cx) + static_cast<double>(r - cy) * (r - cy);
      if (q <= A) p[3] = 255;
      else if (q >= B) p[3] = 0;
      else p[3] = static_cast<uint8_t>(static_cast<int>((1.0 - (q - A) / (B - A)) * 255));
      if (q >= C) {
        p[0] = p[1] = p[2] = 16;
      } else if (q > E) {
        const double t = 1.0 - (q - E) / (C - E);
        for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(static_cast<int>(p[k] * t + (1.0 - t) * 16));
      }
      std::swap(p[0], p[2]);
    }
  }
}

void CQuickBitmap::DrawFrame() {
  m_bDiscMark = 0;
  if (!IsValid()) return;
  for (int r = 0; r < m_nHeight; ++r) {
    uint8_t* row = Row(r);
    const bool edgeRow = r < 3 || r > m_nHeight - 4;
    for (int c = 0; c < m_nWidth; ++c) {
      if (edgeRow || c < 3 || c > m_nWidth - 4) {
        uint8_t* p = row + static_cast<size_t>(c) * 4;
        p[0] = p[1] = p[2] = 16;
      }
    }
  }
}

void CQuickBitmap::MakeShadowStrip(int percent) {
  if (!IsValid()) return;
  Resize(m_nWidth, std::max(m_nHeight / 12, 2));
  const size_t n = PixelCount();
  for (size_t i = 0; i < n; ++i) {
    uint8_t* p = m_pBits + i * 4;
    p[0] = p[1] = p[2] = 0;
    p[3] = static_cast<uint8_t>(static_cast<int>(p[3] * percent / 100.0));
  }
}

// ---------------------------------------------------------------------------
// Resizing

void CQuickBitmap::Resize(int width, int height) {
  if (!IsValid() || width <= 0 || height <= 0) return;
  if (width == m_nWidth && height == m_nHeight) return;
  const size_t bytes = CheckedImageBytes(width, height, 4);
  std::unique_ptr<uint8_t, decltype(&std::free)> bits(static_cast<uint8_t*>(std::malloc(bytes)), &std::free);
  if (!bits) throw std::bad_alloc();
  ScaleBGRA<BilinearRGBA>(m_pBits, m_nWidth, m_nHeight, bits.get(), width, height);
  if (m_pFraction) {
    const size_t fbytes = CheckedImageBytes(width, height, 3);
    auto* plane = static_cast<uint8_t*>(std::malloc(fbytes));
    if (!plane) throw std::bad_alloc();
    try {
      BilinearRGB s;
      s.Scale(reinterpret_cast<const RGB24Pixel*>(m_pFraction), m_nWidth, m_nHeight,
              reinterpret_cast<RGB24Pixel*>(plane), width, height);
    } catch (...) {
      std::free(plane);
      throw;
    }
    FreeFraction();
    m_pFraction = plane;
  }
  Attach(bits.release(), width, height);
}

void CQuickBitmap::ResizeFrom(const CQuickBitmap& srcIn, int width, int height) {
  if (!srcIn.IsValid()) return;
  if (srcIn.m_nWidth == width && srcIn.m_nHeight == height) {
    CopyFrom(srcIn);
    return;
  }
  if (width <= 0 || height <= 0) return;
  CQuickBitmap selfCopy;
  const CQuickBitmap* src = &srcIn;
  if (src == this) {
    selfCopy.CopyFrom(srcIn);
    src = &selfCopy;
  }
  Create(width, height);
  ScaleBGRA<BilinearRGBA>(src->m_pBits, src->m_nWidth, src->m_nHeight, m_pBits, width, height);
  ReleaseCache();
}

void CQuickBitmap::ResizeToWidth(int width) {
  if (!IsValid()) return;
  const int nh = SideOf(std::trunc(width / (static_cast<double>(m_nWidth) / m_nHeight)));
  if (width <= 0 || nh <= 0) return;
  CQuickBitmap fresh;
  fresh.Create(width, nh);
  ScaleBGRA<BoxRGBA>(m_pBits, m_nWidth, m_nHeight, fresh.m_pBits, width, nh);
  TakeOver(fresh);
}

namespace {
// The longer side becomes n, keeping the aspect.
bool FitSize(int sw, int sh, int n, int& w, int& h) {
  const double ratio = static_cast<double>(sw) / sh;
  const double d = std::trunc(n / ratio);
  if (n < d) {
    w = SideOf(std::trunc(n * ratio));
    h = n;
  } else {
    w = n;
    h = SideOf(d);
  }
  return w > 0 && h > 0;
}
}  // namespace

void CQuickBitmap::FitToSize(int n) {
  if (!IsValid()) return;
  int w, h;
  if (!FitSize(m_nWidth, m_nHeight, n, w, h)) return;
  CQuickBitmap fresh;
  fresh.Create(w, h);
  ScaleBGRA<BoxRGBA>(m_pBits, m_nWidth, m_nHeight, fresh.m_pBits, w, h);
  TakeOver(fresh);
}

void CQuickBitmap::ResizeFromCover(const CQuickBitmap& srcIn, int width, int height) {
  if (!srcIn.IsValid() || width <= 0 || height <= 0) return;
  if (srcIn.m_nWidth == width && srcIn.m_nHeight == height) return;
  CQuickBitmap selfCopy;
  const CQuickBitmap* src = &srcIn;
  if (src == this) {
    selfCopy.CopyFrom(srcIn);
    src = &selfCopy;
  }
  const double ratio = static_cast<double>(src->m_nWidth) / src->m_nHeight;
  const double h = std::trunc(width / ratio);
  int cw, ch;
  if (h < height) {
    cw = SideOf(std::trunc(ratio * height));
    ch = height;
  } else {
    cw = width;
    ch = SideOf(h);
  }
  if (cw <= 0 || ch <= 0) return;
  Create(cw, ch);
  ScaleBGRA<BilinearRGBA>(src->m_pBits, src->m_nWidth, src->m_nHeight, m_pBits, cw, ch);
  Crop(0, 0, width, height);
}

void CQuickBitmap::BoxResampleInto(const uint8_t* bgra, int srcWidth, int srcHeight) {
  ScaleBGRA<BoxRGBA>(bgra, srcWidth, srcHeight, m_pBits, m_nWidth, m_nHeight);
}

void CQuickBitmap::SetFromBGRAFit(const uint8_t* bgra, int srcWidth, int srcHeight, int n) {
  if (!bgra || srcWidth <= 0 || srcHeight <= 0) return;
  int w, h;
  if (!FitSize(srcWidth, srcHeight, n, w, h)) return;
  Create(w, h);
  BoxResampleInto(bgra, srcWidth, srcHeight);
}

void CQuickBitmap::SetFromBGRAFit2(const uint8_t* bgra, int srcWidth, int srcHeight, int n) {
  SetFromBGRAFit(bgra, srcWidth, srcHeight, n);
}

void CQuickBitmap::SetFromBGRAFitBox(const uint8_t* bgra, int srcWidth, int srcHeight, int boxWidth,
                                     int boxHeight) {
  if (!bgra || srcWidth <= 0 || srcHeight <= 0) return;
  const double ratio = static_cast<double>(srcWidth) / srcHeight;
  const double h = std::trunc(boxWidth / ratio);
  const int height = SideOf(std::min<double>(boxHeight, h));
  const int width = boxHeight < h ? SideOf(std::trunc(ratio * boxHeight)) : boxWidth;
  if (width <= 0 || height <= 0) return;
  Create(width, height);
  BoxResampleInto(bgra, srcWidth, srcHeight);
}

void CQuickBitmap::ResizeFromBGRA(const uint8_t* bgra, int srcWidth, int srcHeight, int minWidth,
                                  int minHeight) {
  if (!bgra || srcWidth <= 0 || srcHeight <= 0) return;
  const double ratio = static_cast<double>(srcWidth) / srcHeight;
  const double h = std::trunc(minWidth / ratio);
  const int height = SideOf(std::max<double>(h, minHeight));
  const int width = h < minHeight ? SideOf(std::trunc(ratio * minHeight)) : minWidth;
  if (width <= 0 || height <= 0) return;
  Create(width, height);
  BoxResampleInto(bgra, srcWidth, srcHeight);
}

namespace {
void FitRGBInto(CQuickBitmap& img, const uint8_t* rgb, int sw, int sh, int w, int h) {
  std::vector<uint8_t> temp(CheckedImageBytes(w, h, 3));
  BilinearRGB s;
  s.Scale(reinterpret_cast<const RGB24Pixel*>(rgb), sw, sh, reinterpret_cast<RGB24Pixel*>(temp.data()), w, h);
  img.SetFromRGB(temp.data(), w, h);
}
}  // namespace

void CQuickBitmap::SetFromRGBFitBox(const uint8_t* rgb, int srcWidth, int srcHeight, int boxWidth,
                                    int boxHeight) {
  if (!rgb || srcWidth <= 0 || srcHeight <= 0 || boxWidth <= 0 || boxHeight <= 0) return;
  const double ratio = static_cast<double>(srcWidth) / srcHeight;
  const double h = std::trunc(boxWidth / ratio);
  if (!(h >= 1)) return;
  int w, hh;
  if (boxHeight < h) {
    w = SideOf(std::trunc(ratio * boxHeight));
    hh = boxHeight;
  } else {
    w = boxWidth;
    hh = SideOf(h);
  }
  if (w <= 0 || hh <= 0) return;
  FitRGBInto(*this, rgb, srcWidth, srcHeight, w, hh);
}

void CQuickBitmap::SetFromRGBFitWidth(const uint8_t* rgb, int srcWidth, int srcHeight, int width) {
  if (!rgb || srcWidth <= 0 || srcHeight <= 0 || width <= 0) return;
  const double ratio = static_cast<double>(srcWidth) / srcHeight;
  const int h = SideOf(std::trunc(width / ratio));
  if (h <= 0) return;
  FitRGBInto(*this, rgb, srcWidth, srcHeight, width, h);
}

void CQuickBitmap::PasteIntoGridCell(const CQuickBitmap& cell, int n, int cellWidth, int cellHeight,
                                     int sheetWidth, int sheetHeight, const CQuickBitmap* background,
                                     Colorref backgroundColour) {
  if (!cell.IsValid() || &cell == this) return;
  // A cell wider than the sheet leaves no column to paste into.
  if (cellWidth <= 0 || cellHeight <= 0 || sheetWidth < cellWidth) return;
  if (!IsValid()) {
    if (sheetHeight < 0) sheetHeight = sheetWidth;
    Create(sheetWidth, sheetHeight);
    if (!IsValid()) return;
    Fill(backgroundColour, 0);
    if (background && background->IsValid()) {
      CQuickBitmap fitted;
      fitted.CopyFrom(*background);
      const double ratio = static_cast<double>(background->Width()) / background->Height();
      int fw = sheetWidth, fh = SideOf(std::trunc(sheetWidth / ratio));
      if (fh > sheetHeight) {
        fh = sheetHeight;
        fw = SideOf(std::trunc(ratio * sheetHeight));
      }
      fitted.Resize(fw, fh);
      PasteRGB((sheetWidth - fitted.Width()) / 2, (sheetHeight - fitted.Height()) / 2, fitted);
    }
  }
  const int columns = sheetWidth / cellWidth;
  int row = n / columns;
  const int rows = sheetHeight > 0 ? sheetHeight / cellHeight : 0;
  if (rows > 0) row %= rows;
  const int column = n % columns;
  PasteRGB(column * cellWidth, row * cellHeight, cell);
}

}  // namespace wyl
