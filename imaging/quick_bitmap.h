// CQuickBitmap: the program's common in-memory image, 32-bit pixels stored
// bottom-up in blue, green, red, alpha order with a 40-byte bitmap header,
// an optional plane of hundredths per colour channel, two tags and a disc mark.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/colorref.h"

namespace wyl {

// The 40-byte device-independent bitmap header, laid out as the drawing
// calls and stored records expect it.
struct BitmapInfoHeader {
  uint32_t biSize = 40;
  int32_t biWidth = 0;
  int32_t biHeight = 0;
  uint16_t biPlanes = 1;
  uint16_t biBitCount = 32;
  uint32_t biCompression = 0;
  uint32_t biSizeImage = 0;
  int32_t biXPelsPerMeter = 0;
  int32_t biYPelsPerMeter = 0;
  uint32_t biClrUsed = 0;
  uint32_t biClrImportant = 0;
};
static_assert(sizeof(BitmapInfoHeader) == 40);

// Pixels, header and fraction plane are owned and come from the C heap; a
// buffer handed to Attach must come from malloc, since the image frees it.
// Sizes are computed in 64 bits; an allocation that fails raises
// std::bad_alloc and leaves the image without pixels.
//
// The draw cache of the drawing layer is held as an opaque handle that the
// image releases whenever its pixels are replaced.
class CQuickBitmap {
 public:
  CQuickBitmap() = default;
  virtual ~CQuickBitmap();
  CQuickBitmap(const CQuickBitmap&) = delete;
  CQuickBitmap& operator=(const CQuickBitmap&) = delete;

  // --- life cycle and access ------------------------------------------------
  void Create(int width, int height);
  void Clear();
  void ClearFraction();
  void Free();
  void SetHighPrecision(bool on);
  bool GetHighPrecision() const { return m_bHighPrecision != 0; }
  void Attach(uint8_t* pixels, int width, int height);
  bool IsValid() const { return m_pBits && m_nWidth > 0 && m_nHeight > 0; }
  uint8_t* GetData() const { return m_pBits; }
  uint8_t* GetFractionData() const { return m_pFraction; }
  const BitmapInfoHeader* GetHeader() const { return m_pHeader; }
  int GetWidth() const { return m_nWidth; }
  int Width() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }
  int Height() const { return m_nHeight; }
  int GetBitCount() const { return m_nBitCount; }
  int64_t GetByteSize() const;
  std::string GetInfoText() const;
  void CopyTags(const CQuickBitmap& src);
  int GetTag1() const { return m_nTag1; }
  int GetTag2() const { return m_nTag2; }
  void SetTag1(int v) { m_nTag1 = v; }
  void SetTag2(int v) { m_nTag2 = v; }
  bool HasDiscMark() const { return m_bDiscMark != 0; }

  // Draw cache state used by the drawing layer.
  void ReleaseCache() { m_Cache.reset(); }
  const std::shared_ptr<void>& GetCache() const { return m_Cache; }
  void SetCache(std::shared_ptr<void> cache) { m_Cache = std::move(cache); }
  Colorref GetTint() const { return m_crTint; }
  void SetTint(Colorref c) { m_crTint = c; }
  bool IsCacheDisabled() const { return m_bCacheDisabled != 0; }
  void SetCacheDisabled(bool d) { m_bCacheDisabled = d ? 1 : 0; }

  // --- copies, crops and placement -----------------------------------------
  void CopyFrom(const CQuickBitmap& src);
  void CopyPixelsFrom(const CQuickBitmap* src);
  void Crop(int left, int row0, int right, int row1);
  void CropFrom(const CQuickBitmap& src, int x0, int y0, int x1, int y1, double scale);
  void SetFromRegion(const CQuickBitmap& src, int width, int height, int x, int y);
  void PasteRGB(int x, int y, const CQuickBitmap& src);
  void OverlayAt(const CQuickBitmap& src, int x, int y, int mode);
  void ExpandToAspect(double ratio);
  void CopyAlphaFrom(const CQuickBitmap& src);
  void SetAlphaFrom8(const uint8_t* buf, int width, int height);

