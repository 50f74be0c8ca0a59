// The bilateral filter: small windows against a plain full-window sum, large
// windows (two passes) close to it, edges kept, alpha and unmasked channels
// carried over, parallel against serial, refused arguments.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "imglib/errors.h"
#include "imglib/ops_image.h"
#include "platform/core/parallel.h"

namespace wyl::img {
namespace {

// Blocks of two colours with noise on them, and a ripple across.
std::vector<uint8_t> NoisyBlocks(int w, int h, int bpp) {
  std::vector<uint8_t> px(size_t(w) * h * bpp);
  uint32_t seed = 7;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool block = ((x / 23) + (y / 17)) % 2 == 0;
      uint8_t* p = &px[(size_t(y) * w + x) * bpp];
      for (int c = 0; c < bpp; ++c) {
        seed = seed * 1664525u + 1013904223u;
        const int n = int(seed >> 28) - 8;
        const int base = block ? 60 + 30 * c : 190 - 20 * c;
        p[c] = uint8_t(std::clamp(base + n + int(10 * std::sin(x * 0.3 + y * 0.1)), 0, 255));
      }
      if (bpp == 4) p[3] = uint8_t(x * 7 + y);
    }
  return px;
}

// The filter over the whole disc of the window, summed in double.
std::vector<uint8_t> FullWindow(const std::vector<uint8_t>& s, int w, int h, int bpp, int diameter, double sc,
                                double ss) {
  const int r = std::max(1, diameter / 2), cn = bpp >= 3 ? 3 : 1;
  std::vector<uint8_t> out(s);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* q = &s[(size_t(y) * w + x) * bpp];
      double sum[3] = {}, ws = 0;
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
          if (dx * dx + dy * dy > r * r) continue;
          const uint8_t* p = &s[(size_t(std::clamp(y + dy, 0, h - 1)) * w + std::clamp(x + dx, 0, w - 1)) * bpp];
          int d = 0;
          for (int c = 0; c < cn; ++c) d += std::abs(p[c] - q[c]);
          const double wt = std::exp(-(dx * dx + dy * dy) / (2 * ss * ss)) * std::exp(-d * d / (2 * sc * sc));
          for (int c = 0; c < cn; ++c) sum[c] += wt * p[c];
          ws += wt;
        }
      for (int c = 0; c < cn; ++c) out[(size_t(y) * w + x) * bpp + c] = uint8_t(std::lround(sum[c] / ws));
    }
  return out;
}

std::vector<uint8_t> Filter(const std::vector<uint8_t>& s, int w, int h, int bpp, int diameter, int sc, double ss,
                            unsigned mask = 15) {
  std::vector<uint8_t> out(s.size(), 0);
  EXPECT_TRUE(BilateralFilterImage({s.data(), w, h, bpp, w * bpp}, {out.data(), w, h, bpp, w * bpp}, diameter, sc,
                                   ss, mask));
  return out;
}

struct Difference {
  int largest = 0;
  double mean = 0;
};

Difference Compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  Difference d;
  for (size_t i = 0; i < a.size(); ++i) {
    d.largest = std::max(d.largest, std::abs(a[i] - b[i]));
    d.mean += std::abs(a[i] - b[i]);
  }
  d.mean /= double(a.size());
  return d;
}

TEST(BilateralFilter, SmallWindowsMatchTheFullWindowSum) {
  const int w = 61, h = 47;
  for (int bpp : {1, 3, 4})
    for (int diameter : {1, 5, 9}) {
      const std::vector<uint8_t> s = NoisyBlocks(w, h, bpp);
      const Difference d = Compare(Filter(s, w, h, bpp, diameter, 30, 3.0), FullWindow(s, w, h, bpp, diameter, 30, 3.0));
      EXPECT_LE(d.largest, 1) << bpp << " " << diameter;  // float against double sums
      EXPECT_LT(d.mean, 0.01) << bpp << " " << diameter;
    }
}

