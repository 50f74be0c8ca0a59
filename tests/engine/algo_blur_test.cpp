// The engine's blur kernels: worked numbers, path choices, references for
// the Deriche and stack blurs, and the parallel paths against the serial ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/algo/gaussian_rec_blur.h"
#include "platform/core/parallel.h"
#include "tests/engine/algo_test_images.h"

using wyl::engine::CGaussianRecBlur;
using wyl::engine::test::MakeTestPicture;

namespace {

using Img = std::vector<uint8_t>;

}  // namespace

TEST(GaussianRecBlur, RadiusToSigmaAndIntKernel) {
  // sigma = (|r| + 1) / sqrt(2 ln 255), about (|r| + 1) / 3.329.
  EXPECT_NEAR(CGaussianRecBlur::RadiusToSigma(1.0), 2.0 / 3.3290, 1e-4);
  EXPECT_NEAR(CGaussianRecBlur::RadiusToSigma(-2.0), 3.0 / 3.3290, 1e-4);
  struct Case {
    double r;
    int h;
  } cases[] = {{0.5, 2}, {1.0, 2}, {1.5, 3}, {2.0, 3}, {4.2, 6}};
  for (const Case& c : cases) {
    const auto k = CGaussianRecBlur::MakeIntKernel(CGaussianRecBlur::RadiusToSigma(c.r));
    SCOPED_TRACE(c.r);
    EXPECT_EQ(k.h, c.h);
    ASSERT_EQ(k.taps.size(), size_t(2 * c.h + 1));
    EXPECT_EQ(k.taps[k.h], 255);
    int sum = 0;
    for (int i = 0; i <= 2 * k.h; ++i) {
      EXPECT_EQ(k.taps[i], k.taps[2 * k.h - i]);
      sum += k.taps[i];
      EXPECT_EQ(k.prefix[i + 1], sum);
    }
    EXPECT_EQ(k.divisor, sum);
  }
  // r = 1: sigma^2 = 4 / (2 ln 255), tap 1 = trunc(255 e^(-ln 255 / 4)) = 63.
  EXPECT_EQ(CGaussianRecBlur::MakeIntKernel(CGaussianRecBlur::RadiusToSigma(1.0)).taps[3], 63);
}

TEST(GaussianRecBlur, RunLoopEqualsPlainLoop) {
  const auto k = CGaussianRecBlur::MakeIntKernel(CGaussianRecBlur::RadiusToSigma(0.8));
  const std::vector<std::vector<int32_t>> lines = {
      {0, 0, 0, 0, 255, 255, 255, 255, 0, 0},
      {7},
      {9, 9, 9, 9, 9, 9},
      {1, 2, 3, 4, 5, 6, 7, 8},
      {255, 0, 255, 0, 255, 255, 255, 255, 255, 255, 0, 0, 0, 0, 0, 255, 255}};
  for (const auto& x : lines) {
    const int n = static_cast<int>(x.size());
    std::vector<int32_t> pad(n + 2 * k.h), runs(pad.size()), a(n), b(n);
    for (int i = 0; i < k.h; ++i) {
      pad[i] = x.front();
      pad[k.h + n + i] = x.back();
    }
    std::copy(x.begin(), x.end(), pad.begin() + k.h);
    runs.back() = 1;
    for (int p = int(pad.size()) - 2; p >= 0; --p) runs[p] = pad[p] == pad[p + 1] ? runs[p + 1] + 1 : 1;
    CGaussianRecBlur::ConvolveLine(k, pad.data(), n, a.data());
    CGaussianRecBlur::ConvolveRuns(k, pad.data(), runs.data(), n, b.data());
    EXPECT_EQ(a, b);
  }
}

TEST(GaussianRecBlur, SmallRadiusPathIsTakenUnlessBothRadiiAboveOne) {
  const int w = 37, h = 23;
  const Img src = MakeTestPicture(w, h, 4);
  struct Case {
    double rx, ry;
  } cases[] = {{1.0, 1.0}, {2.0, 0.5}, {0.5, 3.0}, {1.0, 4.0}};
  const CGaussianRecBlur blur;
  for (const Case& c : cases) {
    Img a = src, b = src;
    blur.BlurDeriche(a.data(), w, h, c.rx, c.ry, 4);
    blur.BlurSmallKernel(b.data(), w, h, c.rx, c.ry, 4);
    EXPECT_EQ(a, b) << c.rx << " " << c.ry;
    EXPECT_NE(a, src);
  }
  // Small kernel on one impulse row: out = (W / 2 + 255 tap) / W.
  Img row(9, 0);
  row[4] = 255;
  blur.BlurSmallKernel(row.data(), 9, 1, 1.0, 0.0, 1);
  const auto k = CGaussianRecBlur::MakeIntKernel(CGaussianRecBlur::RadiusToSigma(1.0));
  for (int i = 0; i < 9; ++i) {
    const int d = i - 4;
    const int tap = std::abs(d) <= k.h ? k.taps[k.h + d] : 0;
    EXPECT_EQ(row[i], (k.divisor / 2 + 255 * tap) / k.divisor) << i;
  }
  // A radius of 0 or less skips that axis on the small-radius path.
  Img v = src;
  blur.BlurSmallKernel(v.data(), w, h, 0.0, -1.0, 4);
  EXPECT_EQ(v, src);
}

