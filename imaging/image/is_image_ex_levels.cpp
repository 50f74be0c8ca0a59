// CISImageEx multiscale levels and denoising, channel planes, retinex on the
// luminance, and the derived grey images (edges, Sobel, differences,
// colour-match masks) and translation measurement.
#include <memory>
#include <vector>

#include "imaging/is_image_ex.h"
#include "imglib/errors.h"
#include "imglib/ops_multiscale.h"

namespace wyl {

namespace {

uint32_t Status(bool ok) {
  const uint32_t e = img::GetLastError();
  return ok ? e : (e ? e : uint32_t(img::kErrMisc));
}
int32_t W(const CISImageEx& im) { return int32_t(im.m_nWidth); }
int32_t H(const CISImageEx& im) { return int32_t(im.m_nHeight); }
int32_t Row(const CISImageEx& im) { return int32_t(im.GetRowBytes()); }

// Depth class A: 24, 32 or grey 8 bits.
uint32_t ClassA(const CISImageEx& im) {
  if (!im.HasImage()) return kISEmpty;
  if (im.m_nBits == 24 || im.m_nBits == 32) return kISOk;
  if (im.m_nBits == 8) return im.IsGreyRamp() ? kISOk : kISEmpty;
  return kISBadDepth;
}

uint32_t MakeGreyOut(const CISImageEx& im, CISImageEx& out) {
  if (uint32_t s = out.Create(im.m_nWidth, im.m_nHeight, 8)) return s;
  out.SetGreyPalette();
  return kISOk;
}

}  // namespace

uint32_t CISImageEx::MultiscaleDecompose(uint32_t n, std::vector<std::unique_ptr<CISImageEx>>& levels) const {
  levels.clear();
  if (!HasImage() || m_nBits != 8 || n < 2) return kISEmpty;
  std::vector<uint8_t*> ptrs;
  for (uint32_t k = 0; k < n; ++k) {
    auto l = std::make_unique<CISImageEx>();
    if (l->Create(m_nWidth, m_nHeight, 8)) {
      levels.clear();
      return kISNoMemory;
    }
    l->SetGreyPalette();
    ptrs.push_back(l->GetPixels());
    levels.push_back(std::move(l));
  }
  const bool ok = img::MultiscaleDecompose(GetPixels(), W(*this), H(*this), Row(*this), int(n), ptrs.data(),
                                           Row(*levels[0]));
  if (!ok) levels.clear();
  return Status(ok);
}

uint32_t CISImageEx::MultiscaleDenoise(double a, double b) {
  if (!HasImage() || m_nBits != 8) return kISEmpty;
  CISImageEx r;
  if (uint32_t s = r.CreateLike(*this)) return s;
  const bool ok = img::MultiscaleDenoise(GetPixels(), W(*this), H(*this), Row(*this), r.GetPixels(), Row(r), a, b);
  const uint32_t s = Status(ok);
  if (ok) TakeOver(r);
  return s;
}

uint32_t CISImageEx::DenoisePerChannel(double a, double b, uint8_t alpha) {
  if (!HasImage()) return kISEmpty;
  if (m_nBits == 8) return IsGreyRamp() ? MultiscaleDenoise(a, b) : kISEmpty;
  if (m_nBits == 1) return kISBadDepth;
  CISImageEx pr, pg, pb, pa;
  if (uint32_t s = SplitChannels(pr, pg, pb, pa)) return s;
  for (CISImageEx* p : {&pr, &pg, &pb})
    if (uint32_t s = p->MultiscaleDenoise(a, b)) return s;
  if (pa.HasImage() && alpha)
    if (uint32_t s = pa.MultiscaleDenoise(a, b)) return s;
  return CombineChannels(pr, pg, pb, pa, m_nBits == 32 ? 1 : 0);
}

uint32_t CISImageEx::MultiscaleRecompose(uint32_t n, const std::vector<std::unique_ptr<CISImageEx>>& levels) {
  if (n < 2 || levels.size() != n) return kISEmpty;
  std::vector<const uint8_t*> ptrs;
  for (uint32_t k = 0; k < n; ++k) {
    const CISImageEx* l = levels[k].get();
    if (!l || !l->HasImage() || l->m_nBits != 8) return kISEmpty;
    if (k && (l->m_nWidth != levels[0]->m_nWidth || l->m_nHeight != levels[0]->m_nHeight)) return kISEmpty;
    if (l == this) return kISEmpty;
    ptrs.push_back(l->GetPixels());
  }
  const CISImageEx& first = *levels[0];
  if (Create(first.m_nWidth, first.m_nHeight, 8)) return kISNoMemory;
  SetGreyPalette();
  return Status(img::MultiscaleRecompose(ptrs.data(), W(first), H(first), Row(first), int(n), GetPixels(), Row(*this)));
}

uint32_t CISImageEx::CombineChannels(const CISImageEx& r, const CISImageEx& g, const CISImageEx& b,
                                     const CISImageEx& a, uint8_t with_alpha) {
  if (!r.HasImage() || !g.HasImage() || !b.HasImage() || (with_alpha && !a.HasImage())) return kISEmpty;
  // The planes are read at red's size: each must be an 8-bit plane of it.
  for (const CISImageEx* p : {&r, &g, &b, with_alpha ? &a : &r})
    if (p->m_nBits != 8 || p->m_nWidth != r.m_nWidth || p->m_nHeight != r.m_nHeight || p == this) return kISEmpty;
  CISImageEx out;
  if (uint32_t s = out.Create(r.m_nWidth, r.m_nHeight, with_alpha ? 32 : 24)) return s;
  const uint8_t* planes[4] = {r.GetPixels(), g.GetPixels(), b.GetPixels(), with_alpha ? a.GetPixels() : nullptr};
  const bool ok = img::CombineImageChannels(planes, W(r), H(r), with_alpha ? 4 : 3, Row(r), out.GetPixels(), Row(out));
  const uint32_t s = Status(ok);
  if (ok) {
    out.CopyAttributes(*this);
    TakeOver(out);
  }
  return s;
}

uint32_t CISImageEx::Retinex(double a, double b, double c, double d) {
  if (!HasImage()) return kISEmpty;
  if (m_nBits != 24) return kISBadDepth;
  return Status(img::RetinexLuminance({GetPixels(), W(*this), H(*this), 3, Row(*this)}, a, b, c, d));
}

uint32_t CISImageEx::DetectEdges(double a, double b, double c, CISImageEx& out, uint8_t f) const {
  if (uint32_t s = ClassA(*this)) return s;
  if (&out == this) return kISEmpty;
  CISImageEx temp;
  const CISImageEx* grey = this;
  if (m_nBits != 8) {
    if (uint32_t s = ConvertToGrey8Into(temp)) return s;
    grey = &temp;
  }
  if (uint32_t s = MakeGreyOut(*this, out)) return s;
  return Status(img::CannyEdgeDetector(grey->GetPixels(), W(*grey), H(*grey), Row(*grey), out.GetPixels(), Row(out), a,
                                       b, c, f));
}

uint32_t CISImageEx::Sobel(CISImageEx& out) const {
  if (uint32_t s = ClassA(*this)) return s;
  if (&out == this) return kISEmpty;
  if (uint32_t s = MakeGreyOut(*this, out)) return s;
  return Status(img::SobelFilter({GetPixels(), W(*this), H(*this), int32_t(m_nBits / 8), Row(*this)}, out.GetPixels(),
                                 Row(out)));
}

uint32_t CISImageEx::NormalizedDifference(const CISImageEx& other, CISImageEx& out) const {
  if (!HasImage() || !other.HasImage()) return kISEmpty;
  if (!SameFormat(other)) return kISEmpty;
  if (m_nBits == 1 || (m_nBits == 8 && !IsGreyRamp())) return kISBadDepth;
  if (&out == this || &out == &other) return kISEmpty;
  if (uint32_t s = MakeGreyOut(*this, out)) return s;
  return Status(img::NormalizedDifferenceImage(GetPixels(), other.GetPixels(), W(*this), H(*this), int32_t(m_nBits / 8),
                                               Row(*this), out.GetPixels(), Row(out)));
}

uint32_t CISImageEx::GetColorMatchMask(uint64_t colour, int32_t a, int32_t b, CISImageEx& out) const {
  if (!HasImage()) return kISEmpty;
  if (m_nBits != 8 && m_nBits != 24 && m_nBits != 32) return kISBadDepth;
  if (&out == this) return kISEmpty;
  if (uint32_t s = MakeGreyOut(*this, out)) return s;
  return Status(img::GetColorMatchMask({GetPixels(), W(*this), H(*this), int32_t(m_nBits / 8), Row(*this)}, m_Palette,
                                       out.GetPixels(), Row(out), uint32_t(colour & 0xFFFFFF), a, b));
}

uint32_t CISImageEx::FindTranslation(const CISImageEx& other, int32_t offsets[2], uint8_t) const {
  if (!HasImage() || !other.HasImage() || !offsets) return kISEmpty;
  CISImageEx ta, tb;
  const CISImageEx *a = this, *b = &other;
  if (a->m_nBits != 8) { if (uint32_t s = ConvertToGrey8Into(ta)) return s; a = &ta; }
  if (b->m_nBits != 8) { if (uint32_t s = other.ConvertToGrey8Into(tb)) return s; b = &tb; }
  // The offsets go to the caller.
  int32_t dx = 0, dy = 0;
  const bool ok = img::DetermineImageTranslation(a->GetPixels(), W(*a), H(*a), Row(*a), b->GetPixels(), W(*b), H(*b),
                                                 Row(*b), dx, dy);
  if (ok) { offsets[0] = dx; offsets[1] = dy; }
  return Status(ok);
}

}  // namespace wyl
