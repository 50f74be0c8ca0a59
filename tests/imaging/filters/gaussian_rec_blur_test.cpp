// Recursive Gaussian (Young-van Vliet), Deriche and integer-kernel blurs:
// guards, truncating stores, worked values, and the parallel path against the
// serial one and against a plain one-line-at-a-time reference.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "imaging/gaussian_rec_blur.h"

namespace wyl {
namespace {

template <class T>
std::vector<T> RandomImage(int w, int h, int step, unsigned seed, int maxv = 255) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> dist(0, maxv);
  std::vector<T> v(static_cast<size_t>(w) * h * step);
  for (auto& x : v) x = static_cast<T>(dist(rng));
  return v;
}

// Sets the parallel switch for the life of the object.
struct ParallelSwitch {
  int saved = g_bParallelBlur;
  explicit ParallelSwitch(int on) { g_bParallelBlur = on; }
  ~ParallelSwitch() { g_bParallelBlur = saved; }
};

// Sets the vector switch for the life of the object.
struct VectorSwitch {
  int saved = g_bVectorBlur;
  explicit VectorSwitch(int on) { g_bVectorBlur = on; }
  ~VectorSwitch() { g_bVectorBlur = saved; }
};

// ---- A plain reference of the Young-van Vliet filter: one line at a time,
// written straight from the formulas.
struct RefCoefs {
  double B, b1, b2, b3;
};
RefCoefs RefYvv(double d) {
  double s = d * 0.5;
  double q = s < 2.5 ? 3.97156 - 4.14554 * std::sqrt(1 - 0.26891 * s) : 0.98711 * s - 0.9633;
  double q2 = q * q, q3 = q2 * q;
  double b0 = (1.4281 * q2 + (2.44413 * q + 1.57825)) + 0.422205 * q3;
  double b1 = (2.85619 * q2 + 2.44413 * q) + 1.26661 * q3;
  double b2 = -1.4281 * q2 - 1.26661 * q3;
  double b3 = 0.422205 * q3;
  double r = 1 / b0;
  return {1 - ((b2 + b1) + b3) * r, b1 * r, b2 * r, b3 * r};
}
std::vector<double> RefLine(const std::vector<double>& x, const RefCoefs& c) {
  auto st = [&](double v, double y1, double y2, double y3) {
    return CGaussianRecBlur::IirStep(c.B, c.b1, c.b2, c.b3, v, y1, y2, y3);
  };
  const int n = static_cast<int>(x.size());
  std::vector<double> w(n), o(n);
  w[0] = st(x[0], x[0], x[0], x[0]);
  w[1] = st(x[1], w[0], w[0], w[0]);
  w[2] = st(x[2], w[1], w[0], w[0]);
  for (int j = 3; j < n; ++j) w[j] = st(x[j], w[j - 1], w[j - 2], w[j - 3]);
  o[n - 1] = st(w[n - 1], w[n - 1], w[n - 1], w[n - 1]);
  o[n - 2] = st(w[n - 2], o[n - 1], o[n - 1], o[n - 1]);
  o[n - 3] = st(w[n - 3], o[n - 2], o[n - 1], o[n - 1]);
  for (int j = n - 4; j >= 0; --j) o[j] = st(w[j], o[j + 1], o[j + 2], o[j + 3]);
  return o;
}
uint8_t RefStore8(double v) { return v <= 0 ? 0 : v >= 255 ? 255 : static_cast<uint8_t>(v); }

// Reference BlurColor8 (chans = 3) or BlurGray8 (chans = 1, step = 1).
std::vector<uint8_t> RefBlur8(std::vector<uint8_t> img, int w, int h, double d, int step,
                              int chans) {
  RefCoefs c = RefYvv(d);
  for (int y = 0; y < h; ++y)
    for (int ch = 0; ch < chans; ++ch) {
      std::vector<double> x(w);
      for (int i = 0; i < w; ++i) x[i] = img[(y * w + i) * step + ch];
      auto o = RefLine(x, c);
      for (int i = 0; i < w; ++i) img[(y * w + i) * step + ch] = RefStore8(o[i]);
    }
  if (chans == 3)
    for (int p = 0; p < w * h; ++p)
      for (int k = 3; k < step; ++k) img[p * step + k] = 0;
  for (int xx = 0; xx < w; ++xx)
    for (int ch = 0; ch < chans; ++ch) {
      std::vector<double> x(h);
      for (int i = 0; i < h; ++i) x[i] = img[(i * w + xx) * step + ch];
      auto o = RefLine(x, c);
      for (int i = 0; i < h; ++i) img[(i * w + xx) * step + ch] = RefStore8(o[i]);
    }
  return img;
}

TEST(GaussianRecBlur, GuardsLeaveTheBufferUnchanged) {
  struct Case {
    int w, h;
    double d;
    int step;
  } cases[] = {
      {10, 10, 0.61, 3},   // size below the guard
      {2, 10, 5.0, 3},     // width 2
      {2, 100, 5.0, 1},    // width 2, any height
      {10, 2, 5.0, 3},     // height 2: the column pass needs three samples
      {10, 1, 5.0, 1},     // height 1
      {10, 10, 5.0, 2},    // a step below 3 would read the next pixel
      {10, 10, NAN, 3},    // no size at all
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.w << "x" << k.h << " d=" << k.d << " step=" << k.step);
    auto img = RandomImage<uint8_t>(k.w, k.h, k.step, 7);
    auto before = img;
    CGaussianRecBlur b;
    if (k.step == 1)
      b.BlurGray8(img.data(), k.w, k.h, k.d);
    else
      b.BlurColor8(img.data(), k.w, k.h, k.d, k.step);
    EXPECT_EQ(img, before);
  }
  auto img = RandomImage<uint8_t>(10, 10, 3, 8);
  auto before = img;
  CGaussianRecBlur().BlurColor8(img.data(), 10, 10, 0.62, 3);
  EXPECT_NE(img, before) << "d = 0.62 runs the filter";
}

