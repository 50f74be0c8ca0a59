// Pixel conversions, geometry and resampling of the imaging layer over raw
// buffers (rows top to bottom, a row stride per buffer, samples red first).
// Every call sets the last error and returns false (or null) on bad
// arguments; none keeps a pointer.
#pragma once

#include <cstdint>

#include "imglib/codecs.h"

namespace wyl::img {

using Colorref = uint32_t;  // 0x00BBGGRR

// --- depth changes ----------------------------------------------------------
// 8-bit buffer to 1 bit: a non-zero byte is bit 1 (MSB first).
bool Pack8BitBuffer(const uint8_t* in, uint32_t w, uint32_t h, uint32_t in_row, uint8_t* out, uint32_t out_row);
// One 1-bit row to bytes 0 and 1.
bool UnpackBufferTo8Bit(const uint8_t* in, uint32_t w, uint8_t* out);
// Grey to 1 bit. Mode 8 diffuses the error (Floyd-Steinberg); every other mode
// sets bit 1 where grey >= threshold.
bool GrayscaleTo1Bit(const uint8_t* grey, uint32_t w, uint32_t h, uint32_t g_row, uint8_t* out, uint32_t out_row,
                     uint32_t mode, uint32_t threshold);
// RGB to indices of the given palette of n colours, with Floyd-Steinberg
// diffusion when `dither` is non-zero.
bool RGBTo8BitDithered(const uint8_t* rgb, uint32_t w, uint32_t h, uint32_t row, uint8_t* out, uint32_t out_row,
                       uint32_t n, const Palette& pal, uint32_t dither);
// RGB to at most n colours of a palette chosen by median cut (filled in `pal`).
bool QuantizeRGBTo8Bit(const uint8_t* rgb, uint32_t w, uint32_t h, uint32_t row, uint8_t* out, uint32_t out_row,
                       uint32_t n, Palette& pal, uint32_t dither);
// 3- or 4-byte pixels to grey: (299 R + 587 G + 114 B + 500) / 1000.
bool ImageToGrayScaleSingle(const uint8_t* src, uint32_t w, uint32_t h, uint32_t bytes_pp, uint32_t row,
                            uint8_t* out, uint32_t out_row);
// True when the squared distance of two colours is at most `tolerance`.
bool ColorCompare(Colorref a, Colorref b, uint32_t tolerance);
bool EightBitToRGB(const uint8_t* src, uint32_t w, uint32_t h, uint32_t row, uint8_t* out, uint32_t out_row,
                   uint32_t colors, const Palette& pal);
bool EightBitToRGBA(const uint8_t* src, uint32_t w, uint32_t h, uint32_t row, uint8_t* out, uint32_t out_row,
                    uint32_t colors, const Palette& pal, uint32_t flags);
bool RGBToRGBA(const uint8_t* src, uint32_t w, uint32_t h, uint32_t row, uint8_t* out, uint32_t out_row,
               uint8_t alpha);
bool SplitRGBAToRGBPlusA(const uint8_t* src, uint32_t w, uint32_t h, uint32_t row, uint8_t* rgb, uint32_t rgb_row,
                         uint8_t* a, uint32_t a_row);
// Planes of one byte per pixel; planes[3] is used for 4-byte pixels only.
bool SplitImage(const uint8_t* src, uint32_t w, uint32_t h, uint32_t bytes_pp, uint32_t row, uint8_t* const planes[4],
                uint32_t plane_row);
bool SetImageChannel(const uint8_t* plane, uint32_t w, uint32_t h, uint32_t plane_row, uint8_t* img,
                     uint32_t bytes_pp, uint32_t row, uint32_t channel);
bool SwapRedBlue(uint8_t* px, uint32_t w, uint32_t h, uint32_t bytes_pp, uint32_t row);
bool InvertBuffer(uint8_t* p, uint64_t n);
// Inverts the colour samples; with `invert_alpha` also the alpha of 4-byte pixels.
bool InvertImage(uint8_t* px, uint32_t w, uint32_t h, uint32_t bytes_pp, uint32_t row, bool invert_alpha);

// Delivery helpers of the readers: a new block at `bpp` from 8-bit indices
// with a palette, or from RGBA pixels (8 bits quantises into `pal`, 1 bit
// thresholds the grey at 128 with a black-and-white palette).
uint8_t* ConvertIndexedDepth(const uint8_t* idx, uint32_t w, uint32_t h, Palette& pal, uint32_t bpp);
uint8_t* ConvertRGBADepth(const uint8_t* rgba, uint32_t w, uint32_t h, uint32_t bpp, Palette* pal);

// --- geometry ---------------------------------------------------------------
bool FlipHorizontal1Bit(uint8_t* px, uint32_t w, uint32_t h, uint32_t row);
bool HorizontalFlipImage(uint8_t* px, uint32_t w, uint32_t h, uint32_t bytes_pp, uint32_t row);
bool VerticalFlipImage(uint8_t* px, uint32_t row, uint32_t h);
// Quarter turns: code 0 = 90 degrees clockwise, 1 = 180, 2 = 270. The
// destination is h x w for codes 0 and 2.
bool QuickRotateImage(const uint8_t* src, uint32_t w, uint32_t h, uint32_t row, uint8_t* dst, uint32_t dst_row,
                      uint32_t code, uint32_t bytes_pp);
bool QuickRotate1Bit(const uint8_t* src, uint32_t w, uint32_t h, uint32_t row, uint8_t* dst, uint32_t dst_row,
                     uint32_t code);
// In place; the buffer is then read with the turned size's stride.
bool QuickRotateImageInPlace(uint8_t* px, uint32_t w, uint32_t h, uint32_t code, uint32_t bytes_pp);
struct Rect { int32_t left, top, right, bottom; };  // right and bottom exclusive
bool CropImage(const uint8_t* src, uint32_t w, uint32_t h, uint32_t row, uint8_t* dst, uint32_t dst_row,
               const Rect& r, uint32_t bytes_pp);
bool Crop1Bit(const uint8_t* src, uint32_t w, uint32_t h, uint32_t row, uint8_t* dst, uint32_t dst_row, const Rect& r);
bool GetOneBitHistogram(const uint8_t* px, uint32_t w, uint32_t h, uint32_t row, uint64_t& zeros, uint64_t& ones);

// --- resampling -------------------------------------------------------------
// Filter codes: 0 box, 1 triangle, 2 Hermite, 3 nearest (quick), 4 Bell,
// 5 B-spline, 6 Lanczos-3, 7 Mitchell, 8 Catmull-Rom, 9 Gaussian, 10 Hanning,
// 11 Hamming, 12 Blackman, 13 Lanczos-2, 14 area average (reduction),
// 15 fast area average (reduction), 16 nearest keeping palette indices,
// 17 bicubic, 18 bilinear. Codes outside 0..18 act as 1.
bool ResizeImage(const uint8_t* src, uint32_t sw, uint32_t sh, uint32_t s_row, uint8_t* dst, uint32_t dw,
                 uint32_t dh, uint32_t d_row, uint32_t bytes_pp, uint32_t filter);
// 8-bit: interpolates values when the palette is a grey ramp, otherwise
// (or with filter 16) takes the nearest index.
bool ResizeImage8(const uint8_t* src, uint32_t sw, uint32_t sh, uint32_t s_row, uint8_t* dst, uint32_t dw,
                  uint32_t dh, uint32_t d_row, const Palette& pal, uint32_t colors, uint32_t filter);
// 1-bit: resamples the coverage of 1 bits and sets a bit where it reaches
// threshold / 255 (filter 16: nearest).
bool ResizeImage1(const uint8_t* src, uint32_t sw, uint32_t sh, uint32_t s_row, uint8_t* dst, uint32_t dw,
                  uint32_t dh, uint32_t d_row, uint32_t threshold, uint32_t filter);
// 1-bit to an 8-bit grey of the coverage; `zero_is_black` says bit 0 is black.
bool ResizeImage1To8Gray(const uint8_t* src, uint32_t sw, uint32_t sh, uint32_t s_row, uint8_t* dst, uint32_t dw,
                         uint32_t dh, uint32_t d_row, uint32_t filter, uint32_t zero_is_black);

}  // namespace wyl::img
