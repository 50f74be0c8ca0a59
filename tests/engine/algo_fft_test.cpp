// The radix-2 FFT against a direct DFT in double precision, its inverse, and
// the cosine-type transform of real planes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "engine/algo/simple_fft.h"
#include "platform/core/crt_rand.h"

using wyl::engine::CSimpleFFT;

namespace {

int Log2(int n) {
  int s = 0;
  while ((1 << s) < n) ++s;
  return s;
}

std::vector<float> RandomPlane(int n, uint32_t seed) {
  wyl::crt_srand(seed);
  std::vector<float> v(n);
  for (auto& x : v) x = static_cast<float>(wyl::crt_rand()) / 32767.0f - 0.5f;
  return v;
}

// Direct two-dimensional DFT with the kernel e^(-sign 2 pi i (ux/w + vy/h)).
void DirectDft(const std::vector<float>& re, const std::vector<float>& im, int w, int h, int sign,
               std::vector<double>& ore, std::vector<double>& oim) {
  ore.assign(static_cast<size_t>(w) * h, 0.0);
  oim.assign(ore.size(), 0.0);
  for (int v = 0; v < h; ++v)
    for (int u = 0; u < w; ++u) {
      std::complex<double> s = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const double a = -sign * 2 * M_PI * (double(u) * x / w + double(v) * y / h);
          s += std::complex<double>(re[y * w + x], im[y * w + x]) * std::polar(1.0, a);
        }
      ore[v * w + u] = s.real();
      oim[v * w + u] = s.imag();
    }
}

struct Size2 {
  int w, h;
};
const Size2 kSizes[] = {{1, 1}, {2, 2}, {8, 8}, {16, 4}, {4, 32}, {32, 32}, {1, 16}, {64, 2}};

}  // namespace

TEST(SimpleFFT, ForwardAndInverseAgreeWithDirectDft) {
  for (const Size2 s : kSizes) {
    SCOPED_TRACE(testing::Message() << s.w << " x " << s.h);
    const int n = s.w * s.h;
    const std::vector<float> re0 = RandomPlane(n, 3), im0 = RandomPlane(n, 4);
    const CSimpleFFT fft(std::max(Log2(s.w), Log2(s.h)));
    std::vector<double> dre, dim;
    // Forward: e^(-2 pi i ...), unscaled.
    std::vector<float> re = re0, im = im0;
    fft.FFT2D(re.data(), im.data(), s.w, s.h, 1);
    DirectDft(re0, im0, s.w, s.h, 1, dre, dim);
    const double tol = 2e-5 * n + 1e-5;
    for (int i = 0; i < n; ++i) {
      ASSERT_NEAR(re[i], dre[i], tol) << i;
      ASSERT_NEAR(im[i], dim[i], tol) << i;
    }
    // Inverse: e^(+2 pi i ...), divided by w x h.
    std::vector<float> ire = re0, iim = im0;
    fft.FFT2D(ire.data(), iim.data(), s.w, s.h, 0);
    DirectDft(re0, im0, s.w, s.h, -1, dre, dim);
    for (int i = 0; i < n; ++i) {
      ASSERT_NEAR(ire[i], dre[i] / n, 1e-5) << i;
      ASSERT_NEAR(iim[i], dim[i] / n, 1e-5) << i;
    }
    // Round trip.
    fft.FFT2D(re.data(), im.data(), s.w, s.h, 0);
    for (int i = 0; i < n; ++i) {
      ASSERT_NEAR(re[i], re0[i], 1e-5) << i;
      ASSERT_NEAR(im[i], im0[i], 1e-5) << i;
    }
  }
}

TEST(SimpleFFT, LargePlaneInvertsUpToRounding) {
  const int w = 512, h = 256;
  const std::vector<float> re0 = RandomPlane(w * h, 9), im0 = RandomPlane(w * h, 10);
  std::vector<float> re = re0, im = im0;
  const CSimpleFFT fft(9);
  fft.FFT2D(re.data(), im.data(), w, h, 1);
  fft.FFT2D(re.data(), im.data(), w, h, 0);
  double worst = 0;
  for (int i = 0; i < w * h; ++i)
    worst = std::max({worst, double(std::fabs(re[i] - re0[i])), double(std::fabs(im[i] - im0[i]))});
  EXPECT_LT(worst, 1e-4);
}

