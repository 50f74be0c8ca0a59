// Small helpers of the run's preparation: a 24-bit image's rows packed
// without padding, a slot as a 24-bit image (what the effect steps, the colour filters and the warps
// take) and back, and the check of a name taken from a template or a
// settings file before it is used as a file name inside a content folder.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "imaging/is_image_ex.h"

namespace wyl {

inline std::vector<uint8_t> PackRows(const CISImageEx& im) {
  const size_t w3 = static_cast<size_t>(im.m_nWidth) * 3;
  std::vector<uint8_t> out(w3 * im.m_nHeight);
  for (uint32_t y = 0; y < im.m_nHeight; ++y)
    std::memcpy(out.data() + y * w3, im.GetPixels() + static_cast<size_t>(y) * im.GetRowBytes(), w3);
  return out;
}

inline void UnpackRows(CISImageEx& im, const std::vector<uint8_t>& packed) {
  const size_t w3 = static_cast<size_t>(im.m_nWidth) * 3;
  if (packed.size() < w3 * im.m_nHeight) return;
  for (uint32_t y = 0; y < im.m_nHeight; ++y)
    std::memcpy(im.GetPixels() + static_cast<size_t>(y) * im.GetRowBytes(), packed.data() + y * w3, w3);
}

// A canvas or working slot (0x00RRGGBB pixels) as a 24-bit image; false when
// the slot is empty or the image cannot be made.
template <typename Slot>
bool SlotToImage(const Slot& s, CISImageEx& out) {
  if (!s.pixels() || out.Create(s.width, s.height, 24) != 0) return false;
  for (int32_t y = 0; y < s.height; ++y) {
    uint8_t* o = out.GetPixels() + static_cast<size_t>(y) * out.GetRowBytes();
    const uint32_t* p = s.pixels() + static_cast<size_t>(y) * s.width;
    for (int32_t x = 0; x < s.width; ++x) {
      o[3 * x] = static_cast<uint8_t>(p[x] >> 16);
      o[3 * x + 1] = static_cast<uint8_t>(p[x] >> 8);
      o[3 * x + 2] = static_cast<uint8_t>(p[x]);
    }
  }
  return true;
}

// Natural borders: every pixel of a packed 24-bit picture with x < b or
// x > w - b, or y < b or y > h - b, becomes white.
inline void PaintWhiteFrame(uint8_t* rgb, int32_t w, int32_t h, int32_t b) {
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      if (x < b || x > w - b || y < b || y > h - b) std::memset(rgb + (static_cast<size_t>(y) * w + x) * 3, 255, 3);
}

// No separators and no "..".
inline bool IsPlainName(const std::string& name) {
  return !name.empty() && name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos;
}

}  // namespace wyl