TEST(BilateralFilter, LargeWindowsStayCloseToTheFullWindowAndKeepEdges) {
  // The windows of the noise-reduction and micro-contrast layers.
  struct Case { int diameter, sc; double ss; };
  const int w = 96, h = 80;
  const std::vector<uint8_t> s = NoisyBlocks(w, h, 3);
  for (const Case& c : {Case{13, 60, 6.0}, Case{41, 20, 60.0}, Case{41, 40, 60.0}}) {
    const std::vector<uint8_t> ours = Filter(s, w, h, 3, c.diameter, c.sc, c.ss);
    const Difference d = Compare(ours, FullWindow(s, w, h, 3, c.diameter, c.sc, c.ss));
    EXPECT_LT(d.mean, 2.0) << c.diameter << " " << c.sc;
    EXPECT_LE(d.largest, 24) << c.diameter << " " << c.sc;
    // Inside a block the noise is gone, across its border the step stays.
    const uint8_t* inside = &ours[(size_t(8) * w + 11) * 3];
    const uint8_t* beyond = &ours[(size_t(8) * w + 34) * 3];
    EXPECT_GT(std::abs(inside[0] - beyond[0]), 100) << c.diameter;
    int spread = 0;
    for (int x = 5; x < 18; ++x) spread = std::max(spread, std::abs(ours[(size_t(8) * w + x) * 3 + 1] - inside[1]));
    EXPECT_LE(spread, 12) << c.diameter;
  }
}

TEST(BilateralFilter, CarriesAlphaAndUnmaskedChannelsOver) {
  const int w = 40, h = 30;
  for (int diameter : {7, 25}) {
    const std::vector<uint8_t> s = NoisyBlocks(w, h, 4);
    const std::vector<uint8_t> all = Filter(s, w, h, 4, diameter, 40, 10.0);
    const std::vector<uint8_t> noGreen = Filter(s, w, h, 4, diameter, 40, 10.0, 0xFu & ~2u);
    for (size_t i = 0; i < s.size(); i += 4) {
      ASSERT_EQ(all[i + 3], s[i + 3]) << i;
      ASSERT_EQ(noGreen[i + 1], s[i + 1]) << i;
      ASSERT_EQ(noGreen[i], all[i]) << i;  // the colour distance still counts every channel
    }
    EXPECT_NE(all, s);
  }
}

TEST(BilateralFilter, ParallelEqualsSerial) {
  const int w = 203, h = 131;
  for (int bpp : {1, 3})
    for (int diameter : {9, 41}) {
      const std::vector<uint8_t> s = NoisyBlocks(w, h, bpp);
      SetParallelThreadLimit(1);
      const std::vector<uint8_t> serial = Filter(s, w, h, bpp, diameter, 25, 20.0);
      SetParallelThreadLimit(0);
      EXPECT_EQ(Filter(s, w, h, bpp, diameter, 25, 20.0), serial) << bpp << " " << diameter;
    }
}

TEST(BilateralFilter, RefusesBadArgumentsAndLeavesTheResultAlone) {
  std::vector<uint8_t> s(12 * 10 * 3, 90), d(s.size(), 7);
  const ConstView src{s.data(), 12, 10, 3, 36};
  const ImageView dst{d.data(), 12, 10, 3, 36};
  EXPECT_FALSE(BilateralFilterImage(src, dst, 0, 10, 2.0, 7));
  EXPECT_FALSE(BilateralFilterImage(src, dst, 256, 10, 2.0, 7));
  EXPECT_FALSE(BilateralFilterImage(src, dst, 5, -1, 2.0, 7));
  EXPECT_FALSE(BilateralFilterImage(src, dst, 5, 10, std::nan(""), 7));
  EXPECT_FALSE(BilateralFilterImage(src, {s.data(), 12, 10, 3, 36}, 5, 10, 2.0, 7));  // in place
  EXPECT_EQ(GetLastError(), kErrBadParam);
  EXPECT_EQ(d, std::vector<uint8_t>(s.size(), 7));
  // A window larger than the picture replicates its edges.
  EXPECT_TRUE(BilateralFilterImage(src, dst, 99, 10, 50.0, 7));
  EXPECT_EQ(d, s);
}

}  // namespace
}  // namespace wyl::img