TEST(GaussianRecBlur, TruncatingStoresLoseOneLevelPerPassAtSmallSizes) {
  // With d = 1 a constant 255 line filters to just below 255: 254 after the
  // row pass, 253 after the column pass. With d = 3 it stays 255.
  for (int par : {0, 1}) {
    ParallelSwitch sw(par);
    for (int size : {10, 80}) {
      std::vector<uint8_t> grey(size * size, 255);
      CGaussianRecBlur().BlurGray8(grey.data(), size, size, 1.0);
      for (uint8_t v : grey) ASSERT_EQ(v, 253);
      std::vector<uint8_t> rgb(size * size * 3, 255);
      CGaussianRecBlur().BlurColor8(rgb.data(), size, size, 3.0, 3);
      for (uint8_t v : rgb) ASSERT_EQ(v, 255);
    }
  }
  // One row pass alone (a 3-row image whose column pass then sees 254s).
  std::vector<double> line(20, 255.0);
  auto o = RefLine(line, RefYvv(1.0));
  EXPECT_LT(o[10], 255.0);
  EXPECT_GE(o[10], 254.0);
}

TEST(GaussianRecBlur, SixteenBitGreyStaysInRange) {
  std::vector<uint16_t> img(20 * 20, 65535);
  CGaussianRecBlur().BlurGray16(img.data(), 20, 20, 3.0);
  for (uint16_t v : img) ASSERT_GE(v, 65534);
  std::vector<uint16_t> zero(20 * 20, 0);
  zero[210] = 65535;
  CGaussianRecBlur().BlurGray16(zero.data(), 20, 20, 2.0);
  for (uint16_t v : zero) ASSERT_LT(v, 65535);  // nothing wrapped
}

TEST(GaussianRecBlur, ColourFormsZeroTheBytesBeyondTheThird) {
  for (int par : {0, 1}) {
    ParallelSwitch sw(par);
    auto img = RandomImage<uint8_t>(70, 70, 4, 3);
    CGaussianRecBlur().BlurColor8(img.data(), 70, 70, 4.0, 4);
    for (size_t i = 3; i < img.size(); i += 4) ASSERT_EQ(img[i], 0);
  }
  // The float form keeps its further floats.
  std::vector<float> f(10 * 10 * 4, 7.0f);
  CGaussianRecBlur().BlurFloat(f.data(), 10, 10, 2.0, 4);
  for (size_t i = 3; i < f.size(); i += 4) ASSERT_EQ(f[i], 7.0f);
  // And the 16-bit colour form zeroes them like the 8-bit one.
  std::vector<uint16_t> s(10 * 10 * 4, 900);
  CGaussianRecBlur().BlurColor16(s.data(), 10, 10, 2.0, 4);
  for (size_t i = 3; i < s.size(); i += 4) ASSERT_EQ(s[i], 0);
}

