// CISImageEx image operations: tone and colour adjustments in place, filters
// through a result buffer, drawing, generating and measuring. Each member
// runs the shared tests on entry, then one or a few calls of the imaging
// layer (imglib/ops_image.h), and returns the layer's last error.
#include <cmath>
#include <cstring>
#include <new>

#include "imaging/is_image_ex.h"
#include "imglib/errors.h"

namespace wyl {

namespace {

// The depth classes of the operations.
enum class Depth { A, B, C, D, E };

// Emptiness first, then the depth of this image by its class.
uint32_t Test(const CISImageEx& im, Depth cls) {
  if (!im.HasImage()) return kISEmpty;
  const uint32_t b = im.m_nBits;
  if (b == 24 || b == 32) return kISOk;
  const bool grey = b == 8 && im.IsGreyRamp();
  switch (cls) {
    case Depth::A: return b == 8 ? (grey ? kISOk : kISEmpty) : kISBadDepth;
    case Depth::B: return grey ? kISOk : kISEmpty;
    case Depth::C: return kISEmpty;
    case Depth::D: return kISBadDepth;
    case Depth::E: return grey ? kISOk : kISBadDepth;
  }
  return kISBadDepth;
}

img::ImageView View(const CISImageEx& im) {
  return {im.GetPixels(), int32_t(im.m_nWidth), int32_t(im.m_nHeight), int32_t(im.m_nBits / 8),
          int32_t(im.GetRowBytes())};
}
img::ConstView CView(const CISImageEx& im) { return img::AsConst(View(im)); }

// The layer's code after a call: a call that failed without saying why is a
// miscellaneous error, never success.
uint32_t Status(bool ok) {
  const uint32_t e = img::GetLastError();
  return ok ? e : (e ? e : uint32_t(img::kErrMisc));
}

// The result-buffer pattern: a result like this image, the layer writes it
// from this image's pixels, and the image takes it over. When the call
// fails, the result is dropped and the image keeps its pixels.
template <class F>
uint32_t ThroughResult(CISImageEx& im, F&& call) {
  CISImageEx result;
  if (uint32_t s = result.CreateLike(im)) return s;
  const bool ok = call(CView(im), View(result));
  const uint32_t s = Status(ok);
  if (!ok) return s;
  im.TakeOver(result);
  return s;
}

constexpr unsigned kRGB = 7;  // the colour channels; alpha is carried over

}  // namespace

// --- colour and tone, in place --------------------------------------------------------

uint32_t CISImageEx::AddNoise(int32_t type, double a, double b, uint8_t c) {
  if (uint32_t s = Test(*this, Depth::A)) return s;
  static const int kCode[4] = {0, 2, 1, 3};
  if (type < 0 || type > 3) return kISOk;  // no call for other types
  return Status(img::AddNoise(View(*this), kCode[type], a, b, c, kRGB));
}

uint32_t CISImageEx::AdjustBrightnessContrast(double a, double b, uint8_t c, uint8_t d, double e) {
  if (uint32_t s = Test(*this, Depth::B)) return s;
  return Status(img::AdjustBrightnessContrast(View(*this), a, b, d ? e : 0.0, d ? 0 : 1, c ? 256u : 1u));
}

uint32_t CISImageEx::AdjustColorBalance(int32_t v0, int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5,
                                        int32_t v6, int32_t v7, int32_t v8, int32_t v9) {
  if (uint32_t s = Test(*this, Depth::C)) return s;
  const int v[10] = {v0, v1, v2, v3, v4, v5, v6, v7, v8, v9};
  return Status(img::AdjustColorBalance(View(*this), v, 0));
}

uint32_t CISImageEx::AdjustGamma(double g) {
  if (uint32_t s = Test(*this, Depth::B)) return s;
  return Status(img::AdjustGamma(View(*this), g, kRGB));
}

uint32_t CISImageEx::AdjustSaturation(double x, uint8_t vibrance) {
  if (uint32_t s = Test(*this, Depth::D)) return s;
  return Status(vibrance ? img::Vibrance(View(*this), x, 0) : img::ModifyImageSaturation(View(*this), x));
}

uint32_t CISImageEx::AdjustTint(int32_t t) {
  if (uint32_t s = Test(*this, Depth::C)) return s;
  return Status(img::AdjustTint(View(*this), t, 0));
}

uint32_t CISImageEx::ApplyLUTs(const uint8_t* const tables[4]) {
  if (uint32_t s = Test(*this, Depth::C)) return s;
  if (!tables) return kISEmpty;
  return Status(img::ApplyLUTs(View(*this), tables, 0));
}

uint32_t CISImageEx::Despeckle() {
  if (!HasImage()) return kISEmpty;
  if (m_nBits == 1 || (m_nBits == 8 && !IsGreyRamp())) return kISBadDepth;
  // A 3 x 3 median that only replaces samples far from it.
  return ThroughResult(*this, [](const img::ConstView& s, const img::ImageView& r) {
    return img::MedianFilterImage(s, r, 3, 16.0, kRGB);
  });
}

uint32_t CISImageEx::EqualizeBrightness(uint8_t, uint8_t) {
  if (uint32_t s = Test(*this, Depth::C)) return s;
  return Status(img::BrightnessHistogramEqualizeImage(View(*this)));
}

uint32_t CISImageEx::EqualizeHistogram(uint8_t, uint8_t) {
  if (uint32_t s = Test(*this, Depth::B)) return s;
  return Status(img::HistogramEqualizeImage(View(*this), kRGB));
}

uint32_t CISImageEx::Mosaic(int32_t n) {
  if (!HasImage()) return kISEmpty;
  if (m_nBits == 1) return kISEmpty;
  return Status(img::MosaicImage(View(*this), n));
}

uint32_t CISImageEx::Posterize() {
  if (uint32_t s = Test(*this, Depth::C)) return s;
  return Status(img::PosterizeImage(View(*this), 0));
}

uint32_t CISImageEx::Solarize() {
  if (uint32_t s = Test(*this, Depth::C)) return s;
  return Status(img::SolarizeImage(View(*this), 1));
}

uint32_t CISImageEx::StretchHistogram(double a, double b, int32_t, uint8_t) {
  if (uint32_t s = Test(*this, Depth::B)) return s;
  return Status(img::HistogramStretchImage(View(*this), a, b, kRGB));
}

uint32_t CISImageEx::Threshold(int32_t a, int32_t b) {
  if (uint32_t s = Test(*this, Depth::A)) return s;
  return Status(img::ThresholdFilter(View(*this), a, b, kRGB));
}

uint32_t CISImageEx::AutoBrightness(int32_t a, int32_t b, uint8_t c) {
  if (!HasImage()) return kISEmpty;
  if (m_nBits != 24) return kISEmpty;
  const img::ImageView v = View(*this);
  return Status(img::AutoBrightnessRGB(v.px, v.w, v.h, v.row, a, b, c ^ 1u));
}

uint32_t CISImageEx::Duotone(int32_t a) {
  if (uint32_t s = Test(*this, Depth::C)) return s;
  return Status(img::DuotoneImage(View(*this), img::Colorref(a), 0));
}

uint32_t CISImageEx::Halftone(int32_t a, uint8_t b) {
  if (uint32_t s = Test(*this, Depth::C)) return s;
  return Status(img::HalftoneImage(View(*this), a, b));
}

uint32_t CISImageEx::InnerGlow(int32_t a, double b, int32_t c) {
  if (!HasImage() || m_nBits != 32) return kISEmpty;
  const img::ImageView v = View(*this);
  return Status(img::InnerGlowRGBA(v.px, v.w, v.h, v.row, a, b, img::Colorref(c), nullptr, 0));
}

uint32_t CISImageEx::OuterGlow(int32_t a, double b, int32_t c) {
  if (!HasImage() || m_nBits != 32) return kISEmpty;
  const img::ImageView v = View(*this);
  return Status(img::OuterGlowRGBA(v.px, v.w, v.h, v.row, a, b, img::Colorref(c), nullptr, 0));
}

uint32_t CISImageEx::SpecifyHistogram(const uint32_t target[256]) {
  if (uint32_t s = Test(*this, Depth::B)) return s;
  if (!target) return kISEmpty;
  return Status(img::HistogramSpecification(View(*this), target, kRGB));
}

uint32_t CISImageEx::StretchBrightness(double a, double b, int32_t c, uint8_t d, uint8_t e) {
  if (uint32_t s = Test(*this, Depth::C)) return s;
  return Status(img::BrightnessHistogramStretchImage(View(*this), a, b, c, (unsigned(d) * 512u) | (unsigned(e) * 256u)));
}

uint32_t CISImageEx::Crackle(int32_t a, int32_t b, uint8_t c) {
  if (!HasImage() || m_nBits != 24) return kISEmpty;
  CISImageEx result;
  if (result.CreateLike(*this) || !result.HasImage()) return kISNoMemory;
  const img::ImageView s = View(*this), d = View(result);
  const bool ok = img::CrackleRGB(s.px, s.w, s.h, s.row, d.px, d.row, a, b, c ^ 1u);
  const uint32_t st = Status(ok);
  if (ok) TakeOver(result);
  return st;
}

uint32_t CISImageEx::DropShadow(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, uint8_t f, uint8_t g) {
  if (uint32_t s = Test(*this, Depth::C)) return s;
  if (f && g) return kISEmpty;
  uint8_t* block = nullptr;
  int32_t nw = 0, nh = 0;
  int64_t ox = 0, oy = 0;  // where the picture lies in the result; not needed here
  const bool ok = img::DropShadow(CView(*this), &block, &nw, &nh, a, b, c, img::Colorref(d), e, &ox, &oy,
                                  (unsigned(g) * 2u) | (f ? 1u : 0u));
  const uint32_t st = Status(ok);
  if (!ok || !block) return st;
  // The result keeps this image's kind and attributes at the layer's new size.
  CISImageEx grown;
  grown.AttachLibraryBuffer(block, uint32_t(nw), uint32_t(nh), m_nBits, 0, nullptr);
  grown.CopyAttributes(*this);
  TakeOver(grown);
  return st;
}

// --- filters through a result buffer -----------------------------------------------------

uint32_t CISImageEx::AdaptiveUnsharpMask(int32_t a, double b, int32_t c) {
  if (uint32_t s = Test(*this, Depth::A)) return s;
  return ThroughResult(*this, [&](const img::ConstView& s, const img::ImageView& r) {
    return img::UnsharpMaskImage(s, r, c, double(a), b, kRGB);
  });
}

uint32_t CISImageEx::BilateralFilter(int32_t a, int32_t b, double c, uint8_t) {
  if (uint32_t s = Test(*this, Depth::A)) return s;
  return ThroughResult(*this, [&](const img::ConstView& s, const img::ImageView& r) {
    return img::BilateralFilterImage(s, r, a, b, c, kRGB);
  });
}

// Blur and Sharpen report the layer's error too (and keep the pixels when
// it fails), so that a failed filter is never taken for a done one.
uint32_t CISImageEx::Blur(uint32_t percent) {
  if (uint32_t s = Test(*this, Depth::A)) return s;
  const double amount = double(percent) / 100.0;
  return ThroughResult(*this, [&](const img::ConstView& s, const img::ImageView& r) {
    return img::BlurImage(s, r, 3, amount, kRGB);
  });
}

uint32_t CISImageEx::Sharpen(uint32_t percent) {
  if (uint32_t s = Test(*this, Depth::E)) return s;
  const double amount = double(percent) / 100.0;
  return ThroughResult(*this, [&](const img::ConstView& s, const img::ImageView& r) {
    return img::SharpenImage(s, r, 3, amount, kRGB);
  });
}

uint32_t CISImageEx::Convolve(const int32_t* kernel, int32_t size) {
  if (uint32_t s = Test(*this, Depth::A)) return s;
  if (!kernel || size < 1) return kISEmpty;
  return ThroughResult(*this, [&](const img::ConstView& s, const img::ImageView& r) {
    return img::Convolve(s, r, 0, 1.0, kernel, size, size, kRGB);
  });
}

uint32_t CISImageEx::DustAndScratches(int32_t a, int32_t b) {
  if (uint32_t s = Test(*this, Depth::A)) return s;
  return ThroughResult(*this, [&](const img::ConstView& s, const img::ImageView& r) {
    return img::DustAndScratches(s, r, a, b, kRGB);
  });
}

uint32_t CISImageEx::Filter(int32_t type, int32_t size, double p) {
  if (!HasImage()) return kISEmpty;
  if (m_nBits == 1) {
    if (type != 7) return kISBadDepth;
    CISImageEx result;
    if (uint32_t s = result.CreateLike(*this)) return s;
    const bool ok = img::MedianFilter1Bit(GetPixels(), int32_t(m_nWidth), int32_t(m_nHeight), int32_t(GetRowBytes()),
                                          result.GetPixels(), int32_t(result.GetRowBytes()), size);
    const uint32_t s = Status(ok);
    if (ok) TakeOver(result);
    return s;
  }
  if (m_nBits == 8 && !IsGreyRamp()) return kISEmpty;
  if (m_nBits != 8 && m_nBits != 24 && m_nBits != 32) return kISBadDepth;
  // A type outside the table runs no filter and keeps the pixels.
  if (type < 0 || type > 7) return kISEmpty;
  // The layer's filter numbers: types 5 and 6 ask for 6 and 7 (5 is never used).
  static const int kLibFilter[7] = {0, 1, 2, 3, 4, 6, 7};
  return ThroughResult(*this, [&](const img::ConstView& s, const img::ImageView& r) {
    if (type == 7) return img::MedianFilterImage(s, r, size, p, kRGB);
    const int param = type == 3 ? int(std::trunc(p)) : 0;
    return img::FilterImage(s, r, size, kLibFilter[type], param, kRGB);
  });
}

uint32_t CISImageEx::GaussianBlur(double a) {
  if (uint32_t s = Test(*this, Depth::A)) return s;
  return ThroughResult(*this, [&](const img::ConstView& s, const img::ImageView& r) {
    return img::GaussianBlurImage(s, r, a, a, kRGB);
  });
}

uint32_t CISImageEx::Inpaint(const CISImageEx& mask, int32_t a, uint8_t b, uint8_t c) {
  if (!HasImage() || !mask.HasImage()) return kISEmpty;
  if (m_nBits == 1 || mask.m_nBits != 8) return kISEmpty;
  // The layer reads the mask at this image's size.
  if (mask.m_nWidth != m_nWidth || mask.m_nHeight != m_nHeight) return kISEmpty;
  const unsigned flags = (unsigned(c) * 2) | b;
  return ThroughResult(*this, [&](const img::ConstView& s, const img::ImageView& r) {
    return img::InpaintImage(s, r, mask.GetPixels(), int32_t(mask.GetRowBytes()), a, flags);
  });
}

uint32_t CISImageEx::MotionBlur(double a, double b) {
  if (uint32_t s = Test(*this, Depth::A)) return s;
  return ThroughResult(*this, [&](const img::ConstView& s, const img::ImageView& r) {
    return img::MotionBlur(s, r, a, b, kRGB);
  });
}

uint32_t CISImageEx::UnsharpMask(int32_t a, double b, double c) {
  if (uint32_t s = Test(*this, Depth::A)) return s;
  // The layer takes the second double first: (threshold, radius, amount).
  return ThroughResult(*this, [&](const img::ConstView& s, const img::ImageView& r) {
    return img::UnsharpMaskImage(s, r, a, c, b, kRGB);
  });
}

uint32_t CISImageEx::RadialBlur(double a, double b, img::Point c) {
  if (uint32_t s = Test(*this, Depth::A)) return s;
  return ThroughResult(*this, [&](const img::ConstView& s, const img::ImageView& r) {
    return img::RadialBlur(s, r, a, b, c, kRGB);
  });
}

uint32_t CISImageEx::ZoomBlur(double a, img::Point c) {
  if (uint32_t s = Test(*this, Depth::A)) return s;
  return ThroughResult(*this, [&](const img::ConstView& s, const img::ImageView& r) {
    return img::ZoomBlur(s, r, a, c, kRGB);
  });
}

// A result that holds no pixels gives 1.
uint32_t CISImageEx::Gauzy(double a, double b, double c, int32_t d) {
  if (uint32_t s = Test(*this, Depth::C)) return s;
  CISImageEx result;
  if (result.CreateLike(*this) || !result.HasImage()) return kISNoMemory;
  const bool ok = img::GauzyImage(CView(*this), View(result), a, b, c, d);
  const uint32_t s = Status(ok);
  if (ok) TakeOver(result);
  return s;
}

uint32_t CISImageEx::ContrastMask(double x, uint8_t a) {
  if (uint32_t s = Test(*this, Depth::C)) return s;
  return Status(img::ContrastMaskImage(View(*this), a, x));
}

namespace {
template <class F>
uint32_t Bytewise(CISImageEx& im, const CISImageEx& other, F op) {
  if (!im.HasImage() || !other.HasImage()) return kISEmpty;
  if (!im.SameFormat(other)) return kISEmpty;
  const uint64_t n = uint64_t(im.GetRowBytes()) * im.m_nHeight;
  CISImageEx result;
  if (uint32_t s = result.CreateLike(im)) return s;
  const bool ok = op(im.GetPixels(), other.GetPixels(), result.GetPixels(), n);
  const uint32_t s = Status(ok);
  if (ok) im.TakeOver(result);
  return s;
}
}  // namespace

uint32_t CISImageEx::IntersectWith(const CISImageEx& other) { return Bytewise(*this, other, img::IntersectBuffers); }
uint32_t CISImageEx::UnionWith(const CISImageEx& other) { return Bytewise(*this, other, img::UnionBuffers); }
uint32_t CISImageEx::XorWith(const CISImageEx& other) { return Bytewise(*this, other, img::XORBuffers); }

// --- drawing and generating, in place -------------------------------------------------------

uint32_t CISImageEx::DrawLine(img::Point p1, img::Point p2, int32_t colour, double opacity, uint8_t smooth,
                              uint32_t width, int32_t e, int32_t f) {
  if (!HasImage()) return kISEmpty;
  if (m_nBits == 1)
    return Status(img::DrawLineOn1Bit(GetPixels(), int32_t(m_nWidth), int32_t(m_nHeight), int32_t(GetRowBytes()),
                                      colour, p1.x, p1.y, p2.x, p2.y));
  if (m_nBits != 8 && m_nBits != 24 && m_nBits != 32) return kISOk;
  if (width <= 1) return Status(img::DrawLineOnImage(View(*this), colour, p1.x, p1.y, p2.x, p2.y, unsigned(smooth) * 2));
  (void)e;
  (void)f;
  // Only the thick line uses the opacity.
  return Status(img::DrawThickLineOnImage(View(*this), colour, opacity, p1.x, p1.y, p2.x, p2.y, double(width),
                                          unsigned(smooth) * 4 + 1));
}

uint32_t CISImageEx::DrawEllipse(img::Point centre, int32_t a, int32_t b, int32_t colour, uint8_t d, double e,
                                 uint8_t f) {
  if (!HasImage()) return kISEmpty;
  if (m_nBits == 1)
    return Status(img::DrawEllipseOn1Bit(GetPixels(), int32_t(m_nWidth), int32_t(m_nHeight), int32_t(GetRowBytes()),
                                         colour, centre.x, centre.y, a, b, d));
  if (m_nBits != 8 && m_nBits != 24 && m_nBits != 32) return kISOk;
  return Status(img::DrawEllipseOnImage(View(*this), colour, centre.x, centre.y, a, b, d, e, unsigned(f) * 8 + 2));
}

uint32_t CISImageEx::PaintRect(const img::IRect& r, int32_t colour, double opacity) {
  if (!HasImage()) return kISEmpty;
  if (m_nBits == 1)
    return Status(img::FillSolidRect1Bit(GetPixels(), int32_t(m_nWidth), int32_t(m_nHeight), int32_t(GetRowBytes()),
                                         r, colour));
  if (m_nBits == 8) return Status(img::FillSolidRect(View(*this), r, colour));
  if (m_nBits != 24 && m_nBits != 32) return kISOk;
  // Exactly 1.0 is a solid fill; anything else (a NaN too) goes transparent.
  if (opacity == 1.0) return Status(img::FillSolidRect(View(*this), r, colour));
  return Status(img::FillTransparentRect(View(*this), r, colour, std::isnan(opacity) ? 0.0 : opacity));
}

uint32_t CISImageEx::FillPolygon(int32_t colour, double opacity, const std::vector<img::DPoint>& vertices,
                                 uint8_t smooth) {
  if (!HasImage()) return kISEmpty;
  std::vector<img::DPoint> pts;
  try {
    pts.assign(vertices.begin(), vertices.end());
  } catch (const std::bad_alloc&) {
    return kISNoMemory;
  }
  (void)smooth;
  if (m_nBits == 1)
    return Status(img::PolygonFill1Bit(GetPixels(), int32_t(m_nWidth), int32_t(m_nHeight), int32_t(GetRowBytes()),
                                       pts.data(), int(pts.size()), colour));
  if (m_nBits != 8 && m_nBits != 24 && m_nBits != 32) return kISOk;
  return Status(img::PolygonFillImage(View(*this), pts.data(), int(pts.size()), colour, opacity));
}

uint32_t CISImageEx::FloodFill(img::Point p, int32_t a, int32_t b) {
  if (uint32_t s = Test(*this, Depth::D)) return s;
  return Status(img::FloodFillImage(View(*this), p.x, p.y, a, b));
}

uint32_t CISImageEx::CreatePerlinNoise(int32_t width, int32_t height, double z) {
  Free();
  if (width <= 0 || height <= 0) return kISBadSize;
  if (uint32_t s = Create(uint32_t(width), uint32_t(height), 8)) return s;
  SetGreyPalette();
  return Status(img::GetPerlinNoiseSlice(0, GetPixels(), width, height, int32_t(GetRowBytes()), z));
}

uint32_t CISImageEx::SeamCarve(int32_t delta, const CISImageEx& mask, CISImageEx& out, uint16_t p) const {
  if (!HasImage()) return kISEmpty;
  if (m_nBits != 24 && m_nBits != 32) return kISBadDepth;
  const int64_t nw = int64_t(m_nWidth) + delta;
  if (nw < 1) return kISEmpty;
  // The layer reads the mask at this image's size, one byte a pixel.
  if (mask.HasImage() && (mask.m_nBits != 8 || mask.m_nWidth != m_nWidth || mask.m_nHeight != m_nHeight))
    return kISEmpty;
  if (&out == this || &out == &mask) return kISEmpty;
  if (uint32_t s = out.Create(uint32_t(nw), m_nHeight, m_nBits)) return s;
  const bool ok = img::SeamCarve(CView(*this), mask.HasImage() ? mask.GetPixels() : nullptr,
                                 mask.HasImage() ? int32_t(mask.GetRowBytes()) : 0, View(out), delta, p);
  return Status(ok);
}

// --- measuring --------------------------------------------------------------------------------

uint32_t CISImageEx::GetOneBitHistogram(uint64_t counts[2]) const {
  if (!HasImage() || m_nBits != 1 || !counts) return kISEmpty;
  return Status(img::GetOneBitHistogram(GetPixels(), m_nWidth, m_nHeight, GetRowBytes(), counts[0], counts[1]));
}

uint32_t CISImageEx::GetBrightnessHistogram(uint32_t histogram[256]) const {
  if (uint32_t s = Test(*this, Depth::C)) return s;
  return Status(img::GetBrightnessHistogram(CView(*this), histogram));
}

uint32_t CISImageEx::GetChannelHistograms(uint32_t histograms[4][256]) const {
  if (uint32_t s = Test(*this, Depth::C)) return s;
  return Status(img::GetImageChannelHistograms(CView(*this), histograms));
}

uint32_t CISImageEx::GetStretchedHistogramLUT(const int32_t counts[256], uint8_t table[256], double a, double b,
                                              int32_t n, uint8_t f) const {
  if (!counts || !table) return kISEmpty;
  // Summed in 64 bits: counts of a large picture overflow 32.
  int64_t total = 0;
  for (int i = 0; i < 256; ++i) total += counts[i];
  return Status(img::GetStretchedHistogramLUT(counts, total, a, b, n, table, unsigned(f) * 256));
}

}  // namespace wyl
