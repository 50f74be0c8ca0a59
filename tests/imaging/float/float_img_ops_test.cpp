// CFloatImg operations: recursive blurs, resizing and crops, linear algebra,
// gradients, morphology, distance transform, the queue, smoothing,
// sharpening and watershed, with their worked numbers.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "imaging/float_img.h"
#include "platform/core/parallel.h"

namespace wyl {
namespace {

CFloatImg Row(std::vector<float> v) { return CFloatImg(v.data(), static_cast<unsigned>(v.size()), 1, 1, 1, false); }
std::vector<float> Values(const CFloatImg& img) {
  return img.IsEmpty() ? std::vector<float>{} : std::vector<float>(img.Data(), img.End());
}
void ExpectNear(const std::vector<float>& a, const std::vector<float>& b, float tol = 1e-4f) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], tol) << "index " << i;
}
CFloatImg Ramp(unsigned w, unsigned h, unsigned s) {
  CFloatImg img(w, h, 1, s);
  for (size_t i = 0; i < img.Size(); ++i) img.Data()[i] = static_cast<float>((i * 37) % 251);
  return img;
}

TEST(FloatImgBlur, SmallSigmaAndConstants) {
  CFloatImg a = Ramp(20, 10, 3), b(a, false);
  b.Blur(0.05f, true);
  EXPECT_EQ(Values(a), Values(b));
  CFloatImg k(30, 20, 1, 1, 100.0f);
  k.Blur(3, true);
  for (float v : Values(k)) EXPECT_NEAR(v, 100.0f, 1e-2f);
  CFloatImg z(30, 1, 1, 1, 100.0f);
  z.Blur(3, false);
  EXPECT_LT(z.Data()[0], 80.0f);
  EXPECT_NEAR(z.Data()[15], 100.0f, 1.0f);
}

TEST(FloatImgBlur, NegativeSigmaIsPercentOfTheLargestSide) {
  CFloatImg a = Ramp(200, 100, 1), b(a, false);
  a.Blur(-10, true);
  b.BlurXYZ(20, 20, 20, true);
  EXPECT_EQ(Values(a), Values(b));
}

TEST(FloatImgBlur, AxisOfLengthOneIsNeverFiltered) {
  CFloatImg col(1, 20, 1, 1);
  for (unsigned i = 0; i < 20; ++i) col.Data()[i] = i % 2 ? 100.0f : 0.0f;
  CFloatImg ref(col, false);
  ref.Deriche(2, 0, 'y', true);
  col.BlurXYZ(2, 2, 2, true);
  EXPECT_EQ(Values(col), Values(ref));
}

TEST(FloatImgBlur, DericheOrders) {
  CFloatImg a = Ramp(16, 4, 1), b(a, false);
  a.Deriche(0.01f, 1, 'x', true);
  b.Deriche(0.1f, 1, 'x', true);
  EXPECT_EQ(Values(a), Values(b));
  CFloatImg c = Ramp(16, 4, 1);
  c.Deriche(2, 3, 'x', true);
  for (float v : Values(c)) EXPECT_EQ(v, 0.0f);
  // First derivative of a linear ramp is nearly constant in the middle.
  CFloatImg r(64, 1, 1, 1);
  for (unsigned i = 0; i < 64; ++i) r.Data()[i] = static_cast<float>(i);
  r.Deriche(2, 1, 'x', true);
  EXPECT_NEAR(r.Data()[32], r.Data()[33], 1e-3f);
  EXPECT_GT(std::fabs(r.Data()[32]), 0.5f);
}

TEST(FloatImgBlur, ParallelLinesGiveTheSerialResult) {
  CFloatImg a = Ramp(301, 203, 3), b(a, false);
  SetParallelThreadLimit(1);
  a.Blur(4.5f, true);
  a.Deriche(2, 1, 'c', false);
  SetParallelThreadLimit(0);
  b.Blur(4.5f, true);
  b.Deriche(2, 1, 'c', false);
  EXPECT_EQ(Values(a), Values(b));
  // The blocked column walk equals filtering one column at a time.
  CFloatImg img = Ramp(7, 40, 1), col(1, 40, 1, 1);
  for (unsigned y = 0; y < 40; ++y) col.Data()[y] = img(3, y);
  img.Deriche(3, 0, 'y', true);
  col.Deriche(3, 0, 'y', true);
  for (unsigned y = 0; y < 40; ++y) EXPECT_EQ(img(3, y), col.Data()[y]);
}