TEST(GaussianRecBlur, ParallelPathGivesTheSerialResult) {
  struct Case {
    int w, h;
    double d;
    int step;
  } cases[] = {{64, 64, 2.0, 1},  {64, 64, 2.0, 3},  {64, 64, 7.5, 4},  {63, 64, 3.0, 3},
               {64, 63, 3.0, 1},  {301, 97, 20.0, 3}, {97, 301, 0.7, 4}, {200, 130, 100.0, 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.w << "x" << k.h << " d=" << k.d << " step=" << k.step);
    auto src = RandomImage<uint8_t>(k.w, k.h, k.step, 11);
    auto serial = src, parallel = src;
    CGaussianRecBlur b;
    {
      ParallelSwitch sw(0);
      if (k.step == 1) b.BlurGray8(serial.data(), k.w, k.h, k.d);
      else b.BlurColor8(serial.data(), k.w, k.h, k.d, k.step);
    }
    {
      ParallelSwitch sw(1);
      if (k.step == 1) b.BlurGray8(parallel.data(), k.w, k.h, k.d);
      else b.BlurColor8(parallel.data(), k.w, k.h, k.d, k.step);
    }
    EXPECT_EQ(serial, parallel);
    // Both match the one-line-at-a-time reference bit for bit.
    EXPECT_EQ(serial, RefBlur8(src, k.w, k.h, k.d, k.step, k.step == 1 ? 1 : 3));
  }
  auto src = RandomImage<uint16_t>(90, 70, 1, 5, 65535);
  auto serial = src, parallel = src;
  {
    ParallelSwitch sw(0);
    CGaussianRecBlur().BlurGray16(serial.data(), 90, 70, 6.0);
  }
  {
    ParallelSwitch sw(1);
    CGaussianRecBlur().BlurGray16(parallel.data(), 90, 70, 6.0);
  }
  EXPECT_EQ(serial, parallel);
  EXPECT_NE(serial, src);
}

