// CISImageEx geometry: crops, canvas, tiling, diagonal split, flips, quarter
// turns and resampling through the imaging layer or the own bilinear
// two-pass resampler (filter code 20).
#include <algorithm>
#include <cstring>

#include "imaging/2pass_scale.h"
#include "imaging/is_image_ex.h"
#include "imglib/pixel_ops.h"

namespace wyl {

namespace {

inline uint32_t Last() { return img::GetLastError(); }

// The own bilinear resampler over 24- or 32-bit pixels; false when it could
// not allocate its temporary.
bool OwnBilinear(const CISImageEx& src, CISImageEx& dst) {
  try {
    if (src.m_nBits == 24) {
      C2PassScale<CBilinearFilter, CDataRGB_UBYTE> s;
      s.Scale(reinterpret_cast<const RGB24Pixel*>(src.GetPixels()), src.m_nWidth, src.m_nHeight,
              reinterpret_cast<RGB24Pixel*>(dst.GetPixels()), dst.m_nWidth, dst.m_nHeight);
    } else {
      C2PassScale<CBilinearFilter, CDataRGBA_UBYTE> s;
      s.Scale(reinterpret_cast<const RGBA32Pixel*>(src.GetPixels()), src.m_nWidth, src.m_nHeight,
              reinterpret_cast<RGBA32Pixel*>(dst.GetPixels()), dst.m_nWidth, dst.m_nHeight);
    }
  } catch (const std::bad_alloc&) {
    img::SetLastError(img::kErrOutOfMemory);
    return false;
  }
  img::SetLastError(img::kErrNone);
  return true;
}

// Scale-to-fit family: a 24-bit image of (w, h) filled by the own resampler.
uint32_t ScaleInto(CISImageEx& self, const CISImageEx& src, int32_t w, int32_t h) {
  if (!src.HasImage()) return kISEmpty;
  if (src.m_nBits != 24 || w < 1 || h < 1) return kISEmpty;
  CISImageEx tmp;
  uint32_t s = tmp.Create(uint32_t(w), uint32_t(h), 24);
  if (s) return s;  // the image keeps its pixels when the new ones cannot be made
  if (!OwnBilinear(src, tmp)) return kISNoMemory;
  self.Free();
  std::swap(self.m_pOwn, tmp.m_pOwn);
  self.m_bLibBlock = 0;
  self.m_nWidth = tmp.m_nWidth;
  self.m_nHeight = tmp.m_nHeight;
  self.m_nBits = 24;
  self.m_nColors = 0;
  return kISOk;
}

void FitSize(const CISImageEx& src, int32_t w, int32_t h, int32_t& ow, int32_t& oh) {
  const double a = double(src.m_nHeight) / double(src.m_nWidth);
  oh = int32_t(w * a);
  if (h < oh) {
    oh = h;
    ow = int32_t(h / a);
  } else {
    ow = w;
  }
}

}  // namespace

uint32_t CISImageEx::ResizeFrom(const CISImageEx& src, int32_t w, int32_t h, uint32_t f, bool g, bool q) {
  if (q) f = 3;
  if (!src.HasImage()) return kISEmpty;
  if (w < 1 || h < 1) return kISBadSize;
  if (uint32_t(w) == src.m_nWidth && uint32_t(h) == src.m_nHeight) return Copy(src);
  if (&src == this) {
    CISImageEx tmp;
    uint32_t s = tmp.ResizeFrom(*this, w, h, f, g, q);
    return s ? s : TakeOver(tmp);
  }
  const bool to_grey = g && src.m_nBits == 1;
  uint32_t s = Create(uint32_t(w), uint32_t(h), to_grey ? 8 : src.m_nBits);
  if (s) return s;
  const bool grows = src.m_nWidth < uint32_t(w) || src.m_nHeight < uint32_t(h);
  const uint8_t* sp = src.GetPixels();
  const uint32_t sw = src.m_nWidth, sh = src.m_nHeight, sr = src.GetRowBytes();
  bool ok;
  switch (src.m_nBits) {
    case 32:
    case 24:
      if (f == 20) {
        if (!OwnBilinear(src, *this)) {
          Free();
          return Last();
        }
        ok = true;
        break;
      }
      if (src.m_nBits == 24 && (f == 14 || f == 15) && grows) f = 17;
      ok = img::ResizeImage(sp, sw, sh, sr, GetPixels(), uint32_t(w), uint32_t(h), GetRowBytes(), src.m_nBits / 8, f);
      break;
    case 8:
      if (f == 15) f = 14;
      else if (f != 14 && f != 16 && f != 18) f = 16;
      if (f == 14 && grows) f = 16;
      ok = img::ResizeImage8(sp, sw, sh, sr, GetPixels(), uint32_t(w), uint32_t(h), GetRowBytes(), src.GetPalette(),
                             src.m_nColors, f);
      break;
    case 1:
      if (to_grey) {
        if (f > 16) f = 16;
        else if (f == 15) f = 14;
        ok = img::ResizeImage1To8Gray(sp, sw, sh, sr, GetPixels(), uint32_t(w), uint32_t(h), GetRowBytes(), f,
                                      src.m_Palette[0][2] == 0 ? 1 : 0);
      } else {
        if (f == 15) f = 14;
        else if (f != 14 && f != 16) f = 16;
        uint32_t k = 192;
        if (!grows) {
          uint64_t zeros = 0, ones = 0;
          img::GetOneBitHistogram(sp, sw, sh, sr, zeros, ones);
          if (zeros > ones) k = 64;
        } else if (f == 14) {
          f = 16;
        }
        ok = img::ResizeImage1(sp, sw, sh, sr, GetPixels(), uint32_t(w), uint32_t(h), GetRowBytes(), k, f);
      }
      break;
    default:
      Free();
      return kISBadDepth;
  }
  if (!ok) {
    s = Last();
    Free();
    return s ? s : kISEmpty;
  }
  if (to_grey) {
    SetGreyPalette();
  } else {
    m_nColors = src.m_nColors;
    std::memcpy(m_Palette, src.m_Palette, sizeof(m_Palette));
  }
  m_nType = src.m_nType;
  m_dFileResX = double(int64_t(src.m_dFileResX));
  m_dFileResY = double(int64_t(src.m_dFileResY));
  m_nFileResUnit = src.m_nFileResUnit;
  return kISOk;
}

uint32_t CISImageEx::Resize(int32_t w, int32_t h, uint32_t f, bool g) {
  CISImageEx tmp;
  uint32_t s = tmp.ResizeFrom(*this, w, h, f, g, false);
  if (s) return s;
  tmp.m_strFileName = m_strFileName;
  tmp.m_nPage = m_nPage;
  return TakeOver(tmp);
}

uint32_t CISImageEx::ResizeFromSize(const CISImageEx& src, int32_t w, int32_t h, uint32_t f, bool g) {
  return ResizeFrom(src, w, h, f, g, false);
}

uint32_t CISImageEx::ResizeQuick(int32_t w, int32_t h) {
  CISImageEx tmp;
  uint32_t s = tmp.ResizeFrom(*this, w, h, 3, false, true);
  if (s) return s;
  tmp.m_strFileName = m_strFileName;
  tmp.m_nPage = m_nPage;
  return TakeOver(tmp);
}

uint32_t CISImageEx::ResizeBilinear(int32_t w, int32_t h) {
  if (!HasImage()) return kISEmpty;
  CISImageEx tmp;
  if ((m_nBits == 24 || m_nBits == 32) && w > 0 && h > 0) {
    uint32_t s = tmp.Create(uint32_t(w), uint32_t(h), m_nBits);
    if (s) return s;
    if (!OwnBilinear(*this, tmp)) return kISNoMemory;
  }
  // Other depths: the temporary stays empty, which empties the image.
  tmp.m_strFileName = m_strFileName;
  return TakeOver(tmp);
}

uint32_t CISImageEx::ResampleFromWithFilter(int32_t w, int32_t h, const CISImageEx& src, uint32_t f) {
  if (!src.HasImage() || src.m_nBits != 24) return kISEmpty;
  if (&src == this) {
    CISImageEx tmp;
    uint32_t s = tmp.ResampleFromWithFilter(w, h, *this, f);
    return s ? s : TakeOver(tmp);
  }
  if (w < 1 || h < 1) return kISBadSize;
  CISImageEx tmp;
  uint32_t s = tmp.Create(uint32_t(w), uint32_t(h), 24);
  if (s) return s;
  const bool grows = src.m_nWidth < uint32_t(w) || src.m_nHeight < uint32_t(h);
  if ((f == 14 || f == 15) && grows) f = 17;
  if (!img::ResizeImage(src.GetPixels(), src.m_nWidth, src.m_nHeight, src.GetRowBytes(), tmp.GetPixels(), uint32_t(w),
                        uint32_t(h), 3 * uint32_t(w), 3, f))
    return Last();
  Free();
  std::swap(m_pOwn, tmp.m_pOwn);
  m_bLibBlock = 0;
  m_nWidth = uint32_t(w);
  m_nHeight = uint32_t(h);
  m_nBits = 24;
  m_nColors = 0;
  return kISOk;
}

uint32_t CISImageEx::ResampleFrom(int32_t w, int32_t h, const CISImageEx& src) {
  return ResampleFromWithFilter(w, h, src, 17);
}

uint32_t CISImageEx::CopyFitted(const CISImageEx& src, int32_t w, int32_t h) {
  if (!src.HasImage()) return kISEmpty;
  const double a = double(src.m_nHeight) / double(src.m_nWidth);
  int32_t ow, oh;
  if (h >= int32_t(w * a)) { ow = w; oh = int32_t(w * a); }
  else { ow = int32_t(h / a); oh = h; }
  uint32_t s = Copy(src);
  if (s) return s;
  return Resize(std::max(1, ow), std::max(1, oh), 0);
}

uint32_t CISImageEx::CopyCovering(const CISImageEx& src, int32_t w, int32_t h) {
  if (!src.HasImage()) return kISEmpty;
  const double a = double(src.m_nHeight) / double(src.m_nWidth);
  int32_t ow, oh;
  if (int32_t(w * a) >= h) { ow = w; oh = int32_t(w * a); }
  else { ow = int32_t(h / a); oh = h; }
  uint32_t s = Copy(src);
  if (s) return s;
  return Resize(std::max(1, ow), std::max(1, oh), 0);
}

uint32_t CISImageEx::ScaleToFit(const CISImageEx& src, int32_t w, int32_t h) {
  if (!src.HasImage()) return kISEmpty;
  int32_t ow, oh;
  FitSize(src, w, h, ow, oh);
  return ScaleInto(*this, src, ow, oh);
}

uint32_t CISImageEx::ScaleToFill(const CISImageEx& src, int32_t w, int32_t h) {
  if (!src.HasImage()) return kISEmpty;
  const double a = double(src.m_nHeight) / double(src.m_nWidth);
  int32_t ow, oh = int32_t(w * a);
  if (oh < h) {
    oh = h;
    ow = int32_t(h / a);
  } else {
    ow = w;
  }
  return ScaleInto(*this, src, ow, oh);
}

uint32_t CISImageEx::UpdateScaledToFit(const CISImageEx& src, int32_t w, int32_t h) {
  if (!src.HasImage()) return kISEmpty;
  int32_t ow, oh;
  FitSize(src, w, h, ow, oh);
  if (HasImage() && m_nWidth == uint32_t(ow) && m_nHeight == uint32_t(oh)) return kISOk;
  return ScaleInto(*this, src, ow, oh);
}

uint32_t CISImageEx::ScaleBilinearFrom(const CISImageEx& src, int32_t w, int32_t h) { return ScaleInto(*this, src, w, h); }

void CISImageEx::GetFitSize(int32_t tw, int32_t th, int32_t& w, int32_t& h) const {
  w = h = 0;
  if (!HasImage() || tw == 0 || th == 0) return;
  const double fx = double(m_nWidth) / tw, fy = double(m_nHeight) / th;
  if (fx == 0 || fy == 0) return;
  if (fx > fy) { w = tw; h = int32_t(m_nHeight / fx); }
  else if (fx < fy) { w = int32_t(m_nWidth / fy); h = th; }
  else { w = tw; h = th; }
  if (w == 0) w = 1;
  if (h == 0) h = 1;
}

namespace {
// The crop rule of one axis: a clamped start and the new length.
int32_t ClampAxis(int32_t& lo, int32_t hi, uint32_t size) {
  lo = std::min<int64_t>(lo, size);
  lo = std::max(lo, 0);
  hi = std::min<int64_t>(hi, size);
  return hi < 0 ? -lo : hi - lo;
}
}  // namespace

uint32_t CISImageEx::Crop(int32_t left, int32_t right, int32_t top, int32_t bottom) {
  if (!HasImage()) return kISEmpty;
  const int32_t nw = ClampAxis(left, right, m_nWidth);
  if (nw <= 0) return kISEmpty;
  const int32_t nh = ClampAxis(top, bottom, m_nHeight);
  if (nh <= 0) return kISEmpty;
  const uint32_t bpp = m_nBits == 32 ? 4 : 3;
  if (m_nBits != 24 && m_nBits != 32) return kISEmpty;
  CISImageEx tmp;
  uint32_t s = tmp.Create(uint32_t(nw), uint32_t(nh), m_nBits);
  if (s) return s;
  for (int32_t y = 0; y < nh; ++y)
    std::memcpy(tmp.GetPixels() + size_t(y) * tmp.GetRowBytes(),
                GetPixels() + size_t(top + y) * GetRowBytes() + size_t(left) * bpp, size_t(nw) * bpp);
  tmp.CopyPaletteData(*this);
  tmp.CopyAttributes(*this);
  return TakeOver(tmp);
}

uint32_t CISImageEx::Crop32(int32_t left, int32_t right, int32_t top, int32_t bottom) {
  if (!HasImage() || m_nBits != 32) return kISEmpty;
  return Crop(left, right, top, bottom);
}

uint32_t CISImageEx::CropPadded(int32_t left, int32_t right, int32_t top, int32_t bottom) {
  if (!HasImage() || m_nBits != 24 || right - left <= 0 || bottom - top <= 0) return kISEmpty;
  const int32_t nw = right - left, nh = bottom - top;
  CISImageEx tmp;
  uint32_t s = tmp.Create(uint32_t(nw), uint32_t(nh), 24);
  if (s) return s;
  for (int32_t y = 0; y < nh; ++y) {
    uint8_t* o = tmp.GetPixels() + size_t(y) * tmp.GetRowBytes();
    for (int32_t x = 0; x < nw; ++x) {
      int64_t sx = int64_t(left) + x, sy = int64_t(top) + y;
      if (sx >= 0 && sy >= 0 && sx < m_nWidth && sy < m_nHeight)
        std::memcpy(o + size_t(x) * 3, GetPixels() + size_t(sy) * GetRowBytes() + size_t(sx) * 3, 3);
      else
        std::memset(o + size_t(x) * 3, 0, 3);
    }
  }
  tmp.CopyAttributes(*this);
  return TakeOver(tmp);
}

uint32_t CISImageEx::CropRelative(double l, double t, double r, double b) {
  if (!HasImage() || (m_nBits != 24 && m_nBits != 32)) return kISEmpty;
  const uint32_t bpp = m_nBits == 24 ? 3 : 4;
  auto lim = [](double v, uint32_t n) { return std::clamp<int64_t>(int64_t(v), 0, n); };
  const int64_t x0 = lim(m_nWidth * l, m_nWidth), y0 = lim(m_nHeight * t, m_nHeight);
  const int64_t x1 = lim(m_nWidth * r, m_nWidth), y1 = lim(m_nHeight * b, m_nHeight);
  if (x1 - x0 <= 0 || y1 - y0 <= 0) return kISEmpty;
  CISImageEx tmp;
  uint32_t s = tmp.Create(uint32_t(x1 - x0), uint32_t(y1 - y0), m_nBits);
  if (s) return s;
  for (int64_t y = y0; y < y1; ++y)
    std::memcpy(tmp.GetPixels() + size_t(y - y0) * tmp.GetRowBytes(), GetPixels() + size_t(y) * GetRowBytes() + size_t(x0) * bpp,
                size_t(x1 - x0) * bpp);
  tmp.CopyAttributes(*this);
  return TakeOver(tmp);
}

uint32_t CISImageEx::CropRect(img::Rect& r) {
  if (!HasImage()) return kISEmpty;
  if (r.right < r.left) std::swap(r.left, r.right);
  if (r.bottom < r.top) std::swap(r.top, r.bottom);
  r.right += 1;
  r.bottom += 1;
  if (r.left < 0 || r.top < 0 || int64_t(r.right) > m_nWidth || int64_t(r.bottom) > m_nHeight) return kISEmpty;
  CISImageEx tmp;
  uint32_t s = tmp.Create(uint32_t(r.right - r.left), uint32_t(r.bottom - r.top), m_nBits);
  if (s) return s;
  tmp.CopyPaletteData(*this);
  tmp.CopyAttributes(*this);
  bool ok = m_nBits == 1 ? img::Crop1Bit(GetPixels(), m_nWidth, m_nHeight, GetRowBytes(), tmp.GetPixels(), tmp.GetRowBytes(), r)
                         : img::CropImage(GetPixels(), m_nWidth, m_nHeight, GetRowBytes(), tmp.GetPixels(),
                                          tmp.GetRowBytes(), r, m_nBits / 8);
  if (!ok) return Last();
  return TakeOver(tmp);
}

uint32_t CISImageEx::CropCentered(int32_t w, int32_t h) {
  if (!HasImage()) return kISOk;
  w = std::min<int64_t>(w, m_nWidth);
  h = std::min<int64_t>(h, m_nHeight);
  if (w <= 0 || h <= 0) return kISBadSize;
  const int32_t x0 = uint32_t(w) < m_nWidth ? int32_t(m_nWidth / 2) - w / 2 : 0;
  const int32_t y0 = uint32_t(h) < m_nHeight ? int32_t(m_nHeight / 2) - h / 2 : 0;
  return Crop(x0, x0 + w, y0, y0 + h) == kISOk ? kISOk : kISEmpty;
}

uint32_t CISImageEx::CropToSize(int32_t w, int32_t h, bool centre) {
  if (!HasImage()) return kISOk;
  w = std::min<int64_t>(w, m_nWidth);
  h = std::min<int64_t>(h, m_nHeight);
  if (w <= 0 || h <= 0) return kISBadSize;
  const int32_t y0 = (uint32_t(h) < m_nHeight && centre) ? int32_t(m_nHeight / 2) - h / 2 : 0;
  return Crop(0, w, y0, y0 + h) == kISOk ? kISOk : kISEmpty;
}

uint32_t CISImageEx::ExtendCanvasCentered(int32_t w, int32_t h, uint32_t c) {
  if (!HasImage() || m_nBits != 24) return kISEmpty;
  if (w < 1 || h < 1) return kISBadSize;
  const int32_t dx = (w - int32_t(m_nWidth)) / 2, dy = (h - int32_t(m_nHeight)) / 2;
  CISImageEx tmp;
  uint32_t s = tmp.Create(uint32_t(w), uint32_t(h), 24);
  if (s) return s;
  const uint8_t col[3] = {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)};
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* o = tmp.GetPixels() + size_t(y) * tmp.GetRowBytes();
    for (int32_t x = 0; x < w; ++x) {
      int64_t sx = int64_t(x) - dx, sy = int64_t(y) - dy;
      const uint8_t* p = (sx >= 0 && sy >= 0 && sx < m_nWidth && sy < m_nHeight)
                             ? GetPixels() + size_t(sy) * GetRowBytes() + size_t(sx) * 3 : col;
      std::memcpy(o + size_t(x) * 3, p, 3);
    }
  }
  tmp.CopyAttributes(*this);
  return TakeOver(tmp);
}

