// CISImageEx morphology (grey and 1-bit), thinning, hit-or-miss, boundary,
// gradient and top-hat, the crop of a uniform border, rotation by any angle
// on a larger canvas, and deskewing.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "imaging/is_image_ex.h"
#include "imglib/errors.h"
#include "imglib/ops_morph.h"

namespace wyl {

namespace {

std::function<void(const std::string&)>& Hook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

uint32_t Status(bool ok) {
  const uint32_t e = img::GetLastError();
  return ok ? e : (e ? e : uint32_t(img::kErrMisc));
}

// The result-buffer pattern of the morphology members: a result that cannot
// be made gives 1; the image takes the result only when the call succeeded.
template <class F>
uint32_t Morph(CISImageEx& im, bool grey_palette, F call) {
  CISImageEx r;
  if (r.CreateLike(im)) return kISNoMemory;
  if (grey_palette) r.SetGreyPalette();
  const bool ok = call(r);
  const uint32_t s = Status(ok);
  if (ok) im.TakeOver(r);
  return s;
}

int32_t W(const CISImageEx& im) { return int32_t(im.m_nWidth); }
int32_t H(const CISImageEx& im) { return int32_t(im.m_nHeight); }
int32_t Row(const CISImageEx& im) { return int32_t(im.GetRowBytes()); }

}  // namespace

void CISImageEx::SetOpsMessageHook(std::function<void(const std::string&)> hook) { Hook() = std::move(hook); }

uint32_t CISImageEx::Morphology(int32_t op, const int32_t* el, int32_t size) {
  if (!HasImage()) return kISEmpty;
  if (m_nBits != 1 && m_nBits != 8) return kISBadDepth;
  if (size % 2 == 0 || !el || op < 0 || op > 3) return kISEmpty;
  if (m_nBits == 8) {
    // The grey opening of this family is an erosion.
    static const int kOp[4] = {0, 1, 0, 3};
    return Morph(*this, true, [&](CISImageEx& r) {
      return img::MorphoGray(GetPixels(), W(*this), H(*this), Row(*this), el, size, r.GetPixels(), Row(r), kOp[op]);
    });
  }
  return Morph(*this, false, [&](CISImageEx& r) {
    return img::Morpho1Bit(GetPixels(), W(*this), H(*this), Row(*this), r.GetPixels(), Row(r), el, size, op);
  });
}

uint32_t CISImageEx::Thin(int32_t n) {
  if (!HasImage()) return kISEmpty;
  if (m_nBits != 1) return kISBadDepth;
  static const int kHit[8][9] = {
      {0, 0, 0, 1, 1, 1, 1, 1, 1}, {1, 0, 0, 1, 1, 0, 1, 1, 1}, {1, 1, 0, 1, 1, 0, 1, 1, 0}, {1, 1, 1, 1, 1, 0, 1, 0, 0},
      {1, 1, 1, 1, 1, 1, 0, 0, 0}, {1, 1, 1, 0, 1, 1, 0, 0, 1}, {0, 1, 1, 0, 1, 1, 0, 1, 1}, {0, 0, 1, 0, 1, 1, 1, 1, 1}};
  int miss[8][9];
  for (int k = 0; k < 8; ++k)
    for (int c = 0; c < 9; ++c) miss[k][c] = kHit[k][c] == 1 ? 0 : 1;
  return Morph(*this, false, [&](CISImageEx& r) {
    return img::MorphoThinning1Bit(GetPixels(), W(*this), H(*this), Row(*this), r.GetPixels(), Row(r), kHit, miss, 8, n);
  });
}

uint32_t CISImageEx::HitOrMiss(const int32_t* hit, int32_t hs, const int32_t* miss, int32_t ms) {
  if (!HasImage()) return kISEmpty;
  if (m_nBits != 1) return kISBadDepth;
  if (!((hs & ms) & 1) || !hit || !miss) return kISEmpty;
  return Morph(*this, false, [&](CISImageEx& r) {
    return img::MorphoHitOrMiss1Bit(GetPixels(), W(*this), H(*this), Row(*this), r.GetPixels(), Row(r), hit, hs, miss, ms);
  });
}

uint32_t CISImageEx::BoundaryExtraction(const int32_t* el, int32_t size) {
  if (!HasImage()) return kISEmpty;
  if (m_nBits != 1) return kISBadDepth;
  if (size % 2 == 0 || !el) return kISEmpty;
  return Morph(*this, false, [&](CISImageEx& r) {
    return img::Morpho1Bit(GetPixels(), W(*this), H(*this), Row(*this), r.GetPixels(), Row(r), el, size, 7);
  });
}

uint32_t CISImageEx::MorphoGradient(const int32_t* el, int32_t size, uint8_t) {
  if (!HasImage()) return kISEmpty;
  if (m_nBits != 8) return kISBadDepth;
  if (size % 2 == 0 || !el) return kISEmpty;
  return Morph(*this, true, [&](CISImageEx& r) {
    return img::MorphoGray(GetPixels(), W(*this), H(*this), Row(*this), el, size, r.GetPixels(), Row(r), 4);
  });
}

uint32_t CISImageEx::TopHat(const int32_t* el, int32_t size, uint8_t b, uint8_t) {
  if (!HasImage()) return kISEmpty;
  if (m_nBits != 8) return kISBadDepth;
  if (size % 2 == 0 || !el) return kISEmpty;
  // b picks the black top-hat (closing - image), else the white one.
  return Morph(*this, false, [&](CISImageEx& r) {
    return img::MorphoGray(GetPixels(), W(*this), H(*this), Row(*this), el, size, r.GetPixels(), Row(r), b ? 6 : 5);
  });
}

uint32_t CISImageEx::CropBorder() {
  if (!HasImage()) return kISEmpty;
  img::IRect in{};
  bool found = false;
  if (m_nBits == 1) {
    uint64_t zeros = 0, ones = 0;
    img::GetOneBitHistogram(GetPixels(), m_nWidth, m_nHeight, GetRowBytes(), zeros, ones);
    found = img::GetBorder(GetPixels(), W(*this), H(*this), 1, Row(*this), m_Palette, 0, zeros <= ones ? 1 : 0, in);
  } else if (m_nBits == 8 || m_nBits == 24 || m_nBits == 32) {
    found = img::GetBorder(GetPixels(), W(*this), H(*this), int32_t(m_nBits), Row(*this), m_Palette, 1024, 0, in);
    if (!found && img::GetLastError() == img::kErrNoBorder) {
      const std::string text = "Couldn't find a suitable border to crop. Sorry!";
      if (Hook()) Hook()(text);
      else std::fprintf(stderr, "%s\n", text.c_str());
    }
  }
  if (found) {
    img::Rect r{in.left, in.top, in.right, in.bottom};
    CropRect(r);
  }
  return kISOk;
}

uint32_t CISImageEx::FindDeskewAngle(double& angle) const {
  if (!HasImage() || m_nBits != 1) return kISEmpty;
  angle = 0;
  CISImageEx copy;
  if (uint32_t s = copy.Copy(*this)) return s;
  copy.CropBorder();
  static const int32_t kFull[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
  copy.BoundaryExtraction(kFull, 3);
  uint64_t zeros = 0, ones = 0;
  img::GetOneBitHistogram(copy.GetPixels(), copy.m_nWidth, copy.m_nHeight, copy.GetRowBytes(), zeros, ones);
  double d = 0;
  const uint32_t half = uint32_t((uint64_t(copy.m_nWidth) * copy.m_nHeight) / 2);
  if (img::FindDeskewAngleOneBit(copy.GetPixels(), W(copy), H(copy), Row(copy), d, 2, 45, half, ones > zeros ? 1 : 0)) {
    angle = -d * std::acos(-1.0) / 180.0;
    return kISOk;
  }
  return Status(false);
}

uint32_t CISImageEx::FillColor(uint32_t c) {
  if (!HasImage()) return kISEmpty;
  uint8_t* p = GetPixels();
  const uint8_t r = uint8_t(c & 255), g = uint8_t((c >> 8) & 255), b = uint8_t((c >> 16) & 255);
  const size_t row = GetRowBytes();
  if (m_nBits == 8) {
    const int i = img::FindClosestColor(m_Palette, int(m_nColors), r, g, b);
    std::memset(p, i, row * m_nHeight);
    return kISOk;
  }
  if (m_nBits == 1) {  // the value as given: non-zero sets every bit
    std::memset(p, c ? 0xFF : 0, row * m_nHeight);
    return kISOk;
  }
  if (m_nBits != 24 && m_nBits != 32) return kISOk;
  const uint32_t bpp = m_nBits / 8;
  for (uint32_t y = 0; y < m_nHeight; ++y)
    for (uint32_t x = 0; x < m_nWidth; ++x) {
      uint8_t* q = p + y * row + x * bpp;
      q[0] = r; q[1] = g; q[2] = b;
      if (bpp == 4) q[3] = 255;
    }
  return kISOk;
}

void CISImageEx::DrawCheckerboard(uint32_t n) {
  // Cells of width / n by height / n pixels of grey 114, each later cell one
  // pixel wider and taller, alternating with 106. n = 0 draws nothing.
  if (!HasImage() || n == 0 || (m_nBits != 24 && m_nBits != 32)) return;
  const uint32_t cx = m_nWidth / n, cy = m_nHeight / n, bpp = m_nBits / 8;
  uint32_t rc = 0;
  bool row_parity = false;
  for (uint32_t y = 0; y < m_nHeight; ++y) {
    if (++rc > cy) { row_parity = !row_parity; rc = 0; }
    bool parity = row_parity;
    uint32_t cc = 0;
    uint8_t* p = GetPixels() + size_t(y) * GetRowBytes();
    for (uint32_t x = 0; x < m_nWidth; ++x, p += bpp) {
      if (++cc > cx) { parity = !parity; cc = 0; }
      p[0] = p[1] = p[2] = parity ? 106 : 114;
    }
  }
}

uint32_t CISImageEx::RotateByAngle(double angle, uint32_t background, uint8_t flag) {
  if (!HasImage()) return kISEmpty;
  if (angle == 0.0) return kISOk;
  if (!std::isfinite(angle)) return kISEmpty;
  int32_t nw = 0, nh = 0;
  img::GetRotatedPixelSize(angle, W(*this), H(*this), nw, nh);
  CISImageEx t;
  if (uint32_t s = t.CreateFromSize(nw, nh, m_nBits)) return s;
  t.CopyPaletteData(*this);
  t.CopyAttributes(*this);
  t.FillColor(background);
  bool ok;
  if (m_nBits == 1)
    ok = img::RotateOneBitImage(GetPixels(), W(*this), H(*this), Row(*this), t.GetPixels(), nw, nh, Row(t), angle);
  else
    ok = img::RotateImage({GetPixels(), W(*this), H(*this), int32_t(m_nBits / 8), Row(*this)},
                          {t.GetPixels(), nw, nh, int32_t(m_nBits / 8), Row(t)}, angle, flag);
  // A failed turn keeps the image as it was.
  if (!ok) return Status(false);
  TakeOver(t);
  return kISOk;
}

uint32_t CISImageEx::Deskew(uint32_t background) {
  if (!HasImage()) return kISEmpty;
  CISImageEx one;
  const CISImageEx* m = this;
  if (m_nBits != 1) {
    if (uint32_t s = ConvertTo1BitInto(one, 128, 4)) return s;
    m = &one;
  }
  double angle = 0;
  if (uint32_t s = m->FindDeskewAngle(angle)) return s;
  return RotateByAngle(angle, background, 0);
}

}  // namespace wyl
