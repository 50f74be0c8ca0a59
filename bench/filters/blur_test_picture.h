#pragma once
// The picture both blur benchmarks blur: gradients in the three channels
// with a little noise over them, so that no pass meets a flat run.
#include <cstddef>
#include <cstdint>

namespace wyl::bench {

// Fills w x h RGB pixels (rows of 3 * w bytes, row 0 first).
inline void FillBlurTestPicture(uint8_t* px, int w, int h) {
  uint32_t s = 1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      s = s * 214013u + 2531011u;
      uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 3];
      p[0] = static_cast<uint8_t>((x * 255) / w ^ ((s >> 16) & 31));
      p[1] = static_cast<uint8_t>((y * 255) / h ^ ((s >> 21) & 31));
      p[2] = static_cast<uint8_t>(((x + y) & 255) ^ ((s >> 26) & 31));
    }
}

}  // namespace wyl::bench