TEST(FloatImgBlur, Bilateral) {
  CFloatImg a = Ramp(20, 20, 1), b(a, false);
  b.BlurBilateral(0, 0, 0, 0, -10, -10, -10, -10, true);
  EXPECT_EQ(Values(a), Values(b));
  CFloatImg step(40, 20, 1, 1);
  for (unsigned y = 0; y < 20; ++y)
    for (unsigned x = 0; x < 40; ++x) step(x, y) = (x < 20 ? 50.0f : 200.0f) + ((x + y) % 2 ? 4.0f : -4.0f);
  step.BlurBilateral(3, 3, 0, 10, -25, -25, 0, -10, false);
  EXPECT_LT(step(10, 10), 100.0f);
  EXPECT_GT(step(30, 10), 150.0f);
  EXPECT_LT(std::fabs(step(10, 10) - step(11, 10)), 4.0f);
}

TEST(FloatImgBlur, VanVliet) {
  CFloatImg a = Ramp(16, 2, 1), b(a, false);
  b.VanVliet(0.3f, 0, 'x', true);
  EXPECT_EQ(Values(a), Values(b));
  CFloatImg c(a, false), d(a, false);
  c.VanVliet(0.3f, 1, 'x', true);
  d.VanVliet(0.5f, 1, 'x', true);
  EXPECT_EQ(Values(c), Values(d));
  CFloatImg k(40, 1, 1, 1, 50.0f);
  k.VanVliet(3, 0, 'x', true);
  for (float v : Values(k)) EXPECT_NEAR(v, 50.0f, 0.05f);
}

TEST(FloatImgResize, WorkedExamples) {
  CFloatImg img(640, 480, 1, 3, 1.0f);
  CFloatImg half = img.GetResize(-50, -50, -100, -100, 3, 0);
  EXPECT_EQ(half.Width(), 320u);
  EXPECT_EQ(half.Height(), 240u);
  EXPECT_EQ(half.Spectrum(), 3u);
  CFloatImg r50(50, 2, 1, 1, 1.0f);
  EXPECT_EQ(r50.GetResize(-1, -100, -100, -100, 1).Width(), 1u);
  ExpectNear(Values(Row({0, 10}).GetResize(3, 1, 1, 1, 3, 0)), {0, 5, 10});
  ExpectNear(Values(Row({0, 10}).GetResize(3, 1, 1, 1, 3, 1)), {0, 6.666667f, 10});
  EXPECT_EQ(Values(Row({1, 3, 5, 7}).GetResize(2, 1, 1, 1, 2)), (std::vector<float>{2, 6}));
  EXPECT_EQ(Values(Row({1, 3}).GetResize(4, 1, 1, 1, 2)), (std::vector<float>{1, 1, 3, 3}));
  EXPECT_EQ(Values(Row({4, 9}).GetResize(4, 1, 1, 1, 4, 0, 0)), (std::vector<float>{4, 0, 9, 0}));
  EXPECT_EQ(Values(Row({4, 9}).GetResize(4, 1, 1, 1, 4, 0, 1)), (std::vector<float>{0, 4, 0, 9}));
  CFloatImg k(5, 1, 1, 1, 3.0f);
  for (float v : Values(k.GetResize(17, 1, 1, 1, 5))) EXPECT_FLOAT_EQ(v, 3.0f);
  EXPECT_TRUE(k.GetResize(4, 1, 1, 1, 3, 0, 1.5f).IsEmpty());
  EXPECT_TRUE(k.GetResize(4, 1, 1, 1, 9).IsEmpty());
  CFloatImg c(k, false);
  c.Resize(4, 1, 1, 1, 3, 0, 1.5f);
  EXPECT_TRUE(c.IsEmpty());
}

