// Image operations of the imaging layer over raw interleaved buffers (rows top
// to bottom with a row stride, samples red first, 1, 3 or 4 bytes a pixel):
// tone and colour adjustments, neighbourhood filters into a result buffer,
// drawing of lines, ellipses, rectangles and polygons, overlays and alpha
// blends, histograms, Perlin noise and seam carving.
//
// Every call sets the calling thread's last error (kErrNone on success) and
// returns false on bad arguments or failure, leaving the destination as it
// was (a filter writes its result buffer only when it succeeds). A channel
// mask has bit c for byte c of a pixel; bytes outside the mask are copied.
#pragma once

#include <cstdint>
#include <vector>

namespace wyl::img {

using Colorref = uint32_t;  // 0x00BBGGRR
using PaletteEntries = const uint8_t (*)[4];  // blue, green, red, reserved
struct Point { int32_t x, y; };

// A view of one buffer: what every call takes first.
struct ImageView {
  uint8_t* px = nullptr;
  int32_t w = 0, h = 0;
  int32_t bpp = 0;   // bytes per pixel 1, 3 or 4
  int32_t row = 0;   // row stride in bytes
  bool Valid() const;
  uint8_t* Row(int32_t y) const { return px + int64_t(y) * row; }
};
struct ConstView {
  const uint8_t* px = nullptr;
  int32_t w = 0, h = 0, bpp = 0, row = 0;
  bool Valid() const;
  const uint8_t* Row(int32_t y) const { return px + int64_t(y) * row; }
};
inline ConstView AsConst(const ImageView& v) { return {v.px, v.w, v.h, v.bpp, v.row}; }

// --- tone and colour, in place -----------------------------------------------
// Noise codes: 0 uniform of amplitude a, 1 Gaussian of deviation a, 2 salt
// and pepper at a fraction a of the pixels, 3 multiplicative of amplitude a;
// b is the mean offset added to every draw; `mono` draws one value a pixel.
// Draws come from the runtime's generator (two draws a sample for code 1).
bool AddNoise(const ImageView& im, int code, double a, double b, uint8_t mono, unsigned mask);
// v' = (v - centre) * (1 + contrast) + centre + brightness * 255, with
// brightness and contrast in -1..1; the centre is the image's mean grey when
// `auto_centre` is non-zero, else centre * 255.
bool AdjustBrightnessContrast(const ImageView& im, double brightness, double contrast, double centre,
                              int auto_centre, unsigned flags);
// v' = 255 (v / 255)^(1 / gamma); gamma > 0.
bool AdjustGamma(const ImageView& im, double gamma, unsigned mask);
// Saturation: each sample moves away from the pixel's grey by the factor x;
// vibrance moves less-saturated pixels more (weight 1 - saturation).
bool ModifyImageSaturation(const ImageView& im, double x);
bool Vibrance(const ImageView& im, double x, unsigned flags);
// Tint shifts green against magenta by t (-255..255).
bool AdjustTint(const ImageView& im, int t, unsigned flags);
// Colour balance: cyan-red, magenta-green and yellow-blue shifts for the
// shadows, midtones and highlights (v[0..8], -100..100), and v[9] non-zero
// keeps each pixel's luminosity.
bool AdjustColorBalance(const ImageView& im, const int v[10], unsigned flags);
// Tables for red, green and blue (and alpha with 4 bytes), 256 bytes each.
bool ApplyLUTs(const ImageView& im, const uint8_t* const tables[4], unsigned flags);
// A sample inside [lo, hi] becomes 255, any other 0.
bool ThresholdFilter(const ImageView& im, int lo, int hi, unsigned mask);
// Levels per channel (0 means 4).
bool PosterizeImage(const ImageView& im, int levels);
// Samples above 127 are inverted (flag 1: RGB only).
bool SolarizeImage(const ImageView& im, unsigned flags);
// Blocks of n x n pixels take their mean.
bool MosaicImage(const ImageView& im, int n);
// Histogram equalisation per channel, or of the brightness (the three
// channels scaled together).
bool HistogramEqualizeImage(const ImageView& im, unsigned mask);
bool BrightnessHistogramEqualizeImage(const ImageView& im);
// Stretches each channel so that `lo` and `hi` fractions of the samples are
// clipped at 0 and 255.
bool HistogramStretchImage(const ImageView& im, double lo, double hi, unsigned mask);

// --- filters through a result buffer -----------------------------------------
// dst has src's size and bytes per pixel; the two must not overlap.
bool GaussianBlurImage(const ConstView& src, const ImageView& dst, double sigma_x, double sigma_y, unsigned mask);
// 3 x 3 blur and sharpen of the given strength (1.0 is the full kernel).
bool BlurImage(const ConstView& src, const ImageView& dst, int size, double amount, unsigned mask);
bool SharpenImage(const ConstView& src, const ImageView& dst, int size, double amount, unsigned mask);
// Window filters of `size` pixels a side: 0 mean, 1 minimum, 2 maximum,
// 3 rank (param 0..size*size-1, clamped), 4 midpoint, 5 range (max - min),
// 6 Laplacian sharpen (2v - mean), 7 edge strength (|v - mean| * 2).
bool FilterImage(const ConstView& src, const ImageView& dst, int size, int type, int param, unsigned mask);
// Median of a size x size window; with threshold > 0 a sample takes the
// median only when it differs from it by more than threshold.
bool MedianFilterImage(const ConstView& src, const ImageView& dst, int size, double threshold, unsigned mask);
// 1-bit rows (MSB first): majority of the window.
bool MedianFilter1Bit(const uint8_t* src, int32_t w, int32_t h, int32_t row, uint8_t* dst, int32_t dst_row,
                      int size);
// dst = src + amount * (src - blur(sigma)) where |src - blur| > threshold.
bool UnsharpMaskImage(const ConstView& src, const ImageView& dst, int threshold, double sigma, double amount,
                      unsigned mask);
// Size x size kernel (row after row); dst = bias + scale * sum / weight,
// weight the kernel's sum (1 when that is 0).
bool Convolve(const ConstView& src, const ImageView& dst, int bias, double scale, const int* kernel, int kw,
              int kh, unsigned mask);
// Edge-preserving bilateral filter over a window of `diameter` pixels.
bool BilateralFilterImage(const ConstView& src, const ImageView& dst, int diameter, int sigma_colour,
                          double sigma_space, unsigned mask);
// Median of `radius`; a sample takes it when it differs by more than threshold.
bool DustAndScratches(const ConstView& src, const ImageView& dst, int radius, int threshold, unsigned mask);
// Mean of `length` samples along the direction `angle` (degrees).
bool MotionBlur(const ConstView& src, const ImageView& dst, double angle, double length, unsigned mask);
// Fills the pixels where the 8-bit mask is non-zero from their surroundings
// (radius a; flag bit 0 picks the fast-marching method, bit 1 a dilated mask).
bool InpaintImage(const ConstView& src, const ImageView& dst, const uint8_t* mask, int32_t mask_row, int radius,
                  unsigned flags);
bool IntersectBuffers(const uint8_t* a, const uint8_t* b, uint8_t* out, uint64_t n);
bool UnionBuffers(const uint8_t* a, const uint8_t* b, uint8_t* out, uint64_t n);
bool XORBuffers(const uint8_t* a, const uint8_t* b, uint8_t* out, uint64_t n);

// --- drawing, in place ---------------------------------------------------------
// A colour is a COLORREF for 3 and 4 bytes, a palette index for 1 byte
// (1-bit calls take 0 or 1). Points outside the image are clipped.
bool DrawLineOn1Bit(uint8_t* px, int32_t w, int32_t h, int32_t row, int colour, int x0, int y0, int x1, int y1);
// flags bit 1: anti-aliased (Wu) on 3- and 4-byte images.
bool DrawLineOnImage(const ImageView& im, int colour, int x0, int y0, int x1, int y1, unsigned flags);
// A line `width` wide with square ends, blended at `opacity`.
bool DrawThickLineOnImage(const ImageView& im, int colour, double opacity, double x0, double y0, double x1,
                          double y1, double width, unsigned flags);
// Outline (filled = 0) or filled ellipse of radii a, b about (cx, cy).
bool DrawEllipseOn1Bit(uint8_t* px, int32_t w, int32_t h, int32_t row, int colour, int cx, int cy, int a, int b,
                       int filled);
bool DrawEllipseOnImage(const ImageView& im, int colour, int cx, int cy, int a, int b, int filled, double opacity,
                        unsigned flags);
// The rectangle includes right and bottom; it is clipped to the image.
struct IRect { int32_t left, top, right, bottom; };
bool FillSolidRect(const ImageView& im, const IRect& r, int colour);
bool FillSolidRect1Bit(uint8_t* px, int32_t w, int32_t h, int32_t row, const IRect& r, int colour);
bool FillTransparentRect(const ImageView& im, const IRect& r, int colour, double opacity);
// Even-odd fill of the polygon (pixel centres inside), blended at opacity.
struct DPoint { double x, y; };
bool PolygonFillImage(const ImageView& im, const DPoint* pts, int n, int colour, double opacity);
bool PolygonFill1Bit(uint8_t* px, int32_t w, int32_t h, int32_t row, const DPoint* pts, int n, int colour);
// Fills the 4-connected region of pixels within `tolerance` (squared
// distance) of the seed's colour with `colour`.
bool FloodFillImage(const ImageView& im, int x, int y, int colour, int tolerance);

// --- compositing ---------------------------------------------------------------
// src (same bytes per pixel as dst, or 3 onto 4) laid at (x, y) and clipped.
// Modes: 0 normal, 1 multiply, 2 screen, 3 darken, 4 lighten, 5 difference,
// 6 add, 7 subtract, 8 overlay; the result is mixed with dst by `opacity`.
bool OverlayImage(const ImageView& dst, const ConstView& src, int x, int y, double opacity, int mode);
// 3-byte src over 4-byte dst; dst keeps its alpha.
bool OverlayRGBOnRGBA(const ImageView& dst, const ConstView& src, int x, int y, double opacity);
// Indexed over indexed: src colours through its palette, mixed by opacity
// and matched to the closest entry of dst's palette.
bool Overlay8Bit(const ImageView& dst, int dst_colors, PaletteEntries dst_pal, const ConstView& src,
                 PaletteEntries src_pal, int x, int y, double opacity);
bool Overlay1Bit(uint8_t* dst, int32_t dw, int32_t dh, int32_t drow, const uint8_t* src, int32_t sw, int32_t sh,
                 int32_t srow, int x, int y);
// 8-bit src whose index is the alpha and whose palette gives the colour,
// over a 3-byte dst.
bool OverlayImage8BitAlphaOnRGB(const ImageView& dst, const ConstView& src, PaletteEntries src_pal, int x, int y);
// 4-byte src over a 3- or 4-byte dst by src alpha times opacity. Mode 0 keeps
// dst alpha; mode 1 composes the alphas (src over dst).
bool AlphaBlendRGBA(const ImageView& dst, const ConstView& src, int x, int y, double opacity, int mode);
// src (3 or 4 bytes) over dst (3 bytes) through a separate 8-bit alpha plane
// of src's size.
bool AlphaBlendRGB(const ImageView& dst, const ConstView& src, const ConstView& alpha, int x, int y,
                   double opacity);
// One colour over dst through an 8-bit alpha plane laid at (x, y).
bool AlphaBlendColor(const ImageView& dst, const ConstView& alpha, Colorref colour, int x, int y);
// Index of the closest palette entry by squared RGB distance (first wins).
int FindClosestColor(PaletteEntries pal, int colors, int r, int g, int b);

// --- measuring and generating ----------------------------------------------------
// 256 counts of the grey (299 R + 587 G + 114 B + 500) / 1000.
bool GetBrightnessHistogram(const ConstView& im, uint32_t hist[256]);
// 256 counts for each of red, green, blue (and alpha with 4 bytes).
bool GetImageChannelHistograms(const ConstView& im, uint32_t hist[4][256]);
// A table that stretches the counts so that lo and hi fractions of `total`
// clip at 0 and 255 (n: levels of the output, 0 = 256; flag 256 inverts).
bool GetStretchedHistogramLUT(const int32_t counts[256], int64_t total, double lo, double hi, int n,
                              uint8_t table[256], unsigned flags);
// A slice at depth z of improved Perlin noise (permutation seeded by `seed`)
// as 8-bit grey; frequency 1/32 per pixel with 4 octaves.
bool GetPerlinNoiseSlice(uint32_t seed, uint8_t* px, int32_t w, int32_t h, int32_t row, double z);
// Content-aware width change: removes (delta < 0) or inserts (delta > 0)
// |delta| seams of least gradient energy. dst is (w + delta) x h of the same
// bytes per pixel. A mask (8 bits, src's size) with values above 128 keeps
// pixels, and values from 1 to 128 have them removed first; `weight` scales
// the mask's effect.
bool SeamCarve(const ConstView& src, const uint8_t* mask, int32_t mask_row, const ImageView& dst, int delta,
               uint16_t weight);

}  // namespace wyl::img

