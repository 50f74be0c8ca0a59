// Drawing the image object on the window layer's Dc: each depth is turned
// into top-down blue, green, red, alpha rows (through the palette for 8 and
// 1 bits) and drawn 1:1 or stretched.
#include <cstring>
#include <new>
#include <vector>

#include "imaging/is_image_ex.h"
#include "platform/gui/dc.h"

namespace wyl {

namespace {

// Rows of the frame [x0, x0 + w) of the image as top-down BGRA.
bool ToBGRA(const CISImageEx& im, uint32_t x0, uint32_t w, std::vector<uint8_t>& out) {
  const uint32_t h = im.m_nHeight;
  try {
    out.resize(size_t(w) * h * 4);
  } catch (const std::bad_alloc&) {
    return false;
  }
  const uint8_t* px = im.GetPixels();
  const size_t row = im.GetRowBytes();
  for (uint32_t y = 0; y < h; ++y) {
    const uint8_t* s = px + y * row;
    uint8_t* d = &out[size_t(y) * w * 4];
    for (uint32_t i = 0; i < w; ++i, d += 4) {
      const uint32_t x = x0 + i;
      switch (im.m_nBits) {
        case 32: d[0] = s[x * 4 + 2]; d[1] = s[x * 4 + 1]; d[2] = s[x * 4]; d[3] = s[x * 4 + 3]; break;
        case 24: d[0] = s[x * 3 + 2]; d[1] = s[x * 3 + 1]; d[2] = s[x * 3]; d[3] = 255; break;
        case 8: case 1: {
          const uint32_t idx = im.m_nBits == 8 ? s[x] : (s[x / 8] >> (7 - x % 8)) & 1;
          const uint8_t* e = im.m_Palette[idx];
          d[0] = e[0]; d[1] = e[1]; d[2] = e[2]; d[3] = 255;
          break;
        }
        default: return false;
      }
    }
  }
  return true;
}

uint32_t DrawFrame(const CISImageEx& im, Dc& dc, Point pt, uint32_t x0, uint32_t w) {
  if (!im.HasImage()) return kISEmpty;
  std::vector<uint8_t> rows;
  if (w == 0) return kISOk;
  if (!ToBGRA(im, x0, w, rows)) return im.m_nBits == 1 || im.m_nBits == 8 || im.m_nBits == 24 || im.m_nBits == 32
                                            ? kISNoMemory : kISBadDepth;
  const int h = int(im.m_nHeight);
  dc.DrawTopDownRows(rows.data(), int(w), h, int(w) * 4, {pt.x, pt.y, pt.x + int(w), pt.y + h}, {0, 0, int(w), h},
                     StretchMode::Nearest, im.m_nBits == 32);
  return kISOk;
}

}  // namespace

uint32_t CISImageEx::Draw(Dc& dc, Point pt, const void*) const { return DrawFrame(*this, dc, pt, 0, m_nWidth); }

uint32_t CISImageEx::DrawRGB(Dc& dc, Point pt, const void*) const {
  if (!HasImage()) return kISEmpty;
  if (m_nBits != 24) return kISOk;
  return DrawFrame(*this, dc, pt, 0, m_nWidth);
}

uint32_t CISImageEx::DrawStripFrame(Dc& dc, Point pt, uint32_t index, uint32_t count) const {
  if (!HasImage()) return kISEmpty;
  if (count == 0) return kISEmpty;
  const uint32_t fw = m_nWidth / count;
  if (index >= count) index = count - 1;
  // A 1-bit strip always shows its first frame (its bytes per pixel are 0).
  return DrawFrame(*this, dc, pt, m_nBits == 1 ? 0 : index * fw, fw);
}

uint32_t CISImageEx::StretchDraw(Dc& dc, const Rect& r) const {
  if (!HasImage()) return kISEmpty;
  if (m_nBits == 32) return kISBadDepth;
  std::vector<uint8_t> rows;
  if (!ToBGRA(*this, 0, m_nWidth, rows)) return kISNoMemory;
  dc.DrawTopDownRows(rows.data(), int(m_nWidth), int(m_nHeight), int(m_nWidth) * 4, r,
                     {0, 0, int(m_nWidth), int(m_nHeight)}, StretchMode::Nearest);
  return kISOk;
}

}  // namespace wyl