uint32_t CISImageEx::TileToSize(int32_t w, int32_t h) {
  if (!HasImage()) return kISOk;
  if (w <= 0 || h <= 0) return kISBadSize;
  if (m_nBits != 24) return kISEmpty;
  CISImageEx tmp;
  if (tmp.Create(uint32_t(w), uint32_t(h), 24)) return kISEmpty;
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* o = tmp.GetPixels() + size_t(y) * tmp.GetRowBytes();
    const uint8_t* src = GetPixels() + size_t(uint32_t(y) % m_nHeight) * GetRowBytes();
    for (int32_t x = 0; x < w; ++x) std::memcpy(o + size_t(x) * 3, src + size_t(uint32_t(x) % m_nWidth) * 3, 3);
  }
  tmp.CopyAttributes(*this);
  return TakeOver(tmp);
}

uint32_t CISImageEx::DiagonalSplitWith(const CISImageEx& o) {
  if (!HasImage() || o.m_nWidth != m_nWidth || o.m_nHeight != m_nHeight) return kISOk;
  if (!o.HasImage()) return kISEmpty;
  if (m_nBits != 24 || o.m_nBits != 24) return kISOk;
  for (uint32_t y = 0; y < m_nHeight; ++y) {
    const int64_t c = int64_t((double(m_nWidth) / double(m_nHeight)) * y);
    uint8_t* row = GetPixels() + size_t(y) * GetRowBytes();
    const uint8_t* orow = o.GetPixels() + size_t(y) * o.GetRowBytes();
    for (int64_t x = std::max<int64_t>(c, 0); x < m_nWidth; ++x) std::memcpy(row + x * 3, orow + x * 3, 3);
    if (c >= 0 && c < m_nWidth)
      for (int k = 0; k < 3; ++k) row[c * 3 + k] = uint8_t(row[c * 3 + k] / 1.5);
    if (c + 1 >= 0 && c + 1 < m_nWidth)
      for (int k = 0; k < 3; ++k) row[(c + 1) * 3 + k] = uint8_t(row[(c + 1) * 3 + k] / 1.2);
  }
  return kISOk;
}