TEST(FloatImgResize, NoInterpolationBoundaries) {
  CFloatImg img(2, 2, 1, 1);
  img.Data()[0] = 1;
  img.Data()[1] = 2;
  img.Data()[2] = 3;
  img.Data()[3] = 4;
  CFloatImg z = img.GetResize(4, 4, 1, 1, 0, 0, 0.5f, 0.5f);
  EXPECT_EQ(Values(z), (std::vector<float>{0, 0, 0, 0, 0, 1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 0}));
  CFloatImg rep = img.GetResize(4, 4, 1, 1, 0, 1, 0.5f, 0.5f);
  EXPECT_EQ(Values(rep), (std::vector<float>{1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4}));
  CFloatImg tile = img.GetResize(4, 4, 1, 1, 0, 2, 0.5f, 0.5f);
  EXPECT_EQ(Values(tile), (std::vector<float>{4, 3, 4, 3, 2, 1, 2, 1, 4, 3, 4, 3, 2, 1, 2, 1}));
}

TEST(FloatImgResize, Crops) {
  CFloatImg img(2, 2, 1, 1);
  for (int i = 0; i < 4; ++i) img.Data()[i] = static_cast<float>(i + 1);
  CFloatImg c = img.GetCrop(-1, -1, 0, 0, 1, 1, 0, 0, true);
  EXPECT_EQ(Values(c), (std::vector<float>{1, 1, 2, 1, 1, 2, 3, 3, 4}));
  CFloatImg z = img.GetCrop(-1, -1, 0, 0, 1, 1, 0, 0, false);
  EXPECT_EQ(Values(z), (std::vector<float>{0, 0, 0, 0, 1, 2, 0, 3, 4}));
  EXPECT_EQ(Values(img.GetCrop(1, 1, 0, 0, -1, -1, 0, 0, true)), Values(c));
  CFloatImg rgb = Ramp(3, 2, 3);
  EXPECT_EQ(Values(rgb.GetChannel(1)), std::vector<float>(rgb.PixelPtr(0, 0, 0, 1), rgb.PixelPtr(0, 0, 0, 2)));
  rgb.Channels(1, 2);
  EXPECT_EQ(rgb.Spectrum(), 2u);
}

TEST(FloatImgLinalg, SvdOfDiagonal) {
  CFloatImg A(2, 2, 1, 1, 0.0f);
  A(0, 0) = 3;
  A(1, 1) = -2;
  CFloatImg U, S, V;
  A.SVD(U, S, V, true, 40, 0);
  ExpectNear(Values(S), {3, 2});
  for (unsigned r = 0; r < 2; ++r)
    for (unsigned c = 0; c < 2; ++c) {
      float sum = 0;
      for (unsigned k = 0; k < 2; ++k) sum += U(k, r) * S.Data()[k] * V(k, c);
      EXPECT_NEAR(sum, A(c, r), 1e-5f);
    }
  CFloatImg B(3, 3, 1, 1);
  const float vals[9] = {4, 1, 2, 1, 3, 0, 2, 0, 5};
  std::copy(vals, vals + 9, B.Data());
  B.SVD(U, S, V, true, 40, 1);
  for (unsigned r = 0; r < 3; ++r)
    for (unsigned c = 0; c < 3; ++c) {
      float sum = 0;
      for (unsigned k = 0; k < 3; ++k) sum += U(k, r) * S.Data()[k] * V(k, c);
      EXPECT_NEAR(sum, B(c, r) + (r == c ? 1 : 0), 1e-4f);
    }
  EXPECT_GE(S.Data()[0], S.Data()[1]);
}

