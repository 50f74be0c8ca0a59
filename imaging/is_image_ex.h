// CISImageEx: the 8-bit image object through which every image file is read
// and written: one buffer of 1, 8, 24 or 32 bits per pixel (rows top to bottom
// without padding, samples red, green, blue, alpha), a palette of up to 256
// entries, the file's type code, name, page and resolution, and the writers'
// settings. It works over the imaging layer in imglib/.
//
// Ownership: the pixel buffer is either the object's own block (new[]) or a
// block the imaging layer returned (C heap, img::FreeBlock); the library-block
// flag says which pointer is current, and Free releases it by its owner's
// means. Status results use the codes below; any other value is the imaging
// layer's last error.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "imglib/codecs.h"
#include "imglib/io.h"
#include "imglib/ops_image.h"
#include "imglib/pixel_ops.h"
#include "platform/core/geometry.h"

namespace wyl {

class Archive;
class Bitmap;
class Dc;

// Status codes shared by the image object's operations.
enum : uint32_t {
  kISOk = 0,
  kISNoMemory = 1,
  kISBadSize = 2,
  kISNoRawPreview = 3,
  kISEmpty = 5,
  kISBadDepth = 28,
};

// The writer's resolution record.
struct ISResolution {
  double x = 0, y = 0;
  int32_t unit = 0;
};

// A document image slot (width, height, width * height 32-bit values) that
// ResizeToDocBuffer fills.
struct ImageSlot {
  int32_t width = 0, height = 0;
  uint32_t* pixels = nullptr;
};

class CISImageEx {
 public:
  CISImageEx();
  virtual ~CISImageEx();
  virtual void Free();
  CISImageEx(const CISImageEx&) = delete;
  CISImageEx& operator=(const CISImageEx&) = delete;

  // --- life cycle and access ----------------------------------------------
  uint32_t Create(uint32_t width, uint32_t height, uint32_t bits);
  uint32_t CreateFromSize(int32_t width, int32_t height, uint32_t bits) {
    return Create(uint32_t(width), uint32_t(height), bits);
  }
  uint32_t CreateLike(const CISImageEx& other);
  uint32_t Copy(const CISImageEx& src);
  uint32_t CopyOrBlank(const CISImageEx& src, uint32_t width, uint32_t height);
  uint32_t TakeOver(CISImageEx& src);
  uint32_t AttachBuffer(uint8_t* block, uint32_t width, uint32_t height, uint32_t bits, uint32_t colors,
                        const uint8_t (*palette)[4]);
  uint32_t AttachLibraryBuffer(uint8_t* block, uint32_t width, uint32_t height, uint32_t bits, uint32_t colors,
                               const uint8_t (*palette)[4]);
  bool HasImage() const { return GetPixels() != nullptr; }
  uint8_t* GetPixels() const { return m_bLibBlock ? m_pLib : m_pOwn; }
  uint32_t GetRowBytes() const;
  static uint32_t GetOneBitRowBytes(uint32_t width) { return (width + 7) / 8; }
  static uint64_t GetBufferSize(uint32_t width, uint32_t height, uint32_t bits);
  bool SameFormat(const CISImageEx& other) const;
  void GetFileDPI(int32_t& x, int32_t& y) const;
  int32_t GetWriteTypeForDepth(int32_t type) const;
  // The attributes (file resolution, name, page, type) and palette data.
  void CopyAttributes(const CISImageEx& src);
  void CopyPaletteData(const CISImageEx& src);
  img::Palette GetPalette() const;
  void SetPalette(const img::Palette& pal);

  // --- depth conversions ---------------------------------------------------
  uint32_t ConvertTo1Bit(uint32_t threshold, uint32_t mode);
  uint32_t ConvertTo1BitInto(CISImageEx& dst, uint32_t threshold, uint32_t mode) const;
  uint32_t ConvertTo8Bit(const uint8_t (*palette)[4], uint32_t colors);
  uint32_t ConvertTo8BitInto(CISImageEx& dst, const uint8_t (*palette)[4], uint32_t colors) const;
  uint32_t ConvertToGrey8();
  uint32_t ConvertToGrey8Into(CISImageEx& dst) const;
  uint32_t ConvertToRGB();
  uint32_t ConvertToRGBInto(CISImageEx& dst) const;
  uint32_t ConvertToRGBA();
  uint32_t ConvertToRGBAInto(CISImageEx& dst) const;
  uint32_t ExpandRGBToRGBAInto(CISImageEx& dst) const;
  uint32_t ConvertToWhiteMask(uint32_t tolerance);
  uint32_t MakeWhiteMaskInto(CISImageEx& dst, uint32_t tolerance) const;
  uint32_t ConvertToDepthInto(CISImageEx& dst, uint32_t bits) const;