// The vector paths (four lanes, and eight where the processor has AVX-512)
// against the scalar one, bit for bit, on random pictures of every form they
// take (grey, colour of three and of four bytes a pixel) and on sizes where
// their edges lie: widths around the 16- and 32-pixel tiles of the row bands,
// the column pass's blocks of 32 and 64 bytes and its strips of 128 (a last
// strip of one to four whole or partial blocks), heights around the bands of
// 16 (colour) and 32 (grey) rows and 64, every count of rows left over by
// the backward recursion's turns of three, the smallest pictures, the serial
// and the parallel sizes; each at radii from the smallest taken to far
// beyond the picture.
// The plain one-line reference agrees with all of them.
TEST(GaussianRecBlur, VectorPathGivesTheScalarResult) {
  struct Size {
    int w, h;
  } sizes[] = {{3, 3},   {5, 4},   {7, 130}, {11, 7},  {17, 15}, {31, 16}, {33, 17},
               {47, 31}, {50, 33}, {63, 47}, {65, 67}, {97, 64}, {129, 5}, {200, 97},
               {43, 95}, {128, 65}, {171, 33}, {21, 9},  {22, 70}, {16, 3},  {127, 4}, {32, 19}};
  const double radii[] = {0.62, 1.3, 4.0, 20.0, 300.0};
  for (int lanes : {1, 2}) {
    for (int step : {1, 3, 4}) {
      for (const Size& z : sizes) {
        for (double d : radii) {
          SCOPED_TRACE(testing::Message() << z.w << "x" << z.h << " d=" << d << " step=" << step
                                          << " vectors=" << lanes);
          auto src = RandomImage<uint8_t>(z.w, z.h, step, 23 + z.w * 7 + z.h);
          auto vec = src, scalar = src;
          CGaussianRecBlur b;
          auto blur = [&](std::vector<uint8_t>& img) {
            if (step == 1) b.BlurGray8(img.data(), z.w, z.h, d);
            else b.BlurColor8(img.data(), z.w, z.h, d, step);
          };
          {
            VectorSwitch sw(lanes);
            blur(vec);
          }
          {
            VectorSwitch sw(0);
            blur(scalar);
          }
          ASSERT_EQ(vec, scalar);
          if (z.w * z.h < 2000) {
            EXPECT_EQ(vec, RefBlur8(src, z.w, z.h, d, step, step == 1 ? 1 : 3));
          }
        }
      }
    }
    // Saturated, empty and alternating areas (the steepest edges the bytes
    // allow) stay where the scalar path puts them.
    for (int step : {1, 3, 4}) {
      for (int pattern = 0; pattern < 3; ++pattern) {
        SCOPED_TRACE(testing::Message() << "pattern " << pattern << " step=" << step << " vectors=" << lanes);
        const int w = 70, h = 66;
        std::vector<uint8_t> img(static_cast<size_t>(w) * h * step);
        for (size_t i = 0; i < img.size(); ++i)
          img[i] = pattern == 0 ? 0 : pattern == 1 ? 255 : (((i / step) + (i / step / w)) % 2 ? 255 : 0);
        auto vec = img, scalar = img;
        CGaussianRecBlur b;
        for (auto* im : {&vec, &scalar}) {
          VectorSwitch sw(im == &vec ? lanes : 0);
          if (step == 1) b.BlurGray8(im->data(), w, h, 1.3);
          else b.BlurColor8(im->data(), w, h, 1.3, step);
        }
        EXPECT_EQ(vec, scalar);
      }
    }
  }
}

// The colour blur from a source into a destination gives the in-place
// result on every path, leaves the source as it was, and copies the source
// where the guards refuse.
TEST(GaussianRecBlur, SourceToDestinationGivesTheInPlaceResult) {
  struct Case {
    int w, h;
    double d;
    int step;
  } cases[] = {{1, 1, 4.0, 3},     {3, 3, 1.3, 3},    {17, 15, 4.0, 4},  {70, 66, 2.0, 3}, {129, 65, 20.0, 4},
               {65, 130, 0.62, 3}, {40, 2, 4.0, 3},   {30, 20, 0.5, 4}, {30, 20, 4.0, 2}};
  for (int lanes : {0, 1, 2}) {
    for (const Case& k : cases) {
      SCOPED_TRACE(testing::Message() << k.w << "x" << k.h << " d=" << k.d << " step=" << k.step
                                      << " vectors=" << lanes);
      VectorSwitch sw(lanes);
      const auto src = RandomImage<uint8_t>(k.w, k.h, k.step, 31 + k.w);
      auto inPlace = src;
      CGaussianRecBlur().BlurColor8(inPlace.data(), k.w, k.h, k.d, k.step);
      auto from = src;
      std::vector<uint8_t> to(src.size(), 0xA5);
      CGaussianRecBlur().BlurColor8(from.data(), to.data(), k.w, k.h, k.d, k.step);
      EXPECT_EQ(to, inPlace);
      EXPECT_EQ(from, src);
    }
  }
}

// ---- Integer kernel

TEST(GaussianRecBlurKernel, TapsOfTheWorkedRadii) {
  struct Case {
    double r;
    std::vector<int> taps;
    int D;
  } cases[] = {{0.5, {0, 21, 255, 21, 0}, 297}, {1.5, {0, 7, 105, 255, 105, 7, 0}, 479}};
  for (const Case& c : cases) {
    CGaussianRecBlur::IntKernel k;
    CGaussianRecBlur::MakeKernel(CGaussianRecBlur::KernelSigma(c.r), k);
    EXPECT_EQ(std::vector<int>(k.w, k.w + 2 * k.h + 1), c.taps) << c.r;
    EXPECT_EQ(k.D, c.D);
    EXPECT_EQ(k.P[0], 0);
    EXPECT_EQ(k.P[2 * k.h + 1], k.D);
    CGaussianRecBlur::FreeKernel(k);
  }
  EXPECT_NEAR(CGaussianRecBlur::KernelSigma(0.5), 0.4506, 1e-4);
}

