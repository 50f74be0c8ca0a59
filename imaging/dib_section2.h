// CDIBSection2: the small 32-bit display bitmap of the panes, brush tools and
// paint windows: blue, green, red, alpha pixels with rows stored bottom to
// top, a ready bitmap header, an empty flag, its archive record and an
// optional swap of the pixels to a ".tmm" file of the per-process temporary
// folder. The drawing members live in the imaging window library
// (imaging/windows), since they draw on the window layer's Dc.
//
// Ownership: the header and pixels are the object's own C-heap blocks; an
// empty bitmap still owns a small zeroed buffer and the empty flag, not the
// size, decides. Only the swap file this object created itself (exclusively)
// is ever deleted. Used on the user-interface thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "imaging/quick_bitmap.h"
#include "platform/core/colorref.h"
#include "platform/core/geometry.h"

namespace wyl {

class Archive;
class Dc;

class CDIBSection2 {
 public:
  CDIBSection2();
  virtual ~CDIBSection2();
  CDIBSection2(const CDIBSection2&) = delete;
  CDIBSection2& operator=(const CDIBSection2& src);

  // --- life cycle ------------------------------------------------------------
  // Allocates the header and a zeroed width x height buffer (always 32 bits;
  // the bit count and flag are accepted and ignored). Does not free earlier
  // buffers or touch the empty flag. Raises std::bad_alloc, leaving no pixels.
  virtual void Create(int width, int height, uint16_t bits = 32, int flag = 0);
  virtual void FreeBits();
  virtual void Reset();
  void Recreate(int width, int height, uint16_t bits = 32, int flag = 0);
  void Clear();
  uint32_t IsEmpty() const { return m_bEmpty; }
  uint8_t* GetBits() const { return m_pBits; }
  const BitmapInfoHeader* GetHeader() const { return m_pHeader; }
  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }
  uint32_t GetBitCount() const { return m_nBitCount; }
  uint32_t GetTag() const { return m_nTag; }
  void SetTag(uint32_t t) { m_nTag = t; }

  void CopyFrom(const CDIBSection2* src);
  void CopyPixelsFrom(const CDIBSection2* src);


  // --- pixel operations (dib_section2_pixels.cpp) ------------------------------
  // Outside buffers are top-down with red first; rows here are bottom-up.
  void SetFromRGB(const uint8_t* rgb, int width, int height, int keep_alpha);
  void CreateFromRGB(const uint8_t* rgb, int width, int height);
  void SetFromRGBA(const uint8_t* rgba, int width, int height);
  void SetFromRGBAOnWhite(const uint8_t* rgba, int width, int height);
  void GetRGB(uint8_t* rgb, int row_width) const;
  void CopyToRGB(uint8_t* rgb) const { GetRGB(rgb, m_nWidth); }
  void GetRGBA(uint8_t* rgba) const;
  void GetAlpha(uint8_t* plane, int stride) const;
  void CopyAlphaTo(uint8_t* plane, int width, int height) const;
  void SetAlpha(uint8_t value);
  void SetAlphaValue(uint8_t value) { SetAlpha(value); }
  void InvertAlpha();
  // A smaller plane covers the bottom-left corner of the picture.
  void SetAlphaFromGray(const uint8_t* plane, int width, int height);
  void SetAlphaFromGrayExact(const uint8_t* plane);
  void SetAlphaFromRGB(const uint8_t* rgb, int width, int height, int invert);
  void SetAlphaFromRGBExact(const uint8_t* rgb, int width, int height);
  // alpha -1 keeps each pixel's alpha.
  void Fill(Colorref colour, int alpha);
  void SetColor(Colorref colour) { Fill(colour, -1); }
  void FlattenOnColor(Colorref colour);
  void TintFromGray(Colorref colour);
  void Difference(const CDIBSection2& other);
  // y counted from the top of the picture.
  int GetGrayAt(int x, int y) const;
  void SetGrayAt(int x, int y, uint8_t value);
  void SetPixelAt(int x, int y, uint8_t r, uint8_t g, uint8_t b);
  void SetPixelValueAt(int x, int y, uint32_t value);

  // --- archive record and swap file -------------------------------------------
  // Record: int32 empty flag (ends the record when non-zero), int32 width,
  // height, byte count (= width * height * 4), the raw pixels. A record that
  // does not fit raises ArchiveError, so the owner's load stops there.
  virtual void Serialize(Archive& ar);
  // File: int32 width, int32 height, the pixels.
  bool SaveToFile(const std::filesystem::path& path) const;
  bool LoadFromFile(const std::filesystem::path& path);
  // The swap file's path; made (and the file created exclusively) on first use.
  std::filesystem::path GetSwapPath();
  void SetSwapFolder(const std::filesystem::path& folder) { m_strSwapFolder = folder; }
  bool HasSwapFile() const { return m_bSwap != 0; }
  void SwapOut();
  void SwapIn();
  void ReleasePixels();

  // Messages of the class ("Corupted Data!" ...) go through this hook; the
  // application routes them to its message box.
  static void SetMessageHook(std::function<void(const std::string&)> hook);

  // --- drawing (imaging/windows/dib_section2_draw.cpp) -------------------------
  // Not virtual, so that the logic library links without the window library.
  void Draw(Dc& dc, int x, int y) const;
  bool DrawRect(Dc& dc, Point pt, const Rect& src) const;
  bool StretchDraw(Dc& dc, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh) const;
  void StretchDrawScaled(Dc& dc, int x, int y, double factor) const;
  void StretchDrawTo(Dc& dc, int x, int y, int w, int h) const;
  void DrawScaledClipped(Dc& dc, int x, int y, double factor, const Rect& clip) const;
  void DrawAlpha(Dc& dc, int x, int y) const;
  void DrawAlphaStretched(Dc& dc, int x, int y, int dw, int dh) const;
  void DrawAlphaScaled(Dc& dc, int x, int y, double factor) const;
  // This bitmap becomes a copy of what a memory Dc shows in the rectangle.
  void CaptureFromDC(const Dc& dc, int x, int y, int w, int h);

  // --- fields -----------------------------------------------------------------
  uint32_t m_bGreyOutput = 0;
  uint32_t m_nTag = 0;
  std::string m_strSwapPrefix = "tmp";
  std::filesystem::path m_strSwapFolder;
  std::string m_strSwapName;
  uint8_t m_bSwap = 0;
  int32_t m_nSwappedW = 0, m_nSwappedH = 0;

 private:
  void Message(const std::string& text) const;

  BitmapInfoHeader* m_pHeader = nullptr;
  uint8_t* m_pBits = nullptr;
  int32_t m_nWidth = 0, m_nHeight = 0;
  uint32_t m_bEmpty = 1;
  uint32_t m_nBitCount = 0;
  // The swap file this object created (exclusively); the only one it deletes.
  bool m_bCreatedSwap = false;
  std::filesystem::path m_CreatedSwapPath;
};

// Hue in degrees, saturation and value 0..255.
Colorref HsvToColor(int hue, int saturation, int value);
void ColorToHsv(Colorref c, int& hue, int& saturation, int& value);

}  // namespace wyl
