// Small synthetic images for the engine algorithm tests: smooth ramps with
// edges, flat patches and seeded noise, so that every code path of a filter
// (flat runs, edges, noise) is exercised and failures reproduce.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/crt_rand.h"

namespace wyl::engine::test {

// width x height pixels of `channels` bytes; seed printed by the caller's
// test name is fixed, so the picture is the same on every run.
inline std::vector<uint8_t> MakeTestPicture(int width, int height, int channels, uint32_t seed = 7) {
  wyl::crt_srand(seed);
  std::vector<uint8_t> img(static_cast<size_t>(width) * height * channels);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < channels; ++c) {
        int v;
        if (x < width / 4)
          v = 40 + 60 * c;  // flat patch
        else if (y < height / 3)
          v = (x * 255) / (width ? width : 1);  // ramp
        else if (((x / 7) + (y / 5)) % 2)
          v = 220 - 30 * c;  // checker edges
        else
          v = wyl::crt_rand() & 0xFF;  // noise
        img[(static_cast<size_t>(y) * width + x) * channels + c] = static_cast<uint8_t>(v);
      }
  return img;
}

}  // namespace wyl::engine::test
