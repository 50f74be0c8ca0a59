// The float image's smoothing along the image structure and its sharpening
// run their rows on all threads: the results are those of one thread, byte
// for byte, and the in-place eigen-analysis of the sharpening gives what
// SymmetricEigen gives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>

#include "imaging/float_img.h"
#include "platform/core/parallel.h"

namespace wyl {
namespace {

// Stripes at an angle, a disc and noise, three channels.
CFloatImg Picture(unsigned w, unsigned h) {
  CFloatImg img(w, h, 1, 3, 0.0f);
  std::mt19937 rng(4);
  for (unsigned c = 0; c < 3; ++c)
    for (unsigned y = 0; y < h; ++y)
      for (unsigned x = 0; x < w; ++x) {
        const bool stripe = int((x + 2 * y) / 7) % 2 == 0;
        const bool disc = (x - 40.0) * (x - 40.0) + (y - 30.0) * (y - 30.0) < 300;
        img(x, y, 0, c) = (stripe ? 180.0f : 60.0f) + (disc ? 40.0f * c : 0.0f) + float(rng() % 21) - 10;
      }
  return img;
}

bool SameBytes(const CFloatImg& a, const CFloatImg& b) {
  return a.Size() == b.Size() && std::memcmp(a.Data(), b.Data(), a.Size() * sizeof(float)) == 0;
}

void ExpectSerialEqualsParallel(const char* what, const std::function<void(CFloatImg&)>& op) {
  CFloatImg serial = Picture(97, 71), parallel = serial, before = serial;
  SetParallelThreadLimit(1);
  op(serial);
  SetParallelThreadLimit(0);
  op(parallel);
  EXPECT_TRUE(SameBytes(serial, parallel)) << what;
  EXPECT_FALSE(SameBytes(serial, before)) << what;
}

TEST(FloatImgThreads, SmoothingAndSharpeningGiveTheSerialResult) {
  ExpectSerialEqualsParallel("streamlines, nearest, fast", [](CFloatImg& i) {
    i.BlurAnisotropic(60, 0.3f, 1, 0.5f, 1.2f, 0.8f, 45, 1.45f, 0, true);
  });
  ExpectSerialEqualsParallel("streamlines, midpoint, Gaussian", [](CFloatImg& i) {
    i.BlurAnisotropic(30, 0.5f, 0.7f, 0.6f, 1.1f, 0.8f, 30, 2, 2, false);
  });
  ExpectSerialEqualsParallel("iterated", [](CFloatImg& i) {
    i.BlurAnisotropic(3, 0.5f, 0.7f, 0.6f, 1.1f, 0.8f, 0, 2, 0, false);
  });
  ExpectSerialEqualsParallel("shock sharpening", [](CFloatImg& i) { i.Sharpen(150, true, 0.1f, 0.8f, 1.1f); });
  ExpectSerialEqualsParallel("shock sharpening, engine", [](CFloatImg& i) {
    CFloatImg::SetEngineBehaviour(true);
    i.Sharpen(100, true, 10, 0, 0);
    CFloatImg::SetEngineBehaviour(false);
  });
  ExpectSerialEqualsParallel("Laplacian sharpening", [](CFloatImg& i) { i.Sharpen(400, false, -1, 0, 0); });
}

TEST(FloatImgThreads, InPlaceEigenAnalysisMatchesSymmetricEigen) {
  std::mt19937 rng(8);
  std::uniform_real_distribution<float> d(-50, 50);
  for (int k = 0; k < 2000; ++k) {
    // Structure tensors are positive semi-definite; a few are not, and a few
    // are diagonal or zero.
    float a = d(rng), b = d(rng), c = d(rng);
    if (k % 3 == 0) a = std::fabs(a) + std::fabs(b), c = std::fabs(c) + std::fabs(b);
    if (k % 50 == 0) b = 0;
    if (k == 7) a = b = c = 0;
    CFloatImg val, vec;
    CFloatImg::Tensor(a, b, c).SymmetricEigen(val, vec);
    const float_img::Eigen2 e = float_img::Eigen2x2(a, b, b, c);
    const float l1 = static_cast<float>(e.l1), l2 = static_cast<float>(e.l2);
    const float u = static_cast<float>(std::cos(e.t1)), v = static_cast<float>(std::sin(e.t1));
    const bool nan = std::isnan(l1);
    if (nan) {
      EXPECT_TRUE(std::isnan(val.Data()[0])) << k;
      continue;
    }
    EXPECT_EQ(val.Data()[0], l1) << k;
    EXPECT_EQ(val.Data()[1], l2) << k;
    EXPECT_EQ(vec(0, 0), u) << k;
    EXPECT_EQ(vec(0, 1), v) << k;
  }
}

}  // namespace
}  // namespace wyl
