// CISImageEx compositing: overlays that convert the other image to this
// image's kind, the blended overlay, alpha blends, placing the image on a
// canvas of fixed size with an optional frame, the palette entry for a
// colour, and blur or sharpen inside a rectangle.
#include <algorithm>
#include <cstring>

#include "imaging/is_image_ex.h"
#include "imglib/errors.h"

namespace wyl {

namespace {

img::ImageView View(const CISImageEx& im) {
  return {im.GetPixels(), int32_t(im.m_nWidth), int32_t(im.m_nHeight), int32_t(im.m_nBits / 8),
          int32_t(im.GetRowBytes())};
}
img::ConstView CView(const CISImageEx& im) { return img::AsConst(View(im)); }

uint32_t Status(bool ok) {
  const uint32_t e = img::GetLastError();
  return ok ? e : (e ? e : uint32_t(img::kErrMisc));
}

int32_t W(const CISImageEx& im) { return int32_t(im.m_nWidth); }
int32_t H(const CISImageEx& im) { return int32_t(im.m_nHeight); }
int32_t Row(const CISImageEx& im) { return int32_t(im.GetRowBytes()); }

}  // namespace

uint32_t CISImageEx::Overlay(const CISImageEx& other, int32_t x, int32_t y, double opacity) {
  if (!HasImage() || !other.HasImage()) return kISEmpty;
  // The source in this image's kind: the other itself, or a converted copy.
  CISImageEx temp;
  const CISImageEx* src = &other;
  uint32_t s = kISOk;
  switch (m_nBits) {
    case 32:
    case 24:
      if (other.m_nBits != 24) { s = other.ConvertToRGBInto(temp); src = &temp; }
      break;
    case 8:
      if (other.m_nBits != 8) { s = other.ConvertTo8BitInto(temp, nullptr, 0); src = &temp; }
      break;
    case 1:
      if (other.m_nBits != 1) { s = other.ConvertTo1BitInto(temp, 128, 0); src = &temp; }
      break;
    default: return kISBadDepth;
  }
  // A failed conversion is reported and changes nothing.
  if (s) return s;
  if (!src->HasImage()) return kISEmpty;
  bool ok = false;
  switch (m_nBits) {
    case 32: ok = img::OverlayRGBOnRGBA(View(*this), CView(*src), x, y, opacity); break;
    case 24: ok = img::OverlayImage(View(*this), CView(*src), x, y, opacity, 0); break;
    case 8:
      ok = img::Overlay8Bit(View(*this), int(m_nColors), m_Palette, CView(*src), src->m_Palette, x, y, opacity);
      break;
    case 1:
      ok = img::Overlay1Bit(GetPixels(), W(*this), H(*this), Row(*this), src->GetPixels(), W(*src), H(*src), Row(*src),
                            x, y);
      break;
  }
  return Status(ok);
}

uint32_t CISImageEx::OverlayBlended(const CISImageEx& other, int32_t x, int32_t y, int32_t mode, double f,
                                    double g) {
  if (!HasImage() || !other.HasImage()) return kISEmpty;
  // The general overlay takes whole bytes per pixel: a 1-bit image has none.
  if (m_nBits == 1) return kISBadDepth;
  CISImageEx temp;
  const CISImageEx* src = &other;
  if (other.m_nBits != m_nBits) {
    if (uint32_t s = other.ConvertToDepthInto(temp, m_nBits)) return s;
    src = &temp;
  }
  (void)g;
  return Status(img::OverlayImage(View(*this), CView(*src), x, y, f, mode));
}

uint32_t CISImageEx::FitOnCanvas(int32_t tw, int32_t th, uint32_t fill, uint8_t frame, uint32_t frame_colour) {
  if (!HasImage()) return kISEmpty;
  if (tw <= 0 || th <= 0) return kISBadSize;
  int32_t fw = 0, fh = 0;
  GetFitSize(tw, th, fw, fh);
  bool framed = frame != 0;
  if (framed) {
    if (fw >= 2 && fh >= 2) { fw -= 2; fh -= 2; }
    else framed = false;
  }
  if (fw < 1 || fh < 1) return kISEmpty;
  if (uint32_t s = Resize(fw, fh, 0)) return s;
  CISImageEx canvas;
  if (uint32_t s = canvas.CreateFromSize(tw, th, m_nBits)) return s;
  int fill_c = int(fill), frame_c = int(frame_colour);
  auto closest = [&](uint32_t c) {
    return img::FindClosestColor(m_Palette, int(m_nColors), int(c & 255), int((c >> 8) & 255), int((c >> 16) & 255));
  };
  if (m_nBits == 8) {
    if (m_nColors < 256) GetColorIndex(fill);
    if (m_nColors < 256) GetColorIndex(frame_colour);
    fill_c = closest(fill);
    frame_c = closest(frame_colour);
  } else if (m_nBits == 1) {
    fill_c = closest(fill);
    frame_c = closest(frame_colour);
  }
  canvas.CopyPaletteData(*this);
  canvas.CopyAttributes(*this);
  const int32_t x = (tw - fw) / 2, y = (th - fh) / 2;
  uint32_t status = kISOk;
  if (m_nBits == 1) {
    bool ok = img::FillSolidRect1Bit(canvas.GetPixels(), tw, th, Row(canvas), {0, 0, tw - 1, th - 1}, fill_c);
    ok = ok && img::Overlay1Bit(canvas.GetPixels(), tw, th, Row(canvas), GetPixels(), W(*this), H(*this), Row(*this), x, y);
    status = Status(ok);
  } else {
    // A 32-bit canvas is filled and laid like a 24-bit one, opaque where the
    // image does not cover it.
    if (m_nBits == 32)
      for (int32_t j = 0; j < th; ++j) {
        uint8_t* p = canvas.GetPixels() + int64_t(j) * Row(canvas);
        for (int32_t i = 0; i < tw; ++i) p[int64_t(i) * 4 + 3] = 255;
      }
    bool ok = img::FillSolidRect(View(canvas), {0, 0, tw - 1, th - 1}, fill_c);
    ok = ok && img::OverlayImage(View(canvas), CView(*this), x, y, 1.0, 0);
    status = Status(ok);
  }
  if (framed && status == kISOk) {
    const int32_t w = W(*this), h = H(*this);
    const int pts[5][2] = {{x - 1, y - 1}, {x + w, y - 1}, {x + w, y + h}, {x - 1, y + h}, {x - 1, y - 1}};
    bool ok = true;
    for (int i = 0; i < 4 && ok; ++i) {
      if (m_nBits == 1)
        ok = img::DrawLineOn1Bit(canvas.GetPixels(), tw, th, Row(canvas), frame_c, pts[i][0], pts[i][1], pts[i + 1][0],
                                 pts[i + 1][1]);
      else
        ok = img::DrawLineOnImage(View(canvas), frame_c, pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1], 0);
    }
    status = Status(ok);
  }
  if (status) return status;  // the image keeps its resized pixels
  TakeOver(canvas);
  return kISOk;
}