TEST(GaussianRecBlurKernel, RunByRunAndPlainFormsAgree) {
  CGaussianRecBlur::IntKernel k;
  CGaussianRecBlur::MakeKernel(CGaussianRecBlur::KernelSigma(1.0), k);
  const int h = k.h;
  std::vector<std::vector<int>> lines = {
      {10, 200, 10, 200, 10, 200, 10, 200, 10},     // alternating
      {50, 50, 50, 50, 50, 50, 50, 50},             // flat
      {0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 0, 0}  // steps
  };
  for (const auto& line : lines) {
    const int n = static_cast<int>(line.size());
    std::vector<int> padded(n + 2 * h), runs(n + 2 * h);
    for (int i = 0; i < n + 2 * h; ++i) padded[i] = line[std::clamp(i - h, 0, n - 1)];
    runs.back() = 1;
    for (int i = n + 2 * h - 2; i >= 0; --i) runs[i] = padded[i] == padded[i + 1] ? runs[i + 1] + 1 : 1;
    std::vector<uint8_t> a(n), b(n);
    CGaussianRecBlur::ConvolveLine(k, padded.data(), n, a.data(), 1);
    CGaussianRecBlur::ConvolveLineRuns(k, padded.data(), runs.data(), n, b.data(), 1);
    EXPECT_EQ(a, b);
    if (line[0] == 50) {
      for (uint8_t v : a) EXPECT_EQ(v, 50);
    }
  }
  CGaussianRecBlur::FreeKernel(k);
}

TEST(GaussianRecBlurKernel, RadiusZeroSkipsItsPass) {
  // Vertical stripes are constant down each column: the column pass alone
  // leaves them; horizontal stripes are blurred by it.
  const int w = 8, h = 8;
  std::vector<uint8_t> vert(w * h), horiz(w * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      vert[y * w + x] = (x % 2) ? 200 : 20;
      horiz[y * w + x] = (y % 2) ? 200 : 20;
    }
  auto v0 = vert, h0 = horiz;
  CGaussianRecBlur::BlurKernel8(vert.data(), w, h, 0, 1, 1);
  CGaussianRecBlur::BlurKernel8(horiz.data(), w, h, 0, 1, 1);
  EXPECT_EQ(vert, v0);
  EXPECT_NE(horiz, h0);
  CGaussianRecBlur::BlurKernel8(horiz.data(), w, h, 0, 0, 1);
  CGaussianRecBlur::BlurKernel8(h0.data(), w, h, 0, 1, 1);
  EXPECT_EQ(horiz, h0) << "both radii 0 change nothing";
}

// ---- Deriche

TEST(GaussianRecBlurDeriche, SmallRadiiGoToTheIntegerKernel) {
  struct Case {
    double rx, ry;
  } cases[] = {{1, 1}, {5, 0.5}, {0.5, 3}};
  for (const Case& c : cases) {
    auto a = RandomImage<uint8_t>(20, 15, 3, 21);
    auto b = a;
    CGaussianRecBlur::BlurDeriche(a.data(), 20, 15, c.rx, c.ry, 3);
    CGaussianRecBlur::BlurKernel8(b.data(), 20, 15, c.rx, c.ry, 3);
    EXPECT_EQ(a, b) << c.rx << "," << c.ry;
  }
  auto a = RandomImage<uint8_t>(20, 15, 3, 22);
  auto b = a;
  CGaussianRecBlur::BlurDeriche(a.data(), 20, 15, 1.01, 1.01, 3);
  CGaussianRecBlur::BlurKernel8(b.data(), 20, 15, 1.01, 1.01, 3);
  EXPECT_NE(a, b) << "1.01 takes the recursive path";
}

