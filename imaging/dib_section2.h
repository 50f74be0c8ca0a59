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
class Bitmap;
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

  // --- masks, texture, wash, 3 x 3 filter, crops (dib_section2_ops.cpp) -------
  // Alpha only: a disc or a box (w + 1 by h + 1) centred on a w x h box in the
  // middle of the bitmap; 1 x 1 sets only the centre pixel.
  void MakeDiscMask(int w, int h);
  void MakeRectMask(int w, int h);
  // Alpha 0 inside the ellipse inscribed in the bitmap, 255 outside.
  void MakeInverseEllipseMask();
  // A 24-bit top-down texture tiled from (xo, yo); amount 0 does nothing.
  void ApplyTexture(const uint8_t* texture, int tw, int th, int amount, int xo, int yo, int keyed, int coloured,
                    Colorref colour);
  // Washes the whole bitmap towards a colour by mode 1..4; returns the colour
  // put through the same mode (0 for other modes).
  Colorref Colorize(int hue_shift, int amount, Colorref colour, int mode);
  // Every pixel through FilterPixel3x3 over the unfiltered bitmap.
  void Filter3x3(int strength, int mode);
  // Storage rows, bottom up.
  void CopyRectFrom(const CDIBSection2* src, const Rect& r);
  void CopyCroppedFrom(const CDIBSection2* src, int max_w, int max_h, int keep_colour);
  // y from the top.
  void Crop(int x, int y, int w, int h);
  void CopyZoomedFrom(const CDIBSection2* src, int x, int y, int w, int h, double factor);
  // Storage rows, bottom up.
  void BlitFrom(const CDIBSection2* src, int x, int y, int blend);
  void CompositeInto(CDIBSection2* out, const CDIBSection2* src, int x, int y) const;
  void Resize(int w, int h);

  // --- brush stamp (dib_section2_stamp.cpp) -------------------------------------
  // One imprint of `tip` at column x, storage row y: colour from a source,
  // optional pattern, blend mode, opacity and alpha mode, written into the
  // colours (kind 0) or the alpha (kind > 0); refreshes `out` over `backdrop`
  // inside the tip when both fit. `src` must have this bitmap's size.
  void StampBrush(CDIBSection2* src, const CDIBSection2* tip, int x, int y, int opacity, int blend, int source,
                  int offset_x, int offset_y, int write_back, const CDIBSection2* pattern, int tile_amount,
                  int pattern_mode, Colorref first, Colorref second, int override_colour, int centre_sample,
                  int alpha_param, int alpha_mode, CDIBSection2* out, int kind, const CDIBSection2* backdrop);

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
  // Composited over the Dc's pixels by a shift: Fast keeps alpha 0 and 255
  // exact, All mixes every pixel ((s a + d (255 - a)) >> 8).
  void DrawAlphaFast(Dc& dc, int x, int y) const;
  void DrawAlphaAll(Dc& dc, int x, int y) const;
  void DrawAlphaStretched(Dc& dc, int x, int y, int dw, int dh) const;
  void DrawAlphaScaled(Dc& dc, int x, int y, double factor) const;
  // This bitmap becomes a copy of what a memory Dc shows in the rectangle.
  void CaptureFromDC(const Dc& dc, int x, int y, int w, int h);
  // This bitmap's colours become `src` composited by its alpha over what the
  // Dc shows at (x, y) in this bitmap's size; its own alpha stays. Nothing
  // for an empty bitmap or a source smaller than this bitmap.
  void ComposeOverScreen(const CDIBSection2* src, const Dc& dc, int x, int y);
  // This bitmap becomes a copy of the window layer's bitmap; the lines copied,
  // 0 for none or an empty one.
  int CreateFromHBITMAP(const Bitmap* bitmap);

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

// One pixel of a 3 x 3 filter of `pixels` (this class's layout, y a storage
// row, neighbours clamped to the edge): mode 0 mixes in the mean of the eight
// neighbours, 1 sharpens, 2 takes the sixth smallest of nine. Returns
// (red << 16) | (green << 8) | blue. `bitmap` may be null.
uint32_t FilterPixel3x3(const CDIBSection2* bitmap, const uint8_t* pixels, int width, int height, int x, int y,
                        int strength, int mode);
// The three kernels on one channel's nine samples (centre at index 4); s is
// the strength factor of FilterPixel3x3.
int MeanMixKernel(const uint8_t v[9], double s);
int SharpenKernel(const uint8_t v[9], double s);
int RankKernel(const uint8_t v[9]);
int CompareBytes(uint8_t a, uint8_t b);

// Retouching: one replacement pixel (packed as FilterPixel3x3) for a caller
// that loops over an area; rows are storage rows. The band is a column band
// (left..right) when its top and bottom are 0, else a row band.
uint32_t RepairBandPixel(const uint8_t* pixels, int width, int height, const Rect& band, int x, int y);
uint32_t HealSpotPixel(const uint8_t* pixels, int width, int height, int cx, int cy, int x, int y, int size);
uint32_t HealLinePixel(const CDIBSection2* bitmap, const uint8_t* pixels, int width, int height, int cy, int x,
                       int y, int size);

// The brush stamp's process-wide tone table (all zero until built) and its
// builders; sources 11..13 and 30 read it. UI thread only.
extern uint8_t StampToneTable[256];
float BrightnessContrastCurve(float brightness, float contrast, float value);
void BuildBrightnessContrastTable(int brightness, int contrast);
void BuildRandomToneTable();
// The transforms of stamp colour sources 11..17 on the pixel (x, storage row y).
uint32_t StampColorTransform(const CDIBSection2* bitmap, const uint8_t* pixels, int width, int height, int x, int y,
                             int source, Colorref colour);

}  // namespace wyl