uint32_t CISImageEx::Overlay8BitAlpha(const CISImageEx& other, img::Point p) {
  if (!HasImage() || !other.HasImage()) return kISEmpty;
  if (m_nBits != 24 || other.m_nBits != 8) return kISBadDepth;
  return Status(img::OverlayImage8BitAlphaOnRGB(View(*this), CView(other), other.m_Palette, p.x, p.y));
}

uint32_t CISImageEx::AlphaBlendRGBA(const CISImageEx& other, img::Point p, int32_t mode) {
  if (!HasImage() || !other.HasImage()) return kISEmpty;
  if ((m_nBits != 24 && m_nBits != 32) || (other.m_nBits != 24 && other.m_nBits != 32)) return kISBadDepth;
  // A 24-bit image has no alpha: it lies over this image opaque.
  if (other.m_nBits == 24) return Status(img::OverlayImage(View(*this), CView(other), p.x, p.y, 1.0, 0));
  return Status(img::AlphaBlendRGBA(View(*this), CView(other), p.x, p.y, 1.0, mode));
}

uint32_t CISImageEx::AlphaBlendRGB(const CISImageEx& other, const CISImageEx& alpha, img::Point p) {
  if (!HasImage() || !other.HasImage() || !alpha.HasImage()) return kISEmpty;
  if (m_nBits != 24 || alpha.m_nBits != 8) return kISBadDepth;
  if (other.m_nBits != 24 && other.m_nBits != 32) return kISBadDepth;
  // The alpha plane is read at the other image's size.
  if (alpha.m_nWidth != other.m_nWidth || alpha.m_nHeight != other.m_nHeight) return kISEmpty;
  return Status(img::AlphaBlendRGB(View(*this), CView(other), CView(alpha), p.x, p.y, 1.0));
}

