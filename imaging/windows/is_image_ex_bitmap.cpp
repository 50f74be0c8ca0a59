// The image object and the window layer's bitmaps: a Bitmap made from the
// image (alpha laid over a background colour), and 24-bit images taken from a
// Bitmap or grabbed from a memory Dc. Bitmaps are top-down blue, green, red,
// alpha; the image is top-down red first.
#include <cstring>

#include "imaging/is_image_ex.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/dc.h"

namespace wyl {

namespace {

// The 24-bit image's pixels from top-down BGRA rows of the same size.
void FromBGRARows(CISImageEx& im, const Bitmap& b) {
  uint8_t* px = im.GetPixels();
  const size_t row = im.GetRowBytes();
  for (uint32_t y = 0; y < im.m_nHeight; ++y) {
    const uint8_t* s = b.Row(int(y));
    uint8_t* d = px + size_t(y) * row;
    for (uint32_t x = 0; x < im.m_nWidth; ++x, s += 4, d += 3) { d[0] = s[2]; d[1] = s[1]; d[2] = s[0]; }
  }
}

// What a memory Dc shows in r, as a bitmap of r's size.
bool Capture(const Dc& dc, const Rect& r, Bitmap& out) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return false;
  out.Create(w, h);
  Dc mem(out);
  mem.BitBlt({0, 0, w, h}, dc, {r.left, r.top});
  return true;
}

}  // namespace

uint32_t CISImageEx::CreateBitmap(Bitmap& bitmap, const void*, uint32_t background) const {
  if (!HasImage()) return kISEmpty;
  if (m_nBits != 1 && m_nBits != 8 && m_nBits != 24 && m_nBits != 32) return kISBadDepth;
  const uint32_t w = m_nWidth, h = m_nHeight;
  // A 32-bit image over the background: alpha decides how much shows.
  CISImageEx flat;
  const CISImageEx* src = this;
  if (m_nBits == 32) {
    if (uint32_t s = flat.Create(w, h, 24)) return s;
    flat.FillColor(background);
    if (uint32_t s = flat.AlphaBlendRGBA(*this, {0, 0}, 0)) return s;
    src = &flat;
  }
  Bitmap made;
  try {
    made.Create(int(w), int(h));
  } catch (const std::bad_alloc&) {
    return kISNoMemory;
  }
  const uint8_t* px = src->GetPixels();
  const size_t row = src->GetRowBytes();
  for (uint32_t y = 0; y < h; ++y) {
    const uint8_t* s = px + size_t(y) * row;
    uint8_t* d = made.Row(int(y));
    for (uint32_t x = 0; x < w; ++x, d += 4) {
      if (src->m_nBits == 24) {
        d[0] = s[x * 3 + 2]; d[1] = s[x * 3 + 1]; d[2] = s[x * 3];
      } else {
        const uint32_t i = src->m_nBits == 8 ? s[x] : (s[x / 8] >> (7 - x % 8)) & 1;
        std::memcpy(d, src->m_Palette[i], 3);
      }
      d[3] = 255;
    }
  }
  bitmap = std::move(made);
  return kISOk;
}

uint32_t CISImageEx::CreateFromHBITMAP(const Bitmap* bitmap) {
  Free();
  // No bitmap, or one without pixels, is refused: a caller must not take an
  // empty image for a pasted picture.
  if (!bitmap || bitmap->IsEmpty()) return kISEmpty;
  if (uint32_t s = Create(uint32_t(bitmap->Width()), uint32_t(bitmap->Height()), 24)) return s;
  FromBGRARows(*this, *bitmap);
  return kISOk;
}

void CISImageEx::CreateFromDC(const Dc& dc, const Rect& r) {
  Free();
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0 || Create(uint32_t(w), uint32_t(h), 24)) return;
  Bitmap cap;
  try {
    if (!Capture(dc, r, cap)) return;
  } catch (const std::bad_alloc&) {
    Free();
    return;
  }
  FromBGRARows(*this, cap);
}

uint32_t CISImageEx::GrabFromDC(const Dc& dc, const Rect& r) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return kISBadSize;
  if (!HasImage() || m_nBits != 24 || m_nWidth != uint32_t(w) || m_nHeight != uint32_t(h)) {
    Free();
    if (uint32_t s = Create(uint32_t(w), uint32_t(h), 24)) return s;
  }
  Bitmap cap;
  try {
    Capture(dc, r, cap);
  } catch (const std::bad_alloc&) {
    return kISNoMemory;
  }
  FromBGRARows(*this, cap);
  return kISOk;
}

}  // namespace wyl
