// The median window filter against its definition: for every pixel, the
// smallest value whose count over the window (clipped at the picture's
// edges) reaches half the window; every channel mask and window size from
// 2 to a window wider than the picture; rows on all threads as on one.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "imglib/ops_filter.h"
#include "platform/core/parallel.h"

namespace wyl::img {
namespace {

uint8_t MedianByDefinition(const std::vector<uint8_t>& px, int w, int h, int bpp, int x, int y, int c, int size) {
  const int before = size / 2, after = size - before - 1;
  uint32_t hist[256] = {}, count = 0;
  for (int yy = std::max(0, y - before); yy <= std::min(h - 1, y + after); ++yy)
    for (int xx = std::max(0, x - before); xx <= std::min(w - 1, x + after); ++xx) {
      ++hist[px[(static_cast<size_t>(yy) * w + xx) * bpp + c]];
      ++count;
    }
  const uint32_t half = (count + 1) / 2;
  uint32_t acc = 0;
  int v = 0;
  while (v < 255 && acc + hist[v] < half) acc += hist[v++];
  return static_cast<uint8_t>(v);
}

TEST(MedianFilter, EveryPixelIsTheWindowMedianOnOneAndAllThreads) {
  const int w = 37, h = 23, bpp = 4;
  std::mt19937 rng(7);
  std::vector<uint8_t> src(static_cast<size_t>(w) * h * bpp);
  // Noise over smooth ramps, with runs of one value: the median walks both
  // a little and a long way between neighbouring pixels.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < bpp; ++c) {
        const int ramp = c == 0 ? x * 7 : c == 1 ? y * 11 : 128;
        const int noise = static_cast<int>(rng() % 61) - 30;
        src[(static_cast<size_t>(y) * w + x) * bpp + c] =
            static_cast<uint8_t>(x % 9 == 0 ? 255 * (c & 1) : std::clamp(ramp + noise, 0, 255));
      }
  for (int threads : {1, 0}) {
    SetParallelThreadLimit(threads);
    for (int size : {2, 3, 4, 7, 30, 80}) {
      for (unsigned mask : {15u, 7u, 2u}) {
        std::vector<uint8_t> dst(src.size(), 0);
        ASSERT_TRUE(MedianFilter(src.data(), w, h, bpp, w * bpp, dst.data(), w * bpp, size, mask));
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x)
            for (int c = 0; c < bpp; ++c) {
              const size_t i = (static_cast<size_t>(y) * w + x) * bpp + c;
              const uint8_t expect = (mask >> c) & 1 ? MedianByDefinition(src, w, h, bpp, x, y, c, size) : src[i];
              ASSERT_EQ(dst[i], expect) << "threads " << threads << " size " << size << " mask " << mask << " at "
                                        << x << "," << y << " channel " << c;
            }
      }
    }
  }
  SetParallelThreadLimit(0);
}

}  // namespace
}  // namespace wyl::img