  // --- tone, channels, palette ---------------------------------------------
  void ConvertToGray(double wr, double wg, double wb);
  bool IsGreyRamp() const;
  uint32_t SwapRedBlue();
  uint32_t Invert();
  void InvertGray();
  void InvertRGB();
  uint32_t InvertColors(uint8_t flag);
  uint32_t SplitAlpha(CISImageEx& rgb, CISImageEx& alpha) const;
  uint32_t SplitChannels(CISImageEx& r, CISImageEx& g, CISImageEx& b, CISImageEx& a) const;
  uint32_t SetChannelFrom(const CISImageEx& plane, uint32_t channel);
  void SetGreyPalette();
  uint32_t SetPaletteColor(uint32_t index, uint32_t colorref);

  // --- geometry and resampling --------------------------------------------
  uint32_t Crop(int32_t left, int32_t right, int32_t top, int32_t bottom);
  uint32_t Crop32(int32_t left, int32_t right, int32_t top, int32_t bottom);
  uint32_t CropPadded(int32_t left, int32_t right, int32_t top, int32_t bottom);
  uint32_t CropRelative(double left, double top, double right, double bottom);
  uint32_t CropRect(img::Rect& rect);
  uint32_t CropCentered(int32_t width, int32_t height);
  uint32_t CropToSize(int32_t width, int32_t height, bool centre_vertically);
  uint32_t ExtendCanvasCentered(int32_t width, int32_t height, uint32_t colorref);
  uint32_t TileToSize(int32_t width, int32_t height);
  uint32_t DiagonalSplitWith(const CISImageEx& other);
  void GetFitSize(int32_t tw, int32_t th, int32_t& w, int32_t& h) const;
  uint32_t Flip(uint32_t type);
  uint32_t Rotate(int32_t angle);
  uint32_t RotateInto(int32_t angle, CISImageEx& dst) const;
  uint32_t ResizeFrom(const CISImageEx& src, int32_t width, int32_t height, uint32_t filter, bool one_bit_to_grey,
                      bool quick);
  uint32_t Resize(int32_t width, int32_t height, uint32_t filter, bool one_bit_to_grey = false);
  uint32_t ResizeFromSize(const CISImageEx& src, int32_t width, int32_t height, uint32_t filter,
                          bool one_bit_to_grey = false);
  uint32_t ResizeQuick(int32_t width, int32_t height);
  uint32_t ResizeBilinear(int32_t width, int32_t height);
  uint32_t ResampleFrom(int32_t width, int32_t height, const CISImageEx& src);
  uint32_t ResampleFromWithFilter(int32_t width, int32_t height, const CISImageEx& src, uint32_t filter);
  uint32_t CopyFitted(const CISImageEx& src, int32_t width, int32_t height);
  uint32_t CopyCovering(const CISImageEx& src, int32_t width, int32_t height);
  uint32_t ScaleToFit(const CISImageEx& src, int32_t width, int32_t height);
  uint32_t MakeThumbnail(const CISImageEx& src, int32_t width, int32_t height) { return ScaleToFit(src, width, height); }
  uint32_t ScaleToFill(const CISImageEx& src, int32_t width, int32_t height);
  uint32_t UpdateScaledToFit(const CISImageEx& src, int32_t width, int32_t height);
  uint32_t ScaleBilinearFrom(const CISImageEx& src, int32_t width, int32_t height);

  // --- reading files ------------------------------------------------------
  static int32_t GetFileTypeFromExtension(const std::filesystem::path& name);
  static bool IsCameraRawFile(const std::filesystem::path& name);
  int32_t DetectFileType(const std::filesystem::path& name) const;
  int32_t DetectFileTypeFromSource(img::Source& src, const std::filesystem::path* name) const;
  uint32_t ReadFromSource(img::Source& src, int32_t type, int32_t page);
  uint32_t LoadFile(const std::filesystem::path& name, int32_t type = 27, int32_t page = 0);
  uint32_t LoadFromMemory(const void* bytes, size_t count, int32_t type = 27, int32_t page = 0);
  uint32_t LoadJPGFromMemory(const void* bytes, size_t count);
  uint32_t LoadPNG16(const std::filesystem::path& name);
  uint32_t LoadCameraRawThumbnail(const std::filesystem::path& name);
  void SetLoadSizeHint(int32_t width, int32_t height) { m_nHintW = width; m_nHintH = height; }
  static int JPGScaleDenominatorForHint(int32_t hint_w, int32_t hint_h, int32_t full_w, int32_t full_h);
  void ReadResolution(img::Source& src, int32_t type);
  static uint32_t GetTIFFPageCount(const std::filesystem::path& name);
  uint32_t DimOutsideRect(int32_t left, int32_t right, int32_t top, int32_t bottom);