uint32_t CISImageEx::AlphaBlendColor(const CISImageEx& alpha, img::Point p, int32_t colour) {
  if (!HasImage() || !alpha.HasImage()) return kISEmpty;
  if ((m_nBits != 24 && m_nBits != 32) || alpha.m_nBits != 8) return kISBadDepth;
  return Status(img::AlphaBlendColor(View(*this), CView(alpha), uint32_t(colour), p.x, p.y));
}

uint32_t CISImageEx::GetColorIndex(uint32_t colorref) {
  if (m_nBits != 8) return 0;
  const int r = int(colorref & 255), g = int((colorref >> 8) & 255), b = int((colorref >> 16) & 255);
  const int i = img::FindClosestColor(m_Palette, int(std::min<uint32_t>(m_nColors, 256)), r, g, b);
  const uint32_t entry = uint32_t(m_Palette[i][2]) | uint32_t(m_Palette[i][1]) << 8 | uint32_t(m_Palette[i][0]) << 16;
  if (m_nColors < 256 && (m_nColors == 0 || !img::ColorCompare(entry, colorref, 0))) {
    const uint32_t n = m_nColors;
    m_Palette[n][0] = uint8_t(b);
    m_Palette[n][1] = uint8_t(g);
    m_Palette[n][2] = uint8_t(r);
    m_Palette[n][3] = 0;
    m_nColors = n + 1;
    return n;
  }
  return uint32_t(i);
}

namespace {

// Filters the part of the image inside r into a cut-out and lays it back;
// the pixels stay as they were when the filter fails.
template <class F>
uint32_t FilterRect(CISImageEx& im, const img::Rect& r, F filter) {
  const int32_t l = std::max(0, r.left), t = std::max(0, r.top);
  const int32_t rr = std::min(int32_t(im.m_nWidth), r.right), b = std::min(int32_t(im.m_nHeight), r.bottom);
  if (l >= rr || t >= b) return kISEmpty;
  CISImageEx cut;
  if (uint32_t s = cut.CreateFromSize(rr - l, b - t, im.m_nBits)) return s;
  const int32_t bpp = int32_t(im.m_nBits / 8);
  const img::ConstView part{im.GetPixels() + int64_t(im.GetRowBytes()) * t + int64_t(bpp) * l, rr - l, b - t, bpp,
                            int32_t(im.GetRowBytes())};
  if (!filter(part, View(cut))) return Status(false);
  return Status(img::OverlayImage(View(im), CView(cut), l, t, 1.0, 0));
}

}  // namespace

uint32_t CISImageEx::BlurRect(uint32_t percent, const img::Rect& r) {
  if (!HasImage()) return kISEmpty;
  if (m_nBits != 24) return kISBadDepth;
  const double amount = double(percent) / 100.0;
  return FilterRect(*this, r, [&](const img::ConstView& s, const img::ImageView& d) {
    return img::BlurImage(s, d, 3, amount, 7);
  });
}

uint32_t CISImageEx::SharpenRect(uint32_t percent, const img::Rect& r) {
  if (!HasImage()) return kISEmpty;
  if (m_nBits != 24 && m_nBits != 32 && !(m_nBits == 8 && IsGreyRamp())) return kISBadDepth;
  const double amount = double(percent) / 100.0;
  return FilterRect(*this, r, [&](const img::ConstView& s, const img::ImageView& d) {
    return img::SharpenImage(s, d, 3, amount, 7);
  });
}

}  // namespace wyl
