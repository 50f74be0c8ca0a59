// The file codecs of the imaging layer: content guess, dimension queries,
// readers and writers for every file type the image object handles.
//
// Readers return a block from the C heap (free it with FreeBlock) holding
// rows top to bottom without padding: 1 bit (MSB first), 8 bits (palette
// indices), 24 bits (red, green, blue), 32 bits (red, green, blue, alpha) or,
// for PNG only, 48 bits (three 16-bit samples in machine order). They return
// null and set the last error on any failure; every count, offset and size
// read from a file is checked against what remains before it is used, and
// images larger than SizeAcceptable() are refused before any allocation.
// Writers take pixels in the same layout with a row stride, and report
// success (JPEG and PNG: the byte count) and the last error.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "imglib/errors.h"
#include "imglib/io.h"

namespace wyl::img {

// Up to 256 entries stored blue, green, red, reserved.
struct Palette {
  uint32_t count = 0;
  uint8_t entry[256][4] = {};
  void Set(uint32_t i, uint8_t r, uint8_t g, uint8_t b) {
    entry[i][0] = b; entry[i][1] = g; entry[i][2] = r; entry[i][3] = 0;
  }
  void SetGreyRamp(uint32_t n);  // n entries spread evenly from black to white
};

// A resolution record in the format's own unit code.
struct Resolution {
  double x = 0, y = 0;
  int32_t unit = 0;
};

// What a dimension query reports. `bits` is the bits per pixel, except for
// PNG where it is the bits per sample and `color_type` the PNG colour type.
struct Dims {
  uint32_t width = 0, height = 0;
  uint32_t bits = 0;
  int32_t color_type = -1;
  Resolution res;
};

// Content guess codes.
enum Guess : int32_t {
  kGuessNone = 0, kGuessBMP = 1, kGuessGIF = 2, kGuessJPG = 3, kGuessPNG = 4, kGuessPCX = 5,
  kGuessTIFF = 6, kGuessWMF = 7, kGuessEMF = 8, kGuessPSD = 10, kGuessWBMP = 13, kGuessTGA = 14,
  kGuessPCD = 16,
};

// Guesses the format from the first bytes; leaves the source rewound.
int32_t GuessFileType(Source& src);

// Dimension queries (the source is read from its start). Resolution units:
// JPEG the JFIF density unit (0 none, 1 per inch, 2 per cm); BMP 2 = pixels per
// metre (0 when the file gives none); PNG the pHYs unit (1 per metre); TIFF the
// ResolutionUnit (1, 2, 3).
bool GetJPGDims(Source& src, Dims& d);
bool GetPNGDims(Source& src, Dims& d);
bool GetTIFFDims(Source& src, Dims& d, uint32_t page = 0);
bool GetGIFDims(Source& src, Dims& d);
bool GetBMPDims(Source& src, Dims& d);
bool GetPCXDims(Source& src, Dims& d);
bool GetTGADims(Source& src, Dims& d);
bool GetPSDDims(Source& src, Dims& d);
bool GetWBMPDims(Source& src, Dims& d);
bool GetPCDDims(Source& src, Dims& d);
uint32_t GetTIFFPageCount(Source& src);

// Readers. `bpp` is the depth to deliver; `pal` (may be null) receives the
// palette for 1- and 8-bit deliveries. A colour image asked for at 8 bits is
// quantised to 256 colours; an image asked for at 1 bit is thresholded.
uint8_t* ReadJPG(Source& src, uint32_t& w, uint32_t& h, uint32_t bpp, uint32_t flags = 0);
// The same with the DCT scale given for this call (num/denom, as the
// setting's), so that decodes on several threads need not share the
// setting and its lock.
uint8_t* ReadJPGScaled(Source& src, uint32_t& w, uint32_t& h, uint32_t bpp, int num, int denom);
uint8_t* ReadPNG(Source& src, uint32_t& w, uint32_t& h, uint32_t bpp, Palette* pal, uint32_t flags = 0);
uint8_t* ReadTIFF(Source& src, uint32_t& w, uint32_t& h, uint32_t bpp, uint32_t page, Palette* pal,
                  uint32_t flags = 0);
uint8_t* ReadGIF(Source& src, uint32_t& w, uint32_t& h, Palette* pal, uint32_t flags = 0);
uint8_t* ReadBMP(Source& src, uint32_t& w, uint32_t& h, uint32_t bpp, Palette* pal, uint32_t flags = 0);
uint8_t* ReadPCX(Source& src, uint32_t& w, uint32_t& h, uint32_t bpp, Palette* pal, uint32_t flags = 0);
uint8_t* ReadTGA(Source& src, uint32_t& w, uint32_t& h, uint32_t bpp, Palette* pal, uint32_t flags = 0);
uint8_t* ReadPSD(Source& src, uint32_t& w, uint32_t& h, uint32_t bpp, Palette* pal, uint32_t flags = 0);
uint8_t* ReadWBMP(Source& src, uint32_t& w, uint32_t& h, Palette* pal, uint32_t flags = 0);
// Photo CD: resolution index 1 (Base/16), 2 (Base/4) or 3 (Base, 768 x 512); 24 bits.
uint8_t* ReadPCD(Source& src, uint32_t& w, uint32_t& h, uint32_t res_index, uint32_t flags = 0);
// Renders a WMF or EMF file at its own size scaled by xscale/100, yscale/100;
// 24 bits on white.
uint8_t* ReadMetafile(const std::filesystem::path& path, uint32_t& w, uint32_t& h, int32_t xscale,
                      int32_t yscale, uint32_t arg5 = 0, uint32_t flags = 0);

// JPEG flags: bit 0 progressive.
constexpr uint32_t kJPGProgressive = 1;
// Writes an 8-bit (grey) or 24-bit JPEG; the byte count, 0 on failure.
uint64_t WriteJPG(Dest& dst, const uint8_t* px, uint32_t w, uint32_t h, uint32_t bpp, uint32_t row_bytes,
                  uint32_t quality, const Resolution& res, uint32_t flags);
// PNG: bit depth per sample 1, 2, 4, 8 or 16; colour type 0, 2, 3, 4, 6; gamma
// 0 writes no gAMA chunk; res unit 1 writes pHYs (pixels per metre). Byte count.
uint64_t WritePNG(Dest& dst, const uint8_t* px, uint32_t w, uint32_t h, uint32_t row_bytes, uint32_t bit_depth,
                  uint32_t pal_count, const Palette* pal, uint32_t color_type, double gamma,
                  const Resolution& res, uint32_t flags);
// TIFF flags: kTIFFZeroIsBlack makes a 1-bit file's 0 samples black.
constexpr uint32_t kTIFFZeroIsBlack = 32;
bool WriteTIFF(Dest& dst, const uint8_t* px, uint32_t w, uint32_t h, uint32_t bpp, uint32_t row_bytes,
               const Palette* pal, uint32_t compression, const Resolution& res, uint32_t flags);
// Writes pages of one TIFF file (each with its own depth).
struct TIFFPage {
  const uint8_t* px; uint32_t w, h, bpp, row_bytes; const Palette* pal;
};
bool WriteTIFFPages(Dest& dst, const std::vector<TIFFPage>& pages, uint32_t compression, const Resolution& res);
// BMP: 1, 8 or 24 bits; res in pixels per metre (unit 0); flags bit 0 asks
// for RLE8 compression of an 8-bit image.
bool WriteBMP(Dest& dst, const uint8_t* px, uint32_t w, uint32_t h, uint32_t bpp, uint32_t row_bytes,
              uint32_t colors, const Palette* pal, const Resolution& res, uint32_t flags);
bool WritePCX(Dest& dst, const uint8_t* px, uint32_t w, uint32_t h, uint32_t bpp, uint32_t row_bytes,
              const Palette* pal, const Resolution& res, uint32_t flags);
bool WriteTGA(Dest& dst, const uint8_t* px, uint32_t w, uint32_t h, uint32_t bpp, uint32_t row_bytes,
              const Palette* pal, const Resolution* res, uint32_t flags);
// GIF: `interlace` non-zero interlaces; `transparent` the transparent index or
// -1; `bits` the colour table size as bits (1 to 8).
bool WriteGIF(Dest& dst, const uint8_t* px, uint32_t w, uint32_t h, uint32_t row_bytes, uint32_t interlace,
              int32_t transparent, uint32_t bits, const Palette* pal, uint32_t flags);
// WBMP type 0 from 8-bit pixels: non-zero pixels are white.
bool WriteWBMP(Dest& dst, const uint8_t* px, uint32_t w, uint32_t h, uint32_t row_bytes, uint32_t flags);
// PSD (flattened, one layer): 24-bit RGB or 8-bit indexed.
bool WritePSD(Dest& dst, const uint8_t* px, uint32_t w, uint32_t h, uint32_t bpp, uint32_t row_bytes,
              const Palette* pal, uint32_t flags);
// A metafile holding one bitmap record: kind 0 WMF, 1 EMF; 24-bit pixels.
bool WriteRGBToMetafile(Dest& dst, const uint8_t* px, uint32_t w, uint32_t h, uint32_t row_bytes, uint32_t kind,
                        uint32_t flags);

// PNG text chunks of the last PNG read on this thread (key, text).
std::vector<std::pair<std::string, std::string>> GetPNGInputText();

}  // namespace wyl::img