TEST(GaussianRecBlur, DericheFollowsTheGaussian) {
  // One bright column on a 1-pixel high row: compare with a sampled Gaussian
  // of the same sigma (edges replicate, far from the impulse nothing differs).
  const int w = 201;
  const double r = 6.0;
  const double sigma = CGaussianRecBlur::RadiusToSigma(r);
  Img img(static_cast<size_t>(w) * 3, 0);
  for (int y = 0; y < 3; ++y) img[y * w + 100] = 255;
  CGaussianRecBlur().BlurDeriche(img.data(), w, 3, r, r, 1);
  double norm = 0;
  for (int d = -100; d <= 100; ++d) norm += std::exp(-d * d / (2 * sigma * sigma));
  for (int x = 0; x < w; ++x) {
    const double g = 255.0 * std::exp(-(x - 100.0) * (x - 100.0) / (2 * sigma * sigma)) / norm;
    EXPECT_NEAR(img[w + x], g, 1.5) << x;
  }
  // A flat image stays flat (to within the truncation of one level).
  Img flat(64 * 40 * 3, 180);
  CGaussianRecBlur().BlurDeriche(flat.data(), 64, 40, 9.0, 4.0, 3);
  for (uint8_t v : flat) ASSERT_GE(v, 179);
  for (uint8_t v : flat) ASSERT_LE(v, 180);
}

TEST(GaussianRecBlur, DericheWithTwoChannelsBlursRowsOnly) {
  // Column copies handle 1, 3 and 4 bytes only: with 2 the vertical pass does nothing.
  const int w = 20, h = 20;
  Img img(w * h * 2, 0);
  img[(10 * w + 10) * 2] = 255;
  CGaussianRecBlur().BlurDeriche(img.data(), w, h, 3.0, 3.0, 2);
  for (int y = 0; y < h; ++y) {
    if (y == 10) continue;
    for (int x = 0; x < w * 2; ++x) ASSERT_EQ(img[y * w * 2 + x], 0) << x << "," << y;
  }
  EXPECT_GT(img[(10 * w + 12) * 2], 0);
}

TEST(GaussianRecBlur, YoungVanVlietThresholdsAndAlpha) {
  const int w = 31, h = 17;
  const Img src = MakeTestPicture(w, h, 4);
  const CGaussianRecBlur blur;
  Img a = src;
  blur.BlurColor8(a.data(), w, h, 0.61, 4);
  EXPECT_EQ(a, src);
  blur.BlurColor8(a.data(), w, h, 0.62, 4);
  EXPECT_NE(a, src);
  a = src;
  blur.BlurColor8(a.data(), w, h, 5.0, 4);
  for (size_t i = 3; i < a.size(); i += 4) ASSERT_EQ(a[i], src[i]) << i;
  // Width below 3: nothing happens.
  Img thin = MakeTestPicture(2, 9, 1);
  const Img thin0 = thin;
  blur.BlurGray8(thin.data(), 2, 9, 6.0);
  EXPECT_EQ(thin, thin0);
  // A flat image stays flat but for the truncation of each pass (at most one
  // level a pass); a bright spot spreads symmetrically.
  Img flat(40 * 30, 200);
  blur.BlurGray8(flat.data(), 40, 30, 8.0);
  for (uint8_t v : flat) ASSERT_TRUE(v >= 198 && v <= 200) << int(v);
  Img spot(41 * 41, 0);
  spot[20 * 41 + 20] = 255;
  blur.BlurGray8(spot.data(), 41, 41, 4.0);
  EXPECT_LT(spot[20 * 41 + 20], 255);
  EXPECT_GT(spot[20 * 41 + 21], 0);
  EXPECT_EQ(spot[20 * 41 + 21], spot[20 * 41 + 19]);
  EXPECT_EQ(spot[21 * 41 + 20], spot[19 * 41 + 20]);
}

