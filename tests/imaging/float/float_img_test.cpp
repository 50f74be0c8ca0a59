// CFloatImg: owned and borrowed buffers, conversions, drawing, pointwise maths,
// statistics and noise with the worked numbers of their definitions.

#include "imaging/float_img.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/crt_rand.h"

namespace wyl {
namespace {

CFloatImg Row(std::vector<float> v) {
  return CFloatImg(v.data(), static_cast<unsigned>(v.size()), 1, 1, 1, false);
}
std::vector<float> Values(const CFloatImg& img) {
  return img.IsEmpty() ? std::vector<float>{} : std::vector<float>(img.Data(), img.End());
}
void ExpectNear(const std::vector<float>& a, const std::vector<float>& b, float tol = 1e-4f) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], tol) << "index " << i;
}

TEST(FloatImg, DefaultAndCopyDimensions) {
  CFloatImg a;
  EXPECT_EQ(a.Width(), 0u);
  EXPECT_EQ(a.Depth(), 1u);
  EXPECT_EQ(a.Spectrum(), 3u);
  EXPECT_TRUE(a.IsEmpty());
  CFloatImg b(a);
  EXPECT_EQ(b.Depth(), 0u);
  EXPECT_EQ(b.Spectrum(), 0u);
  CFloatImg c(2, 0, 1, 1, 5.0f);
  EXPECT_EQ(c.Width(), 0u);
  EXPECT_TRUE(c.IsEmpty());
}

TEST(FloatImg, AssignSameCountKeepsElements) {
  std::vector<float> v = {1, 2, 3, 4, 5, 6, 7, 8};
  CFloatImg img(v.data(), 4, 2, 1, 1, false);
  float* p = img.Data();
  img.Assign(2, 4, 1, 1);
  EXPECT_EQ(img.Data(), p);
  EXPECT_EQ(Values(img), v);
  img.Resize(4, 2, 1, 1, -1);
  EXPECT_EQ(img.Width(), 4u);
  EXPECT_EQ(Values(img), v);
}

TEST(FloatImg, SharedBuffersAreBorrowedAndNeverGrown) {
  std::vector<float> buf = {1, 2, 3, 4};
  {
    CFloatImg s(buf.data(), 2, 2, 1, 1, true);
    EXPECT_TRUE(s.IsShared());
    CFloatImg second(s);
    EXPECT_TRUE(second.IsShared());
    EXPECT_EQ(second.Data(), buf.data());
    CFloatImg own;
    own.CopyFrom(s);
    EXPECT_FALSE(own.IsShared());
    EXPECT_NE(own.Data(), buf.data());
    // The copy-returning forms never act on the borrowed buffer.
    CFloatImg sq = s.GetSqr();
    EXPECT_EQ(buf[3], 4.0f);
    EXPECT_EQ(sq.Data()[3], 16.0f);
    // Growing a shared image past its buffer gives it a buffer of its own.
    s.Assign(4, 4, 1, 1);
    EXPECT_FALSE(s.IsShared());
    EXPECT_NE(s.Data(), buf.data());
  }
  EXPECT_EQ(buf, (std::vector<float>{1, 2, 3, 4}));  // destroying the borrowers left it alone
}

TEST(FloatImg, AssignDataFromInsideOwnBuffer) {
  CFloatImg img = Row({1, 2, 3, 4, 5, 6});
  img.AssignData(img.Data() + 3, 3, 1, 1, 1);
  EXPECT_EQ(Values(img), (std::vector<float>{4, 5, 6}));
}