uint32_t CISImageEx::Flip(uint32_t type) {
  if (!HasImage()) return kISEmpty;
  if (type == 0) return kISOk;
  if (type == 1) {
    if (m_nBits == 1) img::FlipHorizontal1Bit(GetPixels(), m_nWidth, m_nHeight, GetRowBytes());
    else img::HorizontalFlipImage(GetPixels(), m_nWidth, m_nHeight, m_nBits / 8, GetRowBytes());
  } else if (type == 2) {
    img::VerticalFlipImage(GetPixels(), GetRowBytes(), m_nHeight);
  } else {
    return kISEmpty;
  }
  return Last();
}

uint32_t CISImageEx::RotateInto(int32_t angle, CISImageEx& dst) const {
  if (!HasImage()) return kISEmpty;
  const uint32_t code = angle == 90 ? 0 : angle == 180 ? 1 : angle == 270 ? 2 : 3;
  if (code == 3) return kISEmpty;
  if (&dst == this) {
    CISImageEx tmp;
    uint32_t s = RotateInto(angle, tmp);
    if (s) return s;
    tmp.CopyPaletteData(*this);
    tmp.CopyAttributes(*this);
    return const_cast<CISImageEx&>(*this).TakeOver(tmp);
  }
  const bool swap = code != 1;
  uint32_t s = dst.Create(swap ? m_nHeight : m_nWidth, swap ? m_nWidth : m_nHeight, m_nBits);
  if (s) return s;
  bool ok = m_nBits == 1 ? img::QuickRotate1Bit(GetPixels(), m_nWidth, m_nHeight, GetRowBytes(), dst.GetPixels(),
                                                dst.GetRowBytes(), code)
                         : img::QuickRotateImage(GetPixels(), m_nWidth, m_nHeight, GetRowBytes(), dst.GetPixels(),
                                                 dst.GetRowBytes(), code, m_nBits / 8);
  if (!ok) {
    s = Last();
    dst.Free();
    return s;
  }
  return Last();
}