  // --- loading from other layouts -----------------------------------------
  void SetFromRGB(const uint8_t* rgb, int width, int height);
  void SetFromRGBA(const uint8_t* rgba, int width, int height);
  void SetFromRGBCentered(int width, int height, const uint8_t* rgb, int srcWidth, int srcHeight,
                          Colorref margin);
  void SetFromBGRACentered(int width, int height, const uint8_t* bgra, int srcWidth, int srcHeight,
                           Colorref margin, bool transparentMargins);
  void SetFromGray8(const uint8_t* gray, int width, int height);
  void SetFromBGR24(const uint8_t* bgr, int width, int height);
  void SetFromBGRA(const uint8_t* bgra, int width, int height);
  void SetFromAlphaAsGray(const uint8_t* bgra, int width, int height);
  void SetFromGrayOf32(const uint8_t* bgra, int width, int height, bool useAlpha);
  void SetFromFloatRGB(const float* rgb, int width, int height);
  void SetFromFloatRGB01(const float* rgb, int width, int height);
  void SetFromRGB16(const uint16_t* rgb, int width, int height);

  // --- writing to other layouts -------------------------------------------
  // The destination belongs to the caller and must hold the stated size.
  void CopyToRGB(uint8_t* rgb, int width, int height) const;
  void CopyToBGR24(uint8_t* bgr, int width, int height) const;
  void CopyToRGBAt(uint8_t* rgb, int width, int height, int x, int y) const;
  void CopyToFloatRGB(float* rgb, int width, int height) const;
  void CopyToFloatRGB01(float* rgb, int width, int height) const;
  void CopyToRGB16(uint16_t* rgb, int width, int height) const;
  int CopyToRGB16TopDown(uint16_t* rgb, int width, int height) const;

  // --- pixel access (no bounds tests; y from the top) -----------------------
  void GetPixelRGB(int x, int y, double& r, double& g, double& b) const;
  void GetPixelRGBAt(int64_t index, double& r, double& g, double& b) const;
  void GetPixelRGBA(int x, int y, double& r, double& g, double& b, double& a) const;
  void GetPixelRGBFloat(int x, int y, float& r, float& g, float& b) const;
  void SetPixelRGB(int x, int y, double r, double g, double b);
  void SetPixelRGBAt(int64_t index, double r, double g, double b);
  void SetPixelRGBA(int x, int y, double r, double g, double b, double a);
  void SetPixelRGBFloat(int x, int y, float r, float g, float b);

  // --- fills and alpha -------------------------------------------------------
  void Fill(Colorref colour, int alpha);
  void SetAlpha(int alpha);
  void ClearAlpha();
  void AlphaToGray();
  void InvertAlpha();
  void ClearColor();

  // --- checkerboards ---------------------------------------------------------
  void FillChecker(int cellSize, Colorref colourA, Colorref colourB);
  void CompositeOverChecker();
  void SetFromBGRAOverChecker(const uint8_t* bgra, int width, int height);
  void SetFromRGBAOverChecker(const uint8_t* rgba, int width, int height, int cellSize);

  // --- tones and tints -------------------------------------------------------
  void AddNoise(float strength);
  void GrayTint(Colorref colour, int weight);
  void CoolGray();
  void CoolGrayOutsideRect(int x, int y, int width, int height);
  void TintAdd(Colorref colourA, int weight, Colorref colourB);
  void DimOutsideRect(int x0, int x1, int row0, int row1);
  void ToYUV();
  void FromYUV();
  static void RGBToYUV(int& r, int& g, int& b);
  static void YUVToRGB(int& y, int& u, int& v);

  // --- masks and frames of the layer preview --------------------------------
  void MakeRoundMask();
  void DrawFrame();
  void MakeShadowStrip(int percent);

  // --- resizing ----------------------------------------------------------------
  void Resize(int width, int height);
  void ResizeFrom(const CQuickBitmap& src, int width, int height);
  void ResizeToWidth(int width);
  void FitToSize(int n);
  void ResizeFromCover(const CQuickBitmap& src, int width, int height);
  void SetFromBGRAFit(const uint8_t* bgra, int srcWidth, int srcHeight, int n);
  void SetFromBGRAFit2(const uint8_t* bgra, int srcWidth, int srcHeight, int n);
  void SetFromBGRAFitBox(const uint8_t* bgra, int srcWidth, int srcHeight, int boxWidth, int boxHeight);
  void ResizeFromBGRA(const uint8_t* bgra, int srcWidth, int srcHeight, int minWidth, int minHeight);
  void SetFromRGBFitBox(const uint8_t* rgb, int srcWidth, int srcHeight, int boxWidth, int boxHeight);
  void SetFromRGBFitWidth(const uint8_t* rgb, int srcWidth, int srcHeight, int width);
  void PasteIntoGridCell(const CQuickBitmap& cell, int n, int cellWidth, int cellHeight, int sheetWidth,
                         int sheetHeight, const CQuickBitmap* background, Colorref backgroundColour);

