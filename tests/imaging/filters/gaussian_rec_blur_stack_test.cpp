// Stack blur: the published tables, constant lines, radius clamps, pass
// selection, the alpha byte, and serial against parallel against a direct
// triangle-weighted sum.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "imaging/gaussian_rec_blur.h"

namespace wyl {
namespace {

struct ParallelSwitch {
  int saved = g_bParallelBlur;
  explicit ParallelSwitch(int on) { g_bParallelBlur = on; }
  ~ParallelSwitch() { g_bParallelBlur = saved; }
};

std::vector<uint8_t> Noise(int w, int h, int step, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> v(static_cast<size_t>(w) * h * step);
  for (auto& x : v) x = static_cast<uint8_t>(rng() & 255);
  return v;
}

// The window's meaning: out = (sum over k = -r..r of (r + 1 - |k|) * s[clamp])
// * multiplier >> shift, the running sums being exact.
std::vector<uint8_t> DirectLine(const std::vector<uint8_t>& s, int r) {
  const int n = static_cast<int>(s.size());
  std::vector<uint8_t> out(n);
  for (int x = 0; x < n; ++x) {
    uint32_t sum = 0;
    for (int k = -r; k <= r; ++k)
      sum += static_cast<uint32_t>(r + 1 - std::abs(k)) * s[std::clamp(x + k, 0, n - 1)];
    out[x] = static_cast<uint8_t>((sum * CGaussianRecBlur::kStackBlurMul[r]) >>
                                  CGaussianRecBlur::kStackBlurShift[r]);
  }
  return out;
}

std::vector<uint8_t> DirectBlur(std::vector<uint8_t> img, int w, int h, int step, int chans,
                                int rx, int ry) {
  rx = std::min(rx, 254);
  ry = std::min(ry, 254);
  if (rx)
    for (int y = 0; y < h; ++y)
      for (int c = 0; c < chans; ++c) {
        std::vector<uint8_t> line(w);
        for (int x = 0; x < w; ++x) line[x] = img[(y * w + x) * step + c];
        line = DirectLine(line, rx);
        for (int x = 0; x < w; ++x) img[(y * w + x) * step + c] = line[x];
      }
  if (ry)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < chans; ++c) {
        std::vector<uint8_t> line(h);
        for (int y = 0; y < h; ++y) line[y] = img[(y * w + x) * step + c];
        line = DirectLine(line, ry);
        for (int y = 0; y < h; ++y) img[(y * w + x) * step + c] = line[y];
      }
  return img;
}

TEST(StackBlur, PublishedTables) {
  const uint16_t mul[] = {512, 512, 456, 512, 328, 456, 335, 512, 405, 328};
  const uint8_t shg[] = {9, 11, 12, 13, 13, 14, 14, 15, 15, 15, 15, 16};
  for (int r = 0; r < 10; ++r) EXPECT_EQ(CGaussianRecBlur::kStackBlurMul[r], mul[r]);
  for (int r = 0; r < 12; ++r) EXPECT_EQ(CGaussianRecBlur::kStackBlurShift[r], shg[r]);
  EXPECT_EQ(CGaussianRecBlur::kStackBlurMul[252], 263);
  EXPECT_EQ(CGaussianRecBlur::kStackBlurMul[253], 261);
  EXPECT_EQ(CGaussianRecBlur::kStackBlurMul[254], 259);
  EXPECT_EQ(CGaussianRecBlur::kStackBlurShift[254], 24);
  for (int r = 0; r < 255; ++r) {
    double q = CGaussianRecBlur::kStackBlurMul[r] * double((r + 1) * (r + 1)) /
               double(1u << CGaussianRecBlur::kStackBlurShift[r]);
    EXPECT_GE(q, 1.0) << r;
    EXPECT_LE(q, 1.0039) << r;
    // The largest weighted sum times its multiplier fits in 32 bits.
    EXPECT_LE(255.0 * (r + 1) * (r + 1) * CGaussianRecBlur::kStackBlurMul[r], 4294967295.0);
  }
}

TEST(StackBlur, ConstantLinesStayForEveryRadius) {
  CGaussianRecBlur b;
  for (uint32_t r = 1; r <= 254; ++r) {
    for (uint8_t value : {uint8_t(0), uint8_t(1), uint8_t(137), uint8_t(255)}) {
      std::vector<uint8_t> line(37, value);
      b.StackBlurGray8(line.data(), 37, 1, r, 0);
      ASSERT_EQ(line, std::vector<uint8_t>(37, value)) << "r=" << r;
    }
  }
}

TEST(StackBlur, RadiiSelectAndClampThePasses) {
  CGaussianRecBlur b;
  const int w = 30, h = 20;
  auto src = Noise(w, h, 1, 2);
  auto both0 = src;
  b.StackBlurGray8(both0.data(), w, h, 0, 0);
  EXPECT_EQ(both0, src);
  auto vert = src;
  b.StackBlurGray8(vert.data(), w, h, 0, 5);
  EXPECT_EQ(vert, DirectBlur(src, w, h, 1, 1, 0, 5));
  auto big = src, clamped = src;
  b.StackBlurGray8(big.data(), w, h, 1000, 3);
  b.StackBlurGray8(clamped.data(), w, h, 254, 3);
  EXPECT_EQ(big, clamped);
  auto neg = src;
  b.StackBlurGray8(neg.data(), w, h, static_cast<uint32_t>(-5), 0);  // a negative int
  auto r254 = src;
  b.StackBlurGray8(r254.data(), w, h, 254, 0);
  EXPECT_EQ(neg, r254);
  // A width of 1: every row keeps its value.
  auto column = Noise(1, 50, 1, 3);
  auto c0 = column;
  b.StackBlurGray8(column.data(), 1, 50, 9, 0);
  EXPECT_EQ(column, c0);
}

TEST(StackBlur, BgraNeverTouchesTheFourthByte) {
  for (int par : {0, 1}) {
    ParallelSwitch sw(par);
    auto img = Noise(70, 66, 4, 5);
    auto before = img;
    CGaussianRecBlur().StackBlurBGRA(img.data(), 70, 66, 7, 11);
    for (size_t i = 3; i < img.size(); i += 4) ASSERT_EQ(img[i], before[i]);
  }
}

TEST(StackBlur, ParallelAndSerialMatchTheDirectSum) {
  struct Case {
    int w, h, step;
    uint32_t rx, ry;
  } cases[] = {{64, 64, 1, 3, 3},   {63, 64, 1, 3, 3},   {64, 64, 4, 10, 2},  {64, 63, 3, 1, 1},
               {200, 90, 3, 50, 0}, {90, 200, 4, 0, 80}, {150, 140, 1, 254, 254},
               {5, 80, 3, 20, 20}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.w << "x" << k.h << " step " << k.step << " r " << k.rx
                                    << "," << k.ry);
    auto src = Noise(k.w, k.h, k.step, 17);
    auto serial = src, parallel = src;
    CGaussianRecBlur b;
    auto run = [&](std::vector<uint8_t>& img) {
      if (k.step == 1) b.StackBlurGray8(img.data(), k.w, k.h, k.rx, k.ry);
      else b.StackBlurColor(img.data(), k.w, k.h, k.rx, k.ry, k.step);
    };
    {
      ParallelSwitch sw(0);
      run(serial);
    }
    {
      ParallelSwitch sw(1);
      run(parallel);
    }
    EXPECT_EQ(serial, parallel);
    EXPECT_EQ(serial, DirectBlur(src, k.w, k.h, k.step, k.step == 1 ? 1 : 3, static_cast<int>(k.rx),
                                 static_cast<int>(k.ry)));
  }
}

}  // namespace
}  // namespace wyl