namespace wyl::img {

// Mean of `samples` points along the arc of `degrees` about the centre.
bool RadialBlur(const ConstView& src, const ImageView& dst, double degrees, double samples, Point centre,
                unsigned mask);
// Mean of 16 points along the ray to the centre, scaled from 1 down to 1 - amount.
bool ZoomBlur(const ConstView& src, const ImageView& dst, double amount, Point centre, unsigned mask);
// A soft glow: the lighter of the pixel and its blur of `sigma`, brightened
// by `bright` (0..1), mixed in by `amount` (0..1); mode 1 darkens instead.
bool GauzyImage(const ConstView& src, const ImageView& dst, double sigma, double amount, double bright, int mode);
// Contrast mask: the inverted grey blurred by `radius` laid over the image by
// overlay blending with strength `amount` (0..1). In place.
bool ContrastMaskImage(const ImageView& im, int radius, double amount);

// --- effects (ops_image_effects.cpp) -------------------------------------------
// Automatic brightness of a 3-byte buffer: a gamma curve moves the mean
// brightness to `target` (0..255), its gain limited to `limit` percent.
// flags bit 0: one curve from each channel's own mean (removes a cast);
// otherwise one curve from the brightness mean for all three channels.
bool AutoBrightnessRGB(uint8_t* px, int32_t w, int32_t h, int32_t row, int target, int limit, unsigned flags);
// Duotone: each pixel's grey mapped onto black - `colour` - white.
bool DuotoneImage(const ImageView& im, Colorref colour, unsigned flags);
// Clustered-dot halftone of cell `size` pixels: a dot per cell whose area
// follows the darkness. `per_channel` screens each channel on its own,
// otherwise the grey (black dots on white).
bool HalftoneImage(const ImageView& im, int size, uint8_t per_channel);
// Glows of a 4-byte buffer's alpha shape in `colour`, `size` pixels wide
// with strength `amount` (0..1): inside along the edges, or outside around
// the shape (the alpha grows by the glow). `reserved` must be null.
bool InnerGlowRGBA(uint8_t* px, int32_t w, int32_t h, int32_t row, int size, double amount, Colorref colour,
                   const void* reserved, unsigned flags);
bool OuterGlowRGBA(uint8_t* px, int32_t w, int32_t h, int32_t row, int size, double amount, Colorref colour,
                   const void* reserved, unsigned flags);
// Histogram matching: each masked channel remapped so that its
// cumulative histogram follows that of the 256 `target` counts.
bool HistogramSpecification(const ImageView& im, const uint32_t target[256], unsigned mask);
// Brightness stretch: the brightness whose `lo` and `hi` fractions are
// clipped is stretched to 0..255, the three channels scaled together; `gap`
// levels are left free at both ends. flags 256: also clip at the ends,
// 512: keep the mean brightness.
bool BrightnessHistogramStretchImage(const ImageView& im, double lo, double hi, int gap, unsigned flags);
// Crackle (craquelure) of a 3-byte buffer into dst: a net of cracks about
// `size` pixels apart, darkened by `depth` (0..255); flags bit 0 draws the
// cracks flat, otherwise lit from the top left.
bool CrackleRGB(const uint8_t* src, int32_t w, int32_t h, int32_t row, uint8_t* dst, int32_t dst_row, int size,
                int depth, unsigned flags);
// A drop shadow offset by (dx, dy), blurred by `radius`, in `colour` with
// `opacity` percent. The result is a new block (C heap, the caller frees it
// with FreeBlock) of the grown size *out_w x *out_h and the input's bytes a
// pixel; *image_x, *image_y say where the input lies in it. The shape is the
// alpha of 4-byte input, the whole rectangle otherwise; the new area is
// transparent for 4 bytes and white for 3. flags 1: keep the input's size,
// 2: the shadow alone; not both.
bool DropShadow(const ConstView& im, uint8_t** out_px, int32_t* out_w, int32_t* out_h, int dx, int dy, int radius,
                Colorref colour, int opacity, int64_t* image_x, int64_t* image_y, unsigned flags);

}  // namespace wyl::img