TEST(GaussianRecBlurDeriche, ConstantAreaLosesAtMostOneLevelPerPass) {
  std::vector<uint8_t> img(30 * 30, 255);
  CGaussianRecBlur::BlurDeriche(img.data(), 30, 30, 1.5, 1.5, 1);
  for (uint8_t v : img) ASSERT_EQ(v, 253);
  std::vector<uint8_t> img2(30 * 30 * 3, 255);
  CGaussianRecBlur::BlurDeriche(img2.data(), 30, 30, 2, 2, 3);
  for (uint8_t v : img2) ASSERT_EQ(v, 255);
}

TEST(GaussianRecBlurDeriche, SinglePixelSpreadsSymmetrically) {
  const int n = 21;
  std::vector<uint8_t> img(n * n, 0);
  img[10 * n + 10] = 255;
  CGaussianRecBlur::BlurDeriche(img.data(), n, n, 3, 3, 1);
  EXPECT_LT(img[10 * n + 10], 255);
  EXPECT_GT(img[10 * n + 10], 0);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Within a level of its mirror images (the two directions truncate
      // independently).
      EXPECT_NEAR(img[y * n + x], img[y * n + (n - 1 - x)], 1);
      EXPECT_NEAR(img[y * n + x], img[(n - 1 - y) * n + x], 1);
      EXPECT_NEAR(img[y * n + x], img[x * n + y], 1);
    }
}

// Lines filtered on the pool give the serial bytes, for every channel count
// and for different row and column radii.
TEST(GaussianRecBlurDeriche, ParallelEqualsSerial) {
  for (int ch : {1, 3, 4}) {
    auto a = RandomImage<uint8_t>(157, 93, ch, 5 + ch);
    auto b = a;
    {
      ParallelSwitch off(0);
      CGaussianRecBlur::BlurDeriche(a.data(), 157, 93, 6.5, 2.5, ch);
    }
    {
      ParallelSwitch on(1);
      CGaussianRecBlur::BlurDeriche(b.data(), 157, 93, 6.5, 2.5, ch);
    }
    EXPECT_EQ(a, b) << ch;
  }
}

TEST(GaussianRecBlurDeriche, FourthChannelIsBlurredAndOddCountsRefused) {
  auto img = RandomImage<uint8_t>(16, 16, 4, 9);
  auto before = img;
  CGaussianRecBlur::BlurDeriche(img.data(), 16, 16, 3, 3, 4);
  bool alphaChanged = false;
  for (size_t i = 3; i < img.size(); i += 4) alphaChanged |= img[i] != before[i];
  EXPECT_TRUE(alphaChanged);
  // Two bytes a pixel: the column copies cannot move such pixels, so the
  // blur refuses instead of working on stale line data.
  auto two = RandomImage<uint8_t>(16, 16, 2, 9);
  auto two0 = two;
  CGaussianRecBlur::BlurDeriche(two.data(), 16, 16, 3, 3, 2);
  CGaussianRecBlur::BlurKernel8(two.data(), 16, 16, 1, 1, 2);
  EXPECT_EQ(two, two0);
}

TEST(GaussianRecBlurDeriche, LineCopiesCheckTheirRange) {
  std::vector<uint8_t> img(4 * 3 * 3);
  for (size_t i = 0; i < img.size(); ++i) img[i] = static_cast<uint8_t>(i);
  std::vector<uint8_t> line(12, 99);
  CGaussianRecBlur::GetColumn(img.data(), 4, 3, 3, line.data(), 1, 0, 3);
  EXPECT_EQ(line[0], 3);
  EXPECT_EQ(line[3], 15);
  EXPECT_EQ(line[6], 27);
  std::vector<uint8_t> untouched(12, 99);
  CGaussianRecBlur::GetColumn(img.data(), 4, 3, 3, untouched.data(), 1, 1, 3);  // past the end
  CGaussianRecBlur::GetRow(img.data(), 4, 3, 3, untouched.data(), 2, 0, 3);     // past the end
  CGaussianRecBlur::GetRow(img.data(), 4, 3, 3, untouched.data(), 0, 3, 1);     // no such row
  CGaussianRecBlur::GetColumn(img.data(), 4, 3, 2, untouched.data(), 0, 0, 1);  // 2 bytes a pixel
  EXPECT_EQ(untouched, std::vector<uint8_t>(12, 99));
}

}  // namespace
}  // namespace wyl