  // --- writing files --------------------------------------------------------
  uint32_t SaveFile(const std::filesystem::path& name, int32_t type = 27) const;
  uint32_t WriteToDest(img::Dest& dst, int32_t type) const;
  uint32_t Write1Bit(img::Dest& dst, int32_t type) const;
  uint32_t Write8Bit(img::Dest& dst, int32_t type) const;
  uint32_t Write24Bit(img::Dest& dst, int32_t type) const;
  uint32_t Write32Bit(img::Dest& dst, int32_t type) const;
  bool SaveRGBAPNG(const std::filesystem::path& name) const;
  bool SaveRGBATIFF(const std::filesystem::path& name) const;
  static bool SaveBGRAAsPNG(const std::filesystem::path& name, const uint8_t* pixels, int32_t width, int32_t height);
  // Bytes written into the block; 0 on every failure.
  uint32_t SaveJPGToMemory(uint8_t* block, uint32_t size) const;
  void SerializeAsJPG(Archive& ar);
  void SerializeAsPNG(Archive& ar);
  void SetResolution(int32_t dpi) { m_dOutResX = m_dOutResY = dpi; m_nOutResUnit = 2; }
  void GetOutputResolution(int32_t type, ISResolution& res) const;
  static uint32_t SetJPGOrientationTag(const std::filesystem::path& src, const std::filesystem::path& dst,
                                       uint32_t value);
  static void LoadJPGMarkers(const std::filesystem::path& name);

  // --- metadata -------------------------------------------------------------
  static bool GetExifTagList(const std::filesystem::path& name, std::vector<std::string>& out);
  static bool GetIptcText(const std::filesystem::path& name, std::vector<std::string>& out);
  static std::string GetErrorText(uint32_t code);

  // --- named temporary images -----------------------------------------------
  std::string StoreTempImage(const std::string& name);
  uint32_t LoadTempImage(const std::string& name);
  static uint32_t TempImageExists(const std::string& name);
  static void DeleteTempImage(const std::string& name);
  static void SaveTempBMP(CISImageEx& image, const std::string& name);
  uint32_t LoadTempBMP(const std::string& name);
  static std::filesystem::path MakeTempFilePath(const std::string& name);
  static std::filesystem::path GetTempFolder();
  void ReleaseSwappedPixels();
  void ReloadSwappedPixels();
  void ForgetSwapFile() { m_strSwapFile.clear(); }
  // Deletes every image of the store (called once at exit).
  static void ClearTempImageStore();