TEST(FloatImg, ByteConversions) {
  CFloatImg img(1, 1, 1, 3);
  img.Data()[0] = 256;
  img.Data()[1] = -1;
  img.Data()[2] = 12.9f;
  uint8_t rgb[3];
  img.CopyToRGB(rgb, 1, 1);
  EXPECT_EQ(rgb[0], 0);
  EXPECT_EQ(rgb[1], 255);
  EXPECT_EQ(rgb[2], 12);
  uint8_t bgra[4] = {9, 9, 9, 77};
  img.CopyToBGRA(bgra, 1, 1);
  EXPECT_EQ(bgra[0], 255);
  EXPECT_EQ(bgra[1], 0);
  EXPECT_EQ(bgra[3], 77);
  uint8_t untouched[8] = {};
  img.CopyToBGRA(untouched, 2, 1);
  EXPECT_EQ(untouched[0], 0);
  const uint8_t src[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  CFloatImg f;
  f.AssignFromBGRA(src, 2, 1);
  EXPECT_EQ(Values(f), (std::vector<float>{1, 5, 2, 6, 3, 7}));
  f.AssignFromBGRAByte(src, 2, 1, 3);
  EXPECT_EQ(Values(f), (std::vector<float>{4, 8}));
  f.AssignFromRGB(src, 2, 1);
  EXPECT_EQ(Values(f), (std::vector<float>{1, 4, 2, 5, 3, 6}));
}

TEST(FloatImg, DrawImageClipsAndBlends) {
  CFloatImg sprite(3, 3, 1, 1);
  for (int i = 0; i < 9; ++i) sprite.Data()[i] = static_cast<float>(i);
  CFloatImg img(2, 2, 1, 1, 0.0f);
  img.DrawImage(-1, -1, 0, 0, sprite, 1.0f);
  EXPECT_EQ(Values(img), (std::vector<float>{4, 5, 7, 8}));
  CFloatImg a(1, 1, 1, 1, 10.0f), s(1, 1, 1, 1, 20.0f);
  a.DrawImage(0, 0, 0, 0, s, 0.5f);
  EXPECT_FLOAT_EQ(a.Data()[0], 15.0f);
  a.DrawImage(0, 0, 0, 0, s, -0.5f);
  EXPECT_FLOAT_EQ(a.Data()[0], 25.0f);
}

TEST(FloatImgPointwise, RepeatingOperandAndSelfAddition) {
  CFloatImg img(6, 1, 1, 1, 0.0f);
  img.AddImage(Row({1, 2, 3, 4}));
  EXPECT_EQ(Values(img), (std::vector<float>{1, 2, 3, 4, 1, 2}));
  img.AddImage(img);
  EXPECT_EQ(Values(img), (std::vector<float>{2, 4, 6, 8, 2, 4}));
  CFloatImg m = Row({1, 5});
  m.MaxImage(Row({3}));
  EXPECT_EQ(Values(m), (std::vector<float>{3, 5}));
  m.MulSameSize(Row({2}));  // count differs: nothing
  EXPECT_EQ(Values(m), (std::vector<float>{3, 5}));
}

TEST(FloatImgPointwise, PowAndCut) {
  CFloatImg z(3, 1, 1, 1, 0.0f);
  z.Pow(0);
  EXPECT_EQ(Values(z), (std::vector<float>{1, 1, 1}));
  CFloatImg p = Row({2, 3});
  p.Pow(1);
  EXPECT_EQ(Values(p), (std::vector<float>{2, 3}));
  p.Pow(3);
  EXPECT_EQ(Values(p), (std::vector<float>{8, 27}));
  CFloatImg c = Row({0, 7, 12, NAN});
  c.Cut(10, 5);
  EXPECT_EQ(c.Data()[0], 5);
  EXPECT_EQ(c.Data()[1], 7);
  EXPECT_EQ(c.Data()[2], 10);
  EXPECT_TRUE(std::isnan(c.Data()[3]));
  CFloatImg::SetEngineBehaviour(true);
  CFloatImg e = Row({NAN});
  e.Cut(10, 5);
  CFloatImg::SetEngineBehaviour(false);
  EXPECT_EQ(e.Data()[0], 5);
  CFloatImg k(3, 1, 1, 1, 4.0f);
  k.CutPercent(20, 80);
  EXPECT_EQ(Values(k), (std::vector<float>{4, 4, 4}));
}

TEST(FloatImgPointwise, Equalize) {
  CFloatImg k(4, 1, 1, 1, 9.0f);
  k.Equalize(256, 0, 0);
  EXPECT_EQ(Values(k), (std::vector<float>{9, 9, 9, 9}));
  CFloatImg t = Row({0, 255, 0, 255});
  t.Equalize(256, 0, 0);
  EXPECT_EQ(Values(t), (std::vector<float>{127.5f, 255, 127.5f, 255}));
}

TEST(FloatImgPointwise, ColourSpaces) {
  struct Case {
    float r, g, b, h, s, l;
  } cases[] = {{255, 0, 0, 0, 1, 0.5f}, {0, 255, 0, 120, 1, 0.5f}, {0, 0, 255, 240, 1, 0.5f},
               {128, 128, 128, 0, 0, 128 / 255.0f}};
  for (const Case& c : cases) {
    CFloatImg img(1, 1, 1, 3);
    img.Data()[0] = c.r;
    img.Data()[1] = c.g;
    img.Data()[2] = c.b;
    img.RGBtoHSL();
    ExpectNear(Values(img), {c.h, c.s, c.l});
    img.HSLtoRGB();
    ExpectNear(Values(img), {c.r, c.g, c.b}, 1e-3f);
  }
  CFloatImg v(1, 1, 1, 3);
  v.Data()[0] = 0;
  v.Data()[1] = 0;
  v.Data()[2] = 0.5f;
  v.HSVtoRGB();
  ExpectNear(Values(v), {127.5f, 127.5f, 127.5f});
  CFloatImg y(1, 1, 1, 3, 0.0f);
  y.RGBtoYCbCr();
  ExpectNear(Values(y), {16.5f, 128.5f, 128.5f});
  CFloatImg hsv(1, 1, 1, 3);
  hsv.Data()[0] = 255;
  hsv.Data()[1] = 0;
  hsv.Data()[2] = 0;
  hsv.RGBtoHSV();
  hsv.HSVtoRGB();
  ExpectNear(Values(hsv), {255, 0, 0});
}

TEST(FloatImgPointwise, LinearSamplingClampsCoordinates) {
  CFloatImg img(2, 2, 1, 1);
  float* p = img.Data();
  p[0] = 0;
  p[1] = 10;
  p[2] = 20;
  p[3] = 30;
  EXPECT_FLOAT_EQ(img.LinearAtXY(-3, 0.5f), 10.0f);
  EXPECT_FLOAT_EQ(img.LinearAtXY(0.5f, 0.5f), 15.0f);
  EXPECT_FLOAT_EQ(img.LinearAtXY(5, 5), 30.0f);
}

TEST(FloatImgPointwise, ScalarHelpers) {
  EXPECT_EQ(float_img::MinMod(2, 3), 2);
  EXPECT_EQ(float_img::MinMod(-2, -3), -2);
  EXPECT_EQ(float_img::MinMod(-2, 3), 0);
  EXPECT_DOUBLE_EQ(float_img::Modulo(-1, 3), 2);
  EXPECT_EQ(float_img::SnapToMultiple(7, 5, 0), 5);
  EXPECT_EQ(float_img::SnapToMultiple(7.5f, 5, 0), 10);
  EXPECT_EQ(float_img::SnapToMultiple(-7.5f, 5, 0), -10);
  EXPECT_EQ(float_img::SnapToMultiple(7, 5, 1), 10);
  EXPECT_EQ(float_img::SnapToMultiple(7, 0, 1), 7);
  EXPECT_DOUBLE_EQ(float_img::Hypot(3, 4), 5);
  EXPECT_DOUBLE_EQ(float_img::Hypot(0, 0), 0);
}

TEST(FloatImgStatistics, MinMaxTieRule) {
  CFloatImg a = Row({5, 1, 5, 3});
  float mn;
  EXPECT_EQ(a.MinMax(mn), a.Data());
  EXPECT_EQ(mn, 1);
  CFloatImg b = Row({1, 5, 5, 3});
  EXPECT_EQ(b.MinMax(mn), b.Data() + 2);
}

TEST(FloatImgStatistics, NormalizeAndHistogram) {
  CFloatImg a = Row({2, 4, 6});
  a.Normalize(0, 255);
  EXPECT_EQ(Values(a), (std::vector<float>{0, 127.5f, 255}));
  CFloatImg c = Row({7, 7});
  c.Normalize(0, 255);
  EXPECT_EQ(Values(c), (std::vector<float>{0, 0}));
  c = Row({7, 7});
  c.Normalize(255, 0);
  EXPECT_EQ(Values(c), (std::vector<float>{255, 255}));
  EXPECT_EQ(Values(Row({0, 1, 2, 3}).GetHistogram(4, 0, 0)), (std::vector<float>{1, 1, 1, 1}));
  EXPECT_EQ(Values(Row({2, 2}).GetHistogram(4, 0, 0)), (std::vector<float>{2, 0, 0, 0}));
  EXPECT_EQ(Values(Row({10, 5, 11, -1}).GetHistogram(2, 0, 10)), (std::vector<float>{0, 2}));
  EXPECT_TRUE(Row({1}).GetHistogram(0, 0, 1).IsEmpty());
}

TEST(FloatImgStatistics, ThresholdsAndMasks) {
  CFloatImg a = Row({3, 2, 0, -2, -5});
  a.Threshold(2, true, false);
  EXPECT_EQ(Values(a), (std::vector<float>{1, 0, 0, 0, -3}));
  CFloatImg b = Row({3, 2, 1});
  b.Threshold(2, false, true);
  EXPECT_EQ(Values(b), (std::vector<float>{1, 0, 0}));
  CFloatImg m = Row({1, NAN, 3});
  m.MaskNotEqual(1);
  EXPECT_EQ(Values(m), (std::vector<float>{0, 1, 1}));
  CFloatImg n = Row({NAN, 3});
  n.MaskAtLeast(2);
  EXPECT_EQ(Values(n), (std::vector<float>{0, 1}));
}

TEST(FloatImgStatistics, NoiseKinds) {
  crt_srand(5);
  CFloatImg z(50, 1, 1, 1, 0.0f);
  z.Noise(1, 3);
  EXPECT_EQ(Values(z), std::vector<float>(50, 0.0f));
  CFloatImg s(50, 1, 1, 1, 0.5f);
  s.Noise(0, 2);
  EXPECT_EQ(Values(s), std::vector<float>(50, 0.5f));
  CFloatImg g(500, 1, 1, 1, 0.5f);
  g.Noise(5, 0);
  for (float v : Values(g)) {
    EXPECT_GE(v, 0.0f);
    EXPECT_LE(v, 1.0f);
  }
  CFloatImg sp(200, 1, 1, 1, 0.5f);
  sp.Noise(50, 2);
  for (float v : Values(sp)) EXPECT_TRUE(v == 0.0f || v == 1.0f || v == 0.5f);
  CFloatImg poisson(200, 1, 1, 1, 4.0f);
  poisson.Noise(1, 3);
  double mean = 0;
  for (float v : Values(poisson)) {
    EXPECT_EQ(v, std::floor(v));
    mean += v / 200;
  }
  EXPECT_NEAR(mean, 4.0, 0.8);
}

TEST(FloatImgStatistics, AllocationFailureLeavesAnEmptyImageAndReports) {
  int reports = 0;
  CFloatImg::SetMemoryReporter([&] { ++reports; });
  CFloatImg big(1u << 31, 1u << 31, 1u << 31, 4);
  EXPECT_TRUE(big.IsEmpty());
  CFloatImg img(2, 2, 1, 1, 1.0f);
  img.Assign(0xFFFFFFFFu, 0xFFFFFFFFu, 2, 1);
  EXPECT_TRUE(img.IsEmpty());
  EXPECT_EQ(img.Data(), nullptr);
  EXPECT_EQ(reports, 2);
  CFloatImg::SetMemoryReporter(nullptr);
}

}  // namespace
}  // namespace wyl