TEST(GaussianRecBlur, YoungVanVlietNeverWrapsRound) {
  // Hard black and white bars make the recursion overshoot a little; bytes
  // are clamped, so no white turns black and no black turns white.
  const int w = 64, h = 8;
  Img img(w * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img[y * w + x] = ((x / 3) % 2) ? 255 : 0;
  CGaussianRecBlur().BlurGray8(img.data(), w, h, 1.2);
  for (int x = 3; x < 6; ++x) EXPECT_GT(img[4 * w + x], 128) << x;
  for (int x = 6; x < 9; ++x) EXPECT_LT(img[4 * w + x], 128) << x;
}

TEST(GaussianRecBlur, StackBlurMatchesTriangleWindow) {
  const int w = 23, h = 5;
  const Img src = MakeTestPicture(w, h, 1);
  for (unsigned r : {1u, 2u, 5u, 30u}) {
    Img a = src;
    CGaussianRecBlur().StackBlurGray8(a.data(), w, h, r, 0);
    // Reference: triangle weights over clamped indices, the published tables.
    const double d = double(r + 1) * (r + 1);
    int s = 0;
    while (std::ceil(std::ldexp(1.0, s + 1) / d) <= 512) ++s;
    const uint32_t mul = static_cast<uint32_t>(std::ceil(std::ldexp(1.0, s) / d));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint32_t sum = 0;
        for (int k = -int(r); k <= int(r); ++k)
          sum += (r + 1 - std::abs(k)) * src[y * w + std::clamp(x + k, 0, w - 1)];
        ASSERT_EQ(a[y * w + x], (sum * mul) >> s) << "r " << r << " at " << x << "," << y;
      }
  }
}

TEST(GaussianRecBlur, StackBlurRadiusRules) {
  const int w = 40, h = 30;
  const Img src = MakeTestPicture(w, h, 4);
  const CGaussianRecBlur blur;
  Img a = src, b = src;
  blur.StackBlurColor(a.data(), w, h, 300, 300, 4);
  blur.StackBlurColor(b.data(), w, h, 254, 254, 4);
  EXPECT_EQ(a, b);
  for (size_t i = 3; i < a.size(); i += 4) ASSERT_EQ(a[i], src[i]);
  // Radius 0 on one axis: only the other axis is blurred, so every column of
  // a picture made of identical rows stays identical.
  Img rows(w * h * 4);
  for (int y = 0; y < h; ++y)
    std::copy(src.begin(), src.begin() + w * 4, rows.begin() + y * w * 4);
  Img c = rows;
  blur.StackBlurBGRA(c.data(), w, h, 0, 6);
  EXPECT_EQ(c, rows);
  blur.StackBlurBGRA(c.data(), w, h, 6, 0);
  for (int y = 1; y < h; ++y)
    ASSERT_TRUE(std::equal(c.begin(), c.begin() + w * 4, c.begin() + y * w * 4));
  EXPECT_NE(c, rows);
  // A negative radius skips its pass.
  Img d = src;
  blur.StackBlurBGRA(d.data(), w, h, -5, -5);
  EXPECT_EQ(d, src);
  // Radius 254 on a 3-pixel line: a flat line stays flat.
  Img flat(3, 77);
  blur.StackBlurGray8(flat.data(), 3, 1, 254, 0);
  EXPECT_EQ(flat, Img(3, 77));
}

TEST(GaussianRecBlur, UnsharpMaskThresholdAndAmount) {
  const int w = 30, h = 20;
  const Img src = MakeTestPicture(w, h, 4);
  const CGaussianRecBlur blur;
  Img blurred = src;
  blur.BlurDeriche(blurred.data(), w, h, 3.0, 3.0, 4);
  Img out(src.size());
  blur.UnsharpMaskDeriche(src.data(), out.data(), w, h, 3.0, 1.5, 0, 4);
  int changed = 0;
  for (size_t i = 0; i < src.size(); ++i) {
    const int d = src[i] - blurred[i];
    const double v = std::clamp(std::trunc(src[i] + 1.5 * d), 0.0, 255.0);
    ASSERT_EQ(out[i], v) << i;
    changed += out[i] != src[i];
  }
  EXPECT_GT(changed, 0);
  // Threshold 255: only bytes at least 128 away from their blur change.
  blur.UnsharpMaskDeriche(src.data(), out.data(), w, h, 3.0, 1.5, 255, 4);
  for (size_t i = 0; i < src.size(); ++i) {
    if (std::abs(src[i] - blurred[i]) < 128) {
      ASSERT_EQ(out[i], src[i]) << i;
    }
  }
  // Amount 0 copies the source.
  blur.UnsharpMaskDeriche(src.data(), out.data(), w, h, 3.0, 0.0, 0, 4);
  EXPECT_EQ(out, src);
}