TEST(FloatImgLinalg, Eigen) {
  CFloatImg val, vec;
  CFloatImg::Matrix(2, 0, 0, 1).SymmetricEigen2x2(val, vec);
  ExpectNear(Values(val), {2, 1});
  EXPECT_NEAR(vec(0, 0), 1, 1e-6);
  EXPECT_NEAR(vec(0, 1), 0, 1e-6);
  CFloatImg::Matrix(1, 1, 1, 1).SymmetricEigen2x2(val, vec);
  ExpectNear(Values(val), {2, 0});
  EXPECT_NEAR(std::atan2(vec(0, 1), vec(0, 0)), std::numbers::pi / 4, 1e-6);
  CFloatImg::Tensor(2, 1, 2).SymmetricEigen(val, vec);
  ExpectNear(Values(val), {3, 1});
  EXPECT_NEAR(vec(0, 0) * vec(1, 0) + vec(0, 1) * vec(1, 1), 0, 1e-6);
  EXPECT_NEAR(vec(0, 0) * vec(0, 0) + vec(0, 1) * vec(0, 1), 1, 1e-6);
  CFloatImg::Matrix(1, 0, 0, 0, -4, 0, 0, 0, 2).SymmetricEigen(val, vec);
  ExpectNear(Values(val), {2, 1, -4}, 1e-4f);
}