  // Number of pixels, in 64 bits.
  size_t PixelCount() const { return static_cast<size_t>(m_nWidth) * static_cast<size_t>(m_nHeight); }

 private:
  uint8_t* Row(int memoryRow) const { return m_pBits + static_cast<size_t>(memoryRow) * RowBytes(); }
  size_t RowBytes() const { return static_cast<size_t>(m_nWidth) * 4; }
  size_t PixelOffset(int x, int yFromTop) const {
    return static_cast<size_t>(m_nHeight - 1 - yFromTop) * static_cast<size_t>(m_nWidth) + static_cast<size_t>(x);
  }
  void WriteChannels(size_t index, double r, double g, double b);
  void ReadChannels(size_t index, double& r, double& g, double& b) const;
  static void SplitValue(double v, uint8_t& byte, uint8_t& hundredths);
  void FreeFraction();
  void AllocFraction();  // zeroed plane of the current size
  void BoxResampleInto(const uint8_t* bgra, int srcWidth, int srcHeight);
  void TakeOver(CQuickBitmap& fresh);

  BitmapInfoHeader* m_pHeader = nullptr;
  uint8_t* m_pBits = nullptr;
  int m_nWidth = 0;
  int m_nHeight = 0;
  int m_nBitCount = 32;
  uint8_t* m_pFraction = nullptr;
  int m_bHighPrecision = 0;
  int m_bDiscMark = 0;
  std::shared_ptr<void> m_Cache;
  Colorref m_crTint = 0;
  int m_bCacheDisabled = 1;
  int m_nTag1 = 0;
  int m_nTag2 = 0;
};

// Sizes of a w x h image in 64 bits; throw std::bad_alloc when a side is
// negative or the byte count cannot be represented.
size_t CheckedImageBytes(int64_t width, int64_t height, int64_t bytesPerPixel);

// The pixel accessors are inline: the per-pixel loops of the layers and
// effects call them for every pixel. A channel reads as byte + hundredth /
// 100 and is written as the truncated value clamped to 0..255 with the
// truncated hundredths of the rest (NaN gives 0).
inline void CQuickBitmap::ReadChannels(size_t i, double& r, double& g, double& b) const {
  const uint8_t* p = m_pBits + i * 4;
  b = p[0];
  g = p[1];
  r = p[2];
  if (m_pFraction) {
    const uint8_t* f = m_pFraction + i * 3;
    b += f[0] / 100.0;
    g += f[1] / 100.0;
    r += f[2] / 100.0;
  }
}

inline void CQuickBitmap::SplitValue(double v, uint8_t& byte, uint8_t& hundredths) {
  if (std::isnan(v)) {
    byte = hundredths = 0;
    return;
  }
  const double i = std::trunc(v);
  byte = i > 255.0 ? 255 : (i < 0.0 ? 0 : static_cast<uint8_t>(i));
  const double f = std::trunc((v - i) * 100.0);
  hundredths = f > 255.0 ? 255 : (f < 0.0 ? 0 : static_cast<uint8_t>(f));
}

inline void CQuickBitmap::WriteChannels(size_t i, double r, double g, double b) {
  uint8_t* p = m_pBits + i * 4;
  uint8_t fr, fg, fb;
  SplitValue(b, p[0], fb);
  SplitValue(g, p[1], fg);
  SplitValue(r, p[2], fr);
  if (m_pFraction) {
    uint8_t* f = m_pFraction + i * 3;
    f[0] = fb;
    f[1] = fg;
    f[2] = fr;
  }
}

inline void CQuickBitmap::GetPixelRGB(int x, int y, double& r, double& g, double& b) const {
  if (!m_pBits) return;
  ReadChannels(PixelOffset(x, y), r, g, b);
}

inline void CQuickBitmap::SetPixelRGB(int x, int y, double r, double g, double b) {
  if (!m_pBits) return;
  WriteChannels(PixelOffset(x, y), r, g, b);
}

}  // namespace wyl