TEST(GaussianRecBlur, SharpenWorkedNumbers) {
  // 3 x 3 grey: centre 100, neighbours 50.
  struct Case {
    int amount;
    int centre;
  } cases[] = {{0, 100}, {50, 150}, {100, 255}, {250, 255}};
  for (const Case& c : cases) {
    Img g = {50, 50, 50, 50, 100, 50, 50, 50, 50};
    CGaussianRecBlur().Sharpen(g.data(), 3, 3, 1, c.amount);
    EXPECT_EQ(g[4], c.centre) << c.amount;
    for (int i : {0, 1, 2, 3, 5, 6, 7, 8}) EXPECT_EQ(g[i], 50);
  }
  // Borders and the fourth byte stay; amount 0 changes nothing.
  const int w = 16, h = 12;
  const Img src = MakeTestPicture(w, h, 4);
  Img a = src;
  CGaussianRecBlur().Sharpen(a.data(), w, h, 4, 0);
  EXPECT_EQ(a, src);
  CGaussianRecBlur().Sharpen(a.data(), w, h, 4, 60);
  for (int x = 0; x < w * 4; ++x) {
    ASSERT_EQ(a[x], src[x]);
    ASSERT_EQ(a[(h - 1) * w * 4 + x], src[(h - 1) * w * 4 + x]);
  }
  for (size_t i = 3; i < a.size(); i += 4) ASSERT_EQ(a[i], src[i]);
  // Fewer than 3 rows: unchanged.
  Img two = MakeTestPicture(5, 2, 3);
  const Img two0 = two;
  CGaussianRecBlur().Sharpen(two.data(), 5, 2, 3, 80);
  EXPECT_EQ(two, two0);
}

TEST(GaussianRecBlur, ParallelPathsEqualSerialPaths) {
  const int w = 333, h = 211;
  struct Op {
    const char* name;
    int channels;
    void (*run)(const CGaussianRecBlur&, Img&, int, int);
  };
  const Op ops[] = {
      {"Deriche4", 4, [](const CGaussianRecBlur& b, Img& i, int w, int h) { b.BlurDeriche(i.data(), w, h, 7.5, 3.2, 4); }},
      {"Deriche1", 1, [](const CGaussianRecBlur& b, Img& i, int w, int h) { b.BlurDeriche(i.data(), w, h, 12, 12, 1); }},
      {"SmallKernel3", 3, [](const CGaussianRecBlur& b, Img& i, int w, int h) { b.BlurSmallKernel(i.data(), w, h, 1.0, 0.7, 3); }},
      {"Gray8", 1, [](const CGaussianRecBlur& b, Img& i, int w, int h) { b.BlurGray8(i.data(), w, h, 9.0); }},
      {"Color8", 4, [](const CGaussianRecBlur& b, Img& i, int w, int h) { b.BlurColor8(i.data(), w, h, 3.0, 4); }},
      {"StackGray", 1, [](const CGaussianRecBlur& b, Img& i, int w, int h) { b.StackBlurGray8(i.data(), w, h, 9, 4); }},
      {"StackBGRA", 4, [](const CGaussianRecBlur& b, Img& i, int w, int h) { b.StackBlurBGRA(i.data(), w, h, 20, 3); }},
      {"Sharpen3", 3, [](const CGaussianRecBlur& b, Img& i, int w, int h) { b.Sharpen(i.data(), w, h, 3, 70); }},
      {"Unsharp", 4, [](const CGaussianRecBlur& b, Img& i, int w, int h) {
         const Img s = i;
         b.UnsharpMaskDeriche(s.data(), i.data(), w, h, 4.0, 0.8, 6, 4);
       }},
  };
  const int limit = wyl::GetParallelThreadLimit();
  wyl::SetParallelThreadLimit(0);
  for (const Op& op : ops) {
    const Img src = MakeTestPicture(w, h, op.channels);
    Img serial = src, parallel = src;
    op.run(CGaussianRecBlur(false), serial, w, h);
    op.run(CGaussianRecBlur(true), parallel, w, h);
    EXPECT_EQ(serial, parallel) << op.name;
    EXPECT_NE(serial, src) << op.name;
  }
  wyl::SetParallelThreadLimit(limit);
}