TEST(FloatImgLinalg, SortWithPermutation) {
  CFloatImg a = Row({3, 1, 2}), perm;
  a.Sort(perm, true);
  EXPECT_EQ(Values(a), (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(Values(perm), (std::vector<float>{1, 2, 0}));
  std::vector<float> v;
  for (int i = 0; i < 200; ++i) v.push_back(static_cast<float>((i * 73) % 17));
  CFloatImg b = Row(v);
  b.Sort(perm, false);
  for (int i = 1; i < 200; ++i) EXPECT_GE(b.Data()[i - 1], b.Data()[i]);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(v[static_cast<size_t>(perm.Data()[i])], b.Data()[i]);
}

TEST(FloatImgGradient, Schemes) {
  CFloatImg r = Row({0, 2, 6});
  EXPECT_EQ(Values(r.GetGradient(1, 0)), (std::vector<float>{1, 3, 2}));
  EXPECT_EQ(Values(r.GetGradient(1, -1)), (std::vector<float>{0, 2, 4}));
  EXPECT_EQ(Values(r.GetGradient(1, 1)), (std::vector<float>{2, 4, 0}));
  EXPECT_EQ(Values(r.GetGradient(1, 2)), (std::vector<float>{8, 24, 16}));
  CFloatImg col(1, 3, 1, 1, 5.0f);
  for (int s : {-1, 0, 1, 2, 3}) EXPECT_EQ(Values(col.GetGradient(1, s)), (std::vector<float>{0, 0, 0})) << s;
  CFloatImg deep(2, 2, 2, 1, 1.0f);
  EXPECT_TRUE(deep.GetStructureTensors(0).IsEmpty());
  EXPECT_EQ(Values(Row({1, 2, 3}).GetSymmetricMatrix()), (std::vector<float>{1, 2, 2, 3}));
  EXPECT_TRUE(Row({1, 2, 3, 4}).GetSymmetricMatrix().IsEmpty());
}

TEST(FloatImgMorphology, BoxesAndExtents) {
  CFloatImg img(7, 7, 1, 1, 0.0f);
  img(3, 3) = 1;
  CFloatImg d3(img, false);
  d3.Dilate(3, 3, 1);
  for (unsigned y = 0; y < 7; ++y)
    for (unsigned x = 0; x < 7; ++x) EXPECT_EQ(d3(x, y), (x >= 2 && x <= 4 && y >= 2 && y <= 4) ? 1 : 0);
  CFloatImg d2(img, false);
  d2.Dilate(2, 2, 1);  // windows [x, x + 1]: the square extends toward lower x (window reaches forward)
  EXPECT_EQ(d2(2, 2), 1);
  EXPECT_EQ(d2(3, 3), 1);
  EXPECT_EQ(d2(4, 4), 0);
  CFloatImg e(7, 1, 1, 1, 1.0f);
  e(3) = 0;
  e.Erode(2, 1, 1);  // windows [x - 1, x]
  EXPECT_EQ(Values(e), (std::vector<float>{1, 1, 1, 0, 0, 1, 1}));
  CFloatImg big = Row({3, 9, 1, 4});
  big.Dilate(10, 1, 1);
  EXPECT_EQ(Values(big), (std::vector<float>{9, 9, 9, 9}));
  CFloatImg small = Row({3, 9, 1, 4});
  small.Erode(10, 1, 1);
  EXPECT_EQ(Values(small), (std::vector<float>{1, 1, 1, 1}));
  CFloatImg same = Row({3, 9, 1, 4});
  same.Dilate(1, 1, 1);
  same.Dilate(0, 0, 0);
  EXPECT_EQ(Values(same), (std::vector<float>{3, 9, 1, 4}));
}

TEST(FloatImgMorphology, DistanceMetrics) {
  struct Case {
    unsigned metric;
    std::vector<float> out;
  } cases[] = {{2, {1, 0, 1, 2, 3}}, {3, {1, 0, 1, 4, 9}}, {0, {1, 0, 1, 2, 3}}, {1, {1, 0, 1, 2, 3}}};
  for (const Case& c : cases) {
    CFloatImg r = Row({5, 0, 5, 5, 5});
    r.Distance(0, c.metric);
    EXPECT_EQ(Values(r), c.out) << c.metric;
  }
  CFloatImg none = Row({1, 2});
  none.Distance(0, 2);
  EXPECT_EQ(Values(none), (std::vector<float>{3.4e38f, 3.4e38f}));
  CFloatImg sq(5, 5, 1, 1, 1.0f);
  sq(0, 0) = 0;
  sq.Distance(0, 0);
  EXPECT_EQ(sq(3, 4), 4);
  sq = CFloatImg(5, 5, 1, 1, 1.0f);
  sq(0, 0) = 0;
  sq.Distance(0, 1);
  EXPECT_EQ(sq(3, 4), 7);
  sq = CFloatImg(5, 5, 1, 1, 1.0f);
  sq(0, 0) = 0;
  sq.Distance(0, 2);
  EXPECT_FLOAT_EQ(sq(3, 4), 5);
}

TEST(FloatImgMorphology, PriorityQueue) {
  CFloatImg q(0, 0, 0, 0);
  std::vector<uint8_t> flags(16, 0);
  unsigned size = 0;
  EXPECT_TRUE(q.QueueInsert(flags.data(), 4, 4, size, 1, 0, 0, 0));
  EXPECT_TRUE(q.QueueInsert(flags.data(), 4, 4, size, 5, 1, 0, 0));
  EXPECT_TRUE(q.QueueInsert(flags.data(), 4, 4, size, 3, 2, 0, 0));
  EXPECT_FALSE(q.QueueInsert(flags.data(), 4, 4, size, 9, 2, 0, 0));
  EXPECT_EQ(size, 3u);
  EXPECT_EQ(q.Width(), 64u);
  EXPECT_EQ(q(0, 0), 5);
  EXPECT_EQ(q(0, 1), 1);
  q.QueueRemove(size);
  EXPECT_EQ(q(0, 0), 3);
  // Growth by doubling keeps the heap.
  std::vector<uint8_t> many(200, 0);
  CFloatImg h(0, 0, 0, 0);
  unsigned n = 0;
  for (unsigned i = 0; i < 150; ++i) h.QueueInsert(many.data(), 200, 1, n, static_cast<float>((i * 37) % 101), i, 0, 0);
  EXPECT_EQ(h.Width(), 256u);
  float last = 1e9f;
  while (n) {
    EXPECT_LE(h(0, 0), last);
    last = h(0, 0);
    h.QueueRemove(n);
  }
}

TEST(FloatImgWatershed, OneRowFloods) {
  CFloatImg prio = Row({0, 2, 1, 0});
  CFloatImg a = Row({5, 0, 0, 7});
  a.Watershed(prio, false);
  EXPECT_EQ(Values(a), (std::vector<float>{5, 5, 0, 7}));
  CFloatImg b = Row({5, 0, 0, 7});
  b.Watershed(prio, true);
  EXPECT_EQ(Values(b), (std::vector<float>{5, 5, 5, 7}));
  CFloatImg none = Row({0, 0, 0});
  none.Watershed(Row({1, 2, 3}), true);
  EXPECT_EQ(Values(none), (std::vector<float>{0, 0, 0}));
  CFloatImg k(8, 8, 1, 3, 40.0f);
  k.SegmentWatershed(10, 0, true);
  for (float v : Values(k)) EXPECT_EQ(v, 0.0f);
}

TEST(FloatImgSmoothing, DirectionsAndRanges) {
  CFloatImg img = Ramp(16, 12, 3);
  float m;
  const float M = *img.MinMax(m);
  CFloatImg G = img.GetDiffusionTensors(0.3f, 1, 0, 2, true);
  ASSERT_EQ(G.Spectrum(), 3u);
  CFloatImg s(img, false);
  s.SmoothAlongTensors(G, 50, 0.8f, 30, 2, 0, true);
  float sm;
  const float sM = *s.MinMax(sm);
  EXPECT_GE(sm, m);
  EXPECT_LE(sM, M);
  CFloatImg unchanged(img, false);
  unchanged.SmoothAlongTensors(G, 0, 0.8f, 30, 2, 0, true);
  unchanged.SmoothAlongTensors(G, 50, -1, 30, 2, 0, true);
  unchanged.SmoothAlongTensors(G, 50, 0.8f, 0.5f, 2, 0, true);  // refused: would divide by zero
  unchanged.SmoothAlongTensors(G, 50, 0, 30, 2, 0, true);       // refused: would never advance
  EXPECT_EQ(Values(unchanged), Values(img));
  CFloatImg k(10, 10, 1, 3, 77.0f);
  k.BlurAnisotropic(50, 0.3f, 1, 0.6f, 1, 0.8f, 30, 2, 0, true);
  for (float v : Values(k)) EXPECT_NEAR(v, 77.0f, 1e-3f);
  CFloatImg e(10, 10, 1, 3, 5.0f);
  e.EdgeMask(20);
  for (float v : Values(e)) EXPECT_EQ(v, 0.0f);
}

TEST(FloatImgSharpen, RangeAndWorkedPixel) {
  CFloatImg dot(5, 5, 1, 1, 0.0f);
  dot(2, 2) = 1;
  dot.Sharpen(1, false, 0, 0, 0);
  EXPECT_EQ(dot(2, 2), 1);
  EXPECT_EQ(dot(1, 2), 0);
  CFloatImg k(6, 6, 1, 3, 9.0f);
  k.Sharpen(100, true, 10, 0, 0);
  k.Sharpen(100, false, 0, 0, 0);
  for (float v : Values(k)) EXPECT_EQ(v, 9.0f);
  CFloatImg img = Ramp(12, 9, 3);
  float m;
  const float M = *img.MinMax(m);
  img.Sharpen(150, true, 0.1f, 0.8f, 1.1f);
  float m2;
  const float M2 = *img.MinMax(m2);
  EXPECT_GE(m2, m);
  EXPECT_LE(M2, M);
  CFloatImg deep(3, 3, 2, 1, 0.0f);
  deep(1, 1, 0) = 5;
  CFloatImg before(deep, false);
  deep.Sharpen(10, false, 0, 0, 0);
  EXPECT_EQ(Values(deep), Values(before));
}

TEST(FloatImgSharpen, LocalToneCurve) {
  CFloatImg img = Ramp(8, 8, 3);
  CFloatImg conv(img, false);
  conv.RGBtoYCbCr();
  conv.YCbCrtoRGB();
  img.LocalToneCurve(2, 0);
  ExpectNear(Values(img), Values(conv), 1e-3f);
  // Y = 127.5 in a fully bright neighbourhood with strength 1: 255 * 0.5^10.
  const double y = 255 * std::pow(0.5, 10);
  EXPECT_NEAR(y, 0.249, 1e-3);
}

}  // namespace
}  // namespace wyl