  // --- pixel exchange -------------------------------------------------------
  uint32_t CreateFromGray(const uint8_t* plane, int32_t width, int32_t height, bool invert);
  void CopyGrayToRGB(const uint8_t* plane, int32_t width, int32_t height);
  uint32_t CreateGrayFromFirstChannel(const uint8_t* plane, int32_t width, int32_t height);
  uint32_t CreateTintedFromFirstChannel(const uint8_t* plane, int32_t width, int32_t height, int32_t r, int32_t g,
                                        int32_t b);
  uint32_t CreateFromRGB(const uint8_t* rgb, int32_t width, int32_t height);
  uint32_t CreateFromBGRA(const uint8_t* bgra, int32_t width, int32_t height);
  uint32_t CreateRGBAFromBGRA(const uint8_t* bgra, int32_t width, int32_t height);
  // A packed DIB (BITMAPINFOHEADER, palette, bottom-up rows) of `size` bytes;
  // a non-zero flag keeps the fourth byte of a plain 32-bit DIB as alpha.
  uint32_t CreateFromDIB(const uint8_t* dib, size_t size, uint8_t flag);
  void AddAlphaChannel(const uint8_t* plane, int32_t width, int32_t height);
  uint32_t FillFromRGBAAlignedEnd(const uint8_t* rgba, int32_t src_width, int32_t src_height);
  uint32_t CopyRectFrom(const CISImageEx& other, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
  uint32_t CopyToBGRA(uint8_t* bgra, int32_t width, int32_t height) const;
  uint32_t CopyToBGRAWithAlpha(uint8_t* bgra, int32_t width, int32_t height, uint8_t alpha) const;


  // --- image operations (is_image_ex_ops.cpp) -------------------------------
  // Every operation tests, in this order, that this image holds pixels, that
  // the images passed hold pixels, this image's depth, theirs, then its
  // arguments, and changes nothing when a test fails (5 or 28). Filters work
  // through a result buffer that replaces the pixels only when the imaging
  // layer succeeded; a failure returns its error and keeps the old pixels.
  uint32_t AddNoise(int32_t type, double a, double b, uint8_t c);
  uint32_t AdjustBrightnessContrast(double a, double b, uint8_t c, uint8_t d, double e);
  uint32_t AdjustColorBalance(int32_t v0, int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5, int32_t v6,
                              int32_t v7, int32_t v8, int32_t v9);
  uint32_t AdjustGamma(double g);
  uint32_t AdjustSaturation(double x, uint8_t vibrance);
  uint32_t AdjustTint(int32_t t);
  uint32_t ApplyLUTs(const uint8_t* const tables[4]);
  uint32_t Despeckle();
  uint32_t EqualizeBrightness(uint8_t a, uint8_t b);
  uint32_t EqualizeHistogram(uint8_t a, uint8_t b);
  uint32_t Mosaic(int32_t n);
  uint32_t Posterize();
  uint32_t Solarize();
  uint32_t StretchHistogram(double a, double b, int32_t c, uint8_t d);
  uint32_t Threshold(int32_t a, int32_t b);
  uint32_t AutoBrightness(int32_t a, int32_t b, uint8_t c);
  uint32_t Duotone(int32_t a);
  uint32_t Halftone(int32_t a, uint8_t b);
  uint32_t InnerGlow(int32_t a, double b, int32_t c);
  uint32_t OuterGlow(int32_t a, double b, int32_t c);
  uint32_t SpecifyHistogram(const uint32_t target[256]);
  uint32_t StretchBrightness(double a, double b, int32_t c, uint8_t d, uint8_t e);
  uint32_t Crackle(int32_t a, int32_t b, uint8_t c);
  // Grows the image to hold its shadow (unless f keeps the size).
  uint32_t DropShadow(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, uint8_t f, uint8_t g);
  uint32_t AdaptiveUnsharpMask(int32_t a, double b, int32_t c);
  uint32_t BilateralFilter(int32_t a, int32_t b, double c, uint8_t d);
  uint32_t Blur(uint32_t percent);
  uint32_t Convolve(const int32_t* kernel, int32_t size);
  uint32_t DustAndScratches(int32_t a, int32_t b);
  uint32_t Filter(int32_t type, int32_t size, double p);
  uint32_t GaussianBlur(double a);
  uint32_t Inpaint(const CISImageEx& mask, int32_t a, uint8_t b, uint8_t c);
  uint32_t MotionBlur(double a, double b);
  uint32_t Sharpen(uint32_t percent);
  uint32_t UnsharpMask(int32_t a, double b, double c);
  uint32_t RadialBlur(double a, double b, img::Point c);
  uint32_t ZoomBlur(double a, img::Point c);
  uint32_t Gauzy(double a, double b, double c, int32_t d);
  uint32_t ContrastMask(double x, uint8_t a);
  uint32_t IntersectWith(const CISImageEx& other);
  uint32_t UnionWith(const CISImageEx& other);
  uint32_t XorWith(const CISImageEx& other);
  uint32_t DrawLine(img::Point p1, img::Point p2, int32_t colour, double opacity, uint8_t smooth, uint32_t width,
                    int32_t e, int32_t f);
  uint32_t DrawEllipse(img::Point centre, int32_t a, int32_t b, int32_t colour, uint8_t d, double e, uint8_t f);
  // r: left, top, right, bottom with right and bottom inside the rectangle.
  uint32_t PaintRect(const img::IRect& r, int32_t colour, double opacity);
  uint32_t FillPolygon(int32_t colour, double opacity, const std::vector<img::DPoint>& vertices, uint8_t smooth);
  uint32_t FloodFill(img::Point p, int32_t a, int32_t b);
  uint32_t CreatePerlinNoise(int32_t width, int32_t height, double z);
  uint32_t SeamCarve(int32_t delta, const CISImageEx& mask, CISImageEx& out, uint16_t p) const;
  uint32_t GetOneBitHistogram(uint64_t counts[2]) const;
  uint32_t GetBrightnessHistogram(uint32_t histogram[256]) const;
  uint32_t GetChannelHistograms(uint32_t histograms[4][256]) const;
  uint32_t GetStretchedHistogramLUT(const int32_t counts[256], uint8_t table[256], double a, double b, int32_t n,
                                    uint8_t f) const;

  // --- compositing (is_image_ex_compose.cpp) --------------------------------
  uint32_t Overlay(const CISImageEx& other, int32_t x, int32_t y, double opacity);
  uint32_t OverlayBlended(const CISImageEx& other, int32_t x, int32_t y, int32_t mode, double f, double g);
  uint32_t FitOnCanvas(int32_t target_w, int32_t target_h, uint32_t fill, uint8_t frame, uint32_t frame_colour);
  uint32_t Overlay8BitAlpha(const CISImageEx& other, img::Point p);
  uint32_t AlphaBlendRGBA(const CISImageEx& other, img::Point p, int32_t mode);
  uint32_t AlphaBlendRGB(const CISImageEx& other, const CISImageEx& alpha, img::Point p);
  uint32_t AlphaBlendColor(const CISImageEx& alpha, img::Point p, int32_t colour);
  uint32_t GetColorIndex(uint32_t colorref);
  // r follows the window convention: right and bottom one past the last pixel.
  uint32_t BlurRect(uint32_t percent, const img::Rect& r);
  uint32_t SharpenRect(uint32_t percent, const img::Rect& r);



  // --- morphology, border crop, rotation by angle, deskew (is_image_ex_morph.cpp)
  // op: 0 erosion, 1 dilation, 2 opening, 3 closing; element size x size, odd.
  uint32_t Morphology(int32_t op, const int32_t* element, int32_t size);
  uint32_t Thin(int32_t n);
  uint32_t HitOrMiss(const int32_t* hit, int32_t hit_size, const int32_t* miss, int32_t miss_size);
  uint32_t BoundaryExtraction(const int32_t* element, int32_t size);
  uint32_t MorphoGradient(const int32_t* element, int32_t size, uint8_t f);
  uint32_t TopHat(const int32_t* element, int32_t size, uint8_t b, uint8_t c);
  uint32_t CropBorder();
  // The rotation in radians that straightens a 1-bit image.
  uint32_t FindDeskewAngle(double& angle) const;
  uint32_t RotateByAngle(double angle, uint32_t background, uint8_t flag);
  uint32_t Deskew(uint32_t background);
  // Fills every pixel with a COLORREF (the closest palette entry for 8 and 1 bits).
  uint32_t FillColor(uint32_t colorref);
  // A grey checkerboard of n cells a side over a 24-bit (or 32-bit) image.
  void DrawCheckerboard(uint32_t n);
  // Messages of the operations ("Couldn't find a suitable border ...").
  static void SetOpsMessageHook(std::function<void(const std::string&)> hook);


  // --- multiscale levels, channel planes, derived grey images (is_image_ex_levels.cpp)
  // The caller owns the levels MultiscaleDecompose appends.
  uint32_t MultiscaleDecompose(uint32_t n, std::vector<std::unique_ptr<CISImageEx>>& levels) const;
  uint32_t MultiscaleDenoise(double a, double b);
  uint32_t DenoisePerChannel(double a, double b, uint8_t alpha);
  // Tested before this image changes: a refused list leaves it as it was.
  uint32_t MultiscaleRecompose(uint32_t n, const std::vector<std::unique_ptr<CISImageEx>>& levels);
  uint32_t CombineChannels(const CISImageEx& r, const CISImageEx& g, const CISImageEx& b, const CISImageEx& a,
                           uint8_t with_alpha);
  uint32_t Retinex(double a, double b, double c, double d);
  uint32_t DetectEdges(double a, double b, double c, CISImageEx& out, uint8_t f) const;
  uint32_t Sobel(CISImageEx& out) const;
  uint32_t NormalizedDifference(const CISImageEx& other, CISImageEx& out) const;
  uint32_t GetColorMatchMask(uint64_t colour, int32_t a, int32_t b, CISImageEx& out) const;
  // The offsets that move `other` onto this image.
  uint32_t FindTranslation(const CISImageEx& other, int32_t offsets[2], uint8_t f) const;

  // --- drawing on the window layer's Dc (imaging/windows, library wyl_imaging_ui)
  // The palette handle is accepted for the callers' sake and unused.
  uint32_t Draw(Dc& dc, Point pt, const void* palette = nullptr) const;
  uint32_t DrawRGB(Dc& dc, Point pt, const void* palette = nullptr) const;
  uint32_t DrawStripFrame(Dc& dc, Point pt, uint32_t index, uint32_t count) const;
  // Nearest-pixel stretch into r; 28 for a 32-bit image.
  uint32_t StretchDraw(Dc& dc, const Rect& r) const;
  // Replaces the bitmap's contents by the image (a 32-bit image laid over
  // the background colour by its alpha); the bitmap stays as it was when the
  // image cannot be turned into one.
  uint32_t CreateBitmap(Bitmap& bitmap, const void* palette, uint32_t background) const;
  // 24 bits from a bitmap (5 for none or an empty one), from a memory Dc's
  // rectangle; GrabFromDC re-creates the image only when the size differs.
  uint32_t CreateFromHBITMAP(const Bitmap* bitmap);
  void CreateFromDC(const Dc& dc, const Rect& r);
  uint32_t GrabFromDC(const Dc& dc, const Rect& r);

  // --- device-independent forms and text (is_image_ex_device.cpp) -------------
  // A packed DIB: a 40-byte header, the palette (1 and 8 bits) and bottom-up
  // rows padded to 4 bytes (blue, green, red, alpha). Null for an empty image,
  // an unsupported depth or no memory; *size receives its byte count.
  std::unique_ptr<uint8_t[]> CreatePackedDIB(size_t* size = nullptr) const;
  // The palette of a 1- or 8-bit image (all 256 entries), or an optimal
  // 256-colour palette of a 24-bit image's pixels; 28 for 32 bits.
  uint32_t GetPalette256(uint8_t (*buffer)[4]) const;
  // A logical palette of 256 entries (red, green, blue, flags).
  struct LogicalPalette {
    uint16_t version = 0x300;
    uint16_t count = 256;
    uint8_t entry[256][4] = {};
  };
  uint32_t CreateGDIPalette(LogicalPalette& palette) const;
  // Draws UTF-8 text into the pixels from (x, y) in a face by name at a
  // character height of `size` pixels (the nearest palette entry for 8 and 1
  // bits). 0 also for no text, no face or size 0; a failure to draw returns
  // the layer's error and leaves the pixels as they were.
  uint32_t DrawText(const std::string& text, const std::string& face, int32_t size, int32_t x, int32_t y,
                    uint32_t colorref);

  // --- fields -------------------------------------------------------------
  std::filesystem::path m_strSwapFile;
  int32_t m_nHintW = 0, m_nHintH = 0;    // load-size hint
  int32_t m_nSrcW = 0, m_nSrcH = 0;      // full size of the last colour JPEG read
  int32_t m_bFullChroma = 1;             // JPEG to memory at full chroma resolution
  uint8_t m_bWantRGBA = 0;               // every read ends as 32 bits
  uint8_t m_bForceRGB = 1;               // every other read ends as 24 bits
  int32_t m_bAutoOrient = 0;             // colour JPEGs turned upright by Exif
  double m_dFileResX = 0, m_dFileResY = 0;
  int32_t m_nFileResUnit = 1;            // 1 none, 2 per inch, 3 per cm
  uint32_t m_nWidth = 0, m_nHeight = 0, m_nBits = 0, m_nColors = 0;
  uint8_t m_Palette[256][4] = {};        // blue, green, red, reserved
  int32_t m_nType = 27;
  std::filesystem::path m_strFileName;
  uint8_t m_bDamaged = 0;                // the last read decoded a damaged file in part
  int32_t m_nPage = 0;
  uint8_t m_bLibBlock = 1;
  uint8_t* m_pOwn = nullptr;
  uint8_t* m_pLib = nullptr;
  int32_t m_nWBMPThreshold = 128;
  uint8_t m_bProgressive = 0;
  double m_dOutResX = 300, m_dOutResY = 300;
  int32_t m_nOutResUnit = 1;
  int32_t m_nTIFFCompression = 1;
  uint8_t m_b8BitBMPFlag = 0;
  int32_t m_nJPGQuality = 92;

 private:
  uint32_t ReadRecordStream(Archive& ar, bool png);
};

// The document's use of the bilinear COLORREF resampler: the 24-bit image
// packed as p0 * 65536 + p1 * 256 + p2 and resampled into the slot at the
// slot's own size. Nothing happens without pixels or a slot buffer.
void ResizeToDocBuffer(ImageSlot& slot, const CISImageEx& image);

}  // namespace wyl