TEST(SimpleFFT, ImpulseTransformsToOnes) {
  const int w = 16, h = 8;
  std::vector<float> re(w * h, 0.0f), im(w * h, 0.0f), real(w * h, 0.0f);
  re[0] = real[0] = 1.0f;
  const CSimpleFFT fft(4);
  fft.FFT2D(re.data(), im.data(), w, h, 1);
  fft.RealFFT2D(real.data(), w, h, 1);
  for (int i = 0; i < w * h; ++i) {
    EXPECT_FLOAT_EQ(re[i], 1.0f) << i;
    EXPECT_FLOAT_EQ(im[i], 0.0f) << i;
    EXPECT_FLOAT_EQ(real[i], 1.0f) << i;
  }
}

TEST(SimpleFFT, RealTransformIsTheCosineTransform) {
  const int w = 8, h = 16;
  const std::vector<float> p = RandomPlane(w * h, 5);
  std::vector<float> r = p;
  const CSimpleFFT fft(4);
  fft.RealFFT2D(r.data(), w, h, 1);
  for (int v = 0; v < h; ++v)
    for (int u = 0; u < w; ++u) {
      double s = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          s += p[y * w + x] * std::cos(2 * M_PI * u * x / w) * std::cos(2 * M_PI * v * y / h);
      ASSERT_NEAR(r[v * w + u], s, 1e-4) << u << "," << v;
    }
}

TEST(SimpleFFT, RealTransformOfSymmetricPlaneEqualsComplexRealPart) {
  const int w = 16, h = 8;
  wyl::crt_srand(21);
  std::vector<float> p(w * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Fill one quadrant with values and mirror: value(x, y) = value(w - x, y) = value(x, h - y).
      const int mx = std::min(x, (w - x) % w), my = std::min(y, (h - y) % h);
      p[y * w + x] = static_cast<float>((mx * 7 + my * 13) % 11) - 5.0f;
    }
  std::vector<float> re = p, im(w * h, 0.0f), r = p;
  const CSimpleFFT fft(4);
  fft.FFT2D(re.data(), im.data(), w, h, 1);
  fft.RealFFT2D(r.data(), w, h, 1);
  for (int i = 0; i < w * h; ++i) ASSERT_NEAR(r[i], re[i], 1e-4) << i;
}

TEST(SimpleFFT, TablesAndEdgeCases) {
  const CSimpleFFT fft(3);
  EXPECT_EQ(fft.GetLevels(), 3);
  EXPECT_EQ(CSimpleFFT(0).GetLevels(), 0);
  // A line of length 1 (no stages) stays as it is in the forward direction.
  float re = 3.5f, im = -1.25f;
  fft.FFT(1, 0, 1, &re, &im);
  EXPECT_EQ(re, 3.5f);
  EXPECT_EQ(im, -1.25f);
  // More stages than the object has levels: the data stays unchanged.
  std::vector<float> a = RandomPlane(16, 8), b = RandomPlane(16, 9);
  const std::vector<float> a0 = a, b0 = b;
  fft.FFT(16, 4, 1, a.data(), b.data());
  EXPECT_EQ(a, a0);
  EXPECT_EQ(b, b0);
  // Bit reversal of 8 elements.
  float idx[8] = {0, 1, 2, 3, 4, 5, 6, 7};
  CSimpleFFT::BitReverse(idx, 8);
  const float want[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(idx[i], want[i]);
}

TEST(SimpleFFT, LongLineKeepsTheTwiddleRecurrenceAccurate) {
  // 4096 samples: the twiddles of the last stage come from 2047 steps of the
  // single-precision recurrence; sampled bins still agree with a direct DFT.
  const int n = 4096;
  const std::vector<float> x = RandomPlane(n, 12);
  std::vector<float> re = x, im(n, 0.0f);
  const CSimpleFFT fft(12);
  CSimpleFFT::BitReverse(re.data(), n);
  fft.FFT(n, 12, 1, re.data(), im.data());
  for (int k : {0, 1, 7, 511, 1024, 2047, 2048, 3001, 4095}) {
    std::complex<double> s = 0;
    for (int j = 0; j < n; ++j) s += double(x[j]) * std::polar(1.0, -2 * M_PI * double(j) * k / n);
    EXPECT_NEAR(re[k], s.real(), 2e-3) << k;
    EXPECT_NEAR(im[k], s.imag(), 2e-3) << k;
  }
}
