// Small helpers of the run's preparation: a 24-bit image's rows packed
// without padding (what the effect steps, the colour filters and the warps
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

// No separators and no "..".
inline bool IsPlainName(const std::string& name) {
  return !name.empty() && name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos;
}

}  // namespace wyl