uint32_t CISImageEx::Rotate(int32_t angle) {
  if (!HasImage()) return kISEmpty;
  if (angle == 0) return kISOk;
  if (angle != 90 && angle != 180 && angle != 270) return kISEmpty;
  if (m_nBits == 1) return RotateInto(angle, *this);
  const uint32_t code = angle == 90 ? 0 : angle == 180 ? 1 : 2;
  // The turn keeps the old pixels when it cannot get its working copy.
  if (!img::QuickRotateImageInPlace(GetPixels(), m_nWidth, m_nHeight, code, m_nBits / 8)) return Last();
  if (code != 1) std::swap(m_nWidth, m_nHeight);
  return kISOk;
}

uint32_t CISImageEx::DimOutsideRect(int32_t left, int32_t right, int32_t top, int32_t bottom) {
  if (!HasImage() || m_nBits != 24) return kISEmpty;
  left = std::clamp<int64_t>(left, 0, m_nWidth);
  right = std::clamp<int64_t>(right, 0, m_nWidth);
  top = std::clamp<int64_t>(top, 0, m_nHeight);
  bottom = std::clamp<int64_t>(bottom, 0, m_nHeight);
  if (right - left < 1 || bottom - top < 1) return kISEmpty;
  for (uint32_t y = 0; y < m_nHeight; ++y) {
    uint8_t* row = GetPixels() + size_t(y) * GetRowBytes();
    for (uint32_t x = 0; x < m_nWidth; ++x) {
      if (int32_t(x) < left || int32_t(x) > right || int32_t(y) < top || int32_t(y) > bottom)
        for (int k = 0; k < 3; ++k) row[x * 3 + k] >>= 1;
    }
  }
  return kISOk;
}

}  // namespace wyl
